// The till through its real window: QTest keys into the product, quantity and
// price fields, the function keys, the description search after the pause,
// the price engine's prices, the item bar and the audited deletions.
#include "BaseTelaPDV.h"
#include "pos/telas/frmImportar.h"
#include "settings/CentralConfig.h"
#include "catalog/PrecoVenda.h"
#include "ui/kit/FormDialogo.h"
#include "ui/kit/MenuBS.h"
#include "app/Subsistemas.h"
#include "core/data/ServicosVizinhos.h"
#include "pos/FinalizacaoPDV.h"
#include "pos/telas/FrmEscolhaGrade.h"
#include "support/Ambiente.h"
#include "support/QuandoAparecer.h"
#include "ui/kit/Botao.h"

#include <QBuffer>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {
class TelaPDV : public TesteTelaPDV {};

// Stands in for the payment window and reports every sale as paid. It writes down what the till
// passed, so a test can check the sale, the mode and the permission without a real payment.
class PagamentoQueConclui : public ITelaPagamento {
public:
    bool Pagar(TDados& dados, int venda, int modo, bool podeEmitir) override {
        // dados.tela is read while the payment is running. The till changes it for the call and
        // puts it back afterwards, so this is the moment to catch it.
        pedidos << QStringLiteral("%1 %2 %3 %4").arg(venda).arg(modo).arg(podeEmitir ? "S" : "N", dados.tela);
        return true;
    }
    QStringList pedidos;
};
}

TEST_F(TelaPDV, OComandoPDVDoProgramaAbreOCaixa) {
    const TTelaRegistrada* t = RegistroDoPrograma().Achar(ItemMenu::MnPDV);
    // An ASSERT, because the pointer is used on the next line.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->forma, TFormaTela::Modal);
}

TEST_F(TelaPDV, MostrarOCaixaDuasVezesDeixaUmaSoVendaAberta) {
    // The row is changed before Abrir so that the window already opens in the quick mode, where
    // one Enter sells the product.
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    const int venda = tela->Venda().Codigo();
    EXPECT_GT(venda, 0);
    EXPECT_EQ(tela->lb_CodVenda->text(), QString::fromUtf8("Venda nº %1").arg(venda));
    EXPECT_EQ(tela->lbl_StatusCaixa->Texto(), "CAIXA ABERTO");
    Digitar("7891000100103");
    Enter();
    // Without this flag close() would put the exit question to the cashier.
    tela->FSairSemPerguntar = true;
    tela->close();
    // Destroying the window leaves the database as the only memory of the sale, so the next Abrir
    // has to find it there.
    tela.reset();
    // Shown again (and its showing run once more, as a mode switch does):
    // the same sale with its line, never a second open sale.
    Abrir();
    EXPECT_EQ(tela->Venda().Codigo(), venda);
    // Running the showing step again on a live window must neither open another sale nor load the
    // line twice.
    tela->FormShow();
    EXPECT_EQ(tela->Venda().Codigo(), venda);
    EXPECT_EQ(tela->FItens->rowCount(), 1);
    EXPECT_EQ(VendasAbertas(), 1);
}

TEST_F(TelaPDV, CodigoDeBarrasEEnterNoCaixaRapidoLancaALinha) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    EXPECT_FALSE(tela->FCampoQtd->isVisible()) << "o caixa rapido mostra so o produto e o candidato";
    EXPECT_TRUE(tela->FCampoCandidato->isVisible());
    Digitar("7891000100103");
    Enter();
    // Linhas() gives the lines of the sale as product, x, quantity, @ and unit price, with a space
    // between lines.
    EXPECT_EQ(Linhas(), "10x1@5.00");
    EXPECT_EQ(tela->FItens->rowCount(), 1);
    EXPECT_EQ(tela->DBText1->text(), "5,00");
    EXPECT_EQ(tela->FItensVenda->text(), "1 ITEM");
    EXPECT_EQ(tela->FItemDescricao->text(), "CAFE TORRADO 500G");
    EXPECT_EQ(tela->EdtProdutoP->text(), "");
    // The field is emptied and keeps the focus, so the next code can be read without touching
    // anything.
    EXPECT_TRUE(tela->EdtProdutoP->hasFocus());
    // The parser's reading is logged beside the search the field made.
    EXPECT_EQ(LinhasDoLog("PDV").filter("PARSER_SOMBRA").filter("legado_vPesquisa=\"7891000100103\"").size(), 1);
    // The number before the asterisk is the quantity. The 3 join the 1 already sold, so the sale
    // reads 4 units at 5.00, a total of 20,00.
    Digitar("3*7891000100103");
    Enter();
    EXPECT_EQ(Linhas(), "10x4@5.00");
    EXPECT_EQ(tela->DBText1->text(), "20,00");
}

TEST_F(TelaPDV, NoModoNormalOEnterPassaPelaQuantidadeEPeloPreco) {
    Abrir();
    EXPECT_TRUE(tela->FCampoQtd->isVisible());
    Digitar("7891000100110");
    // In the normal mode this Enter sells nothing: it loads the price and moves on to the
    // quantity.
    Enter();
    EXPECT_TRUE(tela->edtQtdP->hasFocus());
    EXPECT_EQ(tela->edtPrecoP->text(), "12,90");
    // The quantity field comes already filled, so it is selected for the "2" to replace its
    // content.
    QTest::keyClick(tela->edtQtdP, Qt::Key_A, Qt::ControlModifier);
    Digitar("2", tela->edtQtdP);
    Enter(tela->edtQtdP);
    EXPECT_TRUE(tela->edtPrecoP->hasFocus());
    // The total is worked out before the line is saved: 2 x 12,90 = 25,80.
    EXPECT_EQ(tela->lblTotalP->text(), "25,80");
    // The Enter on the price is the one that writes the line and sends the focus back to the
    // product.
    Enter(tela->edtPrecoP);
    EXPECT_EQ(Linhas(), "11x2@12.90");
    EXPECT_TRUE(tela->EdtProdutoP->hasFocus());
}

TEST_F(TelaPDV, AQuantidadeAceitaVirgulaERecusaOPonto) {
    Abrir();
    tela->edtQtdP->clear();
    // The point is ignored and not taken for a comma, so "1.5" ends up as 15 units. Any change to
    // the key filter has to keep this in mind.
    Digitar("1.5", tela->edtQtdP);
    EXPECT_EQ(tela->edtQtdP->text(), "15");
    tela->edtQtdP->clear();
    Digitar("1,5", tela->edtQtdP);
    EXPECT_EQ(tela->edtQtdP->text(), "1,5");
}

TEST_F(TelaPDV, CodigoQueNaoExisteDizQueNaoEncontrouELimpaOCampo) {
    Abrir();
    Digitar("999999");
    Enter();
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Produto não encontrado / O código do produto informado não está "
                                                 "cadastrado no sistema."));
    // The failed search leaves two different log lines, one with the plain message and one from
    // the key handler, each written once.
    EXPECT_EQ(LinhasDoLog("PDV").filter("produto nao encontrado").filter("999999").size(), 1);
    // Were the code left in the field, the next reading would be added to its end.
    EXPECT_EQ(tela->EdtProdutoP->text(), "");
    EXPECT_EQ(Linhas(), "");
    EXPECT_EQ(LinhasDoLog("PDV").filter("EdtProdutoPKeyPress nao_encontrado entrada=999999").size(), 1);
}

TEST_F(TelaPDV, CodigoDigitadoMostraOCandidatoDepoisDaPausa) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    Digitar("7891000100110");
    // No search has run yet: right after the last key the candidate's price is still the dash.
    EXPECT_EQ(tela->FCandidatoPreco->text(), QString::fromUtf8("—"));
    // The wait lets the event loop run for longer than the typing pause, so the delayed search has
    // time to fire.
    QTest::qWait(450);
    EXPECT_EQ(tela->FRotProduto->text(), "CAFE SOLUVEL 200G");
    EXPECT_EQ(tela->FCandidatoPreco->text(), "R$ 12,90");
    EXPECT_FALSE(tela->DBGridBuscaP->isVisible()) << "um numero nao abre a lista";
    Enter();
    EXPECT_EQ(Linhas(), "11x1@12.90");
    // Once the line is in, the candidate goes back to the dash and does not linger as if it were
    // the next product.
    EXPECT_EQ(tela->FCandidatoPreco->text(), QString::fromUtf8("—"));
}

TEST_F(TelaPDV, ABuscaPorDescricaoVoltaDepoisDaPausaComNoMaximo50Linhas) {
    // Sixty matches, ten more than the search may return. The two-digit numbers make the text
    // order equal to the numeric order, so the first row can be foretold as 00.
    for (int i = 0; i < 60; ++i) Produto(100 + i, QStringLiteral("BISCOITO %1").arg(i, 2, 10, QLatin1Char('0')), "2.00", QString());
    Abrir();
    Digitar("BISC");
    EXPECT_FALSE(tela->DBGridBuscaP->isVisible()) << "a busca espera a pausa";
    EXPECT_EQ(tela->FBusca->rowCount(), 0);
    QTest::qWait(450);
    ASSERT_TRUE(tela->DBGridBuscaP->isVisible());
    while (tela->FBusca->canFetchMore({})) tela->FBusca->fetchMore({});
    // The model hands over its rows in batches. The loop above drains them, so this counts the
    // whole result and not just the first batch.
    EXPECT_EQ(tela->FBusca->rowCount(), 50);
    EXPECT_EQ(tela->FBusca->Valor(0, tela->FBusca->Campos().indexOf("DESCRICAO")).toString(), "BISCOITO 00");
    // Esc closes the list and not the till.
    Tecla(Qt::Key_Escape);
    // The first Esc is used up by the open list, so the till neither closes nor asks about
    // leaving.
    EXPECT_FALSE(tela->DBGridBuscaP->isVisible());
    EXPECT_TRUE(tela->isVisible());
}

TEST_F(TelaPDV, QuantidadeAsteriscoEDescricaoLancaOProdutoEscolhidoNaLista) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    // The quantity prefix is kept apart from the text, so the search looks for CAFE while the 2
    // waits for the chosen product.
    Digitar("2*CAFE");
    QTest::qWait(450);
    ASSERT_TRUE(tela->DBGridBuscaP->isVisible());
    EXPECT_EQ(tela->FBusca->rowCount(), 2);
    // The rows come by description, with CAFE SOLUVEL first, so one Down reaches CAFE TORRADO,
    // product 10.
    Tecla(Qt::Key_Down);
    Enter();
    EXPECT_EQ(Linhas(), "10x2@5.00") << "CAFE TORRADO vem depois de CAFE SOLUVEL";
}

TEST_F(TelaPDV, EnterLogoDepoisDeDigitarBuscaSemEsperarAPausa) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    Digitar("ACUCAR");
    // Enter comes before the pause has ended, so it has to make the search itself instead of
    // relying on a list that is not there yet.
    Enter();
    EXPECT_EQ(Linhas(), "12x1@4.50");
}

// The cashier types the start of a description as it comes, in any case: the
// product the register saved (in upper case) is found and sold.
TEST_F(TelaPDV, DescricaoDigitadaEmMinusculasAchaOProduto) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    // One text is a full word in lower case, the other a mixed-case beginning of the description.
    // Each sells one unit, hence the 2 at the end.
    for (const char* digitado : {"acucar", "Acucar Cris"}) {
        Digitar(QString::fromLatin1(digitado));
        Enter();
    }
    EXPECT_EQ(Linhas(), "12x2@4.50");
    EXPECT_FALSE(dialogos.contains(QString::fromUtf8("Produto não encontrado / PRODUTO NÃO ENCONTRADO")));
}

// The price engine (installed with the till's look-up) prices the line.
TEST_F(TelaPDV, PrecoDaPromocaoEFaixaDeAtacadoPelaJanela) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    // The promotion runs from yesterday to tomorrow, so today is inside it whatever day the test
    // runs.
    Sql("update PRODUTO set PRECO_PROMO_VAREJO = 3.99, INICIO_PROMOCAO = current_date - 1, FIM_PROMOCAO = current_date + 1 "
        "where CODIGO = 12");
    // Three units are needed for the wholesale price.
    Sql("update PRODUTO set PRECO_ATACADO = 11.00, QTD_ATACADO = 3 where CODIGO = 11");
    Abrir();
    Digitar("7891000100127");
    Enter();
    // The units are read one at a time, so the threshold is met by the sum in the sale and not by
    // one reading. The third brings all three to 11.00: 33.00 plus the 3.99 of the promotion makes
    // 36,99.
    for (int i = 0; i < 3; ++i) {
        Digitar("7891000100110");
        Enter();
    }
    EXPECT_EQ(Linhas(), "12x1@3.99 11x3@11.00");
    EXPECT_EQ(tela->DBText1->text(), "36,99");
}

TEST_F(TelaPDV, F12ColocaEmEsperaEF5Retoma) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    // With no items there is nothing to hold, so F12 warns and does not ask for a name.
    Tecla(Qt::Key_F12);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Não há itens na venda atual para colocar em espera."));
    Digitar("7891000100103");
    Enter();
    const int vendaEmEspera = tela->Venda().Codigo();
    // The queued answer is the button 1 with a typed text, which ends up in the held sale's notes.
    respostas.push_back({1, QStringLiteral("MESA DO CANTO")});
    Tecla(Qt::Key_F12);
    EXPECT_EQ(dialogos.last(), "Pronto / Venda colocada em espera com sucesso!");
    // The till goes straight on to another, empty sale, while the held one is marked G in the
    // database.
    EXPECT_NE(tela->Venda().Codigo(), vendaEmEspera);
    EXPECT_EQ(tela->FItens->rowCount(), 0);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(vendaEmEspera)), "G");
    // F5, F2: the held sale is picked in the sale list (badge "EM ESPERA") and comes back.
    QString selo;
    // Both windows are answered while Tecla is still running, so the watchers are set before the
    // key. The one for the list is set inside the one for the menu, before the F2 that opens the
    // list.
    AoAparecer(QStringLiteral("frmImportarPDV"), [&](QWidget* menu) {
        AoAparecer(QStringLiteral("frmImportar"), [&](QWidget* w) {
            auto* j = static_cast<TfrmImportar*>(w);
            for (int i = 0; i < j->Lista->rowCount(); ++i)
                if (j->Lista->Valor(i, 0).toInt() == vendaEmEspera) {
                    // The row is found by the sale's number, so the test does not depend on how
                    // the list is ordered.
                    j->Grade->setCurrentIndex(j->Lista->index(i, 0));
                    selo = j->Lista->Valor(i, 5).toString();
                }
            QTest::keyClick(w, Qt::Key_F2);
        });
        QTest::keyClick(menu, Qt::Key_F2);
    });
    Tecla(Qt::Key_F5);
    EXPECT_EQ(selo, "EM ESPERA");
    // The held sale itself returns under its own number, not as a copy under a new one.
    EXPECT_EQ(tela->Venda().Codigo(), vendaEmEspera) << dialogos.join(" ; ").toStdString();
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Pronto / Importação realizada com sucesso!"));
    EXPECT_EQ(Linhas(), "10x1@5.00");
    // The status goes from G back to X, and the note with the typed name stays on the sale.
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || coalesce(OBSERVACOES, '') from VENDAS_MASTER where CODIGO = %1")
                        .arg(vendaEmEspera)),
              "XESPERA PDV: MESA DO CANTO");
    // The empty sale that F12 opened must not stay behind as a second open one.
    EXPECT_EQ(VendasAbertas(), 1);
}

TEST_F(TelaPDV, F7SemTelaDePagamentoAvisaEmBreveEComElaConcluiAVenda) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    Tecla(Qt::Key_F7);
    EXPECT_EQ(dialogos.last(), "Falta preencher / Digite os itens!");
    Digitar("7891000100103");
    Enter();
    const int venda = tela->Venda().Codigo();
    Tecla(Qt::Key_F7);
    // With no payment window installed, F7 only tells the cashier so, and the sale stays on
    // screen.
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Finalizar / Disponível em breve"));
    EXPECT_EQ(tela->Venda().Codigo(), venda);
    auto pagamento = std::make_shared<PagamentoQueConclui>();
    // The payment window is set for the whole program, so it is removed right after the key,
    // before the checks.
    DefinirTelaPagamento(pagamento);
    Tecla(Qt::Key_F7, Qt::ControlModifier);  // function keys ignore the modifiers
    DefinirTelaPagamento(nullptr);
    // One request for this sale, in mode 1, allowed to issue, and with the screen set to FPG
    // during the payment.
    EXPECT_EQ(pagamento->pedidos, QStringList{QStringLiteral("%1 1 S FPG").arg(venda)});
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "F");
    // A paid sale is marked F and the till moves on to a fresh one, with the screen back to PDV.
    EXPECT_NE(tela->Venda().Codigo(), venda);
    EXPECT_EQ(dados->tela, "PDV");
    EXPECT_EQ(tela->FItens->rowCount(), 0);
}

TEST_F(TelaPDV, EnterNoCampoVazioFinalizaAVenda) {
    Abrir();
    // Enter with nothing typed takes the same road as F7, shown here by the same warning about
    // missing items.
    Enter();
    EXPECT_EQ(dialogos.last(), "Falta preencher / Digite os itens!");
}

TEST_F(TelaPDV, DelNoCampoVazioExcluiOItemComAuditoria) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    Digitar("7891000100103");
    Enter();
    Digitar("7891000100110");
    Enter();
    // Confirm, reason "Quantidade incorreta", detail left empty.
    respostas = {{1, {}}, {3, {}}, {-1, {}}};
    Tecla(Qt::Key_Delete);
    // Product 11, the last one sold, is the one removed.
    EXPECT_EQ(Linhas(), "10x1@5.00") << dialogos.join(" ; ").toStdString();
    // The audit row keeps what the deleted line can no longer tell: the sale, the operator, the
    // reason, the 12.90, the cash lot and the terminal. With the detail left empty, the reason
    // stands alone.
    EXPECT_EQ(Texto("select EVENTO || '|' || FK_VENDA || '|' || ID_OPERADOR || '|' || MOTIVO || '|' || VLR_TOTAL || '|' || "
                    "FK_LOTE || '|' || TERMINAL from AUDITORIA_PDV"),
              QStringLiteral("EXCLUI_ITEM|%1|1|Quantidade incorreta|12.90|41|CAIXA-01").arg(tela->Venda().Codigo()));
    // For a single deletion the item's audit row comes from a database trigger, as its origin
    // says. The cancellation of a whole sale writes APP there.
    EXPECT_EQ(Texto("select EVENTO || '|' || ORIGEM || '|' || ID_PRODUTO from AUDITORIA_PDV_ITEM"), "EXCLUI_ITEM|TRIGGER|11");
    // The unit sold has returned to the stock, which is back at 100.
    EXPECT_EQ(Texto("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 11"), "100");
    EXPECT_EQ(tela->DBText1->text(), "5,00");
}

TEST_F(TelaPDV, F6CancelaAVendaComAuditoriaERetornoDoEstoque) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    Digitar("2*7891000100103");
    Enter();
    const int venda = tela->Venda().Codigo();
    // Three answers in order: confirm, the first reason of the list, and a typed detail. Reason
    // and detail are later stored joined by " - ".
    respostas = {{1, {}}, {0, {}}, {1, QStringLiteral("desistiu no caixa")}};
    Tecla(Qt::Key_F6);
    SCOPED_TRACE(dialogos.join(" ; ").toStdString());
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || MOTIVO_CANCELAMENTO || '|' || FK_USUARIO_CANCELAMENTO from "
                                   "VENDAS_MASTER where CODIGO = %1")
                        .arg(venda)),
              "C|Cliente desistiu da compra - desistiu no caixa|1");
    // QTD_ITENS counts lines, so 2 units of one product give 1 here, while the item's own audit
    // row holds the 2.
    EXPECT_EQ(Texto("select EVENTO || '|' || QTD_ITENS || '|' || VLR_TOTAL || '|' || MOTIVO from AUDITORIA_PDV"),
              "CANCELA_CUPOM|1|10.00|Cliente desistiu da compra - desistiu no caixa");
    EXPECT_EQ(Texto("select EVENTO || '|' || ORIGEM || '|' || ID_PRODUTO || '|' || cast(QTD as integer) from AUDITORIA_PDV_ITEM"),
              "CANCELA_CUPOM|APP|10|2");
    EXPECT_EQ(Texto("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 10"), "100");
    // The cancelled sale is left behind, and exactly one new sale is open in its place.
    EXPECT_NE(tela->Venda().Codigo(), venda);
    EXPECT_EQ(VendasAbertas(), 1);
}

// A sale whose NFC-e reached the authority cannot be cancelled at the till:
// F6 says why and asks nothing more; the sale, its stock, its money and the
// audit stay as they were. A note still without an answer (G, O, R) does not
// hold the cancellation back.
TEST_F(TelaPDV, F6RecusaVendaComNFCeAutorizadaSemMexerEmNada) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    Digitar("2*7891000100103");
    Enter();
    const int venda = tela->Venda().Codigo();
    // The note is planted directly in the table as number 120 with status T. That status is what
    // blocks the cancellation, and the number has to appear in the warning.
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, FKEMPRESA, NUMERO, SERIE, MODELO, FK_VENDA, SITUACAO) values (7, 1, 120, "
                       "'1', '65', %1, 'T')").arg(venda));
    // This row and the account movement after it give the sale some money on record, so a
    // cancellation that removed it would show in the snapshot.
    Sql(QStringLiteral("insert into CAIXA (CODIGO, EMPRESA, FKCONTA, EMISSAO, ENTRADA, SAIDA, FKVENDA) values (901, 1, 3, "
                       "current_date, 10, 0, %1)").arg(venda));
    Sql(QStringLiteral("insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, LOTE, FKVENDA, ENTRADA, SAIDA) values "
                       "(902, 3, 1, 41, %1, 10, 0)").arg(venda));
    // Gathers the sale's status, the stock, the cash rows, the account movements, the audit rows
    // and the sale's lines in one text, so a single comparison shows whether anything moved.
    auto estado = [&] {
        return Texto(QStringLiteral("select V.SITUACAO || '|' || cast(P.QTD_ATUAL as integer) || '|' || (select count(*) from CAIXA "
                                    "where FKVENDA = V.CODIGO) || '|' || (select count(*) from CONTAS_MOVIMENTO where FKVENDA = "
                                    "V.CODIGO) || '|' || (select count(*) from AUDITORIA_PDV) || '|' || (select count(*) from "
                                    "VENDAS_DETALHE where FKVENDA = V.CODIGO) from VENDAS_MASTER V, PRODUTO P where V.CODIGO = %1 "
                                    "and P.CODIGO = 10").arg(venda));
    };
    const QString antes = estado();
    // Skipping the status, this reads: 98 in stock after selling 2 of 100, one cash row, one
    // movement, no audit and one line. The ASSERT makes sure the starting point is right before
    // "unchanged" can mean anything.
    ASSERT_EQ(antes.section('|', 1), "98|1|1|0|1");
    dialogos.clear();
    // The answers of a full cancellation are ready on purpose. If the refusal failed to stop it,
    // the sale would be cancelled and the checks would see it.
    respostas = {{1, {}}, {0, {}}, {1, QStringLiteral("desistiu no caixa")}};
    Tecla(Qt::Key_F6);
    // The whole list is compared, so the warning must be the only box, with no confirmation asked
    // before it.
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Atenção / Operação não permitida, já existe NFC-e gerada para esta "
                                                      "venda!\r\nNFC-e número 120")});
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(tela->Venda().Codigo(), venda);

    // The same note rejected: the cancellation goes on.
    Sql("update NFCE_MASTER set SITUACAO = 'R' where CODIGO = 7");
    // The list is replaced, not added to, so answers left from the refused attempt cannot shift
    // the order.
    respostas = {{1, {}}, {0, {}}, {1, QStringLiteral("desistiu no caixa")}};
    Tecla(Qt::Key_F6);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "C");
}

TEST_F(TelaPDV, BotoesDaBarraSomamETiramUmaUnidade) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    Digitar("7891000100103");
    Enter();
    EXPECT_TRUE(tela->FBtMaisItem->isVisible());
    // Taking one from a quantity of 1 would leave a line of zero, and removing an item belongs to
    // the audited deletion.
    EXPECT_FALSE(tela->FBtMenosItem->isEnabled()) << "na quantidade 1 nao tira";
    tela->FBtMaisItem->Click();
    tela->FBtMaisItem->Click();
    EXPECT_EQ(Linhas(), "10x3@5.00");
    EXPECT_TRUE(tela->FBtMenosItem->isEnabled());
    tela->FBtMenosItem->Click();
    EXPECT_EQ(Linhas(), "10x2@5.00");
    // The stock follows the buttons: 1 sold, 2 added and 1 taken away leaves 2 out of 100.
    EXPECT_EQ(Texto("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 10"), "98");
    EXPECT_EQ(tela->FItemConta->text(), QString::fromUtf8("2 UN  ×  R$ 5,00"));
    EXPECT_EQ(tela->DBText1->text(), "10,00");
}

TEST_F(TelaPDV, CaixaFechadoDesabilitaAVendaEF2AbreOCaixa) {
    // The account is closed by hand, with no lot and no user, before the till opens and reads it.
    Sql("update CONTAS set SITUACAO = 'F', LOTE = 0, ID_USUARIO = null where CODIGO = 3");
    Sql("update EMPRESA set ID_PLANO_ABERTURA = 7 where CODIGO = 1");
    Abrir();
    EXPECT_EQ(tela->lbl_StatusCaixa->Texto(), "CAIXA FECHADO");
    EXPECT_FALSE(tela->EdtProdutoP->isEnabled());
    EXPECT_FALSE(tela->btnFinaliza->isVisible());
    bool abriu = false;
    // The opening window is filled in while the F2 below is being handled, so the watcher has to
    // be in place first. It recognises the window by its object name.
    const auto vigia = QuandoAparecer<QWidget>(
        [&abriu](QWidget* w) {
            abriu = true;
            w->findChild<QLineEdit*>(QStringLiteral("edtValor"))->setText(QStringLiteral("100,00"));
            QTest::keyClick(w, Qt::Key_F10);
        },
        [](QWidget* w) { return w->objectName() == QLatin1String("frmAbreCaixa"); });
    Tecla(Qt::Key_F2);
    // The watcher's function refers to a local variable, so it must not outlive this test.
    PararDeEsperar(vigia);
    EXPECT_TRUE(abriu) << "a abertura do caixa nao apareceu";
    EXPECT_EQ(tela->lbl_StatusCaixa->Texto(), "CAIXA ABERTO");
    EXPECT_TRUE(tela->EdtProdutoP->isEnabled());
    // Opening marks the account as open for user 1 and records the 100.00 as an entry. A sale then
    // exists without the till being opened again.
    EXPECT_EQ(Texto("select SITUACAO || '|' || ID_USUARIO from CONTAS where CODIGO = 3"), "A|1");
    EXPECT_EQ(Texto("select ENTRADA from CONTAS_MOVIMENTO"), "100.00");
    EXPECT_GT(tela->Venda().Codigo(), 0);
}

TEST_F(TelaPDV, EscPerguntaAntesDeSairEDesistirDeixaTudoComoEstava) {
    Abrir();
    const int venda = tela->Venda().Codigo();
    // The answer 0 declines the exit.
    respostas.push_back({0, {}});
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(dialogos.last(),
              QString::fromUtf8("Sair do PDV / O caixa será fechado nesta estação. Confira se não há venda em andamento na tela."));
    EXPECT_TRUE(tela->isVisible());
    respostas.push_back({1, {}});
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
    // Leaving does not cancel the sale: it keeps the status X and can be taken up when the till is
    // shown again.
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "X");
    // One line for two presses of Esc: the declined one must not be logged as a closing.
    EXPECT_EQ(LinhasDoLog("PDV").filter("tela do caixa fechada").size(), 1);
}

TEST_F(TelaPDV, TeclasDeComandosQueAindaNaoChegaramAvisamEmBreve) {
    Abrir();
    for (int tecla : {Qt::Key_F8, Qt::Key_F9, Qt::Key_F10}) {
        // Emptied for each key, so the count below belongs to that key alone.
        dialogos.clear();
        Tecla(tecla);
        // An ASSERT, since first() needs a list that is not empty. The key's code is printed to
        // tell which turn of the loop failed.
        ASSERT_EQ(dialogos.size(), 1) << tecla;
        EXPECT_TRUE(dialogos.first().endsWith(QString::fromUtf8(" / Disponível em breve"))) << dialogos.first().toStdString();
    }
}

TEST_F(TelaPDV, TerminalNaoCadastradoAvisaEFecha) {
    // The terminal's row has to be gone before the window opens and looks for it.
    Sql("delete from VENDAS_TERMINAIS");
    Abrir();
    EXPECT_EQ(dialogos.first(), QString::fromUtf8("Atenção / Terminal não cadastrado!"));
    // Gives the event loop time to carry out a close that is queued behind the showing of the
    // window.
    QTest::qWait(50);
    EXPECT_FALSE(tela->isVisible());
}

namespace {
// Answers the size/colour picker when it shows: the row given, then Enter (or Esc with -1).
void QuandoAGradeAbrir(int linha, QString* titulo = nullptr) {
    // To be called before the Enter that opens the picker. The title is written when the picker
    // shows, after this function has returned, so the string must still exist then. If the picker
    // does not come, the last function fails the test.
    QuandoAparecer<TFrmEscolhaGrade>([linha, titulo](TFrmEscolhaGrade* g) {
        if (titulo) *titulo = g->windowTitle();
        if (linha < 0) {
            QTest::keyClick(g, Qt::Key_Escape);
            return;
        }
        g->Grade->setCurrentIndex(g->Modelo->index(linha, 1));
        QTest::keyClick(g, Qt::Key_Return);
    }, {}, [] { ADD_FAILURE() << "a grade nao abriu"; });
}
}

TEST_F(TelaPDV, ProdutoDeGradeAbreOSeletorEEntraComAVariacaoEscolhida) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    // The last argument sets one more column of the product, as the column's name, a bar and its
    // SQL value.
    Produto(60, "CAMISETA BASICA", "39.90", "7891000100600", "GRADE|'S'");
    // Size G has no price of its own, while size M costs 45 against the 39.90 of the product, so
    // the price on the line tells which one was sold.
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR, QTD, PRECO) values (601, 60, 'G', 'AZUL', 1, 0)");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR, QTD, PRECO) values (602, 60, 'M', 'AZUL', 4, 45)");
    Abrir();
    // The first attempt is given up with Esc, and the product must not enter without a variation.
    QuandoAGradeAbrir(-1);
    Digitar("7891000100600");
    Enter();
    EXPECT_EQ(Linhas(), "") << "sem variacao nada entra";
    QString titulo;
    // Row 1 is the second one: G comes first and M after it.
    QuandoAGradeAbrir(1, &titulo);
    Digitar("7891000100600");
    Enter();
    EXPECT_FALSE(titulo.isEmpty());
    EXPECT_EQ(Texto("select FK_GRADE || '|' || PRECO from VENDAS_DETALHE where ID_PRODUTO = 60"), "602|45.00")
        << "a variacao M (ordem por tamanho) com o seu preco";
    // The variation has its own stock, which drops from 4 to 3.
    EXPECT_EQ(Texto("select cast(QTD as integer) from PRODUTO_GRADE where CODIGO = 602"), "3");
}

TEST_F(TelaPDV, BotaoDoClienteVinculaOClienteEscolhidoAVenda) {
    Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, "
        "CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 5, 'FISICA', '', '', 'MARIA DA SILVA', 'MARIA', "
        "'RUA A', '1', 'CENTRO', 3550308, 'SAO PAULO', 'SP', '01001000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S')");
    Abrir();
    EXPECT_EQ(tela->lb_cliente->text(), "Consumidor Final");
    // The customer search is a function shared by the program. It is replaced by one that answers
    // at once, and after the click it is set to return no customer, so the choice does not reach
    // other tests.
    ServicosVizinhos().ConsultarCliente = [] { return TClienteEscolhido{5, QStringLiteral("MARIA DA SILVA"), QStringLiteral("MARIA")}; };
    tela->btnConsCliFor->Click();
    ServicosVizinhos().ConsultarCliente = [] { return TClienteEscolhido(); };
    EXPECT_EQ(tela->lb_cliente->text(), "MARIA DA SILVA");
    // The name on screen is not enough: the sale's row must hold the customer's code and name too.
    EXPECT_EQ(Texto(QStringLiteral("select ID_CLIENTE || '|' || NOME from VENDAS_MASTER where CODIGO = %1").arg(tela->Venda().Codigo())),
              "5|MARIA DA SILVA");
}

TEST_F(TelaPDV, OCandidatoMostraAFotoDoProduto) {
    // The picture is drawn and encoded as PNG in memory, so the test needs no image file.
    QPixmap px(40, 30);
    px.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    px.save(&buffer, "PNG");
    {
        // The block ends the query and lets go of its connection before the till opens and reads
        // the product.
        auto c = banco->Conectar();
        TConsulta q(*c, QStringLiteral("update PRODUTO set FOTO = :F where CODIGO = 11"));
        q.Param(QStringLiteral("F")).ComoBytes(png);
        q.Executar();
    }
    Abrir();
    EXPECT_TRUE(tela->Image2->pixmap().isNull());
    Digitar("7891000100110");
    QTest::qWait(450);
    EXPECT_FALSE(tela->Image2->pixmap().isNull()) << "a foto do candidato";
    // Cleared first, or the next code would be added to the one still in the field.
    tela->EdtProdutoP->clear();
    Digitar("7891000100103");
    QTest::qWait(450);
    // Product 10 has no photo, and the previous product's must not stay beside its name.
    EXPECT_TRUE(tela->Image2->pixmap().isNull()) << "produto sem foto volta a imagem do caixa";
}

namespace {
// "Configurar este computador" of the options menu opens the configuration
// centre on this computer's page alone, read-only when the user may not see
// "Este computador"; a save there rebuilds the till.
struct CasoEsteComputador {
    // Goes as it is into the VISUALIZAR column, while editavel is what the page must then allow.
    const char* visualizar;
    bool editavel;
};
class EsteComputadorPeloCaixa : public TesteTelaPDV, public ::testing::WithParamInterface<CasoEsteComputador> {};

TEST_P(EsteComputadorPeloCaixa, AbreSoEstaPaginaComAPermissaoDoUsuarioEGravaNoTerminal) {
    const CasoEsteComputador k = GetParam();
    // The program's start-up gives the till its way into the configuration centre.
    RegistroDoPrograma();
    // The user is not a supervisor, and the other rights are the same in both cases, so VISUALIZAR
    // alone makes the difference.
    Sql("update or insert into USUARIOS (CODIGO, LOGIN, SENHA, ATIVO, SUPERVISOR) values (1, 'GERENTE', 'x', 'S', 'N') "
        "matching (CODIGO)");
    Sql("update or insert into TELAS (CODIGO, TELA, NOME) values (9101, 'MnTerminais', 'Terminais') matching (CODIGO)");
    Sql(QStringLiteral("insert into PEMISSOES (FKUSUARIO, FKTELA, VISUALIZAR, INCLUIR, EDITAR, EXCLUIR, VISIVEL) values "
                       "(1, 9101, '%1', 'S', 'S', 'N', 'S')")
            .arg(k.visualizar));
    // The cash drawer starts as 'N', so an 'S' at the end can only have come from the save in the
    // window.
    Sql("update VENDAS_TERMINAIS set USAGAVETA = 'N', VELOCIDADE = 9600, TIPOFECHAMENTO = '0' where NOME = 'CAIXA-01'");
    Abrir();
    bool aberta = false;
    // The centre is modal: it is answered from inside its own loop.
    QTimer vigia;
    vigia.setInterval(10);
    // The timer keeps firing inside the modal window's loop. It passes over ticks where another
    // window, or none, is active, and the flag makes it act once.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* central = qobject_cast<TfrmCentralConfig*>(QApplication::activeModalWidget());
        if (!central || aberta) return;
        aberta = true;
        EXPECT_EQ(central->windowTitle(), QStringLiteral("Este computador"));
        // The first page of the centre was not built: this way in gives this computer's page and
        // no other.
        EXPECT_EQ(central->Pagina(0), nullptr);
        auto* gaveta = qobject_cast<QCheckBox*>(central->ControleDe("VENDAS_TERMINAIS.USAGAVETA"));
        EXPECT_NE(gaveta, nullptr);
        if (gaveta) {
            EXPECT_EQ(gaveta->isEnabled(), k.editavel);
            // Without the right, the box is left alone, and the save that follows must change
            // nothing.
            if (gaveta->isEnabled()) gaveta->setChecked(true);
        }
        // The save is tried in both cases, but its result is checked only where editing is
        // allowed.
        const bool gravou = central->GravarTudo();
        if (k.editavel) EXPECT_TRUE(gravou) << dialogos.join('\n').toStdString();
        // Closing the window ends its loop. Without this the test would stay inside the menu's
        // choice.
        central->done(QDialog::Accepted);
    });
    vigia.start();
    tela->MontarMenuOpcoes();
    const QList<TItemMenuBS> itens = tela->FMenuOpcoes->Itens();
    int item = -1;
    // The entry is looked up by its text, so new entries in the menu do not break the test.
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i].Texto == QStringLiteral("Configurar este computador")) item = i;
    ASSERT_GE(item, 0);
    tela->FMenuOpcoes->Escolher(item);
    // The window may come only after the choice has returned, so events are run until it shows,
    // for ten seconds at most, and a failure does not hang the run.
    QElapsedTimer relogio;
    relogio.start();
    while (!aberta && relogio.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(Texto("select USAGAVETA from VENDAS_TERMINAIS where NOME = 'CAIXA-01'"), k.editavel ? "S" : "N");
    // The save is logged once, and not at all when the page is read-only. The opening is logged in
    // both cases.
    EXPECT_EQ(LinhasDoLog("PDV").filter("Este computador gravado").size(), k.editavel ? 1 : 0);
    EXPECT_EQ(LinhasDoLog("PDV").filter("abrir Este computador pelo F1").size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Permissao, EsteComputadorPeloCaixa,
                         ::testing::Values(CasoEsteComputador{"S", true}, CasoEsteComputador{"N", false}),
                         [](const ::testing::TestParamInfo<CasoEsteComputador>& i) {
                             // Names for the two cases in the test report; GoogleTest takes only
                             // letters, digits and underscores here.
                             return std::string(i.param.editavel ? "ComPermissao" : "SemPermissao");
                         });
}

// A weight label keyed at the till sells what it says: 0.750 kg of a 39.90/kg
// product at 39.90, 29,92 (29.925 rounded by NBR 5891), in the quick till on
// Enter and in the normal till through its fields.
TEST_F(TelaPDV, EtiquetaDePesoVendeOPesoAoPrecoDoQuilo) {
    Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, UNIDADE, PREFIXO_BALANCA, "
        "ATIVO) values (40, 1, 'QUEIJO MUSSARELA KG', 1, '2020-01-01', 50, 39.90, 'KG', '2000400', 'S')");
    // Lists product, quantity, price and value of each line in the order of the items, since here
    // the rounded value matters too.
    const QString linhas = QStringLiteral("select list(ID_PRODUTO || ' ' || QTD || ' ' || PRECO || ' ' || VALOR_ITEM, ' ; ') "
                                          "from (select * from VENDAS_DETALHE where FKVENDA = %1 order by ITEM)");
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S' where CODIGO = 1");
    Abrir();
    // The label is the product's prefix 2000400, then 00750 for the grams, then a last digit that
    // is not part of the weight. The same reading turns 2000400012504 into 1.250 kg.
    Digitar("2000400007505");
    Enter();
    EXPECT_EQ(Texto(linhas.arg(tela->Venda().Codigo())), "40 0.750 39.90 29.92");
    EXPECT_EQ(tela->DBText1->text(), "29,92");
    // The stock falls by the weight: 50 less 0.750.
    EXPECT_EQ(Texto("select cast(QTD_ATUAL as numeric(18, 3)) from PRODUTO where CODIGO = 40"), "49.250");
    tela->FSairSemPerguntar = true;
    tela->close();
    // The mode is changed with the window closed, so the next Abrir opens in the normal mode, on
    // the same sale.
    tela.reset();

    Sql("update EMPRESA set CAIXA_RAPIDO = 'N' where CODIGO = 1");
    Abrir();
    Digitar("2000400012504");
    Enter();
    EXPECT_EQ(tela->edtQtdP->text(), "1,250");
    EXPECT_EQ(tela->edtPrecoP->text(), "39,90");
    // 1.250 x 39.90 is 49.875. A tie goes to the even cent, so it rises to 49,88, while the 29.925
    // before it stayed at 29,92.
    EXPECT_EQ(tela->lblTotalP->text(), "49,88");
    Enter(tela->edtQtdP);
    Enter(tela->edtPrecoP);
    // The second weighing is a line of its own and is not added to the first, so each label keeps
    // its weight and its rounded value.
    EXPECT_EQ(Texto(linhas.arg(tela->Venda().Codigo())), "40 0.750 39.90 29.92 ; 40 1.250 39.90 49.88");
}

// A customer with a price table, chosen at the till, re-prices what is already
// in the sale (the cashier told) and the next item enters at the table's price.
TEST_F(TelaPDV, ClienteComTabelaDePrecoPagaOPrecoDaTabelaNoProximoItem) {
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S', TABELA_PRECO = 'S' where CODIGO = 1");
    // An increase of -10 in mode P is 10% off: 5.00 becomes 4.50 and 12.90 becomes 11.61.
    Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values (1, 'MENOS 10', 1, 'S', -10, "
        "'P')");
    Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, "
        "CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, TABELA_PRECO_PESSOA) values (1, 5, 'FISICA', '', '', "
        "'MERCEARIA DO ZE', 'ZE', 'RUA A', '1', 'CENTRO', 3550308, 'SAO PAULO', 'SP', '01001000', '2020-01-01', 'S', 'N', "
        "'N', 'N', 'N', 'N', 'S', 1)");
    // Price tables are kept in memory beyond a single window. The cache is emptied so the new
    // table is seen, and again at the end so it does not follow into other tests.
    LimparCacheTabelaPreco();
    Abrir();
    Digitar("7891000100103");
    Enter();
    ServicosVizinhos().ConsultarCliente = [] { return TClienteEscolhido{5, QStringLiteral("MERCEARIA DO ZE"), QStringLiteral("ZE")}; };
    tela->btnConsCliFor->Click();
    ServicosVizinhos().ConsultarCliente = [] { return TClienteEscolhido(); };
    // The product already sold at 5.00 changes price the moment the customer is chosen, and the
    // message counts the items changed.
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / 1 item foi reprecificado pela tabela de preco do cliente."));
    Digitar("7891000100110");
    Enter();
    EXPECT_EQ(Linhas(), "10x1@4.50 11x1@11.61");
    EXPECT_EQ(tela->DBText1->text(), "16,11");
    LimparCacheTabelaPreco();
}

// The not-found box in the program's own dialog window: the scanner's Enter
// (the next code read at once) does not close it; Esc does.
TEST_F(TelaPDV, ProdutoNaoEncontradoNaoFechaComOEnterDoLeitor) {
    Abrir();
    // From here the boxes are real windows, not recorded by the fixture, so something has to
    // answer them or the till would wait.
    InstalarJanelaDeDialogo();
    bool viu = false, ficouAberta = false;
    const auto vigia = QuandoAparecer<TFormDialogo>([&](TFormDialogo* f) {
        viu = true;
        QTest::keyClick(f, Qt::Key_Return);
        // Lets a close that Enter might have queued take effect before the window's visibility is
        // read.
        QApplication::processEvents();
        ficouAberta = f->isVisible();
        // Esc closes the box, so that the Enter() that brought it up can return.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    Digitar("999999");
    Enter();
    PararDeEsperar(vigia);
    // Puts a recording presenter back, so later boxes do not open real windows with nobody to
    // answer.
    DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
        dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
        return TRespostaDialogo{};
    });
    EXPECT_TRUE(viu);
    EXPECT_TRUE(ficouAberta) << "o Enter fechou o aviso";
    EXPECT_EQ(tela->EdtProdutoP->text(), "");
}

// In the quick till a product whose price is typed at the sale switches the
// till to the normal mode for itself: quantity and price fields open (even
// with prices locked), the line enters from the price typed, and the quick
// till comes back for the next product.
TEST_F(TelaPDV, PrecoVariavelPassaOCaixaRapidoAoModoNormalParaOPreco) {
    // Prices are locked for the cashier, to show that a product with a variable price opens the
    // field all the same.
    Sql("update EMPRESA set CAIXA_RAPIDO = 'S', BLOQUEAR_PRECO = 'S' where CODIGO = 1");
    Produto(13, "BOLO DE POTE", "1.00", "7891000100134", "PRECO_VARIAVEL|'S'");
    Abrir();
    Digitar("7891000100134");
    Enter();
    EXPECT_TRUE(tela->FCampoPreco->isVisible());
    EXPECT_TRUE(tela->edtQtdP->hasFocus());
    EXPECT_FALSE(tela->edtPrecoP->isReadOnly());
    EXPECT_EQ(Linhas(), "") << "nada entra antes do preco";
    // The quantity is accepted as it came, which gives the 1 on the line.
    Enter(tela->edtQtdP);
    ASSERT_TRUE(tela->edtPrecoP->hasFocus());
    // The field may already hold a price, so it is selected for the 7,50 to replace it.
    tela->edtPrecoP->selectAll();
    Digitar("7,50", tela->edtPrecoP);
    Enter(tela->edtPrecoP);
    EXPECT_EQ(Linhas(), "13x1@7.50");
    EXPECT_FALSE(tela->FCampoPreco->isVisible()) << "o caixa rapido volta";
    // The lock is lifted for one product only: after the line the price is read-only again.
    EXPECT_TRUE(tela->edtPrecoP->isReadOnly());
    Digitar("7891000100103");
    // A single Enter sells the next product, which proves the quick mode is really back.
    Enter();
    EXPECT_EQ(Linhas(), "13x1@7.50 10x1@5.00");
}

// A price typed with too many digits in the open price field is refused with
// the line's message, and the sale is left without the line.
TEST_F(TelaPDV, PrecoDeDigitosDemaisNoCampoDoPrecoERecusado) {
    Produto(13, "BOLO DE POTE", "1.00", "7891000100134", "PRECO_VARIAVEL|'S'");
    Abrir();
    Digitar("7891000100134");
    Enter();
    Enter(tela->edtQtdP);
    ASSERT_TRUE(tela->edtPrecoP->hasFocus());
    tela->edtPrecoP->selectAll();
    // The program's error hook shows a refusal the till's field raised.
    QStringList recusas;
    // The previous handler is kept and put back after the keys, because this one writes to a local
    // list. A refusal raised in the key handling arrives here as an exception and not as a box.
    const TTratadorAplicacao anterior =
        TrocarTratadorDaAplicacao([&](QObject*, std::exception& e) { recusas << MensagemDaExcecao(e); });
    Digitar("1000000,00", tela->edtPrecoP);
    Enter(tela->edtPrecoP);
    TrocarTratadorDaAplicacao(anterior);
    EXPECT_EQ(recusas, QStringList{QStringLiteral("Valor maior que o permitido!!")});
    EXPECT_EQ(Linhas(), "");
    // Nothing is left half done: there is no line, and the total stored in the sale is still zero.
    EXPECT_EQ(Texto(QStringLiteral("select TOTAL from VENDAS_MASTER where CODIGO = %1").arg(tela->Venda().Codigo())), "0.00");
}

// The dynamic PIX window and the reconciliation window against the simulated
// provider, the poll timer driven tick by tick: a split payment, an expired
// charge, a second key press while one waits, a window closed with a charge
// pending and opened again, and the settlement and refund of the back office.
#include "checkout/DmPix.h"
#include "checkout/PixDinamicoNoFechamento.h"
#include "checkout/RegistroPix.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "checkout/telas/FrmPixConciliacao.h"
#include "checkout/telas/FrmPixDinamico.h"
#include "core/data/ItensMenu.h"
#include "platform/base/Relogio.h"
#include "registers/telas/TelaFinanceira.h"
#include "sim/psp/PspNaLoja.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {
// Runs the PIX screens against a simulated provider, a frozen clock and a printer that is a plain
// file, so no step depends on real time or the network. The base fixture supplies the database,
// the list of dialogs shown and the queued answers. A test opens a window, types a value, marks
// the charge as paid at the provider, then steps the clock until a poll notices, and checks
// labels, PIX rows and receipts. Provider state and local rows are separate: the reconciliation
// tests fill each side on its own before asking the screen to bring them together.
class JanelaPixDinamico : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        psp = std::make_unique<TPspSimulado>();
        PspNaLoja::Configurar(*dados, *psp, Pasta());
        Sql("update EMPRESA set CNPJ = '11222333000181' where CODIGO = 1");
        // The process id keeps test processes running at the same time from sharing one printer
        // file. The name is lowercased before the file is created, so the path on disk and the one
        // stored in PORTA are the same string.
        impressora = QDir::temp().filePath(QStringLiteral("arerav-pix-%1.prn").arg(QCoreApplication::applicationPid())).toLower();
        // Creates the file empty, or truncates one left behind, so that the receipt counts start
        // at zero.
        QFile(impressora).open(QIODevice::WriteOnly);
        Sql(QStringLiteral("update or insert into VENDAS_TERMINAIS (NOME, IMPRIME, TIPOIMPRESSORA, MODELO, PORTA) values "
                           "('CAIXA-01', 'N', '2', 'ESCPOS', '%1') matching (NOME)")
                .arg(impressora));
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (31, 'PIX', 'I', 'S')");
        Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, TOTAL) values (70, 1, 'X', 100, 100)");
        Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (1, 70, 31, 'I', 100)");
    }
    // Order matters: the window goes first, then the shop lets go of the provider it was handed by
    // reference, and then the provider is destroyed. The clock is released so that the freeze does
    // not leak into the next test.
    void TearDown() override {
        janela.reset();
        PspNaLoja::Desfazer();
        psp.reset();
        Relogio::Soltar();
        QFile::remove(impressora);
        TelaFinanceira::TearDown();
    }
    // The window of sale 70 for `valor`, shown (not modal: the test drives it).
    TfrmPixDinamico* Abrir(const char* valor, const TCobrancaPendente& pendente = {}) {
        janela = std::make_unique<TfrmPixDinamico>(*dados);
        janela->rValorTotalPix = *Decimal::Ler(QLatin1String(valor));
        janela->iCodVenda = 70;
        janela->iBanco = 1;
        janela->sDescricao = QStringLiteral("Referente a Venda Num: 70");
        janela->Pendente = pendente;
        janela->show();
        QCoreApplication::processEvents();
        return janela.get();
    }
    // Enters the value as the operator would, with Return in the field, so the window's own
    // validation runs before a charge is requested.
    void Gerar(const char* valor) {
        janela->edtValor->setText(QLatin1String(valor));
        QTest::keyClick(janela->edtValor, Qt::Key_Return);
    }
    // Each tick moves the clock one second and then calls the timer handler, so after n ticks the
    // window has seen n seconds pass. The loop ends early once the window hides, as it does on
    // full payment.
    void Tiques(int n) {
        for (int i = 0; i < n && janela->isVisible(); ++i) {
            Relogio::Avancar(1000);
            janela->AoTique();
        }
    }
    // Latin-1 maps each byte to one character, so printer control bytes in the file cannot spoil
    // the text search.
    QString Impresso() {
        QFile f(impressora);
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll());
    }
    std::unique_ptr<TPspSimulado> psp;
    std::unique_ptr<TfrmPixDinamico> janela;
    QString impressora;
};

// 100 paid as 40 then 60: two charges concluded, two receipts, approved.
TEST_F(JanelaPixDinamico, CemEmQuarentaESessentaAprovado) {
    Abrir("100");
    EXPECT_EQ(janela->lblRestante->text(), QStringLiteral("R$ 100,00"));
    Gerar("40");
    ASSERT_EQ(psp->Cobrancas().size(), 1);
    EXPECT_EQ(psp->Cobrancas()[0].valor, QStringLiteral("40.00"));
    EXPECT_FALSE(janela->memCopiaCola->toPlainText().isEmpty());
    EXPECT_TRUE(QFile::exists(janela->DirQrCodePNG()));
    // Three ticks are enough to include a poll; the label then shows the status the provider
    // returned.
    Tiques(3);
    EXPECT_EQ(janela->lblStatus->text(), QStringLiteral("Aguardando pagamento... (ATIVA)"));
    // Payment happens at the provider alone; the window learns of it from a poll during the next
    // ticks.
    psp->Pagar(psp->Cobrancas()[0].txid);
    Tiques(3);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / PAGAMENTO PIX DE R$ 40,00 CONFIRMADO!"));
    // 100 - 40 leaves 60, already filled in, so F2 alone is enough to charge the rest.
    EXPECT_EQ(janela->edtValor->text(), QStringLiteral("60.00"));
    EXPECT_EQ(janela->lblStatus->text(), QStringLiteral("Pagamento parcial confirmado. Gere o restante (F2)."));
    QTest::keyClick(janela.get(), Qt::Key_F2);
    ASSERT_EQ(psp->Cobrancas().size(), 2);
    psp->Pagar(psp->Cobrancas()[1].txid);
    Tiques(3);
    EXPECT_TRUE(janela->bAprovado);
    EXPECT_FALSE(janela->isVisible());
    // With a split payment the window keeps the reference of the last charge, here the one for 60.
    EXPECT_EQ(janela->sRefPagamento, psp->Cobrancas()[1].e2eid);
    // The inner select fixes the row order before list() joins the rows.
    EXPECT_EQ(Texto("select list(STATUS || ':' || VALOR, ' ') from (select * from PIX order by CODIGO)"),
              "CONCLUIDA:40.00 CONCLUIDA:60.00");
    EXPECT_EQ(Impresso().count(QStringLiteral("COMPROVANTE PIX")), 2);
    EXPECT_TRUE(Impresso().contains(QStringLiteral("E2E: ") + psp->Cobrancas()[1].e2eid));
    EXPECT_FALSE(QFile::exists(janela->DirQrCodePNG())) << "a imagem do QR sai com a janela";
}

TEST_F(JanelaPixDinamico, ExpiradaNoTiqueSessentaENovaCobrancaDoMesmoValor) {
    // Configures the shop again with a lifetime of 60 seconds, which matches the 60 one-second
    // ticks below.
    PspNaLoja::Configurar(*dados, *psp, Pasta(), 1, QStringLiteral("60"));
    Abrir("25");
    Gerar("25");
    // One second before the limit the charge must still be pending; the sixtieth tick is the one
    // that ends it.
    Tiques(59);
    EXPECT_TRUE(janela->CobrancaPendente());
    Tiques(1);
    EXPECT_FALSE(janela->CobrancaPendente());
    EXPECT_EQ(janela->lblStatus->text(), QStringLiteral("TEMPO EXPIRADO. Gere um novo QR Code (F2)."));
    EXPECT_EQ(Texto("select STATUS from PIX"), "EXPIRADA");
    // Expiry frees the window to charge again: the full 25 is still owed, so a second charge
    // reaches the provider.
    Gerar("25");
    EXPECT_EQ(psp->Cobrancas().size(), 2);
}

TEST_F(JanelaPixDinamico, ValorDigitadoConferidoAntesDeCobrar) {
    Abrir("10");
    // One case per check: text that is not a number, zero, and one cent above the remaining 10,00.
    const struct {
        const char* texto;
        const char* aviso;
    } casos[] = {{"1.2.3", "Falta preencher / Valor invalido. Digite um numero como 1,30."},
                 {"0", "Atenção / Valor nao pode ser zero ou negativo."},
                 {"10,01", "Atenção / Valor nao pode ser maior que o restante do PIX."}};
    for (const auto& c : casos) {
        // Cleared for each case, so the comparison also proves that exactly one warning appeared.
        dialogos.clear();
        Gerar(c.texto);
        EXPECT_EQ(dialogos, QStringList{QString::fromUtf8(c.aviso)}) << c.texto;
    }
    EXPECT_TRUE(psp->Cobrancas().isEmpty());
    // A comma is accepted as the decimal mark, while the provider receives the amount with a point
    // and two decimals.
    Gerar("1,30");
    ASSERT_EQ(psp->Cobrancas().size(), 1);
    EXPECT_EQ(psp->Cobrancas()[0].valor, QStringLiteral("1.30"));
}

// A second key press while a charge waits never creates a second charge; the
// window closed anyway leaves it 'ATIVA', and opened again shows that charge.
TEST_F(JanelaPixDinamico, SegundaTeclaNaoCobraDeNovoEFecharDeixaAPendenteParaAVolta) {
    Abrir("100");
    Gerar("40");
    // Both ways of asking for a charge are tried, F2 on the window and Return in the value field;
    // neither may add to the one at the provider.
    QTest::keyClick(janela.get(), Qt::Key_F2);
    Gerar("40");
    EXPECT_EQ(psp->Cobrancas().size(), 1);
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Atenção / Ja existe um QR Code aguardando pagamento.")));
    respostas = {0};  // "Não": stays
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_TRUE(janela->isVisible());
    // Answer 1 confirms the close. The window then hides unapproved, and the row stays ATIVA
    // because the customer can still pay that code.
    respostas = {1};
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(janela->bAprovado);
    EXPECT_EQ(Texto("select STATUS from PIX"), "ATIVA");
    // The next conclusion: the charge comes back to the window, nothing new at the provider.
    const TCobrancaPendente p = AcertarCobrancasDaVenda(*dados, 70);
    ASSERT_TRUE(p.Existe());
    Abrir("100", p);
    EXPECT_TRUE(janela->memCopiaCola->toPlainText().contains(psp->Cobrancas()[0].txid)) << "o QR da mesma cobranca";
    EXPECT_TRUE(janela->CobrancaPendente());
    // The field shows the value of the pending charge, 40, and not the 100 the window was opened
    // for.
    EXPECT_EQ(janela->edtValor->text(), QStringLiteral("40.00"));
    psp->Pagar(psp->Cobrancas()[0].txid);
    Tiques(3);
    // The resumed charge counts toward the total once paid: 100 - 40 = 60, still with a single
    // charge at the provider.
    EXPECT_EQ(janela->lblRestante->text(), QStringLiteral("R$ 60,00"));
    EXPECT_EQ(psp->Cobrancas().size(), 1);
}

TEST_F(JanelaPixDinamico, ProvedorMalConfiguradoFechaAJanelaSemCobrar) {
    Sql("update EMPRESA set API_PIX_BANCO = 16 where CODIGO = 1");
    // Built by hand because Abrir sets bank 1, and this case needs bank 16, which the dynamic flow
    // refuses.
    janela = std::make_unique<TfrmPixDinamico>(*dados);
    janela->rValorTotalPix = Decimal(10, 0);
    janela->iBanco = 16;
    janela->show();
    // Two passes of the event loop, so that work queued while the window is being shown, its
    // closing included, has run before the checks.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(dialogos.value(0), QStringLiteral("PIX / Falha na configuracao do PIX:\nAPI PIX 16 nao suportada pelo fluxo dinamico."));
}

// Adds the reconciliation screen to the same provider, clock and sale 70. Its helpers create
// charges at the provider and rows in the PIX table independently, so a test can make the two
// sides disagree.
class TelaPixConciliacao : public JanelaPixDinamico {
protected:
    void SetUp() override {
        JanelaPixDinamico::SetUp();
        RegistrarTelasFechamento(registro);
    }
    void TearDown() override {
        // The screen is destroyed before the base fixture takes away the provider and the database
        // it works with.
        tela.reset();
        JanelaPixDinamico::TearDown();
    }
    void AbrirTela() {
        tela.reset(TelaFinanceira::Abrir<TfrmPixConciliacao>(ItemMenu::MnPixConciliacao));
        ASSERT_TRUE(tela);
        tela->show();
    }
    // Reads one column in the order the grid shows it, so comparing the list checks sorting as
    // well as filtering.
    QStringList Coluna(int c) {
        QStringList s;
        auto* m = static_cast<TModeloConsulta*>(tela->grdPix->model());
        for (int l = 0; l < m->rowCount(); ++l) s << m->Valor(l, c).toString();
        return s;
    }
    // Finds the row by its code in column 0; a code that is not listed leaves the selection as it
    // was.
    void Selecionar(int codigo) {
        auto* m = static_cast<TModeloConsulta*>(tela->grdPix->model());
        for (int l = 0; l < m->rowCount(); ++l)
            if (m->Valor(l, 0).toInt() == codigo) tela->grdPix->selectRow(l);
    }
    // Registers the charge through the program's own registry, which starts it as ATIVA; another
    // status is applied by a second step. Returns the code of the new row. Nothing is created at
    // the provider.
    int Linha(const QString& txid, const char* status, const char* valor) {
        const int codigo = RegistroPix::RegistrarCobrancaGerada(*dados, 70, txid, QStringLiteral("GERENCIANET/EFI"), *Decimal::Ler(QLatin1String(valor)));
        if (QLatin1String(status) != QLatin1String("ATIVA")) RegistroPix::AtualizarStatus(*dados, codigo, QLatin1String(status));
        return codigo;
    }
    // Creates a charge at the provider and returns its txid, without adding a PIX row; a test that
    // needs the row calls Linha with that txid.
    QString NovaCobranca(const char* valor) {
        DmPix(*dados).ConfigurarPSP(1);
        QString txid, brcode, erro;
        DmPix(*dados).CriarCobranca(*Decimal::Ler(QLatin1String(valor)), {}, {}, {}, txid, brcode, erro);
        return txid;
    }
    std::unique_ptr<TfrmPixConciliacao> tela;
};

TEST_F(TelaPixConciliacao, FiltroRemovidaPegaAsDuasRemocoes) {
    Linha("T1", "REMOVIDA_PELO_PSP", "1");
    Linha("T2", "REMOVIDA_PELO_USUARIO_RECEBEDOR", "2");
    Linha("T3", "EXPIRADA", "3");
    AbrirTela();
    EXPECT_EQ(tela->lblResumo->text(), QStringLiteral("3 cobranca(s) no periodo - total R$ 6,00"));
    // One filter entry covers both removal statuses. T2, registered after T1, comes first, and the
    // expired T3 drops out.
    tela->cbStatus->SetItemIndex(5);  // REMOVIDA
    tela->CarregarCobrancas();
    EXPECT_EQ(Coluna(4), (QStringList{"REMOVIDA_PELO_USUARIO_RECEBEDOR", "REMOVIDA_PELO_PSP"}));
}

// The open charges of the period asked of the provider: paid, removed, still
// open; and a card line of the sale never takes a PIX's reference.
TEST_F(TelaPixConciliacao, AtivasAcertadasComOProvedor) {
    // Another form of type 'I', but settled through the card terminal. Its line sits on the same
    // sale to show that type alone does not decide where a PIX reference goes.
    Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USA_SUPERTEF) values (32, 'PIX NO POS', 'I', 'S', 'S')");
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (2, 70, 32, 'I', 10)");
    AbrirTela();
    tela->ConsultarAtivas();
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Nenhuma cobranca ATIVA no periodo para consultar."));
    // With no open charge in the period the provider is not contacted at all.
    EXPECT_EQ(psp->Contar("GET", QStringLiteral("/api/v2/cob/")), 0);
    // Created from left to right, so the paid charge is index 0 at the provider, which the
    // reference check below relies on.
    const QString paga = NovaCobranca("40"), removida = NovaCobranca("20"), aberta = NovaCobranca("30");
    Linha(paga, "ATIVA", "40");
    Linha(removida, "ATIVA", "20");
    Linha(aberta, "ATIVA", "30");
    psp->Pagar(paga);
    psp->Remover(removida);
    dialogos.clear();
    tela->ConsultarAtivas();
    // The three open rows are split as one paid, one removed and one still open, with no failed
    // query.
    EXPECT_EQ(dialogos.value(0), QStringLiteral("Pronto / Consulta concluida:\n1 pagamento(s) confirmado(s) (CONCLUIDA)\n1 ainda ATIVA(s)\n"
                                                "1 removida(s)\n0 falha(s) de consulta"));
    EXPECT_EQ(Texto("select list(STATUS, ' ') from (select * from PIX order by CODIGO)"), "CONCLUIDA REMOVIDA_PELO_USUARIO_RECEBEDOR ATIVA");
    EXPECT_EQ(Texto("select CODIGOPAGAMENTOPIX from VENDAS_FPG where CODIGO = 1"), psp->Cobrancas()[0].e2eid);
    EXPECT_EQ(Texto("select coalesce(CODIGOPAGAMENTOPIX, 'nada') from VENDAS_FPG where CODIGO = 2"), "nada");
}

TEST_F(TelaPixConciliacao, DevolucaoSoDeConcluidaComE2E) {
    const QString txid = NovaCobranca("40");
    psp->Pagar(txid);
    QString s, e2e, erro;
    // Asks the provider after the payment, because the end-to-end id needed for the refund comes
    // from this answer.
    DmPix(*dados).ConsultarCobranca(txid, s, e2e, erro);
    // TX does not exist at the provider; the refusal below comes from the row's local status.
    const int expirada = Linha("TX", "EXPIRADA", "5");
    const int concluida = Linha(txid, "ATIVA", "40");
    // Recording the payment turns the row into CONCLUIDA and stores its end-to-end id, the two
    // things a refund requires.
    RegistroPix::RegistrarPagamento(*dados, concluida, 70, e2e, txid);
    AbrirTela();
    Selecionar(expirada);
    tela->DevolverSelecionado();
    EXPECT_EQ(dialogos.value(0), QStringLiteral("Pronto / Somente PIX com status CONCLUIDA pode ser devolvido."));
    Selecionar(concluida);
    dialogos.clear();
    tela->DevolverSelecionado();
    // Exactly two dialogs: the confirmation, which goes through without a queued answer, and then
    // the result.
    ASSERT_EQ(dialogos.size(), 2) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(dialogos[0].startsWith(QString::fromUtf8("Confirmação / Devolver o PIX de R$ 40,00 da venda 70?")));
    EXPECT_EQ(dialogos[1], QStringLiteral("Pronto / Devolucao solicitada ao PSP com sucesso."));
    ASSERT_EQ(psp->Devolucoes().size(), 1);
    // The refund id is derived from the row's code, so code 7 would give DEV7, and asking again
    // for the same row would carry the same id.
    EXPECT_EQ(psp->Devolucoes()[0].id, QStringLiteral("DEV%1").arg(concluida));
    EXPECT_EQ(Texto(QStringLiteral("select STATUS from PIX where CODIGO = %1").arg(concluida)), "DEVOLVIDA");
}

TEST_F(TelaPixConciliacao, RecebidosNoProvedorNaOutraAba) {
    // A payment known to the provider alone, with no PIX row in the shop.
    psp->AdicionarRecebido(QStringLiteral("E1"), QStringLiteral("5.00"), QStringLiteral("ANA"));
    AbrirTela();
    tela->CarregarRecebidos();
    EXPECT_EQ(tela->lblAvisoPSP->text(), QStringLiteral("1 PIX recebidos no PSP GERENCIANET/EFI."));
    // Loading the received payments also brings their tab, the second one, to the front; the test
    // never switches it.
    EXPECT_EQ(tela->abas->Indice(), 1);
    EXPECT_EQ(tela->grdPSP->model()->rowCount(), 1);
}
}  // namespace

// The till on a RESTAURANTE terminal and on a DELIVERY terminal, through its
// real window: the tables page (open a table, add items, Ctrl+S, F7 through
// the payment, Ctrl+B), its automatic refresh, and the delivery page (the
// customer by phone, the address header, the delivery order).
#include "BaseTelaPDV.h"
#include "platform/base/PastaDoPrograma.h"
#include "pos/FinalizacaoPDV.h"
#include "pos/telas/CartoesMesas.h"
#include "pos/telas/FrmTransfComanda.h"
#include "pos/telas/FrmMesas.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Painel.h"

#include <QFile>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace {
// A payment without any window: it passes the sale's code to the callback and reports success, so
// the test decides what the database holds when the payment returns.
class PagamentoQueFecha : public ITelaPagamento {
public:
    explicit PagamentoQueFecha(std::function<void(int)> fechar) : m_fechar(std::move(fechar)) {}
    // The result is true whatever the callback did, and nothing is written here: a sale that must
    // end up closed has to be closed by the callback. An empty callback would throw when called.
    bool Pagar(TDados&, int venda, int, bool) override {
        m_fechar(venda);
        return true;
    }

private:
    std::function<void(int)> m_fechar;
};

// Starts each test with a RESTAURANTE terminal and twelve tables. Tests that need another kind of
// terminal change its row before calling Abrir().
class MesasNaTela : public TesteTelaPDV {
protected:
    void SetUp() override {
        // The base set-up must come first: the updates below need the rows of company 1 and
        // CAIXA-01, and an update that matches no row changes nothing without failing.
        TesteTelaPDV::SetUp();
        Sql("update EMPRESA set CAIXA_RAPIDO = 'S', FANTASIA = 'BAR DO ZE' where CODIGO = 1");
        // The printer port is a file in the program's folder, so a test can read back with Lido()
        // what the till printed.
        Sql(QStringLiteral("update VENDAS_TERMINAIS set PDV = 'N', RESTAURANTE = 'S', SEGUNDOS_ATUALIZA_MESAS = 0, "
                           "TIPOIMPRESSORA = '2', MODELO = 'TEXTO', COLUNAS = 40, PORTA = '%1' where NOME = 'CAIXA-01'")
                .arg(Porta("caixa.prn")));
        // Tables 1 to 5 start occupied and 6 to 12 free, which gives the "7 livres · 5 ocupadas"
        // the tests start from. The occupied ones get no sale here.
        for (int m = 1; m <= 12; ++m)
            Sql(QStringLiteral("insert into MESAS (CODIGO, DESCRICAO, SITUACAO, TOTAL, FK_EMPRESA) values (%1, 'MESA %1', '%2', 0, 1)")
                    .arg(m)
                    .arg(m <= 5 ? "O" : "L"));
        // Only table 5 has a NOME, so the transfer test can see the name move to another table.
        Sql("update MESAS set DESCRICAO = 'VARANDA', NOME = 'VARANDA' where CODIGO = 5");
    }
    QString Porta(const QString& nome) { return PastaDoPrograma::Arquivo(nome); }
    // A file that cannot be opened reads as empty text, so a missing printout shows up as a failed
    // content check.
    QString Lido(const QString& nome) {
        QFile f(Porta(nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // Gives status and name, as in "O/VARANDA" or "L/-". The coalesce is needed because joining a
    // null NOME would make the whole text null.
    QString Mesa(int m) {
        return Texto(QStringLiteral("select SITUACAO || '/' || coalesce(NOME, '-') from MESAS where CODIGO = %1").arg(m));
    }
    // Opens a table as the user does, with a real double click on its card. The card is found by
    // table code, since its position in the list is a different number.
    void DuploClique(int mesa) {
        const QList<TMesa>& mesas = tela->DBCtrlGrid1->Mesas();
        for (int i = 0; i < mesas.size(); ++i)
            if (mesas[i].Codigo == mesa) {
                const QRect r = tela->DBCtrlGrid1->RetanguloDoCartao(i);
                // The card may be outside the visible part of the scroll area, so it is brought
                // into view before the click.
                tela->FRolagemMesas->ensureVisible(r.center().x(), r.center().y());
                QTest::mouseDClick(tela->DBCtrlGrid1, Qt::LeftButton, {}, r.center());
                QApplication::processEvents();
                return;
            }
        // This marks the test as failed but does not stop it; the caller goes on with no table
        // opened.
        ADD_FAILURE() << "mesa " << mesa << " fora da lista";
    }
};
}

TEST_F(MesasNaTela, AbrirMesaLancarImprimirEFecharPeloPagamento) {
    Abrir();
    EXPECT_TRUE(tela->pnRestaurante->isVisible());
    EXPECT_FALSE(tela->FAbas->isVisible()) << "so a pagina de mesas: sem abas de modo";
    EXPECT_EQ(tela->FRotContaMesas->text(), QString::fromUtf8("7 livres · 5 ocupadas"));
    // Products cannot be typed until a table is open; the same box is checked again after the
    // double click.
    EXPECT_FALSE(tela->EdtProdutoP->isEnabled());
    DuploClique(9);
    EXPECT_EQ(Mesa(9), "O/-");
    // Opening the free table also started its sale, whose code the rest of the test follows.
    const int venda = tela->Venda().Codigo();
    ASSERT_GT(venda, 0);
    EXPECT_EQ(tela->FPilulaMesa->text(), "OCUPADA");
    EXPECT_EQ(tela->DBText3->text(), "MESA 009");
    EXPECT_EQ(tela->FRotContaMesas->text(), QString::fromUtf8("6 livres · 6 ocupadas"));
    ASSERT_TRUE(tela->EdtProdutoP->isEnabled());
    // The note is typed before the product and ends up in the OBSERVACAO of the line posted next.
    Digitar("SEM ACUCAR", tela->edtObsItem);
    Enter(tela->edtObsItem);
    // SetUp turns CAIXA_RAPIDO on, and one Enter after the barcode posts the line with quantity 1
    // at the product's price.
    Digitar("7891000100103");
    Enter();
    Digitar("7891000100110");
    Enter();
    EXPECT_EQ(Linhas(), "10x1@5.00 11x1@12.90");
    EXPECT_EQ(Texto(QStringLiteral("select OBSERVACAO from VENDAS_DETALHE where FKVENDA = %1 and ID_PRODUTO = 10").arg(venda)),
              "SEM ACUCAR");
    // Each line posted went to the kitchen by itself, on the terminal's printer.
    EXPECT_EQ(Lido("caixa.prn").count("CAFE TORRADO 500G"), 1);
    EXPECT_TRUE(Lido("caixa.prn").contains("SEM ACUCAR"));
    Tecla(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogos.contains(QStringLiteral(" Confirmação  / Deseja Imprimir Pedido?")));
    const QString impresso = Lido("caixa.prn");
    EXPECT_TRUE(impresso.contains(QString::fromLatin1("CONFER"))) << impresso.toStdString();
    // The order number is padded to four digits: sale 7 would print as "Pedido No. 0007".
    EXPECT_TRUE(impresso.contains(QStringLiteral("Pedido No. %1").arg(venda, 4, 10, QLatin1Char('0'))));
    EXPECT_TRUE(QFile::exists(Porta("Restaurante.txt")));
    // The callback closes the sale only. Freeing table 9, checked after F7, is therefore the
    // till's own work once the payment returns true.
    auto pagamento = std::make_shared<PagamentoQueFecha>(
        [this](int v) { Sql(QStringLiteral("update VENDAS_MASTER set SITUACAO = 'F' where CODIGO = %1").arg(v)); });
    DefinirTelaPagamento(pagamento);
    Tecla(Qt::Key_F7);
    // The payment screen is set outside the fixture, so it is taken back here before the checks;
    // left in place, it would still be there for later tests.
    DefinirTelaPagamento(nullptr);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "F");
    EXPECT_EQ(Mesa(9), "L/-");
    EXPECT_EQ(tela->FRotContaMesas->text(), QString::fromUtf8("7 livres · 5 ocupadas"));
    EXPECT_EQ(tela->FPilulaMesa->text(), "LIVRE");
}

TEST_F(MesasNaTela, CtrlBPassaAVarandaParaUmaMesaLivre) {
    Abrir();
    // Table 5 was seeded as occupied but without a sale, so selecting it has to create one.
    tela->ImgOcupadoClick(5);
    const int origem = tela->Venda().Codigo();
    ASSERT_GT(origem, 0) << "mesa ocupada sem venda ganha uma venda";
    Digitar("7891000100103");
    Enter();
    // The handler must be in place before Ctrl+B. The window arrives with the current table as
    // origin, so only the destination is typed before F5 confirms.
    AoAparecer(QStringLiteral("frmTransfComanda"), [](QWidget* w) {
        auto* j = static_cast<TfrmTransfComanda*>(w);
        EXPECT_EQ(j->edtOrigem->text(), "5");
        QTest::keyClicks(j->edtDestino, "9");
        QTest::keyClick(j, Qt::Key_F5);
    });
    Tecla(Qt::Key_B, Qt::ControlModifier);
    // The customer's name goes along to table 9 and is cleared from table 5, while the heading
    // checked below still shows table 9's own description.
    EXPECT_EQ(Mesa(9), "O/VARANDA");
    EXPECT_EQ(Mesa(5), "L/-");
    // The transfer does not move the old sale: it is cancelled, and its line reappears in a new
    // sale with another code, which the till now has open.
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(origem)), "C");
    EXPECT_NE(tela->Venda().Codigo(), origem);
    EXPECT_EQ(Linhas(), "10x1@5.00");
    EXPECT_EQ(tela->DBText3->text(), "MESA 009");
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Pronto / Transferência de MESA/COMANDA realizada com sucesso!")));
}

TEST_F(MesasNaTela, AtualizacaoAutomaticaACadaCincoSegundosNuncaComDialogoOuDigitando) {
    // This replaces the 0 from SetUp and has to be written before Abrir(), after which the timer
    // is checked.
    Sql("update VENDAS_TERMINAIS set SEGUNDOS_ATUALIZA_MESAS = 3 where NOME = 'CAIXA-01'");
    Abrir();
    EXPECT_TRUE(tela->Timer_Mesas->isActive());
    // The configured 3 seconds do not become the interval: the timer runs at 5000 ms.
    EXPECT_EQ(tela->Timer_Mesas->interval(), 5000);
    qint64 ocioso = 1;
    // The idle time is read through a lambda that holds the local by reference, so assigning
    // ocioso later changes what the next tick sees, with no real waiting.
    tela->SegundosOciosoMesas = [&] { return ocioso; };
    // Table 12 is changed behind the till's back. The label can only reach "6 livres · 6 ocupadas"
    // when a tick really reloads the tables.
    Sql("update MESAS set SITUACAO = 'O' where CODIGO = 12");
    // The ticks are called directly: first with 1 idle second, then with 3 and a dialog open, and
    // last with 3 and no dialog. Only the last one refreshes.
    tela->Timer_MesasTimer();
    EXPECT_EQ(tela->FRotContaMesas->text(), QString::fromUtf8("7 livres · 5 ocupadas")) << "teclou ha menos de 2 s";
    ocioso = 3;
    QDialog dialogo(tela.get());
    dialogo.setModal(true);
    // show() returns at once even for a modal dialog, so the test can fire the tick while it is
    // open; exec() would block here.
    dialogo.show();
    QApplication::processEvents();
    tela->Timer_MesasTimer();
    EXPECT_EQ(tela->FRotContaMesas->text(), QString::fromUtf8("7 livres · 5 ocupadas")) << "dialogo aberto sobre o caixa";
    dialogo.close();
    QApplication::processEvents();
    tela->Timer_MesasTimer();
    EXPECT_EQ(tela->FRotContaMesas->text(), QString::fromUtf8("6 livres · 6 ocupadas"));
}

TEST_F(MesasNaTela, DeliveryPeloTelefoneComEnderecoEPedido) {
    // The page shown depends on the terminal's row, so the switch from tables to delivery comes
    // before Abrir().
    Sql("update VENDAS_TERMINAIS set RESTAURANTE = 'N', DELIVERY = 'S' where NOME = 'CAIXA-01'");
    // The phone is stored with punctuation, "(11)98765-4321", and typed below as 11987654321: the
    // search has to match on digits alone.
    Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CELULAR1, "
        "CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 40, 'FISICA', '', '', "
        "'MARIA DA SILVA', 'MARIA', 'RUA DAS FLORES', '77', 'CASA 2', 'JARDIM', '(11)98765-4321', 3550308, 'SAO PAULO', 'SP', "
        "'01001000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S')");
    Abrir();
    EXPECT_TRUE(tela->Panel13->isVisible());
    EXPECT_FALSE(tela->pnRestaurante->isVisible());
    EXPECT_EQ(tela->edtCliente->text(), QString::fromUtf8("Cliente não identificado"));
    Digitar("987654", tela->edtFone);
    tela->edtFoneExit();
    EXPECT_EQ(tela->edtCliente->text(), QString::fromUtf8("Cliente não identificado")) << "seis digitos nao buscam";
    tela->edtFone->clear();
    Digitar("11987654321", tela->edtFone);
    // The search alone only opens the list of matches; the customer is taken, and the header
    // filled, by the Enter that follows.
    tela->BuscarPeloFone();
    EXPECT_TRUE(tela->DBGridClie->isVisible());
    Enter(tela->edtFone);
    EXPECT_EQ(tela->edtCliente->text(), "MARIA DA SILVA");
    EXPECT_EQ(tela->pnEndereco->text(), QString::fromUtf8("RUA DAS FLORES, 77  ·  JARDIM  ·  CASA 2"));
    const int venda = tela->Venda().Codigo();
    // Choosing the customer is enough to have a delivery sale in that customer's name, before any
    // product is posted.
    EXPECT_EQ(Texto(QStringLiteral("select TELA || '/' || ID_CLIENTE from VENDAS_MASTER where CODIGO = %1").arg(venda)),
              "DELIVERY/40");
    Digitar("7891000100103");
    Enter();
    EXPECT_EQ(Linhas(), "10x1@5.00");
    tela->DBMemo1->setPlainText("TROCO PARA 50");
    // The note was set by code, not typed, so it is saved explicitly before Ctrl+S prints the
    // order that must contain it.
    tela->GravarObservacoesDoPedidoDaTela();
    Tecla(Qt::Key_S, Qt::ControlModifier);
    const QString pedido = Lido("caixa.prn");
    EXPECT_TRUE(pedido.contains("Cliente..:MARIA DA SILVA")) << pedido.toStdString();
    EXPECT_TRUE(pedido.contains("Endereco.: RUA DAS FLORES,77"));
    EXPECT_TRUE(pedido.contains("TROCO PARA 50"));
    EXPECT_TRUE(QFile::exists(Porta("delivery.txt")));
}

// Two customers on one number: the list opens and no order starts until one
// is picked. A number nobody has, typed without its area code, asks for it.
TEST_F(MesasNaTela, DeliveryComDoisClientesNoNumeroOuNenhum) {
    Sql("update VENDAS_TERMINAIS set RESTAURANTE = 'N', DELIVERY = 'S' where NOME = 'CAIXA-01'");
    // Each string fills the columns from CODIGO to CELULAR1. The two phones are written
    // differently, but both come down to the digits 11987654321.
    for (const char* pessoa : {"41, 'FISICA', '', '', 'JOAO', 'JOAO', '11 98765-4321'",
                               "42, 'FISICA', '', '', 'ANA', 'ANA', '(11)987654321'"})
        Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, CELULAR1, ENDERECO, NUMERO, "
                           "BAIRRO, CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, %1, "
                           "'RUA', '1', 'CENTRO', 3550308, 'SAO PAULO', 'SP', '01001000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', "
                           "'N', 'S')")
                .arg(QLatin1String(pessoa)));
    Abrir();
    // Counted after Abrir(), so a sale created by opening the window would not be taken for one
    // started by the phone search.
    const int antes = Valor("select count(*) from VENDAS_MASTER").toInt();
    Digitar("(11) 98765-4321", tela->edtFone);
    tela->edtFoneExit();
    EXPECT_TRUE(tela->DBGridClie->isVisible());
    EXPECT_EQ(tela->edtCliente->text(), QString::fromUtf8("Mais de um cliente com este número"));
    EXPECT_EQ(tela->pnEndereco->text(), QString::fromUtf8("Escolha na lista (duplo clique) antes de lançar"));
    EXPECT_EQ(Valor("select count(*) from VENDAS_MASTER").toInt(), antes);
    tela->edtFone->clear();
    Digitar("912345678", tela->edtFone);
    tela->edtFoneExit();
    EXPECT_EQ(tela->edtCliente->text(), QString::fromUtf8("Cliente não encontrado"));
    EXPECT_EQ(tela->pnEndereco->text(), QString::fromUtf8("Complete o celular com DDD para cadastrar"));
}

// Cancelling asks about what the page sells: the table's order on the tables
// page, the delivery order on the delivery page. Declined, nothing changes.
TEST_F(MesasNaTela, CancelarPerguntaPelaMesaOuPeloPedido) {
    struct Caso {
        const char* terminal;
        const char* pergunta;
    };
    for (const Caso& c : {Caso{"RESTAURANTE = 'S', DELIVERY = 'N'", "Deseja Cancelar Mesa?"},
                          Caso{"RESTAURANTE = 'N', DELIVERY = 'S'", "Deseja Cancelar Pedido?"}}) {
        SCOPED_TRACE(c.pergunta);
        // From the second terminal on, the window of the previous pass is still open. It is closed
        // without the exit question and released, so that Abrir() builds one from the new
        // settings.
        if (tela) {
            tela->FSairSemPerguntar = true;
            tela->close();
            tela.reset();
        }
        Sql(QStringLiteral("update VENDAS_TERMINAIS set %1 where NOME = 'CAIXA-01'").arg(QLatin1String(c.terminal)));
        Abrir();
        // Only the tables page needs a table opened first; on the delivery page the product can be
        // typed directly.
        if (tela->pnRestaurante->isVisible()) DuploClique(9);
        Digitar("7891000100103");
        Enter();
        const int venda = tela->Venda().Codigo();
        ASSERT_GT(venda, 0);
        // The status is remembered rather than written into the test: what matters is that
        // declining leaves it as it was.
        const QString situacao = Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda));
        // Dialogs raised while opening and selling are dropped, so entry 0 below is the cancel
        // question. If none appears, value(0) gives empty text and the check fails cleanly.
        dialogos.clear();
        respostas.push_back({0, {}});  // "Não"
        tela->btnCancVendaClick();
        EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Confirmação / %1\r\n").arg(QLatin1String(c.pergunta)));
        EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), situacao);
    }
}

// Cancelling the table's order, confirmed with its reason, cancels the sale
// and frees the table for the next customers.
TEST_F(MesasNaTela, CancelarAMesaCancelaAVendaELiberaAMesa) {
    Abrir();
    DuploClique(9);
    Digitar("7891000100103");
    Enter();
    const int venda = tela->Venda().Codigo();
    ASSERT_GT(venda, 0);
    ASSERT_EQ(Mesa(9).left(1), "O");
    // The answers are used in order: the first confirms the cancellation, the second accepts the
    // reason prompt with its text. This fixture installs no reason window, so the reason is
    // answered like any other dialog.
    respostas = {{1, {}}, {1, QStringLiteral("cliente foi embora")}};
    tela->btnCancVendaClick();
    SCOPED_TRACE(dialogos.join(" ; ").toStdString());
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "C");
    EXPECT_EQ(Mesa(9), "L/-");
}

namespace {
// Reuses the twelve tables but tests their register window, without opening the till. Rights are
// set with Direitos() before AbrirCadastro().
class CadastroDeMesas : public MesasNaTela {
protected:
    void Direitos(const QString& incluir) {
        Sql("insert into TELAS (CODIGO, TELA, NIVEL, PAI, NOME, FLAG) select coalesce(max(CODIGO), 0) + 1, 'MnMesas', 1, 0, "
            "'Mesas', 'S' from TELAS where not exists (select 1 from TELAS where TELA = 'MnMesas')");
        // The merge leaves user 1 with the wanted INCLUIR whether or not a permission row existed.
        // An existing row keeps its other rights, and a new one gets them all as 'S'.
        Sql(QStringLiteral("merge into PEMISSOES p using (select CODIGO from TELAS where TELA = 'MnMesas') t on p.FKUSUARIO = 1 "
                           "and p.FKTELA = t.CODIGO when matched then update set INCLUIR = '%1' when not matched then insert "
                           "(FKUSUARIO, FKTELA, VISUALIZAR, INCLUIR, EDITAR, EXCLUIR) values (1, t.CODIGO, 'S', '%1', 'S', 'S')")
                .arg(incluir));
    }
    // Opens the register through the factory in the registry, as a menu item would, registering
    // the screens only if they are not there yet. The caller owns the window.
    std::unique_ptr<TfrmMesas> AbrirCadastro() {
        if (!registro.Tem(ItemMenu::MnMesas)) RegistrarTelasPDV(registro);
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnMesas);
        EXPECT_NE(t, nullptr);
        std::unique_ptr<TfrmMesas> j(qobject_cast<TfrmMesas*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnMesas, nullptr})));
        j->show();
        QApplication::processEvents();
        return j;
    }
    // Reads the descriptions from the model's present rows, so it reflects the search filter as
    // well as the order.
    QStringList Listadas(TfrmMesas& j) {
        QStringList r;
        for (int i = 0; i < j.Modelo()->rowCount(); ++i) r << j.Modelo()->Valor(i, 1).toString();
        return r;
    }
};
}

TEST_F(CadastroDeMesas, GerarPeloMenuNumeraDepoisDaMaiorEAchaPeloCodigo) {
    Direitos("S");
    Sql("update MESAS set DESCRICAO = 'COMANDA 7' where CODIGO = 7");
    auto j = AbrirCadastro();
    ASSERT_TRUE(j->bbNovo->isVisible());
    // Numbers at the end of a description read with three digits, "MESA 6" as "MESA 006", and the
    // word before them is kept. VARANDA has no number and stays as it is.
    EXPECT_EQ(Listadas(*j).mid(4, 4), (QStringList{"VARANDA", "MESA 006", "COMANDA 007", "MESA 008"}));
    // The first answer confirms and the second gives the quantity: three tables after the highest
    // code, 12, are 13, 14 and 15.
    respostas = {TRespostaDialogo{1, {}}, TRespostaDialogo{1, QStringLiteral("3")}};
    QTest::keyClick(j.get(), Qt::Key_F2);
    EXPECT_EQ(Valor("select count(*) from MESAS").toInt(), 15) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Listadas(*j).mid(12), (QStringList{"MESA 013", "MESA 014", "MESA 015"}));
    // The letter is dropped as it is typed, leaving 14, and the list narrows to that code.
    QTest::keyClicks(j->edtLoc, "1x4");
    EXPECT_EQ(j->edtLoc->text(), "14") << "pelo codigo so digitos";
    EXPECT_EQ(Listadas(*j), (QStringList{"MESA 014"}));
    // "Não" to the confirmation asks nothing and generates nothing.
    respostas = {TRespostaDialogo{0, {}}};
    QTest::keyClick(j.get(), Qt::Key_F2);
    EXPECT_EQ(Valor("select count(*) from MESAS").toInt(), 15);
}

TEST_F(CadastroDeMesas, SemDireitoDeIncluirNaoGera) {
    Direitos("N");
    auto j = AbrirCadastro();
    EXPECT_FALSE(j->bbNovo->isVisible());
    // Hiding the button does not by itself disable its shortcut, so F2 is tried too and must leave
    // the twelve tables as they were.
    QTest::keyClick(j.get(), Qt::Key_F2);
    EXPECT_EQ(Valor("select count(*) from MESAS").toInt(), 12);
}

// The return lists through their windows: a finalised return cannot be
// changed, and its cancellation asks a supervisor unless the user is one,
// then undoes it through the returns controller; the buttons follow the
// user's rights, the search field's keys its column, and a finalised return
// prints through its layouts.
#include "access/FrmSupervisor.h"
#include "core/DadosDeTeste.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "sales/devolucao/DevolucaoController.h"
#include "sales/devolucao/ImpressaoDevolucao.h"
#include "sales/telas/FrmIdentificaCliente.h"
#include "sales/telas/TelasDevolucao.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/reports/RelatorioFr3.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The tests share one small story: sale 7 with three shirts at 10, and return 3 giving two of them
// back, already finalised when a test starts. A test changes rows before building its window, then
// reads the result from the widgets, the tables and the recorded dialogs.
class TelaDevolucao : public TesteComDados {
protected:
    // The base goes first because it provides the database used here. The presenter is installed
    // last, after the return is finalised, so the recorded list starts empty and a test can take
    // entry 0 as its own first message.
    void SetUp() override {
        TesteComDados::SetUp();
        // The clock stands on the same day as the return's DATA, so results that carry a date,
        // such as the printed "BELEM - PA, 20/04/2026", do not depend on the day the test runs.
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF) values (1, 'LOJA', 'PA')"));
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql(QStringLiteral("insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S')"));
        // The stock begins at 10 and no test sets it again, so finding exactly 10 after a
        // cancellation shows that finalising and cancelling the return balance out.
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO) values (1, 1, "
                           "'CAMISA', 1, '2026-01-01', 10, 'N')"));
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (7, 'F', 1, 50)"));
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, QTD_DEVOLVIDA) values "
                           "(107, 7, 1, 1, 3, 10, 30, 0)"));
        Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, DATA, SITUACAO, FKEMPRESA) values (3, 7, 50, "
                           "'2026-04-20', 'A', 1)"));
        Sql(QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, "
                           "PRECO, TOTAL) values (30, 3, 1, 1, 107, 3, 2, 10, 20)"));
        // Finalised by the controller and not by writing 'F' in the table, so that the return has
        // the effects its cancellation must later undo. The destination chosen here is the one
        // printed as "TIPO: GERA CREDITO".
        TDevolucaoController(*dados).FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfGeraCredito, false);
        Direitos(ItemMenu::MnDevolucaodeVenda, 'S', 'S');
        Direitos(ItemMenu::MnDevolucaodeCompra, 'S', 'S');
        // Stands in for the person at the screen: notes "title | message" and presses "Sim". With
        // no such button indexOf gives -1 and max turns it into 0, the first button. It keeps a
        // pointer to the fixture, so TearDown has to withdraw it.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            return TRespostaDialogo{static_cast<int>(std::max<qsizetype>(0, p.botoes.indexOf(QStringLiteral("Sim")))), {}};
        });
    }
    // The hook, the presenter and the frozen clock would outlive the test if they were not put
    // back here. The print test's hook refers to a local list of that test, which is gone by now.
    void TearDown() override {
        GanchosRelatorio().Exibir = {};
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    // The logged user's INCLUIR and EDITAR on a screen.
    void Direitos(const QString& tela, char incluir, char editar) {
        Sql(QStringLiteral("update or insert into USUARIOS (CODIGO, LOGIN, ATIVO) values (1, 'BALCAO', 'S') matching (CODIGO)"));
        // RDB$DATABASE has a single row in Firebird, so the select yields one new screen, or none
        // when the name is already there. The code is the highest in use plus one, 1 in an empty
        // table.
        Sql(QStringLiteral("insert into TELAS (CODIGO, TELA, NIVEL, PAI, NOME, FLAG) select (select coalesce(max(CODIGO), 0) + 1 from "
                           "TELAS), '%1', 1, 0, '%1', 'S' from RDB$DATABASE where not exists (select 1 from TELAS where TELA = '%1')")
                .arg(tela));
        // A permission row already there changes only INCLUIR and EDITAR; a new one also gets 'S'
        // for seeing and deleting. That lets a test call this again with other rights after SetUp.
        // The chained args fill %1, %2 and %3 in that order.
        Sql(QStringLiteral("merge into PEMISSOES p using (select CODIGO from TELAS where TELA = '%1') t on p.FKUSUARIO = 1 and "
                           "p.FKTELA = t.CODIGO when matched then update set INCLUIR = '%2', EDITAR = '%3' when not matched then "
                           "insert (FKUSUARIO, FKTELA, VISUALIZAR, INCLUIR, EDITAR, EXCLUIR) values (1, t.CODIGO, 'S', '%2', '%3', "
                           "'S')")
                .arg(tela)
                .arg(QLatin1Char(incluir))
                .arg(QLatin1Char(editar)));
    }
    QStringList dialogos;
};

TEST_F(TelaDevolucao, AlterarFinalizadaRecusadoEEstornoPedeSupervisor) {
    TfrmDevolucao lista(*dados, ItemMenu::MnDevolucaodeVenda);
    lista.resize(1366, 700);
    lista.show();
    ASSERT_EQ(lista.grade->model()->rowCount(), 1);
    EXPECT_EQ(lista.lbTotal->text(), QStringLiteral("20,00"));
    lista.grade->selectRow(0);
    QTest::keyClick(&lista, Qt::Key_F3);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção | Devolução FINALIZADA não pode ser alterada!"));

    // Not a supervisor: the supervisor's window comes up; closed, nothing changes.
    dados->eSupervisor = false;
    bool pediu = false;
    QTimer t;
    // Estornar does not return while the supervisor's window is open, since a modal window runs
    // its own event loop. The timer fires inside that loop every 20 ms and closes the window from
    // there, so it must be running before the call.
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (auto* s = qobject_cast<TFrmSupervisor*>(QApplication::activeModalWidget())) {
            pediu = true;
            s->reject();
        }
    });
    t.start(20);
    lista.Estornar();
    t.stop();
    EXPECT_TRUE(pediu);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from DEVOLUCAO_MASTER")), QStringLiteral("F"));

    // The timer is stopped by now, so nothing would close a supervisor's window: this second call
    // can finish only if none is opened.
    dados->eSupervisor = true;
    lista.Estornar();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from DEVOLUCAO_MASTER")), QStringLiteral("C"));
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Pronto | Devolução cancelada/estornada com sucesso!\nEstoque revertido.")))
        << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select cast(QTD_ATUAL as integer) from PRODUTO")), QStringLiteral("10"));
}

TEST_F(TelaDevolucao, IdentificacaoPeloCPFSugeridoEscolheComF2) {
    // Stored with its punctuation and looked for below as bare digits, so the match has to get
    // past the dots and the dash.
    Sql(QStringLiteral("update PESSOA set CNPJ = '529.982.247-25' where CODIGO = 50"));
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (auto* tela = qobject_cast<TfrmIdentificaCliente*>(QApplication::activeModalWidget())) {
            t.stop();
            QTest::keyClick(tela, Qt::Key_F2);
        }
    });
    t.start(20);
    int codigo = 0;
    QString nome;
    EXPECT_TRUE(TfrmIdentificaCliente::Executar(*dados, QStringLiteral("52998224725"), codigo, nome));
    EXPECT_EQ(codigo, 50);
    EXPECT_EQ(nome, QStringLiteral("MARIA"));
}
TEST_F(TelaDevolucao, SemDireitosF2EF3NaoFazemNada) {
    Direitos(ItemMenu::MnDevolucaodeVenda, 'N', 'N');
    Sql(QStringLiteral("update DEVOLUCAO_MASTER set SITUACAO = 'C'"));  // a cancelled one would open with F3
    TfrmDevolucao lista(*dados, ItemMenu::MnDevolucaodeVenda);
    lista.show();
    EXPECT_FALSE(lista.btNovo->isVisible());
    EXPECT_FALSE(lista.btAlterar->isVisible());
    lista.grade->selectRow(0);
    bool abriu = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            abriu = true;
            janela->reject();
        }
    });
    t.start(20);
    QTest::keyClick(&lista, Qt::Key_F2);
    QTest::keyClick(&lista, Qt::Key_F3);
    // A table's mouse events arrive at its viewport, so the double-click is sent there, in the
    // middle of the cell at row 0, column 1. It is a third way to the editor and needs the right
    // as well.
    QTest::mouseDClick(lista.grade->viewport(), Qt::LeftButton, {}, lista.grade->visualRect(lista.grade->model()->index(0, 1)).center());
    t.stop();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from DEVOLUCAO_MASTER")).toInt(), 1);

    // With the rights, F2 opens the editor on a new return.
    Direitos(ItemMenu::MnDevolucaodeVenda, 'S', 'S');
    // A second window, built after the rights are raised, so the test does not rely on an open one
    // noticing the change. The same timer handler serves again, with abriu still false from the
    // first part.
    TfrmDevolucao outra(*dados, ItemMenu::MnDevolucaodeVenda);
    outra.show();
    EXPECT_TRUE(outra.btNovo->isVisible());
    t.start(20);
    QTest::keyClick(&outra, Qt::Key_F2);
    t.stop();
    EXPECT_TRUE(abriu);
}

TEST_F(TelaDevolucao, CampoDeBuscaAceitaAsTeclasDaColuna) {
    Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, DATA, SITUACAO, FKEMPRESA, TOTAL) values (4, 7, 50, "
                       "'2026-04-20', 'A', 1, 10.40)"));
    TfrmDevolucao lista(*dados, ItemMenu::MnDevolucaodeVenda);
    lista.show();
    // Each mixed text holds keys the column takes and keys it drops: column 0 turns "3a,-4" into
    // 34, the total keeps its comma in "1a0,5", and the customer's name takes letters, comma and
    // digit as typed.
    const struct {
        int coluna;
        QString digitado, fica;
    } casos[] = {
        {0, QStringLiteral("3a,-4"), QStringLiteral("34")},
        {1, QStringLiteral("x7 "), QStringLiteral("7")},
        {6, QStringLiteral("1a0,5"), QStringLiteral("10,5")},
        {3, QStringLiteral("Ma,1"), QStringLiteral("Ma,1")},
    };
    for (const auto& c : casos) {
        // The click also has to empty the box: after 34, the next case expects 7 and not 347.
        lista.ClicarTitulo(c.coluna);
        QTest::keyClicks(lista.edtLoc, c.digitado);
        EXPECT_EQ(lista.edtLoc->text(), c.fica) << c.coluna;
    }
    // "Total" clicked, then 10,5: only the return of 20,00 (10,40 is below).
    lista.ClicarTitulo(6);
    QTest::keyClicks(lista.edtLoc, QStringLiteral("10,5"));
    ASSERT_EQ(lista.grade->model()->rowCount(), 1);
    // The label adds up the rows on show; with return 4 still listed it would read 30,40.
    EXPECT_EQ(lista.lbTotal->text(), QStringLiteral("20,00"));
    // The search column's title is the one marked.
    EXPECT_EQ(lista.grade->Coluna(6)->Titulo(), QStringLiteral(">>Total"));
    EXPECT_EQ(lista.grade->Coluna(0)->Titulo(), QString::fromUtf8("Código"));
}

// Once a title is clicked every title gets its plain caption back (the
// chosen one marked), and the search label names the column by it.
TEST_F(TelaDevolucao, TituloClicadoVoltaAsLegendasSimples) {
    const struct {
        bool venda;
        int coluna;
        QStringList titulos;
        QString rotulo;
    } casos[] = {
        {true, 1, {QString::fromUtf8("Código"), QString::fromUtf8(">>NºVenda"), "Data", "Cliente", "Vendedor", "Tipo", "Total"},
         QString::fromUtf8("Localizar <<NºVenda>>")},
        {false, 3, {QString::fromUtf8("Código"), QString::fromUtf8("NºCompra"), "Data", ">>Forncedor", "Total"},
         QString::fromUtf8("Localizar <<Forncedor>>")},
        {false, 1, {QString::fromUtf8("Código"), QString::fromUtf8(">>NºCompra"), "Data", "Forncedor", "Total"},
         QString::fromUtf8("Localizar <<NºCompra>>")},
    };
    for (const auto& c : casos) {
        std::unique_ptr<TfrmListaDevolucoes> lista;
        if (c.venda) lista = std::make_unique<TfrmDevolucao>(*dados, ItemMenu::MnDevolucaodeVenda);
        else lista = std::make_unique<TfrmDevolucaoCompra>(*dados, ItemMenu::MnDevolucaodeCompra);
        lista->show();
        lista->ClicarTitulo(c.coluna);
        QStringList titulos;
        // Compares as many columns as the case names: 7 in the sale list, 5 in the purchase list.
        for (int i = 0; i < int(c.titulos.size()); ++i) titulos << lista->grade->Coluna(i)->Titulo();
        EXPECT_EQ(titulos, c.titulos) << c.venda << c.coluna;
        EXPECT_EQ(lista->lblLoc->text(), c.rotulo);
    }
}

// The button that opened an editor stays disabled while the editor is open,
// and comes back when it closes.
TEST_F(TelaDevolucao, BotaoFicaDesabilitadoEnquantoSuaJanelaEstaAberta) {
    // Return 3 is finalised, and F3 would refuse it with a message; this open one lets all three
    // keys open a window.
    Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, DATA, SITUACAO, FKEMPRESA, TOTAL) values (4, 7, 50, "
                       "'2026-04-20', 'A', 1, 0)"));
    TfrmDevolucao lista(*dados, ItemMenu::MnDevolucaodeVenda);
    lista.show();
    ASSERT_EQ(lista.grade->model()->rowCount(), 2);
    const struct {
        Qt::Key tecla;
        TBotaoBS* botao;
    } casos[] = {{Qt::Key_F2, lista.btNovo}, {Qt::Key_F3, lista.btAlterar}, {Qt::Key_F4, lista.btVisualizar}};
    for (const auto& c : casos) {
        lista.grade->selectRow(1);  // code 4, open
        int abertas = 0;
        // Starts true so that a window that never opened fails the check below instead of passing
        // it.
        bool habilitadoComAJanela = true;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++abertas;
                habilitadoComAJanela = c.botao->isEnabled();
                janela->reject();
            }
        });
        t.start(20);
        QTest::keyClick(&lista, c.tecla);
        t.stop();
        EXPECT_EQ(abertas, 1) << c.tecla;
        EXPECT_FALSE(habilitadoComAJanela) << c.tecla;
        EXPECT_TRUE(c.botao->isEnabled()) << c.tecla;
    }
}

// The purchase return list alternates its rows by record number and draws
// the current one on grey.
TEST_F(TelaDevolucao, ListaDeCompraAlternaAsLinhasEDestacaAAtual) {
    for (int codigo : {1, 2, 3})
        Sql(QStringLiteral("insert into DEVOLUCA_COMPRA_M (CODIGO, DATA, FK_FORNECEDOR, TOTAL, NUMERO_COMPRA, FK_EMPRESA, SITUACAO) values "
                           "(%1, '2026-04-20', 50, 10, %1, 1, 'A')")
                .arg(codigo));
    TfrmDevolucaoCompra lista(*dados, ItemMenu::MnDevolucaodeCompra);
    lista.resize(1366, 700);
    lista.show();
    ASSERT_EQ(lista.grade->model()->rowCount(), 3);
    lista.grade->selectRow(2);
    QApplication::processEvents();
    const QImage imagem = lista.grade->viewport()->grab().toImage();
    // Two colours take turns, and the third row would be due the first of them again; as the
    // current row it turns grey instead.
    const char* const esperado[] = {"#E7ECF1", "#F5F8FA", "#C0C0C0"};
    for (int linha = 0; linha < 3; ++linha)
        for (int coluna : {0, 3, 4}) {
            // Two pixels in from the cell's corner, away from its text; three columns are sampled
            // to see that the colour runs across the row.
            const QRect r = lista.grade->visualRect(lista.grade->model()->index(linha, coluna));
            EXPECT_EQ(imagem.pixelColor(r.left() + 2, r.top() + 2).name().toUpper(), QLatin1String(esperado[linha]))
                << linha << " " << coluna;
        }
}

TEST_F(TelaDevolucao, ImprimeSoDevolucaoFinalizadaPelosLayouts) {
    // The reports look their layout up by name, and an empty definition is enough to print here.
    // The layouts stay registered until removed, hence the calls at the end of the test.
    for (const QString& m : {ImpressaoDevolucao::kRelDevolucao, ImpressaoDevolucao::kRelDevolucao80mm,
                             ImpressaoDevolucao::kRelDevolucaoCompra})
        RegistrarLayout(m, [] { return TDefinicaoLayout{}; });
    Sql(QStringLiteral("update EMPRESA set FANTASIA = 'LOJA DO CENTRO', CIDADE = 'BELEM', ENDERECO = 'RUA A', NUMERO = '10', BAIRRO = "
                       "'CENTRO', FONE = '9133334444' where CODIGO = 1"));
    Sql(QStringLiteral("update DEVOLUCAO_MASTER set OBS = 'TAMANHO ERRADO'"));
    Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, DATA, SITUACAO, FKEMPRESA, TOTAL) values (4, 7, '2026-04-19', "
                       "'A', 1, 0)"));
    QStringList abertos;
    // Takes the place of the viewer: the report's file is read at the moment it would be shown,
    // and its text kept for the checks.
    GanchosRelatorio().Exibir = [&](const QString& caminho, const QString&, const std::function<void()>&, const QString&,
                                    const QString&) { abertos << LerTexto(caminho); };
    TfrmDevolucao lista(*dados, ItemMenu::MnDevolucaodeVenda);
    lista.show();
    ASSERT_EQ(lista.grade->model()->rowCount(), 2);
    auto* visualizar = lista.findChild<QPushButton*>(QStringLiteral("btnVisualizarImpressao"));
    auto* bobina = lista.findChild<QPushButton*>(QStringLiteral("btnBobina"));
    ASSERT_TRUE(visualizar && bobina);
    EXPECT_FALSE(lista.pnlImpressao->isVisible());
    lista.grade->selectRow(1);  // code 4, open
    QTest::keyClick(&lista, Qt::Key_F7);
    EXPECT_TRUE(lista.pnlImpressao->isVisible());
    QTest::mouseClick(visualizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção | Só é permitido a impressão de Devolução Fechada!"));
    EXPECT_TRUE(abertos.isEmpty());
    lista.grade->selectRow(0);  // code 3, finalised
    QTest::mouseClick(visualizar, Qt::LeftButton);
    QTest::mouseClick(bobina, Qt::LeftButton);
    // Must stop the test when short, as the checks below index both texts: 0 is the full page, 1
    // the narrow roll with its t80 class.
    ASSERT_EQ(abertos.size(), 2) << dialogos.join('\n').toStdString();
    for (const QString& texto : {QString::fromUtf8("Devolução de Mercadoria nº 3"), QStringLiteral("LOJA DO CENTRO"),
                                 QStringLiteral("END: RUA A, 10, CENTRO"), QStringLiteral("CLIENTE: MARIA"),
                                 QString::fromUtf8("VENDA nº: 7"), QStringLiteral("TIPO: GERA CREDITO"), QStringLiteral("CAMISA"),
                                 QStringLiteral("Total&gt;&gt;&gt;"), QString::fromUtf8("Observações: TAMANHO ERRADO"),
                                 QString::fromUtf8("Estamos através desta devolvendo as mercadorias acima mencionadas."),
                                 QStringLiteral("BELEM - PA, 20/04/2026"), QStringLiteral("ASSINATURA")})
        EXPECT_TRUE(abertos[0].contains(texto)) << texto.toStdString();
    EXPECT_FALSE(abertos[0].contains(QStringLiteral("class=\"t80\"")));
    EXPECT_TRUE(abertos[1].contains(QStringLiteral("class=\"t80\"")));
    // Without its layout the report is not found, and nothing opens.
    RemoverLayout(ImpressaoDevolucao::kRelDevolucao80mm);
    // Emptied so that entry 0 is the error for the removed layout and not the earlier refusal.
    dialogos.clear();
    QTest::mouseClick(bobina, Qt::LeftButton);
    EXPECT_EQ(abertos.size(), 2);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Erro | Relatório não encontrado: RelDevolucao80mm.fr3"));
    QTest::mouseClick(lista.findChild<QPushButton*>(QStringLiteral("btnSairImpressao")), Qt::LeftButton);
    EXPECT_FALSE(lista.pnlImpressao->isVisible());
    RemoverLayout(ImpressaoDevolucao::kRelDevolucao);
    RemoverLayout(ImpressaoDevolucao::kRelDevolucaoCompra);
}
}  // namespace

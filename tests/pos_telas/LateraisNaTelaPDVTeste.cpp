// Side actions of the till through its real windows: the quick return found
// by sale number and left with Esc, the pre-sale brought in from the import
// menu, and the audit reports with their period check.
#include "BaseTelaPDV.h"
#include "pos/telas/FrmBuscaPreco.h"
#include "pos/telas/frmAuditoriaCancelamentos.h"
#include "pos/telas/frmDevolucaoPDV.h"
#include "pos/telas/frmImportar.h"
#include "catalog/telas/FrmCadProduto.h"
#include "ui/kit/MenuBS.h"
#include <QCheckBox>
#include <QElapsedTimer>
#include "core/data/ServicosDesktop.h"
#include "core/data/ServicosVizinhos.h"
#include "pos/ServicosPDV.h"
#include "sim/tef/TerminalTefSimulado.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/reports/RelatorioHtml.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
class LateraisNaTela : public TesteTelaPDV {
protected:
    void TearDown() override {
        GanchosRelatorio().Exibir = nullptr;
        TesteTelaPDV::TearDown();
    }
};
}

// Ctrl+Shift+D: the sale typed by number opens its return ('A') with its
// lines; Esc leaves nothing behind.
TEST_F(LateraisNaTela, DevolucaoRapidaPeloNumeroESaidaSemRastro) {
    Sql("insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, TOTAL, SUBTOTAL, ID_CLIENTE, FKEMPRESA) values (57, current_date, "
        "'F', 10, 10, 1, 1)");
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, QTD_DEVOLVIDA) values (501, 57, "
        "1, 10, 2, 5, 10, 10, 0)");
    Abrir();
    QString aberta, itens, descricao;
    AoAparecer(QStringLiteral("frmDevolucaoPDV"), [&](QWidget* w) {
        auto* j = static_cast<TfrmDevolucaoPDV*>(w);
        j->edtBusca->setText(QStringLiteral("57"));
        QTest::keyClick(j->edtBusca, Qt::Key_Return);
        aberta = Texto("select SITUACAO || '|' || FK_VENDA from DEVOLUCAO_MASTER");
        itens = QString::number(j->GridItens->model()->rowCount());
        descricao = j->lblVenda->text();
        QTest::keyClick(j, Qt::Key_Escape);
    });
    Tecla(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    SCOPED_TRACE(dialogos.join(" ; ").toStdString());
    EXPECT_EQ(aberta, "A|57");
    EXPECT_EQ(itens, "1");
    EXPECT_TRUE(descricao.startsWith(QStringLiteral("Venda 57 de "))) << descricao.toStdString();
    EXPECT_EQ(Texto("select count(*) from DEVOLUCAO_MASTER"), "0");
    EXPECT_EQ(Texto("select count(*) from DEVOLUCAO_DETALHE"), "0");
}

// F5, F5: the closed pre-sale comes into the empty sale with its lines.
TEST_F(LateraisNaTela, F5F5TrazAPreVenda) {
    Sql("insert into PRE_VENDA_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, ID_CLIENTE, DESCONTO, TOTAL) values (31, current_date, 'F', 0, "
        "0, 17.90)");
    Sql("insert into PRE_VENDA_DETALHE (CODIGO, FK_RUVUDARO, ITEM, ID_PRODUTO, QTD, PRECO, SITUACAO) values (1, 31, 1, 10, 1, 5, 'F')");
    Sql("insert into PRE_VENDA_DETALHE (CODIGO, FK_RUVUDARO, ITEM, ID_PRODUTO, QTD, PRECO, SITUACAO) values (2, 31, 2, 11, 1, 12.90, "
        "'F')");
    Abrir();
    QString contagem;
    AoAparecer(QStringLiteral("frmImportarPDV"), [&](QWidget* menu) {
        AoAparecer(QStringLiteral("frmImportar"), [&](QWidget* w) {
            auto* j = static_cast<TfrmImportar*>(w);
            contagem = j->lblQuantidade->text();
            QTest::keyClick(w, Qt::Key_F6);
        });
        QTest::keyClick(menu, Qt::Key_F5);
    });
    Tecla(Qt::Key_F5);
    SCOPED_TRACE(dialogos.join(" ; ").toStdString());
    EXPECT_EQ(contagem, QString::fromUtf8("1 pré-venda na lista"));
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Pronto / Importação realizada com sucesso!"));
    EXPECT_EQ(Linhas(), "10x1@5.00 11x1@12.90");
    EXPECT_EQ(Texto("select SITUACAO from PRE_VENDA_MASTER where CODIGO = 31"), "I");
}

// A period ending before it starts is refused before any report is built;
// a good one opens the report in the viewer.
TEST_F(LateraisNaTela, AuditoriaConfereOPeriodoAntesDeConsultar) {
    Sql("insert into AUDITORIA_PDV (CODIGO, FK_VENDA, EVENTO, DATAHORA, ID_OPERADOR, FK_LOTE, QTD_ITENS, VLR_TOTAL, MOTIVO) values (1, "
        "57, 'CANCELA_CUPOM', '2026-03-10 23:59:59', 1, 41, 1, 10, 'desistiu')");
    QStringList exibidos;
    GanchosRelatorio().Exibir = [&](const QString&, const QString& titulo, const std::function<void()>&, const QString&,
                                    const QString&) { exibidos << titulo; };
    TfrmAuditoriaCancelamentos janela(*dados);
    janela.FLoteFiltro = 41;
    janela.AjustaFiltro();
    EXPECT_EQ(janela.windowTitle(), "Auditoria de Cancelamentos - Caixa/Lote 41");
    janela.dtIni->SetData(QDate(2026, 3, 10));
    janela.dtFim->SetData(QDate(2026, 3, 9));
    emit janela.botoes.at(0)->clicked();
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Atenção / Periodo invalido: a data final e menor que a inicial.")});
    EXPECT_TRUE(exibidos.isEmpty());
    janela.dtFim->SetData(QDate(2026, 3, 10));
    emit janela.botoes.at(0)->clicked();
    EXPECT_EQ(exibidos, QStringList{QStringLiteral("Cancelamentos e Exclusoes no PDV")});
    // A report with nothing in the period says so.
    emit janela.botoes.at(4)->clicked();
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Nenhuma sangria no periodo informado."));
}

// Ctrl+T: the card terminal starts with this computer's manager and address
// and runs its administrative menu, confirmed and done.
TEST_F(LateraisNaTela, CtrlTAbreOAdministrativoDoTerminal) {
    TTerminalTefSimulado terminal;
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    Sql(QStringLiteral("update VENDAS_TERMINAIS set TEF_GERENCIADOR = 1, TEF_SERVIDOR_PROD = '%1' where NOME = 'CAIXA-01'")
            .arg(terminal.Endereco()));
    const auto criar = ServicosVizinhos().CriarTef;
    InstalarServicosPDV(*dados);
    Abrir();
    Tecla(Qt::Key_T, Qt::ControlModifier);
    DescartarTef();
    ServicosVizinhos().CriarTef = criar;
    ServicosVizinhos().RegistrarEstornoFinanceiro = [](int, int, const QString&) { return 0; };
    ServicosVizinhos().DesfazerTEFSemTerceiraPerna = [](const QString&) { return 0; };
    SCOPED_TRACE(dialogos.join(" ; ").toStdString());
    EXPECT_EQ(terminal.Recebidos().mid(0, 2), (QStringList{QStringLiteral("iniciar"), QStringLiteral("adm")}));
    ASSERT_EQ(terminal.Recebidos().size(), 3);
    EXPECT_TRUE(terminal.Recebidos().last().startsWith(QStringLiteral("confirmar "))) << terminal.Recebidos().last().toStdString();
}

// "Cadastrar produto" in the options menu: the product register opens on a
// new product with the till's defaults, grids and kits left to the back office.
TEST_F(LateraisNaTela, CadastrarProdutoPeloMenuDoCaixa) {
    dados->eSupervisor = true;
    Abrir();
    QString ncm, restaurante;
    bool grade = true, composicao = true;
    AoAparecer(QStringLiteral("FrmCadProduto"), [&](QWidget* w) {
        auto* j = static_cast<TFrmCadProduto*>(w);
        ncm = j->Produto().Texto(QStringLiteral("NCM"));
        restaurante = j->Produto().Texto(QStringLiteral("RESTAUTANTE"));
        grade = j->Marca(QStringLiteral("GRADE"))->isEnabled();
        composicao = j->Marca(QStringLiteral("COMPOSICAO"))->isEnabled();
        j->done(QDialog::Rejected);
    });
    tela->MontarMenuOpcoes();
    const QList<TItemMenuBS> itens = tela->FMenuOpcoes->Itens();
    int item = -1;
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i].Texto == QStringLiteral("Cadastrar produto")) item = i;
    ASSERT_GE(item, 0);
    tela->FMenuOpcoes->Escolher(item);
    QElapsedTimer relogio;
    relogio.start();
    while (ncm.isEmpty() && relogio.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    SCOPED_TRACE(dialogos.join(" ; ").toStdString());
    EXPECT_EQ(ncm, "00000000");
    EXPECT_EQ(restaurante, "N");
    EXPECT_FALSE(grade);
    EXPECT_FALSE(composicao);
}

// Ctrl+L: the price follows what is typed (description or barcode), a
// cleared box blanks it, and Esc closes the window.
TEST_F(LateraisNaTela, CtrlLMostraOPrecoDoQueSeDigita) {
    QStringList vistos;
    Abrir();
    AoAparecer(QStringLiteral("FrmBuscaPreco"), [&](QWidget* w) {
        auto* j = static_cast<TFrmBuscaPreco*>(w);
        const auto ver = [&] { vistos << j->lblProduto->text() + QStringLiteral(" | ") + j->lblPreco->text(); };
        ver();
        QTest::keyClicks(j->edtBusca, QStringLiteral("CAFE S"));
        ver();
        j->edtBusca->clear();
        ver();
        QTest::keyClicks(j->edtBusca, QStringLiteral("7891000100127"));
        ver();
        QTest::keyClick(j->edtBusca, Qt::Key_Escape);
    });
    Tecla(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral(" | "), QString::fromUtf8("11 - CAFE SOLUVEL 200G | R$ 12,90"), QStringLiteral(" | "),
                                   QString::fromUtf8("12 - ACUCAR CRISTAL 1KG | R$ 4,50")}));
}

// A double click on the sale's grid opens the register of the line's product;
// on an empty sale it opens nothing.
TEST_F(LateraisNaTela, DuploCliqueNaGradeAbreOCadastroDoProdutoDaLinha) {
    dados->eSupervisor = true;
    Abrir();
    QString produto;
    AoAparecer(QStringLiteral("FrmCadProduto"), [&](QWidget* w) {
        produto = static_cast<TFrmCadProduto*>(w)->Produto().Texto(QStringLiteral("DESCRICAO"));
        static_cast<QDialog*>(w)->done(QDialog::Rejected);
    });
    tela->DBGridPDblClick();
    EXPECT_TRUE(produto.isEmpty());
    Digitar("7891000100110");
    Enter();
    Enter(tela->edtQtdP);
    Enter(tela->edtPrecoP);
    ASSERT_EQ(tela->FItens->rowCount(), 1);
    tela->DBGridPDblClick();
    EXPECT_EQ(produto, "CAFE SOLUVEL 200G") << dialogos.join(" ; ").toStdString();
}

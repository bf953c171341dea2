// The receivables console, the settlement window and the person list, opened
// the way the main window opens them and driven by their keys.
#include "TelaFinanceira.h"

#include "core/data/ItensMenu.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "registers/telas/FrmBaixaReceber.h"
#include "registers/telas/FrmConsReceber.h"
#include "registers/ListaReceber.h"
#include "registers/telas/FrmPessoas.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"

#include <QComboBox>
#include <QFile>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {
class TelaReceber : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        Sql(QStringLiteral("update EMPRESA set ID_CAIXA_GERAL = 3"));
        Sql(QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'CAIXA GERAL', 'C')"));
        Sql(QStringLiteral("insert into PLANO (CODIGO, DESCRICAO, DC) values (901, 'RECEBIMENTOS', 'C')"));
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql(SqlPessoa(60, QStringLiteral("JOSE")));
        Titulo(1, "100.00", "2026-04-10", 50);  // overdue
        Titulo(2, "40.00", "2026-04-20", 50);   // due today
        Titulo(3, "70.00", "2026-05-10", 60);   // not yet due
        Sql(QStringLiteral("update CRECEBER set SITUACAO = 'T', VRECEBIDO = 70, VL_RESTANTE = 0, DATA_RECEBIMENTO = "
                           "'2026-04-19' where CODIGO = 3"));
        dados->eSupervisor = true;
    }
    void TearDown() override {
        tela.reset();
        Relogio::Soltar();
        TelaFinanceira::TearDown();
    }
    void Titulo(int codigo, const char* valor, const char* vencimento, int cliente) {
        Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, FKCLIENTE, SITUACAO, VRECEBIDO, JUROS, DESCONTO, "
                           "VL_RESTANTE, DTVENCIMENTO, DATA, DOC, TIPO) values (%1, %2, 1, %4, 'A', 0, 0, 0, %2, '%3', "
                           "'2026-03-01', 'D%1', 'T')")
                .arg(codigo)
                .arg(QLatin1String(valor), QLatin1String(vencimento))
                .arg(cliente));
    }
    void AbrirTela() {
        tela.reset(Abrir<TfrmConsReceber>(ItemMenu::MnContasReceber));
        ASSERT_TRUE(tela);
        tela->show();
    }
    QString Codigos() const {
        QStringList c;
        for (int l = 0; l < tela->Modelo()->rowCount(); ++l) c << tela->Modelo()->Valor(l, 1).toString();
        return c.join(',');
    }
    void IrPara(int codigo) {
        for (int l = 0; l < tela->Modelo()->rowCount(); ++l)
            if (tela->Modelo()->Valor(l, 1).toInt() == codigo) tela->grade->setCurrentIndex(tela->Modelo()->index(l, 1));
        ASSERT_EQ(tela->CodigoAtual(), codigo);
    }
    std::unique_ptr<TfrmConsReceber> tela;
};

TEST_F(TelaReceber, CartoesContamEFiltram) {
    AbrirTela();
    EXPECT_EQ(Codigos(), QStringLiteral("1,2,3"));
    EXPECT_TRUE(tela->btCartao[0]->Caption().endsWith(QStringLiteral("3")));
    EXPECT_TRUE(tela->btCartao[3]->Caption().endsWith(QStringLiteral("1")));
    EXPECT_EQ(tela->lbAReceber->text(), QStringLiteral("R$ 140,00"));
    EXPECT_TRUE(tela->grade->isColumnHidden(kCamposReceber.size())) << "a coluna da venda nao aparece";
    QTest::mouseClick(tela->btCartao[2], Qt::LeftButton);
    EXPECT_EQ(Codigos(), QStringLiteral("2"));
    EXPECT_EQ(tela->lbContagem->text(), QString::fromUtf8("1 título em vence hoje"));
    // Received: the period is the date of receipt, and the balance turns grey.
    QTest::mouseClick(tela->btCartao[4], Qt::LeftButton);
    EXPECT_EQ(Codigos(), QStringLiteral("3"));
    EXPECT_EQ(tela->lbRecebido->text(), QStringLiteral("R$ 70,00"));
    EXPECT_TRUE(tela->lbAReceber->styleSheet().contains(QStringLiteral("#6C757D")));
    EXPECT_FALSE(tela->btLote->isVisible());
    // "Cobrança" sorted: "ca" finds carteira titles.
    tela->EscolherCartao(0);
    tela->EscolherColuna(6);
    tela->edBusca->setText(QStringLiteral("ch"));
    tela->Filtrar();
    EXPECT_EQ(Codigos(), QString());
    tela->edBusca->setText(QStringLiteral("ca"));
    tela->Filtrar();
    EXPECT_EQ(Codigos(), QStringLiteral("1,2,3"));
    // A title typed by hand has no sale order to print.
    IrPara(1);
    tela->ImprimirPedido();
    EXPECT_TRUE(dialogos.last().startsWith(QStringLiteral("Sem pedido de venda / ")));
}

// The drawer's "Produtos da venda" tab lists the products of the title's
// sale when shown, following the current title; a title without a sale has none.
TEST_F(TelaReceber, GavetaMostraOsProdutosDaVendaDoTitulo) {
    for (const char* p : {"7, 'CADERNO'", "8, 'CANETA AZUL'"})
        Sql(QStringLiteral("insert into PRODUTO (EMPRESA, CODIGO, DESCRICAO, GRUPO, DT_CADASTRO) values (1, %1, 0, '2026-01-01')")
                .arg(QLatin1String(p)));
    Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, DATA_EMISSAO, SITUACAO) values (70, 1, '2026-03-01', 'F')"));
    Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL) values "
                       "(701, 70, 1, 7, 2, 15, 30)"));
    Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL) values "
                       "(702, 70, 2, 8, 10, 7, 70)"));
    Sql(QStringLiteral("update CRECEBER set FK_VENDA = 70 where CODIGO = 1"));
    AbrirTela();
    IrPara(1);
    tela->findChild<TBotaoBS*>(QStringLiteral("btGaveta"))->Click();
    ASSERT_TRUE(tela->gaveta->isVisible());
    EXPECT_EQ(tela->ModeloProdutos()->rowCount(), 0) << "so le os produtos quando a aba aparece";
    tela->abasGaveta->setCurrentIndex(1);
    auto produtos = [&] {
        QStringList r;
        for (int l = 0; l < tela->ModeloProdutos()->rowCount(); ++l)
            r << tela->ModeloProdutos()->Valor(l, 2).toString() + ':' +
                     tela->ModeloProdutos()->data(tela->ModeloProdutos()->index(l, 6)).toString();
        return r.join(' ');
    };
    EXPECT_EQ(produtos().toStdString(), "CADERNO:30,00 CANETA AZUL:70,00");
    EXPECT_TRUE(tela->findChild<QWidget*>(QStringLiteral("btPedido"))->isVisible());
    IrPara(2);
    EXPECT_EQ(produtos(), "");
}

// F8 settles the current title through the settlement window and writes its
// cash row; F11 reverses the receipt: the title opens again and its cash row goes.
TEST_F(TelaReceber, BaixaPelaJanelaEEstornoPeloF11) {
    AbrirTela();
    tela->AbrirBaixa = [this](int titulo) {
        TfrmBaixaReceber baixa(*dados, titulo, tela.get());
        baixa.ImprimirRecibo = nullptr;
        baixa.show();
        baixa.cbPlano->setCurrentIndex(baixa.cbPlano->findData(901));
        EXPECT_EQ(baixa.edAReceber->text(), QStringLiteral("100,00"));
        baixa.edRecebido->setText(QStringLiteral("100,00"));
        QTest::keyClick(&baixa, Qt::Key_F5);
        EXPECT_EQ(baixa.result(), QDialog::Accepted);
    };
    IrPara(1);
    respostas = {0};  // no receipt printout
    QTest::keyClick(tela.get(), Qt::Key_F8);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || VL_RESTANTE from CRECEBER where CODIGO = 1")), QStringLiteral("T|0.00"));
    EXPECT_EQ(Texto(QStringLiteral("select TIPO_MOVIMENTO || '|' || ENTRADA || '|' || FKCONTA || '|' || FKPLANO from CAIXA")),
              QStringLiteral("RE|100.00|3|901"));
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Confirmação / Baixa de título efetuada com sucesso!")));

    IrPara(1);
    respostas = {1};  // yes, reverse
    QTest::keyClick(tela.get(), Qt::Key_F11);
    EXPECT_TRUE(tela->gaveta->isVisible());
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Confirmação / Tem certeza que deseja ESTORNAR parcela recebida?"));
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || VL_RESTANTE from CRECEBER where CODIGO = 1")), QStringLiteral("A|100.00"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CAIXA")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRRECEBIMENTO")).toInt(), 0);
}

// F6 opens the carnê's panel for a wholly open title; "Visualizar" and
// "Bobina" print the marked titles (the current one when none is marked)
// with the salesperson and the company's carnê note.
TEST_F(TelaReceber, CarnePeloPainelDosMarcadosComAObservacaoDaEmpresa) {
    Sql(QStringLiteral("update EMPRESA set OBS_CARNE = 'PAGUE EM DIA NA LOJA'"));
    Sql(QStringLiteral("insert into VENDEDORES (CODIGO, NOME, ATIVO, EMPRESA) values (7, 'ANA', 'S', 1)"));
    Titulo(4, "30.00", "2026-05-15", 50);
    Titulo(5, "30.00", "2026-05-20", 50);
    Titulo(6, "30.00", "2026-05-25", 50);
    Sql(QStringLiteral("update CRECEBER set SITUACAO = 'P', VRECEBIDO = 10, VL_RESTANTE = 20 where CODIGO = 4"));
    Sql(QStringLiteral("update CRECEBER set ID_VENDEDOR = 7 where CODIGO = 6"));
    QStringList paginas;
    GanchosRelatorio().Exibir = [&paginas](const QString& caminho, const QString&, const std::function<void()>&, const QString&,
                                           const QString&) {
        QFile f(caminho);
        paginas << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    };
    const auto semVisualizador = qScopeGuard([] { GanchosRelatorio().Exibir = {}; });
    AbrirTela();
    QTest::mouseClick(tela->btCartao[1], Qt::LeftButton);  // "A VENCER": the carnê's button shows
    ASSERT_EQ(Codigos(), QStringLiteral("4,5,6"));
    IrPara(4);
    QTest::keyClick(tela.get(), Qt::Key_F6);
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Carnê / Este título já tem recebimento lançado")));
    EXPECT_FALSE(tela->pnCarne->isVisible());

    IrPara(6);
    QTest::keyClick(tela.get(), Qt::Key_F6);
    ASSERT_TRUE(tela->pnCarne->isVisible());
    EXPECT_EQ(tela->CodigoAtual(), 6) << "o titulo escolhido continua o atual";
    QTest::mouseClick(tela->pnCarne->findChild<QWidget*>("btnVisualizar"), Qt::LeftButton);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(">D6<") && paginas[0].contains(">ANA<")) << "sem marcados: o titulo atual";
    EXPECT_FALSE(paginas[0].contains(">D5<"));
    EXPECT_TRUE(paginas[0].contains("PAGUE EM DIA NA LOJA"));

    MarcarTitulo(*dados, 5, true);
    QTest::mouseClick(tela->pnCarne->findChild<QWidget*>("btnBobina"), Qt::LeftButton);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[1].contains(">D5<")) << "so os marcados";
    EXPECT_FALSE(paginas[1].contains(">D6<"));
    QTest::mouseClick(tela->pnCarne->findChild<QWidget*>("btnSair"), Qt::LeftButton);
    EXPECT_FALSE(tela->pnCarne->isVisible());
}

TEST_F(TelaReceber, LoteDosMarcadosDoClienteEscolhido) {
    AbrirTela();
    QTest::keyClick(tela.get(), Qt::Key_F9);
    EXPECT_EQ(dialogos.last(), QStringLiteral("Falta preencher / Selecione o Cliente!"));
    tela->cbCliente->setCurrentIndex(tela->cbCliente->findData(50));
    EXPECT_EQ(Codigos(), QStringLiteral("1,2"));
    // A click on the mark column marks the title.
    for (int codigo : {1, 2}) {
        IrPara(codigo);
        const QModelIndex i = tela->Modelo()->index(tela->grade->currentIndex().row(), 0);
        QTest::mouseClick(tela->grade->viewport(), Qt::LeftButton, {}, tela->grade->visualRect(i).center());
    }
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRECEBER where FLAG = 'S'")).toInt(), 2);
    QList<int> lote;
    tela->AbrirLote = [&](const TLote& l) {
        for (const TTituloDoLote& t : l.Titulos) lote << t.Codigo;
    };
    QTest::keyClick(tela.get(), Qt::Key_F9);
    EXPECT_EQ(lote, (QList<int>{1, 2}));
}

TEST_F(TelaReceber, ListaDePessoasExcluiSoSemVinculoENuncaOConsumidor) {
    std::unique_ptr<TfrmPessoas> pessoas(Abrir<TfrmPessoas>(ItemMenu::MnContatos));
    ASSERT_TRUE(pessoas);
    pessoas->show();
    QStringList motivos;
    pessoas->Autorizar = [&](const QString& m) {
        motivos << m;
        return true;
    };
    auto irPara = [&](int codigo) {
        for (int l = 0; l < pessoas->Modelo()->rowCount(); ++l)
            if (pessoas->Modelo()->Valor(l, 0).toInt() == codigo) pessoas->grade->setCurrentIndex(pessoas->Modelo()->index(l, 1));
        ASSERT_EQ(pessoas->CodigoAtual(), codigo);
    };
    irPara(50);
    respostas = {1};  // "Excluir"
    QTest::keyClick(pessoas.get(), Qt::Key_Delete);
    EXPECT_EQ(motivos, QStringList{QStringLiteral("Excluir um cadastro de pessoa.")});
    EXPECT_TRUE(dialogos.last().startsWith(
        QString::fromUtf8("Cadastro com movimentação / Este cadastro não pode ser excluído: ele aparece em contas a receber.")));
    // Searching by name, then the credit statement of a customer without credit.
    pessoas->edBusca->setText(QStringLiteral("jo"));
    EXPECT_EQ(pessoas->Modelo()->rowCount(), 1);
    QTest::keyClick(pessoas.get(), Qt::Key_F7);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Cliente sem movimentação de crédito."));
}
}  // namespace

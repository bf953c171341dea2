// The order editor's line grid typed in: a new line by its product code, by
// its description through the live product list, or as a material's free
// text; quantity and price changed in their cells, the line's total and the
// order's totals following; a refused cell leaves the stored line shown; Del
// asks before a line goes.
#include "core/dialogs/Dialogo.h"
#include "services/OSDeTeste.h"
#include "services/telas/FrmCadOS.h"
#include "services/telas/FrmGradeOS.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace {
class LinhasDoEditorOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 7, 23), QTime(9, 0)));
        Produto(10, "5");
        Sql("update PRODUTO set PR_VENDA = 30, DESCRICAO = 'FILTRO DE OLEO' where CODIGO = 10");
        Produto(11, "5");
        Sql("update PRODUTO set PR_VENDA = 45, DESCRICAO = 'FILTRO DE AR' where CODIGO = 11");
        Produto(20, "0");
        Sql("update PRODUTO set PR_VENDA = 100, SERVICO = 'S', DESCRICAO = 'REVISAO GERAL' where CODIGO = 20");
        OS(100, "A");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            const qsizetype i = p.botoes.indexOf(responder);
            return TRespostaDialogo{i >= 0 ? int(i) : 0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    QString Texto(const QString& sql) { return TCampo::ComoTexto(Valor(sql)).trimmed(); }
    QString Linhas() {
        return Texto("select list(X, ' / ') from (select TIPO || ';' || coalesce(FK_PRODUTO, 0) || ';' || QTD || ';' || TOTAL || ';' "
                     "|| DISCRIMINACAO X from OS_DETALHE where FK_OS_MASTER = 100 order by CODIGO)");
    }
    static QString Celula(TfrmCadOS& f, int linha, int coluna) { return f.dgItens->model()->index(linha, coluna).data().toString(); }
    // Types `texto` into a cell's own editor and leaves it with Enter, as
    // the user does; the grid's write runs once the events are processed.
    static void Digitar(TfrmCadOS& f, int linha, int coluna, const QString& texto) {
        const QModelIndex i = f.dgItens->model()->index(linha, coluna);
        ASSERT_TRUE(i.isValid()) << linha << "," << coluna;
        f.dgItens->setFocus();
        f.dgItens->setCurrentIndex(i);
        f.dgItens->edit(i);
        auto* editor = qobject_cast<QLineEdit*>(f.dgItens->indexWidget(i));
        ASSERT_TRUE(editor) << "celula sem editor: " << linha << "," << coluna;
        editor->selectAll();
        // Key by key where the test keyboard has the keys; other scripts' digits as the input method gives them.
        bool ascii = true;
        for (const QChar c : texto) ascii &= c.unicode() < 128;
        if (ascii) QTest::keyClicks(editor, texto);
        else editor->insert(texto);
        QTest::keyClick(editor, Qt::Key_Return);
        for (int k = 0; k < 3; ++k) QApplication::processEvents();
    }
    static void NovaLinha(TfrmCadOS& f) {
        f.dgItens->setFocus();
        QTest::keyClick(f.dgItens, Qt::Key_Insert);
    }
    QStringList dialogos;
    QString responder = QStringLiteral("Sim");
};
}  // namespace

// A part typed by its code, its quantity and price changed in their cells:
// the line's total and the order's totals follow; bad text and the stock
// already moved are refused with the stored line shown again.
TEST_F(LinhasDoEditorOS, CodigoQuantidadeEPrecoDigitadosNaGrade) {
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    f.abas->setCurrentIndex(1);  // Peças
    EXPECT_EQ(f.dgItens->model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Pesquisar por Código ou Descrição"));
    EXPECT_EQ(f.dgItens->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Gar. (Dias)"));
    NovaLinha(f);
    ASSERT_EQ(f.dgItens->model()->rowCount(), 1);
    Digitar(f, 0, 0, QStringLiteral("10"));
    EXPECT_EQ(Linhas(), "P;10;1.000;30.00;FILTRO DE OLEO");
    EXPECT_EQ(Celula(f, 0, 1), "FILTRO DE OLEO");
    EXPECT_EQ(f.dgItens->currentIndex().column(), 2) << "a linha nova segue para a quantidade";
    Digitar(f, 0, 2, QStringLiteral("3"));
    Digitar(f, 0, 3, QStringLiteral("25,50"));
    EXPECT_EQ(Linhas(), "P;10;3.000;76.50;FILTRO DE OLEO");
    EXPECT_EQ(Celula(f, 0, 4), "R$ 76,50");
    EXPECT_EQ(f.lblPecas->text(), QString::fromUtf8("Peças: R$ 76,50"));
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("Total: R$ 76,50"));
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join("\n").toStdString();
    Sql("update OS_DETALHE set ESTOQUE_BAIXADO = 'S' where FK_OS_MASTER = 100");
    const struct {
        int coluna;
        const char* texto;
        const char* aviso;
    } recusas[] = {
        {2, "abc", "Informe uma quantidade entre 0,001 e 999.999."},
        {2, "-2", "Informe uma quantidade entre 0,001 e 999.999."},
        {2, "\u0664", "Informe uma quantidade entre 0,001 e 999.999."},
        {3, "-1", "O preço não pode ser negativo."},
        {2, "4", "Item com estoque já baixado: reabra a O.S antes de alterar a quantidade ou trocar o produto."},
        {0, "11", "Item com estoque já baixado: reabra a O.S antes de alterar a quantidade ou trocar o produto."},
    };
    for (const auto& r : recusas) {
        dialogos.clear();
        Digitar(f, 0, r.coluna, QString::fromUtf8(r.texto));
        EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Atenção / ") + QString::fromUtf8(r.aviso)}) << r.texto;
        EXPECT_EQ(Linhas(), "P;10;3.000;76.50;FILTRO DE OLEO") << r.texto;
        EXPECT_EQ(Celula(f, 0, 2), "3,00") << r.texto;
        EXPECT_EQ(Celula(f, 0, 3), "R$ 25,50") << r.texto;
        EXPECT_EQ(Celula(f, 0, 0), "10") << r.texto;
    }
    // The price alone still changes once the stock has moved.
    dialogos.clear();
    Digitar(f, 0, 3, QStringLiteral("30"));
    EXPECT_EQ(Linhas(), "P;10;3.000;90.00;FILTRO DE OLEO");
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join("\n").toStdString();
}

// Searching by a part of the description: the code column is left to the
// list, the letters filter the tab's products and Enter takes the proposed
// one; on the parts tab a service's code makes a service line; materials
// take free text; a concluded order takes no new line.
TEST_F(LinhasDoEditorOS, DescricaoPelaListaViva) {
    Sql("update EMPRESA set PESQUISA_POR_PARTE = 'S' where CODIGO = 1");
    {
        TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
        f.show();
        NovaLinha(f);
        EXPECT_TRUE(f.dgItens->Coluna(0)->SomenteLeitura);
        EXPECT_EQ(f.dgItens->currentIndex().column(), 1);
        Digitar(f, 0, 1, QStringLiteral("visao"));
        EXPECT_EQ(Linhas(), "S;20;1.000;100.00;REVISAO GERAL");
        // On the parts tab the list holds no service: "de ar" finds the air filter only.
        f.abas->setCurrentIndex(1);
        NovaLinha(f);
        Digitar(f, 0, 1, QStringLiteral("de ar"));
        EXPECT_EQ(Linhas(), "S;20;1.000;100.00;REVISAO GERAL / P;11;1.000;45.00;FILTRO DE AR");
        // An existing line takes another product from the list, with its price.
        Digitar(f, 0, 1, QStringLiteral("oleo"));
        EXPECT_EQ(Linhas(), "S;20;1.000;100.00;REVISAO GERAL / P;10;1.000;30.00;FILTRO DE OLEO");
        f.abas->setCurrentIndex(2);
        NovaLinha(f);
        Digitar(f, 0, 1, QStringLiteral("fita isolante"));
        EXPECT_EQ(Celula(f, 0, 1), "FITA ISOLANTE");
        EXPECT_EQ(f.lblTotal->text(), QStringLiteral("Total: R$ 130,00"));
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join("\n").toStdString();
    }
    Sql("update EMPRESA set PESQUISA_POR_PARTE = 'N' where CODIGO = 1");
    {
        TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
        f.show();
        f.abas->setCurrentIndex(1);
        EXPECT_FALSE(f.dgItens->Coluna(0)->SomenteLeitura);
        const int antes = f.dgItens->model()->rowCount();
        NovaLinha(f);
        Digitar(f, antes, 0, QStringLiteral("20"));
        EXPECT_EQ(f.dgItens->model()->rowCount(), antes) << "o servico vai para a aba Servicos";
        EXPECT_EQ(Texto("select count(*) from OS_DETALHE where FK_OS_MASTER = 100 and TIPO = 'S' and FK_PRODUTO = 20"), "2");
    }
    Sql("update OS_MASTER set SITUACAO = 'F' where CODIGO = 100");
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    const int antes = f.dgItens->model()->rowCount();
    dialogos.clear();
    NovaLinha(f);
    EXPECT_EQ(f.dgItens->model()->rowCount(), antes);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].contains(QString::fromUtf8("Esta O.S já está CONCLUÍDA"))) << dialogos[0].toStdString();
}

// Del asks the standard question; "Não" keeps the line, "Sim" removes it
// and the totals follow. Viewing an order no cell opens.
TEST_F(LinhasDoEditorOS, DelPerguntaEVisualizarNaoEdita) {
    Item(1, 100, "P", 10, "2", "30");
    Item(2, 100, "P", 11, "1", "45");
    {
        TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
        f.show();
        f.abas->setCurrentIndex(1);
        f.dgItens->setFocus();
        f.dgItens->setCurrentIndex(f.dgItens->model()->index(0, 1));
        responder = QString::fromUtf8("Não");
        QTest::keyClick(f.dgItens, Qt::Key_Delete);
        EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Confirmação / Deseja Excluir Item?")});
        EXPECT_EQ(Texto("select count(*) from OS_DETALHE where FK_OS_MASTER = 100"), "2");
        responder = QStringLiteral("Sim");
        QTest::keyClick(f.dgItens, Qt::Key_Delete);
        EXPECT_EQ(Texto("select list(CODIGO) from OS_DETALHE where FK_OS_MASTER = 100"), "2");
        EXPECT_EQ(f.lblTotal->text(), QStringLiteral("Total: R$ 45,00"));
        auto* whats = f.findChild<TBotaoBS*>(QStringLiteral("cxWhats"));
        ASSERT_TRUE(whats);
        EXPECT_EQ(whats->Caption(), QString::fromUtf8("Ctrl+W · Whats"));
    }
    TfrmCadOS f(*dados, 100, TModoCadOS::Visualizacao);
    f.show();
    f.abas->setCurrentIndex(1);
    const QModelIndex i = f.dgItens->model()->index(0, 2);
    f.dgItens->setCurrentIndex(i);
    f.dgItens->edit(i);
    EXPECT_FALSE(f.dgItens->indexWidget(i)) << "somente ver nao abre a celula";
    QTest::keyClick(f.dgItens, Qt::Key_Insert);
    EXPECT_EQ(f.dgItens->model()->rowCount(), 1);
}

// A product with grades shows "Grade de Produto" when its line is stored and
// again when its quantity changes; the grade chosen sets the price, Esc
// keeps the line's price.
TEST_F(LinhasDoEditorOS, GradeEscolhidaAoGravarALinha) {
    Sql("update PRODUTO set GRADE = 'S' where CODIGO = 10");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, QTD, PRECO) values (7, 10, 'FILTRO P', 1, 35)");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, QTD, PRECO) values (8, 10, 'FILTRO G', 2, 42)");
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    f.abas->setCurrentIndex(1);
    QStringList vistas;
    // The picker answered when it shows: a row chosen and Enter, or Esc.
    // It is looked for until it shows (the typing runs events before it opens).
    QTimer vigia;
    int escolha = 0;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* g = qobject_cast<TFrmGradeOS*>(QApplication::activeModalWidget());
        if (!g || !g->isVisible()) return;
        vigia.stop();
        vistas << g->windowTitle() + QLatin1Char('|') + QString::number(g->dgGrade->model()->rowCount());
        if (escolha < 0) return QTest::keyClick(g, Qt::Key_Escape);
        g->dgGrade->setCurrentIndex(g->dgGrade->model()->index(escolha, 0));
        QTest::keyClick(g->dgGrade, Qt::Key_Return);
    });
    const auto responderGrade = [&](int linha) {
        escolha = linha;
        vigia.start();
    };
    NovaLinha(f);
    responderGrade(0);  // FILTRO G, by description
    Digitar(f, 0, 0, QStringLiteral("10"));
    EXPECT_EQ(vistas, QStringList{"Grade de Produto|2"});
    EXPECT_EQ(Texto("select FK_GRADE || ';' || PRECO || ';' || TOTAL from OS_DETALHE where FK_OS_MASTER = 100"), "8;42.0000;42.00");
    responderGrade(-1);
    Digitar(f, 0, 2, QStringLiteral("2"));
    EXPECT_EQ(vistas.size(), 2);
    EXPECT_EQ(Texto("select FK_GRADE || ';' || PRECO || ';' || TOTAL from OS_DETALHE where FK_OS_MASTER = 100"), "8;42.0000;84.00");
    EXPECT_EQ(Celula(f, 0, 3), "R$ 42,00");
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join("\n").toStdString();
}

// The NF-e editor's F6 through the real windows, registered as the program
// registers them: the import window over a new note, its buttons by their
// keys, and the pickers of sales and quotes, down to the lines in the note.
#include "catalog/telas/QuandoAbrir.h"
#include "checkout/LojaImportacaoNFe.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "checkout/telas/FrmImportarNFe.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "support/GanchosDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/shell/RegistroShell.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QDateEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TelaImportarNFe : public TesteDevolucaoNFe {
protected:
    void SetUp() override {
        TesteDevolucaoNFe::SetUp();
        TirarJanelasInstaladas();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
        RegistrarTelasFechamento(registro);
        RegistrarTelasNFe(registro);
    }
    void TearDown() override {
        DefinirImportacaoNFe({});
        TirarJanelasInstaladas();
        DefinirApresentadorDialogo({});
        TesteDevolucaoNFe::TearDown();
    }
    // A new note from the menu, with its customer and nature chosen on screen.
    std::unique_ptr<TfrmCadNFe> Editor() {
        const TTelaRegistrada* t = registro.Achar(TelaShell::EditorNFe);
        EXPECT_NE(t, nullptr);
        std::unique_ptr<TfrmCadNFe> f(qobject_cast<TfrmCadNFe*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnNFe, nullptr})));
        f->show();
        f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
        f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
        return f;
    }
    // F6 on the editor, `acao` on the import window once it is up.
    void F6(TfrmCadNFe& f, std::function<void(TfrmImportarNFe*)> acao) {
        bool abriu = false;
        QuandoAbrir<TfrmImportarNFe>(
            [&](TfrmImportarNFe* j) {
                EXPECT_LE(j->width(), 1366);
                EXPECT_LE(j->height(), 768);
                acao(j);
                if (j->isVisible()) j->reject();
            },
            &abriu);
        QTest::keyClick(&f, Qt::Key_F6);
        EXPECT_TRUE(abriu);
    }
    QString Linhas(TfrmCadNFe& f) {
        QStringList r;
        auto* m = f.gradeItens->model();
        for (int l = 0; l < m->rowCount(); ++l) r << QString::number(f.Nota().Linhas()[l].ID_PRODUTO);
        return r.join(',');
    }
    TRegistroShell registro;
    QStringList dialogos;
};

const QString kPronto = QString::fromUtf8("Pronto / Importação realizada com sucesso!");
}  // namespace

// F5 without a number asks for it and is available again; with the return's
// number the note becomes its return note, each line referred to its item in
// the sale's NF-e, and the editor shows the lines. Saved with F2, the stock
// stays as the return moved it.
TEST_F(TelaImportarNFe, DevolucaoDeVendaPeloF5ChegaANota) {
    NFeDaVenda({2, 2, 1, 2, 1});
    auto f = Editor();
    F6(*f, [&](TfrmImportarNFe* j) {
        QTest::keyClick(j, Qt::Key_F5);
        EXPECT_EQ(dialogos.takeFirst(), QString::fromUtf8("Falta preencher / Digite o número da Devolução de Venda"));
        EXPECT_TRUE(j->btDevolucaoVenda->isEnabled());
        QTest::keyClicks(j->edNumero, QStringLiteral("301"));
        QTest::keyClick(j, Qt::Key_F5);
        EXPECT_FALSE(j->isVisible()) << "a janela fecha depois de importar";
    });
    ASSERT_EQ(dialogos.join('\n').toStdString(), kPronto.toStdString());
    EXPECT_EQ(Linhas(*f), "1,1");
    EXPECT_EQ(f->gradeItens->model()->rowCount(), 2);
    EXPECT_EQ(f->cbFinalidade->currentData().toString(), "3");
    EXPECT_EQ(Refs(f->Nota()), "3,5");
    EXPECT_EQ(Referencias(f->Nota()), kChaveNFe);
    dialogos.clear();
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(Refs(f->Nota()), "3,5") << dialogos.join('\n').toStdString();
    EXPECT_EQ(RealD(1), 100) << "o estoque fica com a devolucao";
}

// F3 without a number opens the sales picker: sorted by a title it searches
// by that column; two sales marked by a double click come in with their
// discounts added up.
TEST_F(TelaImportarNFe, VendasMarcadasNaListaPeloF3) {
    Venda(101, "5", {{1, 2, 10, "F"}, {2, 1, 10, "C"}});
    Venda(102, "7.5", {{2, 3, 10, "F"}});
    auto f = Editor();
    F6(*f, [&](TfrmImportarNFe* j) {
        QuandoAbrir<TfrmListaPedidoImpNFe>([&](TfrmListaPedidoImpNFe* l) {
            EXPECT_LE(l->width(), 1366);
            EXPECT_LE(l->height(), 768);
            l->edInicio->setDate({2026, 12, 1});
            l->edFim->setDate({2026, 12, 31});
            l->OrdenarPor(3);
            EXPECT_EQ(l->edBusca->placeholderText(), "Localizar por Clientes");
            l->edBusca->setText("MERCADO");
            QTest::keyClick(l, Qt::Key_F5);
            EXPECT_EQ(l->Modelo()->rowCount(), 3) << "as vendas 101, 102 e 201 do cliente";
            l->OrdenarPor(3);
            l->edBusca->setText("XYZ");
            l->Filtrar();
            EXPECT_EQ(l->Modelo()->rowCount(), 0);
            l->OrdenarPor(0);
            l->OrdenarPor(0);
            l->edBusca->clear();
            l->Filtrar();
            EXPECT_EQ(l->Modelo()->Valor(0, 0).toInt(), 201) << "o segundo clique no titulo inverte a ordem";
            // The current sale's live lines on the "Itens" tab.
            l->grade->setCurrentIndex(l->Modelo()->index(2, 3));
            l->abas->SetIndice(1);
            EXPECT_EQ(l->Itens()->rowCount(), 1) << "a linha cancelada fica de fora";
            l->abas->SetIndice(0);
            QTest::keyClick(l, Qt::Key_F3);
            EXPECT_EQ(dialogos.takeLast(), QString::fromUtf8("Atenção / Nenhuma Venda Selecionada!"));
            for (int linha : {1, 2}) {
                const QPoint p = l->grade->visualRect(l->Modelo()->index(linha, 3)).center();
                QTest::mouseClick(l->grade->viewport(), Qt::LeftButton, {}, p);
                QTest::mouseDClick(l->grade->viewport(), Qt::LeftButton, {}, p);
            }
            EXPECT_EQ(l->lbRodape->text().toStdString(), "3 venda(s)  ·  2 marcada(s)    R$ 200,00");
            QTest::keyClick(l, Qt::Key_F3);
            if (l->isVisible()) l->reject();
        });
        QTest::keyClick(j, Qt::Key_F3);
    });
    ASSERT_EQ(dialogos.join('\n').toStdString(), kPronto.toStdString());
    EXPECT_EQ(Itens(f->Nota()), "1x2,2x3");
    EXPECT_EQ(Nota(f->Nota(), "cast(DESCONTO as numeric(18,2))"), "12.50");
}

// F2 without a number opens the quotes picker: a click on the box marks, F3
// without a mark is refused, with one the quote comes in.
TEST_F(TelaImportarNFe, OrcamentoMarcadoNaListaPeloF2) {
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, FKVENDEDOR, FK_CLIENTE, CLIENTE, DATA, TOTAL) values (7, 'F', 4, 5, 'MERCADO', "
        "'2026-12-03', 40)");
    Sql("insert into ORCAMENTO_ITEM (CODIGO, FK_ORCAMENTO, ITEM, FK_PRODUTO, QTD, PRECO) values (71, 7, 1, 1, 4, 10)");
    auto f = Editor();
    F6(*f, [&](TfrmImportarNFe* j) {
        QuandoAbrir<TfrmListaImport>([&](TfrmListaImport* l) {
            EXPECT_EQ(l->windowTitle(), QString::fromUtf8("Importar orçamento"));
            l->edInicio->setDate({2026, 12, 1});
            l->edFim->setDate({2026, 12, 31});
            QTest::keyClick(l, Qt::Key_F5);
            EXPECT_EQ(l->Modelo()->rowCount(), 1) << dialogos.join('\n').toStdString();
            QTest::keyClick(l, Qt::Key_F3);
            EXPECT_EQ(dialogos.takeLast(), QString::fromUtf8("Atenção / Nenhuma O.S. selecionada."));
            const QRect r = l->grade->visualRect(l->Modelo()->index(0, 1));
            QTest::mouseClick(l->grade->viewport(), Qt::LeftButton, {}, r.center());
            EXPECT_EQ(l->lbRodape->text().toStdString(), "1 encontrado(s)  ·  1 marcado(s)    R$ 40,00");
            QTest::keyClick(l, Qt::Key_F3);
            if (l->isVisible()) l->reject();
        });
        QTest::keyClick(j, Qt::Key_F2);
    });
    EXPECT_TRUE(dialogos.contains(kPronto)) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Itens(f->Nota()), "1x4");
    EXPECT_EQ(Nota(f->Nota(), "FK_VENDEDOR"), "4");
}

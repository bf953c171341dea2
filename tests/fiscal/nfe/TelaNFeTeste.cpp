// The NF-e editor through its window, opened by its menu item as the program
// registers it: a customer, two items typed in the entry line, F2.
#include "fiscal/nfe/LojaNFe.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/telas/ConsCliForNFe.h"
#include "fiscal/nfe/telas/EntradaRapidaNFe.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/shell/RegistroShell.h"

#include <QComboBox>
#include <QLabel>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class TelaNFe : public TesteLojaNFe {
protected:
    void SetUp() override {
        TesteLojaNFe::SetUp();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            const int sim = p.botoes.indexOf(QStringLiteral("Sim"));
            return TRespostaDialogo{sim >= 0 ? sim : 0, {}};
        });
        RegistrarTelasNFe(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteLojaNFe::TearDown();
    }
    std::unique_ptr<TfrmCadNFe> Abrir() {
        const TTelaRegistrada* t = registro.Achar(TelaShell::EditorNFe);
        EXPECT_NE(t, nullptr);
        std::unique_ptr<TfrmCadNFe> f(qobject_cast<TfrmCadNFe*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnNFe, nullptr})));
        f->show();
        return f;
    }
    // Product, Enter; quantity, Enter; Enter on the price proposed.
    void Digitar(TfrmCadNFe& f, const QString& produto, const QString& qtd) {
        f.edProduto->setText(produto);
        QTest::keyClick(f.edProduto, Qt::Key_Return);
        f.edQtd->setText(qtd);
        QTest::keyClick(f.edQtd, Qt::Key_Return);
        QTest::keyClick(f.edPreco, Qt::Key_Return);
    }
    TRegistroShell registro;
    QStringList dialogos;
};
} // namespace

TEST_F(TelaNFe, ClienteDoisItensEF2NumeraEBaixaOEstoque) {
    auto f = Abrir();
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 768);
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    Digitar(*f, "7890000000001", "2");
    Digitar(*f, "2", "3");
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(f->Nota().Linhas().size(), 2u);
    EXPECT_EQ(RealD(1), 100) << "o regime da gravacao so move no F2";
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    const int codigo = f->Nota().Cabecalho().CODIGO;
    EXPECT_EQ(Texto(QStringLiteral("select NUMERO || '|' || TOTAL || '|' || ID_CLIENTE from NFE_MASTER where CODIGO = %1")
                        .arg(codigo)),
              "1|50.00|5");
    EXPECT_EQ(RealD(1), 98);
    EXPECT_EQ(RealD(2), 97);
    EXPECT_TRUE(f->lblStatus->text().contains("pronta para transmitir")) << f->lblStatus->text().toStdString();
}

// Closing a saved note whose lines were all deleted offers its deletion: the
// stock comes back and the number returns to the counter.
TEST_F(TelaNFe, NotaVaziaAoFecharEExcluidaEDevolveEstoqueENumero) {
    auto f = Abrir();
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    Digitar(*f, "1", "4");
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(RealD(1), 96);
    const int codigo = f->Nota().Cabecalho().CODIGO;
    f->gradeItens->setFocus();
    f->gradeItens->setCurrentIndex(f->gradeItens->model()->index(0, 0));
    ASSERT_TRUE(f->ExcluirItemAtual()) << dialogos.join('\n').toStdString();
    f->reject();
    EXPECT_TRUE(dialogos.contains("NFe / A NFe está vazia deseja excluir ela?")) << dialogos.join('\n').toStdString();
    EXPECT_EQ(RealD(1), 100);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_MASTER where CODIGO = %1").arg(codigo)), "0");
    EXPECT_EQ(Texto("select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = '55'"), "0");
}

// The quick entry by description: "2*P" lists the products, Enter takes the
// first with quantity 2 at its price; a code that finds nothing says so and
// empties the box.
TEST_F(TelaNFe, EntradaRapidaPorDescricaoComQuantidadeECodigoInexistente) {
    auto f = Abrir();
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    Sql("update PRODUTO set PRECO_ATACADO = 9, QTD_ATACADO = 2 where CODIGO = 2");
    auto* entrada = f->findChild<TEntradaRapidaNFe*>();
    ASSERT_NE(entrada, nullptr);
    f->edProduto->setFocus();
    QTest::keyClicks(f->edProduto, QStringLiteral("2*P"));
    EXPECT_TRUE(entrada->DBGridBuscaP->isVisible());
    EXPECT_EQ(entrada->DBGridBuscaP->model()->rowCount(), 2);
    QTest::keyClick(f->edProduto, Qt::Key_Down);
    QTest::keyClick(f->edProduto, Qt::Key_Return);
    EXPECT_EQ(f->edProduto->text(), QStringLiteral("2*P2"));
    EXPECT_EQ(f->edQtd->text(), QStringLiteral("2"));
    EXPECT_EQ(f->edPreco->text(), QStringLiteral("9,00")) << "o preco de atacado para 2";
    EXPECT_EQ(entrada->lblTotal->text(), QStringLiteral("18,00"));
    QTest::keyClick(f->edQtd, Qt::Key_Return);
    QTest::keyClick(f->edPreco, Qt::Key_Return);
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    ASSERT_EQ(f->Nota().Linhas().size(), 1u);
    EXPECT_EQ(f->Nota().Linhas()[0].ID_PRODUTO, 2);
    EXPECT_EQ(f->Nota().Linhas()[0].QTD, Decimal(2000, 3));
    EXPECT_EQ(f->edProduto->text(), QString()) << "a entrada fica limpa para o proximo";

    f->edProduto->setText(QStringLiteral("123456"));
    QTest::keyClick(f->edProduto, Qt::Key_Return);
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Atenção / Produto não encontrado.")});
    EXPECT_EQ(f->edProduto->text(), QString());
    EXPECT_EQ(f->Nota().Linhas().size(), 1u);
}

// The recipient from the people register's search: suppliers too, inactive
// people never, nothing listed until something is typed.
TEST_F(TelaNFe, ProcurarClienteOuFornecedorNoCadastro) {
    Cliente(7, "MG");
    Sql("update PESSOA set CLI = 'N', FORN = 'S', RAZAO = 'FORNECE D''AGUA', FANTASIA = 'DAGUA' where CODIGO = 7");
    Cliente(8, "SP");
    Sql("update PESSOA set RAZAO = 'INATIVO D''AGUA', FANTASIA = 'INATIVO', ATIVO = 'N' where CODIGO = 8");
    auto f = Abrir();
    QStringList listados;
    QString contagemVazia;
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<TfrmConsCliForNFe*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Modelo()->rowCount(), 0);
        contagemVazia = c->lbRodape->text();
        c->EscolherColuna(1);
        c->edBusca->setText(QStringLiteral("D'AGUA"));
        for (int l = 0; l < c->Modelo()->rowCount(); ++l) listados << c->Modelo()->Valor(l, 0).toString();
        QTest::keyClick(c, Qt::Key_F5);
    });
    f->ProcurarCliente();
    EXPECT_EQ(contagemVazia, QString());
    EXPECT_EQ(listados, QStringList{QStringLiteral("7")});
    EXPECT_EQ(f->cbCliente->currentData().toInt(), 7);

    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<TfrmConsCliForNFe*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        QTest::keyClick(c, Qt::Key_F5);
        QTest::keyClick(c, Qt::Key_Escape);
    });
    f->ProcurarCliente();
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Atenção / Nenhum Cliente/Fornecedor Selecionado.")))
        << dialogos.join('\n').toStdString();
    EXPECT_EQ(f->cbCliente->currentData().toInt(), 7) << "sair sem escolher nao muda o cliente";
}

// The NF-e editor through its window, opened by its menu item as the program
// registers it: a customer, two items typed in the entry line, F2.
#include "fiscal/nfe/LojaNFe.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "ui/grid/Grade.h"
#include "ui/shell/RegistroShell.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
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
    void Digitar(TfrmCadNFe& f, const QString& produto, const QString& qtd) {
        f.edProduto->setText(produto);
        f.edQtd->setText(qtd);
        QTest::keyClick(f.edQtd, Qt::Key_Return);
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

// The order editor and the sales list through their windows, driven by keys:
// a line typed as "2*barcode", the order saved with F2, then cancelled from
// the list with F4, its stock back.
#include "sales/pedido/LojaDoPedido.h"
#include "sales/telas/TelasOrcamento.h"
#include "sales/telas/TelasPedido.h"
#include "sales/telas/CadastrosDosEditores.h"
#include "ui/kit/Botao.h"

#include "core/dialogs/Dialogo.h"
#include "ui/grid/Grade.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

bool TestesPrecisamDeTela() { return true; }

namespace {
class TelasPedido : public TesteLojaDoPedido {
protected:
    void SetUp() override {
        TesteLojaDoPedido::SetUp();
        Sql("update or insert into VENDAS_TERMINAIS (NOME, EH_CAIXA) values ('CAIXA-01', 'N') matching (NOME)");
        Sql("insert into CONTAS (CODIGO, DESCRICAO, TIPO, ID_USUARIO, SITUACAO, LOTE) values (3, 'CAIXA 01', 'C', 1, 'A', 7)");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            return TRespostaDialogo{static_cast<int>(std::max<qsizetype>(0, p.botoes.indexOf(QStringLiteral("Sim")))), {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteLojaDoPedido::TearDown();
    }
    QStringList dialogos;
};
}  // namespace

TEST_F(TelasPedido, ItemPeloTecladoGravarECancelarPelaLista) {
    int venda = 0;
    {
        TfrmCadvenda tela(*dados, 0);
        tela.show();
        venda = tela.Venda();
        ASSERT_GT(venda, 0);
        QTest::keyClicks(tela.EdtProdutoP, QStringLiteral("2*7890000000001"));
        QTest::keyClick(tela.EdtProdutoP, Qt::Key_Return);
        EXPECT_EQ(tela.edtQtdP->text(), "2");
        EXPECT_EQ(tela.edtPrecoP->text(), "10,00");
        QTest::keyClick(tela.edtQtdP, Qt::Key_Return);
        QTest::keyClick(tela.edtPrecoP, Qt::Key_Return);
        EXPECT_EQ(RealD(1), 98);
        EXPECT_EQ(tela.lblTotal->text(), "20,00");
        QTest::keyClick(&tela, Qt::Key_F2);
        EXPECT_TRUE(dialogos.contains(QStringLiteral("Pronto | Venda Gravada com Sucesso!!"))) << dialogos.join('\n').toStdString();
    }
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || FK_CAIXA || '|' || LOTE from VENDAS_MASTER where CODIGO = %1")
                        .arg(venda)),
              "G|3|7");

    TfrmPedidoVenda lista(*dados, QStringLiteral("MnListadeVendas"));
    lista.show();
    ASSERT_EQ(lista.grade->model()->rowCount(), 1);
    EXPECT_EQ(lista.lbContagem->text(), "1 venda");
    lista.grade->selectRow(0);
    QTest::keyClick(&lista, Qt::Key_F4);
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Pronto | Pedido de Venda Cancelado Com Sucesso!"))) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "C");
    EXPECT_EQ(RealD(1), 100);
}

TEST_F(TelasPedido, OrcamentoPeloCodigoDeBarrasEFinalizado) {
    int codigo = 0;
    {
        TfrmCadOrcamento tela(*dados, 0, false);
        tela.show();
        codigo = tela.Codigo();
        QTest::keyClicks(tela.edtCliente, QStringLiteral("maria"));
        QTest::keyClicks(tela.edtBarra, QStringLiteral("3*7890000000001"));
        QTest::keyClick(tela.edtBarra, Qt::Key_Return);
        EXPECT_EQ(tela.lblTotal->text(), "24,00");
        QTest::keyClick(&tela, Qt::Key_F3);
    }
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || CLIENTE || '|' || TOTAL from ORCAMENTO where CODIGO = %1")
                        .arg(codigo)),
              "F|MARIA|24.00");
}

// F6/F8 open a new product's register and F7/F9 a new person's, from the order
// and from the quote; the quote's only for users who see those registers.
TEST_F(TelasPedido, CadastrosPelasTeclasDosEditores) {
    auto aberta = [](QWidget& tela, Qt::Key tecla) {
        QString classe;
        QTimer::singleShot(0, [&classe] {
            if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget()); w && w->objectName() != "frmCadvenda" &&
                                                                                    w->objectName() != "frmCadOrcamento") {
                classe = QString::fromLatin1(w->metaObject()->className());
                w->reject();
            }
        });
        QTest::keyClick(&tela, tecla);
        QApplication::processEvents();
        return classe;
    };
    {
        TfrmCadvenda pedido(*dados, 0);
        pedido.show();
        const std::pair<Qt::Key, const char*> casos[] = {
            {Qt::Key_F6, "TFrmCadProduto"}, {Qt::Key_F7, "TfrmCadPessoa"}, {Qt::Key_F8, "TFrmCadProduto"}, {Qt::Key_F9, "TfrmCadPessoa"}};
        for (const auto& [tecla, classe] : casos) EXPECT_EQ(aberta(pedido, tecla), classe) << tecla;
        EXPECT_TRUE(pedido.Cadastros().btnProdutos->isEnabled()) << "o botao volta depois do cadastro";
    }
    dados->vLiberaProduto = false;
    dados->vLiberaPessoa = true;
    TfrmCadOrcamento orcamento(*dados, 0, false);
    orcamento.show();
    EXPECT_FALSE(orcamento.Cadastros().btnProdutos->isVisible());
    EXPECT_TRUE(orcamento.Cadastros().btnPessoas->isVisible());
    EXPECT_EQ(aberta(orcamento, Qt::Key_F8), "") << "sem permissao de produtos";
    EXPECT_EQ(aberta(orcamento, Qt::Key_F9), "TfrmCadPessoa");
}

// The price field follows "Caixa rápido" and "Não deixar mudar o preço no caixa".
TEST_F(TelasPedido, PrecoEditavelConformeOCaixaRapido) {
    const struct {
        const char *rapido, *bloquear;
        bool somenteLeitura;
    } casos[] = {{"N", "S", false}, {"S", "S", true}, {"S", "N", false}};
    for (const auto& k : casos) {
        Sql(QStringLiteral("update EMPRESA set CAIXA_RAPIDO = '%1', BLOQUEAR_PRECO = '%2' where CODIGO = 1").arg(k.rapido, k.bloquear));
        TfrmCadvenda tela(*dados, 0);
        EXPECT_EQ(tela.edtPrecoP->isReadOnly(), k.somenteLeitura) << k.rapido << k.bloquear;
        EXPECT_FALSE(tela.edtQtdP->isReadOnly());
    }
}

// Del in a field (the product field has the focus) deletes the current line
// after the question, its stock back.
TEST_F(TelasPedido, DelNoCampoExcluiOItem) {
    TfrmCadvenda tela(*dados, 0);
    tela.show();
    QTest::keyClicks(tela.EdtProdutoP, QStringLiteral("2*7890000000001"));
    QTest::keyClick(tela.EdtProdutoP, Qt::Key_Return);
    QTest::keyClick(tela.edtQtdP, Qt::Key_Return);
    QTest::keyClick(tela.edtPrecoP, Qt::Key_Return);
    ASSERT_EQ(RealD(1), 98);
    tela.EdtProdutoP->setFocus();
    QTest::keyClick(tela.EdtProdutoP, Qt::Key_Delete);
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Confirmação | Deseja Excluir Produto?"))) << dialogos.join('\n').toStdString();
    EXPECT_EQ(RealD(1), 100);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from VENDAS_DETALHE where FKVENDA = %1").arg(tela.Venda())), "0");
}

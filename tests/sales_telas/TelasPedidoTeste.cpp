// The order editor and the sales list through their windows, driven by keys:
// a line typed as "2*barcode", the order saved with F2, then cancelled from
// the list with F4, its stock back.
#include "sales/pedido/LojaDoPedido.h"
#include "sales/telas/TelasOrcamento.h"
#include "sales/telas/TelasPedido.h"

#include "core/dialogs/Dialogo.h"
#include "ui/grid/Grade.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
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

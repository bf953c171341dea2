// The money of a back-office order paid in cash on a register computer: it is
// not a cash-book row of its own but the register's movement of its shift,
// which the register's closing books into the cash book with the till's sales.
#include "sales/pedido/LojaDoPedido.h"
#include "sales/pedido/PedidoVenda.h"

#include "checkout/FechamentoVenda.h"
#include "pos/CaixaPDV.h"
#include "pos/ResumoCaixa.h"

#include <gtest/gtest.h>

namespace {
class DinheiroDoPedido : public TesteLojaDoPedido {
protected:
    void SetUp() override {
        TesteLojaDoPedido::SetUp();
        Sql("update EMPRESA set ID_CAIXA_GERAL = 10, ID_PLANO_ABERTURA = 5, ID_PLANO_VENDA = 6, EXIBE_RESUMO_CAIXA = 'S' "
            "where CODIGO = 1");
        Sql("update or insert into PLANO (CODIGO, DC, DESCRICAO) values (5, 'D', 'ABERTURA') matching (CODIGO)");
        Sql("update or insert into PLANO (CODIGO, DC, DESCRICAO) values (6, 'C', 'VENDAS') matching (CODIGO)");
        Sql("delete from CONTAS");
        Sql("insert into CONTAS (CODIGO, EMPRESA, DESCRICAO, TIPO, SITUACAO, ATIVO) values (3, 1, 'CAIXA 01', 'S', 'F', 'S')");
        Sql("insert into CONTAS (CODIGO, EMPRESA, DESCRICAO, TIPO, SITUACAO, ATIVO) values (10, 1, 'CAIXA GERAL', 'C', 'F', 'S')");
        Sql("delete from FORMA_PAGAMENTO");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, FKCONTADESTINO) values "
            "(1, 'DINHEIRO', 'D', 'X', 'S', 10)");
        Sql("update or insert into VENDAS_TERMINAIS (NOME, EH_CAIXA, TIPOFECHAMENTO, MEIAFOLHA) values "
            "('CAIXA-01', 'S', '0', 'N') matching (NOME)");
        dados->idUsuario = 1;
        dados->vUsuario = QStringLiteral("CAIXA");
        dados->eSupervisor = true;
        dados->nometerminal = QStringLiteral("CAIXA-01");
        dados->tela = PedidoVenda::kTela;
    }
};
}  // namespace

TEST_F(DinheiroDoPedido, PagoEmDinheiroEntraNoCaixaDoTurnoEOFechamentoLancaNoLivroCaixa) {
    // The order screen opens the register out of the till, as its cash opening does.
    ASSERT_EQ(AbrirCaixaPelaTela(*dados, TCaixaParaAbrir{3, QStringLiteral("CAIXA 01")}, QStringLiteral("100,00")),
              std::optional<TAberturaCaixa>(TAberturaCaixa::Aberto));
    ASSERT_TRUE(PedidoVenda::ConferirTerminal(*dados));
    ASSERT_TRUE(dados->TerminalCaixa);
    ASSERT_TRUE(PedidoVenda::ConferirCaixaAberto(*dados));
    const int lote = dados->Lote;
    ASSERT_GT(lote, 0);

    const int venda = PedidoVenda::InserirPedido(*dados, 1);
    ASSERT_TRUE(PedidoVenda::LancarItem(*dados, venda, Achar(QStringLiteral("7890000000001")), D("2"), D("10")).Aceito);
    PedidoVenda::GravarTotaisDoPedido(*dados, venda);
    // The payment screen's cash line (25,00 given, 5,00 change), then its closing on a register computer.
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, TROCO, SITUACAO) values "
                       "(%1, %1, 1, 'D', 25, 5, 'F')")
            .arg(venda));
    FecharVendaMaster(*dados, venda, QStringLiteral("N"));

    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || TOTAL from VENDAS_MASTER where CODIGO = %1").arg(venda)), "F|20.00");
    EXPECT_EQ(Texto(QStringLiteral("select ID_CONTA_CAIXA || '|' || LOTE || '|' || ENTRADA from CONTAS_MOVIMENTO where FKVENDA = %1")
                        .arg(venda)),
              QStringLiteral("3|%1|20.00").arg(lote));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA where DOC = 'CX.3'")), "0") << "nada no livro antes do fechamento";

    TResumoCaixa resumo(*dados, TurnoAtual(*dados, 1, lote), 1, false);
    resumo.MontarResumo();
    resumo.Contado = D("120");
    ASSERT_EQ(resumo.Finalizar(0), TResultadoFechamento::Fechado);
    EXPECT_EQ(Texto("select FKCONTA || '/' || cast(sum(ENTRADA) as numeric(15,2)) from CAIXA where DOC = 'CX.3' group by FKCONTA"),
              "10/20.00");
}

// The back office's sale, through the real program: the sales list from its
// header shortcut, a new order with its register opened on the way, a line
// typed as "2*barcode", the order saved with F2 and then cancelled from the
// list with F4, its stock back.
#include "jornada/LojaDaJornada.h"

namespace {
class JornadaPedido : public Jornada {
protected:
    void NovoPedido() {
        jornada->Clicar("SpeedButton8");
        jornada->Esperar("a lista de vendas", [&] { return jornada->Texto("lbContagem") == "0 vendas"; });
        jornada->Foto("lista-de-vendas");
        jornada->Clicar("edtLoc");
        jornada->Tecla("F2");
        jornada->ClicarBotao("Abrir o caixa");
        ASSERT_TRUE(jornada->EsperarJanela("frmAbreCaixa"));
        jornada->Preencher("edtValor", "100,00");
        jornada->Clicar("btAbrir");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadvenda"));
        jornada->Clicar("EdtProdutoP");
        jornada->Digitar("2*7891000100103");
        jornada->Tecla("Return");
        jornada->Esperar("o preco do produto", [&] { return jornada->Texto("edtPrecoP") == "2,50"; });
        jornada->Tecla("Return");
        jornada->Tecla("Return");
        jornada->Esperar("a linha do pedido", [&] { return jornada->Texto("lblTotal") == "5,00"; });
        jornada->Foto("pedido");
        jornada->Tecla("F2");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("o pedido gravado", [&] { return jornada->Texto("titulo") == "Pronto"; });
        jornada->ClicarBotao("Entendi");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a lista com o pedido", [&] { return jornada->Texto("lbContagem") == "1 venda"; });
        EXPECT_EQ(Valor("select SITUACAO || '/' || cast(TOTAL as numeric(15,2)) from VENDAS_MASTER where TELA = 'PVENDA'"), "G/5.00");
        EXPECT_EQ(Valor("select cast(QTD_ATUAL as integer) from PRODUTO where CODBARRA = '7891000100103'"), "8");
    }
    void CancelarPedido() {
        jornada->Clicar("edtLoc");
        jornada->Tecla("F4");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("o pedido cancelado", [&] { return jornada->Texto("titulo") == "Pronto"; });
        jornada->Foto("pedido-cancelado");
        jornada->ClicarBotao("Entendi");
        EXPECT_EQ(Valor("select SITUACAO from VENDAS_MASTER where TELA = 'PVENDA'"), "C");
        EXPECT_EQ(Valor("select cast(QTD_ATUAL as integer) from PRODUTO where CODBARRA = '7891000100103'"), "10");
    }
};
}  // namespace

TEST_F(JornadaPedido, PedidoGravadoECanceladoComOEstoqueDeVolta) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },     [&] { Configurar(); }, [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); },   [&] { NovoPedido(); }, [&] { CancelarPedido(); },
    };
    try {
        for (const auto& etapa : etapas) {
            etapa();
            if (HasFailure()) return;
        }
    } catch (const TJornada::TParada&) {
        return;
    }
}

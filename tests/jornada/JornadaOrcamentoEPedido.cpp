// Quotes and orders through the real program: a quote typed in the quote list
// (customer, "2*barcode", a line typed in its grid) and finished with F3, its print choice opened and
// closed; then, from the sales list, an order typed, taken to the payment
// screen with F3 and paid in cash, and cancelled with F4: its money and its
// stock back; last, the till's F5 imports the finished quote.
#include "jornada/LojaDaJornada.h"

namespace {
class JornadaOrcamentoEPedido : public Jornada {
protected:
    void OrcamentoFinalizado() {
        jornada->Menu({"MnVendas", "MnOrcamento"});
        jornada->Esperar("a lista de orcamentos", [&] { return jornada->Texto("lbContagem") == QString::fromUtf8("0 orçamentos em todos"); });
        jornada->Foto("lista-de-orcamentos");
        jornada->Clicar("edtLoc");
        jornada->Tecla("F2");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadOrcamento"));
        jornada->Clicar("edtCliente");
        jornada->Digitar("MARIA DAS DORES");
        // Nobody has that name: the customer list stays empty and Tab leaves the name typed freely.
        jornada->Esperar("a lista de clientes", [&] { return jornada->Existe("lstClientes"); });
        jornada->Foto("lista-de-clientes-do-orcamento");
        jornada->Tecla("Tab");
        jornada->Clicar("edtBarra");
        jornada->Digitar("2*7891000100103");
        jornada->Tecla("Return");
        jornada->Esperar("a linha do orcamento", [&] { return jornada->Texto("lblTotal") == "5,00"; });
        // A second line typed in the grid: Insert opens it, the first letters
        // of the description filter the product list and Enter takes its first.
        jornada->Clicar("grdItensO");
        jornada->Tecla("Insert");
        jornada->Digitar("bisc");
        jornada->Foto("produto-digitado-na-grade");
        jornada->Tecla("Return");
        jornada->Esperar("a linha digitada na grade", [&] { return jornada->Texto("lblTotal") == "9,90"; });
        EXPECT_EQ(Valor("select list(DESCRICAO || ':' || cast(QTD as integer) || 'x' || PRECO, ' ') from (select * from "
                        "ORCAMENTO_ITEM order by ITEM)"),
                  "AGUA MINERAL 500ML:2x2.50 BISCOITO MAIZENA 200G:1x4.90");
        jornada->Foto("orcamento");
        jornada->Tecla("F3");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("o orcamento na lista", [&] { return jornada->Texto("lbContagem") == QString::fromUtf8("1 orçamento em todos"); });
        EXPECT_EQ(Valor("select SITUACAO || '/' || CLIENTE || '/' || cast(TOTAL as numeric(15,2)) from ORCAMENTO"),
                  "F/MARIA DAS DORES/9.90");
        // F6: the print choice, its two cards; Esc closes it with nothing printed.
        jornada->Clicar("edtLoc");
        jornada->Tecla("F6");
        ASSERT_TRUE(jornada->EsperarJanela("JanelaImpressao"));
        jornada->Foto("escolha-da-impressao");
        jornada->Tecla("Escape");
        ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
    }

    void PedidoPagoECancelado() {
        jornada->Clicar("SpeedButton8");
        jornada->Esperar("a lista de vendas", [&] { return jornada->Texto("lbContagem") == "0 vendas"; });
        jornada->Clicar("edtLoc");
        jornada->Tecla("F2");
        jornada->ClicarBotao("Abrir o caixa");
        ASSERT_TRUE(jornada->EsperarJanela("frmAbreCaixa"));
        jornada->Preencher("edtValor", "100,00");
        jornada->Clicar("btAbrir");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadvenda"));
        jornada->Clicar("EdtProdutoP");
        jornada->Digitar("3*7891000100103");
        jornada->Tecla("Return");
        jornada->Esperar("o preco do produto", [&] { return jornada->Texto("edtPrecoP") == "2,50"; });
        jornada->Tecla("Return");
        jornada->Tecla("Return");
        jornada->Esperar("a linha do pedido", [&] { return jornada->Texto("lblTotal") == "7,50"; });
        EXPECT_EQ(Valor("select cast(QTD_ATUAL as integer) from PRODUTO where CODBARRA = '7891000100103'"), "7");
        jornada->Foto("pedido-para-pagar");
        jornada->Tecla("F3");
        ASSERT_TRUE(jornada->EsperarJanela("frmFechaVenda"));
        jornada->Foto("pagamento-do-pedido");
        jornada->Esperar("o total do pedido", [&] { return jornada->Texto("rotTotal") == "7,50"; });
        jornada->Preencher("edtValorPgto", "10,00");
        jornada->Clicar("cartaoFpg1");
        jornada->Esperar("o troco", [&] { return jornada->Texto("edtValorPgto") == "2,50"; });
        jornada->Clicar("edtValorPgto");
        jornada->Tecla("Return");
        // The payment concluded, the order closes without a fiscal document
        // and, asked what to do with its paper, without printing.
        jornada->Esperar("a pergunta do pedido", [&] { return jornada->Texto("mensagem").contains("O que fazer com o pedido?"); });
        jornada->Foto("pedido-pago");
        jornada->ClicarBotao("Sem imprimir");
        const QString situacao = QStringLiteral("select max(SITUACAO) from VENDAS_MASTER where TELA = 'PVENDA' and SITUACAO in ('F', 'G')");
        jornada->Esperar("o pedido fechado", [&] { return jornada->Texto("titulo") == "Pronto" || Valor(situacao) == "F"; });
        if (jornada->Texto("titulo") == "Pronto") jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("frmCadvenda"));
        const QString venda = Valor("select max(CODIGO) from VENDAS_MASTER where TELA = 'PVENDA' and SITUACAO in ('F', 'G')");
        // The sale is finished with its payment lines (cash 10,00, change 2,50).
        EXPECT_EQ(Valor("select cast(sum(VALOR) as numeric(15,2)) || '/' || (select cast(TROCO as numeric(15,2)) from "
                        "VENDAS_MASTER where CODIGO = " + venda + ") from VENDAS_FPG where VALOR > 0 and VENDAS_MASTER = " + venda),
                  "10.00/2.50");
        const QString dinheiroDaVenda = "select (select count(*) from CAIXA where FKVENDA = " + venda +
                                        ") + (select count(*) from CRECEBER where FK_VENDA = " + venda +
                                        ") + (select count(*) from CONTAS_MOVIMENTO where FKVENDA = " + venda + ") from RDB$DATABASE";
        EXPECT_EQ(Valor("select SITUACAO from VENDAS_MASTER where CODIGO = " + venda), "F");
        // The cash is the register's movement of its shift; the closing books it in the cash book.
        EXPECT_EQ(Valor("select cast(ENTRADA as numeric(15,2)) || '/' || (select count(*) from CONTAS c where c.CODIGO = "
                        "m.ID_CONTA_CAIXA and c.SITUACAO = 'A' and c.LOTE = m.LOTE) from CONTAS_MOVIMENTO m where FKVENDA = " + venda),
                  "7.50/1");
        jornada->Tecla("Escape");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a lista com a venda", [&] { return jornada->Texto("lbContagem") == "1 venda"; });
        jornada->Foto("lista-com-a-venda");
        jornada->Clicar("edtLoc");
        jornada->Tecla("F4");
        jornada->ClicarBotao("Sim");
        jornada->Esperar("a venda cancelada", [&] { return jornada->Texto("titulo") == "Pronto"; });
        jornada->Foto("venda-cancelada");
        jornada->ClicarBotao("Entendi");
        EXPECT_EQ(Valor("select SITUACAO from VENDAS_MASTER where CODIGO = " + venda), "C");
        EXPECT_EQ(Valor("select cast(QTD_ATUAL as integer) from PRODUTO where CODBARRA = '7891000100103'"), "10");
        EXPECT_EQ(Valor(dinheiroDaVenda), "0") << "nada do dinheiro da venda ficou no caixa ou a receber";
    }

    // The till's F5 brings the finished quote into its sale: the quote becomes imported ('I').
    void OrcamentoImportadoNoCaixa() {
        jornada->Menu({"MnVendas", "MnPDV"});
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
        jornada->Clicar("EdtProdutoP");
        jornada->Tecla("F5");
        ASSERT_TRUE(jornada->EsperarJanela("frmImportarPDV"));
        jornada->Foto("importar-no-caixa");
        jornada->Tecla("F3");
        ASSERT_TRUE(jornada->EsperarJanela("frmImportar"));
        jornada->Esperar("o orcamento para importar", [&] { return jornada->Texto("lblQuantidade") == QString::fromUtf8("1 orçamento na lista"); });
        jornada->Foto("orcamento-para-importar");
        jornada->Tecla("F3");
        jornada->Esperar("a importacao", [&] { return jornada->Texto("titulo") == "Pronto"; });
        jornada->ClicarBotao("Entendi");
        ASSERT_TRUE(jornada->EsperarJanela("FrmPDV"));
        jornada->Foto("caixa-com-o-orcamento");
        EXPECT_EQ(Valor("select SITUACAO from ORCAMENTO"), "I");
        EXPECT_EQ(Valor("select list(cast(QTD as integer), ' ') from (select d.QTD from VENDAS_DETALHE d join VENDAS_MASTER m on "
                        "m.CODIGO = d.FKVENDA where m.FKORCAMENTO = (select max(CODIGO) from ORCAMENTO) order by d.ITEM)"),
                  "2 1");
    }
};
}  // namespace

TEST_F(JornadaOrcamentoEPedido, OrcamentoFinalizadoEPedidoPagoECancelado) {
    const std::vector<std::function<void()>> etapas = {
        [&] { PrimeiraExecucao(); }, [&] { Entrar(); },   [&] { Configurar(); },          [&] { Reiniciar(); },
        [&] { ImportarIBPT(); },     [&] { Produtos(); }, [&] { OrcamentoFinalizado(); }, [&] { PedidoPagoECancelado(); },
        [&] { OrcamentoImportadoNoCaixa(); },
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

// A few printed reports from the menu over the shop's first sales: the sales
// of a customer, the cash book and the best sellers, each dialog filled with
// clicks and keys and its report shown; then the same customer's sales from
// the person list's F8.
#include "jornada/JornadaRelatoriosImpressos.h"

namespace {
class JornadaRelatoriosImpressos : public JornadaImpressos {};

TEST_F(JornadaRelatoriosImpressos, VendasDoClienteLivroCaixaMaisVendidosEVendasPeloF8) {
    Etapas({
        [&] { PrimeiraExecucao(); },
        [&] { MovimentoDoMes(); },
        [&] { Entrar(); },
        [&] {
            ImprimirDoMenu({"MnRelatorios", "Vendas1", "MnHistoricodeVendas"}, "FrmParametros",
                           [&] {
                               jornada->Escolher("cpCliente", "MARIA DA JORNADA");
                               jornada->Marcar("chkPeriodo", true);
                           },
                           "vendas-do-cliente", {"Vendas por Cliente", "Cliente: MARIA DA JORNADA", "901"});
        },
        [&] {
            ImprimirDoMenu({"MnRelatorios", "Financeiro1", "MnRelatoriodeLivroCaixa"}, "frmParCaixa",
                           [&] { jornada->Marcar("chkPeriodo", true); }, "livro-caixa",
                           {"Livro Caixa", "SUPRIMENTO DA JORNADA", "COFRE DA JORNADA"});
        },
        [&] {
            ImprimirDoMenu({"MnRelatorios", "Produtos1", "MnProdutosMaisVendidos"}, "frmParProduto",
                           [&] { jornada->Preencher("edtQtd", "5"); }, "mais-vendidos", {"5 PRODUTOS MAIS VENDIDOS", "CAFE 500G"});
        },
        [&] {
            jornada->Menu({"MnPessoas", "MnContatos"});
            jornada->Widget("edBusca");
            jornada->Preencher("edBusca", "MARIA DA");
            jornada->Foto("pessoas");
            jornada->Tecla("F8");
            ASSERT_TRUE(jornada->EsperarJanela("FrmParametros"));
            EXPECT_EQ(jornada->Texto("cpCliente"), QStringLiteral("MARIA DA JORNADA"));
            jornada->Marcar("chkPeriodo", true);
            jornada->Foto("vendas-pelo-f8");
            jornada->Tecla("F4");
            ASSERT_TRUE(jornada->EsperarJanela("TfrmVisualizadorHtml"));
            EXPECT_TRUE(UltimoRelatorio().contains("Cliente: MARIA DA JORNADA"));
            jornada->Tecla("Escape");
            ASSERT_TRUE(jornada->EsperarJanela("FrmParametros"));
            jornada->Tecla("Escape");
            ASSERT_TRUE(jornada->EsperarJanela("frmPrincipal"));
        },
    });
    if (HasFailure()) return;
    EXPECT_EQ(jornada->Erros(), QStringList());
}
}  // namespace

// A few printed reports from the menu over the shop's first sales: the sales
// of a customer, the cash book and the best sellers, each dialog filled with
// clicks and keys and its report shown.
#include "jornada/JornadaRelatoriosImpressos.h"

namespace {
class JornadaRelatoriosImpressos : public JornadaImpressos {};

TEST_F(JornadaRelatoriosImpressos, VendasDoClienteLivroCaixaEMaisVendidos) {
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
    });
    if (HasFailure()) return;
    EXPECT_EQ(jornada->Erros(), QStringList());
}
}  // namespace

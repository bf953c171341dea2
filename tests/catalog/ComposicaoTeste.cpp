// The components of a kit and the kit's cost and price that follow them.
#include "catalog/BaseEstoque.h"
#include "catalog/ComposicaoProduto.h"

#include <gtest/gtest.h>

namespace {
class Composicao : public TesteEstoque {};

// The kit costs what its components cost (not their sale prices marked up
// again), and losing its last component leaves its sale price alone.
TEST_F(Composicao, CustoEPrecoDoKitSeguemOsComponentes) {
    Produto(1, "0", "null", {"PR_VENDA=3.00", "PR_CUSTO=2.00"});
    Produto(2, "0", "null", {"PR_VENDA=4.50", "PR_CUSTO=3.00"});
    Produto(10, "0", "null", {"COMPOSICAO='S'", "MARGEM=20"});
    GravarComponenteKit(*dados, 10, 1, Q("2"));
    GravarComponenteKit(*dados, 10, 2, Q("1"));
    EXPECT_EQ(Texto("select PR_CUSTO || '|' || PR_VENDA from PRODUTO where CODIGO = 10"), "7.00|8.40");
    ExcluirComponenteKit(*dados, 10, 1);
    EXPECT_EQ(Texto("select PR_CUSTO || '|' || PR_VENDA from PRODUTO where CODIGO = 10"), "3.00|3.60");
    ExcluirComponenteKit(*dados, 10, 2);
    EXPECT_EQ(Texto("select PR_CUSTO || '|' || PR_VENDA from PRODUTO where CODIGO = 10"), "0.00|3.60");
}

TEST_F(Composicao, Recusas) {
    Produto(1, "0");
    Produto(10, "0", "null", {"COMPOSICAO='S'"});
    Produto(11, "0", "null", {"COMPOSICAO='S'"});
    struct Caso {
        int componente;
        const char* qtd;
        const char* mensagem;
    } casos[] = {
        {10, "1", "O componente nao pode ser o proprio produto (auto-referencia)."},
        {1, "0", "Informe uma quantidade maior que zero para o componente."},
        {11, "1", "O componente tambem e uma composicao (kit). Nao e permitido kit dentro de kit."},
    };
    for (const Caso& c : casos) {
        try {
            GravarComponenteKit(*dados, 10, c.componente, Q(c.qtd));
            ADD_FAILURE() << c.mensagem;
        } catch (const Excecao& e) {
            EXPECT_EQ(e.Mensagem(), QLatin1String(c.mensagem));
        }
    }
    EXPECT_EQ(Texto("select count(*) from PRODUTO_COMPOSICAO"), "0");
}
}  // namespace

// The price grid: the sale price from purchase price, costs and margin, the
// refusal of a purchase price above the sale price, and a row written by its
// price columns only.
#include "catalog/AjustePrecos.h"
#include "catalog/BaseEstoque.h"
#include "platform/base/Relogio.h"

#include <gtest/gtest.h>

namespace {
class AjustePrecos : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteEstoque::TearDown();
    }
};

TEST_F(AjustePrecos, CompraCustosEMargemDaoOPrecoDeVenda) {
    TLinhaPreco l{1, Q("10"), Q("10"), Decimal(), Q("50"), Decimal()};
    RecalcularLinhaPreco(l);
    EXPECT_EQ(l.PrCusto2, Q("11.00"));
    EXPECT_EQ(l.PrVenda, Q("16.50"));
    TLinhaPreco semMargem{1, Q("10"), Q("20"), Decimal(), Decimal(), Decimal()};
    RecalcularLinhaPreco(semMargem);
    EXPECT_EQ(semMargem.PrVenda, Q("12.00")) << "sem margem a venda e o custo novo";
}

TEST_F(AjustePrecos, ValoresOuCalculoAlemDaColunaRecusados) {
    struct Caso {
        const char *compra, *custos, *margem;
    } casos[] = {{"999999999", "999999999", "999999999"}, {"999999999", "10", "10"}, {"-1", "10", "10"}, {"10", "1e10", "0"}};
    for (const Caso& c : casos) {
        TLinhaPreco l{1, Q(c.compra), Q(c.custos), Q("7"), Q(c.margem), Q("8")};
        EXPECT_FALSE(RecalcularLinhaPreco(l).isEmpty()) << c.compra << " " << c.custos << " " << c.margem;
        EXPECT_EQ(l.PrCusto2, Q("7")) << "a linha fica como estava";
        EXPECT_EQ(l.PrVenda, Q("8"));
    }
}

TEST_F(AjustePrecos, GravaSoOsPrecosEUmaVendaDoMeioFica) {
    Produto(1, "10", "null", {"PR_CUSTO=10", "PR_VENDA=15", "ATIVO='S'"});
    TLinhaPreco l{1, Q("10"), Q("10"), Decimal(), Q("50"), Decimal()};
    RecalcularLinhaPreco(l);
    // A till sells 3 while the row is being edited.
    Sql("update PRODUTO set QTD_ATUAL = QTD_ATUAL - 3 where CODIGO = 1");
    EXPECT_TRUE(GravarLinhaPreco(*dados, l, Q("15")).isEmpty());
    EXPECT_EQ(Texto("select PR_CUSTO2 || ' ' || PR_VENDA || ' ' || DATA_PRECO from PRODUTO where CODIGO = 1"),
              "11.00 16.50 2026-06-15");
    EXPECT_EQ(RealD(1), 7) << "a grade nao escreve o saldo lido antes";
    Sql("update PRODUTO set DATA_PRECO = null where CODIGO = 1");
    EXPECT_TRUE(GravarLinhaPreco(*dados, l, Q("16.50")).isEmpty());
    EXPECT_EQ(Texto("select coalesce(DATA_PRECO, 'sem') from PRODUTO where CODIGO = 1"), "sem") << "venda igual nao carimba";
}

TEST_F(AjustePrecos, CompraAcimaDaVendaRecusada) {
    Produto(1, "0", "null", {"PR_CUSTO=10", "PR_VENDA=15", "ATIVO='S'"});
    TLinhaPreco l{1, Q("10"), Decimal(), Q("10"), Decimal(), Q("9")};
    EXPECT_FALSE(GravarLinhaPreco(*dados, l, Q("15")).isEmpty());
    l.PrVenda = Q("-1");
    EXPECT_FALSE(GravarLinhaPreco(*dados, l, Q("15")).isEmpty());
    EXPECT_EQ(Texto("select PR_VENDA from PRODUTO where CODIGO = 1"), "15.00");
}

TEST_F(AjustePrecos, BuscaPorColuna) {
    Produto(1, "0", "null", {"ATIVO='S'", "REFERENCIA='REF-9'", "CODBARRA='789100'"});
    Produto(2, "0", "null", {"ATIVO='N'"});
    Produto(3, "0", "null", {"ATIVO='S'"});
    auto contar = [&](TColunaBuscaPreco c, const char* t) {
        auto q = ConsultaAjustePrecos(*dados, c, QLatin1String(t));
        q->Abrir();
        q->LerMais(1000);
        return q->Linhas();
    };
    EXPECT_EQ(contar(TColunaBuscaPreco::Descricao, ""), 2) << "so ativos";
    EXPECT_EQ(contar(TColunaBuscaPreco::Codigo, "3"), 1);
    EXPECT_EQ(contar(TColunaBuscaPreco::Codigo, "abc"), 0);
    EXPECT_EQ(contar(TColunaBuscaPreco::Referencia, "REF"), 1);
    EXPECT_EQ(contar(TColunaBuscaPreco::CodBarra, "7891"), 1);
    EXPECT_EQ(contar(TColunaBuscaPreco::Descricao, "P3"), 1);
}
}  // namespace

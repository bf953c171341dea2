// The unit cost of a purchase item and the percentage helpers.
#include "catalog/CustoEntrada.h"
#include "core/data/PrecosProduto.h"

#include <gtest/gtest.h>

namespace {
Decimal D(const char* v) { return *Decimal::Ler(QString::fromLatin1(v)); }

TEST(CustoEntrada, CustoUnitario) {
    TItemEntrada item;
    item.ValorProdutos = D("100.00");
    item.ValorIPI = D("10.00");
    item.ValorFrete = D("5.00");
    item.QuantidadeVenda = D("10");
    EXPECT_EQ(CustoUnitarioBase(item).ParaTexto(), "10.0000");
    // Tax and freight join only here: (100 + 10 + 5) / 10 = 11.5, while the base cost above is 100
    // / 10. Leaving the IPI out gives 105 / 10 = 10.5.
    EXPECT_EQ(CustoUnitarioEntrada(item, OpcoesCustoPadrao()).ParaTexto(), "11.5000");
    TOpcoesCustoEntrada semIpi;
    semIpi.IPIForaDoCusto = true;
    EXPECT_EQ(CustoUnitarioEntrada(item, semIpi).ParaTexto(), "10.5000");

    TOpcoesCustoEntrada icms;
    icms.CreditarICMS = true;
    // A credit of 500 against a cost of 115 is dropped whole, not cut down to the cost.
    item.ValorICMS = D("500");
    EXPECT_EQ(CustoUnitarioEntrada(item, icms).ParaTexto(), "11.5000") << "credito maior que o custo cai fora";

    item.ValorDesconto = D("150");
    EXPECT_EQ(CustoUnitarioBase(item).ParaTexto(), "10.0000") << "desconto maior que o valor e ignorado";
    // A quantity of zero gives a cost of zero instead of a division by zero.
    item.QuantidadeVenda = D("0");
    EXPECT_TRUE(CustoUnitarioBase(item).EhZero());
    EXPECT_TRUE(CustoUnitarioEntrada(item, OpcoesCustoPadrao()).EhZero());
}

TEST(CustoEntrada, PercentuaisERateio) {
    EXPECT_EQ(PercentualSobreCusto(D("10"), D("11.5")).ParaTexto(), "15.00");
    EXPECT_EQ(MargemSobreCusto(D("0"), D("20")).ParaTexto(), "0.00");
    EXPECT_EQ(ValorComPercentual(D("11.5"), D("40")).ParaTexto(), "16.10");
    // The share is 30 / 120 of 10, and a total of zero shares out nothing.
    EXPECT_EQ(RatearPorValor(D("30"), D("120"), D("10")).ParaTexto(), "2.50");
    EXPECT_TRUE(RatearPorValor(D("30"), D("0"), D("10")).EhZero());
    EXPECT_EQ(ArredondarCentavos(D("2.675")).ParaTexto(), "2.68");
    EXPECT_EQ(ArredondarCentavos(D("-2.675")).ParaTexto(), "-2.68");
    // Rounding goes through an intermediate step: 1.00499 becomes 1.005 and then 1.01, while
    // 1.00449 does not reach 1.005 and ends at 1.00.
    EXPECT_EQ(ArredondarCentavos(D("1.00499")).ParaTexto(), "1.01");
    EXPECT_EQ(ArredondarCentavos(D("1.00449")).ParaTexto(), "1.00");
}
}  // namespace

// The shop's own barcodes and the GS1 ranges that exist only inside a shop.
#include "core/data/Validacao.h"

#include <gtest/gtest.h>

TEST(CodigoBarras, DigitoEAN13DosDozePrimeiros) {
    EXPECT_EQ(DigitoEAN13(QStringLiteral("789100031550")), 7);
    EXPECT_EQ(DigitoEAN13(QStringLiteral("7891000315507")), 7);  // the 13th is ignored
    EXPECT_EQ(DigitoEAN13(QStringLiteral("000000000000")), 0);  // a multiple of 10 already
    EXPECT_EQ(DigitoEAN13(QStringLiteral("12345")), -1);
}

TEST(CodigoBarras, CodigosInternosSaoDaFaixaDeUsoInterno) {
    struct {
        qint64 codigo;
        const char* produto;
        const char* grade;
    } casos[] = {
        {1, "0400000000015", "0410000000014"},
        {42, "0400000000428", "0410000000427"},
        {123456789, "0401234567893", "0411234567892"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(GerarCodigoBarrasInterno(c.codigo), QLatin1String(c.produto));
        EXPECT_EQ(GerarCodigoBarrasGrade(c.codigo), QLatin1String(c.grade));
        EXPECT_TRUE(ValidaGTIN(QLatin1String(c.produto)));
        EXPECT_TRUE(CodigoDeCirculacaoRestrita(QLatin1String(c.produto)));
        EXPECT_TRUE(CodigoDeCirculacaoRestrita(QLatin1String(c.grade)));
    }
    EXPECT_NE(GerarCodigoBarrasInterno(12), GerarCodigoBarrasInterno(120));
}

// Real products of other countries and of Brazil are GTINs; only the ranges GS1
// keeps for inside a shop are not.
TEST(CodigoBarras, CirculacaoRestritaSoNasFaixasDaLoja) {
    struct {
        const char* codigo;
        bool restrito;
    } casos[] = {
        {"7770000000012", false},  // a product from a country whose prefix is 777
        {"7898888000426", false},  // a Brazilian manufacturer's code
        {"7891000315507", false},
        {"2012300000000", true},   // scale label
        {"0200000000015", true},
        {"0400000000015", true},
        {"00400000000015", true},  // the same as a GTIN-14
        {"0012345678905", false},  // a UPC-A as EAN-13
        {"SEM GTIN", false},
        {"", false},
    };
    for (const auto& c : casos) EXPECT_EQ(CodigoDeCirculacaoRestrita(QLatin1String(c.codigo)), c.restrito) << c.codigo;
}

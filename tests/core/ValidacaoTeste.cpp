/*
 * Checks the validators for product codes, taxpayer ids and 44-character access keys with fixed
 * inputs. The first two tests walk tables whose rows give an input and the verdict expected from
 * each function. The key tests go from cleaning typed text to splitting it into fields and
 * verifying its last digit.
 */
#include "core/data/Validacao.h"

#include <gtest/gtest.h>

TEST(Validacao, GtinConfereODigitoGs1) {
    struct Caso { const char* codigo; bool valido; };
    // 1234567895 ends in the right check digit (the weighted sum is 95, so 5) and is refused for
    // its ten-digit length alone.
    const Caso casos[] = {
        {"4006381333931", true},  {"7891000315507", true},  {"96385074", true},   {"036000291452", true},
        {"10012345678902", true}, {"4006381333932", false}, {"96385075", false},  {"1234567895", false},
        {"", false},              {"400638133393A", false}, {" 96385074", false}, {"123456789012345", false},
    };
    for (const auto& c : casos) EXPECT_EQ(ValidaGTIN(c.codigo), c.valido) << c.codigo;
    // Weights 3 and 1 alternate from the right: the sum is 89, and 1 more reaches 90.
    EXPECT_EQ(DigitoGTIN("400638133393"), 1);
    EXPECT_EQ(DigitoGTIN(""), -1);
}

TEST(Validacao, CpfECnpjComODigitoVerificador) {
    struct Caso { const char* doc; bool cpf; bool cnpj; bool documento; };
    const Caso casos[] = {
        {"52998224725", true, false, true},
        {"529.982.247-25", false, false, true},
        {"52998224724", false, false, false},
        {"11111111111", false, false, false},
        {"11222333000181", false, true, true},
        {"11.222.333/0001-81", false, false, true},
        {"11222333000182", false, false, false},
        // The alphanumeric CNPJ, published example, also typed in lower case.
        {"12ABC34501DE35", false, true, true},
        {"12.ABC.345/01DE-35", false, false, true},
        {" 12abc34501de35 ", false, true, true},
        {"12ABC34501DE36", false, false, false},
        {"12ABC34501DE3A", false, false, false},
        {"12ÁBC34501DE35", false, false, false},
        // Fourteen equal digits are refused even where the digits would check.
        {"00000000000000", false, false, false},
        {"11111111111111", false, false, false},
        {"1122233300018", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(CpfValido(QString::fromUtf8(c.doc)), c.cpf) << c.doc;
        EXPECT_EQ(CnpjValido(QString::fromUtf8(c.doc)), c.cnpj) << c.doc;
        // Takes the usual punctuation that both strict checks above refuse, but still verifies the
        // digits.
        EXPECT_EQ(DocumentoValido(QString::fromUtf8(c.doc)), c.documento) << c.doc;
    }
}

TEST(Validacao, ChaveDigitadaMantemLetrasSoNoCnpjDoEmitente) {
    // Dropped separators take no position, so the letters still land between 7 and 18 and come out
    // in upper case.
    EXPECT_EQ(SoCaracteresDaChave("3524 0512ab c34501de3555-0010000012341000012344"),
              "35240512ABC34501DE3555001000001234100001234" "4");
    // A letter before position 7 or after 18 is dropped; punctuation too.
    EXPECT_EQ(SoCaracteresDaChave("A35B2405.1122233300018-1X"), "3524051122233300018" "1");
    // Only five digits were kept, so the next position is 6 and no letter fits.
    EXPECT_EQ(SoCaracteresDaChave("35240ABC"), "35240");
    // Twelve letters fill positions 7 to 18; m to p would fall on 19 and are dropped, leaving that
    // place to the 7.
    EXPECT_EQ(SoCaracteresDaChave("352405abcdefghijklmnop7"), "352405" "ABCDEFGHIJKL" "7");
    EXPECT_EQ(SoCaracteresDaChave(""), "");
}

TEST(Validacao, PosicoesEDigitoDaChaveDeAcesso) {
    const QString chave = QStringLiteral("35240511222333000181550010000012341000012343");
    TPartesDaChave p;
    ASSERT_TRUE(PartesDaChave(chave, p));
    EXPECT_EQ(p.cUF, "35");
    EXPECT_EQ(p.AAMM, "2405");
    EXPECT_EQ(p.CNPJ, "11222333000181");
    EXPECT_EQ(p.Modelo, "55");
    EXPECT_EQ(p.Serie, "001");
    EXPECT_EQ(p.Numero, "000001234");
    EXPECT_EQ(p.tpEmis, "1");
    EXPECT_EQ(p.cNF, "00001234");
    EXPECT_EQ(p.cDV, "3");
    EXPECT_TRUE(ChaveDeAcessoValida(chave));
    EXPECT_FALSE(ChaveDeAcessoValida(chave.left(43) + "4"));
    // An issuer with an alphanumeric tax id: letters weigh their code minus 48.
    EXPECT_EQ(DigitoDaChave("35240512ABC34501DE3555001000001234100001234"), 4);
    EXPECT_TRUE(ChaveDeAcessoValida("35240512ABC34501DE35550010000012341000012344"));
    // p still holds the fields of the good key, so this also proves that a failed split clears
    // them.
    EXPECT_FALSE(PartesDaChave(chave.left(43), p));
    EXPECT_TRUE(p.CNPJ.isEmpty());
    EXPECT_EQ(DigitoDaChave("123"), -1);
}

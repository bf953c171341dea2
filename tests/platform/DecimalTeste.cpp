/*
 * Pins how decimals are read, rounded, combined and compared, mostly by their text, so that the
 * number of places is checked along with the value. A Decimal is built from an integer and a count
 * of places: Decimal(1050, 2) is 10.50. Reading returns an optional, empty on refusal, while
 * impossible arithmetic throws: a zero divisor gives domain_error and a result beyond 64 bits
 * gives overflow_error.
 */
#include "platform/base/Decimal.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(Decimal, LeTextoComVirgulaPontoEMilhar) {
    struct Caso { const char* texto; const char* esperado; };
    // When both separators appear, the last one is the decimal mark: "1.234,56" and "1,234.5" lose
    // the first. A lone comma or point is decimal, and outer spaces are dropped.
    const Caso casos[] = {{"1234,56", "1234.56"}, {"1234.56", "1234.56"}, {"1.234,56", "1234.56"},
                          {"-0,5", "-0.5"}, {"  7 ", "7"}, {"1,234.5", "1234.5"}};
    for (const auto& c : casos) {
        auto d = Decimal::Ler(QString::fromUtf8(c.texto));
        ASSERT_TRUE(d.has_value()) << c.texto;
        EXPECT_EQ(d->ParaTexto().toStdString(), c.esperado) << c.texto;
    }
    // A separator repeated with no other kind after it is refused instead of being taken for
    // thousands.
    for (const char* ruim : {"", "abc", "1,2,3", "--1", "1.2.3"})
        EXPECT_FALSE(Decimal::Ler(QString::fromUtf8(ruim)).has_value()) << ruim;
}

TEST(Decimal, ArredondaMetadeParaLongeDoZeroETrunca) {
    EXPECT_EQ(Decimal::Ler("1.005")->Arredondado(2).ParaTexto(), "1.01");
    EXPECT_EQ(Decimal::Ler("-1.005")->Arredondado(2).ParaTexto(), "-1.01");
    // The double nearest to 1.005 lies slightly below it, so rounding its binary value would give
    // 1.00. The expected 1.01 needs the rounding to work on the decimal digits.
    EXPECT_EQ(Decimal::DeDouble(1.005, 2).ParaTexto(), "1.01");
    // Truncation goes toward zero: the answer is -2.99, where rounding would give -3.00.
    EXPECT_EQ(Decimal::Ler("-2.999")->Truncado(2).ParaTexto(), "-2.99");
    // Half to even would give 2 here.
    EXPECT_EQ(Decimal::Ler("2.5")->Arredondado(0).ParaTexto(), "3");
}

TEST(Decimal, AritmeticaEComparacao) {
    const Decimal a = *Decimal::Ler("10.50"), b = *Decimal::Ler("0.125");
    EXPECT_EQ((a + b).ParaTexto(), "10.625");
    EXPECT_EQ((a - b).ParaTexto(), "10.375");
    // A product has the places of both factors, 2 + 3 = 5, and keeps its trailing zero.
    EXPECT_EQ((a * b).ParaTexto(), "1.31250");
    EXPECT_EQ(a.Dividido(Decimal::DeInteiro(3), 2).ParaTexto(), "3.50");
    // Equality is by value, not by representation: 100 with two places equals 1 with none.
    EXPECT_TRUE(Decimal(100, 2) == Decimal(1, 0));
    EXPECT_TRUE(Decimal(5, 1) < Decimal(51, 2));
    // A default Decimal is zero.
    EXPECT_THROW(a.Dividido(Decimal(), 2), std::domain_error);
}

TEST(Decimal, NotacaoCientificaSemRecursao) {
    EXPECT_EQ(Decimal::Ler("1e-05")->ParaTexto(), "0.00001");
    // The one decimal place of the mantissa survives the exponent, hence "2500.0" and not "2500".
    EXPECT_EQ(Decimal::Ler("2.5E3")->ParaTexto(), "2500.0");
    EXPECT_EQ(Decimal::DeDouble(1e-7, 2).ParaTexto(), "0.00");
    // 0.00000015 cut to seven places is exactly half a unit, so it goes up to 0.0000002.
    EXPECT_EQ(Decimal::DeDouble(1.5e-7, 7).ParaTexto(), "0.0000002");
    EXPECT_FALSE(Decimal::Ler("1e").has_value());
    EXPECT_FALSE(Decimal::Ler("e5").has_value());
}

// Sums and comparisons of one scale take a short way; each case holds its
// result against the aligned way of two scales, and an overflow still raises.
TEST(Decimal, SomasEComparacoesDeUmaEDeDuasEscalas) {
    // ordem is the sign of a compared with b: -1, 0 or 1.
    struct Caso { Decimal a, b; const char* soma; const char* diferenca; int ordem; };
    // The result takes the larger number of places: 0.5 and 0.51 align as 50 and 51, giving 1.01
    // and -0.01. The rows with INT64_MIN + 1 leave one unit of room, so adding -1 lands exactly on
    // the minimum without overflowing.
    const Caso casos[] = {
        {Decimal(1050, 2), Decimal(25, 2), "10.75", "10.25", 1},
        {Decimal(-1050, 2), Decimal(25, 2), "-10.25", "-10.75", -1},
        {Decimal(7, 0), Decimal(7, 0), "14", "0", 0},
        {Decimal(INT64_MAX, 2), Decimal(0, 2), "92233720368547758.07", "92233720368547758.07", 1},
        {Decimal(INT64_MIN + 1, 4), Decimal(-1, 4), "-922337203685477.5808", "-922337203685477.5806", -1},
        {Decimal(5, 1), Decimal(51, 2), "1.01", "-0.01", -1},
        {Decimal(100, 2), Decimal(1, 0), "2.00", "0.00", 0},
        {Decimal(1, 18), Decimal(1, 18), "0.000000000000000002", "0.000000000000000000", 0},
        // A zero on one side: of fewer digits it leaves the other as it is,
        // of more digits it still brings the sum to its scale.
        {Decimal(0, 0), Decimal(1234, 2), "12.34", "-12.34", -1},
        {Decimal(-5, 3), Decimal(0, 0), "-0.005", "-0.005", -1},
        {Decimal(0, 4), Decimal(12, 2), "0.1200", "-0.1200", -1},
        {Decimal(0, 2), Decimal(0, 0), "0.00", "0.00", 0},
        {Decimal(0, 0), Decimal(-1, 18), "-0.000000000000000001", "0.000000000000000001", 1},
        {Decimal(INT64_MIN + 1, 2), Decimal(0, 0), "-92233720368547758.07", "-92233720368547758.07", -1},
    };
    for (const Caso& c : casos) {
        const QString rotulo = c.a.ParaTexto() + " e " + c.b.ParaTexto();
        EXPECT_EQ((c.a + c.b).ParaTexto().toStdString(), c.soma) << rotulo.toStdString();
        EXPECT_EQ((c.a - c.b).ParaTexto().toStdString(), c.diferenca) << rotulo.toStdString();
        EXPECT_EQ(c.a < c.b, c.ordem < 0) << rotulo.toStdString();
        EXPECT_EQ(c.a == c.b, c.ordem == 0) << rotulo.toStdString();
        // With the two checks before it, this proves that exactly one of less, equal and greater
        // holds, with the operands in either order.
        EXPECT_EQ(c.b < c.a, c.ordem > 0) << rotulo.toStdString();
    }
    EXPECT_THROW(Decimal(INT64_MAX, 2) + Decimal(1, 2), std::overflow_error);
    EXPECT_THROW(Decimal(INT64_MIN, 2) + Decimal(-1, 2), std::overflow_error);
    EXPECT_THROW(Decimal(INT64_MAX, 0) - Decimal(-1, 0), std::overflow_error);
    // The sum overflows while aligning: INT64_MAX would have to be multiplied by 100 to gain two
    // places.
    EXPECT_THROW(Decimal(INT64_MAX, 0) + Decimal(1, 2), std::overflow_error);
}

// Another script's digits are not ASCII digits plus an offset, for every
// caller; what a user types takes only the Brazilian forms, never an
// exponent, while machine text keeps its point and exponent.
TEST(Decimal, SoDigitosAsciiEODigitadoSoNasFormasBrasileiras) {
    // lido is the answer expected of Ler and digitado that of LerDigitado; a null pointer means
    // the text is refused.
    struct Caso { const char* texto; const char* lido; const char* digitado; };
    // The two readers part on "1.234.567", which only typed text takes as thousands, and on
    // "1.23,4", where Ler drops the point and reads 123.4 but typed text needs groups of three
    // digits. "-0" loses its sign in both.
    const Caso casos[] = {{"１", nullptr, nullptr},          {"١٢", nullptr, nullptr},
                          {"1e3", "1000", nullptr},          {"1e٣", nullptr, nullptr},
                          {"1.234,56", "1234.56", "1234.56"}, {"1.234.567", nullptr, "1234567"},
                          {"12,5", "12.5", "12.5"},           {"12.5", "12.5", "12.5"},
                          {"14.75", "14.75", "14.75"},        {"-0", "0", "0"},
                          {",5", "0.5", "0.5"},            {"", nullptr, nullptr},
                          {"abc", nullptr, nullptr},         {"1.23,4", "123.4", nullptr},
                          {"12,5,", nullptr, nullptr}};
    for (const Caso& c : casos) {
        const auto lido = Decimal::Ler(QString::fromUtf8(c.texto));
        const auto digitado = Decimal::LerDigitado(QString::fromUtf8(c.texto));
        // "nada" stands for a refusal on both sides, so a value where none was expected shows up
        // in the message.
        EXPECT_EQ(lido ? lido->ParaTexto().toStdString() : "nada", c.lido ? c.lido : "nada") << c.texto;
        EXPECT_EQ(digitado ? digitado->ParaTexto().toStdString() : "nada", c.digitado ? c.digitado : "nada") << c.texto;
    }
}

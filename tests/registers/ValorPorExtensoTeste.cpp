// The amount in words of a receipt.
#include "registers/ValorPorExtenso.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
// Compares amounts with their wording in Portuguese through a table of cases, then checks the
// capitals a receipt uses.
TEST(ValorPorExtenso, TabelaDeValores) {
    // Groups of thousands are joined by commas, cents by "e", and "de" appears when whole millions
    // come directly before "reais". Half cents go to the even cent: 0.005 becomes 0.00 and reads
    // "zero", 0.015 becomes 0.02. The last two rows are the largest amount accepted and the first
    // one above it, which returns an error text.
    const QList<QPair<const char*, const char*>> casos = {
        {"0", "zero"},
        {"0.00", "zero"},
        {"1", "um real"},
        {"2", "dois reais"},
        {"0.01", "um centavo"},
        {"0.50", "cinquenta centavos"},
        {"1.05", "um real e cinco centavos"},
        {"21", "vinte e um reais"},
        {"100", "cem reais"},
        {"101", "cento e um reais"},
        {"345", "trezentos e quarenta e cinco reais"},
        {"1000", "um mil reais"},
        {"1001", "um mil, um real"},
        {"2500", "dois mil, quinhentos reais"},
        {"1000000", "um milhão de reais"},
        {"2500000", "dois milhões, quinhentos mil reais"},
        {"1000000.50", "um milhão de reais e cinquenta centavos"},
        {"1234.56", "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {"1001000", "um milhão, um mil reais"},
        {"19.19", "dezenove reais e dezenove centavos"},
        {"0.005", "zero"},
        {"0.015", "dois centavos"},
        {"999999999999999.99",
         "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, novecentos e noventa e nove "
         "milhões, novecentos e noventa e nove mil, novecentos e noventa e nove reais e noventa e nove centavos"},
        {"1000000000000000", "Erro: valor superior a 999 trilhões."},
    };
    // The result of Ler is dereferenced without a test, so every amount in the table must be
    // readable as a number.
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(ValorPorExtenso(*Decimal::Ler(QLatin1String(valor))), QString::fromUtf8(texto)) << valor;
}

// The receipt shows the words in upper case.
TEST(ValorPorExtenso, ExtensoDoRecibo) {
    // 123456 with two decimals is 1234.56, the same amount as in the table.
    EXPECT_EQ(ValorPorExtenso(Decimal(123456, 2)).toUpper(),
              QString::fromUtf8("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"));
}
}  // namespace

// The field the card terminal asks for: kind by mask and entry type, money
// typed digit by digit, masks laid in and taken out, sizes.
#include "pos/CampoTef.h"

#include <gtest/gtest.h>

TEST(CampoTef, TipoPelaMascaraEPelaEntrada) {
    // The first three rows differ in entry type yet all give currency, so there the mask decides.
    // "@@,@@" has decimals but stays a plain decimal, and with an empty mask the entry type alone
    // decides.
    const struct {
        const char* mascara;
        TTipoEntradaTef entrada;
        TTipoCampoTef tipo;
    } casos[] = {{"R$ @@@,@@", TTipoEntradaTef::Outro, TTipoCampoTef::tcoCurrency},
                 {"@.@@@,@@", TTipoEntradaTef::Numerico, TTipoCampoTef::tcoCurrency},
                 {"@@@@@@,@@", TTipoEntradaTef::Alfabetico, TTipoCampoTef::tcoCurrency},
                 {"@@,@@", TTipoEntradaTef::Numerico, TTipoCampoTef::tcoDecimal},
                 {"@@@@", TTipoEntradaTef::Numerico, TTipoCampoTef::tcoNumeric},
                 {"", TTipoEntradaTef::Alfabetico, TTipoCampoTef::tcoAlfa},
                 {"", TTipoEntradaTef::AlfaNumerico, TTipoCampoTef::tcoAlfaNum},
                 {"", TTipoEntradaTef::SomenteLeitura, TTipoCampoTef::tcoString}};
    for (const auto& c : casos) EXPECT_EQ(TipoDoCampoTef(QString::fromUtf8(c.mascara), c.entrada), c.tipo) << c.mascara;
}

TEST(CampoTef, DinheiroDigitadoViraCentavos) {
    // The digits are read as cents: "1234" is 12,34 on screen, while the answer to the terminal
    // uses a point and no symbol.
    EXPECT_EQ(TextoDosCentavos(QStringLiteral("1234"), true), "R$ 12,34");
    EXPECT_EQ(RespostaDosCentavos(QStringLiteral("1234")), "12.34");
    // Text that is already formatted gives itself back, so the field can be reformatted after each
    // key.
    EXPECT_EQ(TextoDosCentavos(QStringLiteral("R$ 1.234.567,89"), true), "R$ 1.234.567,89");
    // Missing places are filled with zeros, and false leaves out the "R$ ".
    EXPECT_EQ(TextoDosCentavos(QStringLiteral("5"), false), "0,05");
    EXPECT_EQ(RespostaDosCentavos(QString()), "0.00");
}

TEST(CampoTef, MascaraDeDataEntraESai) {
    const QString m = MascaraArmazenadaTef(QStringLiteral("@@/@@/@@@@"));
    EXPECT_EQ(m, "**/**/****");
    // Only the asterisks count as positions: eight of the ten characters, without the two slashes.
    EXPECT_EQ(PosicoesDaMascara(m), 8);
    const QString mostrado = AplicarMascaraTef(QStringLiteral("01022026"), m);
    EXPECT_EQ(mostrado, "01/02/2026");
    EXPECT_EQ(RemoverMascaraTef(mostrado, m), "01022026");
    // A half-typed value stops at its last digit, with no trailing separator or blank positions.
    EXPECT_EQ(AplicarMascaraTef(QStringLiteral("010"), m), "01/0");
}

TEST(CampoTef, TeclasETamanhos) {
    QChar aceito;
    EXPECT_TRUE(TeclaAceitaTef(TTipoCampoTef::tcoAlfa, QLatin1Char('a'), aceito));
    EXPECT_EQ(aceito, QLatin1Char('A'));
    EXPECT_FALSE(TeclaAceitaTef(TTipoCampoTef::tcoNumeric, QLatin1Char('a'), aceito));
    EXPECT_FALSE(TeclaAceitaTef(TTipoCampoTef::tcoAlfa, QLatin1Char('1'), aceito));
    EXPECT_TRUE(TeclaAceitaTef(TTipoCampoTef::tcoAlfaNum, QLatin1Char('1'), aceito));
    // A limit of 0 means no limit on that side. Both limits are inclusive, and an empty text means
    // the size is accepted.
    EXPECT_EQ(RecusaDoTamanhoTef(QStringLiteral("123"), 4, 0), QString::fromUtf8("O Tamanho Mínimo para este campo e: 4"));
    EXPECT_EQ(RecusaDoTamanhoTef(QStringLiteral("12345"), 0, 4), "O Tamanho Maximo para este campo e: 4");
    EXPECT_EQ(RecusaDoTamanhoTef(QStringLiteral("1234"), 4, 4), "");
}

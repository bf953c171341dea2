// State registrations of every state: one valid and invalid ones per state.
#include "registers/InscricaoEstadual.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
// A table pairs each state with a registration that must pass and variants of it that must fail,
// and ConferirInscricaoEstadual is run over all of them. It returns an empty text when the number
// is accepted and the message to show otherwise. A state has several rows where more than one
// format or calculation has to be covered. A last test takes the inputs that do not depend on a
// state's calculation: empty, exempt, letters and an unknown state.
struct TCasoIE {
    const char* uf;
    const char* valida;
    QList<const char*> invalidas;
};

// The valid ones are the states' published examples; each invalid one changes
// a check digit, the length or a fixed prefix.
const QList<TCasoIE>& Casos() {
    // The list is static, so it is built on the first call and the reference returned stays valid.
    // The variants isolate one fault each: for PA, 15-999999-6 alters the check digit and
    // 16-999999-5 the prefix. For AM, 9999999990 has ten digits where the valid number has nine.
    // With two check digits, as in PR's 50, changing to 51 and to 60 tests each of them
    // separately.
    static const QList<TCasoIE> casos = {
        {"AC", "01.004.823/001-12", {"01.004.823/001-13", "01.004.823/001-22", "02.004.823/001-12"}},
        {"AL", "240000048", {"240000049", "250000048"}},
        {"AP", "030123459", {"030123458", "040123459"}},
        {"AM", "99.999.999-0", {"99.999.999-1", "9999999990"}},
        {"BA", "123456-63", {"123456-64", "123456-73"}},
        {"BA", "1000003-06", {"1000003-07", "1000003-16"}},
        {"BA", "612345-57", {"612345-58"}},
        {"CE", "06000001-5", {"06000001-6", "0600000015"}},
        {"DF", "07300001001-09", {"07300001001-08", "07300001001-19"}},
        {"ES", "999999990", {"999999991"}},
        {"GO", "10.987.654-7", {"10.987.654-8", "30.987.654-7"}},
        {"MA", "120000385", {"120000386", "130000385"}},
        {"MT", "0013000001-9", {"0013000001-8"}},
        {"MS", "280000006", {"280000007", "290000006"}},
        {"MG", "062.307.904/0081", {"062.307.904/0082", "062.307.904/0091"}},
        {"PA", "15-999999-5", {"15-999999-6", "16-999999-5"}},
        {"PB", "06000001-5", {"06000001-6"}},
        {"PR", "123.45678-50", {"123.45678-51", "123.45678-60"}},
        {"PE", "0321418-40", {"0321418-41", "0321418-50"}},
        {"PE", "18.1.001.0000004-9", {"18.1.001.0000004-8"}},
        {"PI", "012345679", {"012345678"}},
        {"RJ", "99.999.99-3", {"99.999.99-4"}},
        {"RN", "20.040.040-1", {"20.040.040-2", "21.040.040-1"}},
        {"RN", "20.0.040.040-0", {"20.0.040.040-1"}},
        {"RS", "224/3658792", {"224/3658793"}},
        {"RO", "0000000062521-3", {"0000000062521-4"}},
        {"RO", "101.62521-3", {"101.62521-4"}},
        {"RR", "24006628-1", {"24006628-2", "25006628-1"}},
        {"SC", "251.040.852", {"251.040.853"}},
        {"SP", "110.042.490.114", {"110.042.490.115", "110.042.491.114"}},
        {"SP", "P-01100424.3/002", {"P-01100424.4/002"}},
        {"SE", "27123456-3", {"27123456-4"}},
        {"TO", "29010227836", {"29010227837", "29040227836"}},
        {"TO", "290227836", {"290227837"}},
    };
    return casos;
}

TEST(InscricaoEstadual, ValidasEInvalidasDeCadaEstado) {
    QStringList estados;
    for (const TCasoIE& c : Casos()) {
        // The state is noted for each row, to be counted once the loop ends.
        estados << QLatin1String(c.uf);
        // The number goes in with its dots, dashes and slashes, so this also proves that
        // punctuation is ignored.
        EXPECT_EQ(ConferirInscricaoEstadual(QLatin1String(c.valida), QLatin1String(c.uf)), QString())
            << c.uf << " " << c.valida;
        for (const char* ie : c.invalidas)
            EXPECT_EQ(ConferirInscricaoEstadual(QLatin1String(ie), QLatin1String(c.uf)),
                      QString::fromUtf8("Inscrição Estadual inválida para o estado %1.").arg(QLatin1String(c.uf)))
                << c.uf << " " << ie;
    }
    estados.removeDuplicates();
    // The 34 rows reduce to 27 once BA, PE, RN, RO, SP and TO are counted a single time: 26 states
    // and the federal district. Removing a state's last row makes this fail, where the loop alone
    // would pass unnoticed.
    EXPECT_EQ(estados.size(), 27);
}

TEST(InscricaoEstadual, VaziaIsentoLetrasEEstadoDesconhecido) {
    // An empty registration is accepted, as is one made only of separators, which has nothing left
    // once they are dropped. The word for exempt passes too, in lower case as well.
    EXPECT_EQ(ConferirInscricaoEstadual(QString(), QStringLiteral("SP")), QString());
    EXPECT_EQ(ConferirInscricaoEstadual(QStringLiteral(" . - / "), QStringLiteral("SP")), QString());
    EXPECT_EQ(ConferirInscricaoEstadual(QStringLiteral("isento"), QStringLiteral("MG")), QString());
    // A letter gets a message of its own instead of the one for a wrong number. SP's format that
    // begins with P, valid in the table above, is the exception.
    EXPECT_EQ(ConferirInscricaoEstadual(QStringLiteral("11004249011A"), QStringLiteral("SP")),
              QString::fromUtf8("Inscrição Estadual inválida: só números são aceitos."));
    // The digits are valid for SP, so it is the unknown state that causes the refusal.
    EXPECT_FALSE(ConferirInscricaoEstadual(QStringLiteral("110042490114"), QStringLiteral("XX")).isEmpty());
    // The same digits are a valid registration in one state and not in another.
    EXPECT_FALSE(ConferirInscricaoEstadual(QStringLiteral("110042490114"), QStringLiteral("MG")).isEmpty());
}
}  // namespace

// The bundled icon font: loaded, and carrying a glyph at every code point the
// screens draw, so no glyph falls back to a letter.
#include "ui/kit/Tema.h"
#include "ui/shell/AtalhosCabecalho.h"

#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// Every QChar(0x…) of the private-use area written in the program's source.
QSet<uint> CodigosNoFonte() {
    static const QRegularExpression glifo(R"(QChar\(0x([EF][0-9A-Fa-f]{3})\))");
    QSet<uint> r;
    QDirIterator it(QStringLiteral(ARERAV_FONTE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = glifo.globalMatch(texto); m.hasNext();) {
            const uint cp = m.next().captured(1).toUInt(nullptr, 16);
            if (cp >= 0xE000 && cp <= 0xF8FF) r.insert(cp);
        }
    }
    return r;
}
}

TEST(Icones, FonteEmbutidaCarregaETemCadaGlifoDoPrograma) {
    ASSERT_TRUE(TemFonteDeIcones());
    EXPECT_EQ(CarregarIconesERP(), "RED Uviriv");
    const QRawFont fonte = QRawFont::fromFont(FonteDeIcones(24));
    ASSERT_TRUE(fonte.isValid());
    EXPECT_EQ(fonte.familyName(), "RED Uviriv");

    QSet<uint> codigos = CodigosNoFonte();
    EXPECT_GE(codigos.size(), 15) << "a busca no codigo achou os glifos";
    for (const TAtalhoCabecalho& a : AtalhosCabecalho()) codigos.insert(a.Glifo);
    // Glyphs the screens name in their tables of text (menu pictures, bell, search, arrows).
    for (uint cp : {0xE097u, 0xE098u, 0xF013u, 0xF015u, 0xF059u, 0xF084u, 0xF0C9u, 0xF105u, 0xF107u, 0xF200u,
                    0xF2F5u, 0xF3CDu, 0xE721u, 0xE76Bu, 0xE76Cu, 0xE7E7u})
        codigos.insert(cp);
    for (uint cp : codigos)
        EXPECT_TRUE(fonte.supportsCharacter(cp)) << "sem glifo em U+" << QString::number(cp, 16).toUpper().toStdString();
    EXPECT_FALSE(fonte.supportsCharacter(uint('A'))) << "a fonte de icones nao traz letras";
}

// A code point the bundled font lacks (some row icons of the lists) is drawn
// as its letter in the text font, never as an empty box in the icon font.
TEST(Icones, GlifoQueAFonteNaoTemViraALetraNaFonteDoTexto) {
    ASSERT_TRUE(TemFonteDeIcones());
    const struct {
        uint glifo;
        bool tem;
    } casos[] = {{0xE74D, true}, {0xE8EC, true}, {0xE8CB, false}, {0xE81C, false}, {0xE774, false}};
    for (const auto& c : casos) {
        const QString g = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c.glifo), 1);
        EXPECT_EQ(TemGlifo(g), c.tem) << std::hex << c.glifo;
        EXPECT_EQ(GlifoOuAlternativa(g, "^"), c.tem ? g : QStringLiteral("^")) << std::hex << c.glifo;
        EXPECT_EQ(FonteDoGlifo(g, 12).family() == CarregarIconesERP(), c.tem) << std::hex << c.glifo;
    }
    EXPECT_FALSE(TemGlifo(QString()));
}

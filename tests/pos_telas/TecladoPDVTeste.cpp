// The keyboard notice of the till: the lock lights of the attached
// keyboards, read from a folder laid out as the system's.
#include "pos/telas/TecladoPDV.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Builds a folder of fake lock lights and checks the notice text made from it. Luz writes one
// light as a subfolder with a brightness file, and Aviso reads the whole folder again on each
// call, so a test can change lights between calls.
class Teclado : public TesteComPasta {
protected:
    void Luz(const QString& nome, const char* brilho) {
        QDir().mkpath(NaPasta(QStringLiteral("leds/") + nome));
        QFile f(NaPasta(QStringLiteral("leds/") + nome + QStringLiteral("/brightness")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(brilho);
    }
    QString Aviso() { return TextoDoAvisoTeclado(LerEstadoTeclado(NaPasta(QStringLiteral("leds")))); }
};
}

TEST_F(Teclado, AvisaCapsLigadoENumDesligadoDeQualquerTecladoLigado) {
    // The last case ends its values with a newline, which must not change how they are read.
    struct Caso {
        const char* caps;
        const char* num;
        const char* aviso;
    } casos[] = {
        {"0", "1", ""},
        {"1", "1", "CAPS LIGADO"},
        {"0", "0", "NUM DESLIGADO"},
        {"1\n", "0\n", "CAPS LIGADO   ·   NUM DESLIGADO"},
    };
    for (const Caso& c : casos) {
        // Drops the lights of the previous case, so each case sees just the three written below.
        QDir(NaPasta(QStringLiteral("leds"))).removeRecursively();
        Luz(QStringLiteral("input3::capslock"), c.caps);
        Luz(QStringLiteral("input3::numlock"), c.num);
        // Scroll Lock is lit in all the cases, including the first, whose notice is empty: it must
        // not count.
        Luz(QStringLiteral("input3::scrolllock"), "1");
        EXPECT_EQ(Aviso(), QString::fromUtf8(c.aviso)) << c.caps << c.num;
    }
    // A second keyboard with Caps Lock on is enough.
    Luz(QStringLiteral("input9::capslock"), "1");
    EXPECT_TRUE(Aviso().startsWith(QStringLiteral("CAPS LIGADO")));
}

TEST_F(Teclado, SemLuzesDeTecladoNaoAvisaNada) {
    // A light that belongs to no keyboard lock must not be taken for Num Lock off.
    QDir().mkpath(NaPasta(QStringLiteral("leds/mmc0::")));
    EXPECT_EQ(Aviso(), QString());
    // A missing folder gives an unknown state instead of one with the locks off, which would warn
    // about Num Lock.
    EXPECT_FALSE(LerEstadoTeclado(NaPasta(QStringLiteral("nao-existe"))).Conhecido);
}

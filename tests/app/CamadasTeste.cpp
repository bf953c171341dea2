// The layers of the source tree: a lower layer never includes a higher one,
// and the main window includes no subsystem (it opens screens by name).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
const QStringList Subsistemas{"schema", "access", "catalog", "registers", "fiscal", "pos", "checkout",
                              "sales", "purchases", "boletos", "services", "reports"};

QString Fonte() { return QStringLiteral(ARERAV_FONTE_DIR "/src/"); }

// "pasta/arquivo: include" for each include of `pasta` that starts with one of `proibidas`.
QStringList IncludesProibidos(const QString& pasta, const QStringList& proibidas) {
    static const QRegularExpression include(R"re(^\s*#\s*include\s*"([^"]+)")re", QRegularExpression::MultilineOption);
    QStringList achados;
    QDirIterator it(Fonte() + pasta, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(texto); m.hasNext();) {
            const QString alvo = m.next().captured(1);
            for (const QString& p : proibidas)
                if (alvo.startsWith(p + "/")) achados << caminho.mid(Fonte().size()) + ": " + alvo;
        }
    }
    return achados;
}
}

TEST(Camadas, CadaCamadaSoIncluiAsDeBaixo) {
    ASSERT_TRUE(QDir(Fonte() + "app/mainwindow").exists()) ;
    const QStringList acimaDoKit = QStringList{"app"} + Subsistemas;
    struct TCaso {
        QString pasta;
        QStringList proibidas;
    };
    const QList<TCaso> casos{
        {"platform", QStringList{"core", "ui"} + acimaDoKit},
        {"core", QStringList{"ui"} + acimaDoKit},
        {"ui", acimaDoKit},
        {"app/mainwindow", Subsistemas},
    };
    for (const TCaso& c : casos) EXPECT_EQ(IncludesProibidos(c.pasta, c.proibidas), QStringList()) << c.pasta.toStdString();
    for (const QString& s : Subsistemas) EXPECT_EQ(IncludesProibidos(s, {"app"}), QStringList()) << s.toStdString();
}

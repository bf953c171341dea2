// The embedded engine's private root: a folder only this user can write, so
// nobody else can plant engine plugins that the program would load.
#include "core/log/Log.h"
#include "platform/db/MotorFirebird.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t kOutroUsuario = 65534;  // nobody

class RaizFirebird : public TesteComPasta {
protected:
    static mode_t Modo(const QString& caminho) {
        struct stat st {};
        return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    static uid_t Dono(const QString& caminho) {
        struct stat st {};
        return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
    }
    static void DeOutroUsuario(const QString& caminho) {
        ASSERT_EQ(::lchown(QFile::encodeName(caminho).constData(), kOutroUsuario, kOutroUsuario), 0);
    }
    // The root holds the engine's links to the system's files and its configuration.
    static void ConferirRaiz(const QString& raiz) {
        EXPECT_EQ(Modo(raiz), 0700u);
        EXPECT_EQ(Dono(raiz), ::geteuid());
        for (const char* nome : {"plugins", "intl", "plugins.conf", "firebird.msg"}) {
            const QFileInfo link(raiz + '/' + nome);
            EXPECT_TRUE(link.isSymLink()) << nome;
            EXPECT_EQ(link.symLinkTarget(), PastaFirebirdDoSistema() + '/' + nome);
        }
        EXPECT_TRUE(LerTexto(raiz + "/firebird.conf").contains("ServerMode = SuperClassic"));
    }
};
}

TEST_F(RaizFirebird, NovaNasceSoParaODono) {
    if (::geteuid() != 0) GTEST_SKIP() << "precisa mudar o dono de arquivos";
    const QString raiz = NaPasta("raiz");
    QString motivo;
    ASSERT_TRUE(PrepararRaizPrivada(raiz, motivo)) << motivo.toStdString();
    ConferirRaiz(raiz);
    // A second preparation of a sound root changes nothing and says nothing.
    const qsizetype avisos = AvisosDaRaizFirebird().size();
    ASSERT_TRUE(PrepararRaizPrivada(raiz, motivo));
    EXPECT_EQ(AvisosDaRaizFirebird().size(), avisos);
}

// A root left open to others is closed, and what another user may have planted
// in it (a plugin folder, a link to a folder of theirs) is removed before the
// engine could load it; the engine's own files stay.
TEST_F(RaizFirebird, AbertaEFechadaEOQueOutroPlantouSai) {
    if (::geteuid() != 0) GTEST_SKIP() << "precisa mudar o dono de arquivos";
    const QString raiz = NaPasta("raiz");
    QString motivo;
    ASSERT_TRUE(PrepararRaizPrivada(raiz, motivo));
    ASSERT_EQ(::chmod(QFile::encodeName(raiz).constData(), 0777), 0);
    // Another user's plugins in place of the link, and a link of the engine pointing elsewhere.
    QFile::remove(raiz + "/plugins");
    QDir().mkpath(raiz + "/plugins");
    GravarTexto(raiz + "/plugins/libEngine12.so", "nao e o motor");
    DeOutroUsuario(raiz + "/plugins/libEngine12.so");
    DeOutroUsuario(raiz + "/plugins");
    QFile::remove(raiz + "/intl");
    ASSERT_TRUE(QFile::link(NaPasta("falsa"), raiz + "/intl"));
    GravarTexto(raiz + "/fbtrace.conf", "de outro");
    DeOutroUsuario(raiz + "/fbtrace.conf");
    GravarTexto(raiz + "/firebird.log", "do proprio motor");
    ASSERT_TRUE(PrepararRaizPrivada(raiz, motivo)) << motivo.toStdString();
    ConferirRaiz(raiz);
    EXPECT_FALSE(QFileInfo::exists(raiz + "/fbtrace.conf"));
    EXPECT_EQ(LerTexto(raiz + "/firebird.log"), "do proprio motor");
    const QString avisos = AvisosDaRaizFirebird().join('\n');
    EXPECT_TRUE(avisos.contains("estava aberta a outros usuarios (modo 777)")) << avisos.toStdString();
    EXPECT_TRUE(avisos.contains("removido fbtrace.conf")) << avisos.toStdString();
}

TEST_F(RaizFirebird, DeOutroUsuarioOuNoLugarDeUmLinkERecusada) {
    if (::geteuid() != 0) GTEST_SKIP() << "precisa mudar o dono de arquivos";
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> preparar;
        const char* motivo;
    };
    const Caso casos[] = {
        {"pasta de outro usuario",
         [](const QString& r) {
             QDir().mkpath(r);
             DeOutroUsuario(r);
         },
         "pertence a outro usuario (uid 65534)"},
        {"link para outra pasta",
         [this](const QString& r) {
             QDir().mkpath(NaPasta("alvo"));
             ASSERT_TRUE(QFile::link(NaPasta("alvo"), r));
         },
         "nao e uma pasta"},
    };
    for (const Caso& c : casos) {
        const QString raiz = NaPasta(c.nome);
        c.preparar(raiz);
        QString motivo;
        EXPECT_FALSE(PrepararRaizPrivada(raiz, motivo)) << c.nome;
        EXPECT_TRUE(motivo.contains(c.motivo)) << motivo.toStdString();
        EXPECT_FALSE(QFileInfo::exists(raiz + "/firebird.conf")) << c.nome;  // nothing written in it
    }
    EXPECT_TRUE(QDir(NaPasta("alvo")).isEmpty());
}

// The running program refuses a runtime root owned by someone else and runs
// the engine from its program folder instead, opening the database.
TEST_F(RaizFirebird, ProgramaRecusaARaizDeOutroUsuario) {
    if (::geteuid() != 0) GTEST_SKIP() << "precisa mudar o dono de arquivos";
    const QString plantada = NaPasta("run/quintavera-firebird");
    QDir().mkpath(plantada);
    GravarTexto(plantada + "/firebird.conf", "ServerMode = Super\n");
    DeOutroUsuario(plantada + "/firebird.conf");
    DeOutroUsuario(plantada);
    ::chmod(QFile::encodeName(NaPasta("run")).constData(), 0700);
    TBancoMigrado banco;
    GravarTexto(NaPasta("Banco.ini"), "[BD]\nIP=\nPath=" + banco.Arquivo() + "\nUSER=SYSDBA\n");
    QProcessEnvironment env = AmbienteDoProgramaAteAEmpresa(Pasta());
    env.remove("FIREBIRD");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(ExecutavelQuintavera(), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0);
    // It reached the database (which has no company yet).
    EXPECT_TRUE(LerTexto(NaPasta("dialogos.jsonl")).contains("Não existe empresa cadastrada"))
        << LerTexto(NaPasta("dialogos.jsonl")).toStdString();
    EXPECT_EQ(Dono(plantada), kOutroUsuario);
    EXPECT_EQ(LerTexto(plantada + "/firebird.conf"), "ServerMode = Super\n");
    ConferirRaiz(NaPasta("motor-firebird"));
    const QString log = LerTexto(ArquivoDeLog("Banco"));
    EXPECT_TRUE(log.contains("raiz do motor recusada: " + plantada + " pertence a outro usuario")) << log.toStdString();
}

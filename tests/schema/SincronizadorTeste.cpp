// The synchronizer client against a stand-in synchronizer: a small script
// copied into the temporary program folder that holds the running lock, records
// how it was started and counts its wake-ups.
#include "schema/CopiaLocal.h"

#include "core/connection/ArquivoConexao.h"
#include "core/connection/InstanciaUnica.h"
#include "platform/base/EntradasDeCompilacao.h"
#include "schema/localcopy/Sincronizador.h"
#include "support/TransacoesDoMotor.h"

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Waits for the outside process (bounded); the rule itself is checked after.
bool Ate(const std::function<bool()>& condicao) {
    // The result is never taken from the loop: on timeout the condition gets one last evaluation,
    // so a state reached at the 10 second limit still counts. A caller only gets true or false, so
    // it must assert on the result itself. The condition runs many times and must be repeatable.
    QElapsedTimer t;
    t.start();
    while (!condicao() && t.elapsed() < 10000) QThread::msleep(10);
    return condicao();
}

// Each test gets its own configuration directory, and any script process it launched is stopped
// before the folder is torn down. The tests talk to that process only through files in the program
// folder, its lock and its FIFO.
class Sincronizador : public TesteComPasta {
protected:
    // The variable is set before the test body runs, so files resolved through XDG_CONFIG_HOME go
    // to a directory that lasts only as long as the fixture, not to the real user's configuration.
    void SetUp() override {
        TesteComPasta::SetUp();
        config.reset(new QTemporaryDir);
        qputenv("XDG_CONFIG_HOME", config->path().toLocal8Bit());
    }
    // The process is stopped first because that step reads and writes files in the program folder,
    // which must still be there.
    void TearDown() override {
        PararOSubstituto();
        qunsetenv("XDG_CONFIG_HOME");
        TesteComPasta::TearDown();
    }
    // Ends the stand-in this test started (by its process id), even one still
    // starting up or one that missed its wake-up.
    void PararOSubstituto() {
        // Text that is not a number converts to 0, which covers tests that never launched the
        // script. Zero and negative values must not reach kill, where they address process groups
        // or every reachable process.
        const pid_t pid = static_cast<pid_t>(LerTexto(NaPasta("pid")).trimmed().toLongLong());
        if (pid <= 0) return;
        // The script recreates its FIFO while starting, so a wake-up sent before "pronto" exists
        // could be lost. The second condition ends the wait when the script has already exited,
        // for example because the lock was taken.
        Ate([&] { return QFileInfo::exists(NaPasta("pronto")) || !Vivo(pid); });
        // The stop file must exist before the wake-up: the script looks for it only after reading
        // a byte, and would otherwise record a normal wake-up and block again.
        GravarTexto(NaPasta("parar"), "1");
        AcordarSincronizador(Pasta());
        if (Ate([&] { return !Vivo(pid); })) return;
        // A blocked script has a child "head" waiting on the FIFO, which would outlive the shell.
        // Children are looked up while the shell is alive, because orphans get another parent and
        // would no longer match.
        for (const pid_t filho : Filhos(pid)) ::kill(filho, SIGKILL);
        ::kill(pid, SIGKILL);
        EXPECT_TRUE(Ate([&] { return !Vivo(pid); }));
    }
    // The state letter follows the parenthesised command name: "812 (sh) S 1 ..." leaves "S 1 ..."
    // after the cut, so the result is "S". A zombie counts as dead, since it may stay listed until
    // its parent collects it.
    static bool Vivo(pid_t pid) {
        const QString estado = LerTexto(QStringLiteral("/proc/%1/stat").arg(pid));
        return !estado.isEmpty() && estado.section(')', 1).trimmed().left(1) != QLatin1String("Z");
    }
    // After the state letter comes the parent id, so "S 1 ..." yields 1. The argument must be
    // positive: entries of /proc that are not processes give no number, parse as 0 and would match
    // a parent of 0.
    static QList<pid_t> Filhos(pid_t pai) {
        QList<pid_t> r;
        for (const QString& d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString estado = LerTexto(QStringLiteral("/proc/%1/stat").arg(d));
            if (estado.section(')', 1).trimmed().section(' ', 1, 1).toLongLong() == pai) r << d.toInt();
        }
        return r;
    }
    // Start-up order matters to the tests. The pid and the "inicio" line are written before the
    // lock is tried, so even a refused copy can be counted and stopped; "pronto" comes last, so
    // whoever sees it can read the other files. Opening the FIFO for reading and writing keeps the
    // script from blocking on a missing writer or seeing end of file between wake-ups.
    void InstalarScript() {
        const QString script = QStringLiteral(
            "#!/bin/sh\n"
            "echo $$ > \"%1pid\"\n"
            "echo inicio >> \"%1inicios\"\n"
            "exec 9>\"%2\"\n"
            "flock -n 9 || exit 1\n"
            "pwd > \"%1pasta\"\n"
            "echo \"$#\" > \"%1argumentos\"\n"
            "rm -f \"%3\"; mkfifo \"%3\"\n"
            "exec 8<>\"%3\"\n"
            "echo pronto > \"%1pronto\"\n"
            "while :; do\n"
            "  head -c1 <&8 >/dev/null\n"
            "  [ -f \"%1parar\" ] && break\n"
            "  echo acordou >> \"%1acordos\"\n"
            "done\n"
            "rm -f \"%3\"\n")
            .arg(Pasta(), ArquivoDeTravaDoSincronizador(Pasta()), FilaDeAcordarSincronizador(Pasta()));
        // The script takes the place of the real executable, so the client launches it by its
        // usual path. Permissions are set after writing because the file must exist, and without
        // the execute bit it could not be started.
        const QString exe = ExecutavelDoSincronizador(Pasta());
        GravarTexto(exe, script);
        QFile(exe).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    std::unique_ptr<QTemporaryDir> config;
};
}

// Goes through the client's life in order: no executable, first launch, a second request while
// running, then two wake-ups.
TEST_F(Sincronizador, AbreUmaVezSoEAcordaPelaFila) {
    EXPECT_FALSE(AbrirSincronizador(Pasta(), QStringLiteral("aberto pelo login")));  // no executable: no log line
    EXPECT_TRUE(LinhasDoLog(QStringLiteral("Sincronizador")).isEmpty());
    AcordarSincronizador(Pasta());  // nobody to wake: nothing happens

    InstalarScript();
    ASSERT_TRUE(AbrirSincronizador(Pasta(), QStringLiteral("aberto pelo login")));
    ASSERT_TRUE(Ate([&] { return QFileInfo::exists(NaPasta("pronto")); }));
    EXPECT_TRUE(SincronizadorAberto(Pasta()));
    // pwd prints no trailing slash while Pasta() has one, hence the added '/'. The match proves
    // the process was started with the program folder as its working directory.
    EXPECT_EQ(LerTexto(NaPasta("pasta")).trimmed() + '/', Pasta());
    EXPECT_EQ(LerTexto(NaPasta("argumentos")).trimmed(), QStringLiteral("0"));
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Sincronizador")).filter(QStringLiteral("aberto pelo login")).size(), 1);

    // Already running: no second copy.
    ASSERT_TRUE(AbrirSincronizador(Pasta(), QStringLiteral("aberto para o modo local")));
    // The request above returned true without launching anything. A second process would have
    // added its own "inicio" line even if the lock then turned it away.
    EXPECT_EQ(LerTexto(NaPasta("inicios")).count(QStringLiteral("inicio")), 1);

    AcordarSincronizador(Pasta());
    // The first wake-up must be recorded before the second is sent. Sent together, the count could
    // go from 0 to 2 between two polls and the test for exactly 1 would never hold.
    ASSERT_TRUE(Ate([&] { return LerTexto(NaPasta("acordos")).count(QStringLiteral("acordou")) == 1; }));
    AcordarSincronizador(Pasta());
    ASSERT_TRUE(Ate([&] { return LerTexto(NaPasta("acordos")).count(QStringLiteral("acordou")) == 2; }));
}

TEST_F(Sincronizador, NomesPorPastaEAutoinicioUmaVez) {
    EXPECT_NE(HashDaPasta(QStringLiteral("/opt/loja1/")), HashDaPasta(QStringLiteral("/opt/loja2/")));
    // Letter case and the trailing slash do not change the hash, so different spellings of one
    // folder share the same names.
    EXPECT_EQ(HashDaPasta(QStringLiteral("/opt/Loja1/")), HashDaPasta(QStringLiteral("/OPT/LOJA1")));
    EXPECT_EQ(HashDaPasta(QStringLiteral("/opt/loja1")).size(), 32);
    EXPECT_NE(ArquivoDeTravaDoSincronizador(QStringLiteral("/opt/loja1")), ArquivoDeTravaDoSincronizador(QStringLiteral("/opt/loja2")));
    EXPECT_NE(ArquivoDeAutoinicio(QStringLiteral("/opt/loja1")), ArquivoDeAutoinicio(QStringLiteral("/opt/loja2")));

    const QString exe = ExecutavelDoSincronizador(Pasta());
    // Enabling twice must leave one entry and one log line, so the second call has to notice that
    // nothing changed.
    SubirComOWindows(exe, true);
    SubirComOWindows(exe, true);
    const QString entrada = ArquivoDeAutoinicio(Pasta());
    ASSERT_TRUE(QFileInfo::exists(entrada));
    // The path is expected inside double quotes, which keeps a folder name with spaces as a single
    // command.
    EXPECT_TRUE(LerTexto(entrada).contains(QStringLiteral("Exec=\"") + exe + '"'));
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Sincronizador")).filter(QStringLiteral("sobe com o Windows")).size(), 1);
    SubirComOWindows(exe, false);
    EXPECT_FALSE(QFileInfo::exists(entrada));
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Sincronizador")).filter(QStringLiteral("nao sobe mais com o Windows")).size(), 1);
}

TEST_F(Sincronizador, SenhasDoMotorDaCopia) {
    const QString fabrica = EntradasDeCompilacao::SenhaPadraoFirebird();
    // The connection key is shared by the whole process, so the previous one is kept here and put
    // back at the end for the tests that follow.
    const QByteArray chaveAntes = ChaveDaConexaoDoPrograma();
    DefinirChaveDaConexao(QByteArray(32, '\x11'));
    const QString derivada = SenhaDaCopia(QStringLiteral("/nada/"));
    EXPECT_EQ(derivada, fabrica);  // no Conexao.dat: the factory password first
    // The two functions give complementary candidates: without Conexao.dat the first returns the
    // factory password and this one the 32-character derived one. Once the file exists, they swap.
    EXPECT_EQ(SenhaDoMotorDaCopia(Pasta()).size(), 32);
    // One letter is enough content, because the choice checked below does not need a readable
    // connection file.
    GravarTexto(NaPasta("Conexao.dat"), "x");
    EXPECT_EQ(SenhaDaCopia(Pasta()).size(), 32);
    EXPECT_EQ(SenhaDaCopia(Pasta()), SenhaDaCopia(Pasta()).toUpper());
    EXPECT_EQ(SenhaDoMotorDaCopia(Pasta()), fabrica);
    LiberarChaveDaConexao();
    // With the key released nothing can be derived, so both functions fall back to the factory
    // password although Conexao.dat is still there.
    EXPECT_EQ(SenhaDaCopia(Pasta()), fabrica);
    EXPECT_EQ(SenhaDoMotorDaCopia(Pasta()), fabrica);
    if (!chaveAntes.isEmpty()) DefinirChaveDaConexao(chaveAntes);
}

TEST_F(Sincronizador, PapelDoComputadorLigaOSincronizador) {
    TBancoMigrado banco;
    auto c = banco.Conectar();
    // The role is stored as a lower-case 'c' on purpose: CX1 must still be treated as a till
    // without server, while 'N' leaves BALCAO without a synchronizer.
    ExecutarScript(*c, QStringLiteral("insert into VENDAS_TERMINAIS (NOME, PAPEL_SEM_SERVIDOR) values ('CX1', 'c');\n"
                                      "insert into VENDAS_TERMINAIS (NOME, PAPEL_SEM_SERVIDOR) values ('BALCAO', 'N');\ncommit;\n"));
    IniciarSincronizadorDoPapel(*c, QStringLiteral("CX1"));  // no executable yet
    // A missing executable is not silent for this role: the log must name the full path that was
    // expected.
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Sincronizador"))
                  .filter(QStringLiteral("o computador e caixa sem servidor e falta ") + ExecutavelDoSincronizador(Pasta()))
                  .size(),
              1);
    InstalarScript();
    IniciarSincronizadorDoPapel(*c, QStringLiteral("BALCAO"));
    EXPECT_FALSE(QFileInfo::exists(ArquivoDeAutoinicio(Pasta())));
    IniciarSincronizadorDoPapel(*c, QStringLiteral("CX1"));
    EXPECT_TRUE(QFileInfo::exists(ArquivoDeAutoinicio(Pasta())));
    // The launch returns before the script has taken its lock, so the running state is polled
    // instead of checked once.
    ASSERT_TRUE(Ate([&] { return SincronizadorAberto(Pasta()); }));
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Sincronizador")).filter(QStringLiteral("aberto pelo login")).size(), 1);
}

// The computer's role is read in the connection's read-only transaction the
// opening holds by then: no transaction of its own (each one costs the engine
// a synchronous write of the database header).
TEST_F(Sincronizador, PapelDoComputadorLidoSemTransacaoPropria) {
    TBancoMigrado banco;
    auto c = banco.Conectar();
    auto observador = banco.Conectar();
    // This query makes the connection start its read-only transaction before the measurement.
    // Otherwise that start would fall inside the measured work and the count could not be 0.
    TConsulta(*c, QStringLiteral("select 1 from RDB$DATABASE")).Abrir();
    EXPECT_EQ(TransacoesDuranteOTrabalho(*observador, [&] { IniciarSincronizadorDoPapel(*c, QStringLiteral("BALCAO")); }), 0);
}

TEST_F(Sincronizador, JanelaDoPDVAbertaPelaTrava) {
    TModoLocal::RegistrarPrograma({});
    EXPECT_FALSE(TModoLocal::PDVCopiaAberto());
    EXPECT_TRUE(TModoLocal::NomeMutexPDVCopia().endsWith(HashDaPasta(Pasta())));
    // flock ties a lock to the open file, not to the process, so holding it through this handle
    // looks like another program even though the check runs in the same process.
    QFile trava(ArquivoDeTravaNomeada(TModoLocal::NomeMutexPDVCopia()));
    ASSERT_TRUE(trava.open(QIODevice::WriteOnly));
    ASSERT_EQ(::flock(trava.handle(), LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(TModoLocal::PDVCopiaAberto());
    EXPECT_FALSE(TModoLocal::PDVQuintaveraAberto());
    // Closing releases the lock but leaves the file on disk, so the next check proves that the
    // lock decides, not the file's existence.
    trava.close();
    EXPECT_FALSE(TModoLocal::PDVCopiaAberto());
    QFile::remove(ArquivoDeTravaNomeada(TModoLocal::NomeMutexPDVCopia()));
    // TModoLocal keeps its registration in static state, which would otherwise carry over into
    // later tests.
    TModoLocal::Reiniciar();
}

// The folder of the locks and of the wake FIFO is this user's alone: one made
// first under the temporary folder by someone else is not used, and a FIFO
// planted where a lock file goes never holds the program.
TEST_F(Sincronizador, PastaDasTravasSoDesteUsuario) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), tmp = qgetenv("TMPDIR");
    QTemporaryDir temporaria;
    // With the runtime directory blank, the folder under TMPDIR becomes the candidate, and that is
    // where the foreign folder is placed.
    qputenv("XDG_RUNTIME_DIR", "");
    qputenv("TMPDIR", temporaria.path().toLocal8Bit());
    const QString alheia = temporaria.path() + QStringLiteral("/quintavera-%1").arg(::getuid());
    ASSERT_TRUE(QDir().mkpath(alheia));
    // Giving a folder to another user needs root privileges, so the test stops here without them.
    // The open mode set next means a refusal cannot come from lack of access.
    ASSERT_EQ(::chown(QFile::encodeName(alheia).constData(), 65534, 65534), 0);
    ::chmod(QFile::encodeName(alheia).constData(), 0777);
    const QString pasta = TInstanciaUnica::PastaDeTravas();
    EXPECT_NE(pasta, alheia);
    EXPECT_FALSE(ArquivoDeTravaDoSincronizador(Pasta()).startsWith(alheia));
    struct stat st {};
    // lstat examines the entry itself, so a symbolic link to a suitable folder would not pass for
    // the folder.
    ASSERT_EQ(::lstat(QFile::encodeName(pasta).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    TInstanciaUnica instancia;
    // The replacement folder must also work: a lock can be taken in it, not merely named.
    EXPECT_TRUE(instancia.Adquirir(QStringLiteral("quintavera-teste")));
    instancia.Liberar();
    QFile::remove(TInstanciaUnica::ArquivoDeTrava(QStringLiteral("quintavera-teste")));

    // A FIFO where the running lock goes: asking whether the synchronizer runs does not block.
    const QString trava = ArquivoDeTravaDoSincronizador(Pasta());
    // mkfifo fails when the name exists, so a lock file left by an earlier call is removed first.
    QFile::remove(trava);
    ASSERT_EQ(::mkfifo(QFile::encodeName(trava).constData(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer. The question is asked on another
    // thread so that such a wait shows up as a 5 second timeout instead of hanging the test.
    auto resposta = std::async(std::launch::async, [this] { return SincronizadorAberto(Pasta()); });
    const bool respondeu = resposta.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!respondeu) {  // unblock the reader so the test ends
        // Opening the write end releases a waiting reader. O_NONBLOCK makes the open fail at once
        // when no reader is there, so this thread cannot get stuck in turn.
        const int fd = ::open(QFile::encodeName(trava).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    EXPECT_TRUE(respondeu) << "a trava plantada como FIFO segurou o programa";
    EXPECT_FALSE(resposta.get());
    QFile::remove(trava);
    qputenv("XDG_RUNTIME_DIR", runtime);
    if (tmp.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", tmp);
    // The folder is deleted only when it is the one under the home cache; a lock folder chosen
    // anywhere else is left alone.
    if (QDir(QDir::homePath() + QStringLiteral("/.cache/quintavera-%1").arg(::getuid())) == QDir(pasta))
        QDir(pasta).removeRecursively();
}

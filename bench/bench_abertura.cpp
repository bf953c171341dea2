// Opening of the back office on a migrated database: from the data module's
// creation to the main window shown with its menu (the login step answered
// at once), and the memory the process holds then. And the whole process
// (exec, libraries, engine load, connection, schema check, first window and
// its end) against a trivial Qt window's process, alternating in one run.
#include "access/frmAcesso.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/MotorFirebird.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "app/mainwindow/frmPrincipal.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>
#include <algorithm>
#include <vector>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
long RssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A program folder whose Banco.ini points at a migrated database with a company and a user.
struct Pasta {
    QTemporaryDir dir;
    Pasta() {
        const QString banco = dir.filePath(QStringLiteral("loja.fdb"));
        TParametrosConexao p;
        p.Definir(QStringLiteral("Database"), banco);
        p.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
        TConexao::CriarBanco(p);
        TConexao c;
        c.Params = p;
        c.Conectar();
        PrepararEsquemaCompleto(c);
        TConsulta(c, QStringLiteral("INSERT INTO EMPRESA (CODIGO, FANTASIA, RAZAO) VALUES (1, 'LOJA', 'LOJA LTDA')")).Executar();
        TConsulta(c, QStringLiteral("INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, ATIVO, SUPERVISOR) VALUES (1, 'DONO', 'x', 'S', 'S')")).Executar();
        c.Desconectar();
        QFile ini(dir.filePath(QStringLiteral("Banco.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[BD]\nIP=\nPath=" + banco.toUtf8() + "\nUSER=SYSDBA\n");
        PastaDoPrograma::Definir(dir.path());
    }
};

void AberturaAteAJanelaPrincipal(benchmark::State& state) {
    static Pasta pasta;
    long rss = 0;
    for (auto _ : state) {
        TDados dados;
        InstalarConsultasCompartilhadas(dados);
        dados.DataModuleCreate();
        if (dados.vFechaPrograma) {
            state.SkipWithError("o banco nao abriu");
            break;
        }
        QString erro;
        TfrmAcesso::AtualizarBanco(dados, erro);
        TfrmPrincipal janela(dados);
        janela.GarantirSaida = [] {};
        janela.FazerLoginPasso = [&dados](TfrmPrincipal&) {
            dados.idUsuario = 1;
            dados.vUsuario = QStringLiteral("DONO");
            dados.idEmpresa = 1;
            return false;
        };
        if (!janela.Abrir()) state.SkipWithError("a janela principal nao abriu");
        QApplication::processEvents();
        rss = RssKb();
        state.PauseTiming();
        janela.hide();
        state.ResumeTiming();
    }
    state.counters["memoria_kb"] = static_cast<double>(rss);
}
BENCHMARK(AberturaAteAJanelaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(5);

// The program on a current database without a company: it connects, checks
// the schema, asks for the company (answered by the script) and ends.
double ProcessoMs(const QString& programa, const QStringList& args, const QString& pasta) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUINTAVERA_PASTA", pasta);
    env.insert("QUINTAVERA_ROTEIRO_DIALOGOS", pasta + "dialogos.jsonl");
    env.insert("XDG_RUNTIME_DIR", pasta + "run");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QFile::remove(pasta + "dialogos.jsonl");
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programa, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

void ProcessoInteiroContraJanelaTrivial(benchmark::State& state) {
    TBancoMigrado banco;
    QTemporaryDir dir;
    const QString pasta = dir.path() + '/';
    QDir().mkpath(pasta + "run");
    QFile(pasta + "run").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(pasta + "Banco.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[BD]\nIP=\nPath=" + banco.Arquivo().toUtf8() + "\nUSER=SYSDBA\n");
    ini.close();
    const QString eu = QCoreApplication::applicationFilePath();
    std::vector<double> programa, trivial;
    int n = 0;
    for (auto _ : state) {
        auto umPrograma = [&] { programa.push_back(ProcessoMs(ExecutavelQuintavera(), {}, pasta)); };
        auto umTrivial = [&] { trivial.push_back(ProcessoMs(eu, {"--janela-trivial"}, pasta)); };
        if (n++ % 2) { umTrivial(); umPrograma(); } else { umPrograma(); umTrivial(); }
    }
    if (std::count(programa.begin(), programa.end(), -1.0) > 0) state.SkipWithError("o programa nao terminou bem");
    std::sort(programa.begin(), programa.end());
    std::sort(trivial.begin(), trivial.end());
    const double a = programa[programa.size() / 2], b = trivial[trivial.size() / 2];
    state.counters["programa_p50_ms"] = a;
    state.counters["programa_p99_ms"] = programa.back();
    state.counters["trivial_p50_ms"] = b;
    state.counters["trivial_p99_ms"] = trivial.back();
    state.counters["razao_p50"] = b > 0 ? a / b : 0;
}
BENCHMARK(ProcessoInteiroContraJanelaTrivial)->Unit(benchmark::kMillisecond)->Iterations(10);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && QByteArray(argv[1]) == "--janela-trivial") {
        // The baseline: a Qt process that shows one window and ends.
        QApplication app(argc, argv);
        QWidget janela;
        janela.resize(400, 300);
        janela.show();
        QApplication::processEvents();
        return 0;
    }
    PrepararRaizFirebird();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

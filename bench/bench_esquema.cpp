// The schema at start-up: creating the whole schema on an empty database,
// against a restore of a backup of the same schema (gbak, in the same run,
// alternating), embedded and on a server over loopback; and a start on a
// current database (nothing pending).
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "schema/migrations/frmExecute.h"
#include "Razoes.h"
#include "support/Banco.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <vector>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
TParametrosConexao Parametros(const QString& arquivo) {
    TParametrosConexao p;
    p.Definir(QStringLiteral("Database"), arquivo);
    p.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    return p;
}

void EsquemaCompletoNumBancoVazio(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const TParametrosConexao p = Parametros(dir.filePath(QStringLiteral("b.fdb")));
        TConexao::CriarBanco(p);
        TConexao c;
        c.Params = p;
        c.Conectar();
        state.ResumeTiming();
        if (PrepararEsquemaCompleto(c) > 0) state.SkipWithError("migracao com erro");
        state.PauseTiming();
        c.Desconectar();
        state.ResumeTiming();
    }
}
BENCHMARK(EsquemaCompletoNumBancoVazio)->Unit(benchmark::kMillisecond)->Iterations(3);

// A new empty file, as the start-up finds it, brought to the complete schema
// by the program's first creation (forced writes on in the file).
double CriarMs(const TParametrosConexao& p) {
    TConexao::CriarBanco(p);
    QElapsedTimer t;
    t.start();
    TConexao c;
    c.Params = p;
    c.Conectar();
    if (PrepararEsquemaCompleto(c) > 0) return -1;
    c.Desconectar();
    return double(t.nsecsElapsed()) / 1e6;
}

bool Gbak(const QStringList& args) {
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), args);
    return gbak.waitForFinished(300000) && gbak.exitStatus() == QProcess::NormalExit && gbak.exitCode() == 0;
}

// Where the restore runs: in this process's engine (a local file) or by the
// server itself through its service manager (the file on the server's disk).
struct TAlvo {
    TServidorFirebird* servidor = nullptr;
    QString Pasta;
    // A new empty database, as whoever installs the shop leaves it.
    TParametrosConexao Banco(const QString& nome) const {
        if (servidor) return servidor->CriarBanco(nome);
        const TParametrosConexao p = Parametros(Pasta + '/' + nome);
        TConexao::CriarBanco(p);
        return p;
    }
    QString Arquivo(const QString& nome) const { return (servidor ? servidor->Pasta() : Pasta) + '/' + nome; }
    double RestaurarMs(const QString& copia, const QString& nome) const {
        QStringList args{QStringLiteral("-c"), copia, Arquivo(nome), QStringLiteral("-user"), QStringLiteral("SYSDBA")};
        if (servidor)
            args << QStringLiteral("-password") << SenhaDeTeste() << QStringLiteral("-se")
                 << QStringLiteral("127.0.0.1/%1:service_mgr").arg(servidor->Porta());
        QElapsedTimer t;
        t.start();
        if (!Gbak(args)) return -1;
        return double(t.nsecsElapsed()) / 1e6;
    }
};

void CompararCriacaoERestauracao(benchmark::State& state, const TAlvo& alvo) {
    QTemporaryDir dir;
    const QString modelo = dir.filePath(QStringLiteral("modelo.fdb"));
    const QString copia = dir.filePath(QStringLiteral("modelo.fbk"));
    TParametrosConexao pm = Parametros(modelo);
    if (CriarMs(pm) < 0) {
        state.SkipWithError("migracao com erro");
        return;
    }
    if (!Gbak({QStringLiteral("-b"), modelo, copia, QStringLiteral("-user"), QStringLiteral("SYSDBA")})) {
        state.SkipWithError("gbak -b falhou");
        return;
    }
    QFile(copia).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    std::vector<double> criar, restaurar;
    double transacoes = 0, escritas = 0;
    int n = 0;
    for (auto _ : state) {
        const QString a = QStringLiteral("c%1.fdb").arg(n);
        const QString b = QStringLiteral("r%1.fdb").arg(n);
        auto umaCriacao = [&] {
            const TParametrosConexao p = alvo.Banco(a);
            // Only the program's part is timed.
            QElapsedTimer t;
            t.start();
            TConexao c;
            c.Params = p;
            c.Conectar();
            const bool ok = PrepararEsquemaCompleto(c) == 0;
            // Transactions and page writes of the whole creation (every
            // attachment of the file), figures the machine's load leaves alone.
            TConsulta q(c, QStringLiteral("select d.MON$NEXT_TRANSACTION, i.MON$PAGE_WRITES from MON$DATABASE d "
                                          "join MON$IO_STATS i on i.MON$STAT_ID = d.MON$STAT_ID"));
            q.Abrir();
            transacoes += double(q.Campo(0).ComoInt64());
            escritas += double(q.Campo(1).ComoInt64());
            q.Fechar();
            c.Desconectar();
            criar.push_back(ok ? double(t.nsecsElapsed()) / 1e6 : -1);
        };
        auto umaRestauracao = [&] { restaurar.push_back(alvo.RestaurarMs(copia, b)); };
        EmTurnos(n, umaCriacao, umaRestauracao);
        QFile::remove(alvo.Arquivo(a));
        QFile::remove(alvo.Arquivo(b));
    }
    if (std::count(criar.begin(), criar.end(), -1.0) || std::count(restaurar.begin(), restaurar.end(), -1.0)) {
        state.SkipWithError("criacao ou restauracao falhou");
        return;
    }
    std::sort(criar.begin(), criar.end());
    std::sort(restaurar.begin(), restaurar.end());
    const double c = criar[criar.size() / 2], r = restaurar[restaurar.size() / 2];
    state.counters["criacao_ms"] = c;
    state.counters["restauracao_ms"] = r;
    state.counters["razao"] = r > 0 ? c / r : 0;
    state.counters["transacoes"] = transacoes / double(criar.size());
    state.counters["paginas_gravadas"] = escritas / double(criar.size());
}

void CriacaoContraRestauracao(benchmark::State& state) {
    QTemporaryDir dir;
    TAlvo alvo;
    alvo.Pasta = dir.path();
    CompararCriacaoERestauracao(state, alvo);
}
BENCHMARK(CriacaoContraRestauracao)->Unit(benchmark::kMillisecond)->Iterations(5);

// A server on this computer: the program alone creates without forced
// writes and flushes the file at the end, as on the embedded engine; the
// restore is the server's own, through its service manager.
void CriacaoContraRestauracaoServidor(benchmark::State& state) {
    TServidorFirebird servidor;
    TAlvo alvo;
    alvo.servidor = &servidor;
    CompararCriacaoERestauracao(state, alvo);
}
BENCHMARK(CriacaoContraRestauracaoServidor)->Unit(benchmark::kMillisecond)->Iterations(5);

void AberturaSemNadaPendente(benchmark::State& state) {
    QTemporaryDir dir;
    const TParametrosConexao p = Parametros(dir.filePath(QStringLiteral("b.fdb")));
    TConexao::CriarBanco(p);
    TConexao c;
    c.Params = p;
    c.Conectar();
    PrepararEsquemaCompleto(c);
    TAmbienteMigracao amb(c);
    TObservadorMigracao obs;
    obs.AoConcluir = [](int, int) {};
    amb.Observador = &obs;
    for (auto _ : state) {
        TfrmExecute passagem(amb);
        if (!passagem.Pendentes().isEmpty()) state.SkipWithError("havia migracao pendente");
    }
}
BENCHMARK(AberturaSemNadaPendente)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PrepararRaizFirebird();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The schema at start-up: creating the whole embedded schema on an empty
// database, against a restore of a backup of the same schema (gbak, in the
// same run, alternating); and a start on a current database (nothing pending).
#include "platform/db/Conexao.h"
#include "platform/db/MotorFirebird.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "schema/migrations/frmExecute.h"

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
double CriarMs(const QString& arquivo) {
    const TParametrosConexao p = Parametros(arquivo);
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

double RestaurarMs(const QString& copia, const QString& arquivo) {
    QElapsedTimer t;
    t.start();
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), copia, arquivo, QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!gbak.waitForFinished(300000) || gbak.exitCode() != 0) return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

void CriacaoContraRestauracao(benchmark::State& state) {
    QTemporaryDir dir;
    const QString modelo = dir.filePath(QStringLiteral("modelo.fdb"));
    const QString copia = dir.filePath(QStringLiteral("modelo.fbk"));
    if (CriarMs(modelo) < 0) {
        state.SkipWithError("migracao com erro");
        return;
    }
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-b"), modelo, copia, QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!gbak.waitForFinished(300000) || gbak.exitCode() != 0) {
        state.SkipWithError("gbak -b falhou");
        return;
    }
    std::vector<double> criar, restaurar;
    int n = 0;
    for (auto _ : state) {
        const QString a = dir.filePath(QStringLiteral("c%1.fdb").arg(n));
        const QString b = dir.filePath(QStringLiteral("r%1.fdb").arg(n));
        if (n++ % 2) {
            restaurar.push_back(RestaurarMs(copia, b));
            criar.push_back(CriarMs(a));
        } else {
            criar.push_back(CriarMs(a));
            restaurar.push_back(RestaurarMs(copia, b));
        }
        QFile::remove(a);
        QFile::remove(b);
    }
    std::sort(criar.begin(), criar.end());
    std::sort(restaurar.begin(), restaurar.end());
    const double c = criar[criar.size() / 2], r = restaurar[restaurar.size() / 2];
    state.counters["criacao_ms"] = c;
    state.counters["restauracao_ms"] = r;
    state.counters["razao"] = r > 0 ? c / r : 0;
}
BENCHMARK(CriacaoContraRestauracao)->Unit(benchmark::kMillisecond)->Iterations(5);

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

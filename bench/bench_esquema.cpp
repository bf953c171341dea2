// The schema at start-up: creating the whole embedded schema on an empty
// database, and a start on a current database (nothing pending).
#include "platform/db/Conexao.h"
#include "platform/db/MotorFirebird.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "schema/migrations/frmExecute.h"

#include <QCoreApplication>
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

// Cost of the two things every part of the program does all day: appending a
// line to the operation log (from two threads at once) and opening a
// connection on the embedded engine.
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Conexao.h"
#include "platform/db/MotorFirebird.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
QTemporaryDir& Pasta() {
    static QTemporaryDir dir;
    return dir;
}

void BM_LinhaDeLog(benchmark::State& state) {
    for (auto _ : state) LogInfo(QStringLiteral("Bench"), QStringLiteral("evento"), QStringLiteral("um texto de tamanho comum"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LinhaDeLog)->Threads(1)->Threads(2)->UseRealTime();

TParametrosConexao Parametros() {
    static const QString arquivo = Pasta().path() + QStringLiteral("/bench.fdb");
    TParametrosConexao p;
    p.Definir(QStringLiteral("Database"), arquivo);
    p.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    static bool criado = [&] { TConexao::CriarBanco(p); return true; }();
    (void)criado;
    return p;
}

void BM_AbrirConexaoEmbutida(benchmark::State& state) {
    const TParametrosConexao p = Parametros();
    TConexao manter;  // keeps the database open, as the running program does
    manter.Params = p;
    manter.Conectar();
    for (auto _ : state) {
        TConexao c;
        c.Params = p;
        c.Conectar();
        c.Desconectar();
    }
}
BENCHMARK(BM_AbrirConexaoEmbutida)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PrepararRaizFirebird();
    PastaDoPrograma::Definir(Pasta().path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// GravarAtomico around a one-row insert against the same insert in a bare
// transaction, on the embedded engine and on a loopback server. The counter
// "razao" is the atomic write's time over the bare one: it shows what the
// atomic write adds to the data layer (both sides use it, forced writes on
// both). The data layer against the engine's C API with statements prepared
// once is bench_unidade_caixa.
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "platform/db/Script.h"
#include "platform/base/PastaDoPrograma.h"
#include "support/Banco.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
struct TAlvo {
    std::unique_ptr<TBancoTemporario> embutido;
    std::unique_ptr<TServidorFirebird> servidor;
    TParametrosConexao parametros;
};

TAlvo& Alvo(bool noServidor) {
    static TAlvo embutido, servidor;
    TAlvo& a = noServidor ? servidor : embutido;
    if (a.parametros.Itens().isEmpty()) {
        if (noServidor) {
            a.servidor = std::make_unique<TServidorFirebird>();
            a.parametros = a.servidor->CriarBanco();
        } else {
            a.embutido = std::make_unique<TBancoTemporario>();
            a.parametros = a.embutido->Parametros();
            // The same durability as the server side: forced writes on.
            a.parametros.Definir("ForcedWrites", QString());
            TConexao::DefinirEscritaForcada(a.parametros, true);
        }
        TConexao c;
        c.Params = a.parametros;
        c.Conectar();
        ExecutarScript(c, "create table B (ID integer not null primary key, T varchar(20));");
    }
    return a;
}

void Inserir(TConexao& c, int id) {
    TConsulta q(c, "insert into B (ID, T) values (:ID, 'x')");
    q.Param("ID").ComoInteiro(id);
    q.Executar();
}

void Medir(benchmark::State& estado, bool noServidor) {
    TAlvo& alvo = Alvo(noServidor);
    TDados dados;
    InstalarRecuperacaoESentinela(dados);
    dados.Ganchos.CriarRecuperacao(dados);
    dados.Conexao.Params = alvo.parametros;
    dados.Conexao.Conectar();
    static int id = 0;
    double nuaNs = 0, atomicaNs = 0;
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        dados.Transacao.Iniciar();
        Inserir(dados.Conexao, ++id);
        dados.Transacao.Commit();
        nuaNs += static_cast<double>(t.nsecsElapsed());
        t.restart();
        dados.GravarAtomico("bench", [&] { Inserir(dados.Conexao, ++id); });
        atomicaNs += static_cast<double>(t.nsecsElapsed());
    }
    estado.counters["razao"] = nuaNs > 0 ? atomicaNs / nuaNs : 0;
    estado.counters["atomica_us"] = benchmark::Counter(atomicaNs / 1000, benchmark::Counter::kAvgIterations);
    estado.counters["nua_us"] = benchmark::Counter(nuaNs / 1000, benchmark::Counter::kAvgIterations);
}

void BM_GravarAtomicoEmbutido(benchmark::State& s) { Medir(s, false); }
void BM_GravarAtomicoServidorLoopback(benchmark::State& s) { Medir(s, true); }
BENCHMARK(BM_GravarAtomicoEmbutido)->Iterations(500);
BENCHMARK(BM_GravarAtomicoServidorLoopback)->Iterations(300);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    PastaDoPrograma::Definir(pasta.path() + '/');
    PrepararRaizFirebird();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

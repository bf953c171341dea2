// GravarAtomico around a one-row insert against the same insert through the
// Firebird C API, prepared once, in a read-committed writing transaction
// committed per row, on the same database with the same durability (forced
// writes on), on the embedded engine and on a loopback server. The two sides
// take turns at going first; reported as p50 and p99 of each and their ratios.
#include "PrincipalDoBench.h"
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "platform/db/Script.h"
#include "platform/base/PastaDoPrograma.h"
#include "support/Banco.h"
#include "BaseNuaFirebird.h"
#include "Razoes.h"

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
    TComandosNus nua(alvo.parametros);
    const int inserir = nua.Preparar("insert into B (ID, T) values (?, 'x')");
    static int id = 0;
    std::vector<double> nuaUs, atomicaUs;
    int n = 0;
    for (auto _ : estado)
        EmTurnos(
            n, [&] { atomicaUs.push_back(Microssegundos([&] { dados.GravarAtomico("bench", [&] { Inserir(dados.Conexao, ++id); }); })); },
            [&] {
                nuaUs.push_back(Microssegundos([&] {
                    nua.Iniciar();
                    nua.Rodar(inserir, {++id});
                    nua.Commit();
                }));
            });
    ContarRazoes(estado, atomicaUs, nuaUs);  // microseconds
}

void BM_GravarAtomicoEmbutido(benchmark::State& s) { Medir(s, false); }
void BM_GravarAtomicoServidorLoopback(benchmark::State& s) { Medir(s, true); }
BENCHMARK(BM_GravarAtomicoEmbutido)->Iterations(500);
BENCHMARK(BM_GravarAtomicoServidorLoopback)->Iterations(300);
}

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }

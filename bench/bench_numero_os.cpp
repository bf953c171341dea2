// The next service-order number on a database of 300,000 orders against the
// bare update of one counter row through the Firebird C API, prepared once,
// each committed on its own, on the same embedded database with forced
// writes on. The number also looks at the highest order stored (an order
// written by an import never gets its number again): the descending index on
// the order number keeps that a single index probe. The two sides take turns
// at going first; reported as p50 and p99 of each and their ratios.
#include "PrincipalDoBench.h"
#include "BaseNuaFirebird.h"
#include "Razoes.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "services/OSController.h"
#include "support/BancoMigrado.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
struct TAlvo {
    std::unique_ptr<TBancoMigrado> banco;
    TParametrosConexao parametros;
};

TAlvo& Alvo() {
    static TAlvo a;
    if (!a.banco) {
        a.banco = std::make_unique<TBancoMigrado>();
        a.parametros = a.banco->Parametros();
        a.parametros.Definir("ForcedWrites", QString());
        TConexao::DefinirEscritaForcada(a.parametros, true);
        TConexao c;
        c.Params = a.parametros;
        c.Conectar();
        TConsulta(c, "execute block as declare i integer = 1; begin while (i <= 300000) do begin insert into OS_MASTER "
                     "(CODIGO, FK_EMPRESA, SITUACAO) values (:i, 1, 'F'); i = i + 1; end end")
            .Executar();
        TConsulta(c, "insert into CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) values (0, 'BN', '0', 0)").Executar();
    }
    return a;
}

void BM_ProximoNumeroOS300Mil(benchmark::State& estado) {
    TAlvo& alvo = Alvo();
    TDados dados;
    dados.Conexao.Params = alvo.parametros;
    dados.Conexao.Conectar();
    TComandosNus nua(alvo.parametros);
    const int contar = nua.Preparar("UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = ULTIMO_NUMERO + 1 WHERE FKEMPRESA = 0 AND "
                                    "MODELO = 'BN' AND SERIE = '0'");
    std::vector<double> programaUs, nuaUs;
    int n = 0;
    for (auto _ : estado)
        EmTurnos(
            n, [&] { programaUs.push_back(Microssegundos([&] { benchmark::DoNotOptimize(TOSController::ProximoNumeroOS(dados)); })); },
            [&] {
                nuaUs.push_back(Microssegundos([&] {
                    nua.Iniciar();
                    nua.Rodar(contar, {});
                    nua.Commit();
                }));
            });
    ContarRazoes(estado, programaUs, nuaUs);  // microseconds
}
BENCHMARK(BM_ProximoNumeroOS300Mil)->Iterations(300);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }

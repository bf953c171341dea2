// The cash-book screen's list of one month with its previous balance and totals
// over a cash book of 1,000,000 rows, against the same three reads (the
// month's rows with their plan and account names, the balance before the
// month, the month's sums) through the Firebird C API, each prepared once, on
// the same database in the same run. The two sides take turns at going first;
// reported as p50 and p99 of each and their ratios.
#include "PrincipalDoBench.h"
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "registers/LivroCaixa.h"
#include "support/BancoMigrado.h"
#include "BaseNuaFirebird.h"
#include "Razoes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kLinhas = 1000000;

// A migrated database whose cash book holds a million rows over ten years of
// three accounts, filled once by the engine itself.
TBancoMigrado& Banco() {
    static std::unique_ptr<TBancoMigrado> banco = [] {
        auto b = std::make_unique<TBancoMigrado>();
        auto c = b->Conectar();
        TConsulta(*c, QStringLiteral("insert into PLANO (CODIGO, DC, DESCRICAO) values (900, 'C', 'VENDAS')")).Executar();
        TConsulta(*c, QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'BANCO', 'B')")).Executar();
        TConsulta(*c, QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (5, 'COFRE', 'C')")).Executar();
        TConsulta(*c, QStringLiteral(
                          "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                          "INSERT INTO CAIXA (CODIGO, EMPRESA, FKCONTA, FKPLANO, EMISSAO, DOC, HISTORICO, ENTRADA, SAIDA) "
                          "VALUES (:I, 1, IIF(MOD(:I, 3) = 0, 5, 3), 900, DATEADD(-MOD(:I, 3650) DAY TO DATE '2026-04-30'), "
                          ":I, 'MOVIMENTO ' || :I, IIF(MOD(:I, 2) = 0, 10.25, 0), IIF(MOD(:I, 2) = 1, 3.10, 0)); "
                          "I = I + 1; END END")
                          .arg(kLinhas))
            .Executar();
        return b;
    }();
    return *banco;
}

void BM_ListaDoLivroCaixa(benchmark::State& estado) {
    TDados dados;
    dados.Conexao.Params = Banco().Parametros();
    dados.Conexao.Conectar();
    TFiltroLivroCaixa f;
    f.Empresa = 1;
    f.Conta = 3;
    f.Inicio = QDate(2026, 4, 1);
    f.Fim = QDate(2026, 4, 30);
    f.Coluna = 1;
    TComandosNus nua(Banco().Parametros());
    const QByteArray onde = " WHERE c.EMPRESA = ? AND c.FKCONTA = ? AND c.EMISSAO";
    const int lista = nua.Preparar("SELECT c.CODIGO, c.EMISSAO, c.DOC, c.HISTORICO, p.DESCRICAO, ct.DESCRICAO, c.ENTRADA, "
                                   "c.SAIDA FROM CAIXA c LEFT JOIN PLANO p ON p.CODIGO = c.FKPLANO LEFT JOIN CONTAS ct ON "
                                   "ct.CODIGO = c.FKCONTA" + onde + " BETWEEN ? AND ? ORDER BY c.EMISSAO, c.CODIGO");
    const int anterior = nua.Preparar("SELECT COALESCE(SUM(COALESCE(c.ENTRADA, 0) - COALESCE(c.SAIDA, 0)), 0) FROM CAIXA c" +
                                      onde + " < ?");
    const int somas = nua.Preparar("SELECT COALESCE(SUM(c.ENTRADA), 0), COALESCE(SUM(c.SAIDA), 0) FROM CAIXA c" + onde +
                                   " BETWEEN ? AND ?");
    std::vector<double> telaMs, nuaMs;
    int linhas = 0, n = 0;
    for (auto _ : estado)
        EmTurnos(
            n,
            [&] {
                telaMs.push_back(Microssegundos([&] {
                    TConsulta q(dados.Conexao);
                    PrepararListaLivroCaixa(q, f);
                    q.Abrir();
                    const TTotaisLivroCaixa totais = TotaisLivroCaixa(dados, f);
                    benchmark::DoNotOptimize(totais);
                    linhas = q.Linhas();
                }) / 1000.0);
            },
            [&] {
                nuaMs.push_back(Microssegundos([&] {
                    nua.IniciarLeitura();
                    benchmark::DoNotOptimize(nua.Rodar(lista, {f.Empresa, f.Conta, f.Inicio, f.Fim}));
                    nua.Rodar(anterior, {f.Empresa, f.Conta, f.Inicio});
                    nua.Rodar(somas, {f.Empresa, f.Conta, f.Inicio, f.Fim});
                    nua.Commit();
                }) / 1000.0);
            });
    ContarRazoes(estado, telaMs, nuaMs);  // milliseconds
    estado.counters["linhas"] = linhas;
}
BENCHMARK(BM_ListaDoLivroCaixa)->Iterations(20)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }

// The ABC curve and the income statement of one month of 1,000,000 sale lines
// (100,000 sales of ten lines over 50,000 products), each against the bare
// aggregate over the same lines through the Firebird C API, prepared once, on
// the same database in the same run: for the curve the lines summed per
// product, for the statement the month's revenue and cost of goods in one pass. The
// two sides take turns at going first; reported as p50 and p99 of each and
// their ratios.
#include "PrincipalDoBench.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "reports/abc/CurvaABC.h"
#include "reports/dre/DRE.h"
#include "support/BancoMigrado.h"
#include "BaseNuaFirebird.h"
#include "Razoes.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kProdutos = 50000, kVendas = 100000, kItensPorVenda = 10;
const QDate kIni(2026, 4, 1), kFim(2026, 4, 30);

// A migrated database with the month's sales, filled once by the engine itself.
TBancoMigrado& Banco() {
    static std::unique_ptr<TBancoMigrado> banco = [] {
        auto b = std::make_unique<TBancoMigrado>();
        auto c = b->Conectar();
        auto sql = [&](const QString& s) { TConsulta(*c, s).Executar(); };
        sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) values (1, 'LOJA', 'LOJA', 3)"));
        sql(QStringLiteral("insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'MERCEARIA', 'S')"));
        sql(QStringLiteral(
                "execute block as declare i integer = 1; begin while (i <= %1) do begin "
                "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, QTD_ATUAL, PR_CUSTO, PR_VENDA, ATIVO) "
                "values (:i, 1, 'PRODUTO ' || :i, 1, 'UN', '2020-01-01', mod(:i, 40), 2 + mod(:i, 13), 5 + mod(:i, 17), 'S'); "
                "i = i + 1; end end")
                .arg(kProdutos));
        // Product ranks skewed so the curve has a head and a long tail.
        sql(QStringLiteral(
                "execute block as declare i integer = 1; declare k integer; declare p integer; begin while (i <= %1) do begin "
                "insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, HORA, SITUACAO, FKEMPRESA, TELA, FK_CAIXA, SUBTOTAL, "
                "DESCONTO, TOTAL, TIPO) values (:i, dateadd(mod(:i, 30) day to date '2026-04-01'), "
                "dateadd(mod(:i, 30) day to date '2026-04-01'), time '10:00', 'F', 1, 'PDV', 1, 100, 0, 100, 'V'); "
                "k = 1; while (k <= %2) do begin p = 1 + mod(:i * 7919 + k * k * 104729, %3); "
                "if (mod(k, 3) = 0) then p = 1 + mod(p, 500); "
                "insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO, PR_CUSTO) "
                "values ((:i - 1) * %2 + :k, :i, :k, :p, 1 + mod(:k, 3), 10, 10, 10 * (1 + mod(:k, 3)), 'F', 2 + mod(:p, 13)); "
                "k = k + 1; end i = i + 1; end end")
                .arg(kVendas)
                .arg(kItensPorVenda)
                .arg(kProdutos));
        return b;
    }();
    return *banco;
}

template <class Programa>
void Medir(benchmark::State& estado, const QByteArray& sqlNu, Programa&& programa) {
    TConexao conexao;
    conexao.Params = Banco().Parametros();
    conexao.Conectar();
    TComandosNus nua(Banco().Parametros());
    const int agregado = nua.Preparar(sqlNu);
    std::vector<double> programaMs, nuaMs;
    long linhasNuas = 0;
    int n = 0;
    for (auto _ : estado)
        EmTurnos(
            n, [&] { programaMs.push_back(Microssegundos([&] { programa(conexao); }) / 1000.0); },
            [&] {
                nuaMs.push_back(Microssegundos([&] {
                    nua.IniciarLeitura();
                    linhasNuas = nua.Rodar(agregado, {1, kIni, kFim});
                    nua.Commit();
                }) / 1000.0);
            });
    ContarRazoes(estado, programaMs, nuaMs);  // milliseconds
    estado.counters["linhas_base"] = double(linhasNuas);
}

void BM_CurvaABC(benchmark::State& estado) {
    int itens = 0;
    Medir(estado,
          // Grouped by an expression, so that the engine sorts the lines
          // instead of walking the product index and fetching them one by one.
          "SELECT d.ID_PRODUTO + 0, SUM(d.QTD), SUM(d.TOTAL), SUM(d.QTD * d.PR_CUSTO) FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v "
          "ON v.CODIGO = d.FKVENDA WHERE v.FKEMPRESA = ? AND v.SITUACAO = 'F' AND d.SITUACAO = 'F' AND v.DATA_SAIDA "
          "BETWEEN ? AND ? GROUP BY 1",
          [&](TConexao& c) {
              TCurvaABC curva(c);
              TFiltrosABC f;
              f.Empresa = 1;
              f.Ini = kIni;
              f.Fim = kFim;
              curva.Calcular(f);
              benchmark::DoNotOptimize(curva.Json());
              itens = int(curva.Itens().size());
          });
    estado.counters["itens"] = itens;
}
BENCHMARK(BM_CurvaABC)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_DRE(benchmark::State& estado) {
    Medir(estado,
          "SELECT COUNT(*), SUM(d.TOTAL), SUM(d.QTD * d.PR_CUSTO) FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v ON v.CODIGO = "
          "d.FKVENDA WHERE v.FKEMPRESA = ? AND v.SITUACAO = 'F' AND d.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN ? AND ?",
          [&](TConexao& c) {
              TDRE dre(c);
              dre.Calcular(1, kIni, kFim);
              benchmark::DoNotOptimize(dre.Json());
          });
}
BENCHMARK(BM_DRE)->Iterations(10)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }

// The cash-book screen's list of one month with its previous balance and totals
// over a cash book of 1,000,000 rows, against a bare indexed range read of the
// same month's rows plus a bare sum of the earlier ones (the same work done the
// plain way). The counter "razao" is the screen's time over the bare one.
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "registers/LivroCaixa.h"
#include "support/BancoMigrado.h"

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
    double telaNs = 0, nuaNs = 0;
    int linhas = 0;
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        TConsulta lista(dados.Conexao);
        PrepararListaLivroCaixa(lista, f);
        lista.Abrir();
        const TTotaisLivroCaixa totais = TotaisLivroCaixa(dados, f);
        benchmark::DoNotOptimize(totais);
        linhas = lista.Linhas();
        telaNs += static_cast<double>(t.nsecsElapsed());

        t.restart();
        TConsulta nua(dados.Conexao, QStringLiteral("SELECT CODIGO, EMISSAO, DOC, HISTORICO, ENTRADA, SAIDA FROM CAIXA "
                                                    "WHERE FKCONTA = :C AND EMISSAO BETWEEN :A AND :B"));
        nua.Param(QStringLiteral("C")) = 3;
        nua.Param(QStringLiteral("A")) = f.Inicio;
        nua.Param(QStringLiteral("B")) = f.Fim;
        nua.Abrir();
        benchmark::DoNotOptimize(nua.Linhas());
        TConsulta anterior(dados.Conexao, QStringLiteral("SELECT SUM(ENTRADA) - SUM(SAIDA) FROM CAIXA "
                                                         "WHERE FKCONTA = :C AND EMISSAO < :A"));
        anterior.Param(QStringLiteral("C")) = 3;
        anterior.Param(QStringLiteral("A")) = f.Inicio;
        anterior.Abrir();
        benchmark::DoNotOptimize(anterior.Linhas());
        nuaNs += static_cast<double>(t.nsecsElapsed());
    }
    estado.counters["razao"] = nuaNs > 0 ? telaNs / nuaNs : 0;
    estado.counters["linhas"] = linhas;
    estado.counters["tela_ms"] = benchmark::Counter(telaNs / 1e6, benchmark::Counter::kAvgIterations);
    estado.counters["nua_ms"] = benchmark::Counter(nuaNs / 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ListaDoLivroCaixa)->Iterations(20)->Unit(benchmark::kMillisecond);
}  // namespace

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

// One keystroke's filter of the payables list - the list of a month of due
// dates and the five card counters - over 1,000,000 titles, against the
// bare indexed range read of the same rows through the engine's C API with
// its statement prepared once. The sides alternate; "razao_p50" and
// "razao_p99" are the console's time over the bare one.
#include "BaseNuaFirebird.h"
#include "Razoes.h"
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "purchases/pagar/ListaPagar.h"
#include "support/BancoMigrado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kTitulos = 1000000;

// A migrated database with a million payables over ten years of due dates,
// three companies and a few hundred suppliers, filled by the engine itself.
TBancoMigrado& Banco() {
    static std::unique_ptr<TBancoMigrado> banco = [] {
        auto b = std::make_unique<TBancoMigrado>();
        auto c = b->Conectar();
        TConsulta(*c, QStringLiteral(
                          "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                          "INSERT INTO CPAGAR (CODIGO, FKEMPRESA, FKFORNECE, DATA, DTVENCIMENTO, DOC, HISTORICO, VALOR, "
                          "DESCONTO, JUROS, VLPAGO, VL_RESTANTE, SITUACAO, FLAG) VALUES (:I, MOD(:I, 3) + 1, MOD(:I, 400), "
                          "DATEADD(-MOD(:I, 3650) - 30 DAY TO DATE '2026-04-30'), DATEADD(-MOD(:I, 3650) DAY TO DATE '2026-04-30'), "
                          "'NF' || :I, 'COMPRA ' || :I, 100, 0, 0, IIF(MOD(:I, 4) = 0, 100, 0), IIF(MOD(:I, 4) = 0, 0, 100), "
                          "IIF(MOD(:I, 4) = 0, 'T', 'A'), 'N'); I = I + 1; END END")
                          .arg(kTitulos))
            .Executar();
        return b;
    }();
    return *banco;
}

// The bare side: the month's titles of company 1 read by their index.
class TLeituraNua : public TConexaoNua {
public:
    explicit TLeituraNua(const TParametrosConexao& p) : TConexaoNua(p) {
        Iniciar();
        Conferir(isc_dsql_allocate_statement(m_st, &m_db, &m_ler));
        m_saida = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(2)));
        m_saida->version = SQLDA_VERSION1;
        m_saida->sqln = 2;
        Conferir(isc_dsql_prepare(m_st, &m_tr, &m_ler, 0,
                                  "select CODIGO, VL_RESTANTE from CPAGAR where FKEMPRESA = 1 and DTVENCIMENTO between "
                                  "'2026-04-01' and '2026-04-30'",
                                  SQL_DIALECT_V6, m_saida));
        for (int i = 0; i < 2; ++i) {
            m_saida->sqlvar[i].sqltype = SQL_INT64 + 1;
            m_saida->sqlvar[i].sqllen = sizeof(ISC_INT64);
            m_saida->sqlvar[i].sqldata = reinterpret_cast<char*>(&m_valor[i]);
            m_saida->sqlvar[i].sqlind = &m_nulo[i];
        }
        Conferir(isc_commit_transaction(m_st, &m_tr));
    }
    ~TLeituraNua() {
        isc_dsql_free_statement(m_st, &m_ler, DSQL_drop);
        std::free(m_saida);
    }
    int Ler() {
        Iniciar();
        Conferir(isc_dsql_execute(m_st, &m_tr, &m_ler, SQL_DIALECT_V6, nullptr));
        int linhas = 0;
        while (isc_dsql_fetch(m_st, &m_ler, SQL_DIALECT_V6, m_saida) == 0) ++linhas;
        isc_dsql_free_statement(m_st, &m_ler, DSQL_close);
        Conferir(isc_commit_transaction(m_st, &m_tr));
        return linhas;
    }

private:
    isc_stmt_handle m_ler = 0;
    XSQLDA* m_saida = nullptr;
    ISC_INT64 m_valor[2] = {};
    short m_nulo[2] = {};
};

void BM_FiltroDoContasAPagar(benchmark::State& estado) {
    TDados dados;
    dados.Conexao.Params = Banco().Parametros();
    dados.Conexao.Conectar();
    TLeituraNua nua(Banco().Parametros());
    TFiltroPagar f;
    f.Empresa = 1;
    f.Coluna = 7;  // sorted by due date, as the period is typed
    f.Inicio = QDate(2026, 4, 1);
    f.Fim = QDate(2026, 4, 30);
    f.Hoje = QDate(2026, 4, 20);
    std::vector<double> programa, base;
    int linhas = 0, linhasNuas = 0;
    bool primeiroOPrograma = true;
    for (auto _ : estado) {
        auto tela = [&] {
            QElapsedTimer t;
            t.start();
            TConsulta lista(dados.Conexao);
            PrepararListaPagar(lista, f);
            lista.Abrir();
            const TContadoresPagar c = ContadoresPagar(dados, f);
            benchmark::DoNotOptimize(c.Quantidade[0]);
            linhas = lista.Linhas();
            programa.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        };
        auto bare = [&] {
            QElapsedTimer t;
            t.start();
            linhasNuas = nua.Ler();
            base.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        };
        if (primeiroOPrograma) {
            tela();
            bare();
        } else {
            bare();
            tela();
        }
        primeiroOPrograma = !primeiroOPrograma;
    }
    ContarRazoes(estado, programa, base);
    estado.counters["linhas"] = linhas;
    estado.counters["linhas_nuas"] = linhasNuas;
}
BENCHMARK(BM_FiltroDoContasAPagar)->Iterations(40)->Unit(benchmark::kMillisecond);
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

#pragma once
// One keystroke's filter of a list of titles (receivables or payables) - the
// list of a month of due dates and the five card counters - over a million
// titles, against the bare indexed range read of the same rows through the
// engine's C API with its statement prepared once. The sides alternate;
// "razao_p50" and "razao_p99" are the list's time over the bare one.
#include "BaseNuaFirebird.h"
#include "Razoes.h"
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "support/BancoMigrado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace FiltroDeTitulos {
constexpr int kTitulos = 1000000;

// A migrated database filled once by the engine itself: `insercao` is the
// body of a loop over I from 1 to `kTitulos` (the table's own columns).
inline TBancoMigrado& Banco(const char* insercao) {
    static std::unique_ptr<TBancoMigrado> banco = [insercao] {
        auto b = std::make_unique<TBancoMigrado>();
        auto c = b->Conectar();
        TConsulta(*c, QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN %2; "
                                     "I = I + 1; END END")
                          .arg(kTitulos)
                          .arg(QLatin1String(insercao)))
            .Executar();
        return b;
    }();
    return *banco;
}

// The bare side: a statement of two integer columns, prepared once, read whole.
class TLeituraNua : public TConexaoNua {
public:
    TLeituraNua(const TParametrosConexao& p, const char* sql) : TConexaoNua(p) {
        Iniciar();
        Conferir(isc_dsql_allocate_statement(m_st, &m_db, &m_ler));
        m_saida = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(2)));
        m_saida->version = SQLDA_VERSION1;
        m_saida->sqln = 2;
        Conferir(isc_dsql_prepare(m_st, &m_tr, &m_ler, 0, sql, SQL_DIALECT_V6, m_saida));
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

// The two sides alternated for each iteration: `lista` runs the program's
// list and counters and answers the rows it listed; `sqlNua` is the bare read.
inline void Medir(benchmark::State& estado, TBancoMigrado& banco, const char* sqlNua,
                  const std::function<int(TDados&)>& lista) {
    TDados dados;
    dados.Conexao.Params = banco.Parametros();
    dados.Conexao.Conectar();
    TLeituraNua nua(banco.Parametros(), sqlNua);
    std::vector<double> programa, base;
    int linhas = 0, linhasNuas = 0;
    bool primeiroOPrograma = true;
    for (auto _ : estado) {
        auto tela = [&] {
            QElapsedTimer t;
            t.start();
            linhas = lista(dados);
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

inline int Rodar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    PastaDoPrograma::Definir(pasta.path() + '/');
    PrepararRaizFirebird();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
}  // namespace FiltroDeTitulos

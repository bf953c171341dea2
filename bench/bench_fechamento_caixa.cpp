// Closing a shift of 5,000 cash sales (the summary built from its six
// sources, the closing line, the posting to the cash book, the general-cash
// settlement and the register closed, in its writes), against the bare
// reading of the same rows - the shift's till movements and its sales'
// payment lines - on the Firebird C API with the statements prepared once.
// Both run in the same process on the same database, in alternating order.
// The counter "razao" is the closing's time over the bare reading's.
#include "PrincipalDoBench.h"
#include "BaseNuaFirebird.h"
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "pos/ResumoCaixa.h"
#include "support/BancoMigrado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kVendas = 5000;
constexpr int kLote = 41;

TBancoMigrado& Banco() {
    static std::unique_ptr<TBancoMigrado> banco = [] {
        auto b = std::make_unique<TBancoMigrado>();
        auto c = b->Conectar();
        for (const char* sql : {
                 "update or insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL, ID_PLANO_ABERTURA, ID_PLANO_VENDA, EXIBE_RESUMO_CAIXA) "
                 "values (1, 'LOJA', 10, 5, 6, 'S') matching (CODIGO)",
                 "update or insert into PLANO (CODIGO, DC, DESCRICAO) values (5, 'D', 'ABERTURA') matching (CODIGO)",
                 "update or insert into PLANO (CODIGO, DC, DESCRICAO) values (6, 'C', 'VENDAS') matching (CODIGO)",
                 "delete from CONTAS",
                 "insert into CONTAS (CODIGO, EMPRESA, DESCRICAO, TIPO, SITUACAO, ATIVO) values (3, 1, 'CAIXA 01', 'S', 'A', 'S')",
                 "insert into CONTAS (CODIGO, EMPRESA, DESCRICAO, TIPO, SITUACAO, ATIVO) values (10, 1, 'CAIXA GERAL', 'C', 'F', 'S')",
                 "delete from FORMA_PAGAMENTO",
                 "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, FKCONTADESTINO) values (1, 'DINHEIRO', 'D', 'X', "
                 "'S', 10)",
                 "update or insert into VENDAS_TERMINAIS (NOME, EH_CAIXA, TIPOFECHAMENTO, MEIAFOLHA) values ('CAIXA-01', 'S', '0', 'N') "
                 "matching (NOME)",
                 "insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, HISTORICO, DATA, HORA, ENTRADA, SAIDA, FKVENDA, "
                 "LOTE) values (1, 3, 1, 'ABERTURA DE CAIXA', current_date, '08:00', 100, 0, 0, 41)",
                 "insert into CAIXA (CODIGO, EMISSAO, EMPRESA, DOC, ENTRADA, SAIDA, FKCONTA, FKPLANO, ID_USUARIO) values (1, current_date, "
                 "1, 'ABRE.41', 0, 100, 10, 5, 1)"})
            TConsulta(*c, QString::fromLatin1(sql)).Executar();
        TConsulta(*c, QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                     "INSERT INTO VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, TOTAL, LOTE, FK_USUARIO, FK_CAIXA) "
                                     "VALUES (:I, 1, 'F', 12.5, 41, 1, 3); "
                                     "INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, TROCO, SITUACAO) "
                                     "VALUES (:I, :I, 1, 'D', 15, 2.5, 'F'); "
                                     "INSERT INTO CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, HISTORICO, DATA, HORA, ENTRADA, "
                                     "SAIDA, FKVENDA, LOTE) VALUES (:I + 1, 3, 1, 'REF.VENDA ' || :I, current_date, '09:00', 12.5, 0, "
                                     ":I, 41); I = I + 1; END END")
                               .arg(kVendas))
            .Executar();
        return b;
    }();
    return *banco;
}

// The bare side: the shift's movements and its sales' payment lines read in
// full, each statement prepared once, in a read-committed transaction.
class TLeituraNua : public TConexaoNua {
public:
    explicit TLeituraNua(const TParametrosConexao& p) : TConexaoNua(p) {
        Iniciar();
        m_movimentos = Preparar("select ENTRADA, SAIDA from CONTAS_MOVIMENTO where LOTE = ? and ID_USUARIO = ?");
        m_pagamentos = Preparar("select f.VALOR, f.TROCO from CONTAS_MOVIMENTO m join VENDAS_FPG f on f.VENDAS_MASTER = m.FKVENDA "
                                "where m.LOTE = ? and m.ID_USUARIO = ? and m.FKVENDA > 0");
        Conferir(isc_commit_transaction(m_st, &m_tr));
    }
    ~TLeituraNua() {
        isc_dsql_free_statement(m_st, &m_movimentos, DSQL_drop);
        isc_dsql_free_statement(m_st, &m_pagamentos, DSQL_drop);
        std::free(m_saida);
    }
    int Ler() {
        Iniciar();
        const int n = Todas(m_movimentos) + Todas(m_pagamentos);
        Conferir(isc_commit_transaction(m_st, &m_tr));
        return n;
    }

private:
    isc_stmt_handle Preparar(const char* sql) {
        isc_stmt_handle h = 0;
        Conferir(isc_dsql_allocate_statement(m_st, &m_db, &h));
        if (!m_saida) {
            m_saida = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(2)));
            m_saida->version = SQLDA_VERSION1;
            m_saida->sqln = 2;
        }
        Conferir(isc_dsql_prepare(m_st, &m_tr, &h, 0, sql, SQL_DIALECT_V6, m_saida));
        for (int i = 0; i < 2; ++i) {
            m_saida->sqlvar[i].sqltype = SQL_INT64 + 1;
            m_saida->sqlvar[i].sqllen = sizeof(ISC_INT64);
            m_saida->sqlvar[i].sqldata = reinterpret_cast<char*>(&m_valor[i]);
            m_saida->sqlvar[i].sqlind = &m_nulo[i];
        }
        return h;
    }
    int Todas(isc_stmt_handle& h) {
        XSQLDA* ent = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(2)));
        ent->version = SQLDA_VERSION1;
        ent->sqln = ent->sqld = 2;
        ISC_LONG lote = kLote, usuario = 1;
        for (ISC_LONG* v : {&lote, &usuario}) {
            XSQLVAR& x = ent->sqlvar[v == &lote ? 0 : 1];
            x.sqltype = SQL_LONG;
            x.sqllen = sizeof(ISC_LONG);
            x.sqldata = reinterpret_cast<char*>(v);
        }
        Conferir(isc_dsql_execute(m_st, &m_tr, &h, SQL_DIALECT_V6, ent));
        std::free(ent);
        int n = 0;
        while (isc_dsql_fetch(m_st, &h, SQL_DIALECT_V6, m_saida) == 0) ++n;
        isc_dsql_free_statement(m_st, &h, DSQL_close);
        return n;
    }
    isc_stmt_handle m_movimentos = 0, m_pagamentos = 0;
    XSQLDA* m_saida = nullptr;
    ISC_INT64 m_valor[2] = {};
    short m_nulo[2] = {};
};

// The shift open again, as before its closing (not timed).
void Reabrir(TConexao& c) {
    for (const char* sql : {"update CONTAS set SITUACAO = 'A', LOTE = 41, ID_USUARIO = 1, DATA_ABERTURA = current_date where CODIGO = 3",
                            "delete from RESUMO_CAIXA where LOTE = 41",
                            "delete from CAIXA where DOC = 'CX.3' or DOC starting with 'RFUNDO.' or DOC starting with 'RSUP.' or DOC "
                            "starting with 'RSANG.'"})
        TConsulta(c, QString::fromLatin1(sql)).Executar();
}

void BM_FechamentoDoCaixa(benchmark::State& estado) {
    TDados dados;
    dados.Conexao.Params = Banco().Parametros();
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    dados.idCaixa = 3;
    dados.Lote = kLote;
    dados.vConta = QStringLiteral("CAIXA 01");
    dados.vUsuario = QStringLiteral("ANA");
    dados.nometerminal = QStringLiteral("CAIXA-01");
    auto apoio = Banco().Conectar();
    TLeituraNua nua(Banco().Parametros());
    double fechamentoNs = 0, nuaNs = 0;
    int linhas = 0, i = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        Reabrir(*apoio);
        estado.ResumeTiming();
        auto fechar = [&] {
            QElapsedTimer t;
            t.start();
            TResumoCaixa r(dados, TurnoAtual(dados, 1, kLote), 1, false);
            r.MontarResumo();
            r.Contado = Decimal(72600, 2);
            if (r.Finalizar(0) != TResultadoFechamento::Fechado) estado.SkipWithError("o caixa nao fechou");
            fechamentoNs += static_cast<double>(t.nsecsElapsed());
        };
        auto ler = [&] {
            QElapsedTimer t;
            t.start();
            linhas = nua.Ler();
            nuaNs += static_cast<double>(t.nsecsElapsed());
        };
        if (i++ % 2 == 0) {
            fechar();
            ler();
        } else {
            ler();
            fechar();
        }
    }
    estado.counters["razao"] = nuaNs > 0 ? fechamentoNs / nuaNs : 0;
    estado.counters["linhas_lidas"] = linhas;
    estado.counters["fechamento_ms"] = benchmark::Counter(fechamentoNs / 1e6, benchmark::Counter::kAvgIterations);
    estado.counters["nua_ms"] = benchmark::Counter(nuaNs / 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FechamentoDoCaixa)->Iterations(10)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }

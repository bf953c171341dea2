// Entering one item by barcode at the till (look-up, guards, the atomic write
// of the line with its stock movement, the sale's totals) on a shop of 100,000
// products and 1,000,000 sale lines, on the embedded engine and on a loopback
// server. The baseline is the same engine doing the bare work through the
// Firebird C API with its two statements prepared once: one indexed read of
// the product by barcode, one line insert and its commit, on the same database
// with the same durability. Reported as p50 and p99 of each and the ratio of
// the p99s (goal: at most 2).
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "platform/db/Script.h"
#include "pos/ItemPDV.h"
#include "pos/ProdutoPDV.h"
#include "pos/VendaPDV.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {
constexpr int kProdutos = 100000;
constexpr int kVendasAntigas = 100000;  // 10 lines each

const char* kPovoar = R"(
update or insert into EMPRESA (CODIGO, RAZAO, BLOQUEAR_ESTOQUE_NEGATIVO) values (1, 'LOJA', 'N') matching (CODIGO);
update or insert into VENDAS_PARAMETROS (EMPRESA, PREFIXO_BALANCA, MODELO_BALANCA, CLIENTE_PADRAO) values (1, '2', 1, 1) matching (EMPRESA);
set term ^ ;
execute block as
  declare variable i integer = 1;
begin
  while (i <= 100000) do
  begin
    insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, CODBARRA)
      values (:i, 1, 'PRODUTO ' || :i, 1, '2020-01-01', 1000000, 9.90, 789000000000 + :i);
    i = i + 1;
  end
end^
execute block as
  declare variable v integer = 1;
  declare variable k integer;
begin
  while (v <= 100000) do
  begin
    insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, TELA, FK_CAIXA, TOTAL) values (:v, 'F', 1, 'PDV', 9, 99);
    k = 1;
    while (k <= 10) do
    begin
      insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO)
        values (:v, mod(:v * 10 + :k, 100000) + 1, :k, 1, 9.90, 9.90, 9.90, 'F');
      k = k + 1;
    end
    v = v + 1;
  end
end^
set term ; ^
set generator GEN_VENDAS_MASTER_ID to 100000;
commit;
)";

struct TLoja {
    std::unique_ptr<TBancoMigrado> embutido;
    std::unique_ptr<TServidorFirebird> servidor;
    TParametrosConexao parametros;
};

TLoja& Loja(bool noServidor) {
    static TLoja embutida, servida;
    TLoja& l = noServidor ? servida : embutida;
    if (!l.parametros.Itens().isEmpty()) return l;
    if (noServidor) {
        l.servidor = std::make_unique<TServidorFirebird>();
        const QString arquivo = l.servidor->Pasta() + QStringLiteral("/loja.fdb");
        QFile::copy(TBancoMigrado::Modelo(), arquivo);
        QFile(arquivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        l.parametros.Definir(QStringLiteral("DriverID"), QStringLiteral("FB"));
        l.parametros.Definir(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        l.parametros.Definir(QStringLiteral("Port"), QString::number(l.servidor->Porta()));
        l.parametros.Definir(QStringLiteral("Database"), arquivo);
        l.parametros.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
        l.parametros.Definir(QStringLiteral("Password"), SenhaDeTeste());
    } else {
        l.embutido = std::make_unique<TBancoMigrado>();
        l.parametros = l.embutido->Parametros();
    }
    TConexao c;
    c.Params = l.parametros;
    c.Conectar();
    ExecutarScript(c, kPovoar);
    c.Desconectar();
    return l;
}

// The bare work on the C API: its own attachment, the read and the insert
// prepared once, a read-committed writing transaction (waiting on locks, as
// the program's) per item.
class TBaseNua {
public:
    explicit TBaseNua(const TParametrosConexao& p) {
        QByteArray dpb;
        dpb.append(char(isc_dpb_version1));
        auto texto = [&](char tag, const QByteArray& v) {
            dpb.append(tag);
            dpb.append(char(v.size()));
            dpb.append(v);
        };
        texto(isc_dpb_user_name, p.Valor(QStringLiteral("User_Name")).toUtf8());
        texto(isc_dpb_password, p.Valor(QStringLiteral("Password")).toUtf8());
        texto(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
        const QByteArray endereco = p.EnderecoDeConexao().toUtf8();
        Conferir(isc_attach_database(m_st, 0, endereco.constData(), &m_db, short(dpb.size()), dpb.constData()));
        Iniciar();
        m_ler = Preparar("select CODIGO, PR_VENDA from PRODUTO where CODBARRA = ?", m_saida, 2);
        m_inserir = Preparar("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, "
                             "SITUACAO) values (1, ?, 1, 1, ?, ?, ?, 'F')",
                             m_semSaida, 0);
        Conferir(isc_commit_transaction(m_st, &m_tr));
    }
    ~TBaseNua() {
        isc_dsql_free_statement(m_st, &m_ler, DSQL_drop);
        isc_dsql_free_statement(m_st, &m_inserir, DSQL_drop);
        isc_detach_database(m_st, &m_db);
    }
    void Item(const QByteArray& barra) {
        Iniciar();
        XSQLDA* ent = NovoDa(1);
        ent->sqld = 1;
        ent->sqlvar[0].sqltype = SQL_TEXT;
        ent->sqlvar[0].sqllen = short(barra.size());
        ent->sqlvar[0].sqldata = const_cast<char*>(barra.constData());
        Conferir(isc_dsql_execute(m_st, &m_tr, &m_ler, SQL_DIALECT_V6, ent));
        Conferir(isc_dsql_fetch(m_st, &m_ler, SQL_DIALECT_V6, m_saida) == 0 ? 0 : 1);
        isc_dsql_free_statement(m_st, &m_ler, DSQL_close);
        std::free(ent);
        XSQLDA* ins = NovoDa(4);
        ins->sqld = 4;
        ins->sqlvar[0].sqltype = SQL_INT64;
        ins->sqlvar[0].sqllen = sizeof(ISC_INT64);
        ins->sqlvar[0].sqldata = reinterpret_cast<char*>(&m_codigo);
        for (int i = 1; i < 4; ++i) {
            ins->sqlvar[i].sqltype = SQL_INT64;
            ins->sqlvar[i].sqlscale = m_saida->sqlvar[1].sqlscale;
            ins->sqlvar[i].sqllen = sizeof(ISC_INT64);
            ins->sqlvar[i].sqldata = reinterpret_cast<char*>(&m_preco);
        }
        Conferir(isc_dsql_execute(m_st, &m_tr, &m_inserir, SQL_DIALECT_V6, ins));
        std::free(ins);
        Conferir(isc_commit_transaction(m_st, &m_tr));
    }

private:
    static XSQLDA* NovoDa(int n) {
        auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
        da->version = SQLDA_VERSION1;
        da->sqln = short(n);
        return da;
    }
    isc_stmt_handle Preparar(const char* sql, XSQLDA*& saida, int colunas) {
        isc_stmt_handle h = 0;
        Conferir(isc_dsql_allocate_statement(m_st, &m_db, &h));
        saida = colunas > 0 ? NovoDa(colunas) : nullptr;
        Conferir(isc_dsql_prepare(m_st, &m_tr, &h, 0, sql, SQL_DIALECT_V6, saida));
        if (saida) {
            // Both columns read as 64-bit integers in their own scale.
            saida->sqlvar[0].sqltype = SQL_INT64 + 1;
            saida->sqlvar[0].sqllen = sizeof(ISC_INT64);
            saida->sqlvar[0].sqldata = reinterpret_cast<char*>(&m_codigo);
            saida->sqlvar[0].sqlind = &m_nulo[0];
            saida->sqlvar[1].sqltype = SQL_INT64 + 1;
            saida->sqlvar[1].sqllen = sizeof(ISC_INT64);
            saida->sqlvar[1].sqldata = reinterpret_cast<char*>(&m_preco);
            saida->sqlvar[1].sqlind = &m_nulo[1];
        }
        return h;
    }
    void Iniciar() {
        static char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                             isc_tpb_wait, isc_tpb_lock_timeout, 1, 10};
        Conferir(isc_start_transaction(m_st, &m_tr, 1, &m_db, short(sizeof(tpb)), tpb));
    }
    void Conferir(ISC_STATUS r) {
        if (r == 0 && m_st[0] == 1 && m_st[1] != 0) r = m_st[1];
        if (r == 0) return;
        char texto[512] = {};
        const ISC_STATUS* v = m_st;
        fb_interpret(texto, sizeof(texto), &v);
        throw std::runtime_error(std::string("base nua: ") + texto);
    }
    ISC_STATUS_ARRAY m_st = {};
    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
    isc_stmt_handle m_ler = 0, m_inserir = 0;
    XSQLDA* m_saida = nullptr;
    XSQLDA* m_semSaida = nullptr;
    ISC_INT64 m_codigo = 0, m_preco = 0;
    short m_nulo[2] = {};
};

double Percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

void Medir(benchmark::State& estado, bool noServidor) {
    TLoja& loja = Loja(noServidor);
    TDados dados;
    InstalarRecuperacaoESentinela(dados);
    dados.Ganchos.CriarRecuperacao(dados);
    dados.Conexao.Params = loja.parametros;
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    dados.idCaixa = 1;
    dados.Lote = 1;
    dados.TerminalCaixa = true;
    dados.tela = QStringLiteral("PDV");
    TVendaPDV venda(dados, TAbaPDV::Caixa);
    TBuscaProdutoPDV busca(dados, 1);
    TItemPDV item(venda, busca);
    venda.VendaExiste();
    TBaseNua nuaC(loja.parametros);
    std::mt19937 sorteio(17);
    std::uniform_int_distribution<int> produto(1, kProdutos);
    std::vector<double> nua, pdv;
    int n = 0;
    for (auto _ : estado) {
        const QString barra = QString::number(789000000000LL + produto(sorteio));
        QElapsedTimer t;
        t.start();
        nuaC.Item(barra.toUtf8());
        nua.push_back(static_cast<double>(t.nsecsElapsed()) / 1000.0);
        t.restart();
        QString ajustado;
        bool viaEmbalagem = false;
        busca.LocalizarProdutoPorEntrada(barra, barra, ajustado, viaEmbalagem);
        venda.Campos.Produto = ajustado;
        venda.Campos.Qtd = QStringLiteral("1");
        venda.Campos.Preco = QStringLiteral("9,90");
        const TItemPDV::TResultado r = item.InsereItemDosCampos();
        pdv.push_back(static_cast<double>(t.nsecsElapsed()) / 1000.0);
        if (r.Desfecho != TItemPDV::TDesfecho::Lancado && r.Desfecho != TItemPDV::TDesfecho::Somado)
            estado.SkipWithError("o item nao entrou");
        // A sale of the till rarely holds more than a few dozen lines.
        if (++n % 50 == 0) venda.ConcluirEAbrirProximaVenda();
    }
    const double p99nua = Percentil(nua, 0.99), p99pdv = Percentil(pdv, 0.99);
    estado.counters["pdv_p50_us"] = Percentil(pdv, 0.5);
    estado.counters["pdv_p99_us"] = p99pdv;
    estado.counters["nua_p50_us"] = Percentil(nua, 0.5);
    estado.counters["nua_p99_us"] = p99nua;
    estado.counters["razao_p99"] = p99nua > 0 ? p99pdv / p99nua : 0;
    estado.counters["razao_p50"] = Percentil(nua, 0.5) > 0 ? Percentil(pdv, 0.5) / Percentil(nua, 0.5) : 0;
}

void BM_ItemPorCodigoDeBarrasEmbutido(benchmark::State& s) { Medir(s, false); }
void BM_ItemPorCodigoDeBarrasServidorLoopback(benchmark::State& s) { Medir(s, true); }
BENCHMARK(BM_ItemPorCodigoDeBarrasEmbutido)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemPorCodigoDeBarrasServidorLoopback)->Iterations(1000)->Unit(benchmark::kMicrosecond);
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

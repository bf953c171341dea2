// Concluding the payment of a sale paid with cash, a credit card and a term
// line in three installments (the checks, the money undone and posted again,
// the change), against the same rows written the bare way: on the Firebird C
// API, statements prepared once, the card's two cash-book rows, the three
// receivable titles and the change on the sale and its cash line, one commit
// in a read-committed writing transaction that waits on locks. The bare side
// writes to a real sale of its own, with the same rows as the program's and
// written, like it, by the side's own attachment just before it is concluded,
// so that its updates change the same rows. Both durabilities: with
// forced writes on, the commit's synchronous writes hide most of the gap;
// with them off the figure shows what the program adds to the work. The
// counter "razao" is the conclusion's time over the bare one, the conclusion
// timed from the conclude key to its outcome, the span the program itself
// logs as "concluir o pagamento". The payment screen's opening read just
// before it is the wait of another key (the one that opens the screen, before
// the cashier types the payments) and has no counterpart on the bare side;
// "razao_com_a_abertura_da_tela" counts it in, as this bench once did.
#include "PrincipalDoBench.h"
#include "BaseNuaFirebird.h"
#include "Razoes.h"
#include "checkout/FechaVenda.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "support/BancoMigrado.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// One shop per durability, filled with forced writes as it will be timed.
TBancoMigrado& Banco(bool duravel) {
    static std::unique_ptr<TBancoMigrado> bancos[2];
    std::unique_ptr<TBancoMigrado>& banco = bancos[duravel];
    if (banco) return *banco;
    banco = [duravel] {
        auto b = std::make_unique<TBancoMigrado>();
        TConexao::DefinirEscritaForcada(b->Parametros(), duravel);
        auto c = b->Conectar();
        for (const char* sql :
             {"update or insert into EMPRESA (CODIGO, RAZAO, UF, LANCAR_CARTAO_CR, ID_PLANO_VENDA, ID_PLANO_TAXA_CARTAO, "
              "ID_CAIXA_GERAL) values (1, 'LOJA', 'PA', 'S', 5, 6, 9) matching (CODIGO)",
              "update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 1) matching (EMPRESA)",
              "update or insert into VENDAS_TERMINAIS (NOME, EH_CAIXA) values ('CAIXA-01', 'S') matching (NOME)",
              "insert into VENDEDORES (CODIGO, NOME, ATIVO) values (4, 'JOANA', 'S')",
              "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
              "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 33, 'FISICA', '', '', "
              "'MARIA', 'MARIA', 'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'S', 'N', "
              "'N', 'N', 'N', 'N', 'S')",
              "delete from FORMA_PAGAMENTO",
              "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO) values (1, 'DINHEIRO', 'D', 'X', 'S')",
              "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, PARCELAS, INTERVALO, TAXA) values (2, "
              "'CREDITO', 'C', 'R', 'S', 1, 30, 2.5)",
              "insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO, PARCELAS, INTERVALO) values (3, "
              "'CREDIARIO', 'F', 'R', 'S', 3, 30)",
              "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA) values (1, 1, "
              "'PRODUTO', 1, '2020-01-01', 100000, 50)"})
            TConsulta(*c, QString::fromLatin1(sql)).Executar();
        return b;
    }();
    return *banco;
}

// Sale `v` of three items of 50,00 paid with 60,00 in cash, 50,00 on the card
// and 50,00 in the term line (change 10,00), written as the till writes it:
// the sale, each item and each payment line committed one by one, through
// the statements the connection keeps prepared.
void NovaVenda(TConexao& c, int v) {
    TConsulta m(c, "insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL, "
                   "PERCENTUAL, PERCENTUAL_ACRESCIMO, ID_CLIENTE, FK_VENDEDOR, CPF_NOTA) values (:V, 1, 'X', 150, 0, 0, "
                   "150, 0, 0, 33, 4, '')");
    m.Param(QStringLiteral("V")).ComoInteiro(v);
    m.Executar();
    for (int i = 1; i <= 3; ++i) {
        TConsulta d(c, "insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) "
                       "values (:V, 1, :I, 1, 50, 50, 50, 'X')");
        d.Param(QStringLiteral("V")).ComoInteiro(v);
        d.Param(QStringLiteral("I")).ComoInteiro(i);
        d.Executar();
    }
    const struct { int forma; const char* tipo; int valor; } linhas[] = {{1, "D", 60}, {2, "C", 50}, {3, "F", 50}};
    for (int i = 0; i < 3; ++i) {
        TConsulta f(c, "insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, TROCO, FEZ_TEF) values "
                       "(:C, :V, :F, :T, :VALOR, 0, 'N')");
        f.Param(QStringLiteral("C")).ComoInteiro(v * 10 + i);
        f.Param(QStringLiteral("V")).ComoInteiro(v);
        f.Param(QStringLiteral("F")).ComoInteiro(linhas[i].forma);
        f.Param(QStringLiteral("T")).ComoTexto(QString::fromLatin1(linhas[i].tipo));
        f.Param(QStringLiteral("VALOR")).ComoInteiro(linhas[i].valor);
        f.Executar();
    }
}

// The bare writer: text parameters, statements prepared once.
class TNua : public TConexaoNua {
public:
    explicit TNua(const TParametrosConexao& p) : TConexaoNua(p) {
        Iniciar();
        m_caixa = Preparar("insert into CAIXA (CODIGO, EMISSAO, DOC, FKPLANO, FKCONTA, HISTORICO, ENTRADA, SAIDA, "
                           "TRANSFERENCIA, ECARTAO, ID_USUARIO, EMPRESA, FKVENDA, TIPO_MOVIMENTO, FPG) values "
                           "(gen_id(GEN_CAIXA_ID, 1), current_date, ?, 5, 9, ?, ?, ?, 0, 'C', 1, 1, ?, ?, 2)");
        m_titulo = Preparar("insert into CRECEBER (CODIGO, DATA, FKCLIENTE, DOC, VALOR, DTVENCIMENTO, HISTORICO, DESCONTO, "
                            "JUROS, VRECEBIDO, VL_RESTANTE, FPG_VENDA, ID_VENDEDOR, SITUACAO, REMESSA, TIPO, FKEMPRESA, "
                            "FK_VENDA) values (gen_id(GEN_CRECEBER_ID, 1), current_date, 33, ?, ?, ?, "
                            "'VENDA', 0, 0, 0, ?, 3, 4, 'A', 'N', 'T', 1, ?)");
        m_venda = Preparar("update VENDAS_MASTER set DINHEIRO = 60, TROCO = 10 where CODIGO = ?");
        m_linha = Preparar("update VENDAS_FPG set TROCO = 10 where VENDAS_MASTER = ? and ID_FORMA = 1");
        m_novaVenda = Preparar("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, DESCONTO, ACRESCIMO, "
                               "TOTAL, PERCENTUAL, PERCENTUAL_ACRESCIMO, ID_CLIENTE, FK_VENDEDOR, CPF_NOTA) values (?, 1, "
                               "'X', 150, 0, 0, 150, 0, 0, 33, 4, '')");
        m_novoItem = Preparar("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, "
                              "SITUACAO) values (?, 1, ?, 1, 50, 50, 50, 'X')");
        m_novaLinha = Preparar("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, TROCO, FEZ_TEF) "
                               "values (?, ?, ?, ?, ?, 0, 'N')");
        Conferir(isc_commit_transaction(m_st, &m_tr));
    }
    ~TNua() {
        for (isc_stmt_handle* h : {&m_caixa, &m_titulo, &m_venda, &m_linha, &m_novaVenda, &m_novoItem, &m_novaLinha})
            isc_dsql_free_statement(m_st, h, DSQL_drop);
    }
    // The same sale as NovaVenda, written by this attachment row by row, each
    // row its own commit, as a lean till writes it.
    void NovaVenda(int venda) {
        const QByteArray v = QByteArray::number(venda);
        const auto linha = [&](isc_stmt_handle& h, const std::vector<QByteArray>& valores) {
            Iniciar();
            Executar(h, valores);
            Conferir(isc_commit_transaction(m_st, &m_tr));
        };
        linha(m_novaVenda, {v});
        for (int i = 1; i <= 3; ++i) linha(m_novoItem, {v, QByteArray::number(i)});
        linha(m_novaLinha, {QByteArray::number(venda * 10), v, "1", "D", "60"});
        linha(m_novaLinha, {QByteArray::number(venda * 10 + 1), v, "2", "C", "50"});
        linha(m_novaLinha, {QByteArray::number(venda * 10 + 2), v, "3", "F", "50"});
    }
    void Concluir(int venda) {
        const QByteArray v = QByteArray::number(venda);
        Iniciar();
        Executar(m_caixa, {v, "VENDA " + v + " - CREDITO", "50.00", "0", v, "CC"});
        Executar(m_caixa, {v, "VENDA " + v + " - TAXA", "0", "1.25", v, "TC"});
        for (int i = 1; i <= 3; ++i)
            Executar(m_titulo, {v + "-" + QByteArray::number(i), i == 1 ? "16.68" : "16.66", QDate::currentDate().addDays(30 * i).toString(Qt::ISODate).toLatin1(),
                                i == 1 ? "16.68" : "16.66", v});
        Executar(m_venda, {v});
        Executar(m_linha, {v});
        Conferir(isc_commit_transaction(m_st, &m_tr));
    }

private:
    isc_stmt_handle Preparar(const char* sql) {
        isc_stmt_handle h = 0;
        Conferir(isc_dsql_allocate_statement(m_st, &m_db, &h));
        Conferir(isc_dsql_prepare(m_st, &m_tr, &h, 0, sql, SQL_DIALECT_V6, nullptr));
        return h;
    }
    void Executar(isc_stmt_handle& h, const std::vector<QByteArray>& valores) {
        auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(valores.size())));
        da->version = SQLDA_VERSION1;
        da->sqln = da->sqld = short(valores.size());
        for (size_t i = 0; i < valores.size(); ++i) {
            da->sqlvar[i].sqltype = SQL_TEXT;
            da->sqlvar[i].sqllen = short(valores[i].size());
            da->sqlvar[i].sqldata = const_cast<char*>(valores[i].constData());
        }
        const ISC_STATUS r = isc_dsql_execute(m_st, &m_tr, &h, SQL_DIALECT_V6, da);
        std::free(da);
        Conferir(r);
    }
    isc_stmt_handle m_caixa = 0, m_titulo = 0, m_venda = 0, m_linha = 0, m_novaVenda = 0, m_novoItem = 0, m_novaLinha = 0;
};

void Medir(benchmark::State& estado, bool duravel) {
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{}; });
    TBancoMigrado& banco = Banco(duravel);
    TDados dados;
    dados.Conexao.Params = banco.Parametros();
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    dados.nometerminal = QStringLiteral("CAIXA-01");
    dados.TerminalCaixa = true;
    dados.idCaixa = 3;
    dados.Lote = 41;
    TNua nua(banco.Parametros());
    std::vector<double> conclusao, comATela, nuaMs;
    // The database lives across repetitions: sale numbers go on from the last one.
    static int vendas[2] = {1000, 1000};
    int& venda = vendas[duravel];
    int n = 0;
    // Each side writes its own sale through the attachment that then
    // concludes it, as at the till, where the items and the payment lines go
    // in through the same connection the payment screen uses: with the
    // embedded engine each attachment keeps its own page cache, so a sale
    // written by a third attachment would make both sides re-read pages a
    // till finds warm. The writing is not timed.
    // One conclusion on each side before the timing: the bare side prepares
    // its statements before it is timed, so the program's first conclusion,
    // which prepares its own, is not counted either.
    NovaVenda(dados.Conexao, ++venda);
    {
        TFechaVenda tela(dados, venda);
        tela.Reler();
        tela.Concluir();
    }
    nua.NovaVenda(venda + 500000);
    nua.Concluir(venda + 500000);
    for (auto _ : estado) {
        ++venda;
        const auto concluir = [&] {
            estado.PauseTiming();
            NovaVenda(dados.Conexao, venda);
            estado.ResumeTiming();
            QElapsedTimer t;
            t.start();
            TFechaVenda tela(dados, venda);
            tela.Reler();
            const qint64 tela_ns = t.nsecsElapsed();
            if (tela.Concluir() != TConclusao::Desfecho) estado.SkipWithError("a conclusao foi recusada");
            const qint64 total_ns = t.nsecsElapsed();
            conclusao.push_back(static_cast<double>(total_ns - tela_ns) / 1e6);
            comATela.push_back(static_cast<double>(total_ns) / 1e6);
        };
        const auto nuaConclui = [&] {
            estado.PauseTiming();
            nua.NovaVenda(venda + 500000);
            estado.ResumeTiming();
            QElapsedTimer t;
            t.start();
            nua.Concluir(venda + 500000);
            nuaMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        };
        // Order alternated: neither side always finds the other's pages warm.
        if (n++ % 2 == 0) {
            concluir();
            nuaConclui();
        } else {
            nuaConclui();
            concluir();
        }
    }
    ContarRazoes(estado, conclusao, nuaMs);
    // The figure as this bench gave it before: the screen's opening read
    // counted inside the conclusion.
    estado.counters["razao_com_a_abertura_da_tela_p50"] = Percentil(comATela, 0.5) / Percentil(nuaMs, 0.5);
    estado.counters["razao_com_a_abertura_da_tela_p99"] = Percentil(comATela, 0.99) / Percentil(nuaMs, 0.99);
    DefinirApresentadorDialogo({});
}
void BM_ConclusaoDinheiroCartaoETresParcelas(benchmark::State& s) { Medir(s, true); }
void BM_ConclusaoSemEscritaForcada(benchmark::State& s) { Medir(s, false); }
BENCHMARK(BM_ConclusaoDinheiroCartaoETresParcelas)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConclusaoSemEscritaForcada)->Iterations(100)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }

// One keystroke in the product list's search box over 100,000 products: the
// list's statement opened on demand with its first packet of rows copied into
// the grid's model, and the active/inactive/total counters; against the same
// two statements done the bare way through the Firebird API (prepared once,
// the first packet fetched, the count read), on the embedded engine and on a
// loopback server. The counter "razao" is the list's time over the bare time
// in the same run. The search is the beginning of the description, the
// keystroke the third letter ("CAF").
#include "catalog/ListaProdutos.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "platform/db/FbInterno.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"
#include "ui/grid/ModeloConsulta.h"

#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <firebird/Message.h>
#include <memory>

namespace {
// The seeded rows are numbered 1 to this value. The first word depends on the number modulo 20, so
// each of the twenty words begins 5,000 descriptions.
constexpr int kProdutos = 100'000;
constexpr int kPacote = 350;  // the rows a grid asks for first (TConsulta::Pacote)
// Only CAFE begins with these letters. Its numbers end in 2 while inactive rows are multiples of
// 50, so the 5,000 seeded matches are all active and the bare list stops at its packet limit, not
// at the end of the data.
const char* kBusca = "CAF";

// A database with whatever keeps it alive: one of the two pointers is set, and empty parametros
// means the target has not been built yet.
struct TAlvo {
    std::unique_ptr<TBancoMigrado> embutido;
    std::unique_ptr<TServidorFirebird> servidor;
    TParametrosConexao parametros;
};

// 100,000 products named from twenty first words, some inactive.
void Povoar(const TParametrosConexao& p) {
    TConexao c;
    c.Params = p;
    c.Conectar();
    auto sql = [&](const QString& s) { TConsulta(c, s).Executar(); };
    sql("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)");
    sql("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'MERCEARIA', 'S') matching (EMPRESA, CODIGO)");
    // The loop runs inside the engine as one statement, which spares a client call per row. Row 22
    // gives mod 2, so CAFE, and 22 * 7919 = 174218 gives 218: 'CAFE MARCA 218 22', active. Row 50
    // is a SAL and inactive.
    sql(QStringLiteral(
            "execute block as declare i integer = 1; declare w varchar(20); begin while (i <= %1) do begin "
            "w = decode(mod(i, 20), 0, 'ARROZ', 1, 'FEIJAO', 2, 'CAFE', 3, 'ACUCAR', 4, 'OLEO', 5, 'SABAO', 6, 'LEITE', "
            "7, 'BISCOITO', 8, 'MACARRAO', 9, 'FARINHA', 10, 'SAL', 11, 'MOLHO', 12, 'SUCO', 13, 'AGUA', 14, 'PAPEL', "
            "15, 'DETERGENTE', 16, 'CREME', 17, 'CHOCOLATE', 18, 'CERVEJA', 'REFRIGERANTE'); "
            "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, QTD_ATUAL, PR_VENDA, ATIVO, "
            "CODBARRA) values (:i, 1, :w || ' MARCA ' || mod(:i * 7919, 1000) || ' ' || :i, 1, 'UN', '2020-01-01', 10, "
            "5, iif(mod(:i, 50) = 0, 'N', 'S'), 'SEM GTIN'); i = i + 1; end end")
            .arg(kProdutos));
    c.Desconectar();
}

// Builds each target on first use and keeps it until the process ends, because the benchmark
// library may call a benchmark function several times while it settles the iteration count. The
// embedded target is built even when the server is asked for, since the server's database is a
// copy of it.
TAlvo& Alvo(bool noServidor) {
    static TAlvo embutido, servidor;
    if (embutido.parametros.Itens().isEmpty()) {
        embutido.embutido = std::make_unique<TBancoMigrado>();
        embutido.parametros = embutido.embutido->Parametros();
        Povoar(embutido.parametros);
    }
    if (!noServidor) return embutido;
    if (servidor.parametros.Itens().isEmpty()) {
        servidor.servidor = std::make_unique<TServidorFirebird>();
        const QString loja = servidor.servidor->Pasta() + QStringLiteral("/loja.fdb");
        // Copied after Povoar has filled the file and disconnected, and before the server starts,
        // so both targets hold the same rows.
        QFile::copy(embutido.embutido->Arquivo(), loja);
        QFile(loja).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        servidor.servidor->Iniciar();
        // Starts from the embedded parameters so that everything except server, port and file
        // stays equal between the two targets.
        servidor.parametros = embutido.parametros;
        servidor.parametros.Definir(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        servidor.parametros.Definir(QStringLiteral("Port"), QString::number(servidor.servidor->Porta()));
        servidor.parametros.Definir(QStringLiteral("Database"), loja);
    }
    return servidor;
}

// The same list and count statements, prepared once on the attachment, the
// text bound as a parameter, in one read-only read committed transaction.
class TListaNua {
public:
    // Keeps a borrowed pointer to the attachment, so the connection must already be open and must
    // outlive this object. Medir declares the connection first, which destroys it last.
    explicit TListaNua(TConexao& c) : m_anexo(c.Anexo()) {
        FbInterno::Status st;
        try {
            Firebird::ITransaction* tr = m_anexo->startTransaction(&st, sizeof kTpb, kTpb);
            m_lista = m_anexo->prepare(
                &st, tr, 0,
                "select pro.EXCLUIR, pro.ALT_SALDO, pro.ROTINA, pro.TIPO_RESTAURANTE, pro.IMPRIME_TICKET, pro.CHATBOOT, "
                "pro.CODIGO, pro.CODBARRA, pro.REFERENCIA, pro.DESCRICAO, pro.COR, pro.MEDIDAS, pro.DT_CADASTRO, "
                "pro.PR_VENDA, pro.QTD_ATUAL, pro.ORDEM_TOUCH, pro.QTD_FISCAL, pro.PR_CUSTO, pro.MARGEM, pro.APLICACAO, "
                "pro.ATIVO, pro.EMPRESA, pro.GRUPO, pro.FK_MARCA, pro.QTD_ATACADO, pro.FIM_PROMOCAO, pro.LOCALIZACAO, "
                "pro.ANTATU, pro.CUSTO_MEDIO, pro.DT_ULT_COMP, pro.COMPLEMENTO, pro.PR_CUSTO_ANTERIOR, pro.ULTFORN, "
                "gr.DESCRICAO, mr.DESCRICAO from PRODUTO pro left join GRUPO gr on gr.CODIGO = pro.GRUPO and "
                "gr.EMPRESA = pro.EMPRESA left join MARCA mr on mr.CODIGO = pro.FK_MARCA where pro.EMPRESA = ? and "
                "pro.DESCRICAO starting with ? and pro.ATIVO = 'S' order by pro.DESCRICAO asc",
                SQL_DIALECT_V6, 0);
            // There is no ATIVO condition here, unlike in the list, because both states are
            // counted. A case without else yields null, which count skips, so one pass gives the
            // total, active and inactive figures.
            m_contagem = m_anexo->prepare(
                &st, tr, 0,
                "select count(*), count(case when pro.ATIVO = 'S' then 1 end), count(case when pro.ATIVO = 'N' then 1 "
                "end) from PRODUTO pro left join GRUPO gr on gr.CODIGO = pro.GRUPO and gr.EMPRESA = pro.EMPRESA left "
                "join MARCA mr on mr.CODIGO = pro.FK_MARCA where pro.EMPRESA = ? and pro.DESCRICAO starting with ?",
                SQL_DIALECT_V6, 0);
            // Prepared statements belong to the attachment, not to the transaction they were
            // prepared in, so they survive this commit and Buscar can run them in later ones.
            tr->commit(&st);
            m_saidaLista = m_lista->getOutputMetadata(&st);
            m_saidaContagem = m_contagem->getOutputMetadata(&st);
            // Each buffer holds one row in the statement's own output layout; every fetch
            // overwrites the previous row.
            m_linha.resize(m_saidaLista->getMessageLength(&st));
            m_total.resize(m_saidaContagem->getMessageLength(&st));
        } catch (const Firebird::FbException& e) {
            throw FbInterno::Converter(e);
        }
    }
    ~TListaNua() {
        FbInterno::Status st;
        m_saidaLista->release();
        m_saidaContagem->release();
        m_lista->free(&st);
        m_contagem->free(&st);
    }
    // The packet of rows and the count; how many rows came.
    int Buscar(const char* texto) {
        // Declares the input message with the fields in the order of the question marks; both
        // statements take the same two, so one message serves both. The text must fit in 100
        // bytes.
        FB_MESSAGE(Entrada, Firebird::ThrowStatusWrapper, (FB_INTEGER, empresa)(FB_VARCHAR(100), texto));
        FbInterno::Status st;
        Firebird::ThrowStatusWrapper w(Firebird::fb_get_master_interface()->getStatus());
        Entrada e(&w, Firebird::fb_get_master_interface());
        // A null flag of 0 marks the value as present.
        e->empresaNull = 0;
        e->empresa = 1;
        e->textoNull = 0;
        e->texto.set(texto);
        Firebird::ITransaction* tr = m_anexo->startTransaction(&st, sizeof kTpb, kTpb);
        Firebird::IResultSet* rs = m_lista->openCursor(&st, tr, e.getMetadata(), e.getData(), m_saidaLista, 0);
        // The limit is tested before the fetch, so row 351 is never requested; with fewer matches
        // the loop ends at the first result other than a row.
        int n = 0;
        while (n < kPacote && rs->fetchNext(&st, m_linha.data()) == Firebird::IStatus::RESULT_OK) ++n;
        rs->close(&st);
        Firebird::IResultSet* c = m_contagem->openCursor(&st, tr, e.getMetadata(), e.getData(), m_saidaContagem, 0);
        // An aggregate without group by returns exactly one row, even when nothing matches, so one
        // fetch is enough.
        c->fetchNext(&st, m_total.data());
        c->close(&st);
        tr->commit(&st);
        w.dispose();
        return n;
    }

private:
    // With record versions, a row being changed by another transaction is read in its last
    // committed version instead of causing a conflict.
    static constexpr unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                             isc_tpb_nowait};
    Firebird::IAttachment* m_anexo;
    Firebird::IStatement* m_lista = nullptr;
    Firebird::IStatement* m_contagem = nullptr;
    Firebird::IMessageMetadata* m_saidaLista = nullptr;
    Firebird::IMessageMetadata* m_saidaContagem = nullptr;
    std::vector<unsigned char> m_linha, m_total;
};

// Times both sides within each iteration, on separate connections to the same database, and sums
// each side apart. The library's own time column covers both together, so the counters carry the
// comparison.
void Medir(benchmark::State& estado, bool noServidor) {
    TAlvo& alvo = Alvo(noServidor);
    TDados dados;
    dados.Conexao.Params = alvo.parametros;
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    TConexao nua;
    nua.Params = alvo.parametros;
    nua.Conectar();
    TListaNua lista(nua);
    TFiltroProdutos filtro;
    filtro.Empresa = 1;
    filtro.Texto = QString::fromLatin1(kBusca);
    TModeloConsulta modelo;
    // Returns the active count so the caller has a result to keep from being optimized away;
    // limitado is required by the call and not read afterwards.
    auto tecla = [&] {
        bool limitado = false;
        modelo.CarregarSobDemanda(ConsultaDaLista(dados, filtro, limitado));
        return ContarProdutos(dados, filtro).Ativos;
    };
    tecla();  // first use: statements prepared into the connection's cache
    // Warms the bare side as well, so neither first run falls inside the timed loop.
    lista.Buscar(kBusca);
    double nuaNs = 0, medidaNs = 0;
    qint64 linhas = 0;
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(lista.Buscar(kBusca));
        nuaNs += static_cast<double>(t.nsecsElapsed());
        t.restart();
        benchmark::DoNotOptimize(tecla());
        medidaNs += static_cast<double>(t.nsecsElapsed());
        // Read after both timings, so it adds to neither.
        linhas = modelo.rowCount();
    }
    // A ratio of summed times, not a mean of ratios: 60 ms against 40 ms gives 1.5. Zero stands
    // for no bare time measured.
    estado.counters["razao"] = nuaNs > 0 ? medidaNs / nuaNs : 0;
    // Nanoseconds become milliseconds, then the library divides by the iterations: 60,000,000 ns
    // over 2 iterations reports 30.
    estado.counters["tecla_ms"] = benchmark::Counter(medidaNs / 1e6, benchmark::Counter::kAvgIterations);
    estado.counters["nua_ms"] = benchmark::Counter(nuaNs / 1e6, benchmark::Counter::kAvgIterations);
    estado.counters["linhas"] = static_cast<double>(linhas);
}

void TeclaNaListaEmbutido(benchmark::State& s) { Medir(s, false); }
void TeclaNaListaServidor(benchmark::State& s) { Medir(s, true); }
// Repeats until at least two seconds have been measured.
BENCHMARK(TeclaNaListaEmbutido)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(TeclaNaListaServidor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

BENCHMARK_MAIN();

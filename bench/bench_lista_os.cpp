// The service-order list reloaded over 200,000 orders of four years: the
// list's statement opened on demand with its first packet copied into the
// grid's model, the footer's count and total, the situation counters and the
// two settings the list reads (search by part, the quotes card); against the
// same rows read the bare way through the Firebird API (the list, the count
// with the total and the counters, prepared once, one read-only read-committed
// transaction, the company and the period in the statements' own input
// layout), on the embedded engine and on a loopback server; a bare side that
// reads other rows than the list stops the bench. The period
// is this month, the order the list's opening one (code descending); the two
// sides alternate which goes first. "razao_p50" is the list's p50 over the
// bare p50 in the same run.
#include "Razoes.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "platform/db/FbInterno.h"
#include "services/os/EdicaoOS.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"
#include "ui/grid/ModeloConsulta.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <firebird/Message.h>
#include <cstring>
#include <memory>

namespace {

constexpr int kOrdens = 200'000;
constexpr int kPacote = 350;  // the rows a grid asks for first (TConsulta::Pacote)
const QDate kDe(2026, 5, 1), kAte(2026, 5, 20);

struct TAlvo {
    std::unique_ptr<TBancoMigrado> embutido;
    std::unique_ptr<TServidorFirebird> servidor;
    TParametrosConexao parametros;
};

// 200,000 orders, about 137 a day from 2022-09-01 on (the last ones in May
// 2026), every situation, a second company's orders among them.
void Povoar(const TParametrosConexao& p) {
    TConexao c;
    c.Params = p;
    c.Conectar();
    auto sql = [&](const QString& s) { TConsulta(c, s).Executar(); };
    sql("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'OFICINA') matching (CODIGO)");
    sql(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                       "insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, NOME, DESCRICAO, NUMERO_SERIE, "
                       "DATA_EMISSAO, DATA_INICIO, TOTAL_GERAL) values (:i, iif(mod(:i, 10) = 0, 2, 1), 1, "
                       "decode(mod(:i, 5), 0, 'A', 1, 'F', 2, 'I', 3, 'C', 'O'), 'CLIENTE ' || mod(:i * 7919, 5000), "
                       "'NOTEBOOK ' || :i, 'SN' || :i, dateadd(:i / 137 day to date '2022-09-01'), "
                       "dateadd(:i / 137 day to date '2022-09-01'), mod(:i, 900) + 0.5); i = i + 1; end end")
            .arg(kOrdens));
    c.Desconectar();
}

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
        QFile::copy(embutido.embutido->Arquivo(), loja);
        QFile(loja).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        servidor.servidor->Iniciar();
        servidor.parametros = embutido.parametros;
        servidor.parametros.Definir(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        servidor.parametros.Definir(QStringLiteral("Port"), QString::number(servidor.servidor->Porta()));
        servidor.parametros.Definir(QStringLiteral("Database"), loja);
    }
    return servidor;
}

// The bare side: the list's first packet, the count with the total and the
// counters by situation, each statement prepared once on the attachment,
// the company and the period bound as parameters.
class TListaNua {
public:
    explicit TListaNua(TConexao& c) : m_anexo(c.Anexo()) {
        FbInterno::Status st;
        try {
            Firebird::ITransaction* tr = m_anexo->startTransaction(&st, sizeof kTpb, kTpb);
            m_lista = Preparar(tr,
                               "select os.CODIGO, os.SITUACAO, os.NUMERO_SERIE, os.DATA_INICIO, os.DATA_TERMINO, os.NOME, "
                               "os.DESCRICAO, os.TOTAL_GERAL, coalesce(nullif(trim(os.SITUACAO), ''), 'A') from OS_MASTER os "
                               "where os.CODIGO > 0 and os.FK_EMPRESA = ? and os.DATA_EMISSAO >= ? and os.DATA_EMISSAO <= ? "
                               "order by os.CODIGO desc");
            m_resumo = Preparar(tr,
                                "select count(*), coalesce(sum(os.TOTAL_GERAL), 0) from OS_MASTER os where os.CODIGO > 0 and "
                                "os.FK_EMPRESA = ? and os.DATA_EMISSAO >= ? and os.DATA_EMISSAO <= ?");
            m_contadores = Preparar(tr,
                                    "select coalesce(os.SITUACAO, 'A'), count(*) from OS_MASTER os where os.FK_EMPRESA = ? and "
                                    "os.DATA_EMISSAO >= ? and os.DATA_EMISSAO <= ? group by 1");
            tr->commit(&st);
            m_entrada.Preencher(m_lista.comando);
        } catch (const Firebird::FbException& e) {
            throw FbInterno::Converter(e);
        }
    }
    ~TListaNua() {
        FbInterno::Status st;
        m_entrada.meta->release();
        for (TComando* c : {&m_lista, &m_resumo, &m_contadores}) {
            c->saida->release();
            c->comando->free(&st);
        }
    }
    // The rows of the packet plus those of the two totals; `lista`, when
    // given, the packet's alone.
    int Ler(int* lista = nullptr) {
        FbInterno::Status st;
        Firebird::ITransaction* tr = m_anexo->startTransaction(&st, sizeof kTpb, kTpb);
        int n = Buscar(m_lista, tr, kPacote);
        if (lista) *lista = n;
        n += Buscar(m_resumo, tr, 1);
        n += Buscar(m_contadores, tr, 100);
        tr->commit(&st);
        return n;
    }

    // The list's first packet read, its cursor left open as the grid leaves
    // it (then closed with its transaction); the rows read.
    int AbrirPacote(int linhas) {
        FbInterno::Status st;
        m_trPacote = m_anexo->startTransaction(&st, sizeof kTpb, kTpb);
        m_pacote = m_lista.comando->openCursor(&st, m_trPacote, m_entrada.meta, m_entrada.buf.data(), m_lista.saida, 0);
        int n = 0;
        while (n < linhas && m_pacote->fetchNext(&st, m_lista.linha.data()) == Firebird::IStatus::RESULT_OK) ++n;
        return n;
    }
    void FecharPacote() {
        FbInterno::Status st;
        m_pacote->close(&st);
        m_trPacote->commit(&st);
    }

private:
    Firebird::IResultSet* m_pacote = nullptr;
    Firebird::ITransaction* m_trPacote = nullptr;
    struct TComando {
        Firebird::IStatement* comando = nullptr;
        Firebird::IMessageMetadata* saida = nullptr;
        std::vector<unsigned char> linha;
    };
    TComando Preparar(Firebird::ITransaction* tr, const char* sql) {
        FbInterno::Status st;
        TComando c;
        c.comando = m_anexo->prepare(&st, tr, 0, sql, SQL_DIALECT_V6, 0);
        c.saida = c.comando->getOutputMetadata(&st);
        c.linha.resize(c.saida->getMessageLength(&st));
        return c;
    }
    int Buscar(TComando& c, Firebird::ITransaction* tr, int maximo) {
        FbInterno::Status st;
        Firebird::IResultSet* rs = c.comando->openCursor(&st, tr, m_entrada.meta, m_entrada.buf.data(), c.saida, 0);
        int n = 0;
        while (n < maximo && rs->fetchNext(&st, c.linha.data()) == Firebird::IStatus::RESULT_OK) ++n;
        rs->close(&st);
        return n;
    }
    static constexpr unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                             isc_tpb_nowait};
    // The company and the period in the statements' own input layout (the
    // three take the same parameters): an INTEGER and two DATEs.
    struct TEntrada {
        Firebird::IMessageMetadata* meta = nullptr;
        std::vector<unsigned char> buf;
        void Preencher(Firebird::IStatement* comando) {
            FbInterno::Status st;
            meta = comando->getInputMetadata(&st);
            buf.assign(meta->getMessageLength(&st), 0);
            Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
            const ISC_LONG empresa = 1;
            const ISC_DATE de = util->encodeDate(kDe.year(), kDe.month(), kDe.day());
            const ISC_DATE ate = util->encodeDate(kAte.year(), kAte.month(), kAte.day());
            std::memcpy(&buf[meta->getOffset(&st, 0)], &empresa, sizeof empresa);
            std::memcpy(&buf[meta->getOffset(&st, 1)], &de, sizeof de);
            std::memcpy(&buf[meta->getOffset(&st, 2)], &ate, sizeof ate);
        }
    };
    Firebird::IAttachment* m_anexo;
    TComando m_lista, m_resumo, m_contadores;
    TEntrada m_entrada;
};

// Both sides of a run on the same database: the program's data layer and a bare connection.
struct TLados {
    explicit TLados(bool noServidor) {
        const TAlvo& alvo = Alvo(noServidor);
        dados.Conexao.Params = alvo.parametros;
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        nua.Params = alvo.parametros;
        nua.Conectar();
    }
    TDados dados;
    TConexao nua;
};

TFiltroListaOS FiltroDoBench() {
    TFiltroListaOS filtro;
    filtro.Empresa = 1;
    filtro.De = kDe;
    filtro.Ate = kAte;
    return filtro;
}

void Medir(benchmark::State& estado, bool noServidor) {
    TLados lados(noServidor);
    TDados& dados = lados.dados;
    TListaNua lista(lados.nua);
    TFiltroListaOS filtro = FiltroDoBench();
    TModeloConsulta modelo;
    // What the list's reload reads (TfrmConsOS::Recarregar without drawing).
    auto recarregar = [&] {
        filtro.PorParte = PesquisaPorParteOS(dados);
        modelo.CarregarSobDemanda(ConsultarListaOS(dados, filtro));
        const TResumoListaOS r = ResumirListaOS(dados, filtro);
        const TContadoresOS c = ContarOS(dados, filtro);
        benchmark::DoNotOptimize(MostrarCartaoOrcamentosOS(dados, c));
        return r.Quantidade;
    };
    recarregar();  // first use: statements prepared into the connection's cache
    // A bare side that reads fewer rows (a parameter of the wrong type matches
    // none) would make any ratio meaningless.
    int linhasNuas = 0;
    lista.Ler(&linhasNuas);
    if (linhasNuas != modelo.rowCount()) {
        estado.SkipWithError("o lado nu nao leu as linhas que a lista le");
        return;
    }
    std::vector<double> programa, base;
    int vez = 0;
    qint64 linhas = 0, quantidade = 0;
    for (auto _ : estado) {
        EmTurnos(
            vez, [&] { programa.push_back(Microssegundos([&] { quantidade = recarregar(); })); },
            [&] { base.push_back(Microssegundos([&] { benchmark::DoNotOptimize(lista.Ler()); })); });
        linhas = modelo.rowCount();
    }
    ContarRazoes(estado, programa, base);
    estado.counters["linhas"] = static_cast<double>(linhas);
    estado.counters["ordens_no_periodo"] = static_cast<double>(quantidade);
}

// One single-row read, the list's search-by-part setting, through the data
// layer and bare (prepared once, read in a kept read-only read-committed
// transaction, as the data layer reads), with nothing else open or with the
// list's first packet open on each side's attachment, as a reload leaves it:
// on a server the next statement of that attachment then waits for the
// server's read-ahead of the open cursor's next rows, on both sides.
// The bare side's phases are reported apart (open, fetch, close, µs).
class TLeituraNua {
public:
    explicit TLeituraNua(TConexao& c) : m_anexo(c.Anexo()), m_lista(c) {
        FbInterno::Status st;
        m_tr = m_anexo->startTransaction(&st, sizeof kTpb, kTpb);
        m_comando = m_anexo->prepare(&st, m_tr, 0, "select coalesce(PESQUISA_POR_PARTE, 'N') from EMPRESA where CODIGO = ?",
                                     SQL_DIALECT_V6, 0);
        m_saida = m_comando->getOutputMetadata(&st);
        m_linha.resize(m_saida->getMessageLength(&st));
    }
    ~TLeituraNua() {
        FbInterno::Status st;
        m_saida->release();
        m_comando->free(&st);
        m_tr->commit(&st);
    }
    void Ler(double fases[3]) {
        FB_MESSAGE(Entrada, Firebird::ThrowStatusWrapper, (FB_INTEGER, empresa));
        FbInterno::Status st;
        Firebird::ThrowStatusWrapper w(Firebird::fb_get_master_interface()->getStatus());
        Entrada e(&w, Firebird::fb_get_master_interface());
        e->empresaNull = 0;
        e->empresa = 1;
        QElapsedTimer t;
        t.start();
        Firebird::IResultSet* rs = m_comando->openCursor(&st, m_tr, e.getMetadata(), e.getData(), m_saida, 0);
        fases[0] += double(t.nsecsElapsed()) / 1000.0;
        t.restart();
        benchmark::DoNotOptimize(rs->fetchNext(&st, m_linha.data()));
        fases[1] += double(t.nsecsElapsed()) / 1000.0;
        t.restart();
        rs->close(&st);
        fases[2] += double(t.nsecsElapsed()) / 1000.0;
        w.dispose();
    }
    TListaNua& Lista() { return m_lista; }

private:
    static constexpr unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                             isc_tpb_nowait};
    Firebird::IAttachment* m_anexo;
    TListaNua m_lista;
    Firebird::ITransaction* m_tr = nullptr;
    Firebird::IStatement* m_comando = nullptr;
    Firebird::IMessageMetadata* m_saida = nullptr;
    std::vector<unsigned char> m_linha;
};

void MedirLeitura(benchmark::State& estado, bool noServidor, bool comLista) {
    TLados lados(noServidor);
    TDados& dados = lados.dados;
    TLeituraNua leitura(lados.nua);
    TFiltroListaOS filtro = FiltroDoBench();
    std::unique_ptr<TConsulta> lista;
    int linhas = kPacote;  // the rows of the program's packet, for the bare one to match
    benchmark::DoNotOptimize(PesquisaPorParteOS(dados));
    double fases[3] = {};
    std::vector<double> programa, base;
    int vez = 0;
    // Each side opens its list's packet (outside the timing) just before its
    // read, so that neither finds the other's read-ahead already done.
    bool desigual = false;
    auto programaLe = [&] {
        if (comLista) {
            lista = ConsultarListaOS(dados, filtro);
            linhas = lista->LerMais(kPacote);
        }
        programa.push_back(Microssegundos([&] { benchmark::DoNotOptimize(PesquisaPorParteOS(dados)); }));
        lista.reset();
    };
    auto baseLe = [&] {
        if (comLista) desigual |= leitura.Lista().AbrirPacote(kPacote) != linhas;
        base.push_back(Microssegundos([&] { leitura.Ler(fases); }));
        if (comLista) leitura.Lista().FecharPacote();
    };
    for (auto _ : estado) {
        EmTurnos(vez, programaLe, baseLe);
        if (desigual) {
            estado.SkipWithError("o lado nu nao leu as linhas que a lista le");
            return;
        }
    }
    ContarRazoes(estado, programa, base);
    const double n = std::max<double>(1, double(base.size()));
    estado.counters["base_abrir"] = fases[0] / n;
    estado.counters["base_buscar"] = fases[1] / n;
    estado.counters["base_fechar"] = fases[2] / n;
}

void LeituraServidorSo(benchmark::State& s) { MedirLeitura(s, true, false); }
void LeituraServidorComListaAberta(benchmark::State& s) { MedirLeitura(s, true, true); }
void LeituraEmbutidoComListaAberta(benchmark::State& s) { MedirLeitura(s, false, true); }
BENCHMARK(LeituraServidorSo)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(LeituraServidorComListaAberta)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(LeituraEmbutidoComListaAberta)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void ListaOSEmbutido(benchmark::State& s) { Medir(s, false); }
void ListaOSServidor(benchmark::State& s) { Medir(s, true); }
BENCHMARK(ListaOSEmbutido)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ListaOSServidor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

BENCHMARK_MAIN();

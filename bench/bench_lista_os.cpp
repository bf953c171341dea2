// The service-order list reloaded over 200,000 orders of four years: the
// list's statement opened on demand with its first packet copied into the
// grid's model, the footer's count and total, the situation counters and the
// two settings the list reads (search by part, the quotes card); against the
// same rows read the bare way through the Firebird API (the list, the count
// with the total and the counters, prepared once, one read-only read-committed
// transaction), on the embedded engine and on a loopback server. The period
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
#include <memory>

namespace {
using Firebird::FbDate;  // the message macros name it unqualified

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
        } catch (const Firebird::FbException& e) {
            throw FbInterno::Converter(e);
        }
    }
    ~TListaNua() {
        FbInterno::Status st;
        for (TComando* c : {&m_lista, &m_resumo, &m_contadores}) {
            c->saida->release();
            c->comando->free(&st);
        }
    }
    // The rows of the packet plus those of the two totals.
    int Ler() {
        FB_MESSAGE(Entrada, Firebird::ThrowStatusWrapper, (FB_INTEGER, empresa)(FB_DATE, de)(FB_DATE, ate));
        FbInterno::Status st;
        Firebird::ThrowStatusWrapper w(Firebird::fb_get_master_interface()->getStatus());
        Entrada e(&w, Firebird::fb_get_master_interface());
        e->empresaNull = 0;
        e->empresa = 1;
        e->deNull = 0;
        e->de.encode(Firebird::fb_get_master_interface()->getUtilInterface(), kDe.year(), kDe.month(), kDe.day());
        e->ateNull = 0;
        e->ate.encode(Firebird::fb_get_master_interface()->getUtilInterface(), kAte.year(), kAte.month(), kAte.day());
        Firebird::ITransaction* tr = m_anexo->startTransaction(&st, sizeof kTpb, kTpb);
        int n = Buscar(m_lista, tr, e, kPacote);
        n += Buscar(m_resumo, tr, e, 1);
        n += Buscar(m_contadores, tr, e, 100);
        tr->commit(&st);
        w.dispose();
        return n;
    }

private:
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
    template <class Entrada>
    int Buscar(TComando& c, Firebird::ITransaction* tr, Entrada& e, int maximo) {
        FbInterno::Status st;
        Firebird::IResultSet* rs = c.comando->openCursor(&st, tr, e.getMetadata(), e.getData(), c.saida, 0);
        int n = 0;
        while (n < maximo && rs->fetchNext(&st, c.linha.data()) == Firebird::IStatus::RESULT_OK) ++n;
        rs->close(&st);
        return n;
    }
    static constexpr unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                             isc_tpb_nowait};
    Firebird::IAttachment* m_anexo;
    TComando m_lista, m_resumo, m_contadores;
};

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
    TFiltroListaOS filtro;
    filtro.Empresa = 1;
    filtro.De = kDe;
    filtro.Ate = kAte;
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
    lista.Ler();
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

void ListaOSEmbutido(benchmark::State& s) { Medir(s, false); }
void ListaOSServidor(benchmark::State& s) { Medir(s, true); }
BENCHMARK(ListaOSEmbutido)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ListaOSServidor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

BENCHMARK_MAIN();

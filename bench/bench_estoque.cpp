// The stock module and the till keys against a bare update of one row through
// the Firebird API (statement prepared once, a read committed transaction
// committed per update: the same durability), on the embedded engine and on a
// loopback server. Each counter "razao" is the measured work's time over the
// bare update's in the same run.
//   plain product: one movement of a product that has stock, committed;
//   kit: the kit's own (no-op) movement and its 5 components, one commit;
//   next key: the next VENDAS_DETALHE key on a table of 1,000,000 rows.
#include "catalog/DMEstoque.h"
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/FbInterno.h"
#include "platform/db/MotorFirebird.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
using namespace FbInterno;

constexpr int kLinhasDeVenda = 1'000'000;

struct TAlvo {
    std::unique_ptr<TBancoMigrado> embutido;
    std::unique_ptr<TServidorFirebird> servidor;
    TParametrosConexao parametros;
};

// Products 1 (plain), 2 to 6 (components) and 10 (kit of 2 to 6), a table B
// for the bare update, and 1,000,000 sale lines.
void Povoar(const TParametrosConexao& p) {
    TConexao c;
    c.Params = p;
    c.Conectar();
    auto sql = [&](const QString& s) { TConsulta(c, s).Executar(); };
    sql("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)");
    for (int codigo : {1, 2, 3, 4, 5, 6, 10})
        sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, COMPOSICAO) "
                           "values (%1, 1, 'P%1', 1, '2020-01-01', 1000000, '%2')")
                .arg(codigo)
                .arg(codigo == 10 ? 'S' : 'N'));
    for (int componente = 2; componente <= 6; ++componente)
        sql(QStringLiteral("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE) values (10, %1, 2)").arg(componente));
    c.ExecutarDireto("create table B (ID integer not null primary key, V integer)");
    sql("insert into B (ID, V) values (1, 0)");
    sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (1, 'F', 1)");
    sql(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                       "insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD) values (:i, 1, 1, 1, 1); "
                       "i = i + 1; end end")
            .arg(kLinhasDeVenda));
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

// The bare update: prepared once on the attachment, one transaction per update.
class TAtualizacaoNua {
public:
    explicit TAtualizacaoNua(TConexao& c) : m_anexo(c.Anexo()) {
        Bloco tpb(Firebird::IXpbBuilder::TPB);
        tpb.Tag(isc_tpb_write).Tag(isc_tpb_read_committed).Tag(isc_tpb_rec_version).Tag(isc_tpb_wait);
        m_tpb = QByteArray(reinterpret_cast<const char*>(tpb.Dados()), static_cast<int>(tpb.Tamanho()));
        try {
            Status st;
            Firebird::ITransaction* tr = Iniciar(st);
            m_stmt = m_anexo->prepare(&st, tr, 0, "update B set V = V + 1 where ID = 1", SQL_DIALECT_V6, 0);
            tr->commit(&st);
        } catch (const Firebird::FbException& e) {
            throw Converter(e);
        }
    }
    Firebird::ITransaction* Iniciar(Status& st) {
        return m_anexo->startTransaction(&st, static_cast<unsigned>(m_tpb.size()),
                                         reinterpret_cast<const unsigned char*>(m_tpb.constData()));
    }
    ~TAtualizacaoNua() {
        Status st;
        m_stmt->free(&st);
    }
    void Executar() {
        Status st;
        Firebird::ITransaction* tr = Iniciar(st);
        m_stmt->execute(&st, tr, nullptr, nullptr, nullptr, nullptr);
        tr->commit(&st);
    }

private:
    Firebird::IAttachment* m_anexo;
    Firebird::IStatement* m_stmt = nullptr;
    QByteArray m_tpb;
};

void Medir(benchmark::State& estado, bool noServidor, const std::function<void(TDados&)>& trabalho) {
    TAlvo& alvo = Alvo(noServidor);
    TDados dados;
    dados.Conexao.Params = alvo.parametros;
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    TConexao nua;
    nua.Params = alvo.parametros;
    nua.Conectar();
    TAtualizacaoNua atualizacao(nua);
    trabalho(dados);  // first use: catalogue look-ups, generator catch-up
    double nuaNs = 0, medidaNs = 0;
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        atualizacao.Executar();
        nuaNs += static_cast<double>(t.nsecsElapsed());
        t.restart();
        trabalho(dados);
        medidaNs += static_cast<double>(t.nsecsElapsed());
    }
    estado.counters["razao"] = nuaNs > 0 ? medidaNs / nuaNs : 0;
    estado.counters["medida_us"] = benchmark::Counter(medidaNs / 1000, benchmark::Counter::kAvgIterations);
    estado.counters["nua_us"] = benchmark::Counter(nuaNs / 1000, benchmark::Counter::kAvgIterations);
}

void ProdutoSimples(TDados& d) {
    TDMEstoque(d).AtualizaEstoque(1, Decimal::DeInteiro(1), Decimal(), QStringLiteral("S"), QStringLiteral("R"), false);
}

void KitDeCinco(TDados& d) {
    TDMEstoque e(d);
    d.Transacao.Iniciar();
    e.AtualizaEstoque(10, Decimal::DeInteiro(1), Decimal(), QStringLiteral("S"), QStringLiteral("R"), true);
    e.AtualizaComposicao(10, Decimal::DeInteiro(1), Decimal(), QStringLiteral("S"), QStringLiteral("R"), true);
    d.Transacao.Commit();
}

void ProximaChave(TDados& d) {
    benchmark::DoNotOptimize(d.Numerador(QStringLiteral("VENDAS_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N")));
}

void BM_MovimentoSimplesEmbutido(benchmark::State& s) { Medir(s, false, ProdutoSimples); }
void BM_MovimentoSimplesServidorLoopback(benchmark::State& s) { Medir(s, true, ProdutoSimples); }
void BM_KitDeCincoEmbutido(benchmark::State& s) { Medir(s, false, KitDeCinco); }
void BM_KitDeCincoServidorLoopback(benchmark::State& s) { Medir(s, true, KitDeCinco); }
void BM_ProximaChaveVendasDetalheEmbutido(benchmark::State& s) { Medir(s, false, ProximaChave); }
void BM_ProximaChaveVendasDetalheServidorLoopback(benchmark::State& s) { Medir(s, true, ProximaChave); }
BENCHMARK(BM_MovimentoSimplesEmbutido)->Iterations(500);
BENCHMARK(BM_MovimentoSimplesServidorLoopback)->Iterations(300);
BENCHMARK(BM_KitDeCincoEmbutido)->Iterations(500);
BENCHMARK(BM_KitDeCincoServidorLoopback)->Iterations(300);
BENCHMARK(BM_ProximaChaveVendasDetalheEmbutido)->Iterations(500);
BENCHMARK(BM_ProximaChaveVendasDetalheServidorLoopback)->Iterations(300);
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

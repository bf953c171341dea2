// The tax groups of a 50-item document (product look-ups, the IBS/CBS class
// resolution in the database and every group written into the engine's
// model) against copying the same 50 items' input rows. The counter
// "razao_copia" is the builder's time over the copy's, in the same run.
#include "fiscal/rules/MontadorItemFiscal.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/db/Consulta.h"
#include "support/BancoMigrado.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {
struct TCenario {
    std::unique_ptr<TBancoMigrado> banco;
    std::unique_ptr<TConexao> con;
    std::vector<TItemFiscalEntrada> itens;
};

TCenario& Cenario() {
    static TCenario* c = [] {
        auto s = new TCenario;
        s->banco = std::make_unique<TBancoMigrado>();
        s->con = s->banco->Conectar();
        auto sql = [&](const QString& t) { TConsulta(*s->con, t).Executar(); };
        sql("UPDATE OR INSERT INTO CCLASSTRIB_OFICIAL (CCLASSTRIB, CST_IBSCBS, PREDIBS, PREDCBS, IND_NFE, IND_NFCE) "
            "VALUES ('200034', '200', 60, 60, 1, 1) MATCHING (CCLASSTRIB)");
        sql("UPDATE OR INSERT INTO TABELA_ICMS (ORIGEM, SP) VALUES ('SP', 18)");
        for (int p = 1; p <= 10; ++p)
            sql(QStringLiteral("UPDATE OR INSERT INTO PRODUTO (EMPRESA, CODIGO, DESCRICAO, GRUPO, DT_CADASTRO, "
                               "CCLASSTRIB, NCM_NBS, ORIGEM) VALUES (1, %1, 'PRODUTO %1', 1, CURRENT_DATE, %2, "
                               "'22030000', '0')")
                    .arg(p)
                    .arg(p % 2 ? QStringLiteral("'200034'") : QStringLiteral("NULL")));
        const char* csts[] = {"000", "020", "040", "060", "090"};
        for (int i = 1; i <= 50; ++i) {
            TItemFiscalEntrada e;
            LimparItemFiscalEntrada(e);
            e.Item = i;
            e.IdProduto = 1 + i % 10;
            e.Descricao = QStringLiteral("PRODUTO %1").arg(e.IdProduto);
            e.CodBarra = QStringLiteral("789123");
            e.NCM = QStringLiteral("22030000");
            e.CFOP = QStringLiteral("5102");
            e.Unidade = QStringLiteral("UN");
            e.Qtd = Dec("2");
            e.Preco = Dec("5.25");
            e.ValorItem = e.TotalItem = Dec("10.50");
            e.CST = QString::fromLatin1(csts[i % 5]);
            e.BaseICMS = Dec("10.50");
            e.AliqICMS = Dec("18");
            e.ValorICMS = Dec("1.89");
            e.CST_PIS = e.CST_COFINS = QStringLiteral("01");
            e.BasePIS = e.BaseCOFINS = Dec("10.50");
            e.AliqPIS = Dec("1.65");
            e.AliqCOFINS = Dec("7.6");
            e.ValorPIS = Dec("0.17");
            e.ValorCOFINS = Dec("0.80");
            e.TribFed = Dec("1.20");
            s->itens.push_back(e);
        }
        return s;
    }();
    return *c;
}

TContextoEmissao Contexto() {
    TContextoEmissao c;
    c.Modelo = TModeloItem::miNFCe65;
    c.Conexao = Cenario().con.get();
    c.CRT = 3;
    c.InformarGTIN = true;
    c.UFEmitente = c.UFDestino = c.UFClienteST = QStringLiteral("SP");
    c.AtivarReforma = true;
    c.AnoEmissao = 2026;
    return c;
}

// Copying the 50 input rows: what any issuer does before the taxes.
double SegundosDaCopia() {
    const auto& itens = Cenario().itens;
    constexpr int repeticoes = 2000;
    const auto ini = std::chrono::steady_clock::now();
    for (int r = 0; r < repeticoes; ++r) {
        std::vector<TItemFiscalEntrada> copia(itens);
        benchmark::DoNotOptimize(copia.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - ini).count() / repeticoes;
}

void BM_GruposDeTributosDe50Itens(benchmark::State& estado) {
    const TContextoEmissao c = Contexto();
    const auto& itens = Cenario().itens;
    const auto ini = std::chrono::steady_clock::now();
    int64_t iteracoes = 0;
    for (auto _ : estado) {
        TInfNFe nfe;
        TTotaisItemFiscal t;
        for (const auto& e : itens) {
            nfe.det.emplace_back();
            TItemFiscalSaida s;
            MontarItemFiscal(nfe.det.back(), e, c, s, t);
        }
        EscreverTotaisDocumento(nfe, t, c);
        benchmark::DoNotOptimize(nfe.total.ICMSTot.vNF);
        ++iteracoes;
    }
    const double porDocumento =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - ini).count() / std::max<int64_t>(1, iteracoes);
    const double copia = SegundosDaCopia();
    estado.counters["razao_copia"] = copia > 0 ? porDocumento / copia : 0;
    estado.counters["itens"] = 50;
}

void BM_CopiaDas50Entradas(benchmark::State& estado) {
    const auto& itens = Cenario().itens;
    for (auto _ : estado) {
        std::vector<TItemFiscalEntrada> copia(itens);
        benchmark::DoNotOptimize(copia.data());
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_GruposDeTributosDe50Itens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiaDas50Entradas)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

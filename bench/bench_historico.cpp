// What the back office reads as the shop's history grows: the month's sales
// card, the day's sales list (the till's list of today's sales to reprint)
// and the product chooser's searches by code and by the beginning of the
// barcode, on a shop of 10,000 sales and products and on one of 1,000,000,
// both with the same 300 sales this month. The two shops take turns at going
// first; reported as p50 and p99 of each and the ratios of the large one to
// the small one, which stay near 1 when the cost follows the work and not the
// history. (A search by any part of the description reads every product by
// nature and is left out.)
#include "PrincipalDoBench.h"
#include "Razoes.h"
#include "catalog/PesquisaProduto.h"
#include "core/data/Dados.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/MotorFirebird.h"
#include "pos/ReimpressaoPDV.h"
#include "sales/CardsVendas.h"
#include "support/BancoMigrado.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {
constexpr int kVendasDoMes = 300;

// A migrated shop with `n` products and `n` finished sales, kVendasDoMes of
// them today and the rest spread over the four years before this month.
std::unique_ptr<TBancoMigrado> Loja(int n) {
    auto b = std::make_unique<TBancoMigrado>();
    auto c = b->Conectar();
    TConsulta(*c, QStringLiteral("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA') matching (CODIGO)")).Executar();
    TConsulta(*c, QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                 "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA, "
                                 "CODBARRA, ATIVO) values (:i, 1, 'PRODUTO ' || :i, 1, '2020-01-01', 10, 9.90, "
                                 "7890000000000 + :i, 'S'); "
                                 "insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, TELA, FK_CAIXA, TOTAL, DESCONTO, "
                                 "DATA_EMISSAO, DATA_SAIDA) values (:i, 'F', 1, 'PDV', 9, 99, 0, "
                                 "iif(:i <= %2, current_date, dateadd(-(35 + mod(:i, 1460)) day to current_date)), "
                                 "iif(:i <= %2, current_date, dateadd(-(35 + mod(:i, 1460)) day to current_date))); "
                                 "i = i + 1; end end")
                      .arg(n)
                      .arg(kVendasDoMes))
        .Executar();
    c->Desconectar();
    return b;
}

struct TPar {
    std::unique_ptr<TBancoMigrado> pequena = Loja(10000), grande = Loja(1000000);
};
TPar& Par() {
    static TPar par;
    return par;
}

void Medir(benchmark::State& estado, const std::function<void(TDados&)>& leitura) {
    TDados pequena, grande;
    pequena.Conexao.Params = Par().pequena->Parametros();
    grande.Conexao.Params = Par().grande->Parametros();
    pequena.Conexao.Conectar();
    grande.Conexao.Conectar();
    pequena.idEmpresa = grande.idEmpresa = 1;
    leitura(pequena);  // statements prepared on both sides
    leitura(grande);
    std::vector<double> naGrande, naPequena;
    int n = 0;
    for (auto _ : estado)
        EmTurnos(
            n, [&] { naGrande.push_back(Microssegundos([&] { leitura(grande); })); },
            [&] { naPequena.push_back(Microssegundos([&] { leitura(pequena); })); });
    ContarRazoes(estado, naGrande, naPequena);  // microseconds: 1,000,000 over 10,000
}

void CardDoMes(TDados& d) { benchmark::DoNotOptimize(LerCardVendas(d.Conexao, 1, QDate::currentDate()).Total); }

void VendasDoDia(TDados& d) {
    TConsulta q(d.Conexao);
    PrepararVendasParaReimprimir(d, QDate::currentDate(), QDate::currentDate(), q);
    q.Abrir();
    benchmark::DoNotOptimize(q.Linhas());
}

void Pesquisa(TDados& d, int campo, const QString& texto) {
    TFiltroPesquisaProduto f;
    f.Empresa = 1;
    f.SoAtivos = true;
    f.Campo = campo;
    f.Texto = texto;
    TConsulta q(d.Conexao);
    PesquisarProdutos(d, f, q);
    q.Abrir();
    benchmark::DoNotOptimize(q.Linhas());
}

void BM_CardDeVendasDoMes(benchmark::State& s) { Medir(s, CardDoMes); }
void BM_ListaDeVendasDoDia(benchmark::State& s) { Medir(s, VendasDoDia); }
void BM_PesquisaPorCodigo(benchmark::State& s) { Medir(s, [](TDados& d) { Pesquisa(d, 0, QStringLiteral("5000")); }); }
void BM_PesquisaPeloComecoDoCodigoDeBarras(benchmark::State& s) {
    Medir(s, [](TDados& d) { Pesquisa(d, 1, QStringLiteral("789000000500")); });
}
BENCHMARK(BM_CardDeVendasDoMes)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListaDeVendasDoDia)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PesquisaPorCodigo)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PesquisaPeloComecoDoCodigoDeBarras)->Iterations(300)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }

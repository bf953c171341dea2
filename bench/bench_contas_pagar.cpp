// One keystroke's filter of the payables list over 1,000,000 titles, against
// the bare indexed range read of the same rows (FiltroDeTitulos.h).
#include "FiltroDeTitulos.h"
#include "purchases/pagar/ListaPagar.h"

namespace {
// Ten years of due dates, three companies and a few hundred suppliers.
constexpr const char* kTitulos =
    "INSERT INTO CPAGAR (CODIGO, FKEMPRESA, FKFORNECE, DATA, DTVENCIMENTO, DOC, HISTORICO, VALOR, DESCONTO, JUROS, VLPAGO, "
    "VL_RESTANTE, SITUACAO, FLAG) VALUES (:I, MOD(:I, 3) + 1, MOD(:I, 400), DATEADD(-MOD(:I, 3650) - 30 DAY TO DATE "
    "'2026-04-30'), DATEADD(-MOD(:I, 3650) DAY TO DATE '2026-04-30'), 'NF' || :I, 'COMPRA ' || :I, 100, 0, 0, "
    "IIF(MOD(:I, 4) = 0, 100, 0), IIF(MOD(:I, 4) = 0, 0, 100), IIF(MOD(:I, 4) = 0, 'T', 'A'), 'N')";

void BM_FiltroDoContasAPagar(benchmark::State& estado) {
    TFiltroPagar f;
    f.Empresa = 1;
    f.Coluna = 7;  // sorted by due date, as the period is typed
    f.Inicio = QDate(2026, 4, 1);
    f.Fim = QDate(2026, 4, 30);
    f.Hoje = QDate(2026, 4, 20);
    FiltroDeTitulos::Medir(estado, FiltroDeTitulos::Banco(kTitulos),
                           "select CODIGO, VL_RESTANTE from CPAGAR where FKEMPRESA = 1 and DTVENCIMENTO between "
                           "'2026-04-01' and '2026-04-30'",
                           [&](TDados& dados) {
                               TConsulta lista(dados.Conexao);
                               PrepararListaPagar(lista, f);
                               lista.Abrir();
                               const TContadoresPagar c = ContadoresPagar(dados, f);
                               benchmark::DoNotOptimize(c.Quantidade[0]);
                               return lista.Linhas();
                           });
}
BENCHMARK(BM_FiltroDoContasAPagar)->Iterations(40)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return FiltroDeTitulos::Rodar(argc, argv); }

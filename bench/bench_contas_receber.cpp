// One keystroke's filter of the receivables console over 1,000,000 titles,
// against the bare indexed range read of the same rows (FiltroDeTitulos.h).
#include "FiltroDeTitulos.h"
#include "registers/ListaReceber.h"

namespace {
// Ten years of due dates, three companies and a few hundred customers.
constexpr const char* kTitulos =
    "INSERT INTO CRECEBER (CODIGO, FKEMPRESA, FKCLIENTE, DATA, DTVENCIMENTO, DOC, HISTORICO, TIPO, VALOR, DESCONTO, JUROS, "
    "VRECEBIDO, VL_RESTANTE, SITUACAO) VALUES (:I, MOD(:I, 3) + 1, MOD(:I, 400), DATEADD(-MOD(:I, 3650) - 30 DAY TO DATE "
    "'2026-04-30'), DATEADD(-MOD(:I, 3650) DAY TO DATE '2026-04-30'), 'D' || :I, 'VENDA ' || :I, 'T', 100, 0, 0, "
    "IIF(MOD(:I, 4) = 0, 100, 0), IIF(MOD(:I, 4) = 0, 0, 100), IIF(MOD(:I, 4) = 0, 'T', 'A'))";

void BM_FiltroDoContasAReceber(benchmark::State& estado) {
    TFiltroReceber f;
    f.Empresa = 1;
    f.Coluna = 8;  // sorted by due date, as the period is typed
    f.Inicio = QDate(2026, 4, 1);
    f.Fim = QDate(2026, 4, 30);
    f.Hoje = QDate(2026, 4, 20);
    FiltroDeTitulos::Medir(estado, FiltroDeTitulos::Banco(kTitulos),
                           "select CODIGO, VL_RESTANTE from CRECEBER where FKEMPRESA = 1 and DTVENCIMENTO between "
                           "'2026-04-01' and '2026-04-30'",
                           [&](TDados& dados) {
                               TConsulta lista(dados.Conexao);
                               PrepararListaReceber(lista, f);
                               lista.Abrir();
                               const TContadoresReceber c = ContadoresReceber(dados, f);
                               benchmark::DoNotOptimize(c.Quantidade[0]);
                               return lista.Linhas();
                           });
}
BENCHMARK(BM_FiltroDoContasAReceber)->Iterations(40)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return FiltroDeTitulos::Rodar(argc, argv); }

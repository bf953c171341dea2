// The "NFS-e Emitidas" console's list of a month and its counters over
// 100,000 records (ten years, three companies), against the bare indexed
// range read of the same rows (FiltroDeTitulos.h).
#include "FiltroDeTitulos.h"
#include "services/nfse/ConsoleNFSe.h"

namespace {
// One record in ten of the harness's loop: 100,000 in all.
constexpr const char* kRegistros =
    "IF (MOD(:I, 10) = 0) THEN INSERT INTO NFSE_MASTER (CODIGO, FK_OS, FK_CLIENTE, FKEMPRESA, NUMERO_RPS, SERIE_RPS, "
    "DATA_EMISSAO, COD_SERVICO_LC116, VALOR_SERVICOS, VALOR_ISS, SITUACAO, NUMERO_NFSE, MOTIVO) VALUES (:I, :I, MOD(:I, 400), "
    "MOD(:I, 3) + 1, :I, '1', DATEADD(-MOD(:I / 10, 3650) DAY TO DATE '2026-04-30'), '7.02', 100, 5, "
    "CAST(MOD(:I / 10, 4) + 1 AS CHAR(1)), :I, IIF(MOD(:I / 10, 4) = 3, 'E0600 - aliquota', NULL))";

void BM_ConsoleNFSe(benchmark::State& estado) {
    TFiltroConsoleNFSe f;
    f.empresa = 1;
    f.inicio = QDate(2026, 4, 1);
    f.fim = QDate(2026, 4, 30);
    FiltroDeTitulos::Medir(estado, FiltroDeTitulos::Banco(kRegistros),
                           "select CODIGO, FK_OS from NFSE_MASTER where FKEMPRESA = 1 and DATA_EMISSAO between '2026-04-01' and "
                           "'2026-04-30'",
                           [&](TDados& dados) {
                               auto lista = ConsoleNFSe::Listar(dados.Conexao, f);
                               const TContadoresNFSe c = ConsoleNFSe::Contar(dados.Conexao, f);
                               benchmark::DoNotOptimize(c.total);
                               return lista->Linhas();
                           });
}
BENCHMARK(BM_ConsoleNFSe)->Iterations(40)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return FiltroDeTitulos::Rodar(argc, argv); }

// Reading a bank's return file of 100,000 paid boletos and settling each
// receivable (receipt, cash row, the title's totals, the stored occurrence),
// one transaction for the file, against parsing the same file alone. The
// titles are put back between turns, outside the timing; reported as p50
// and p99 of each and their ratios.
#include "PrincipalDoBench.h"
#include "boletos/retorno/RetornoBoleto.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/boleto/Cnab.h"
#include "sim/banco/RetornoDoBanco.h"
#include "support/BancoMigrado.h"
#include "Razoes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// ARERAV_OCORRENCIAS_RETORNO gives a smaller file for a quick run.
const int kOcorrencias = qEnvironmentVariableIntValue("ARERAV_OCORRENCIAS_RETORNO") > 0
                             ? qEnvironmentVariableIntValue("ARERAV_OCORRENCIAS_RETORNO")
                             : 100000;

QTemporaryDir& Pastas() {
    static QTemporaryDir pasta;
    return pasta;
}
QString Recebe() { return Pastas().filePath(QStringLiteral("retorno")); }

// The shop with its boleto configuration and 100,000 open boleto titles.
TBancoMigrado& Banco() {
    static std::unique_ptr<TBancoMigrado> banco = [] {
        auto b = std::make_unique<TBancoMigrado>();
        auto c = b->Conectar();
        QDir().mkpath(Recebe());
        QDir().mkpath(Pastas().filePath(QStringLiteral("remessa")));
        for (const QString& sql :
             {QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL, ID_PLANO_BOLETO) values (1, 'LOJA', 3, 9)"),
              QStringLiteral("update or insert into PLANO (CODIGO, DESCRICAO, DC) values (9, 'BOLETOS', 'C') matching (CODIGO)"),
              QStringLiteral("update or insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'CAIXA', 'C') matching (CODIGO)"),
              QStringLiteral("insert into CBR_CONFIG (ID_EMPRESA, TIPOCOBRANCA, CODBANCO, CNAB, DIRENVIA, DIRRECEBE, FORMA_REGISTRO) "
                             "values (1, 'cobBradesco', 237, 'CNAB 240', '%1', '%2', 'C')")
                  .arg(Pastas().filePath(QStringLiteral("remessa")), Recebe()),
              QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin insert into CRECEBER (CODIGO, "
                             "DATA, DTVENCIMENTO, VALOR, VRECEBIDO, JUROS, DESCONTO, VL_RESTANTE, SITUACAO, FKEMPRESA, TIPO, NBOLETO) "
                             "values (:i, '2026-04-01', '2026-05-10', 10, 0, 0, 0, 10, 'A', 1, 'B', :i); i = i + 1; end end")
                  .arg(kOcorrencias)})
            TConsulta(*c, sql).Executar();
        return b;
    }();
    return *banco;
}

QByteArray Arquivo() {
    static const QByteArray bytes = [] {
        QList<banco_simulado::TOcorrenciaDoBanco> pagos;
        for (int i = 1; i <= kOcorrencias; ++i) {
            banco_simulado::TOcorrenciaDoBanco o;
            o.NossoNumero = o.NumeroDocumento = QString::number(i);
            o.ValorDocumento = o.ValorPago = Decimal(1000, 2);
            o.DataOcorrencia = QDate(2026, 5, 9);
            pagos << o;
        }
        // CNAB 400: one line per occurrence (a 240 batch holds at most 99,999 records).
        return banco_simulado::EscreverRetorno(boleto::TLayoutCnab::Cnab400, 237, 1, QDate(2026, 5, 9), pagos);
    }();
    return bytes;
}

void PorDeVolta(TConexao& c) {
    for (const char* sql : {"delete from CBR_RETORNO_TITULOS", "delete from CBR_RETORNO", "delete from CAIXA", "delete from CRRECEBIMENTO",
                            "update CRECEBER set VRECEBIDO = 0, VL_RESTANTE = 10, SITUACAO = 'A', DATA_RECEBIMENTO = null"})
        TConsulta(c, QLatin1String(sql)).Executar();
    QFile f(QDir(Recebe()).filePath(QStringLiteral("RET.RET")));
    if (f.open(QIODevice::WriteOnly)) f.write(Arquivo());
}

void BM_LerEBaixarRetorno(benchmark::State& estado) {
    TDados dados;
    dados.Conexao.Params = Banco().Parametros();
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    auto outra = Banco().Conectar();
    std::vector<double> baixaMs, leituraMs;
    int n = 0, baixados = 0;
    for (auto _ : estado)
        EmTurnos(
            n,
            [&] {
                estado.PauseTiming();
                PorDeVolta(*outra);
                estado.ResumeTiming();
                baixaMs.push_back(Microssegundos([&] { baixados = LerArquivosDeRetorno(dados, [] { return true; }).Baixados; }) / 1000.0);
            },
            [&] {
                leituraMs.push_back(Microssegundos([&] { benchmark::DoNotOptimize(boleto::LerRetorno(Arquivo()).Titulos.size()); }) /
                                    1000.0);
            });
    ContarRazoes(estado, baixaMs, leituraMs);  // milliseconds
    estado.counters["baixados"] = baixados;
}
BENCHMARK(BM_LerEBaixarRetorno)->Iterations(2)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }

// Build (from the database) + schema check + signature of a road MDF-e
// carrying 500 NF-e keys against one bare RSA-2048 signature with the same
// kind of key, taken in turns in the same run. The counters "razao_p50" and
// "razao_p99" are the manifest's time over the bare signature's.
#include "AssinaturaNua.h"
#include "Razoes.h"
#include "fiscal/transport/mdfe/DocumentoMDFe.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "support/BancoMigrado.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
void Sql(TConexao& c, const QString& sql) { TConsulta(c, sql).Executar(); }

// Rows go in so that each code is there before a later row points at it: driver 9 names carrier 5,
// and the manifest names both plus plate ABC1D23. EMPRESA, VENDAS_PARAMETROS and CIDADE use
// "update or insert" and so overwrite a row with the same key, while the rest are plain inserts
// that count on a freshly migrated database.
void ManifestoDe500NFe(TConexao& c) {
    Sql(c, "update or insert into EMPRESA (CODIGO, CNPJ, IE, RAZAO, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, CIDADE, UF, ID_UF, CEP) values "
           "(1, '11222333000181', '0960000019', 'TRANSPORTES TESTE LTDA', 'AV IPIRANGA', '1000', 'AZENHA', 4314902, 'PORTO ALEGRE', 'RS', "
           "43, '90160093') matching (CODIGO)");
    Sql(c, "update or insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE) values (1, 1) matching (EMPRESA)");
    Sql(c, "update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (4314902, 'PORTO ALEGRE', 43, 'RS') matching (CODIGO)");
    Sql(c, "insert into TRANSPORTADORA (CODIGO, EMPRESA, CNPJ, IE, NOME, UF) values (5, 1, '11222333000181', '0960000019', 'TRANSPORTES', 'RS')");
    Sql(c, "insert into TRANSPORTADORA_MOTORISTA (CODIGO, FK_TRANSPORTADORA, NOME, CPF) values (9, 5, 'JOAO DA SILVA', '52998224725')");
    Sql(c, "insert into VEICULOS_CAVALO (PLACA, UF, RENAVAM, RNTC, TIPO, CARROCERIA, TARA, PESO) values ('ABC1D23', 'RS', '12345678901', "
           "'87654321', 3, 2, 8000, 30000)");
    Sql(c, "insert into CTE_DESTINATARIO (CODIGO, NOME, ID_CIDADE, CIDADE, UF, CNPJ) values (1, 'DESTINO', 4305108, 'CAXIAS DO SUL', 'RS', "
           "'34028316000103')");
    // The totals agree with the detail rows inserted below: 500 documents of value 500 give
    // 250000, and 500 weights of 10 give 5000. Change the loop count or the row values and these
    // must change too.
    Sql(c, "insert into MDFE_MASTER (CODIGO, FK_EMPRESA, SERIE, NUMERO_MDFE, SITUACAO, TIPO_MDFE, TIPO, MODAL, FK_TRANSPORTADOR, FK_MOTORISTA, "
           "PLACA, UF_INICIO, UF_FIM, ID_ORIGEM, ID_MUNICIPIO, QTD_CTE, VALOR_CARGA, QTD_CARGA, UNIDADE_CARGA, TIPO_CARGA, "
           "PRODUTO_PREDOMINANTE) values (1, 1, 1, 1, 'A', 'NFE', 'NENHUM', 1, 5, 9, 'ABC1D23', 'RS', 'RS', 4314902, '0', 500, 250000, "
           "5000, '1', 4, 'VOLUMES DIVERSOS')");
    for (int i = 1; i <= 500; ++i) {
        // Builds the 43 digits before the check digit: a 25-digit prefix, the number padded to
        // nine, then nine fixed digits. For i = 1 the middle part is 000001001, so each key
        // differs from the others.
        const QString semDv = QStringLiteral("4326121144477700016155001") + QString::number(1000 + i).rightJustified(9, '0') +
                              QStringLiteral("100000001");
        // The first arg fills both %1 places (CODIGO and NUMERO) with i; the second puts the
        // 44-digit key in %2.
        Sql(c, QStringLiteral("insert into MDFE_DETALHE (CODIGO, FK_MDFE_MASTER, CHAVE, NUMERO, FK_DESTINATARIO, VALOR, PESO) values (%1, 1, "
                              "'%2', %1, 1, 500, 10)").arg(i).arg(semDv + QString::number(ChaveAcesso::Digito(semDv))));
    }
}

void BM_MDFe500NFeContraAssinaturaRSA(benchmark::State& estado) {
    // Declared before the connection, so that the connection is destroyed first and the database
    // last.
    TBancoMigrado banco;
    auto con = banco.Conectar();
    ManifestoDe500NFe(*con);
    auto cert = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "TRANSPORTES TESTE LTDA", "b"), "b");
    const QString esquemas = NotasDeTeste::PastaEsquemas();
    const TAssinaturaNua nua;
    // The schemas are parsed once per run: the first manifest pays for it.
    benchmark::DoNotOptimize(AssinarMDFe(MontarMDFe(*con, 1).Xml, *cert, esquemas));
    std::vector<double> programa, base;
    int vez = 0;
    for (auto _ : estado)
        EmTurnos(vez, [&] { programa.push_back(Microssegundos([&] {
                            // The manifest is rebuilt from the database in every sample, so the
                            // queries count in the program's time.
                            benchmark::DoNotOptimize(AssinarMDFe(MontarMDFe(*con, 1).Xml, *cert, esquemas));
                        })); },
                 [&] { base.push_back(Microssegundos([&] { nua.Assinar(); })); });
    ContarRazoes(estado, programa, base);
}
// The fixed count spares the library its trial runs, each of which would create and fill another
// database. With 60 samples, p99 lies close to the slowest one.
BENCHMARK(BM_MDFe500NFeContraAssinaturaRSA)->Iterations(60)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    // Lives until main returns, so the Qt code in the benchmarks runs with an application object
    // present.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The NF-e editor's transmission work on a note of 500 items: the note read
// from the database and built into the engine's document, checked against
// the official schema and signed, against one bare RSA-2048 signature (SHA-1,
// the same key) in the same run. "razao_p50" is the note's time over the bare
// signature's.
#include "AssinaturaNua.h"
#include "PrincipalDoBench.h"
#include "Razoes.h"
#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "fiscal/nfe/MontagemXMLNFe.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "support/BancoMigrado.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
// Sets both the number of lines inserted and the header totals, so the note adds up at any size.
// Each line is 1 x 10 with 18% ICMS, or 1.80, so 500 lines give a total of 5000 and an ICMS of
// 900.00.
constexpr int kItens = 500;

// The static pointer is filled by a lambda on the first call, so the database is built and seeded
// once per process and later calls get the same one. Several seed rows are plain inserts with
// fixed codes, which a second pass over the same database would repeat.
TBancoMigrado& Banco() {
    static std::unique_ptr<TBancoMigrado> banco = [] {
        auto b = std::make_unique<TBancoMigrado>();
        auto c = b->Conectar();
        const QStringList sqls{
            "update or insert into EMPRESA (CODIGO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, CIDADE, UF, "
            "ID_UF, CEP, CRT, ATIVAR_REFORMA) values (1, '11222333000181', '110042490114', 'LOJA DE TESTE LTDA', 'LOJA', 'RUA', "
            "'1', 'CENTRO', '3550308', 'SAO PAULO', 'SP', '35', '01001000', 3, FALSE) matching (CODIGO)",
            "update or insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, UF) values (1, 1, 'SP') matching (EMPRESA)",
            "update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (5102, 'VENDA', 'S', 'I', 'S') "
            "matching (CODIGO)",
            "insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
            "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, ISENTO) values (1, 5, 'JURIDICA', '11444777000161', '', "
            "'MERCADO BOM', 'BOM', 'RUA', '1', 'CENTRO', 3550308, 'SAO PAULO', 'SP', '01000000', '2020-01-01', 'S', 'N', 'N', "
            "'N', 'N', 'N', 'S', '2')",
            "insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, NCM, PR_VENDA) values (1, 1, 'AGUA MINERAL', 1, "
            "'2020-01-01', '22021000', 10)",
            QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, CNF, FKEMPRESA, ID_EMITENTE, ID_CLIENTE, CFOP, "
                           "SITUACAO, FINALIDADE, MOVIMENTO, DATA_EMISSAO, DATA_SAIDA, INDPAG, TPPAG, TIPO_FRETE, SUBTOTAL, TOTAL, "
                           "BASEICMS, TOTALICMS, DESCONTO, FRETE, SEGURO, OUTROS) values (1, 1, '1', '55', '12345678', 1, 1, 5, 5102, "
                           "'1', '0', 'S', CURRENT_DATE, CURRENT_DATE, 0, 0, '5', %1, %1, %1, %2, 0, 0, 0, 0)")
                .arg(kItens * 10).arg(kItens * 1.8, 0, 'f', 2)};
        for (const QString& sql : sqls) TConsulta(*c, sql).Executar();
        for (int i = 1; i <= kItens; ++i)
            TConsulta(*c, QStringLiteral("insert into NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, DESCRICAO, COD_BARRA, NCM, CFOP, "
                                         "UNIDADE, QTD, PRECO, TOTAL, DESCONTO, FRETE, SEGURO, OUTROS, CST, BASE_ICMS, ALIQ_ICMS, "
                                         "VALOR_ICMS, CST_PIS, CST_COFINS) values (%1, 1, %1, 1, 'AGUA MINERAL', 'SEM GTIN', "
                                         "'22021000', '5102', 'UN', 1, 10, 10, 0, 0, 0, 0, '000', 10, 18, 1.8, '07', '07')")
                              .arg(i))
                .Executar();
        return b;
    }();
    return *banco;
}

void BM_NFe500ItensContraAssinaturaRSA(benchmark::State& estado) {
    TDados d;
    // The first call to Banco() does all the seeding, here, before the connection opens and
    // outside any timing.
    d.Conexao.Params = Banco().Parametros();
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    auto cert = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "b"), "b");
    TMontagemXMLNFe montagem(d);
    TNFe nfe;
    // This untimed call also leaves nfe already filled, and the timed calls pass the same object
    // again.
    montagem.MontarEAssinar(1, QStringLiteral("1"), {}, *cert, NotasDeTeste::PastaEsquemas(), nfe);   // schema parsed once
    const TAssinaturaNua nua;
    std::vector<double> nota, rsa;
    // Lives outside the loop so that the turn carries over from one iteration to the next.
    int vez = 0;
    for (auto _ : estado) {
        EmTurnos(
            vez,
            [&] {
                // Both sides are sampled in microseconds, so their ratio needs no conversion.
                nota.push_back(Microssegundos([&] {
                    benchmark::DoNotOptimize(
                        montagem.MontarEAssinar(1, QStringLiteral("1"), {}, *cert, NotasDeTeste::PastaEsquemas(), nfe));
                }));
            },
            [&] { rsa.push_back(Microssegundos([&] { nua.Assinar(); })); });
    }
    // Runs once the loop has gathered one sample per side per iteration, with the note first and
    // the bare signature second as the divisor.
    ContarRazoes(estado, nota, rsa);
}
// A fixed count keeps the library from choosing its own, so each side has 20 samples and a high
// percentile rests on the slowest one or two. The millisecond unit applies to the library's own
// time, which covers both sides of an iteration together.
BENCHMARK(BM_NFe500ItensContraAssinaturaRSA)->Iterations(20)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return PrincipalDoBench(argc, argv); }

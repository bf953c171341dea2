// Build + schema check + signature of a road CT-e carrying 50 NF-e keys
// against one bare RSA-2048 signature with the same kind of key, taken in
// turns in the same run. The counters "razao_p50" and "razao_p99" are the
// CT-e's time over the bare signature's.
#include "AssinaturaNua.h"
#include "Razoes.h"
#include "fiscal/transport/AssinaturaCTe.h"
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/DocumentoCTe.h"
#include "platform/fiscal/ChaveAcesso.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
TDadosCTe CTeDe50NFe() {
    TDadosCTe d;
    d.Empresa = 1;
    d.Numero = 1;
    d.Serie = 1;
    d.Cfop = 5353;
    d.NatOp = QStringLiteral("PRESTACAO DE SERVICO DE TRANSPORTE");
    d.Metragem = QStringLiteral("1");
    d.Cst = QStringLiteral("00");
    d.CodMunIni = 4314902;
    d.MunIni = QStringLiteral("PORTO ALEGRE");
    d.UFIni = QStringLiteral("RS");
    d.CodMunFim = 4305108;
    d.MunFim = QStringLiteral("CAXIAS DO SUL");
    d.UFFim = QStringLiteral("RS");
    d.Placa = QStringLiteral("ABC1D23");
    d.ValorServico = d.Recebido = d.Base = Decimal(150000, 2);
    d.Aliquota = Decimal(1200, 2);
    d.ValorIcms = Decimal(18000, 2);
    d.ValorCarga = Decimal(2500000, 2);
    d.Qtd = Decimal(1250500, 3);
    d.EmitCUF = QStringLiteral("43");
    d.EmitCNPJ = QString::fromLatin1(NotasDeTeste::CnpjEmitente);
    d.EmitIE = QStringLiteral("0960000011");
    d.Razao = QStringLiteral("TRANSPORTES TESTE LTDA");
    d.EmitEndereco = QStringLiteral("AV IPIRANGA");
    d.EmitNumero = QStringLiteral("1000");
    d.EmitBairro = QStringLiteral("AZENHA");
    d.EmitCidade = QStringLiteral("PORTO ALEGRE");
    d.EmitCodCidade = 4314902;
    d.EmitUF = QStringLiteral("RS");
    d.EmitCEP = QStringLiteral("90160093");
    d.CRT = 3;
    for (int i = 1; i <= 50; ++i) {
        const QString semDv = QStringLiteral("4326121144477700016155001") + QString::number(1000 + i).rightJustified(9, '0') +
                              QStringLiteral("100000001");
        TItemCTe it;
        it.Numero = 1000 + i;
        it.Descricao = QStringLiteral("VOLUMES DIVERSOS");
        it.Chave = semDv + QString::number(ChaveAcesso::Digito(semDv));
        it.Total = Decimal(50000, 2);
        d.Itens.push_back(it);
    }
    return d;
}

void BM_CTe50NFeContraAssinaturaRSA(benchmark::State& estado) {
    auto cert = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "TRANSPORTES TESTE LTDA", "b"), "b");
    const TDadosCTe dados = CTeDe50NFe();
    TConfiguracaoCTe config;
    config.RNTRC = QStringLiteral("12345678");
    config.PathSchemas = NotasDeTeste::PastaEsquemas();
    const TAssinaturaNua nua;
    // The schemas are parsed once per run: the first CT-e pays for it.
    benchmark::DoNotOptimize(AssinarCTe(MontarCTe(dados, config, {}).Xml, *cert, config.PathSchemas));
    std::vector<double> programa, base;
    int vez = 0;
    for (auto _ : estado)
        EmTurnos(vez, [&] { programa.push_back(Microssegundos([&] {
                            benchmark::DoNotOptimize(AssinarCTe(MontarCTe(dados, config, {}).Xml, *cert, config.PathSchemas));
                        })); },
                 [&] { base.push_back(Microssegundos([&] { nua.Assinar(); })); });
    ContarRazoes(estado, programa, base);
}
BENCHMARK(BM_CTe50NFeContraAssinaturaRSA)->Iterations(200)->Unit(benchmark::kMicrosecond);
}  // namespace


int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

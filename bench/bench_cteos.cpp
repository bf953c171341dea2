// Build + schema check + signature of a CT-e OS (a chartered trip) against
// one bare RSA-2048 signature with the same kind of key, taken in turns in
// the same run. The counters "razao_p50" and "razao_p99" are the CT-e OS's
// time over the bare signature's.
#include "AssinaturaNua.h"
#include "Razoes.h"
#include "fiscal/transport/AssinaturaCTe.h"
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/cteos/DocumentoCTeOS.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
TDadosCTeOS FretamentoDeExcursao() {
    TDadosCTeOS d;
    d.Empresa = 1;
    d.Numero = 1;
    d.Serie = 1;
    d.Cfop = 5353;
    d.TipoServico = 5;
    d.CodMunIni = 4314902;
    d.MunIni = QStringLiteral("PORTO ALEGRE");
    d.UFIni = QStringLiteral("RS");
    d.CodMunFim = 4305108;
    d.MunFim = QStringLiteral("CAXIAS DO SUL");
    d.UFFim = QStringLiteral("RS");
    d.DescricaoServico = QStringLiteral("FRETAMENTO EXCURSAO");
    d.Qtd = Decimal(42000, 3);
    d.Total = d.Recebido = Decimal(350000, 2);
    d.PIS = Decimal(2275, 2);
    d.COFINS = Decimal(10500, 2);
    d.TotalTributos = Decimal(123450, 2);
    d.Seguradora = QStringLiteral("SEGURADORA X");
    d.Apolice = QStringLiteral("AP-1");
    d.TAF = QStringLiteral("123456789012");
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
    d.Tomador.Achado = true;
    d.Tomador.Documento = QStringLiteral("34028316000103");
    d.Tomador.Razao = QStringLiteral("ESCOLA PASSEIO LTDA");
    d.Tomador.Endereco = QStringLiteral("RUA DAS FLORES");
    d.Tomador.Numero = QStringLiteral("20");
    d.Tomador.Bairro = QStringLiteral("CENTRO");
    d.Tomador.CodMun = 4305108;
    d.Tomador.Municipio = QStringLiteral("CAXIAS DO SUL");
    d.Tomador.UF = QStringLiteral("RS");
    d.Tomador.CEP = QStringLiteral("95010000");
    d.TemTransportador = true;
    d.Placa = QStringLiteral("ABC1D23");
    d.Renavam = QStringLiteral("12345678901");
    d.UFPlaca = QStringLiteral("RS");
    return d;
}

void BM_CTeOSContraAssinaturaRSA(benchmark::State& estado) {
    auto cert = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "TRANSPORTES TESTE LTDA", "b"), "b");
    const TDadosCTeOS dados = FretamentoDeExcursao();
    TConfiguracaoCTe config;
    config.Modelo = TModeloCTe::moCTeOS;
    config.PathSchemas = NotasDeTeste::PastaEsquemas();
    const TAssinaturaNua nua;
    // The schemas are parsed once per run: the first CT-e OS pays for it.
    benchmark::DoNotOptimize(AssinarCTeOS(MontarCTeOS(dados, config, {}).Xml, *cert, config.PathSchemas));
    std::vector<double> programa, base;
    int vez = 0;
    for (auto _ : estado)
        EmTurnos(vez, [&] { programa.push_back(Microssegundos([&] {
                            benchmark::DoNotOptimize(AssinarCTeOS(MontarCTeOS(dados, config, {}).Xml, *cert, config.PathSchemas));
                        })); },
                 [&] { base.push_back(Microssegundos([&] { nua.Assinar(); })); });
    ContarRazoes(estado, programa, base);
}
BENCHMARK(BM_CTeOSContraAssinaturaRSA)->Iterations(200)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

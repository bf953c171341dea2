// Build + validate + sign of a 50-item NFC-e against one bare RSA-2048
// signature with OpenSSL (SHA-1, the same key) in the same run. The counter
// "razao" is the note's time over the bare signature's (wall time: the schema
// check runs while the signature is computed).
#include "AssinaturaNua.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/XmlNFe.h"
#include "platform/fiscal/EmissaoNFe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/CanonicoXml.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/NotasDeTeste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <libxml/tree.h>

namespace {
void BM_NFCe50ItensContraAssinaturaRSA(benchmark::State& estado) {
    auto cert = TCertificadoA1::DeBytes(
        CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "b"), "b");
    const TNFe modelo = NotasDeTeste::NFCeDeItens(50);
    QrCodeNFCe::TDados qr;
    qr.urlConsulta = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode";
    qr.idCSC = "1";
    qr.CSC = "CSC-DE-TESTE";
    EmissaoNFe::TOpcoes op;
    op.arquivoXsd = EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas());
    op.qrCode = &qr;
    op.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
    { TNFe n = modelo; EmissaoNFe::MontarAssinada(n, *cert, op); }   // schema parsed once, outside the timing
    const TAssinaturaNua nua;
    double notaNs = 0, nuaNs = 0;
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        TNFe n = modelo;
        benchmark::DoNotOptimize(EmissaoNFe::MontarAssinada(n, *cert, op));
        notaNs += static_cast<double>(t.nsecsElapsed());
        t.restart();
        nua.Assinar();
        nuaNs += static_cast<double>(t.nsecsElapsed());
    }
    estado.counters["razao"] = nuaNs > 0 ? notaNs / nuaNs : 0;
    estado.counters["nota_us"] = benchmark::Counter(notaNs / 1000, benchmark::Counter::kAvgIterations);
    estado.counters["rsa_us"] = benchmark::Counter(nuaNs / 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NFCe50ItensContraAssinaturaRSA)->Iterations(300);

// The same note's steps one by one, to see where the time beyond the RSA
// signature goes.
const TNFe& NotaFixa() {
    static const TNFe n = [] {
        TNFe x = NotasDeTeste::NFCeDeItens(50);
        ChaveAcesso::Preencher(x);
        return x;
    }();
    return n;
}

void BM_EtapaMontarXml(benchmark::State& estado) {
    for (auto _ : estado) benchmark::DoNotOptimize(MontarXmlNFe(NotaFixa()).get());
}
BENCHMARK(BM_EtapaMontarXml);

void BM_EtapaValidarEsquema(benchmark::State& estado) {
    const TDocXml doc = MontarXmlNFe(NotaFixa());
    const QString xsd = EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas());
    for (auto _ : estado) benchmark::DoNotOptimize(EsquemaFiscal::Validar(doc.get(), xsd, false));
}
BENCHMARK(BM_EtapaValidarEsquema);

void BM_EtapaCanonico(benchmark::State& estado) {
    const TDocXml doc = MontarXmlNFe(NotaFixa());
    xmlNode* infNFe = xmlDocGetRootElement(doc.get())->children;
    for (auto _ : estado) benchmark::DoNotOptimize(CanonicoXml::DoElemento(infNFe));
}
BENCHMARK(BM_EtapaCanonico);
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

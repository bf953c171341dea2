// Build + signature + reading back of a national DPS (one service
// group, the taker's full address, a text of 2000 characters) against one
// bare RSA-2048 signature with the same kind of key, taken in turns in the
// same run. The counters "razao_p50" and "razao_p99" are the DPS's time over
// the bare signature's.
#include "AssinaturaNua.h"
#include "Razoes.h"
#include "platform/fiscal/Xml.h"
#include "services/nfse/EmissorNFSe.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
TNotaNFSe Nota() {
    TNotaNFSe n;
    n.rps = 4711;
    n.serie = QStringLiteral("1");
    n.emissao = QDateTime::currentDateTime();
    n.verAplic = QStringLiteral("Quintavera 1.0");
    n.homologacao = false;
    n.municipioPrestador = n.municipioTomador = n.municipioPrestacao = 1501402;
    n.cnpjPrestador = QString::fromLatin1(NotasDeTeste::CnpjEmitente);
    n.imPrestador = QStringLiteral("123456");
    n.opSimpNac = 3;
    n.regApTribSN = 1;
    n.pTotTribSN = 6;
    n.docTomador = QStringLiteral("52998224725");
    n.nomeTomador = QStringLiteral("CLIENTE DA OFICINA");
    n.logradouroTomador = QStringLiteral("RUA DAS FLORES");
    n.numeroTomador = QStringLiteral("20");
    n.bairroTomador = QStringLiteral("NAZARE");
    n.cepTomador = QStringLiteral("66035000");
    n.cTribNac = QStringLiteral("14.01");
    n.discriminacao = QString(2000, QLatin1Char('S'));
    n.valorServicos = 915;
    n.aliquota = 5;
    n.valorIss = 45.75;
    return n;
}

void BM_DPSContraAssinaturaRSA(benchmark::State& estado) {
    auto cert = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "OFICINA DE TESTE LTDA", "b"), "b");
    const TEmissorNacionalNFSe emissor(QStringLiteral("https://127.0.0.1:1/SefinNacional"), cert);
    const TNotaNFSe nota = Nota();
    const TAssinaturaNua nua;
    // The signature is checked once, outside the timing: the engine's check
    // of a signature costs some 25 ms a document on its own (seen here), far
    // more than building and signing; the timed check is the DPS read back
    // as the issuer reads it.
    {
        TDocXml doc = LerXmlSeguro(emissor.MontarDPS(nota));
        if (!AssinaturaXml::Verificar(doc.get())) estado.SkipWithError("a DPS assinada nao confere");
    }
    const auto dps = [&] { benchmark::DoNotOptimize(LerXmlSeguro(emissor.MontarDPS(nota))); };
    std::vector<double> programa, base;
    int vez = 0;
    for (auto _ : estado)
        EmTurnos(vez, [&] { programa.push_back(Microssegundos(dps)); }, [&] { base.push_back(Microssegundos([&] { nua.Assinar(); })); });
    ContarRazoes(estado, programa, base);
}
BENCHMARK(BM_DPSContraAssinaturaRSA)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

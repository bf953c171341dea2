// The simulated authority refuses what the real one refuses, with the real
// status: a key that is not its note's fields (502), a note of the other
// environment (252), of a state it does not authorise (226), signed with a
// certificate of another company (213), and a note the official schema
// refuses, judged by libxml2 itself and not by the program's validator.
// Voidings and events are judged by the request's own data.
#include "CertificadosDeTeste.h"
#include "NotasDeTeste.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EventoNFe.h"
#include "platform/fiscal/Xml.h"
#include "sim/sefaz/SefazSimulada.h"

#include <gtest/gtest.h>
#include <functional>

namespace {
std::shared_ptr<TCertificadoA1> Da(const char* cnpj) {
    return TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(cnpj, "EMPRESA DE TESTE", "s3nha"), "s3nha");
}
std::shared_ptr<TCertificadoA1> DaLoja() {
    static auto c = Da(NotasDeTeste::CnpjEmitente);
    return c;
}

class SefazEstrita : public ::testing::Test {
protected:
    void SetUp() override { EnderecosSefaz::DefinirBaseDeTeste(sim.Base()); }
    void TearDown() override { EnderecosSefaz::DefinirBaseDeTeste({}); }
    TClienteSefaz Cliente(int tpAmb = 2, const QString& uf = "SP") {
        TConfigClienteSefaz c;
        c.uf = uf;
        c.modelo = "55";
        c.tpAmb = tpAmb;
        c.limiteSegundos = 10;
        c.arquivoCAs = sim.ArquivoCA();
        return TClienteSefaz(c, DaLoja());
    }
    static int Status(const TRespostaSefaz& r) { return r.temProtocolo ? r.protocolo.cStat : r.cStat; }
    TSefazSimulada sim{NotasDeTeste::PastaEsquemas()};
};
}  // namespace

TEST_F(SefazEstrita, NotaRecusadaComOStatusReal) {
    sim.DefinirAmbiente(2);
    sim.DefinirUFs({"SP"});
    struct {
        const char* nome;
        std::function<QByteArray(int)> nota;
        int cStat;
    } casos[] = {
        {"chave de outro numero",
         [](int n) {
             TNFe x = NotasDeTeste::NFeCompleta(n);
             x.infNFe.ide.nNF = QString::number(n + 1);   // the key keeps the old number
             return NotasDeTeste::Assinada(x, *DaLoja());
         },
         502},
        {"producao no servico de homologacao",
         [](int n) {
             TNFe x = NotasDeTeste::NFeCompleta(n);
             x.infNFe.ide.tpAmb = "1";
             x.infNFe.Id.clear();
             ChaveAcesso::Preencher(x);
             return NotasDeTeste::Assinada(x, *DaLoja());
         },
         252},
        {"nota de MG no servico de SP",
         [](int n) {
             TNFe x = NotasDeTeste::NFeCompleta(n);
             x.infNFe.ide.cUF = "31";
             x.infNFe.Id.clear();
             ChaveAcesso::Preencher(x);
             return NotasDeTeste::Assinada(x, *DaLoja());
         },
         226},
        {"assinada com o certificado de outra empresa",
         [](int n) { return NotasDeTeste::Assinada(NotasDeTeste::NFeCompleta(n), *Da("11444777000161")); }, 213},
        {"nota certa", [](int n) { return NotasDeTeste::Assinada(NotasDeTeste::NFeCompleta(n), *DaLoja()); }, 100},
    };
    int numero = 60;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const TRespostaSefaz r = Cliente().Autorizar(c.nota(++numero), 1);
        EXPECT_EQ(Status(r), c.cStat) << r.xMotivo.toStdString();
    }
    EXPECT_EQ(sim.Autorizadas().size(), 1);
}

// The official schema's own verdict, in libxml2's words: the program's
// validator (which prefixes each message with the element's path) has no
// part in what the authority answers.
TEST_F(SefazEstrita, EsquemaOficialJulgadoPeloProprioLibxml2) {
    TNFe n = NotasDeTeste::NFeCompleta(70);
    n.infNFe.det[0].prod.cEAN = "123";   // neither SEM GTIN nor 8, 12, 13 or 14 digits
    const TRespostaSefaz r = Cliente().Autorizar(NotasDeTeste::Assinada(n, *DaLoja()), 1);
    EXPECT_EQ(r.cStat, 225) << r.xMotivo.toStdString();
    EXPECT_TRUE(r.xMotivo.contains("Element '{http://www.portalfiscal.inf.br/nfe}cEAN'")) << r.xMotivo.toStdString();
    EXPECT_FALSE(r.xMotivo.contains("/NFe/infNFe/")) << r.xMotivo.toStdString();
    EXPECT_TRUE(sim.Autorizadas().isEmpty());
}

// A voiding of another company's CNPJ, of another state or environment; an
// event on a key the authority does not hold, or by someone who is not the
// note's issuer.
TEST_F(SefazEstrita, InutilizacaoEEventoJulgadosPeloProprioPedido) {
    sim.DefinirAmbiente(2);
    sim.DefinirUFs({"SP"});
    auto inutilizar = [&](const QString& cnpj, const QString& cUF, int tpAmb) {
        TInutilizacaoNFe i;
        i.tpAmb = tpAmb;
        i.cUF = cUF;
        i.ano = 26;
        i.CNPJ = cnpj;
        i.serie = 1;
        i.nNFIni = 5;
        i.nNFFin = 6;
        i.xJust = QStringLiteral("Numeros pulados na emissao");
        TDocXml doc = InutilizacaoNFe::MontarAssinado(i, *DaLoja(), NotasDeTeste::PastaEsquemas());
        return Cliente(tpAmb).Inutilizar(XmlDoDocumento(doc.get())).cStat;
    };
    EXPECT_EQ(inutilizar("11444777000161", "35", 2), 213);
    EXPECT_EQ(inutilizar(NotasDeTeste::CnpjEmitente, "31", 2), 226);
    EXPECT_EQ(inutilizar(NotasDeTeste::CnpjEmitente, "35", 1), 252);
    EXPECT_EQ(inutilizar(NotasDeTeste::CnpjEmitente, "35", 2), 102);

    const QByteArray nota = NotasDeTeste::Assinada(NotasDeTeste::NFeCompleta(80), *DaLoja());
    const QString chave = TNotaEnviada::DoXml(nota).chave;
    auto carta = [&](const QString& cnpj, const QString& ch) {
        TEventoNFe e;
        e.tipo = TTipoEventoNFe::CartaCorrecao;
        e.tpAmb = 2;
        e.CNPJ = cnpj;
        e.chNFe = ch;
        e.dhEvento = QDateTime::currentDateTime();
        e.nSeqEvento = 1;
        e.xCorrecao = QStringLiteral("Endereco de entrega: Rua das Flores, 10");
        TDocXml lote = EventoNFe::MontarAssinado({e}, 1, *DaLoja(), NotasDeTeste::PastaEsquemas());
        const TRespostaSefaz r = Cliente().EnviarEvento(XmlDoDocumento(lote.get()));
        return r.eventos.empty() ? r.cStat : r.eventos.front().protocolo.cStat;
    };
    EXPECT_EQ(carta(NotasDeTeste::CnpjEmitente, chave), 494);   // not authorised yet
    ASSERT_EQ(Status(Cliente().Autorizar(nota, 1)), 100);
    EXPECT_EQ(carta("11444777000161", chave), 574);
    EXPECT_EQ(carta(NotasDeTeste::CnpjEmitente, chave), 135);
}

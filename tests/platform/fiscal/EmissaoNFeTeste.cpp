// The way out of the model: key, schema, CSRT of the technical responsible,
// signature.
#include "CertificadosDeTeste.h"
#include "NotasDeTeste.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/EmissaoNFe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/XmlNFe.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
std::shared_ptr<TCertificadoA1> Certificado() {
    static auto c = TCertificadoA1::DeBytes(
        CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "em"), "em");
    return c;
}
EmissaoNFe::TOpcoes Opcoes() {
    EmissaoNFe::TOpcoes o;
    o.arquivoXsd = EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas());
    return o;
}
const QrCodeNFCe::TDados& QrDeTeste() {
    static const QrCodeNFCe::TDados qr = [] {
        QrCodeNFCe::TDados q;
        q.urlConsulta = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode";
        q.idCSC = "1";
        q.CSC = "CSC-DE-TESTE";
        return q;
    }();
    return qr;
}
// An NFC-e is signed with the test QR code and lookup address.
EmissaoNFe::TOpcoes OpcoesDa(const TNFe& n) {
    EmissaoNFe::TOpcoes o = Opcoes();
    if (n.infNFe.ide.mod == "65") {
        o.qrCode = &QrDeTeste();
        o.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
    }
    return o;
}
}  // namespace

TEST(EmissaoNFe, HashCSRTDoExemploDaNotaTecnica) {
    EXPECT_EQ(EmissaoNFe::HashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO",
                                   "41180678393592000146558900000006041028190697"),
              "aWv6LeEM4X6u4+qBI2OYZ8grigw=");
}

TEST(EmissaoNFe, ResponsavelTecnicoLevaIdEHashDoCSRT) {
    struct Caso {
        const char* nome;
        int idConfig;
        const char* idNaNota;
        const char* csrt;
        const char* idEsperado;   // empty: neither idCSRT nor hashCSRT goes
    };
    const Caso casos[] = {
        {"id da configuracao", 1, "", "CSRT-DE-TESTE-123", "01"},
        {"id da nota", 0, "7", "CSRT-DE-TESTE-123", "07"},
        {"sem CSRT o id sozinho sai", 0, "7", "", ""},
        {"sem id nada sai", 0, "", "CSRT-DE-TESTE-123", ""},
    };
    int numero = 300;
    for (const Caso& c : casos) {
        TNFe n = NotasDeTeste::NFeCompleta(++numero);
        n.infNFe.infRespTec->idCSRT = c.idNaNota;
        EmissaoNFe::TOpcoes o = Opcoes();
        o.idCSRT = c.idConfig;
        o.csrt = c.csrt;
        TDocXml doc = LerXmlSeguro(EmissaoNFe::MontarAssinada(n, *Certificado(), o));
        const QStringList erros = EsquemaFiscal::Validar(doc.get(), o.arquivoXsd, true);
        EXPECT_TRUE(erros.isEmpty()) << c.nome << ": " << erros.join('\n').toStdString();
        EXPECT_TRUE(AssinaturaXml::Verificar(doc.get())) << c.nome;
        xmlNode* resp = BuscarXml(RaizXml(doc.get()), "infRespTec");
        EXPECT_EQ(TextoDe(resp, "idCSRT").toStdString(), c.idEsperado) << c.nome;
        const QString hash = QString(c.idEsperado).isEmpty() ? QString()
                                                             : EmissaoNFe::HashCSRT(c.csrt, n.infNFe.Id.mid(3));
        EXPECT_EQ(TextoDe(resp, "hashCSRT").toStdString(), hash.toStdString()) << c.nome;
    }
}

// The schema is checked while the signature is computed: a note it refuses
// leaves with the schema's message, and one it takes comes out signed.
TEST(EmissaoNFe, SoSaiAssinadaANotaQueOSchemaAceita) {
    TNFe boa = NotasDeTeste::NFCeDeItens(3);
    TDocXml doc = LerXmlSeguro(EmissaoNFe::MontarAssinada(boa, *Certificado(), Opcoes()));
    QString erro;
    EXPECT_TRUE(AssinaturaXml::Verificar(doc.get(), &erro)) << erro.toStdString();

    TNFe ruim = NotasDeTeste::NFCeDeItens(3);
    ruim.infNFe.det[2].prod.NCM = "123";
    try {
        EmissaoNFe::MontarAssinada(ruim, *Certificado(), Opcoes());
        FAIL() << "nota fora do schema saiu assinada";
    } catch (const ErroEsquema& e) {
        EXPECT_TRUE(e.Mensagem().contains("/NFe/infNFe/det[3]/prod/NCM")) << e.Mensagem().toStdString();
    }
}

// The bytes that go to the authority stay the same however the document is
// built: the test notes, signed, against their stored text. The signature's
// value and the certificate change with the test key made at every run; the
// digest, SignedInfo and the QR code do not.
namespace {
QByteArray SemChaveDoTeste(QByteArray xml) {
    for (const char* tag : {"SignatureValue", "X509Certificate"}) {
        const QString t = QLatin1String(tag);
        xml = QString::fromUtf8(xml)
                  .replace(QRegularExpression("<" + t + ">[^<]*</" + t + ">"), "<" + t + "/>")
                  .toUtf8();
    }
    return xml;
}
}  // namespace

// The notes go the text way, and xmlsec, reading the text back and
// canonicalizing it itself, accepts their signatures.
TEST(EmissaoNFe, AsNotasDeTesteSaemComOsMesmosBytes) {
    struct Caso {
        const char* arquivo;
        TNFe nota;
        const char* tpEmis;   // empty: the note's own
    };
    const Caso casos[] = {
        {"nfce-simples.xml", NotasDeTeste::NFCeSimples(), ""},
        {"nfce-50-itens.xml", NotasDeTeste::NFCeDeItens(50), ""},
        // Offline: the QR code takes the digest and goes in after signing.
        {"nfce-contingencia.xml", NotasDeTeste::NFCeDeItens(2), "9"},
        {"nfe-completa.xml", NotasDeTeste::NFeCompleta(), ""},
    };
    for (const Caso& c : casos) {
        TNFe n = c.nota;
        if (*c.tpEmis) n.infNFe.ide.tpEmis = c.tpEmis;
        n.infNFe.ide.cNF = "48213907";   // drawn at random otherwise
        n.infNFe.Id.clear();
        ASSERT_TRUE(EscreverTextoNFe(n)) << c.arquivo << " iria pela arvore";
        const QByteArray assinado = EmissaoNFe::MontarAssinada(n, *Certificado(), OpcoesDa(n));
        QString erro;
        EXPECT_TRUE(AssinaturaXml::Verificar(LerXmlSeguro(assinado).get(), &erro)) << c.arquivo << ": " << erro.toStdString();
        const QByteArray feito = SemChaveDoTeste(assinado);
        QFile artefato(NotasDeTeste::Artefato(QStringLiteral("feita-") + c.arquivo));
        ASSERT_TRUE(artefato.open(QIODevice::WriteOnly));
        artefato.write(feito);
        QFile guardado(QStringLiteral(ARERAV_FONTE_DIR "/tests/platform/fiscal/notas-guardadas/") + c.arquivo);
        ASSERT_TRUE(guardado.open(QIODevice::ReadOnly)) << c.arquivo;
        EXPECT_EQ(feito, guardado.readAll()) << c.arquivo << " mudou; o texto feito está em "
                                             << artefato.fileName().toStdString();
    }
}

// What the text writer leaves to libxml2 still leaves signed and as the tree
// writes it: a ">" in an attribute (the serialiser escapes it, canonical XML
// does not), and the offline NFC-e with no lookup address, whose empty
// urlChave the tree way writes.
TEST(EmissaoNFe, OQueOTextoNaoEscreveSaiPelaArvore) {
    TNFe nfe = NotasDeTeste::NFeCompleta();
    nfe.infNFe.infAdic->obsCont = {TObs{"a>b&c", "valor"}};
    EXPECT_FALSE(EscreverTextoNFe(nfe));
    const QByteArray xmlNFe = EmissaoNFe::MontarAssinada(nfe, *Certificado(), Opcoes());
    EXPECT_TRUE(xmlNFe.contains("<obsCont xCampo=\"a&gt;b&amp;c\">")) << xmlNFe.toStdString();

    TNFe nfce = NotasDeTeste::NFCeDeItens(2);
    nfce.infNFe.ide.tpEmis = "9";
    EmissaoNFe::TOpcoes o = OpcoesDa(nfce);
    o.urlChave.clear();
    const QByteArray xmlNFCe = EmissaoNFe::MontarAssinada(nfce, *Certificado(), o);
    EXPECT_TRUE(xmlNFCe.contains("</qrCode><urlChave></urlChave></infNFeSupl><Signature")) << xmlNFCe.toStdString();

    for (const QByteArray& xml : {xmlNFe, xmlNFCe}) {
        const TDocXml doc = LerXmlSeguro(xml);
        QString erro;
        EXPECT_TRUE(AssinaturaXml::Verificar(doc.get(), &erro)) << erro.toStdString();
    }
    EXPECT_EQ(AtributoXml(BuscarXml(BuscarXml(RaizXml(LerXmlSeguro(xmlNFe).get()), "infAdic"), "obsCont"), "xCampo"), "a>b&c");
}

// The way out of the model: key, schema, CSRT of the technical responsible,
// signature.
#include "CertificadosDeTeste.h"
#include "NotasDeTeste.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EmissaoNFe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/XmlNFe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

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

namespace {
// The note as the tree way signs it (built, checked beside the signature,
// written out), or the refusal's text.
std::pair<QByteArray, std::string> PelaArvore(TNFe nfe, const EmissaoNFe::TOpcoes& o) {
    try {
        ChaveAcesso::Preencher(nfe);
        if (o.qrCode) QrCodeNFCe::Preencher(nfe, *o.qrCode, o.urlChave);
        TDocXml doc = MontarXmlNFe(nfe);
        AssinaturaXml::Assinar(doc.get(), nfe.infNFe.Id, *Certificado(),
                               [&] { EsquemaFiscal::ExigirValido(doc.get(), o.arquivoXsd, false); });
        return {XmlDoDocumento(doc.get()), {}};
    } catch (const std::exception& e) {
        return {{}, e.what()};
    }
}

std::pair<QByteArray, std::string> Emitida(TNFe nfe, const EmissaoNFe::TOpcoes& o) {
    try {
        return {EmissaoNFe::MontarAssinada(nfe, *Certificado(), o), {}};
    } catch (const std::exception& e) {
        return {{}, e.what()};
    }
}
}  // namespace

// What a shop types in names, addresses, descriptions and remarks, odd
// characters and lengths at the limit included: the note leaves exactly as
// the tree way signs it, or is refused with the same words, and what leaves
// verifies. Both packages, the NF-e with every group and the NFC-e.
TEST(EmissaoNFe, OQueALojaDigitaSaiComoPelaArvore) {
    const std::vector<QString> valores = {
        QStringLiteral("A\u00A0B \u00FF"), QStringLiteral("a&<>\"'b ]]>"), QStringLiteral("a  b\tc\nd"), QStringLiteral("a\u00ADb"),
        QStringLiteral("e\u0301"), QStringLiteral("x\U0001F600y"), QStringLiteral("a\u2028b"), QStringLiteral("a\u3000b"),
        QStringLiteral("\u00A0a"), QStringLiteral(" a"), QStringLiteral("a "), QStringLiteral("\u0178"),
        QString(60, QChar(0xE7)), QString(61, QChar(0xE7)), QString(120, QChar(0xE7)), QString(121, QChar(0xE7)),
        QString(500, QChar(0xE7)), QString(501, QChar(0xE7)), QString(5000, QChar(0xE7)), QString(5001, QChar(0xE7)),
    };
    using TCampo = std::function<void(TNFe&, const QString&)>;
    const std::vector<std::pair<const char*, TCampo>> campos = {
        {"xProd", [](TNFe& n, const QString& v) { n.infNFe.det[0].prod.xProd = v; }},
        {"xNome", [](TNFe& n, const QString& v) { n.infNFe.emitente.xNome = v; }},
        {"xLgr", [](TNFe& n, const QString& v) { n.infNFe.emitente.enderEmit.xLgr = v; }},
        {"infCpl", [](TNFe& n, const QString& v) { n.infNFe.infAdic.emplace().infCpl = v; }},
        {"infAdProd", [](TNFe& n, const QString& v) { n.infNFe.det[0].infAdProd = v; }},
        {"xCampo", [](TNFe& n, const QString& v) { n.infNFe.infAdic.emplace().obsCont = {TObs{v, "valor"}}; }},
        {"xTexto", [](TNFe& n, const QString& v) { n.infNFe.infAdic.emplace().obsCont = {TObs{"campo", v}}; }},
    };
    struct TNota {
        const char* nome;
        TNFe nfe;
        const char* pacote;
    };
    const std::vector<TNota> notas = {{"NF-e", NotasDeTeste::NFeCompleta(), EsquemaFiscal::PacoteReforma},
                                      {"NFC-e", NotasDeTeste::NFCeSimples(), EsquemaFiscal::PacoteReforma},
                                      {"NFC-e", NotasDeTeste::NFCeSimples(), EsquemaFiscal::PacoteAnterior}};
    int aceitas = 0, recusadas = 0;
    for (const TNota& nota : notas)
        for (const auto& [campo, por] : campos)
            for (const QString& v : valores) {
                TNFe nfe = nota.nfe;
                por(nfe, v);
                EmissaoNFe::TOpcoes o = OpcoesDa(nfe);
                o.arquivoXsd = EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas(), nota.pacote);
                const std::string caso = std::string(nota.nome) + " " + nota.pacote + " " + campo + " \"" +
                                         v.left(12).toStdString() + "\" (" + std::to_string(v.size()) + ")";
                const auto [xml, erro] = Emitida(nfe, o);
                const auto [xmlArvore, erroArvore] = PelaArvore(nfe, o);
                EXPECT_EQ(erro, erroArvore) << caso;
                EXPECT_EQ(xml, xmlArvore) << caso;
                if (xml.isEmpty()) {
                    ++recusadas;
                    continue;
                }
                ++aceitas;
                QString motivo;
                EXPECT_TRUE(AssinaturaXml::Verificar(LerXmlSeguro(xml).get(), &motivo)) << caso << motivo.toStdString();
            }
    EXPECT_GT(aceitas, 60);
    EXPECT_GT(recusadas, 60);
}

// Notes signed on four threads at once, one refused among them, come out as
// they do one at a time: nothing of one note's check or signature leaks into
// another's.
TEST(EmissaoNFe, NotasAoMesmoTempoSaemComoUmaDeCadaVez) {
    std::vector<TNFe> notas = {NotasDeTeste::NFeCompleta(), NotasDeTeste::NFCeDeItens(30), NotasDeTeste::NFCeSimples()};
    notas[0].infNFe.infAdic->infCpl = QStringLiteral("Açúcar & <cristal>");
    notas[2].infNFe.det[0].prod.xProd = QStringLiteral("e\u0301");   // refused by the layout's pattern
    std::vector<std::pair<QByteArray, std::string>> esperadas;
    for (const TNFe& n : notas) esperadas.push_back(Emitida(n, OpcoesDa(n)));
    ASSERT_TRUE(esperadas[2].first.isEmpty());
    ASSERT_FALSE(esperadas[0].first.isEmpty());
    std::atomic<int> diferentes{0};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (size_t r = 0; r < 24; ++r) {
                const size_t k = (t + r) % notas.size();
                if (Emitida(notas[k], OpcoesDa(notas[k])) != esperadas[k]) ++diferentes;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(diferentes.load(), 0);
}

// On a busy machine the notes are checked and signed on the caller's thread
// alone: each note, refused or not, leaves that way exactly as it does with
// the check beside the signature, a note the schema refuses with the
// schema's words and nothing signed, and what leaves verifies.
TEST(EmissaoNFe, NaMaquinaOcupadaANotaSaiComoAoLadoEARecusadaContinuaRecusada) {
    struct TCaso {
        const char* nome;
        TNFe nota;
        const char* recusa;   // part of the schema's message; empty: leaves signed
    };
    std::vector<TCaso> casos = {
        {"50 itens", NotasDeTeste::NFCeDeItens(50), ""},
        {"contingencia", NotasDeTeste::NFCeDeItens(2), ""},
        {"NCM curto", NotasDeTeste::NFCeDeItens(3), "/NFe/infNFe/det[3]/prod/NCM"},
        {"descricao fora do padrao", NotasDeTeste::NFCeDeItens(3), "/NFe/infNFe/det[1]/prod/xProd"},
    };
    casos[1].nota.infNFe.ide.tpEmis = "9";
    casos[2].nota.infNFe.det[2].prod.NCM = "123";
    casos[3].nota.infNFe.det[0].prod.xProd = QStringLiteral("e\u0301");
    for (TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.nota.infNFe.ide.cNF = "48213907";
        c.nota.infNFe.Id.clear();
        std::pair<QByteArray, std::string> porModo[2];
        for (const bool ocupada : {false, true}) {
            EmissaoNFe::TomarMaquinaPorOcupada(ocupada);
            ASSERT_EQ(EmissaoNFe::MaquinaTomadaPorOcupada(), ocupada);
            porModo[ocupada] = Emitida(c.nota, OpcoesDa(c.nota));
        }
        EmissaoNFe::TomarMaquinaPorOcupada(false);
        EXPECT_EQ(porModo[true], porModo[false]);
        const auto& [xml, erro] = porModo[true];
        if (*c.recusa) {
            EXPECT_TRUE(xml.isEmpty());
            EXPECT_NE(erro.find("Falha na validação do XML pelo schema"), std::string::npos) << erro;
            EXPECT_NE(erro.find(c.recusa), std::string::npos) << erro;
        } else {
            QString falha;
            ASSERT_FALSE(xml.isEmpty()) << erro;
            EXPECT_TRUE(AssinaturaXml::Verificar(LerXmlSeguro(xml).get(), &falha)) << falha.toStdString();
        }
    }
}

// The first note against a schema waits while the thread beside compiles it
// (tens of milliseconds): that is the schema's first use, not a busy machine,
// and the notes after it are still checked beside their signature.
TEST(EmissaoNFe, AEsperaPeloSchemaNaPrimeiraNotaNaoTomaAMaquinaPorOcupada) {
    // The same package under a folder of its own: a schema file no note of
    // this run has been checked against yet.
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir().mkpath(pasta.filePath(QStringLiteral("nfe"))));
    const QString pacote = QFileInfo(EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas())).absolutePath();
    ASSERT_TRUE(QFile::link(pacote, pasta.filePath(QStringLiteral("nfe/") + EsquemaFiscal::PacoteReforma)));
    const TNFe nfce = NotasDeTeste::NFCeDeItens(5);
    EmissaoNFe::TOpcoes o = OpcoesDa(nfce);
    o.arquivoXsd = EsquemaFiscal::ArquivoNFe(pasta.path());
    ASSERT_FALSE(EsquemaFiscal::Compilado(o.arquivoXsd));

    EmissaoNFe::TomarMaquinaPorOcupada(false);
    const auto [xml, erro] = Emitida(nfce, o);
    ASSERT_EQ(erro, "");
    EXPECT_TRUE(EsquemaFiscal::Compilado(o.arquivoXsd));
    EXPECT_FALSE(EmissaoNFe::MaquinaTomadaPorOcupada());
    EmissaoNFe::TomarMaquinaPorOcupada(false);
}

// Notes longer than the writer's first buffer: it moves while infNFe is
// digested beside the writing, and the note still leaves as the tree way signs
// it, several times over.
TEST(EmissaoNFe, NotasMaioresQueOPrimeiroBufferSaemComoPelaArvore) {
    for (const int itens : {100, 300, 900}) {
        SCOPED_TRACE(itens);
        const TNFe nfe = NotasDeTeste::NFCeDeItens(itens);
        const auto [esperada, erroEsperado] = PelaArvore(nfe, OpcoesDa(nfe));
        ASSERT_EQ(erroEsperado, "");
        ASSERT_GT(esperada.size(), 64 * 1024);
        for (int volta = 0; volta < 8; ++volta) {
            const auto [xml, erro] = Emitida(nfe, OpcoesDa(nfe));
            ASSERT_EQ(erro, "") << "volta " << volta;
            ASSERT_EQ(xml, esperada) << "volta " << volta;
        }
    }
}

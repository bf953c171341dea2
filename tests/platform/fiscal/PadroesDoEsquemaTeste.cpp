// The schema's pattern facets checked outside libxml2 against libxml2 with
// the whole official schema: every leaf value of the test notes, as built
// and replaced by each kind of bad value, gets the same verdict both ways,
// and a refused note keeps libxml2's own words.
#include "CertificadosDeTeste.h"
#include "NotasDeTeste.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/PadroesDoEsquema.h"
#include "platform/fiscal/XmlNFe.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace {
const char* const kPacotes[] = {EsquemaFiscal::PacoteReforma, EsquemaFiscal::PacoteAnterior};

QString Xsd(const char* pacote) { return EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas(), pacote); }

void Coletar(void* dados, xmlErrorPtr e) {
    static_cast<QStringList*>(dados)->append(QString::fromUtf8(e->message ? e->message : "").trimmed());
}

// libxml2 with every facet of the official files, straight from disk.
class TEsquemaInteiro {
public:
    explicit TEsquemaInteiro(const QString& xsd) : m_esquema(NotasDeTeste::EsquemaInteiro(xsd)) {}
    ~TEsquemaInteiro() { xmlSchemaFree(m_esquema); }
    static QStringList Mensagens(xmlSchemaPtr esquema, xmlDoc* doc) {
        QStringList erros;
        xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema);
        xmlSchemaSetValidStructuredErrors(v, Coletar, &erros);
        const int r = xmlSchemaValidateDoc(v, doc);
        xmlSchemaFreeValidCtxt(v);
        if (r != 0 && erros.isEmpty()) erros << QStringLiteral("falhou (%1)").arg(r);
        return erros;
    }
    // Errors but the Signature an unsigned note lacks.
    QStringList Erros(xmlDoc* doc) const {
        QStringList r;
        for (const QString& e : Mensagens(m_esquema, doc))
            if (!e.contains(QLatin1String("xmldsig#}Signature"))) r << e;
        return r;
    }
    xmlSchemaPtr get() const { return m_esquema; }

private:
    xmlSchemaPtr m_esquema = nullptr;
};

bool ValidaSemPadroes(const TPadroesDoEsquema& p, xmlDoc* doc) {
    if (!p.Confere(doc)) return false;
    for (const QString& e : TEsquemaInteiro::Mensagens(p.SemPadroes(), doc))
        if (!e.contains(QLatin1String("xmldsig#}Signature"))) return false;
    return true;
}

// A value of the note: a leaf element's text or an attribute.
struct TLugar {
    xmlNode* no;
    xmlAttr* atributo = nullptr;
    QByteArray Ler() const {
        xmlChar* c = atributo ? xmlNodeGetContent(reinterpret_cast<xmlNode*>(atributo)) : xmlNodeGetContent(no);
        const QByteArray r(reinterpret_cast<const char*>(c));
        xmlFree(c);
        return r;
    }
    void Escrever(const QByteArray& v) const {
        if (atributo)
            xmlSetProp(no, atributo->name, BAD_CAST v.constData());
        else
            xmlNodeSetContent(no, BAD_CAST v.constData());
    }
    std::string Nome() const {
        return std::string(reinterpret_cast<const char*>(no->name)) +
               (atributo ? std::string("@") + reinterpret_cast<const char*>(atributo->name) : "");
    }
};

// The values, one for each place in the layout (a second item's repeat the
// first one's declarations).
void Lugares(xmlNode* n, const QByteArray& caminho, QSet<QByteArray>& vistos, std::vector<TLugar>& r) {
    bool temFilho = false;
    for (xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) {
            temFilho = true;
            Lugares(c, caminho + '/' + reinterpret_cast<const char*>(c->name), vistos, r);
        }
    for (xmlAttr* a = n->properties; a; a = a->next)
        if (!vistos.contains(caminho + '@' + reinterpret_cast<const char*>(a->name))) {
            vistos.insert(caminho + '@' + reinterpret_cast<const char*>(a->name));
            r.push_back({n, a});
        }
    if (!temFilho && !vistos.contains(caminho)) {
        vistos.insert(caminho);
        r.push_back({n});
    }
}

std::vector<std::pair<QString, TNFe>> Notas() {
    return {{"NFC-e simples", NotasDeTeste::NFCeSimples()},
            {"NF-e com todos os grupos", NotasDeTeste::NFeCompleta()},
            {"NFC-e de 3 itens", NotasDeTeste::NFCeDeItens(3)}};
}

// Each kind of value a pattern refuses or accepts at its edges, given the
// value the note had.
std::vector<QByteArray> Trocas(const QByteArray& v) {
    return {"",        " ",          "x",          "0",         "00",         "1",
            "01",      "1.",         ".5",         "1.5",       "1.50",       "-1",
            "123",     "12345678",   "1234567890123456789012345", "SEM GTIN", "ISENTO",
            "ABC1234", "ÿ",          "\xc4\x80",  "A\nB",       "A\rB",       "\xd9\xa1\xd9\xa2",
            v + " ",   " " + v,      v + "0",     "0" + v,      v + "x",      v.left(v.size() - 1),
            v + v,     "NFe" + v,    v.toLower(), "4.00",       "2026-12-19T10:00:00-03:00"};
}
}  // namespace

TEST(PadroesDoEsquema, AsNotasDoProgramaPassamSemOsPadroesNoLibxml2) {
    for (const char* pacote : kPacotes) {
        const auto p = TPadroesDoEsquema::Carregar(Xsd(pacote));
        ASSERT_TRUE(p) << pacote;
        EXPECT_GT(p->TiposSemPadroes(), 50) << pacote;
        const TEsquemaInteiro inteiro(Xsd(pacote));
        for (const auto& [nome, nota] : Notas()) {
            TDocXml doc = MontarXmlNFe(nota);
            // The reform's groups are not in the package before it.
            const bool valida = inteiro.Erros(doc.get()).isEmpty();
            EXPECT_TRUE(valida || pacote == EsquemaFiscal::PacoteAnterior) << nome.toStdString();
            EXPECT_EQ(ValidaSemPadroes(*p, doc.get()), valida) << nome.toStdString() << " " << pacote;
        }
    }
}

// Without the walk the lighter schema would take a wrong NCM: the patterns
// are out of it, and the walk is what refuses the value.
TEST(PadroesDoEsquema, OValorForaDoPadraoSoOPasseioRecusa) {
    const auto p = TPadroesDoEsquema::Carregar(Xsd(EsquemaFiscal::PacoteReforma));
    ASSERT_TRUE(p);
    TNFe n = NotasDeTeste::NFCeSimples();
    n.infNFe.det[0].prod.NCM = "123";
    TDocXml doc = MontarXmlNFe(n);
    EXPECT_TRUE(TEsquemaInteiro::Mensagens(p->SemPadroes(), doc.get()).filter("NCM").isEmpty());
    EXPECT_FALSE(p->Confere(doc.get()));
    EXPECT_FALSE(EsquemaFiscal::Validar(doc.get(), Xsd(EsquemaFiscal::PacoteReforma), false).isEmpty());
}

// The lighter schema with the walk never takes what the whole schema
// refuses, and the program's check answers exactly as the whole schema. The
// other way round the walk may be stricter: libxml2's own expressions take
// some values their pattern refuses (a 9-digit NCM for "[0-9]{2}|[0-9]{8}");
// those notes are then checked by the whole schema, which decides as before.
class PadroesDoPacote : public testing::TestWithParam<const char*> {};

TEST_P(PadroesDoPacote, CadaValorTemOMesmoVeredictoQueNoEsquemaInteiro) {
    {
        const char* pacote = GetParam();
        const auto p = TPadroesDoEsquema::Carregar(Xsd(pacote));
        ASSERT_TRUE(p);
        const TEsquemaInteiro inteiro(Xsd(pacote));
        ASSERT_TRUE(inteiro.get());
        int recusados = 0, casos = 0, maisEstritos = 0;
        // The many items' note repeats the simple one's places.
        for (const auto& [nome, nota] : {Notas()[0], Notas()[1]}) {
            TDocXml doc = MontarXmlNFe(nota);
            if (!inteiro.Erros(doc.get()).isEmpty()) continue;
            std::vector<TLugar> lugares;
            QSet<QByteArray> vistos;
            Lugares(xmlDocGetRootElement(doc.get()), "", vistos, lugares);
            for (const TLugar& lugar : lugares) {
                const QByteArray original = lugar.Ler();
                for (const QByteArray& troca : Trocas(original)) {
                    lugar.Escrever(troca);
                    const bool valida = inteiro.Erros(doc.get()).isEmpty();
                    const bool rapida = ValidaSemPadroes(*p, doc.get());
                    const auto caso = [&] {
                        return nome.toStdString() + " " + pacote + " " + lugar.Nome() + "='" + troca.toStdString() + "'";
                    };
                    ++casos;
                    recusados += !valida;
                    maisEstritos += valida && !rapida;
                    ASSERT_TRUE(valida || !rapida) << caso();
                    // Where the two ways differ (and in a sample of the rest)
                    // the program's check answers as the whole schema.
                    if (valida != rapida || casos % 11 == 0)
                        ASSERT_EQ(EsquemaFiscal::Validar(doc.get(), Xsd(pacote), false).isEmpty(), valida) << caso();
                }
                lugar.Escrever(original);
            }
        }
        // The table reaches both verdicts in earnest, and the whole schema is
        // seldom needed for a note it takes.
        EXPECT_GT(recusados, casos / 3) << pacote;
        EXPECT_GT(casos - recusados, casos / 20) << pacote;
        EXPECT_LT(maisEstritos, (casos - recusados) / 20) << pacote;
    }
}

INSTANTIATE_TEST_SUITE_P(PadroesDoEsquema, PadroesDoPacote, testing::ValuesIn(kPacotes));

// A signed note: the Signature belongs to another namespace's schema, which
// keeps its facets in libxml2.
TEST(PadroesDoEsquema, NotaAssinadaPassaEAAssinaturaFicaComOLibxml2) {
    auto cert = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA", "s"), "s");
    TDocXml doc = LerXmlSeguro(NotasDeTeste::Assinada(NotasDeTeste::NFCeSimples(), *cert));
    const auto p = TPadroesDoEsquema::Carregar(Xsd(EsquemaFiscal::PacoteReforma));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->Confere(doc.get()));
    EXPECT_TRUE(TEsquemaInteiro::Mensagens(p->SemPadroes(), doc.get()).isEmpty());
    EXPECT_TRUE(EsquemaFiscal::Validar(doc.get(), Xsd(EsquemaFiscal::PacoteReforma), true).isEmpty());
}

// What is refused is worded by libxml2 with the whole schema, message for
// message, as before the patterns left it.
TEST(PadroesDoEsquema, ARecusaTemAsPalavrasDoEsquemaInteiro) {
    const TEsquemaInteiro inteiro(Xsd(EsquemaFiscal::PacoteReforma));
    const std::vector<std::function<void(TNFe&)>> defeitos = {
        [](TNFe& n) { n.infNFe.det[0].prod.NCM = "123"; },
        [](TNFe& n) { n.infNFe.det[0].prod.cEAN = "12"; },
        [](TNFe& n) { n.infNFe.emitente.CNPJ = "1122233300018"; },
        [](TNFe& n) { n.infNFe.det[0].prod.xProd = " LEITE"; },
        [](TNFe& n) {   // two at once: both are told, in the document's order
            n.infNFe.det[0].prod.NCM = "1";
            n.infNFe.det[0].prod.CFOP = "51020";
        }};
    for (size_t i = 0; i < defeitos.size(); ++i) {
        TNFe n = NotasDeTeste::NFCeSimples();
        defeitos[i](n);
        TDocXml doc = MontarXmlNFe(n);
        const QStringList esperadas = inteiro.Erros(doc.get());
        const QStringList erros = EsquemaFiscal::Validar(doc.get(), Xsd(EsquemaFiscal::PacoteReforma), false);
        ASSERT_FALSE(esperadas.isEmpty()) << i;
        ASSERT_EQ(erros.size(), esperadas.size()) << i << erros.join('\n').toStdString();
        for (int k = 0; k < erros.size(); ++k)
            EXPECT_TRUE(erros[k].endsWith(": " + esperadas[k])) << erros[k].toStdString();
    }
}

// A program folder of its own (the demo's, a shop's data folder) has no
// Schemas: the ones installed beside the executable serve it; a folder that
// has them keeps its own.
TEST(PadroesDoEsquema, PastaPadraoAchaOsEsquemasAoLadoDoExecutavel) {
    const QString antes = PastaDoPrograma::Caminho();
    QTemporaryDir semEsquemas;
    PastaDoPrograma::Definir(semEsquemas.path());
    const QString aoLado = QCoreApplication::applicationDirPath() + QStringLiteral("/Schemas");
    ASSERT_TRUE(QFile::exists(EsquemaFiscal::ArquivoNFe(aoLado))) << "a compilacao poe os schemas ao lado dos testes";
    EXPECT_EQ(EsquemaFiscal::PastaPadrao(), aoLado);
    QTemporaryDir comEsquemas;
    const QString proprio = comEsquemas.path() + QStringLiteral("/Schemas");
    const QString arquivo = EsquemaFiscal::ArquivoNFe(proprio);
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile(arquivo).open(QIODevice::WriteOnly);
    PastaDoPrograma::Definir(comEsquemas.path());
    EXPECT_EQ(EsquemaFiscal::PastaPadrao(), proprio);
    PastaDoPrograma::Definir(antes);
}

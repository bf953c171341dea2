// Our check over a note's text against libxml2 with the whole official
// schema: it must never take a text libxml2 refuses, it must take the
// program's own notes (or every note would pay for libxml2 again), and what
// it does not take is answered by libxml2 word for word.
#include "CertificadosDeTeste.h"
#include "NotasDeTeste.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/PadroesDoEsquema.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSet>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {
const char* const kPacotes[] = {EsquemaFiscal::PacoteReforma, EsquemaFiscal::PacoteAnterior};

QString Xsd(const char* pacote = EsquemaFiscal::PacoteReforma) {
    return EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas(), pacote);
}

void Contar(void* dados, xmlErrorPtr e) {
    // The Signature a note not yet signed lacks is not an error.
    const QString msg = QString::fromUtf8(e->message ? e->message : "");
    if (!msg.contains(QLatin1String("xmldsig#}Signature"))) ++*static_cast<int*>(dados);
}

// libxml2 with every facet of the official files, straight from disk: the
// judge. A text it cannot read is refused.
class TJuiz {
public:
    explicit TJuiz(const QString& xsd) : m_esquema(NotasDeTeste::EsquemaInteiro(xsd)) {}
    ~TJuiz() { xmlSchemaFree(m_esquema); }
    bool Valida(const QByteArray& xml) const {
        TDocXml doc;
        try {
            doc = LerXmlSeguro(xml);
        } catch (const ErroXml&) {
            return false;
        }
        int erros = 0;
        xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(m_esquema);
        xmlSchemaSetValidStructuredErrors(v, Contar, &erros);
        const int r = xmlSchemaValidateDoc(v, doc.get());
        xmlSchemaFreeValidCtxt(v);
        return erros == 0 && r >= 0;
    }

private:
    xmlSchemaPtr m_esquema = nullptr;
};

TNFe Contingencia() {
    TNFe n = NotasDeTeste::NFCeSimples();
    n.infNFe.ide.tpEmis = "9";
    n.infNFe.ide.dhCont = n.infNFe.ide.dhEmi;
    n.infNFe.ide.xJust = "SEM CONEXAO COM A SEFAZ DESDE AS DEZ HORAS";
    return n;
}

TNFe ComChave(TNFe n) {
    ChaveAcesso::Preencher(n);
    return n;
}

std::vector<std::pair<std::string, TNFe>> Notas() {
    return {{"NFC-e simples", ComChave(NotasDeTeste::NFCeSimples())},
            {"NF-e com todos os grupos", ComChave(NotasDeTeste::NFeCompleta())},
            {"NFC-e de 3 itens", ComChave(NotasDeTeste::NFCeDeItens(3))},
            {"NFC-e de 50 itens", ComChave(NotasDeTeste::NFCeDeItens(50))},
            {"NFC-e em contingência", ComChave(Contingencia())}};
}

// Elements in document order.
void EmOrdem(xmlNode* n, std::vector<xmlNode*>& r) {
    for (xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) {
            r.push_back(c);
            EmOrdem(c, r);
        }
}

std::vector<xmlNode*> Elementos(xmlDoc* doc) {
    std::vector<xmlNode*> r{xmlDocGetRootElement(doc)};
    EmOrdem(r[0], r);
    return r;
}

bool Folha(xmlNode* e) {
    for (xmlNode* c = e->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) return false;
    return true;
}

xmlNode* Seguinte(xmlNode* e) {
    for (xmlNode* c = e->next; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) return c;
    return nullptr;
}

QByteArray Texto(xmlNode* e) {
    xmlChar* c = xmlNodeGetContent(e);
    const QByteArray r(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return r;
}

void TrocarTexto(xmlNode* e, const QByteArray& v) { xmlNodeSetContent(e, BAD_CAST v.constData()); }

// One change to an element; false when it does not apply to that one.
using TMutacao = std::function<bool(xmlNode*)>;
std::vector<std::pair<std::string, TMutacao>> Mutacoes() {
    const auto folha = [](std::function<QByteArray(const QByteArray&)> novo) {
        return [novo](xmlNode* e) {
            if (!Folha(e)) return false;
            TrocarTexto(e, novo(Texto(e)));
            return true;
        };
    };
    return {
        {"removido", [](xmlNode* e) { xmlUnlinkNode(e); xmlFreeNode(e); return true; }},
        {"dobrado", [](xmlNode* e) { return xmlAddNextSibling(e, xmlCopyNode(e, 1)) != nullptr; }},
        {"depois do seguinte",
         [](xmlNode* e) {
             xmlNode* s = Seguinte(e);
             if (!s) return false;
             xmlUnlinkNode(e);
             return xmlAddNextSibling(s, e) != nullptr;
         }},
        {"vazio", folha([](const QByteArray&) { return QByteArray(); })},
        {"longo demais", folha([](const QByteArray& v) { return v + QByteArray(1200, v.isEmpty() ? '1' : v[0]); })},
        {"com letras", folha([](const QByteArray&) { return QByteArray("ABC"); })},
        {"letra no fim", folha([](const QByteArray& v) { return v + "x"; })},
        {"negativo", folha([](const QByteArray& v) { return "-" + v; })},
        {"vírgula no começo", folha([](const QByteArray& v) { return "." + v; })},
        {"duas vírgulas", folha([](const QByteArray& v) { return v + ".0.0"; })},
        {"uma casa a mais", folha([](const QByteArray& v) { return v + "1"; })},
        {"um caractere a menos", folha([](const QByteArray& v) { return v.left(v.size() - 1); })},
        {"espaços em volta", folha([](const QByteArray& v) { return " " + v + " "; })},
        // One letter in the middle of the name changed: its length, its first
        // and its last letters stay.
        {"nome trocado no meio",
         [](xmlNode* e) {
             std::string nome = reinterpret_cast<const char*>(e->name);
             char& c = nome[nome.size() / 2];
             c = c == 'x' ? 'y' : 'x';
             xmlNodeSetName(e, BAD_CAST nome.c_str());
             return true;
         }},
        {"elemento desconhecido",
         [](xmlNode* e) { return xmlNewChild(e, e->ns, BAD_CAST "desconhecido", BAD_CAST "1") != nullptr; }},
        {"texto entre os filhos",
         [](xmlNode* e) {
             if (Folha(e)) return false;
             return xmlAddChild(e, xmlNewText(BAD_CAST "x")) != nullptr;
         }},
        {"atributo desconhecido", [](xmlNode* e) { return xmlNewProp(e, BAD_CAST "desconhecido", BAD_CAST "1") != nullptr; }},
        {"sem os atributos",
         [](xmlNode* e) {
             if (!e->properties) return false;
             while (e->properties) xmlRemoveProp(e->properties);
             return true;
         }},
        {"atributos com letras",
         [](xmlNode* e) {
             if (!e->properties) return false;
             for (xmlAttr* a = e->properties; a; a = a->next) xmlSetProp(e, a->name, BAD_CAST "ABC");
             return true;
         }},
        // The check takes a value the same element took before without judging
        // it again: a value taken by a namesake of another parent (a tax's CST,
        // vBC...) must still be judged by this element's own type.
        {"valor do homônimo anterior",
         [](xmlNode* e) {
             if (!Folha(e)) return false;
             const std::vector<xmlNode*> todos = Elementos(e->doc);
             const auto aqui = std::find(todos.begin(), todos.end(), e);
             for (auto k = std::make_reverse_iterator(aqui); k != todos.rend(); ++k)
                 if (Folha(*k) && xmlStrcmp((*k)->name, e->name) == 0 && xmlStrcmp((*k)->parent->name, e->parent->name) != 0) {
                     TrocarTexto(e, Texto(*k));
                     return true;
                 }
             return false;
         }},
        {"atributo igual ao do anterior",
         [](xmlNode* e) {
             xmlNode* anterior = e->prev;
             while (anterior && anterior->type != XML_ELEMENT_NODE) anterior = anterior->prev;
             if (!e->properties || !anterior || xmlStrcmp(anterior->name, e->name) != 0) return false;
             for (xmlAttr* a = e->properties; a; a = a->next) {
                 xmlChar* v = xmlGetProp(anterior, a->name);
                 if (v) xmlSetProp(e, a->name, v);
                 xmlFree(v);
             }
             return true;
         }},
    };
}

// Every place of the layout once (a second item repeats the first one's),
// and every repeat of an element whose siblings share its name, where the
// occurrence limits and identity constraints are.
std::vector<size_t> Lugares(xmlDoc* doc) {
    std::vector<size_t> r;
    QSet<QByteArray> vistos;
    const auto todos = Elementos(doc);
    for (size_t k = 0; k < todos.size(); ++k) {
        QByteArray caminho;
        for (xmlNode* n = todos[k]; n && n->type == XML_ELEMENT_NODE; n = n->parent)
            caminho.prepend(QByteArray("/") + reinterpret_cast<const char*>(n->name));
        const bool repete = k > 0 && todos[k - 1]->parent == todos[k]->parent &&
                            xmlStrcmp(todos[k - 1]->name, todos[k]->name) == 0 && k < 40;
        if (!vistos.contains(caminho) || repete) r.push_back(k);
        vistos.insert(caminho);
    }
    return r;
}
}  // namespace

class ConferenciaDoPacote : public testing::TestWithParam<const char*> {};

// The notes as the program writes them: ours answers as libxml2 does, and
// takes every one libxml2 takes.
TEST_P(ConferenciaDoPacote, AsNotasDoProgramaTemOVeredictoDoLibxml2) {
    const auto p = TPadroesDoEsquema::Carregar(Xsd(GetParam()));
    ASSERT_TRUE(p);
    const TJuiz juiz(Xsd(GetParam()));
    for (const auto& [nome, nota] : Notas()) {
        const QByteArray xml = XmlNFe(nota);
        const bool valida = juiz.Valida(xml);
        // The reform's groups of the NF-e are not in the package before it.
        EXPECT_TRUE(valida || (nome == "NF-e com todos os grupos" && GetParam() == std::string(EsquemaFiscal::PacoteAnterior)))
            << nome;
        EXPECT_EQ(p->ValidoNoTexto(xml, false), valida) << nome << " " << GetParam();
        // Said signed, the note lacks its Signature.
        EXPECT_FALSE(p->ValidoNoTexto(xml, true)) << nome;
    }
}

// Each element of each note removed, doubled, moved, emptied, lengthened,
// given letters or a misplaced decimal point, spaced, given an unknown
// child or attribute, stripped of its attributes: ours never takes what
// libxml2 refuses, and takes nearly all libxml2 takes.
TEST_P(ConferenciaDoPacote, NuncaAceitaOQueOLibxml2Recusa) {
    const char* pacote = GetParam();
    const auto p = TPadroesDoEsquema::Carregar(Xsd(pacote));
    ASSERT_TRUE(p);
    const TJuiz juiz(Xsd(pacote));
    int casos = 0, validos = 0, tomados = 0;
    for (const auto& [nome, nota] : Notas()) {
        if (nome == "NFC-e de 50 itens") continue;   // the same places as the 3 items'
        const TDocXml original = MontarXmlNFe(nota);
        for (const size_t lugar : Lugares(original.get()))
            for (const auto& [mutacao, aplicar] : Mutacoes()) {
                const TDocXml doc(xmlCopyDoc(original.get(), 1));
                xmlNode* e = Elementos(doc.get())[lugar];
                const std::string caso = nome + " " + pacote + " " + reinterpret_cast<const char*>(e->name) + "[" +
                                         std::to_string(lugar) + "] " + mutacao;
                if (!aplicar(e)) continue;
                const QByteArray xml = XmlDoDocumento(doc.get());
                const bool valida = juiz.Valida(xml), nossa = p->ValidoNoTexto(xml, false);
                ++casos;
                validos += valida;
                tomados += valida && nossa;
                ASSERT_TRUE(valida || !nossa) << caso;
            }
    }
    EXPECT_GT(casos, 2000) << pacote;
    EXPECT_GT(casos - validos, casos / 2) << pacote;
    EXPECT_GT(validos, casos / 50) << pacote;
    EXPECT_GE(tomados * 100, validos * 90) << tomados << " de " << validos << " " << pacote;
}

INSTANTIATE_TEST_SUITE_P(ConferenciaDoTexto, ConferenciaDoPacote, testing::ValuesIn(kPacotes));

// What the text may hold besides the program's own writing: what ours reads
// and what it leaves to libxml2, never taking a text libxml2 refuses.
TEST(ConferenciaDoTexto, OQueOTextoPodeTrazer) {
    const auto p = TPadroesDoEsquema::Carregar(Xsd());
    ASSERT_TRUE(p);
    const TJuiz juiz(Xsd());
    const QByteArray nota = XmlNFe(ComChave(NotasDeTeste::NFCeSimples()));
    const QByteArray raiz = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">";
    ASSERT_TRUE(nota.contains(raiz) && nota.contains("<natOp>VENDA</natOp>") && nota.contains("<infNFe versao=\"4.00\""));
    const auto trocar = [](const QByteArray& de, const QByteArray& para) {
        return [de, para](QByteArray x) { return x.replace(de, para); };
    };
    const auto prefixar = [](QByteArray x) {
        QString t = QString::fromUtf8(x);
        t.replace(QRegularExpression(QStringLiteral("<(/?)([A-Za-z])")), QStringLiteral("<\\1n:\\2"));
        t.replace(QStringLiteral("xmlns="), QStringLiteral("xmlns:n="));
        return t.toUtf8();
    };
    struct TCaso {
        const char* nome;
        std::function<QByteArray(QByteArray)> mudar;
        bool nossa;
    };
    const std::vector<TCaso> casos = {
        {"como escrita", [](QByteArray x) { return x; }, true},
        {"sem a declaração", [](QByteArray x) { return x.mid(x.indexOf("<NFe")); }, true},
        {"declaração com aspas simples", trocar("version=\"1.0\" encoding=\"UTF-8\"", "version='1.0' encoding='utf-8'"), true},
        {"quebras de linha entre os elementos", trocar("><", ">\r\n\t<"), true},
        {"referência de caractere", trocar("<natOp>VENDA</natOp>", "<natOp>&#86;EN&#x44;A</natOp>"), true},
        {"entidades predefinidas", trocar("<natOp>VENDA</natOp>", "<natOp>A&amp;B &lt;C&gt; &quot;D&apos;</natOp>"), true},
        {"atributo entre aspas simples", trocar("versao=\"4.00\"", "versao='4.00'"), true},
        {"elementos com prefixo", prefixar, true},
        {"elemento vazio fechado em si", trocar("<natOp>VENDA</natOp>", "<natOp/>"), false},
        {"comentário", trocar(raiz, raiz + "<!-- x -->"), false},
        {"CDATA", trocar("<natOp>VENDA</natOp>", "<natOp><![CDATA[VENDA]]></natOp>"), false},
        {"instrução de processamento", trocar(raiz, raiz + "<?x y?>"), false},
        {"DOCTYPE", [](QByteArray x) { return "<!DOCTYPE NFe>" + x.mid(x.indexOf("<NFe")); }, false},
        {"entidade não declarada", trocar("<natOp>VENDA</natOp>", "<natOp>V&nbsp;A</natOp>"), false},
        {"referência a caractere proibido", trocar("<natOp>VENDA</natOp>", "<natOp>V&#0;A</natOp>"), false},
        {"referência sem ponto e vírgula", trocar("<natOp>VENDA</natOp>", "<natOp>V&#65A</natOp>"), false},
        {"e comercial sozinho", trocar("<natOp>VENDA</natOp>", "<natOp>V&A</natOp>"), false},
        {"retorno de carro no valor", trocar("<natOp>VENDA</natOp>", "<natOp>VEN\rDA</natOp>"), false},
        {"caractere de controle", trocar("<natOp>VENDA</natOp>", "<natOp>VEN\x01" "DA</natOp>"), false},
        {"UTF-8 inválido", trocar("<natOp>VENDA</natOp>", "<natOp>VEN\xff" "DA</natOp>"), false},
        {"UTF-8 alongado", trocar("<natOp>VENDA</natOp>", "<natOp>VEN\xc1\x81" "DA</natOp>"), false},
        {"fim de CDATA no texto", trocar("<natOp>VENDA</natOp>", "<natOp>VE]]>NDA</natOp>"), false},
        {"tabulação no atributo", trocar("versao=\"4.00\"", "versao=\"4.00\t\""), false},
        {"atributo repetido", trocar("versao=\"4.00\"", "versao=\"4.00\" versao=\"4.00\""), false},
        {"atributo sem aspas", trocar("versao=\"4.00\"", "versao=4.00"), false},
        {"marca de fim trocada", trocar("</natOp>", "</natop>"), false},
        {"marca de fim trocada depois do oitavo byte", trocar("</vICMSDeson>", "</vICMSDesxn>"), false},
        {"texto cortado", [](QByteArray x) { return x.left(x.size() / 2); }, false},
        {"fim cortado", [](QByteArray x) { return x.left(x.size() - 1); }, false},
        {"algo depois da raiz", [](QByteArray x) { return x + "<NFe/>"; }, false},
        {"marca de ordem de bytes", [](QByteArray x) { return "\xef\xbb\xbf" + x; }, false},
        {"outra codificação", trocar("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\""), false},
        {"versão 1.1", trocar("version=\"1.0\"", "version=\"1.1\""), false},
        {"espaço antes da declaração", [](QByteArray x) { return " " + x; }, false},
        {"prefixo não declarado", trocar("<natOp>VENDA</natOp>", "<x:natOp>VENDA</x:natOp>"), false},
        {"namespace desfeito", trocar("<natOp>VENDA</natOp>", "<natOp xmlns=\"\">VENDA</natOp>"), false},
        {"atributo de outro namespace",
         trocar("versao=\"4.00\"", "versao=\"4.00\" xmlns:x=\"urn:x\" x:y=\"1\""), false},
        {"xsi:type", trocar("versao=\"4.00\"", "versao=\"4.00\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"TNFe\""), false},
        {"elemento de outro namespace", trocar("<natOp>VENDA</natOp>", "<natOp>VENDA</natOp><x xmlns=\"urn:x\"/>"), false},
        {"raiz desconhecida", trocar("<NFe ", "<NFX "), false},
        {"vazio", [](QByteArray) { return QByteArray(); }, false},
    };
    for (const TCaso& c : casos) {
        const QByteArray xml = c.mudar(nota);
        ASSERT_NE(xml == nota, c.nome != std::string("como escrita")) << c.nome;
        const bool nossa = p->ValidoNoTexto(xml, false);
        EXPECT_EQ(nossa, c.nossa) << c.nome;
        EXPECT_TRUE(!nossa || juiz.Valida(xml)) << c.nome;
    }
}

// A text ours does not take is read back and judged by libxml2: the same
// errors, path and words, as the tree gives, and nothing for a valid text
// ours is not sure of.
TEST(ConferenciaDoTexto, ARecusaTemAsPalavrasDoLibxml2) {
    const std::vector<std::function<void(TNFe&)>> defeitos = {
        [](TNFe& n) { n.infNFe.det[0].prod.NCM = "123"; },
        [](TNFe& n) { n.infNFe.det[0].prod.xProd = QString(200, 'A'); },
        [](TNFe& n) { n.infNFe.det.push_back(n.infNFe.det[0]); },   // the same nItem twice
        [](TNFe& n) { n.infNFe.emitente.CNPJ.clear(); },
    };
    for (size_t k = 0; k < defeitos.size(); ++k) {
        TNFe n = ComChave(NotasDeTeste::NFCeSimples());
        defeitos[k](n);
        const TDocXml doc = MontarXmlNFe(n);
        const QByteArray xml = XmlDoDocumento(doc.get());
        const QStringList esperadas = EsquemaFiscal::Validar(doc.get(), Xsd(), false);
        ASSERT_FALSE(esperadas.isEmpty()) << k;
        EXPECT_EQ(EsquemaFiscal::ValidarTexto(xml, Xsd(), false), esperadas) << k;
        try {
            EsquemaFiscal::ExigirValidoTexto(xml, Xsd(), false);
            ADD_FAILURE() << "passou sem erro: " << k;
        } catch (const ErroEsquema& e) {
            EXPECT_EQ(e.Erros(), esperadas);
        }
    }
    const QByteArray comComentario = XmlNFe(ComChave(NotasDeTeste::NFCeSimples())).replace("<natOp>", "<!-- c --><natOp>");
    EXPECT_TRUE(EsquemaFiscal::ValidarTexto(comComentario, Xsd(), false).isEmpty());
    // Said signed, the missing Signature is told as before.
    const TDocXml semAssinatura = MontarXmlNFe(ComChave(NotasDeTeste::NFCeSimples()));
    const QStringList faltaAssinatura = EsquemaFiscal::Validar(semAssinatura.get(), Xsd(), true);
    ASSERT_FALSE(faltaAssinatura.isEmpty());
    EXPECT_EQ(EsquemaFiscal::ValidarTexto(XmlDoDocumento(semAssinatura.get()), Xsd(), true), faltaAssinatura);
}

// A signed note: its Signature belongs to the other namespace's schema,
// which ours leaves to libxml2; the answer stays libxml2's.
TEST(ConferenciaDoTexto, NotaAssinadaFicaComOLibxml2) {
    auto cert = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA", "s"), "s");
    const QByteArray assinada = NotasDeTeste::Assinada(NotasDeTeste::NFCeSimples(), *cert);
    const auto p = TPadroesDoEsquema::Carregar(Xsd());
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->ValidoNoTexto(assinada, true));
    EXPECT_TRUE(EsquemaFiscal::ValidarTexto(assinada, Xsd(), true).isEmpty());
    EXPECT_TRUE(EsquemaFiscal::ValidarTexto(assinada, Xsd(), false).isEmpty());
}

// Over the size any document from outside may have, the text is refused as
// before, never checked by ours.
TEST(ConferenciaDoTexto, TextoGrandeDemaisSegueRecusado) {
    QByteArray xml = XmlNFe(ComChave(NotasDeTeste::NFCeSimples()));
    xml.append(QByteArray(LimiteXmlExterno, ' '));
    EXPECT_THROW(EsquemaFiscal::ValidarTexto(xml, Xsd(), false), ErroXml);
}

// A small schema of our own, for what the official layouts hold once or
// never: ID values unique in the document, bounds of a numeric base judged
// by libxml2's own rule, a fixed attribute left to libxml2.
TEST(ConferenciaDoTexto, IdentificadoresLimitesEAtributoFixo) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString xsd = pasta.filePath(QStringLiteral("lista.xsd"));
    QFile f(xsd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns="urn:lista" targetNamespace="urn:lista" elementFormDefault="qualified">
  <xs:simpleType name="TCodigo"><xs:restriction base="xs:string"><xs:pattern value="[A-Z]{2}"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="TQtd"><xs:restriction base="xs:integer"><xs:minInclusive value="1"/><xs:maxInclusive value="99"/></xs:restriction></xs:simpleType>
  <xs:element name="lista"><xs:complexType><xs:sequence>
    <xs:element name="item" maxOccurs="unbounded"><xs:complexType>
      <xs:sequence><xs:element name="cod" type="TCodigo"/><xs:element name="qtd" type="TQtd" minOccurs="0"/></xs:sequence>
      <xs:attribute name="id" type="xs:ID" use="required"/>
    </xs:complexType></xs:element>
    <xs:element name="nota" minOccurs="0"><xs:complexType><xs:attribute name="tipo" type="xs:string" fixed="A"/></xs:complexType></xs:element>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>)");
    f.close();
    const auto p = TPadroesDoEsquema::Carregar(xsd);
    ASSERT_TRUE(p);
    const TJuiz juiz(xsd);
    const auto lista = [](const char* itens) { return QByteArray("<lista xmlns=\"urn:lista\">") + itens + "</lista>"; };
    const std::vector<std::tuple<const char*, QByteArray, bool>> casos = {
        {"dois itens", lista("<item id=\"a1\"><cod>AB</cod><qtd>5</qtd></item><item id=\"a2\"><cod>CD</cod></item>"), true},
        {"identificador repetido", lista("<item id=\"a1\"><cod>AB</cod></item><item id=\"a1\"><cod>CD</cod></item>"), false},
        {"identificador que não é nome", lista("<item id=\"1a\"><cod>AB</cod></item>"), false},
        {"abaixo do mínimo", lista("<item id=\"a1\"><cod>AB</cod><qtd>0</qtd></item>"), false},
        {"acima do máximo", lista("<item id=\"a1\"><cod>AB</cod><qtd>100</qtd></item>"), false},
        {"não é número", lista("<item id=\"a1\"><cod>AB</cod><qtd>5a</qtd></item>"), false},
        {"sinal", lista("<item id=\"a1\"><cod>AB</cod><qtd>+5</qtd></item>"), true},
        {"espaço que o tipo recolhe", lista("<item id=\"a1\"><cod>AB</cod><qtd> 5</qtd></item>"), false},
        {"sem identificador", lista("<item><cod>AB</cod></item>"), false},
        {"atributo fixo", lista("<item id=\"a1\"><cod>AB</cod></item><nota tipo=\"A\"/>"), false},
    };
    for (const auto& [nome, xml, nossa] : casos) {
        EXPECT_EQ(p->ValidoNoTexto(xml, false), nossa) << nome;
        EXPECT_TRUE(!nossa || juiz.Valida(xml)) << nome;
    }
    EXPECT_TRUE(juiz.Valida(lista("<item id=\"a1\"><cod>AB</cod><qtd> 5</qtd></item><nota tipo=\"A\"/>")));
}

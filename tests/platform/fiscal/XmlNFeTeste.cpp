// The model written as XML and validated against the official schema.
#include "NotasDeTeste.h"
#include "platform/fiscal/CanonicoXml.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/XmlNFe.h"

#include <QFile>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>

namespace {
QString Xsd() { return EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas()); }

void Gravar(const QString& nome, const QByteArray& xml) {
    QFile f(NotasDeTeste::Artefato(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
}
}  // namespace

TEST(XmlNFe, NFCeSimplesValidaPeloSchema) {
    TNFe n = NotasDeTeste::NFCeSimples();
    TDocXml doc = MontarXmlNFe(n);
    const QStringList erros = EsquemaFiscal::Validar(doc.get(), Xsd(), false);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    Gravar("nfce-simples-sem-assinatura.xml", XmlDoDocumento(doc.get()));
    EXPECT_TRUE(ChaveAcesso::Valida(n.infNFe.Id.mid(3)));
}

TEST(XmlNFe, ErroDoSchemaTrazOCaminhoEAMensagem) {
    TNFe n = NotasDeTeste::NFCeSimples();
    n.infNFe.det[0].prod.NCM = "123";   // the layout wants 2 or 8 digits
    TDocXml doc = MontarXmlNFe(n);
    try {
        EsquemaFiscal::ExigirValido(doc.get(), Xsd(), false);
        FAIL() << "passou sem erro";
    } catch (const ErroEsquema& e) {
        EXPECT_TRUE(e.Mensagem().startsWith("Falha na validação do XML pelo schema: "));
        EXPECT_TRUE(e.Mensagem().contains("/NFe/infNFe/det[1]/prod/NCM")) << e.Mensagem().toStdString();
        EXPECT_TRUE(e.Mensagem().contains("pattern")) << e.Mensagem().toStdString();
    }
}

TEST(XmlNFe, AssinaturaAusenteSoEhErroQuandoSeDizAssinado) {
    TDocXml doc = MontarXmlNFe(NotasDeTeste::NFCeSimples());
    EXPECT_TRUE(EsquemaFiscal::Validar(doc.get(), Xsd(), false).isEmpty());
    EXPECT_FALSE(EsquemaFiscal::Validar(doc.get(), Xsd(), true).isEmpty());
}

// The text form answers as the tree does: nothing for a valid note, the
// same path and message for a refused one.
TEST(XmlNFe, OTextoDaNotaValidaComoOProprioDocumento) {
    EXPECT_TRUE(EsquemaFiscal::ValidarTexto(XmlNFe(NotasDeTeste::NFCeSimples()), Xsd(), false).isEmpty());
    TNFe n = NotasDeTeste::NFCeSimples();
    n.infNFe.det[0].prod.NCM = "123";
    TDocXml doc = MontarXmlNFe(n);
    const QStringList erros = EsquemaFiscal::Validar(doc.get(), Xsd(), false);
    ASSERT_FALSE(erros.isEmpty());
    EXPECT_EQ(EsquemaFiscal::ValidarTexto(XmlDoDocumento(doc.get()), Xsd(), false), erros);
    try {
        EsquemaFiscal::ExigirValidoTexto(XmlDoDocumento(doc.get()), Xsd(), false);
        FAIL() << "passou sem erro";
    } catch (const ErroEsquema& e) {
        EXPECT_EQ(e.Erros(), erros);
    }
}

TEST(XmlNFe, LidoDeVoltaDaOMesmoXml) {
    const TNFe n = NotasDeTeste::NFeCompleta();
    const QByteArray xml = XmlNFe(n);
    const TNFe lida = LerXmlNFe(xml);
    EXPECT_EQ(XmlNFe(lida), xml);
    EXPECT_EQ(lida.infNFe.det[3].imposto.ICMS.grupo, TGrupoICMS::ICMS15);
    EXPECT_EQ(lida.infNFe.det[2].imposto.PIS->grupo, TGrupoPISCOFINS::Qtde);
    EXPECT_FALSE(lida.infNFe.det[2].imposto.IPI->tributado);
    const TNFe simples = LerXmlNFe(XmlNFe(NotasDeTeste::NFCeSimples()));
    EXPECT_EQ(*simples.infNFe.det[0].imposto.ICMS.pICMS, Decimal(18, 0));
}

TEST(XmlNFe, FormatoDosNumeros) {
    struct Caso { const char* valor; int min, max; const char* texto; };
    const Caso casos[] = {{"10", 2, 2, "10.00"}, {"18", 2, 4, "18.00"}, {"1.6500", 2, 4, "1.65"},
                          {"0.12345", 2, 4, "0.1235"}, {"3", 2, 10, "3.00"},
                          {"1.123456789012", 2, 10, "1.123456789"}, {"0", 2, 2, "0.00"},
                          {"2.5", 4, 4, "2.5000"}, {"-1.5", 2, 2, "-1.50"}, {"-0.004", 2, 2, "0.00"},
                          {"-0.005", 2, 2, "-0.01"}, {"5.000", 0, 3, "5"}, {"5.100", 0, 3, "5.1"},
                          {"7.6", 0, 0, "8"}, {"12", 3, 0, "12.000"}, {"0.0001", 0, 2, "0"},
                          {"-123456789012345.678", 2, 2, "-123456789012345.68"},
                          {"123456789012.995", 2, 2, "123456789013.00"},
                          // already within the places: written as it stands
                          {"0.5", 2, 4, "0.50"}, {"-3.1", 3, 10, "-3.100"}, {"7", 0, 4, "7"},
                          {"0.000", 0, 3, "0"}, {"-0.70", 2, 10, "-0.70"}, {"12.3400", 2, 4, "12.34"},
                          {"100.10", 1, 4, "100.1"}};
    for (const Caso& c : casos)
        EXPECT_EQ(FormatarDecimal(*Decimal::Ler(c.valor), c.min, c.max), c.texto) << c.valor;
}

TEST(XmlNFe, NFeComTodosOsGruposValidaPeloSchema) {
    TDocXml doc = MontarXmlNFe(NotasDeTeste::NFeCompleta());
    const QStringList erros = EsquemaFiscal::Validar(doc.get(), Xsd(), false);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    Gravar("nfe-completa-sem-assinatura.xml", XmlDoDocumento(doc.get()));
}

// A text goes out as it came, whatever its length (short ones are kept
// inside their node, longer ones in the document's dictionary), escaped, and
// up to a NUL, as libxml2 takes a C string.
TEST(XmlNFe, OsTextosSaemComoVieram) {
    struct Caso {
        QString valor, noXml, lido;
    };
    const QString longo = QString(200, 'x') + QStringLiteral("É");
    const Caso casos[] = {
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},      // 15 bytes: inside the node
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},   // 16: in the dictionary
        {"AÇÚCAR & CAFÉ <1kg>", "AÇÚCAR &amp; CAFÉ &lt;1kg&gt;", "AÇÚCAR & CAFÉ <1kg>"},
        {longo, longo, longo},
        {QString::fromUtf16(u"AB\0CD", 5), "AB", "AB"},
    };
    for (const Caso& c : casos) {
        TNFe n = NotasDeTeste::NFCeSimples();
        n.infNFe.det[0].prod.xProd = c.valor;
        const QString xml = QString::fromUtf8(XmlNFe(n));
        EXPECT_TRUE(xml.contains("<xProd>" + c.noXml + "</xProd>")) << c.noXml.toStdString();
        EXPECT_EQ(LerXmlNFe(xml.toUtf8()).infNFe.det[0].prod.xProd.toStdString(), c.lido.toStdString());
    }
}

// libxml2 out of memory at each of its allocations in turn while a note is
// built: the note stops with a message every time it shows, never a crash on
// the missing node.
namespace {
std::atomic<long> g_falharNa{-1};   // the allocation that fails, counted down
bool Falha() { return g_falharNa.fetch_sub(1) == 0; }
void* MallocQueFalha(size_t n) { return Falha() ? nullptr : std::malloc(n); }
void* ReallocQueFalha(void* p, size_t n) { return Falha() ? nullptr : std::realloc(p, n); }
char* StrdupQueFalha(const char* s) { return Falha() ? nullptr : strdup(s); }
}  // namespace

TEST(XmlNFe, SemMemoriaANotaParaComMensagem) {
    const TNFe n = NotasDeTeste::NFCeSimples();
    xmlFreeFunc livre;
    xmlMallocFunc aloca;
    xmlReallocFunc realoca;
    xmlStrdupFunc copia;
    xmlMemGet(&livre, &aloca, &realoca, &copia);
    // The same C allocator underneath, so what was made before is freed as usual.
    xmlMemSetup(std::free, MallocQueFalha, ReallocQueFalha, StrdupQueFalha);
    int recusas = 0;
    for (long k = 0;; ++k) {
        g_falharNa = k;
        try {
            TDocXml doc = MontarXmlNFe(n);
            if (g_falharNa >= 0) break;   // past the build's last allocation
        } catch (const ErroXml& e) {
            ++recusas;
            EXPECT_EQ(e.Mensagem().toStdString(), "Faltou memória para montar o XML da nota.");
        }
    }
    g_falharNa = -1;
    xmlMemSetup(livre, aloca, realoca, copia);
    EXPECT_GT(recusas, 100);
}

// The text writer against libxml2 writing the tree: for every awkward text or
// attribute value, either the same bytes, with infNFe's canonical form the
// canonicalizer's over the tree, or no text at all (the note then takes the
// tree).
namespace {
QString De(std::initializer_list<char16_t> u) {
    QString s;
    for (char16_t c : u) s += QChar(c);
    return s;
}
}  // namespace

TEST(XmlNFe, OTextoSaiComoAArvoreOuFicaParaEla) {
    struct Caso {
        QString nome, valor;
        bool noTexto, noAtributo;   // false: that note goes through the tree
    };
    std::vector<Caso> casos;
    for (char16_t c = 0; c < 0x20; ++c)
        casos.push_back({QStringLiteral("controle %1").arg(int(c)), "a" + De({c}) + "b", c == '\t' || c == '\n', false});
    // past the writer's first 64 KiB, so its buffer grows mid-text
    const QString longo = QStringLiteral("ação & <b \"x\" 'y' ").repeated(4000);
    casos.insert(casos.end(), {
        {"DEL", "a" + De({0x7F}), false, false},
        {"escapes", "&<>\"'", true, false},
        {"escapes sem >", "a&b<c\"d'e", true, true},
        {"acentos", QStringLiteral("Açúcar ção é ü"), true, true},
        {"3 bytes", QStringLiteral("€ 中文"), true, true},
        {"4 bytes", "x" + De({0xD83D, 0xDE00}) + "y", true, true},
        {"meio par", "x" + De({0xD83D}) + "y", false, false},
        {"par invertido", De({0xDE00, 0xD83D}), false, false},
        {"C1", "x" + De({0x85}), false, false},
        {"nao caractere", "x" + De({0xFFFE}), false, false},
        {"NUL no meio", QString("a") + QChar(0) + "b", false, false},
        {"longo", longo, true, true},
        {"so espacos", "   ", true, true},
    });
    for (const Caso& c : casos) {
        for (const bool atributo : {false, true}) {
            TNFe n = NotasDeTeste::NFCeSimples();
            if (atributo) {
                n.infNFe.infAdic.emplace().obsCont.push_back(TObs{c.valor, "x"});
            } else {
                n.infNFe.det[0].prod.xProd = c.valor;
            }
            const std::string caso = (c.nome + (atributo ? " (atributo)" : " (texto)")).toStdString();
            const std::optional<TTextoNFe> texto = EscreverTextoNFe(n);
            ASSERT_EQ(texto.has_value(), atributo ? c.noAtributo : c.noTexto) << caso;
            if (!texto) continue;
            TDocXml doc = MontarXmlNFe(n);
            EXPECT_EQ(QByteArray::fromStdString(texto->xml), XmlDoDocumento(doc.get())) << caso;
            const std::optional<QByteArray> canonico = CanonicoXml::DoElemento(BuscarXml(RaizXml(doc.get()), "infNFe"));
            ASSERT_TRUE(canonico) << caso;
            EXPECT_EQ(texto->inicioCanonico + texto->xml.substr(texto->conteudo, texto->fim - texto->conteudo),
                      canonico->toStdString()) << caso;
        }
    }
}

// An element with nothing in it is <a/> for libxml2 and <a></a> in canonical
// form: the note goes to the tree. infNFe's start tag in canonical form takes
// the root's namespace and its attributes by name.
TEST(XmlNFe, ElementoVazioFicaParaAArvoreEInfNFeSaiCanonico) {
    TNFe vazio = NotasDeTeste::NFCeSimples();
    vazio.infNFe.infAdic.emplace();
    EXPECT_FALSE(EscreverTextoNFe(vazio));
    TNFe semVersao = NotasDeTeste::NFCeSimples();
    semVersao.infNFe.versao.clear();
    const std::optional<TTextoNFe> t = EscreverTextoNFe(semVersao);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->inicioCanonico, "<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" Id=\"" +
                                     semVersao.infNFe.Id.toStdString() + "\">");
    const std::optional<TTextoNFe> normal = EscreverTextoNFe(NotasDeTeste::NFCeSimples());
    ASSERT_TRUE(normal);
    EXPECT_NE(normal->inicioCanonico.find("\" Id=\"NFe"), std::string::npos);
    EXPECT_NE(normal->inicioCanonico.find("versao=\"4.00\">"), std::string::npos);
}

#include "platform/fiscal/EsquemaFiscal.h"

#include "platform/fiscal/AoMesmoTempo.h"
#include "platform/fiscal/PadroesDoEsquema.h"
#include "platform/fiscal/Xml.h"

#include "platform/base/PastaDoPrograma.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <memory>

namespace {
// Each schema file is compiled once per run. Where its pattern facets can be
// checked outside libxml2 only the copy without them is compiled at first;
// the full one waits for the first document that copy or those patterns
// refuse, to word its errors.
struct TEsquemas {
    xmlSchemaPtr completo = nullptr;
    std::unique_ptr<TPadroesDoEsquema> semPadroes;
};
struct TCacheEsquemas {
    QMutex trava;
    QHash<QString, TEsquemas*> esquemas;   // kept for the whole run
};
TCacheEsquemas& Cache() {
    static TCacheEsquemas c;
    return c;
}

void SemMensagens(void*, const char*, ...) {}

xmlSchemaPtr Compilar(const QString& arquivo) {
    xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(QFile::encodeName(arquivo).constData());
    xmlSchemaSetParserErrors(p, SemMensagens, SemMensagens, nullptr);
    xmlSchemaPtr s = xmlSchemaParse(p);
    xmlSchemaFreeParserCtxt(p);
    if (!s)
        throw ErroEsquema(QStringLiteral("O schema %1 não pôde ser lido.").arg(arquivo), {});
    return s;
}

TEsquemas& Esquemas(const QString& arquivo) {
    TCacheEsquemas& c = Cache();
    QMutexLocker l(&c.trava);
    if (TEsquemas* e = c.esquemas.value(arquivo)) return *e;
    if (!QFileInfo::exists(arquivo))
        throw ErroEsquema(QStringLiteral("Schema não encontrado: %1. Confira a pasta de schemas "
                                         "nas configurações fiscais.").arg(arquivo), {});
    auto e = std::make_unique<TEsquemas>();
    e->semPadroes = TPadroesDoEsquema::Carregar(arquivo);
    if (!e->semPadroes) e->completo = Compilar(arquivo);
    c.esquemas.insert(arquivo, e.get());
    return *e.release();
}

xmlSchemaPtr Completo(TEsquemas& e, const QString& arquivo) {
    QMutexLocker l(&Cache().trava);
    if (!e.completo) e.completo = Compilar(arquivo);
    return e.completo;
}

struct TColeta {
    QStringList erros;
    bool assinado = true;
};

// "/NFe/infNFe/det[2]/prod/NCM": local names, with the position among
// siblings of the same name when there are several.
QString CaminhoDoNo(xmlNodePtr no) {
    QString r;
    for (; no && no->type == XML_ELEMENT_NODE; no = no->parent) {
        int pos = 0, total = 0;
        for (xmlNodePtr c = no->parent ? no->parent->children : nullptr; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE || xmlStrcmp(c->name, no->name) != 0) continue;
            ++total;
            if (c == no) pos = total;
        }
        QString parte = QString::fromUtf8(reinterpret_cast<const char*>(no->name));
        if (total > 1) parte += QStringLiteral("[%1]").arg(pos);
        r.prepend('/' + parte);
    }
    return r;
}

void AoErro(void* dados, xmlErrorPtr e) {
    auto* c = static_cast<TColeta*>(dados);
    QString msg = QString::fromUtf8(e->message ? e->message : "").trimmed();
    if (!c->assinado && msg.contains(QLatin1String("xmldsig#}Signature")) &&
        msg.contains(QLatin1String("Missing child element")))
        return;
    const QString caminho = CaminhoDoNo(static_cast<xmlNodePtr>(e->node));
    c->erros << (caminho.isEmpty() ? msg : caminho + QStringLiteral(": ") + msg);
}

QStringList Erros(xmlSchemaPtr esquema, xmlDoc* doc, bool assinado) {
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema);
    TColeta coleta;
    coleta.assinado = assinado;
    xmlSchemaSetValidStructuredErrors(v, AoErro, &coleta);
    const int r = xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    if (r < 0 && coleta.erros.isEmpty())
        coleta.erros << QStringLiteral("erro interno do validador (%1)").arg(r);
    return coleta.erros;
}
}  // namespace

namespace EsquemaFiscal {

QString PastaPadrao() {
    const QString doPrograma = PastaDoPrograma::Arquivo(QStringLiteral("Schemas"));
    if (QFile::exists(ArquivoNFe(doPrograma))) return doPrograma;
    // A program folder set elsewhere (a demo, a shop's data folder) holds no
    // schemas: the ones installed beside the executable serve it.
    const QString aoLado = QCoreApplication::applicationDirPath() + QStringLiteral("/Schemas");
    return QFile::exists(ArquivoNFe(aoLado)) ? aoLado : doPrograma;
}

QString PastaEmUso(const QString& configurada) {
    return !configurada.isEmpty() && QFile::exists(ArquivoNFe(configurada)) ? configurada : PastaPadrao();
}

QString ArquivoNFe(const QString& pasta, const char* pacote, const char* xsd) {
    return pasta + QStringLiteral("/nfe/") + QLatin1String(pacote) + '/' + QLatin1String(xsd);
}

bool Compilado(const QString& arquivoXsd) {
    TCacheEsquemas& c = Cache();
    QMutexLocker l(&c.trava);
    return c.esquemas.contains(arquivoXsd);
}

QStringList Validar(xmlDoc* doc, const QString& arquivoXsd, bool assinado) {
    TEsquemas& e = Esquemas(arquivoXsd);
    // The patterns checked outside libxml2 answer only "valid" or "look
    // closer": a document they or the lighter schema refuse is checked again
    // against the full schema, whose messages are the ones shown. The two
    // only read the document, so the patterns are matched beside libxml2.
    if (e.semPadroes) {
        bool padroes = false, valido = false;
        FazerAoLado([&] { padroes = e.semPadroes->Confere(doc); },
                    [&] { valido = Erros(e.semPadroes->SemPadroes(), doc, assinado).isEmpty(); });
        if (padroes && valido) return {};
    }
    return Erros(Completo(e, arquivoXsd), doc, assinado);
}

namespace {
void Exigir(const QStringList& erros) {
    if (erros.isEmpty()) return;
    throw ErroEsquema(QStringLiteral("Falha na validação do XML pelo schema: ") +
                          erros.mid(0, 5).join(QStringLiteral(" | ")),
                      erros);
}
}  // namespace

void ExigirValido(xmlDoc* doc, const QString& arquivoXsd, bool assinado) {
    Exigir(Validar(doc, arquivoXsd, assinado));
}

QStringList ValidarTexto(const QByteArray& xml, const QString& arquivoXsd, bool assinado) {
    // The program's own notes are judged over their text by our check; what
    // it refuses or is not sure of is read back and judged by libxml2 with
    // the whole schema, whose verdict and words are the ones that count.
    TEsquemas& e = Esquemas(arquivoXsd);
    if (e.semPadroes && xml.size() <= LimiteXmlExterno && e.semPadroes->ValidoNoTexto(xml, assinado)) return {};
    const TDocXml doc = LerXmlSeguro(xml);
    return Validar(doc.get(), arquivoXsd, assinado);
}

void ExigirValidoTexto(const QByteArray& xml, const QString& arquivoXsd, bool assinado) {
    Exigir(ValidarTexto(xml, arquivoXsd, assinado));
}
}  // namespace EsquemaFiscal

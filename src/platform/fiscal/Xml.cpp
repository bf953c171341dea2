/*
 * Parses outside XML under strict refusals, writes documents or single nodes back as bytes, and
 * finds elements, texts and attributes by name. A parsed document is owned by its TDocXml, and the
 * node pointers handed out by the finders point into it, so they must not outlive it. The finders
 * and readers accept a null node and answer null or empty, which lets calls be chained without a
 * check at each step.
 */
#include "platform/fiscal/Xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

void TLiberaDocXml::operator()(xmlDoc* d) const {
    if (d) xmlFreeDoc(d);
}

namespace {
// libxml2 reports parse errors on its global handler; the caller gets them in
// the exception, not on stderr.
void SemMensagens(void*, const char*, ...) {}
}  // namespace

TDocXml LerXmlSeguro(const QByteArray& xml, qsizetype limite) {
    if (xml.size() > limite)
        throw ErroXml(QStringLiteral("O XML recebido tem %1 bytes, acima do limite de %2 bytes: "
                                     "foi recusado.").arg(xml.size()).arg(limite));
    // A DTD is never part of a fiscal document; refusing it up front keeps
    // every kind of entity (external, parameter, nested) out.
    if (xml.contains("<!DOCTYPE") || xml.contains("<!ENTITY") || xml.contains("<!doctype"))
        throw ErroXml(QStringLiteral("O XML recebido declara DTD ou entidades, o que um documento "
                                     "fiscal não tem: foi recusado."));
    xmlSetGenericErrorFunc(nullptr, SemMensagens);
    // XML_PARSE_NOENT is left out, so the parser is not asked to substitute entities.
    const int opcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDoc* doc = xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr, opcoes);
    if (!doc) {
        const xmlError* e = xmlGetLastError();
        throw ErroXml(QStringLiteral("O XML recebido não é válido: %1")
                          .arg(e && e->message ? QString::fromUtf8(e->message).trimmed()
                                               : QStringLiteral("documento vazio ou truncado")));
    }
    // Ownership is taken before the checks below, so the document is freed when one of them
    // throws.
    TDocXml r(doc);
    // The search above compares raw bytes and misses a DTD in UTF-16, where a zero byte sits
    // beside each ASCII letter; the parsed tree shows it whatever the encoding.
    if (doc->intSubset || doc->extSubset)
        throw ErroXml(QStringLiteral("O XML recebido declara DTD ou entidades, o que um documento "
                                     "fiscal não tem: foi recusado."));
    if (!xmlDocGetRootElement(doc)) throw ErroXml(QStringLiteral("O XML recebido está vazio."));
    return r;
}

QByteArray XmlDoDocumento(xmlDoc* doc, bool semDeclaracao) {
    if (semDeclaracao) return XmlDoNo(doc, xmlDocGetRootElement(doc));
    xmlChar* buf = nullptr;
    int n = 0;
    xmlDocDumpMemoryEnc(doc, &buf, &n, "UTF-8");
    QByteArray r(reinterpret_cast<const char*>(buf), n);
    xmlFree(buf);
    // libxml2 ends the dump with a line break that is not part of the document.
    while (r.endsWith('\n')) r.chop(1);
    return r;
}

// Format 0 adds no indentation, which would change the bytes of a signed element. Only namespaces
// declared on the node itself are written, so one inherited from an ancestor does not appear in
// the text.
QByteArray XmlDoNo(xmlDoc* doc, xmlNode* no) {
    xmlBufferPtr b = xmlBufferCreate();
    xmlNodeDump(b, doc, no, 0, 0);
    QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(b)), xmlBufferLength(b));
    xmlBufferFree(b);
    return r;
}

xmlNode* RaizXml(xmlDoc* doc) { return doc ? xmlDocGetRootElement(doc) : nullptr; }

// Looks at direct children only and returns the first match; use BuscarXml for deeper ones.
xmlNode* FilhoXml(xmlNode* pai, const char* nome) {
    if (!pai) return nullptr;
    for (xmlNode* c = pai->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST nome) == 0) return c;
    return nullptr;
}

// Goes depth first, so a nested match wins over a later sibling: in
// <a><b><x>1</x></b><x>2</x></a>, looking for x from a gives 1.
xmlNode* BuscarXml(xmlNode* no, const char* nome) {
    if (!no) return nullptr;
    if (no->type == XML_ELEMENT_NODE && xmlStrcmp(no->name, BAD_CAST nome) == 0) return no;
    for (xmlNode* c = no->children; c; c = c->next)
        if (xmlNode* f = BuscarXml(c, nome)) return f;
    return nullptr;
}

QString TextoXml(xmlNode* no) {
    if (!no) return {};
    // Joins the text of all descendants, so an element with children gives their texts run
    // together. The result is a copy that must be freed here.
    xmlChar* t = xmlNodeGetContent(no);
    QString r = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return r;
}

QString TextoDe(xmlNode* no, const char* nome) {
    return TextoXml(no ? BuscarXml(no, nome) : nullptr);
}

QString AtributoXml(xmlNode* no, const char* nome) {
    if (!no) return {};
    xmlChar* t = xmlGetProp(no, BAD_CAST nome);
    // A missing attribute gives a null QString and an empty one does not, but isEmpty holds for
    // both.
    if (!t) return {};
    QString r = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return r;
}

// The name comes without its prefix: "ds:Signature" gives "Signature".
QString NomeXml(xmlNode* no) {
    return no ? QString::fromUtf8(reinterpret_cast<const char*>(no->name)) : QString();
}

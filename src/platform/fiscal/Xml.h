#pragma once
// libxml2 documents for the fiscal engine. XML that comes from outside (an
// authority's answer, a file the user picks) is read by LerXmlSeguro: no
// network, no DTD, no entity of any kind, and a size limit, so an answer can
// neither reach a file or address of this computer nor blow up in memory.
#include "platform/base/Excecao.h"

#include <QByteArray>
#include <QString>
#include <memory>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

class ErroXml : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("ErroXml"); }
};

struct TLiberaDocXml {
    void operator()(xmlDoc* d) const;
};
using TDocXml = std::unique_ptr<xmlDoc, TLiberaDocXml>;

// Largest document read from outside: answers are a few kilobytes, a note
// with 990 items stays well below.
inline constexpr qsizetype LimiteXmlExterno = 16 * 1024 * 1024;

// Parses outside XML. Refuses (ErroXml, Portuguese message) a document over
// `limite`, one that declares a DTD or entities, and one that is not
// well-formed.
TDocXml LerXmlSeguro(const QByteArray& xml, qsizetype limite = LimiteXmlExterno);

// The document as UTF-8 text with the XML declaration; `semDeclaracao` gives
// only the root element (to embed in an envelope).
QByteArray XmlDoDocumento(xmlDoc* doc, bool semDeclaracao = false);
QByteArray XmlDoNo(xmlDoc* doc, xmlNode* no);

// Small helpers over element children (namespaces are ignored: the layouts
// use one namespace per document).
xmlNode* RaizXml(xmlDoc* doc);
xmlNode* FilhoXml(xmlNode* pai, const char* nome);
// First element named `nome` at any depth under `no` (itself included).
xmlNode* BuscarXml(xmlNode* no, const char* nome);
QString TextoXml(xmlNode* no);
// Text of the first descendant named `nome`; empty when absent.
QString TextoDe(xmlNode* no, const char* nome);
QString AtributoXml(xmlNode* no, const char* nome);
QString NomeXml(xmlNode* no);

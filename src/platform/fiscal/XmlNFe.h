#pragma once
// The NF-e/NFC-e model to and from XML (namespace of the national layout).
#include "platform/fiscal/NFe.h"
#include "platform/fiscal/Xml.h"

#include <optional>
#include <string>

class TResumoAoEscrever;

inline constexpr const char* NamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// A document whose root is <NFe>, ready to be signed.
TDocXml MontarXmlNFe(const TNFe& nfe);
// Text of the unsigned document (with XML declaration).
QByteArray XmlNFe(const TNFe& nfe);

// The unsigned document written straight to UTF-8, byte for byte what
// XmlDoDocumento(MontarXmlNFe(nfe)) gives, with what signing infNFe needs:
// its start tag as canonical XML writes it, and where its content and its end
// tag lie in the text (between the two, the canonical bytes are the written
// ones).
struct TTextoNFe {
    std::string xml;
    std::string inicioCanonico;   // <infNFe xmlns="..." Id="..." versao="...">
    size_t conteudo = 0;          // just past infNFe's start tag
    size_t fim = 0;               // just past </infNFe>
};
// Empty when the note holds something whose written and canonical bytes
// would differ, or that libxml2 writes its own way (a carriage return or
// another control character, a NUL, an odd attribute, an empty element):
// such a note goes through the tree.
std::optional<TTextoNFe> EscreverTextoNFe(const TNFe& nfe);
// The same into `texto`, false for the tree; `resumo`, when given, is told
// how far infNFe's canonical bytes are written as they are (and given up
// when the text goes to the tree), for a thread digesting them meanwhile.
bool EscreverTextoNFe(const TNFe& nfe, TTextoNFe& texto, TResumoAoEscrever* resumo);
// <infNFeSupl> as the tree way puts it in after signing (both texts always
// written); empty when either text needs the tree.
std::optional<std::string> TextoInfNFeSupl(const TInfNFeSupl& supl);

// Reads a note from outside XML: root <NFe>, or <nfeProc> holding one.
TNFe LerXmlNFe(const QByteArray& xml);
TNFe LerNFe(xmlNode* raizNFe);

// A decimal as the layout writes it: point separator, between c.min and c.max
// places (zeros past c.min dropped).
QString FormatarDecimal(const Decimal& d, int minimo, int maximo);
// Date-time with the UTC offset ("2026-12-17T10:00:00-03:00").
QString FormatarDataHoraUTC(const QDateTime& dh);
QDateTime LerDataHoraUTC(const QString& texto);

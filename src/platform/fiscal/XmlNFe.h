#pragma once
// The NF-e/NFC-e model to and from XML (namespace of the national layout).
#include "platform/fiscal/NFe.h"
#include "platform/fiscal/Xml.h"

inline constexpr const char* NamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// A document whose root is <NFe>, ready to be signed.
TDocXml MontarXmlNFe(const TNFe& nfe);
// Text of the unsigned document (with XML declaration).
QByteArray XmlNFe(const TNFe& nfe);

// Reads a note from outside XML: root <NFe>, or <nfeProc> holding one.
TNFe LerXmlNFe(const QByteArray& xml);
TNFe LerNFe(xmlNode* raizNFe);

// A decimal as the layout writes it: point separator, between c.min and c.max
// places (zeros past c.min dropped).
QString FormatarDecimal(const Decimal& d, int minimo, int maximo);
// Date-time with the UTC offset ("2026-12-17T10:00:00-03:00").
QString FormatarDataHoraUTC(const QDateTime& dh);
QDateTime LerDataHoraUTC(const QString& texto);

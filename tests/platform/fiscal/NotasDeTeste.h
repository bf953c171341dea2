#pragma once
// Notes built for the tests of the fiscal engine: a simple NFC-e, an NF-e
// carrying every tax group of the model, and an NFC-e of many items.
#include "platform/fiscal/NFe.h"

#include <QByteArray>
#include <QString>
#include <utility>

class TCertificadoA1;
typedef struct _xmlSchema xmlSchema;

namespace NotasDeTeste {
inline constexpr const char* CnpjEmitente = "11222333000181";
// State registration with valid check digits for SP.
inline constexpr const char* IeEmitente = "110042490114";
// The shop's CSC, as the simulated authority has it registered.
inline constexpr const char* IdCSC = "000001";
inline constexpr const char* CSC = "0123456789ABCDEF0123456789ABCDEF0123";

TNFe NFCeSimples(int numero = 1);
TNFe NFeCompleta(int numero = 1);
TNFe NFCeDeItens(int itens, int numero = 1);

// The note signed; an NFC-e first gets its QR code hashed with `csc` (the
// shop's; a null text: no QR code at all).
QByteArray Assinada(TNFe n, const TCertificadoA1& certificado, const QString& csc = QString::fromLatin1(CSC));
// NFCeSimples(numero) with its key filled in and signed: its key and XML.
std::pair<QString, QByteArray> NFCeAssinada(int numero, const TCertificadoA1& certificado);

// The note with its key filled in, signed, and with the authority's
// protocol for it (unless `comProtocolo` is false): the file a shop keeps.
QByteArray Autorizada(TNFe n, const TCertificadoA1& certificado, bool comProtocolo = true);

// <build>/artefatos/fiscal/<nome>, folder created.
QString Artefato(const QString& nome);
QString PastaEsquemas();
// The schema file compiled whole by libxml2, straight from disk (every
// facet in it), to judge what the program's own checks answer; null when it
// cannot be read. The caller frees it (xmlSchemaFree).
xmlSchema* EsquemaInteiro(const QString& xsd);
}

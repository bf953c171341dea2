#pragma once
// Notes built for the tests of the fiscal engine: a simple NFC-e, an NF-e
// carrying every tax group of the model, and an NFC-e of many items.
#include "platform/fiscal/NFe.h"

#include <QByteArray>
#include <QString>
#include <utility>

class TCertificadoA1;

namespace NotasDeTeste {
inline constexpr const char* CnpjEmitente = "11222333000181";

TNFe NFCeSimples(int numero = 1);
TNFe NFeCompleta(int numero = 1);
TNFe NFCeDeItens(int itens, int numero = 1);

// NFCeSimples(numero) with its key filled in and signed: its key and XML.
std::pair<QString, QByteArray> NFCeAssinada(int numero, const TCertificadoA1& certificado);

// <build>/artefatos/fiscal/<nome>, folder created.
QString Artefato(const QString& nome);
QString PastaEsquemas();
}

#pragma once
// Notes built for the tests of the fiscal engine: a simple NFC-e, an NF-e
// carrying every tax group of the model, and an NFC-e of many items.
#include "platform/fiscal/NFe.h"

#include <QString>

namespace NotasDeTeste {
inline constexpr const char* CnpjEmitente = "11222333000181";

TNFe NFCeSimples(int numero = 1);
TNFe NFeCompleta(int numero = 1);
TNFe NFCeDeItens(int itens, int numero = 1);

// <build>/artefatos/fiscal/<nome>, folder created.
QString Artefato(const QString& nome);
QString PastaEsquemas();
}

#pragma once
// The service fee of a sale as an NFC-e item of its own: only where the
// company's state has a CFOP 5949 exception in force for it, and not under
// the tax reform; otherwise the fee stays spread over the items.
#include "platform/base/Decimal.h"

#include <QString>
#include <optional>

class TDados;

// CFOP, CST and CSOSN of the fee item, from the state's exception.
struct TTaxaServico {
    QString cfop, cst, csosn;
};

// The fee item's codes when the sale's surcharge becomes an item; logs the
// fee switched on but left spread.
std::optional<TTaxaServico> TaxaDeServicoComoItem(bool ligada, const Decimal& acrescimo, int produto, bool reforma,
                                                  const QString& uf);

// Writes the fee item `numeroItem` of note `nota` with the fee product.
void LancarTaxaDeServico(TDados& dados, int nota, int numeroItem, const Decimal& acrescimo, const TTaxaServico& taxa,
                         int produto);

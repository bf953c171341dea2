#pragma once
// The item's "Impostos / Outros" tab without a screen: the values typed for
// the current line (quantity, price, discount, CFOP, the tax codes and
// rates, the additional text and the fuel's ANP data) checked and put on a
// copy of the line; the line rules then recompute its taxes and totals when
// it is saved. Money and rates in Brazilian ("12,5") or plain ("12.5") form.
#include "fiscal/nfe/ItemNFe.h"

#include <QString>

struct TEdicaoItemNFe {
    QString QTD, PRECO, DESCONTO, CFOP, CST, CSOSN, ALIQ_ICMS, CST_IPI, ALIQ_IPI, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS;
    QString INFO_ADICIONAIS, COD_PROD_ANP_COMB, DESC_ANP_COMB, UF_CON_COMB;
};
// A number typed in the NF-e editor ("1.234,56" or "1234.56"): empty is 0;
// refused in Portuguese, naming `campo`, when it is not a number, negative
// or above `limite`; rounded to `casas` decimals.
Decimal LerNumeroDigitadoNFe(const QString& texto, const QString& campo, int casas, const Decimal& limite);
// What the tab shows for a line.
TEdicaoItemNFe EdicaoDoItemNFe(const TLinhaNFe& l);
// The line with the typed values; a Portuguese refusal raised when a value
// is not a number, negative, a rate above 100, a discount above the line's
// value, a CFOP not of 4 digits, a text too long or an unknown state.
TLinhaNFe AplicarEdicaoDoItemNFe(const TLinhaNFe& l, const TEdicaoItemNFe& e);
// VALOR_ICMS when the rate box is left: base × rate ÷ 100, to the cent.
Decimal ValorICMSDoItem(const Decimal& base, const Decimal& aliquota);

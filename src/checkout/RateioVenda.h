#pragma once
// Discount and surcharge of a sale at the payment screen: the amount from a
// percentage and back, the sale's total, and the spreading of the sale's
// discount or surcharge over its items with the rounding remainder on the item
// of the largest total.
//
// A spread is one write: every item's share and the remainder commit together,
// so a cut link or a killed process never leaves items summing to something
// other than the sale's value, and a retry after a lost commit answer writes
// the same absolute values again.
#include "platform/base/Decimal.h"

#include <QString>
#include <vector>

class TDados;

// `valor` as a percentage of `subtotal`, rounded to 2 decimals half away from
// zero; 0 when the subtotal is not above 0.
Decimal PercentualDoValor(const Decimal& valor, const Decimal& subtotal);
// `percentual` of `subtotal`, rounded to 2 decimals half away from zero.
Decimal ValorDoPercentual(const Decimal& percentual, const Decimal& subtotal);
// SUBTOTAL - DESCONTO + ACRESCIMO.
Decimal TotalDaVenda(const Decimal& subtotal, const Decimal& desconto, const Decimal& acrescimo);
// A customer's document as CPF_NOTA: blanks, parentheses, commas, hyphens,
// dots and slashes removed.
QString DocumentoParaNota(const QString& cnpj);

enum class TColunaRateio { Desconto, Acrescimo };

struct TItemRateio {
    int Codigo = 0;
    Decimal ValorItem;
    Decimal Acrescimo;
    Decimal Total;
};
// Each item's share of `valor`: valor × VALOR_ITEM ÷ subtotal rounded by ABNT
// NBR 5891, and the rounded remainder added to the item whose total is the
// largest once the shares are in (the first such item in item order). Empty
// when the subtotal is not above 0 or the value is 0.
std::vector<Decimal> PartesDoRateio(TColunaRateio coluna, const Decimal& valor, const Decimal& subtotal,
                                    const std::vector<TItemRateio>& itens);

// Spread the sale's DESCONTO over VDESCONTO (and TOTAL = VALOR_ITEM -
// VDESCONTO + ACRESCIMO) of its items; does nothing when SUBTOTAL is not above
// 0 or DESCONTO is 0. Raises on database errors (nothing written then).
void RatearDesconto(TDados& dados, int venda);
// The same for ACRESCIMO over the items' ACRESCIMO; the items' TOTAL stays.
void RatearAcrescimo(TDados& dados, int venda);
// Sets the column to 0 on every item of the sale that has it; the number of
// items changed. Failures are logged and give 0: clearing an old spread never
// stops the entry that asked for it.
int ZerarRateioDosItens(TDados& dados, int venda, TColunaRateio coluna);
Decimal SomarAcrescimoDosItens(TDados& dados, int venda);

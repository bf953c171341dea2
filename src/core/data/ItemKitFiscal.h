#pragma once
// A kit marked to be split in the fiscal note is listed by its components,
// each with its share of the kit line's value, discount and surcharge. The
// shares are exact decimals and the last component takes what the others
// left, so the note's totals equal the kit line's to the cent.
#include "platform/base/Decimal.h"

#include <vector>

class TDados;

struct TItemKitFiscal {
    qint32 ID_PRODUTO = 0;
    Decimal QTD;
    Decimal VALOR_ITEM;   // share of the line value, 2 decimals
    Decimal VDESCONTO;    // share of the line discount, 2 decimals
    Decimal ACRESCIMO;    // share of the line surcharge, 2 decimals
    Decimal PRECO;        // VALOR_ITEM / QTD (VALOR_ITEM when QTD is 0)
};
using TItensKitFiscal = std::vector<TItemKitFiscal>;

// Digits of the unit price of a split component (the division is not rounded to cents).
constexpr int CasasDoPrecoDoKit = 10;

bool DeveExplodirKitFiscal(TDados& dados, int produto);
// From the components recorded with the sale item.
TItensKitFiscal ExplodirKitFiscal(TDados& dados, int aFkVendaDetalhe, int aIdKit, const Decimal& aValorItem,
                                  const Decimal& aDesconto, const Decimal& aAcrescimo);
// From the kit's recipe, for a quantity of kits.
TItensKitFiscal ExplodirKitFiscalPorReceita(TDados& dados, int aIdKit, const Decimal& aQtdKit,
                                            const Decimal& aValorItem, const Decimal& aDesconto,
                                            const Decimal& aAcrescimo);

// One component as read: its quantity and its prices in the recipe and for sale.
struct TComponenteKit {
    qint32 Produto = 0;
    Decimal Qtd;
    Decimal PrecoReceita;
    Decimal PrVenda;
};
// The split itself (no database): shares by weight, the remainder to the last.
TItensKitFiscal RatearKit(const std::vector<TComponenteKit>& componentes, const Decimal& aValorItem,
                          const Decimal& aDesconto, const Decimal& aAcrescimo);

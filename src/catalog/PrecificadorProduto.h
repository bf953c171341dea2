#pragma once
// The arithmetic that ties a product's purchase price, costs, cost, margin and
// sale price together. Every result is rounded to cents, half away from zero.
// A margin is a mark-up over the cost: sale price = cost x (1 + margin / 100).
#include "platform/base/Decimal.h"

// base + base x percentage / 100
Decimal AplicarPercentual(const Decimal& base, const Decimal& percentual);
// cost + cost x margin / 100 (the same formula, for sale prices)
Decimal PrecoPelaMargem(const Decimal& custo, const Decimal& margem);
// (value / base - 1) x 100; 0 when the base is 0
Decimal PercentualSobre(const Decimal& base, const Decimal& valor);
// (sale price / cost - 1) x 100; 0 when the cost is 0 or the margin would be negative
Decimal MargemDoPreco(const Decimal& custo, const Decimal& venda);

// ---------------------------------------------------------------- the register's prices
// How the product register keeps purchase price, costs, cost, margin and sale
// price consistent while the user types.

// The price columns of the product being edited, nulls already read as 0.
struct TPrecosDoProduto {
    Decimal PrCusto;          // PR_CUSTO, purchase price
    Decimal PercCusto;        // PERC_CUSTO, costs over the purchase price
    Decimal PrCusto2;         // PR_CUSTO2, cost
    Decimal Margem;           // MARGEM, over the cost
    Decimal PrVenda;          // PR_VENDA, sale price
    Decimal PrCustoAnterior;  // PR_CUSTO_ANTERIOR
};

// The field the user leaves.
enum class TCampoPreco { PrCusto, PercCusto, PrCusto2, Margem, PrVenda, QtdAtacado, PrecoAtacado };

// Recalculation when the user leaves a field of the register (the save's
// reconciliation is in the register's save).
void RecalcularAoSairDoCampo(TPrecosDoProduto& p, TCampoPreco campo);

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

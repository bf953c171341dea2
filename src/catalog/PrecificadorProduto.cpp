/*
 * Derives cost, margin and sale price from one another. RecalcularAoSairDoCampo picks the
 * direction by the field left: purchase price, costs and margin flow down to the sale price, while
 * a typed sale price flows back into the margin. It changes the caller's struct in place.
 */
#include "catalog/PrecificadorProduto.h"


namespace {
const Decimal kCem = Decimal::DeInteiro(100);
// Digits kept in a quotient before the final rounding to cents.
constexpr int kCasasDoQuociente = 10;
}

Decimal AplicarPercentual(const Decimal& base, const Decimal& percentual) {
    // 10.00 with 33.33 gives 10 + 3.333 = 13.333, kept as 13.33.
    return (base + (base * percentual).Dividido(kCem, kCasasDoQuociente)).Arredondado(2);
}

Decimal PrecoPelaMargem(const Decimal& custo, const Decimal& margem) { return AplicarPercentual(custo, margem); }

Decimal PercentualSobre(const Decimal& base, const Decimal& valor) {
    if (base.EhZero()) return Decimal(0, 2);
    // The way back need not return the same percentage: 13.33 over 10.00 gives 33.30, not 33.33.
    return ((valor * kCem).Dividido(base, kCasasDoQuociente) - kCem).Arredondado(2);
}

Decimal MargemDoPreco(const Decimal& custo, const Decimal& venda) {
    if (custo.EhZero()) return Decimal(0, 2);
    const Decimal margem = PercentualSobre(custo, venda);
    return margem < Decimal() ? Decimal(0, 2) : margem;
}

// ---------------------------------------------------------------- the register's prices

namespace {
const Decimal kZero;

// Cost from purchase price and costs, then the sale price from the cost.
void CustoEVendaPelaCompra(TPrecosDoProduto& p) {
    p.PrCusto2 = AplicarPercentual(p.PrCusto, p.PercCusto);
    p.PrVenda = PrecoPelaMargem(p.PrCusto2, p.Margem);
}
}

void RecalcularAoSairDoCampo(TPrecosDoProduto& p, TCampoPreco campo) {
    switch (campo) {
    case TCampoPreco::PrCusto:
        if (p.PrCusto > kZero) CustoEVendaPelaCompra(p);
        // Copied even when the purchase price is 0 and nothing else was recalculated.
        p.PrCustoAnterior = p.PrCusto;
        break;
    case TCampoPreco::PercCusto:
        if (p.PrCusto > kZero) CustoEVendaPelaCompra(p);
        break;
    case TCampoPreco::PrCusto2:
        if (p.PrCusto > kZero && p.PrCusto2 > kZero) {
            p.PercCusto = PercentualSobre(p.PrCusto, p.PrCusto2);
            p.PrVenda = PrecoPelaMargem(p.PrCusto2, p.Margem);
        }
        break;
    case TCampoPreco::Margem:
        if (p.PrCusto2 > kZero) p.PrVenda = PrecoPelaMargem(p.PrCusto2, p.Margem);
        break;
    case TCampoPreco::PrVenda:
    case TCampoPreco::QtdAtacado:
    case TCampoPreco::PrecoAtacado:
        // The sale price stays as typed even below cost: cost 10.00 and price 8.00 store a margin
        // of 0.
        if (p.PrCusto2 > kZero) p.Margem = MargemDoPreco(p.PrCusto2, p.PrVenda);
        break;
    }
}

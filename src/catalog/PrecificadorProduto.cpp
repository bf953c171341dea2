#include "catalog/PrecificadorProduto.h"

namespace {
const Decimal kCem = Decimal::DeInteiro(100);
// Digits kept in a quotient before the final rounding to cents.
constexpr int kCasasDoQuociente = 10;
}

Decimal AplicarPercentual(const Decimal& base, const Decimal& percentual) {
    return (base + (base * percentual).Dividido(kCem, kCasasDoQuociente)).Arredondado(2);
}

Decimal PrecoPelaMargem(const Decimal& custo, const Decimal& margem) { return AplicarPercentual(custo, margem); }

Decimal PercentualSobre(const Decimal& base, const Decimal& valor) {
    if (base.EhZero()) return Decimal(0, 2);
    return ((valor * kCem).Dividido(base, kCasasDoQuociente) - kCem).Arredondado(2);
}

Decimal MargemDoPreco(const Decimal& custo, const Decimal& venda) {
    if (custo.EhZero()) return Decimal(0, 2);
    const Decimal margem = PercentualSobre(custo, venda);
    return margem < Decimal() ? Decimal(0, 2) : margem;
}

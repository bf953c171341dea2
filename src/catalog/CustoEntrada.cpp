/*
 * Turns one purchase line into costs per sale unit in decimal arithmetic, and converts between
 * costs, prices and percentages. Both unit costs start from the same net value and divide by the
 * sale quantity as the last step. A zero or negative divisor gives 0 instead of a division.
 */
#include "catalog/CustoEntrada.h"

namespace {
const Decimal kCem = Decimal::DeInteiro(100);
constexpr int kCasas = 10;

// A discount larger than the products value is ignored: 100 less 120 gives 100, while 100 less 100
// stays 0.
Decimal Liquido(const TItemEntrada& i) {
    const Decimal liquido = i.ValorProdutos - i.ValorDesconto;
    return liquido < Decimal() ? i.ValorProdutos : liquido;
}
}

TOpcoesCustoEntrada OpcoesCustoPadrao() { return {}; }

Decimal CustoUnitarioBase(const TItemEntrada& item) {
    if (item.QuantidadeVenda <= Decimal()) return Decimal(0, 4);
    return Liquido(item).Dividido(item.QuantidadeVenda, 4);
}

Decimal CustoUnitarioEntrada(const TItemEntrada& item, const TOpcoesCustoEntrada& opcoes) {
    if (item.QuantidadeVenda <= Decimal()) return Decimal(0, 4);
    const Decimal liquido = Liquido(item);
    Decimal acrescimos = item.ValorST + item.ValorFrete + item.ValorSeguro + item.ValorDespesas;
    if (!opcoes.IPIForaDoCusto) acrescimos += item.ValorIPI;
    Decimal creditos;
    if (opcoes.CreditarICMS) creditos += item.ValorICMS;
    if (opcoes.CreditarPisCofins) creditos += item.ValorPIS + item.ValorCOFINS;
    Decimal total = liquido + acrescimos - creditos;
    // Credits larger than the cost are dropped rather than giving a cost of nothing.
    if (total <= Decimal()) total = liquido + acrescimos;
    if (total < Decimal()) total = item.ValorProdutos;
    return total.Dividido(item.QuantidadeVenda, 4);
}

Decimal PercentualSobreCusto(const Decimal& base, const Decimal& valor) {
    if (base <= Decimal()) return Decimal(0, 2);
    // Multiplying first and rounding last keeps the precision: base 80 and value 100 give 10000 /
    // 80 = 125, less 100 = 25.00.
    return ((valor * kCem).Dividido(base, kCasas) - kCem).Arredondado(2);
}

Decimal ValorComPercentual(const Decimal& base, const Decimal& percentual) {
    if (base <= Decimal()) return Decimal(0, 2);
    return (base + (base * percentual).Dividido(kCem, kCasas)).Arredondado(2);
}

Decimal MargemSobreCusto(const Decimal& custo, const Decimal& preco) { return PercentualSobreCusto(custo, preco); }

Decimal RatearPorValor(const Decimal& valorItem, const Decimal& valorTotal, const Decimal& montante) {
    if (valorTotal <= Decimal() || montante.EhZero()) return Decimal(0, 2);
    // Rounded per item: 10.00 over three equal items gives 3.33 each, so the shares need not add
    // up to the amount.
    return (montante * valorItem).Dividido(valorTotal, 2);
}

#pragma once
// The unit cost of a product from one item of a purchase (a supplier's invoice
// line), and the percentage helpers that go with it. No state, no database.
// A margin is a mark-up over cost: sale price = cost x (1 + margin / 100).
#include "platform/base/Decimal.h"

struct TItemEntrada {
    Decimal ValorProdutos;  // quantity x unit price of the line
    Decimal ValorDesconto;
    Decimal ValorIPI;
    Decimal ValorST;
    Decimal ValorFrete;
    Decimal ValorSeguro;
    Decimal ValorDespesas;
    Decimal ValorICMS;
    Decimal ValorPIS;
    Decimal ValorCOFINS;
    Decimal QuantidadeVenda;  // in the product's sale unit
};

struct TOpcoesCustoEntrada {
    bool CreditarICMS = false;
    bool CreditarPisCofins = false;
    bool IPIForaDoCusto = false;
};

// No credits, IPI in the cost: what every caller uses.
TOpcoesCustoEntrada OpcoesCustoPadrao();
// Net products value per sale unit, 4 decimals.
Decimal CustoUnitarioBase(const TItemEntrada& item);
// Full unit cost, 4 decimals.
Decimal CustoUnitarioEntrada(const TItemEntrada& item, const TOpcoesCustoEntrada& opcoes);
// Percent by which the value exceeds the base, 2 decimals (0 for a base <= 0).
Decimal PercentualSobreCusto(const Decimal& base, const Decimal& valor);
// The base raised by the percentage, 2 decimals (0 for a base <= 0).
Decimal ValorComPercentual(const Decimal& base, const Decimal& percentual);
// Mark-up of the price over the cost, 2 decimals (0 for a cost <= 0).
Decimal MargemSobreCusto(const Decimal& custo, const Decimal& preco);
// The item's share of an invoice-level amount, 2 decimals.
Decimal RatearPorValor(const Decimal& valorItem, const Decimal& valorTotal, const Decimal& montante);

#pragma once
// The A4 order of a sale opened in the report viewer, for the screens that
// print a sale's order on paper (the receivables list among them).
class TDados;

// Logs, builds and opens the order; tells the operator instead when the sale
// is gone or has no items.
void ImprimirPedidoA4(TDados& dados, int venda, bool comEndereco);

// Offers it to the lower screens through the neighbouring services.
void InstalarPedidoA4();

#pragma once
// The printed order of a sale outside the till: the A4 page in the report
// viewer, and the roll of a receivable title's sale on this computer's
// receipt printer. The start-up installs them for the receivables console.
class TDados;

// The A4 order of the sale, with the customer's address when asked.
void ImprimirPedidoA4(TDados& dados, int venda, bool comEndereco);
// The title's order: A4, or the roll ("NOTA No.") kept as caixa.txt and
// printed after the logo; a sale that no longer exists is said so.
void ImprimirPedidoDoTitulo(TDados& dados, int titulo, int venda, bool comEndereco, bool bobina);

void InstalarPedidoDoTitulo(TDados& dados);

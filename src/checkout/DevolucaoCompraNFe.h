#pragma once
// The items of a purchase-return NF-e: goods going back to the supplier carry
// the purchase item's own values (taxes, expenses, freight, insurance and
// discount) in proportion to the quantity returned, a return CFOP of their
// own and, when the purchase's key is known, that key and item as the
// reference the authority asks of a return. The returns controller of the
// sales back office and the NF-e editor's import both write them here.
#include <QString>

class TDados;

namespace DevolucaoCompraNFe {
// The purchase's access key, trimmed (empty when the purchase has none or
// does not exist); true when it has 44 characters.
bool CompraTemChave(TDados& dados, int compra, QString& chave);

// The return CFOP of an entry CFOP: 5 within the state, 6 outside, and the
// entry operation mapped to its return counterpart (101 → 201, 403 → 411…).
QString CFOPDevolucaoCompra(const QString& cfopEntrada, bool mesmoEstado);

// Inside the caller's transaction: one NF-e line per return line with a
// quantity to return, the note's CFOP taken from its first line (refused when
// the CFOP table lacks it) and its discount from the lines'. The number of
// lines written; "Nenhum item com quantidade a devolver." when there is none.
int InserirItensNFeDevolucaoCompra(TDados& dados, int nota, int devolucao, const QString& chave, int fornecedor, int compra);

// The closing step of every return note's lines (a purchase's here, a sale's
// in the returns controller): the note's CFOP from its first line (refused
// when the CFOP table lacks it), its discount, freight, insurance and
// expenses from the lines', and the other totals by the editor's own sums.
void TotalizarNFeDevolucao(TDados& dados, int nota);
}  // namespace DevolucaoCompraNFe

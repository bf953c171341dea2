#pragma once
// The NF-e (model 55) that ends a counter sale for an identified customer
// (the payment screen's F7), without a window: the checks of the customer
// and the sale, the note's header and items written from the sale in one
// write, the sale's open note reopened instead of a second one, and the sale
// marked and closed once the editor left the note transmitted or in
// contingency. The screen asks the questions and opens the editor.
#include <QString>

class TDados;

namespace NFeDaVenda {
// The sale has a customer other than the default consumer with a valid CPF or CNPJ.
bool ClienteIdentificadoParaNFe(TDados& dados, int venda);
// The customer's register can carry an NF-e; `faltas` lists what is missing,
// one "• ..." line each.
bool CadastroCompletoParaNFe(TDados& dados, int venda, QString& faltas);
// The sale already has its NFC-e or NF-e: the refusal's text, else empty.
QString DocumentoJaEmitido(TDados& dados, int venda);
// The sale's note still open ("1") from an earlier F7, or 0.
int NotaAbertaDaVenda(TDados& dados, int venda);
// The note of the sale: the open one again, or a new one numbered and
// written with its items in one write. Raises the Portuguese refusals
// (payments, series, starting number, missing product, no items).
int GerarNFeDaVenda(TDados& dados, int venda);
// Whether the note ended transmitted ("2") or in contingency ("7").
bool NotaConcluida(TDados& dados, int nota);
// FLAG_NFE "S" and FK_NFE, and the sale closed with its fiscal flag, in one write.
void MarcarVendaComNFe(TDados& dados, int venda, int nota);
}  // namespace NFeDaVenda

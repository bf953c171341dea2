#pragma once
// The header rules the NF-e editor runs as the user works, without a screen:
// what choosing the recipient does to the nature and the final-consumer mark,
// the nature following the CFOP most of the lines carry, and the deletion of
// an open note that gives its stock back.
#include "fiscal/nfe/DmNFe.h"

#include <QString>

class TDados;
class TNotaNFe;
struct TCabecalhoNFe;

// Choosing the recipient of a note that is not a return: an exit to the
// company's own state goes under 5102 unless its CFOP is internal already; a
// note without movement becomes an exit under 6102 unless its CFOP is
// interstate; an entry keeps its CFOP. A CPF (11 digits) is a final consumer.
void AplicarClienteNaNota(TCabecalhoNFe& c, const QString& ufCliente, const QString& ufEmpresa, const QString& documento);

// The recipient put on the note, the rule above applied with the recipient's
// state and document as registered. Not saved: the header is saved by the caller.
void TrocarClienteDaNota(TDados& d, TNotaNFe& nota, int cliente);

// After a line is saved: unless the company turned it off (PUXA_CFOP_PRODUTO
// 'N') or the note is a return, the header takes the CFOP most lines carry and
// is saved. A CFOP missing from the CFOP table leaves the header as it was
// (logged). True when the header changed.
bool NaturezaPelosItens(TDados& d, TNotaNFe& nota);

// An open note deleted through the fiscal module (its number back to the
// counter, or voided after the user's choice) and, unless it stays open, the
// stock its lines took given back. How many items came back in `devolvidos`.
TExclusaoNotaAberta ExcluirNotaAbertaDevolvendoEstoque(TDados& d, TdmNFe& dm, int codigo, int* devolvidos = nullptr);

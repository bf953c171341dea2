#pragma once
// A copy of an existing NF-e as a new open note of the current company: the
// header's commercial data and every item, with a new number, today's dates
// and nothing of the source's document (key, protocol, XML). The sale link
// and the integration flag stay with the source note: cancelling the copy
// must never touch the sale the original was issued for.
class TDados;

namespace DuplicacaoNFe {
// The new note's code. Raises (the numbering's refusal, a failed write)
// with nothing of the copy left behind but its numbered header.
int DuplicarNFe(TDados& dados, int origem);
// Every item row of `origem` appended to `nova` as it is, under new keys.
void CopiarItensDaNota(TDados& dados, int origem, int nova);
}

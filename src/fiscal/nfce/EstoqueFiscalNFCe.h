#pragma once
// The fiscal balance of an NFC-e's items follows a mark on the note
// (ESTOQUE_FISCAL_SAIU): set when the items leave the fiscal stock, cleared
// when they come back, so a note the queue authorised (nothing went out) is
// never moved back in, and a note is never moved out twice.
class TDados;

// Inside the caller's write: the items of `nota` have just left the fiscal stock.
void MarcarSaidaDoEstoqueFiscal(TDados& dados, int nota);
// A write of its own: the items come back in when, and only when, they went
// out; the mark is cleared with them. True when they moved.
bool DevolverAoEstoqueFiscal(TDados& dados, int nota);
// A write of its own: the items leave the fiscal stock when the company keeps
// a fiscal balance and they have not left already. True when they moved.
bool BaixarDoEstoqueFiscal(TDados& dados, int nota);

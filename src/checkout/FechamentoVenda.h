#pragma once
// What every outcome that ends a sale shares: the final update of the sale
// record and the sale's one row among the register's movements.
#include <QString>

class TDados;

// Closes the sale: SITUACAO "F", the given FLAG_NFCE ("S" a fiscal document
// was issued or attempted, "N" none), TIPO "V", the lot, the number of its
// NFC-e (null without one) and the totals recomputed from its items, so the
// record always matches its items whatever a screen showed. The update and
// the sale's register movement commit together: a cut link never leaves a
// closed sale without its money in the register. Raises database errors.
void FecharVendaMaster(TDados& dados, int venda, const QString& flag);

// The sale's one row of CONTAS_MOVIMENTO, updated when it exists, inserted
// otherwise, written only while the sale is closed ("F"); closing the same
// sale again never doubles it. Commits (inside an enclosing write, it joins
// that write). Raises database errors.
void LancarMovimentoDaVenda(TDados& dados, int venda);

// Closes the sale as a pre-sale, left to be charged at a cash register (the
// plain finish on a computer that is not one): the same
// update with SITUACAO "G", the till's pre-sale stamp (dates, register, lot)
// and no register movement, all in one write. Raises database errors.
void FecharPreVenda(TDados& dados, int venda, const QString& flag);

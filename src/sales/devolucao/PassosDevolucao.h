#pragma once
// Small helpers the returns controller's operations share: reading nullable
// columns, the half-cent tolerances, the money text of the summaries and the
// history mark of an abated title.
#include "platform/base/Decimal.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"

#include <QString>

namespace PassosDevolucao {
inline Decimal Dec(const TCampo& c) { return c.EhNulo() ? Decimal(0, 2) : c.ComoDecimal(); }
inline QString Txt(const TCampo& c) { return c.EhNulo() ? QString() : c.ComoTexto().trimmed(); }
inline int Int(const TCampo& c) { return c.EhNulo() ? 0 : c.ComoInteiro(); }

// Money, balances and titles count as settled within half a cent.
inline const Decimal kMeioCentavo(5, 3);
// Returned quantities may pass the origin's by half a thousandth.
inline const Decimal kFolgaQtd(5, 4);

// ",0.00": a point between thousands and a comma before the decimals.
inline QString Dinheiro(const Decimal& v) { return MoedaComMilhar(v); }

// The old history with the return's mark appended, the old text cut so the
// mark always fits the 50 characters of the column.
inline QString HistoricoComMarca(const QString& antigo, const QString& marca) {
    return antigo.left(qMax(0, 50 - int(marca.size()))) + marca;
}
}  // namespace PassosDevolucao

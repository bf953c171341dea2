#pragma once
// The text pieces of the script objects the report panels hand to their
// pages: keys are written unquoted by the builders, values through these.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>

// A double-quoted script string; every character outside 32..126 is escaped,
// so the page's HTML never receives markup or raw non-ASCII from the data.
QString JsonTexto(const QString& texto);
// At most two decimals, a point, no thousands separator, no trailing zeros.
QString JsonNumero(const Decimal& valor);
QString JsonNumero(double valor);
// "yyyy-mm-dd" between double quotes.
QString JsonData(const QDate& data);
// value × 100 / total at four decimals; 0 when the total is not positive.
Decimal PercentualDaReceita(const Decimal& valor, const Decimal& total);

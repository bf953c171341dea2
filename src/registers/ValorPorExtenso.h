#pragma once
// The amount of a receipt written out in Brazilian reais and centavos.
#include "platform/base/Decimal.h"

#include <QString>

// Lower-case words of a zero or positive amount ("um mil, um real"); amounts of
// 16 or more integer digits give the error text. A negative amount is spelled
// as its absolute value after "menos ".
QString ValorPorExtenso(const Decimal& valor);

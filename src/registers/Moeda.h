#pragma once
// Money as the finance screens and printouts write it (",0.00"): a point
// between thousands and a comma before the two decimals.
#include "platform/base/Decimal.h"

#include <QString>

QString MoedaComMilhar(const Decimal& valor);

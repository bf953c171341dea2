#pragma once
// What the sales list and the quote list build alike: the search conditions
// with their bound values, a typed total read as a number, and the cards'
// counters read in one statement.
#include "platform/base/Decimal.h"

#include <QString>
#include <QVariantMap>
#include <array>
#include <optional>

class TConsulta;
class TDados;

namespace ContagemDasListas {
// Conditions appended to a list's statement and the values they bind.
struct TCondicoes {
    QString sql;
    QVariantMap params;
};
// The company and every value of the conditions bound into the statement.
void Vincular(TConsulta& q, int empresa, const TCondicoes& c);

// A typed total: ASCII digits, with at most one comma or point as the decimal
// separator; nothing for any other text.
std::optional<Decimal> ValorDigitado(const QString& texto);

struct TContadores {
    std::array<int, 5> Quantidade{};
    std::array<double, 5> Total{};
};
// For each card, the rows meeting its condition and the sum of `total`, over
// `deOnde` (the statement's from and where, with :EMPRESA) and the conditions.
// A failed read is logged (`area`, `evento`) and every card counts 0.
TContadores Contar(TDados& dados, const std::array<const char*, 5>& cartoes, const QString& total, const QString& deOnde,
                   int empresa, const TCondicoes& c, const QString& area, const QString& evento);
}  // namespace ContagemDasListas

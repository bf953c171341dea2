#pragma once
// One line of the stock journal (ACERTA_ESTOQUE): a change of a balance that
// no document records, written in the caller's transaction so that the
// movement and its line commit together. Texts are cut to their columns.
#include "platform/base/Decimal.h"

#include <QString>
#include <optional>

class TDados;
class TTransacao;

struct TLinhaDiario {
    int Produto = 0;
    QString ES;  // "E" or "S"
    Decimal QtdA;
    std::optional<Decimal> QtdF = Decimal();  // nothing: the column stays null
    QString Transacao;
    QString Motivo;
    int Fabrica = 0;  // FK_FABRICA, 0 = none
};

// The journal keeps quantities with three decimals: a balance that moves with
// a journal line moves by this quantity, so the movements keep explaining it.
Decimal QuantidadeDoDiario(const Decimal& quantidade);

// Writes the line with a key of the journal's numbering; returns the key.
int LancarNoDiario(TDados& dados, TTransacao& transacao, const TLinhaDiario& linha);

// The product's balance read under a row lock in `transacao`: a till selling
// it meanwhile waits for this write (or this write waits for the sale).
Decimal SaldoTravado(TDados& dados, TTransacao& transacao, int produto, const QString& coluna = QStringLiteral("QTD_ATUAL"));

// A quantity with up to `casas` decimals, trailing zeros dropped, decimal
// comma and no thousands separator ("0.######" of the journal's reasons).
QString QuantidadeSemZeros(const Decimal& v, int casas);

#pragma once
// The five cards over a list of titles (all, to fall due, due today, overdue,
// settled), counted in one query: the payables and the receivables lists
// count theirs the same way, over their own table and filter.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class TConexao;

struct TSomasDosCartoes {
    int Quantidade[5] = {};
    Decimal Saldo[5], Pago[5];  // still owed (settled titles count 0) and paid
};

// `de` is the FROM clause with the titles' table under `alias`, `onde` the
// filter (with its `parametros`, plus :HOJE), `colunaPaga` what was paid and
// `cartoes` the condition of each card from the second on. Every text comes
// from the program, never from what a user typed. Raises on a database failure.
TSomasDosCartoes SomarCartoesDeTitulos(TConexao& conexao, const QString& alias, const QString& colunaPaga,
                                       const char* const cartoes[5], const QString& de, const QString& onde,
                                       const QList<QPair<QString, QVariant>>& parametros, const QDate& hoje);

#pragma once
// The average-ticket card: finished sales of this and of last month.
#include "platform/base/Decimal.h"

#include <QDate>

class TConexao;

struct TTicketMedio {
    int QtdMes = 0, QtdAnt = 0;
    Decimal VlMes, VlAnt;
    Decimal TicketMes() const;
    Decimal TicketAnt() const;
};
TTicketMedio LerTicketMedio(TConexao& conexao, int empresa, const QDate& hoje);

#pragma once
// The home cards' figures of people and receivables, read for the current
// company with bound parameters.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>

class TConexao;

struct TCardPessoas {
    int Ativas = 0, Inativas = 0;
};
TCardPessoas LerCardPessoas(TConexao& conexao);

// The open amount of a payables or receivables table: due today, due this
// month, due before today.
struct TSomasDeContas {
    Decimal Hoje, Mes, Vencidos;
};
// `tabela` and `filtro` come from the code only. Raises on a database failure.
TSomasDeContas SomasDeContasDoMes(TConexao& conexao, const QString& tabela, const QString& filtro, int empresa,
                                  const QDate& hoje);
// Receivables not settled ('T') nor without a situation.
TSomasDeContas LerCardContasReceber(TConexao& conexao, int empresa, const QDate& hoje);

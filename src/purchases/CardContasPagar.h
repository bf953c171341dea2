#pragma once
// The home card's open payables of the company: today, this month, overdue.
#include "registers/CardsCadastros.h"

TSomasDeContas LerCardContasPagar(TConexao& conexao, int empresa, const QDate& hoje);

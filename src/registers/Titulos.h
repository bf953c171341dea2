#pragma once
// Receivable titles: the recomputation of a title from its receipts, the
// state rules, and the reversal of one receipt.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <functional>

class TDados;

// What sale returns abated from the title (the returns module's answer; 0
// while there is none).
using TAbatimentoDevolucao = std::function<Decimal(TDados& dados, int titulo)>;
TAbatimentoDevolucao& AbatimentoDeDevolucaoVenda();

// State of a title after a receipt: 'T' when the balance, rounded to cents
// half away from zero (batch settlement: cut to three decimals), is at most
// 0.01, else 'P'.
QString SituacaoAposRecebimento(const Decimal& saldo, bool lote = false);

// Rewrites DESCONTO, JUROS, VRECEBIDO, VL_RESTANTE, DATA_RECEBIMENTO and
// SITUACAO of the title from its receipts after one was added on `data`. The
// caller's transaction holds the write.
void RecalcularTituloAposRecebimento(TDados& dados, int titulo, const QDate& data, bool lote = false);

// Reverses one receipt in one write: the receipt and its cash-book rows go,
// the title is recomputed ('A' with nothing received, 'P' while a balance is
// owed) and its receipt date cleared. Raises on database errors (nothing
// changed then).
void EstornarRecebimento(TDados& dados, int recebimento);

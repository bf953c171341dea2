#pragma once
// Cancelling the open sale at the till: the refusals (a return linked to the
// sale, a valid NFC-e), the audit event, the sale's money undone, and one
// write that returns the stock, keeps a snapshot of the lines and marks the
// sale cancelled ('C').
#include <QString>

class TVendaPDV;

// Empty when the sale may be cancelled; otherwise the warning's text (the
// refusal is logged).
QString RecusaDoCancelamento(TVendaPDV& venda);
// The note about the sale's NFC-e that goes into the confirmation question.
QString MensagemNFCeDaVenda(TVendaPDV& venda);
// Cancels the sale on screen with the supervisor recorded and the reason.
void CancelarVendaPDV(TVendaPDV& venda, int supervisor, const QString& motivo);

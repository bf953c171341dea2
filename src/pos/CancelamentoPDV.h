#pragma once
// Cancelling the open sale at the till: the refusals (a return linked to the
// sale, a valid NFC-e), the audit event, the sale's money undone, and one
// write that returns the stock, keeps a snapshot of the lines and marks the
// sale cancelled ('C').
#include "core/data/Autorizacao.h"

#include <QString>

class TVendaPDV;

// Empty when the sale may be cancelled; otherwise the warning's text (the
// refusal is logged).
QString RecusaDoCancelamento(TVendaPDV& venda);
// The note about the sale's NFC-e that goes into the confirmation question.
QString MensagemNFCeDaVenda(TVendaPDV& venda);
// Cancels the sale on screen with the supervisor recorded and the reason
// (with EXCLUI_PDV 'S' the supervisor's approval for it is required). A
// boleto the bank still holds refuses it before anything is written. Then one
// write: the audit event, the money undone, the stock back, the copy of the
// lines, the 'C', the imported pre-sale or quote back on the import list and
// the table freed. Only once that committed is the refund of its PIX payments
// offered.
void CancelarVendaPDV(TVendaPDV& venda, const TAutorizacao& autorizacao, const QString& motivo);
class TDados;
// The sale's imported pre-sale (FK_PRE_VENDA, else the number after the first
// "-venda: " of its notes) and quote go from 'I' back to 'F'.
void LiberarDocumentoImportado(TDados& dados, int venda);

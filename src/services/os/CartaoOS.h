#pragma once
// An order's money taken on a POS terminal of the card-payment service
// (SuperTEF). The charge is written to OS_COBRANCA_PENDENTE before the
// terminal is asked, and the payment that settles it removes it in the same
// write, so a charge the terminal approved while this program died is found
// again on the next receipt of the order and recorded once.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDados;

struct TCartaoOS {
    int OS = 0, Forma = 0;
    Decimal Valor;
    QString Tipo;            // FORMA_PAGAMENTO.TIPO
    int Financiamento = 1;   // 1 at once, 2 issuer's installments, 3 the shop's
    int Parcelas = 1;
    QString Pagador;         // the name the terminal picker shows
};

// The pedido text the service keeps for the order's payments.
QString PedidoDaOSNoCartao(int os);
// The payer shown by the terminal: the customer's trimmed RAZAO, or "CONSUMIDOR".
QString PagadorDaOS(TDados& d, int cliente);

// The PIX payer of a customer: the digits of its CNPJ/CPF and its trimmed
// RAZAO, both empty when the document has neither 11 nor 14 digits.
void LerPagadorPixOS(TDados& d, int cliente, QString& doc, QString& nome);

// One charge the PIX window saw paid for the order.
struct TPixDaOS {
    int CodigoPix = 0;   // its row of the PIX table
    QString Referencia;  // the end-to-end id, or the txid without one
    Decimal Valor;
};

// A PIX charge just created for the order, kept (like a card charge) before
// the payer can pay it; answers the kept row's code.
int GuardarPixDaOS(TDados& d, int os, int forma, int codigoPix, const Decimal& valor);

// The charges of one PIX payment recorded in one write, each its own payment
// noted "PIX <end-to-end id>" and its kept charge removed. When they cannot
// be recorded every one is refunded at the provider: false, with the reason
// and what became of the money in `oMsg`.
bool RegistrarPixDaOS(TDados& d, int os, int forma, const QList<TPixDaOS>& pix, QString& oMsg);

// A PIX received for the order at the provider that could not be recorded:
// refunded at the provider ("reference" is what the PIX window answered, the
// end-to-end id or the txid). True when refunded; the provider's refusal in
// `oErro` otherwise.
bool DevolverPixDaOS(TDados& d, const QString& referencia, QString& oErro);

// Charges the amount on a terminal and records it as the order's payment.
// True when recorded; false with the user's text in `oMsg` (not configured,
// refused or cancelled on the terminal, approved but not recordable).
bool ReceberOSNoCartao(TDados& d, const TCartaoOS& c, QString& oMsg);

// The order's charges left undecided by an earlier run, each settled with the
// service: approved ones are recorded, cancelled or never created ones are
// dropped, ones still waiting are cancelled at the service. A kept PIX
// charge paid is recorded; expired, removed or refunded it is dropped; one
// still payable stays kept. One line per charge for the user (empty:
// nothing was pending).
QStringList RetomarCartoesPendentesOS(TDados& d, int os);

#pragma once
// Checks before a sale's money is posted: the consumer's document on the
// note, and the customer's credit (overdue titles, old account debts, the
// credit limit, the store-credit balance). The first three may be overridden
// by a supervisor.
#include "checkout/SangriaSuprimento.h"
#include "platform/base/Decimal.h"

#include <QString>
#include <functional>

class TDados;

// CPF_NOTA checked: an empty or all-zero document passes unless the state
// requires the consumer to be identified at this total; otherwise 11 digits
// must be a valid CPF and 14 a valid CNPJ, whatever the shop's own kind.
// Raises with the reason.
void ConferirCPFDaNota(const QString& cpfNota, const QString& uf, const Decimal& total);

// The customer's store-credit balance: the credit ledger's (a test may put
// its own in place).
using TSaldoCreditoCliente = std::function<Decimal(TDados& dados, int cliente)>;
TSaldoCreditoCliente& SaldoCreditoCliente();

// The sum of a customer's (:V) titles not settled and due before :D.
QString TextoDasParcelasEmAtraso();

// What the customer's checks need of a sale, read in one round trip for all
// of them: the sale's customer (the company's default consumer or none
// counts as no customer), the sums of its payment lines each check weighs,
// and the company's settings they follow.
struct TPagamentoAConferir {
    int Cliente = 0;
    bool ClientePadrao = true;
    Decimal APrazo;         // cheque and invoice lines ('Q', 'F')
    Decimal NaFicha;        // account lines ('N')
    Decimal NoLimite;       // lines that open receivables, cards and vouchers apart
    Decimal DoCredito;      // lines paid with the customer's store credit
    QString PrazoMaximo;    // EMPRESA.PRAZO_MAXIMO, trimmed
    bool ChecaLimite = false;
};
TPagamentoAConferir LerPagamentoAConferir(TDados& dados, int venda);

// Each true when the conclusion may go on; "Selecione o CLIENTE!" raised for
// a term line of the default consumer. The forms without the sale's reading
// read it themselves.
bool ConferirParcelasAtraso(TDados& dados, int venda, const TPagamentoAConferir& p, const TAutorizarSupervisor& autorizar);
bool ConferirDebitosFicha(TDados& dados, int venda, const TPagamentoAConferir& p, const TAutorizarSupervisor& autorizar);
bool ConferirLimiteCredito(TDados& dados, int venda, const TPagamentoAConferir& p, const TAutorizarSupervisor& autorizar);
bool ConferirSaldoCreditoCliente(TDados& dados, const TPagamentoAConferir& p);
bool ConferirParcelasAtraso(TDados& dados, int venda, const TAutorizarSupervisor& autorizar = {});
bool ConferirDebitosFicha(TDados& dados, int venda, const TAutorizarSupervisor& autorizar = {});
bool ConferirLimiteCredito(TDados& dados, int venda, const TAutorizarSupervisor& autorizar = {});
bool ConferirSaldoCreditoCliente(TDados& dados, int venda);

#pragma once
// The customer's credit ledger (CLIENTE_CREDITO): the balance, always
// computed from the entries ('G' minus 'U' and 'E'), the statement and the
// manual reversal of a generated entry. The reversal locks the customer's row
// while it checks the balance and inserts, so two computers cannot both spend
// one balance.
#include "platform/base/Decimal.h"
#include "registers/Recusa.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>

class TDados;

Decimal SaldoDoCreditoCliente(TDados& dados, int cliente);

struct TLancamentoCredito {
    int Codigo = 0;
    QString Tipo;  // 'G', 'U' or 'E'
    QDate Data;
    QTime Hora;
    Decimal Valor;
    int Devolucao = 0, Venda = 0;
    QString Historico;
};
// "GERADO", "UTILIZADO", "ESTORNADO"; any other letter as it is.
QString MovimentoDoCredito(const QString& tipo);

struct TExtratoCredito {
    int Cliente = 0;
    QString Nome;
    Decimal Saldo;
    QList<TLancamentoCredito> Lancamentos;  // newest first
};
TExtratoCredito LerExtratoCredito(TDados& dados, int cliente);
// Card colour of the balance: green above half a cent, grey otherwise.
QString CorDoSaldoCredito(const Decimal& saldo);
// "nenhum lançamento", "1 lançamento", "N lançamentos".
QString TextoContagemCredito(int lancamentos);

// The checks of a reversal before it is confirmed: the entry must be a
// generated one and the balance must still cover it. EstornarCredito checks
// the balance again under the customer's lock.
TRecusa ConferirEstornoCredito(TDados& dados, const TLancamentoCredito& lancamento, int cliente);
// Writes the 'E' entry of the generated entry `lancamento` of `cliente`, with
// the customer locked while its balance is checked: a second computer
// reversing at once waits and is refused by the balance it then sees.
// `antesDeGravar` runs with the lock held (lets a test play the other computer).
TRecusa EstornarCredito(TDados& dados, int cliente, int lancamento, const std::function<void()>& antesDeGravar = {});


// A sale's use of credit: one 'U' entry ("CREDITO UTILIZADO NA VENDA No." +
// sale) for the sale's store-credit lines, written inside the caller's write
// with the customer locked while the balance is checked, so two tills cannot
// both spend one balance. Raises "Saldo de credito do cliente insuficiente."
// above the balance; nothing for a sale without such lines.
void UtilizarCreditoDaVenda(TDados& dados, int venda);
// The 'U' entry itself, inside the caller's write: `valor` of `cliente`'s
// credit spent in `venda`, checked against the balance with the customer
// locked. Raises "Valor de credito invalido." for no customer or a value not
// above zero, "Saldo de credito do cliente insuficiente." above the balance
// (half a cent of tolerance). The new entry's key.
int LancarUsoDeCredito(TDados& dados, int cliente, int venda, const Decimal& valor, int empresa);

#pragma once
// The cash book's rules that hold whichever screen runs them: balances, the
// rules for altering and deleting a row by hand, the deletion of a transfer's
// two rows together, and the transfer between accounts.
#include "platform/base/Decimal.h"
#include "registers/Recusa.h"

#include <QDate>
#include <QString>
#include <functional>

class TDados;

// ENTRADA − SAIDA of the account's rows (every company) dated up to and including `ate`.
Decimal SaldoDaConta(TDados& dados, int conta, const QDate& ate);

// Whether a row may be altered or deleted by hand; the first failing test
// decides the message. An empty refusal lets the action go on (the supervisor's
// authorisation comes after).
TRecusa PodeAlterarLancamento(TDados& dados, int codigo);
TRecusa PodeExcluirLancamento(TDados& dados, int codigo);
// Deletes the row in one write; a row of a transfer takes the transfer's
// other row with it. Raises on database errors (nothing deleted then).
void ExcluirLancamento(TDados& dados, int codigo);

struct TPedidoTransferencia {
    int Origem = 0, Destino = 0;          // CONTAS codes; 0 when none chosen
    QString NomeOrigem, NomeDestino;      // as shown in the pickers
    QDate Emissao;
    QString Valor;                        // as typed ("1.234,56")
    // Called with the origin account locked and its balance checked, before the
    // rows are written (lets a test hold the lock as a second till would).
    std::function<void()> AntesDeGravar;
};

// Checks and writes a transfer: both rows in one write, the origin account
// locked while its balance is checked, so two transfers at once cannot
// overdraw it. A refusal comes back; a database error raises after the write
// was undone (neither row stays). `codigo` receives the origin row's code.
TRecusa Transferir(TDados& dados, const TPedidoTransferencia& pedido, int* codigo = nullptr);

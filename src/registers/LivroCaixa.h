#pragma once
// The cash book's rules that hold whichever screen runs them: balances, the
// rules for altering and deleting a row by hand, the deletion of a transfer's
// two rows together, and the transfer between accounts.
#include "platform/base/Decimal.h"
#include "registers/Recusa.h"

#include <QDate>
#include <QList>
#include <QPair>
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

// The cash-book screen's filter: company, account (0 all), period, the search
// column (0 code, 1 date, 2 document, 3 history, 4 plan, 5 account, 6 entry,
// 7 exit) with its text, the kind card (0 all, 1 entries, 2 exits) and the order.
struct TFiltroLivroCaixa {
    int Empresa = 0;
    int Conta = 0;
    QDate Inicio, Fim;
    int Coluna = 0;
    QString Busca;
    int Tipo = 0;
    bool Decrescente = false;
    bool PorParte = false;  // EMPRESA.PESQUISA_POR_PARTE
};
struct TTotaisLivroCaixa {
    Decimal Anterior, Entradas, Saidas, Saldo;
};
struct TContadoresLivroCaixa {
    int Todos = 0, Entradas = 0, Saidas = 0;
};

class TConsulta;
// The list: CODIGO, EMISSAO, DOC, HISTORICO, VIRTUAL_PLANO, VIRTUAL_CONTA,
// ENTRADA, SAIDA of the filtered rows, in the chosen order. Typed values are
// parameters.
void PrepararListaLivroCaixa(TConsulta& consulta, const TFiltroLivroCaixa& filtro);
// Previous balance (rows before the period, same filters but the period),
// the period's entries and exits, and the balance.
TTotaisLivroCaixa TotaisLivroCaixa(TDados& dados, const TFiltroLivroCaixa& filtro);
// One count per card over the rows of the filter without the card.
TContadoresLivroCaixa ContadoresLivroCaixa(TDados& dados, const TFiltroLivroCaixa& filtro);

// Accounts a user may pick for a cash-book entry or a transfer: every account
// but the till's registers (TIPO 'S'), by name, as (code, name).
QList<QPair<int, QString>> ContasParaLancamento(TDados& dados);

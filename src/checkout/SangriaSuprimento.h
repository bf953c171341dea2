#pragma once
// Money taken out of an open register (a withdrawal, "sangria") or put into
// it (a supply, "suprimento"): the checks, the register's balance, and the
// movement of the register's lot written with its row in the cash book of the
// general cash account.
#include "platform/base/Decimal.h"
#include "core/data/Autorizacao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

class TDados;

enum class TTipoMovimentoCaixa { Sangria = 1, Suprimento = 2 };
// Where a withdrawal's money goes: into the general cash account, or out of
// the shop.
enum class TDestinoSangria { CaixaGeral = 0, Retirada = 1 };

struct TMovimentoCaixa {
    TTipoMovimentoCaixa Tipo = TTipoMovimentoCaixa::Sangria;
    QString Historico;
    Decimal Valor;
    int Plano = 0;  // chart-of-accounts entry (PLANO.CODIGO)
    TDestinoSangria Destino = TDestinoSangria::CaixaGeral;
    QTime Hora;     // when the window opened; now when not set
};

// The supervisor's authorisation (the screen passes its dialog); without one
// a withdrawal by an operator who is not a supervisor is not authorised.
using TAutorizarSupervisor = TPedirAutorizacao;

// The cash the operator's register should hold in the lot: opening, supplies,
// receivable receipts and the cash of the lot's sales (less their change),
// minus withdrawals.
Decimal SaldoDoCaixa(TDados& dados, int usuario, int lote);

// "Gravar": checks the entry, the balance (withdrawals) and the supervisor
// (withdrawals by an operator who is not one), then writes the movement and
// its cash-book row in one write. The movement's code, or 0 when refused
// (the reason told through the dialog routines). Raises on database errors
// (nothing written then) and "Plano de contas não foi encontrado!".
int GravarSangriaSuprimento(TDados& dados, const TMovimentoCaixa& movimento, const TAutorizarSupervisor& autorizar = {});

// The chart-of-accounts entries the window offers, by description.
struct TPlanoConta {
    int Codigo = 0;
    QString Descricao;
};
QList<TPlanoConta> PlanosDeContas(TDados& dados);

// The 80 mm receipt of a saved movement, in the receipt printer's markup,
// centred on the terminal's column count.
QStringList ComprovanteSangria(TDados& dados, const TMovimentoCaixa& movimento, const QDate& data, int colunas);
// Saves the receipt as "Suprimento.txt" beside the program (the last one);
// the file's path. Raises when it cannot be written.
QString GravarComprovanteSangria(const QStringList& linhas);

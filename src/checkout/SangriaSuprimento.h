#pragma once
// Money taken out of an open register (a withdrawal, "sangria") or put into
// it (a supply, "suprimento"): the checks, the register's balance, and the
// movement of the register's lot written with its row in the cash book of the
// general cash account.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>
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
using TAutorizarSupervisor = std::function<bool(const QString& motivo)>;

// An entry of the chart of accounts the window offers ("Tipo de Contas").
struct TPlanoDeConta {
    int Codigo = 0;
    QString Descricao;
};
// The chart of accounts in description order.
QList<TPlanoDeConta> PlanosDeConta(TDados& dados);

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

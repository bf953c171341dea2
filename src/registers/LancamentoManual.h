#pragma once
// One cash-book row written by hand ("Lançamento Financeiro"): the pick lists
// of its dialog, the side of the chosen chart-of-accounts entry, the save
// checks in their order and the write.
#include "platform/base/Decimal.h"
#include "registers/Recusa.h"

#include <QDate>
#include <QList>
#include <QString>

class TDados;

struct TItemEscolha {
    int Codigo = 0;
    QString Nome;
    QString Marca;  // the plan's debit/credit mark DC (empty for other lists)
};

// Every PLANO row by name, with its DC mark.
QList<TItemEscolha> PlanosParaLancamento(TDados& dados);
// Active payment methods that may move cash: not of fiscal type 'F' or 'N'
// and not marked USACR 'N', by name.
QList<TItemEscolha> FormasParaLancamento(TDados& dados);

// Which side a plan lets the value go: 'C' only the entry, 'D' only the exit,
// any other mark both.
struct TLadosDoPlano {
    bool Entrada = true, Saida = true;
};
TLadosDoPlano LadosDoPlano(const QString& dc);

struct TLancamentoManual {
    int Codigo = 0;  // 0 while the row is new
    QDate Emissao;
    QString Doc, Historico;
    int Plano = 0, Conta = 0, Forma = 0;  // 0: none chosen
    Decimal Entrada, Saida;
};

// A new row as the cash book opens it: today, the current company, both values 0.
TLancamentoManual NovoLancamento();
// The row by code (Codigo 0 when it no longer exists).
TLancamentoManual LerLancamento(TDados& dados, int codigo);

// Checks in order (date, plan, account, payment method), then writes: a new row
// takes its code and DT_CADASTRO; TIPO_MOVIMENTO is 'RD' with an entry above 0,
// else 'DD'. HORA_EMISSAO and ID_USUARIO are left as they were. Raises on
// database errors (nothing written then).
TRecusa GravarLancamento(TDados& dados, TLancamentoManual& lancamento);

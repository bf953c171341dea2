#pragma once
// The cash entries an order's money leaves: one cash-book row (CAIXA) and,
// when a cash batch receives it, one batch movement (CONTAS_MOVIMENTO), both
// in the connection's current transaction. Receipts enter, reversals leave.
#include "platform/base/Decimal.h"

#include <QString>

class TDados;

struct TLancamentoCaixaOS {
    int OS = 0;
    QString Historico;      // the cash book's
    QString HistoricoLote;  // the batch's; empty: the same
    Decimal Entrada, Saida;
    int Forma = 0;       // FPG; 0 writes null
    int Lote = 0;        // destination batch; 0: no batch movement
    int ContaCaixa = 0;  // CONTAS_MOVIMENTO.ID_CONTA_CAIXA
};

// The company settings the cash-book rows carry.
struct TContasDaEmpresaOS {
    int Plano = 0, ContaGeral = 0, FormaDinheiro = 0;
};
TContasDaEmpresaOS ContasDaEmpresaOS(TDados& d);

// The CAIXA code written.
int LancarCaixaOS(TDados& d, const TLancamentoCaixaOS& l, const TContasDaEmpresaOS& contas);

// The operator's batch: vidLote when set, else Lote.
int LoteDoOperador(const TDados& d);

// " - " + the trimmed description of the form, empty when it has none.
QString SufixoDaForma(const QString& descricao);
QString HistoricoOS(const QString& prefixo, int os, const QString& sufixo);

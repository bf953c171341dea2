#pragma once
// The dynamic PIX charges of the PIX table: a charge recorded when the
// provider created it, its status as the provider later reports it, the
// payment bound to the sale's PIX line, and the lists the payment screen and
// the reconciliation read. Keys come from the table's generator, so two
// tills charging at once never collide.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TDados;

struct TLinhaPix {
    int Codigo = 0, Venda = 0;
    QString TxId, E2EId, Status, PSP;
    Decimal Valor;
    QDateTime DataHora, DataHoraPago;
};

namespace RegistroPix {
// The sale's PIX payment line a charge belongs to: its first VENDAS_FPG row of
// TIPO 'I' and VALOR above 0 whose method uses neither TEF; 0 when none.
int LinhaPixDaVenda(TDados& dados, int venda);
// Inserts the 'ATIVA' row of a charge just created; answers its CODIGO.
// `venda` 0 is a charge without a sale (a service order).
int RegistrarCobrancaGerada(TDados& dados, int venda, const QString& txid, const QString& psp, const Decimal& valor);
// The row's STATUS (first 40 characters).
void AtualizarStatus(TDados& dados, int codigo, const QString& status);
// In one write: the row 'CONCLUIDA' with its end-to-end id and payment time,
// and the reference (the end-to-end id, or the txid without one) on the
// sale's PIX lines without a reference whose method uses neither TEF (a
// card line never takes a PIX's reference). `venda` 0 touches no sale row.
void RegistrarPagamento(TDados& dados, int codigo, int venda, const QString& e2eid, const QString& txid);
// 'DEVOLVIDA'.
void MarcarDevolvido(TDados& dados, int codigo);
// The sale's rows, oldest first; with `status`, only those of that status.
QList<TLinhaPix> DaVenda(TDados& dados, int venda, const QString& status = {});
// Sum of the sale's 'CONCLUIDA' rows.
Decimal ConcluidoDaVenda(TDados& dados, int venda);
// Rows created in [de 00:00, ate + 1 day 00:00), newest first. Status "TODOS"
// or empty: all; "REMOVIDA": every status that begins with it; else that one.
QList<TLinhaPix> Listar(TDados& dados, const QDate& de, const QDate& ate, const QString& status);
}  // namespace RegistroPix

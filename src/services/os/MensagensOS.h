#pragma once
// The WhatsApp texts of the three moments of an order (quote ready, quote
// approved, job done): the templates the shop edits and the record of a
// message queued for the customer.
#include <QList>
#include <QString>

class TDados;

struct TModeloMsgOS {
    int Codigo = 0;
    QString Evento, Descricao, Texto;
    bool Ativo = true;
};
QList<TModeloMsgOS> ModelosMsgOS(TDados& d, bool soAtivos);
// Empty on success, else the refusal (nothing written).
QString GravarModeloMsgOS(TDados& d, const TModeloMsgOS& m);
// The history row of a message queued, in a write of its own: whatever the
// caller has pending on the shared transaction is neither committed nor lost.
void RegistrarWhatsOS(TDados& d, int os, const QString& evento, const QString& numero);
// The logged company's RAZAO (the sender named in the queue).
QString NomeDaEmpresaOS(TDados& d);

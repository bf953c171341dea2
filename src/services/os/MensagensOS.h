#pragma once
// The WhatsApp texts of the three moments of an order (quote ready, quote
// approved, job done): the templates the shop edits and the record of a
// message queued for the customer.
#include <QList>
#include <QString>
#include <memory>

class TConsulta;
class TDados;

struct TModeloMsgOS {
    int Codigo = 0;
    QString Evento, Descricao, Texto;
    // As stored: "S", "N" or empty (null, which counts as active).
    QString Ativo = QStringLiteral("S");
};
QList<TModeloMsgOS> ModelosMsgOS(TDados& d, bool soAtivos);
// Every template with all its columns, in code order (the templates window).
std::unique_ptr<TConsulta> ListarModelosMsgOS(TDados& d);
// Empty on success, else the refusal (nothing written); `m` gets the event
// and description as stored.
QString GravarModeloMsgOS(TDados& d, TModeloMsgOS& m);
// A template's "Ativo" typed: "Sim"/"S" is "S", "Não"/"Nao"/"N" is "N" (any
// case), empty stays empty (stored null); anything else gives `oErro`.
QString AtivoDigitadoMsgOS(const QString& digitado, QString& oErro);
// "Sim" for "S", "Não" for "N", anything else as stored.
QString TextoDoAtivoMsgOS(const QString& gravado);
// The history row of a message queued, in a write of its own: whatever the
// caller has pending on the shared transaction is neither committed nor lost.
void RegistrarWhatsOS(TDados& d, int os, const QString& evento, const QString& numero);
// The logged company's RAZAO (the sender named in the queue).
QString NomeDaEmpresaOS(TDados& d);

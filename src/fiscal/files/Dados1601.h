#pragma once
// The card-payment totals of register 1601 typed by hand (the "Dados 1601"
// tab of the SPED Fiscal form), used when the company's SPED settings say
// it sold by card (IND_CART "S") and register 1601 is typed ("M"). Every
// read, write and the "Limpar Dados" are the current company's only: the
// rows it typed and those of its own runs.
#include "registers/Recusa.h"
#include "platform/base/Decimal.h"

#include <QList>
#include <QPair>
#include <QString>

class TDados;

struct TLinha1601 {
    int Codigo = 0;            // 0 until stored
    QString CodPartIp;         // the acquirer's participant code ("3" + person)
    QString CodPartIt;         // the intermediary's (not written in the file)
    Decimal TotVs{0, 2}, TotIss{0, 2}, TotOutros{0, 2};
};

namespace Dados1601 {
// Whether the tab's grid and "Limpar Dados" are enabled for the company.
bool GradeHabilitada(TDados& dados, int empresa);
// Whether the company's run will write register 1601 (its card setting is
// "S" and it has rows), which counts two more steps of the run.
bool Tem1601(TDados& dados, int empresa);
QList<TLinha1601> Listar(TDados& dados, int empresa);
// The pick list of the acquirer column: ("3" + CODIGO, "3" + CODIGO + " - " + RAZAO)
// of the people marked as payment acquirers.
QList<QPair<QString, QString>> Administradoras(TDados& dados);
// The participant code of a pick-list text: what comes before " - ".
QString CodigoDoParticipante(const QString& texto);
// A typed value ("1.234,56"): refused when not a number, negative or too big.
TRecusa LerValor(const QString& texto, const QString& campo, Decimal& valor);
// Stores a row (a new one draws its code from the generator). Refused: an
// acquirer that is not one, a negative or oversized value; nothing written.
TRecusa Gravar(TDados& dados, int empresa, int usuario, TLinha1601& linha);
// "Limpar Dados": the company's rows only.
void LimparDados(TDados& dados, int empresa);
}

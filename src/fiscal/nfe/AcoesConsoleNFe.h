#pragma once
// The console's actions that send something to the authority about a note
// that already has its number: the correction letter, the voiding of a range
// of numbers and the recovery of a note left in duplicity. Each one tells the
// user what happened, failures included.
#include "platform/base/Decimal.h"

#include <QString>
#include <QStringList>

class TDados;
class TdmNFe;

namespace AcoesConsoleNFe {
// What F5 proposes: the company's series (1 when none), or the selected
// note's number, series, model and year.
struct TFaixaProposta {
    QString modelo = QStringLiteral("55"), serie, faixa;
    int ano = 0;
};
TFaixaProposta FaixaProposta(TDados& dados, int nota, int anoAtual);
// What F7 prints of a stored note.
struct TNotaParaImprimir {
    bool existe = false;
    QString xml, situacao;
    Decimal tribFederal, tribMunicipal, tribEstadual;
};
TNotaParaImprimir NotaParaImprimir(TDados& dados, int nota);
// "Imprimir a NF-e": the choice between the normal DANFE and the simplified
// one (`pergunta` is the card's subtitle), then the print; `normalSo`: the
// situations the normal layout prints ("" any). False when nothing printed.
bool EscolherEImprimir(TDados& dados, int nota, const QString& pergunta, const QStringList& normalSo);
// Why a range cannot be voided: a number already used by a note in
// contingency, authorised or cancelled is a document. Empty when it can.
QString RecusaDaInutilizacao(TDados& dados, const QString& modelo, const QString& serie, int inicial, int final);
// Records the range as voided: an existing note of a number becomes '5', a
// number without a note gets a placeholder row.
void GravarInutilizadas(TDados& dados, const QString& modelo, const QString& serie, int inicial, int final);
// Checks, sends and records; true when the range was voided.
bool Inutilizar(TDados& dados, TdmNFe& dm, int ano, const QString& modelo, const QString& serie, int inicial, int final,
                const QString& justificativa);
// The next correction letter of the note stored, then sent; the outcome is shown.
bool CartaCorrecao(TDados& dados, TdmNFe& dm, int nota, const QString& correcao);
// A note in duplicity taken back when the authority holds it authorised.
bool Recuperar(TDados& dados, TdmNFe& dm, int nota);
}

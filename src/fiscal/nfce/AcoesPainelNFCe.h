#pragma once
// The NFC-e panel's actions on notes that have, or should have, a standing
// at the tax authority, without a window: cancellation with the undoing of
// the sale and the fiscal stock, the marking of a voided number range,
// recovery by consultation, and the rebuilding of a note's rows from the XML
// the authority received.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

class TDados;
class TdmNFe;

namespace AcoesPainelNFCe {
// ---------------------------------------------------------------- cancellation
// After the authority took the cancellation: the sale undone (a failure is
// returned as the reason, the note stays cancelled) and the items back in the
// fiscal stock when they went out. Empty when the sale was undone.
// `documento` names it in the log and the messages ("NFC-e", "CF-e").
QString DepoisDoCancelamento(TDados& dados, int nota, const QString& documento = QStringLiteral("NFC-e"));
// The whole cancellation: the event (raises when refused), then the above.
QString Cancelar(TDados& dados, TdmNFe& dm, int nota, const QString& justificativa);

// ---------------------------------------------------------------- voiding
struct TFaixa {
    QString modelo = QStringLiteral("65"), serie;
    int inicial = 0, final = 0;
};
// Why the range typed on the voiding page cannot go to the authority (a
// series of 1 to 3 digits, numbers of 1 to 999999999); empty when it can.
QString ConferirFaixa(const TFaixa& faixa);
// The numbers of the range whose notes were issued off-line: such a note
// went out printed with its key and must be sent, never voided.
QList<int> NumerosEmContingencia(TDados& dados, const TFaixa& faixa);
// After the authority voided the range, in one write: every number without
// a note gets a placeholder 'I' row ("INUTILIZADA"); a note that never
// reached the authority ('G', 'R') turns 'I' without XML and items; notes
// with a standing ('T', 'C', 'X', 'D') and off-line ones stay as they are.
void MarcarFaixaInutilizada(TDados& dados, const TFaixa& faixa);

// ---------------------------------------------------------------- recovery
// Consults the note's key; true when it was authorised (the row took it).
// With `moverEstoque` the items then leave the fiscal stock, once.
bool Recuperar(TDados& dados, TdmNFe& dm, int nota, bool moverEstoque);

// ---------------------------------------------------------------- repair from the XML
// Rewrites the note's master totals and items from `xml` in one write (an
// XML that cannot be read changes nothing). Each item's TOTAL is its vProd
// less its vDesc. Nothing for a blank XML.
void RegravarItensDoXML(TDados& dados, int nota, const QString& xml);
// Every note of the company in the period, voided ones aside, whose items'
// TOTAL and OUTROS do not add up to its own: rebuilt from its XML. How many.
int CorrigirNotasDivergentes(TDados& dados, int empresa, const QDate& inicio, const QDate& fim);
}  // namespace AcoesPainelNFCe

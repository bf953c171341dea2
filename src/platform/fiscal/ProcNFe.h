#pragma once
// The authorised note as it is kept, printed, mailed and handed over: the
// signed NFe and the authority's protNFe together in one nfeProc
// (procNFe_v4.00.xsd), the note's bytes untouched so its signature holds.
#include <QByteArray>

namespace ProcNFe {
// The nfeProc of a signed note (NFe, or an nfeProc whose note is taken) and
// the protNFe element the authority answered. Raises ErroXml on a document
// that is not a note or a protocol.
QByteArray Montar(const QByteArray& xmlNFe, const QByteArray& protNFe);
// The procEventoNFe kept for an event: the first signed evento of the batch
// sent (envEvento) and the authority's retEvento for it.
QByteArray MontarEvento(const QByteArray& envEvento, const QByteArray& retEvento);
// The ProcInutNFe kept for a voiding (procInutNFe_v4.00.xsd): the signed
// inutNFe sent and the authority's retInutNFe for it.
QByteArray MontarInutilizacao(const QByteArray& inutNFe, const QByteArray& retInutNFe);
// True when the XML is an nfeProc (a note with its protocol).
bool EhProc(const QByteArray& xml);
// The signed NFe alone: of an nfeProc, its note's bytes as they are (so the
// signature holds); any other XML is returned as given.
QByteArray Nota(const QByteArray& xml);
}

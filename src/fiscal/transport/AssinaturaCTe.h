#pragma once
// Schema check and signature of the CT-e and of its events, against the
// official CT-e 4.00 package (<schemas>/cte/PL_CTe_400). The modal group and
// an event's detail are "any" in the main schemas: each is checked against
// its own schema too. Nothing is signed that does not pass.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TCertificadoA1;
typedef struct _xmlDoc xmlDoc;

namespace EsquemaCTe {
QString Pasta(const QString& pastaEsquemas);
// Errors of a CT-e (root CTe) against cte_v4.00.xsd and its road modal.
QStringList ValidarCTe(xmlDoc* doc, const QString& pastaEsquemas, bool assinado = true);
// Errors of a CT-e OS (root CTeOS) against cteOS_v4.00.xsd and its road modal (rodoOS).
QStringList ValidarCTeOS(xmlDoc* doc, const QString& pastaEsquemas, bool assinado = true);
// Errors of an event (root eventoCTe) and of its detail (evCancCTe, evCCeCTe, ...).
QStringList ValidarEvento(xmlDoc* doc, const QString& pastaEsquemas, const QString& xsdDetalhe, bool assinado = true);
}

// The CT-e text signed on infCte (Signature as the last child of CTe).
// Raises ErroEsquema ("Falha na validação do XML pelo schema: ...") before
// signing, ErroAssinatura on a key problem.
QByteArray AssinarCTe(const QByteArray& xml, const TCertificadoA1& certificado, const QString& pastaEsquemas);
// The CT-e OS text signed on infCte, after its schema check (raises as AssinarCTe).
QByteArray AssinarCTeOS(const QByteArray& xml, const TCertificadoA1& certificado, const QString& pastaEsquemas);
// An event text signed on infEvento, checked with its detail schema.
QByteArray AssinarEventoCTe(const QByteArray& xml, const TCertificadoA1& certificado, const QString& pastaEsquemas,
                            const QString& xsdDetalhe);
// A number-range voiding (inutCTe) signed on infInut after its schema check.
QByteArray AssinarInutilizacaoCTe(const QByteArray& xml, const TCertificadoA1& certificado, const QString& pastaEsquemas);

#pragma once
// The DACTE of a road CT-e as this program draws it (A4 portrait, QPainter
// to PDF): issuer, key with its barcode, the QR code, parties, route,
// values and carried documents, and a band for an off-line CT-e and for
// homologation.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The texts the DACTE shows, in drawing order (for the PDF and its checks).
QStringList LinhasDoDACTe(const QByteArray& xmlCTe);
// Writes <pasta>/<key>-cte.pdf and gives its path; raises Excecao on an
// unreadable XML or a folder that cannot be written.
QString GerarDACTe(const QByteArray& xmlCTe, const QString& pasta);

// The printed correction letter of a CT-e, from the authority's answer
// (procEventoCTe): the key, the event's sequence and date, the registration
// protocol, every correction it carries and the conditions of use; a band
// for homologation. The texts in drawing order, and the PDF written as
// <pasta>/<key>-cce<sequence>.pdf (its path). Raises Excecao on an XML that
// is not a registered letter or a folder that cannot be written.
QStringList LinhasDaCCeCTe(const QByteArray& xmlProcEvento);
QString GerarPdfCCeCTe(const QByteArray& xmlProcEvento, const QString& pasta);

#pragma once
// The DAMDFE of a road MDF-e as this program draws it (A4 portrait,
// QPainter to PDF): issuer, key with its barcode, the QR code, route,
// vehicle and driver, totals and carried documents, and a band for an
// off-line manifest and for homologation.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The texts the DAMDFE shows, in drawing order (for the PDF and its checks).
QStringList LinhasDoDAMDFe(const QByteArray& xmlMDFe);
// Writes <pasta>/<key>-mdfe.pdf and gives its path; raises Excecao on an
// unreadable XML or a folder that cannot be written.
QString GerarDAMDFe(const QByteArray& xmlMDFe, const QString& pasta);

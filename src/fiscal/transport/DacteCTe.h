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

#pragma once
// The DACTE OS of a CT-e OS as this program draws it (the page it shares
// with the DACTE and the DAMDFE): issuer, key with its barcode, the QR code,
// the taker, the trip, the charter and the vehicle, values and federal
// taxes, and a band for homologation.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The texts the DACTE OS shows, in drawing order. Raises Excecao for an XML
// that is not a CT-e OS.
QStringList LinhasDoDACTeOS(const QByteArray& xmlCTeOS);
// Writes <pasta>/<key>-cte.pdf and gives its path.
QString GerarDACTeOS(const QByteArray& xmlCTeOS, const QString& pasta);

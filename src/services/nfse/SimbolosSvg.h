#pragma once
// The two machine-readable symbols of the DANFSE page as SVG text, so the
// page stays one self-contained HTML file that prints sharply at any scale:
// the note's 50-digit access key as Code 128 (code set C) and its
// verification link as a QR code. They know nothing of notes.
#include <QString>

namespace SimbolosSvg {
// Empty when the digits are empty or of odd length. A pair that is not a
// number counts as 0.
QString GerarCode128C(const QString& aDigitos, int aLargura, int aAltura);
// Level L, quiet zone of 2 modules; empty when the text, trimmed, is empty
// (or the QR library is missing).
QString GerarQrCodeSvg(const QString& aTexto, int aTamanho);
}

#pragma once
// Code 128 in its numeric subset C (two digits a symbol), the barcode of the
// access key printed on the DANFE.
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace CodigoDeBarras {
// Bar and space widths in modules, starting with a bar: start C, the pairs of
// digits, the check symbol and the stop. Empty when `digitos` is not an even
// number of digits.
std::vector<int> Code128C(const QString& digitos);
// Draws the bars filling `area` (a quiet zone of ten modules each side is
// left inside it). False when the text cannot be encoded.
bool Desenhar(QPainter& p, const QRectF& area, const QString& digitos);
// The module widths of one Code 128 value (0 to 106: bar, space, ...; the
// stop, 106, has seven); empty outside the table.
const char* PadraoCode128(int valor);

// The symbologies of shelf and package labels.
enum class TSimbologia { EAN13, Code39, Code128 };
// Draws `dados` in `area` (quiet zones inside it), with its text under the
// bars when `comTexto`. False, drawing nothing, when the symbology cannot
// carry the text (a wrong EAN-13 check digit, a character Code 39 lacks).
bool DesenharSimbolo(QPainter& p, const QRectF& area, TSimbologia simbologia, const QString& dados, bool comTexto);
// Empty when this computer can draw those symbologies; otherwise the
// operator's text saying why not (the barcode library is missing).
QString MotivoSemSimbolo();
}

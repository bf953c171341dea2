#pragma once
// The FEBRABAN boleto codes: the 44-digit bar code (bank, currency, general
// check digit by modulo 11, due-date factor, value, the bank's 25-digit free
// field), the 47-digit digitable line (three fields checked by modulo 10),
// and the bar code drawn as interleaved 2 of 5.
#include <QDate>
#include <QString>
#include <QVector>
#include <cstdint>

namespace boleto {

// Modulo 10 with weights 2,1,2,1… from the right (digits of products summed):
// 10 − rest, 0 when that is 10.
int Modulo10(const QString& digitos);
// Modulo 11 with weights 2..9 from the right, as the bar code's general check
// digit: 11 − rest, and 1 when that gives 0, 10 or 11.
int Modulo11CodigoBarras(const QString& digitos);
// Modulo 11 with weights 2..`pesoMaximo` from the right: 11 − rest; results
// 10 and 11 give `quandoDezOuOnze` (banks differ on it).
int Modulo11(const QString& digitos, int pesoMaximo, int quandoDezOuOnze);

// The due-date factor: days since 07/10/1997 up to 9999 (21/02/2025); from
// 22/02/2025 it restarts at 1000 and counts on (again every 9000 days).
// Raises for a date before 07/10/1997 or invalid.
int FatorVencimento(const QDate& vencimento);

// The 44-digit code from its parts. `valorCentavos` 0..9,999,999,999;
// `campoLivre` 25 digits. Raises on a malformed part.
QString MontarCodigoBarras(int banco, const QDate& vencimento, int64_t valorCentavos, const QString& campoLivre);
// The 47-digit line of a 44-digit code, and back. Both raise on text that is
// not such a code (length, non-digits, a wrong check digit).
QString LinhaDigitavel(const QString& codigoBarras);
QString CodigoDaLinha(const QString& linhaDigitavel);
// The line grouped for print: "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE".
QString LinhaFormatada(const QString& linhaDigitavel);
// True when the 44 digits carry a right general check digit.
bool CodigoBarrasValido(const QString& codigoBarras);

// Interleaved 2 of 5 with start and stop: bar and space widths (1 narrow,
// 3 wide), bars first. An odd count of digits raises.
QVector<int> Intercalado2de5(const QString& digitos);

// Only ASCII digits (and not empty).
bool SoDigitos(const QString& texto);
// Left-padded with zeros to `largura`; raises when longer or not digits.
QString Zeros(const QString& digitos, int largura, const char* campo);

}  // namespace boleto

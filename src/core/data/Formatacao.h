#pragma once
// Small number and text routines that screens of every subsystem share. Each
// keeps the exact result its callers rely on, including for empty or invalid
// input.
#include "platform/base/Decimal.h"
#include "core/dialogs/Dialogo.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class TCampo;

// `Valor` cut toward zero to 1, 3 or 4 decimals when `casas` is 1, 3 or 4, to 2
// decimals for any other count; 0 when the value does not fit at that scale.
Decimal Truncar(const Decimal& Valor, int casas);

// `Value` rounded half away from zero at `Decimals` decimals.
Decimal TBRound(const Decimal& Value, int Decimals);
// The same for a binary floating value: the scaled value is read through its
// text of 15 significant digits first, so 2.675 at 2 decimals gives 2.68 and
// 1.005 gives 1.01 (the binary value would tip them down). Raises
// std::overflow_error when the result does not fit.
Decimal TBRound(double Value, int Decimals);

// "12.345.678/0001-95" from 14 characters, "123.456.789-09" from 11, cut by
// position; empty for any other length or a blank value.
QString FormataCPFCNPJ(const QString& Valor);

// True when every character is a digit 0 to 9 (true for an empty text).
bool EhNumero(const QString& S);
bool EhSoNumero(const QString& fField);
// True when the text is not empty and every character is a letter A to Z
// (either case; accented letters and blanks give false).
bool EhLetra(const QString& S);
// The text without ",", "-", "." and "/".
QString LimpaString(const QString& str);
// `C` blanks (empty for 0 or less).
QString Spaces(int C);
// Padded with blanks to `Total` characters: on the left when `Lado` is true,
// on the right otherwise; a longer text comes back unchanged.
QString Alinha(const QString& Texto, int Total, bool Lado);
// Only the letters A to Z (either case, upper-cased) and the digits 0 to 9.
QString SoAlfanumericoMaiusculo(const QString& texto);

// Repairs a text whose UTF-8 bytes were read one byte per character in the
// Windows-1252 code page ("CAFÃ‰" -> "CAFÉ"); any other text comes back
// unchanged.
QString RepararUtf8ComoAnsi(const QString& texto);

// Live check of the reason of a cancellation or voiding: the message, its
// level and whether the reason may be sent (15 characters or more, trimmed).
void AvaliarJustificativaSefaz(const QString& texto, TEstadoCampo& estado);

// The version of a file as "%d.%d.%d.%d" (four parts) or "%d.%d", the dots
// removed when asked. Files here carry no version resource: the running
// executable answers with the program's version, any other file "1.0.0".
QString VersaoDoArquivo(const QString& arquivo, bool quatroPartes, bool semPontos);

inline QString SeEntaoTexto(bool condicao, const QString& a, const QString& b) { return condicao ? a : b; }
inline QVariant SeEntaoVariant(bool condicao, const QVariant& a, const QVariant& b) { return condicao ? a : b; }

// The field's trimmed text as an integer; `padrao` when null or not a number.
int InteiroDoCampo(const TCampo& campo, int padrao);

// True when the whole minutes from `Inicio` to `Fim` are at least `tempo` - 2.
bool VerificarDiferencaTempo(const QDateTime& Inicio, const QDateTime& Fim, int tempo);

// Kept for the screens that call them: they always answer an empty text.
inline QString BuscaEstadoDesc(const QString&) { return {}; }
inline QString BuscaEstadoSigla(const QString&) { return {}; }

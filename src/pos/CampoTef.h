#pragma once
// The typed field the card terminal asks for: its kind, its mask ("@" the
// terminal's placeholder, "*" once stored: one typed character; anything
// else literal), the text shown while typing and the answer handed back.
#include <QString>

enum class TTipoCampoTef { tcoString, tcoNumeric, tcoCurrency, tcoAlfa, tcoAlfaNum, tcoDecimal };

// The entry types the terminal states for a field.
enum class TTipoEntradaTef { SomenteLeitura, Numerico, Alfabetico, AlfaNumerico, Outro };

// Currency when the mask holds "R$", "@.@@@,@@" or "@@@@@@,@@"; otherwise by
// the entry type (numeric with "@,@@" is a decimal).
TTipoCampoTef TipoDoCampoTef(const QString& mascara, TTipoEntradaTef entrada);
// "@" turned into "*".
QString MascaraArmazenadaTef(const QString& mascara);
int PosicoesDaMascara(const QString& mascaraArmazenada);
// The typed characters laid into the mask, until either runs out.
QString AplicarMascaraTef(const QString& valor, const QString& mascaraArmazenada);
// Each position up to the shorter of both: the text's character where the
// mask has "*" or where it differs from the mask's.
QString RemoverMascaraTef(const QString& texto, const QString& mascaraArmazenada);
// Money and decimal fields: the digits typed read as cents, shown with a
// decimal comma (money also with "." thousands and "R$ ").
QString TextoDosCentavos(const QString& digitado, bool moeda);
// Their answer: the cents over 100 with a point and two places.
QString RespostaDosCentavos(const QString& digitado);
// Whether a key's character goes into a field of that kind (letters come
// upper-cased through `aceito`).
bool TeclaAceitaTef(TTipoCampoTef tipo, QChar c, QChar& aceito);
// Empty when the answer fits the sizes (0 = no limit); otherwise the warning.
QString RecusaDoTamanhoTef(const QString& resposta, int minimo, int maximo);

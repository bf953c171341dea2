#pragma once
// One line of the Sintegra file (fixed widths, 126 characters), built field
// by field. A numeric field is the value's digits with the decimals implied,
// padded with zeros on the left; a value the field cannot hold (negative, or
// longer than its width) stops the file naming the register, the document and
// the field, instead of losing its sign or shifting the rest of the line.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>

class TLinhaSintegra {
public:
    static constexpr int Largura = 126;

    // `tipo` is "10", "50", "61R"...; `documento` names the source of the line
    // in an error ("NF 123"), empty for the company's registers.
    TLinhaSintegra(const QString& tipo, const QString& documento = {});

    // Alphanumeric: accents removed, cut to the width, spaces on the right.
    TLinhaSintegra& X(const QString& texto, int largura);
    TLinhaSintegra& N(qint64 valor, int largura, const QString& campo);
    // Money, rate or quantity with `casas` implied decimals.
    TLinhaSintegra& N(const Decimal& valor, int largura, int casas, const QString& campo);
    // CNPJ, CEP, telephone: only the digits, zeros on the left.
    TLinhaSintegra& Digitos(const QString& texto, int largura, const QString& campo);
    // aaaammdd; an empty date is eight zeros.
    TLinhaSintegra& Data(const QDate& data);
    TLinhaSintegra& Brancos(int n);

    const QString& Tipo() const { return tipo_; }
    // The finished line; a line that is not 126 characters is a fault.
    QString Texto() const;

private:
    TLinhaSintegra& Numero(const QString& digitos, bool negativo, int largura, const QString& campo,
                           const QString& mostrado);
    QString tipo_;
    QString documento_;
    QString linha_;
};

/*
 * Builds a fixed-width record by appending each field to linha_, so the order of the calls is the
 * order of the columns. Both N overloads and Digitos reduce a value to bare digits and pass it to
 * Numero, which tests sign and width and pads with zeros. Texto hands the line out only when the
 * widths add up to Largura.
 */
#include "platform/fiscal/sintegra/LinhaSintegra.h"

#include "platform/base/TextoAnsi.h"
#include "platform/fiscal/ErroArquivoFiscal.h"

// The type is the first field and is not padded: "50" leaves 124 columns to fill, "61R" leaves
// 123.
TLinhaSintegra::TLinhaSintegra(const QString& tipo, const QString& documento)
    : tipo_(tipo), documento_(documento)
{
    linha_.reserve(Largura);
    linha_ += tipo;
}

TLinhaSintegra& TLinhaSintegra::X(const QString& texto, int largura)
{
    QString t = TextoSemAcentos(texto).left(largura);
    // One space for each character outside printable ASCII keeps the length, and stops a line
    // break inside a name from splitting the record.
    for (QChar& c : t)
        if (c.unicode() < 32 || c.unicode() > 126)
            c = QLatin1Char(' ');
    linha_ += t.leftJustified(largura, QLatin1Char(' '));
    return *this;
}

// Both tests come before the append, so a rejected value leaves linha_ as it was. "1234" in 6
// columns gives "001234"; `mostrado` serves the messages only.
TLinhaSintegra& TLinhaSintegra::Numero(const QString& digitos, bool negativo, int largura, const QString& campo,
                                       const QString& mostrado)
{
    const QString onde = documento_.isEmpty()
                             ? QStringLiteral("Sintegra, registro %1, campo \"%2\"").arg(tipo_, campo)
                             : QStringLiteral("Sintegra, registro %1, documento %2, campo \"%3\"").arg(tipo_, documento_, campo);
    if (negativo)
        throw TErroArquivoFiscal(QStringLiteral("%1: valor negativo (%2) não pode ser informado.").arg(onde, mostrado));
    if (digitos.size() > largura)
        throw TErroArquivoFiscal(QStringLiteral("%1: o valor %2 não cabe em %3 posições.").arg(onde, mostrado).arg(largura));
    linha_ += digitos.rightJustified(largura, QLatin1Char('0'));
    return *this;
}

TLinhaSintegra& TLinhaSintegra::N(qint64 valor, int largura, const QString& campo)
{
    const QString digitos = QString::number(valor < 0 ? -valor : valor);
    return Numero(digitos, valor < 0, largura, campo, QString::number(valor));
}

// The point is dropped, not scaled: "1234.50" becomes "123450". This relies on ParaTexto writing
// exactly `casas` decimals after the rounding.
TLinhaSintegra& TLinhaSintegra::N(const Decimal& valor, int largura, int casas, const QString& campo)
{
    const Decimal v = valor.Arredondado(casas);
    QString texto = v.ParaTexto();
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    QString digitos = texto;
    digitos.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    // Leading zeros of "0.50" are padding, not width.
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return Numero(digitos, negativo, largura, campo, texto);
}

// A text with no digits is not an error: it fills the field with zeros.
TLinhaSintegra& TLinhaSintegra::Digitos(const QString& texto, int largura, const QString& campo)
{
    QString digitos;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return Numero(digitos, false, largura, campo, texto.trimmed());
}

TLinhaSintegra& TLinhaSintegra::Data(const QDate& data)
{
    // Both branches give 8 characters, so a missing date does not shift the later columns.
    linha_ += data.isValid() ? data.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
    return *this;
}

TLinhaSintegra& TLinhaSintegra::Brancos(int n)
{
    linha_ += QString(n, QLatin1Char(' '));
    return *this;
}

QString TLinhaSintegra::Texto() const
{
    if (linha_.size() != Largura)
        throw TErroArquivoFiscal(QStringLiteral("Sintegra, registro %1: a linha tem %2 caracteres; o leiaute pede %3.")
                                     .arg(tipo_).arg(linha_.size()).arg(Largura));
    return linha_;
}

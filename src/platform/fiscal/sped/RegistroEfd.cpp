/*
 * Collects the fields of a register as text already in file format, in the order of the calls,
 * each returning the object so that calls can be chained. `Linha` then joins them behind the
 * register code.
 */
#include "platform/fiscal/sped/RegistroEfd.h"

namespace {
// A field's text may not hold the delimiter nor end the line.
QString Limpo(const QString& valor)
{
    // Characters are swapped one for one, tabs too, so the length of the text does not change.
    QString t = valor;
    for (QChar& c : t)
        if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return t;
}
}

TRegistroEfd& TRegistroEfd::Texto(const QString& valor)
{
    campos_ << Limpo(valor);
    return *this;
}

QString TRegistroEfd::TextoDecimal(const Decimal& valor, int casas)
{
    QString t = valor.Arredondado(casas).ParaTexto();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

TRegistroEfd& TRegistroEfd::Valor(const Decimal& valor, int casas)
{
    campos_ << TextoDecimal(valor, casas);
    return *this;
}

TRegistroEfd& TRegistroEfd::Valor(const std::optional<Decimal>& valor, int casas)
{
    // Absent and zero differ: no value gives an empty field, while zero is written as a number.
    campos_ << (valor ? TextoDecimal(*valor, casas) : QString());
    return *this;
}

TRegistroEfd& TRegistroEfd::Data(const QDate& data)
{
    campos_ << (data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QString());
    return *this;
}

TRegistroEfd& TRegistroEfd::Inteiro(qint64 valor)
{
    campos_ << QString::number(valor);
    return *this;
}

TRegistroEfd& TRegistroEfd::Vazio(int n)
{
    for (int i = 0; i < n; ++i)
        campos_ << QString();
    return *this;
}

QString TRegistroEfd::Linha() const
{
    QString linha;
    linha.reserve(8 + campos_.size() * 8);
    // Each field is followed by its own bar: C990 with 12 gives "|C990|12|", and an empty field
    // shows as two bars together.
    linha += QLatin1Char('|');
    linha += reg_;
    linha += QLatin1Char('|');
    for (const QString& c : campos_) {
        linha += c;
        linha += QLatin1Char('|');
    }
    return linha;
}

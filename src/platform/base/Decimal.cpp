#include "platform/base/Decimal.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace {
using i128 = __int128;

i128 Pot10(int n) {
    i128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

int64_t ParaInt64(i128 v) {
    if (v > INT64_MAX || v < INT64_MIN) throw std::overflow_error("valor decimal fora do limite");
    return static_cast<int64_t>(v);
}

// Divides rounding half away from zero.
i128 DividirArredondando(i128 a, i128 b) {
    i128 q = a / b, r = a % b;
    if (r < 0) r = -r;
    i128 bb = b < 0 ? -b : b;
    if (2 * r >= bb) q += ((a < 0) != (b < 0)) ? -1 : 1;
    return q;
}
}

Decimal Decimal::DeDouble(double v, int escala) {
    // Goes through the shortest text of the double so 1.005 reads as 1.005.
    auto d = Ler(QString::number(v, 'g', 15));
    return d ? d->ComEscala(escala) : Decimal(0, escala);
}

std::optional<Decimal> Decimal::Ler(const QString& bruto) {
    QString t = bruto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const int e = t.indexOf('e', 0, Qt::CaseInsensitive);
    if (e >= 0) {  // scientific notation: mantissa times a power of ten
        bool ok = false;
        const QString textoDoExpoente = t.mid(e + 1);
        const int expoente = textoDoExpoente.toInt(&ok);
        static const QRegularExpression soAscii(QStringLiteral("^[-+]?[0-9]+$"));
        ok = ok && soAscii.match(textoDoExpoente).hasMatch();
        auto mantissa = ok ? Ler(t.left(e)) : std::nullopt;
        if (!mantissa || expoente > 18 || expoente < -36) return std::nullopt;
        if (expoente >= 0)
            return Decimal(ParaInt64(i128(mantissa->m_) * Pot10(expoente)), mantissa->e_);
        const int escala = mantissa->e_ - expoente;
        if (escala <= EscalaMaxima) return Decimal(mantissa->m_, escala);
        return Decimal(ParaInt64(DividirArredondando(mantissa->m_, Pot10(escala - EscalaMaxima))), EscalaMaxima);
    }
    const int virgula = t.lastIndexOf(','), ponto = t.lastIndexOf('.');
    if (virgula >= 0 && ponto >= 0) {
        if (ponto < virgula) t.remove('.'); else t.remove(',');
    } else if (virgula >= 0 && t.count(',') > 1) {
        return std::nullopt;
    }
    t.replace(',', '.');
    bool neg = false;
    int i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) { neg = t[i] == '-'; ++i; }
    i128 m = 0;
    int escala = -1, digitos = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == '.') {
            if (escala >= 0) return std::nullopt;
            escala = 0;
            continue;
        }
        // Only the ASCII digits: another script's digit is not code - '0'.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        if (escala >= EscalaMaxima) continue;  // digits beyond the limit are dropped
        m = m * 10 + (c.unicode() - '0');
        if (m > INT64_MAX) return std::nullopt;
        ++digitos;
        if (escala >= 0) ++escala;
    }
    if (digitos == 0) return std::nullopt;
    return Decimal(static_cast<int64_t>(neg ? -m : m), escala < 0 ? 0 : escala);
}

std::optional<Decimal> Decimal::LerDigitado(const QString& bruto) {
    QString t = bruto.trimmed();
    // "1234", "1234,5", "1234.5" (the keypad's point), ",5", "1.234,56" and
    // "1.234.567" (points grouping thousands); ASCII digits, no exponent. A
    // single point without a comma stays the decimal point ("1.234" kg).
    static const QRegularExpression simples(QStringLiteral("^[-+]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    static const QRegularExpression milhares(QStringLiteral("^[-+]?[0-9]{1,3}(\\.[0-9]{3})+(,[0-9]*)?$"));
    const bool agrupado = t.contains(QLatin1Char(',')) || t.count(QLatin1Char('.')) > 1;
    if (agrupado && milhares.match(t).hasMatch()) {
        t.remove(QLatin1Char('.'));
    } else if (!simples.match(t).hasMatch()) {
        return std::nullopt;
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return Ler(t);
}

double Decimal::ParaDouble() const { return static_cast<double>(m_) / std::pow(10.0, e_); }

QString Decimal::ParaTexto() const {
    const bool neg = m_ < 0;
    i128 a = m_;
    if (neg) a = -a;
    const i128 p = Pot10(e_);
    const int64_t inteiro = static_cast<int64_t>(a / p);
    QString s = QString::number(inteiro);
    if (e_ > 0) s += '.' + QString::number(static_cast<int64_t>(a % p)).rightJustified(e_, '0');
    return neg && m_ != 0 ? '-' + s : s;
}

Decimal Decimal::ComEscala(int escala) const {
    if (escala < 0) escala = 0;
    if (escala > EscalaMaxima) escala = EscalaMaxima;
    if (escala == e_) return *this;
    if (escala > e_) return Decimal(ParaInt64(i128(m_) * Pot10(escala - e_)), escala);
    return Decimal(ParaInt64(DividirArredondando(m_, Pot10(e_ - escala))), escala);
}

Decimal Decimal::Truncado(int casas) const {
    if (casas >= e_) return ComEscala(casas);
    return Decimal(ParaInt64(i128(m_) / Pot10(e_ - casas)), casas);
}

Decimal Decimal::SomaAlinhada(const Decimal& o) const {
    const int e = std::max(e_, o.e_);
    // A zero of fewer digits (a total not yet added to, a value left at its
    // default) adds nothing: the other side is the sum as it stands.
    if (e >= 0 && e <= EscalaMaxima) {
        if (m_ == 0 && e == o.e_) return o;
        if (o.m_ == 0 && e == e_) return *this;
    }
    return Decimal(ParaInt64(i128(ComEscala(e).m_) + o.ComEscala(e).m_), e);
}

Decimal Decimal::operator*(const Decimal& o) const {
    i128 m = i128(m_) * o.m_;
    int e = e_ + o.e_;
    while (e > EscalaMaxima || (e > 0 && (m > INT64_MAX || m < INT64_MIN))) {
        m = DividirArredondando(m, 10);
        --e;
    }
    return Decimal(ParaInt64(m), e);
}

Decimal Decimal::Dividido(const Decimal& o, int escala) const {
    if (o.m_ == 0) throw std::domain_error("divisao por zero");
    // (m_/10^e_) / (o.m_/10^o.e_) at 10^escala = m_ * 10^(escala - e_ + o.e_) / o.m_
    const int k = escala - e_ + o.e_;
    i128 num = m_, den = o.m_;
    if (k >= 0) num *= Pot10(k); else den *= Pot10(-k);
    return Decimal(ParaInt64(DividirArredondando(num, den)), escala);
}

std::strong_ordering Decimal::ComparacaoAlinhada(const Decimal& o) const {
    // Against a zero only the signs count (`v > Decimal()` at every item).
    if (m_ == 0 || o.m_ == 0) return (m_ > 0) - (m_ < 0) <=> (o.m_ > 0) - (o.m_ < 0);
    const int e = std::max(e_, o.e_);
    const i128 a = i128(m_) * Pot10(e - e_), b = i128(o.m_) * Pot10(e - o.e_);
    return a <=> b;
}

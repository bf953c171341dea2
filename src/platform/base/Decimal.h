#pragma once
// Fixed-point decimal for money and quantities: a 64-bit integer mantissa and
// a decimal scale (digits after the point). Never a double on the way to the
// database. Arithmetic keeps the larger scale; products and quotients are
// rounded half away from zero to the scale asked for.
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class Decimal {
public:
    static constexpr int EscalaMaxima = 18;

    constexpr Decimal() = default;
    constexpr Decimal(int64_t mantissa, int escala) : m_(mantissa), e_(escala) {}
    static Decimal DeInteiro(int64_t v) { return Decimal(v, 0); }
    // Rounds half away from zero at the given scale.
    static Decimal DeDouble(double v, int escala);
    // Reads "1234,56", "1234.56", "-0,5", "1.234,56" (a point before a comma
    // is a thousands separator). Empty or invalid text gives nothing.
    // Only ASCII digits; "1e3" (machine text, a double's shortest form) is read.
    static std::optional<Decimal> Ler(const QString& texto);
    // What a user types in a field: the Brazilian forms of ASCII digits only
    // ("12", "12,5", "12.5", "1.234,56"), never an exponent.
    static std::optional<Decimal> LerDigitado(const QString& texto);

    int64_t Mantissa() const { return m_; }
    int Escala() const { return e_; }
    double ParaDouble() const;
    // Plain text with a point as separator, all digits of the scale.
    QString ParaTexto() const;
    // Same value at another scale (rounding half away from zero when fewer digits).
    Decimal ComEscala(int escala) const;
    Decimal Arredondado(int casas) const { return ComEscala(casas); }
    // Drops digits beyond `casas` toward zero.
    Decimal Truncado(int casas) const;
    bool EhZero() const { return m_ == 0; }

    // A sum of one scale (nearly every sum of money) needs no alignment;
    // an overflow goes the long way, which raises it.
    Decimal operator+(const Decimal& o) const {
        int64_t soma;
        if (e_ == o.e_ && e_ >= 0 && e_ <= EscalaMaxima && !__builtin_add_overflow(m_, o.m_, &soma))
            return Decimal(soma, e_);
        return SomaAlinhada(o);
    }
    Decimal operator-(const Decimal& o) const { return *this + (-o); }
    Decimal operator-() const { return Decimal(-m_, e_); }
    // Exact product, brought to at most EscalaMaxima digits.
    Decimal operator*(const Decimal& o) const;
    // Quotient rounded to `escala` digits; throws std::domain_error on zero.
    Decimal Dividido(const Decimal& o, int escala) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

    std::strong_ordering operator<=>(const Decimal& o) const {
        return e_ == o.e_ ? m_ <=> o.m_ : ComparacaoAlinhada(o);
    }
    bool operator==(const Decimal& o) const { return (*this <=> o) == std::strong_ordering::equal; }

private:
    Decimal SomaAlinhada(const Decimal& o) const;
    std::strong_ordering ComparacaoAlinhada(const Decimal& o) const;
    int64_t m_ = 0;
    int e_ = 0;
};

Q_DECLARE_METATYPE(Decimal)

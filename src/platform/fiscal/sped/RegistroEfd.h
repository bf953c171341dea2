#pragma once
// One register (line) of an EFD file, built field by field. The layout's own
// formats are decided here, once: amounts with the decimal comma whatever the
// process's locale, dates as ddmmaaaa, and a text can never break the line
// (a "|" or a line break inside it becomes a space).
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class TRegistroEfd {
public:
    explicit TRegistroEfd(const QString& reg) : reg_(reg) {}

    TRegistroEfd& Texto(const QString& valor);
    // Amount or rate with `casas` decimals and a comma ("1234,50").
    TRegistroEfd& Valor(const Decimal& valor, int casas = 2);
    // An amount that may be missing: an empty field.
    TRegistroEfd& Valor(const std::optional<Decimal>& valor, int casas = 2);
    // ddmmaaaa; an invalid (empty) date leaves the field empty.
    TRegistroEfd& Data(const QDate& data);
    TRegistroEfd& Inteiro(qint64 valor);
    // `n` empty fields.
    TRegistroEfd& Vazio(int n = 1);

    const QString& Reg() const { return reg_; }
    QChar Bloco() const { return reg_.isEmpty() ? QChar() : reg_.at(0); }
    int QuantidadeDeCampos() const { return int(campos_.size()) + 1; }
    // "|REG|campo|...|"
    QString Linha() const;

    // The layout's decimal text of a value (used by the checker too).
    static QString TextoDecimal(const Decimal& valor, int casas);

private:
    QString reg_;
    QStringList campos_;
};

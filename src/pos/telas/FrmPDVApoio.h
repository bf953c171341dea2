#pragma once
// What the till's screen files share: the log area, Brazilian number texts,
// reading the grids' values and whether a footer command is offered. Only the
// files of TFrmPDV include it.
#include "platform/base/Decimal.h"

#include <QLocale>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

namespace ApoioPDV {
inline const QString kPDV = QStringLiteral("PDV");

inline const QLocale& Brasil() {
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}
inline QString Moeda(const Decimal& v) { return Brasil().toString(v.ParaDouble(), 'f', 2); }
inline QString Qtd3(const Decimal& v) {
    QString t = Brasil().toString(v.ParaDouble(), 'f', 3);
    while (t.contains(QLatin1Char(',')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char(','))))
        t.chop(1);
    return t;
}
// A typed number with a decimal comma ("1,5"); nothing when it is not one.
inline std::optional<Decimal> Numero(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::Ler(t);
}

// A value of the grids' models (a Decimal, a number or its text).
inline Decimal DecimalDe(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    if (v.isNull()) return {};
    return Decimal::Ler(v.toString()).value_or(Decimal());
}

// Whether a footer command is offered: the footer may fold a button that does
// not fit into its "Mais" menu, and its key still works.
inline void Ligar(QWidget* b, bool ligado) {
    b->setProperty("ligado", ligado);
    b->setVisible(ligado);
}
inline bool Ligado(const QWidget* b) { return b->property("ligado").toBool(); }
}  // namespace ApoioPDV

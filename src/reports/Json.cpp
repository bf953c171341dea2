#include "reports/Json.h"

#include <cmath>

QString JsonTexto(const QString& texto) {
    QString s;
    s.reserve(texto.size() + 2);
    s += QLatin1Char('"');
    for (const QChar ch : texto) {
        const ushort u = ch.unicode();
        switch (u) {
        case '\b': s += QLatin1String("\\b"); break;
        case '\t': s += QLatin1String("\\t"); break;
        case '\n': s += QLatin1String("\\n"); break;
        case '\f': s += QLatin1String("\\f"); break;
        case '\r': s += QLatin1String("\\r"); break;
        case '"': s += QLatin1String("\\\""); break;
        case '/': s += QLatin1String("\\/"); break;
        case '\\': s += QLatin1String("\\\\"); break;
        default:
            if (u < 32 || u > 126)
                s += QLatin1String("\\u") + QStringLiteral("%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
            else
                s += ch;
        }
    }
    s += QLatin1Char('"');
    return s;
}

QString JsonNumero(const Decimal& valor) {
    QString t = valor.Arredondado(2).ParaTexto();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    if (t == QLatin1String("-0") || t.isEmpty()) t = QStringLiteral("0");
    return t;
}

QString JsonNumero(double valor) {
    if (!std::isfinite(valor)) return QStringLiteral("0");
    return JsonNumero(Decimal::DeDouble(valor, 2));
}

QString JsonData(const QDate& data) {
    return QLatin1Char('"') + data.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('"');
}

Decimal PercentualDaReceita(const Decimal& valor, const Decimal& total) {
    if (total <= Decimal()) return Decimal();
    return (valor * Decimal::DeInteiro(100)).Dividido(total, 4);
}

/*
 * Builds the texts and registration rows for the home cards from plain values, keeping no state of
 * its own.
 */
#include "ui/shell/CardsDoInicio.h"

#include "platform/base/Decimal.h"

#include <QStringList>

// 7 gives "0007", while 12345 keeps its five digits.
QString TextoContagemCard(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

QString TextoValorCard(const Decimal& v) { return v.ComEscala(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(',')); }

// Parts with a count of zero or less are left out: (2, "a"), (0, "b"), (1, "c") give "2 a · 1 c".
QString DicaDoCard(const QList<QPair<int, QString>>& partes) {
    QStringList ditas;
    for (const auto& p : partes)
        if (p.first > 0) ditas << QString::number(p.first) + QLatin1Char(' ') + p.second;
    return ditas.isEmpty() ? QStringLiteral("Nada pendente no mês") : ditas.join(QStringLiteral(" · "));
}

// The name is read as Latin-1 and the caption as UTF-8, so only the caption may hold accented
// literals.
QPair<QString, QString> LinhaDoCard(const char* nome, const char* legenda) {
    return {QString::fromLatin1(nome), QString::fromUtf8(legenda)};
}

TCardRegistrado CardDoInicio(const char* painel, const char* titulo, const char* nome, const QString& item, char16_t glifo,
                             uint32_t cor, QList<QPair<QString, QString>> valores,
                             std::function<void(const TContextoCard&)> carregar) {
    TCardRegistrado c;
    c.painel = QString::fromLatin1(painel);
    c.titulo = QString::fromUtf8(titulo);
    c.nome = QString::fromUtf8(nome);
    c.item = item;
    c.glifo = QString(QChar(glifo));
    c.cor = cor;
    c.valores = std::move(valores);
    c.carregar = std::move(carregar);
    return c;
}

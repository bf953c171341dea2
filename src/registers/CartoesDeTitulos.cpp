#include "registers/CartoesDeTitulos.h"

#include "platform/db/Consulta.h"

#include <QStringList>

TSomasDosCartoes SomarCartoesDeTitulos(TConexao& conexao, const QString& a, const QString& colunaPaga, const char* const cartoes[5],
                                       const QString& de, const QString& onde, const QList<QPair<QString, QVariant>>& parametros,
                                       const QDate& hoje) {
    const QString saldo = QStringLiteral("COALESCE(%1.VL_RESTANTE, 0)").arg(a);
    const QString emAberto = QStringLiteral("COALESCE(%1.SITUACAO, '') <> 'T'").arg(a);
    const QString pago = QStringLiteral("COALESCE(%1.%2, 0)").arg(a, colunaPaga);
    QStringList colunas{QStringLiteral("COUNT(*)"), QStringLiteral("SUM(IIF(%1, %2, 0))").arg(emAberto, saldo),
                        QStringLiteral("SUM(%1)").arg(pago)};
    for (int i = 1; i <= 4; ++i) {
        const QString cond = QLatin1String(cartoes[i]);
        colunas << QStringLiteral("SUM(IIF(%1, 1, 0))").arg(cond)
                << QStringLiteral("SUM(IIF(%1 AND %2, %3, 0))").arg(cond, emAberto, saldo)
                << QStringLiteral("SUM(IIF(%1, %2, 0))").arg(cond, pago);
    }
    TConsulta q(conexao, QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + de + QStringLiteral(" WHERE ") + onde);
    q.Param(QStringLiteral("HOJE")) = hoje;
    for (const auto& [nome, valor] : parametros) q.Param(nome) = valor;
    q.Abrir();
    TSomasDosCartoes s;
    for (int i = 0; i < 5; ++i) {
        s.Quantidade[i] = q.Campo(i * 3).ComoInteiro();
        s.Saldo[i] = q.Campo(i * 3 + 1).EhNulo() ? Decimal(0, 2) : q.Campo(i * 3 + 1).ComoDecimal();
        s.Pago[i] = q.Campo(i * 3 + 2).EhNulo() ? Decimal(0, 2) : q.Campo(i * 3 + 2).ComoDecimal();
    }
    return s;
}

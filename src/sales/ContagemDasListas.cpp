#include "sales/ContagemDasListas.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

#include <QRegularExpression>

namespace ContagemDasListas {
void Vincular(TConsulta& q, int empresa, const TCondicoes& c) {
    q.Param(QStringLiteral("EMPRESA")).ComoInteiro(empresa);
    for (auto it = c.params.begin(); it != c.params.end(); ++it) q.Param(it.key()) = it.value();
}

std::optional<Decimal> ValorDigitado(const QString& texto) {
    static const QRegularExpression re(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    const QString t = texto.trimmed();
    if (!re.match(t).hasMatch()) return std::nullopt;
    return Decimal::Ler(QString(t).replace(',', '.'));
}

TContadores Contar(TDados& d, const std::array<const char*, 5>& cartoes, const QString& total, const QString& deOnde,
                   int empresa, const TCondicoes& c, const QString& area, const QString& evento) {
    TContadores r;
    QString colunas;
    for (size_t i = 0; i < cartoes.size(); ++i)
        colunas += QStringLiteral("%1sum(iif(%2, 1, 0)), sum(iif(%2, coalesce(%3, 0), 0))")
                       .arg(i ? QStringLiteral(", ") : QString(), QLatin1String(cartoes[i]), total);
    try {
        TConsulta q(d.Conexao, QStringLiteral("select ") + colunas + deOnde + c.sql);
        Vincular(q, empresa, c);
        q.Abrir();
        for (int i = 0; i < 5; ++i) {
            r.Quantidade[size_t(i)] = q.Campo(2 * i).ComoInteiro();
            r.Total[size_t(i)] = q.Campo(2 * i + 1).EhNulo() ? 0.0 : q.Campo(2 * i + 1).ComoDouble();
        }
    } catch (const std::exception& e) {
        LogErro(area, evento, MensagemDaExcecao(e));
        return TContadores{};
    }
    return r;
}
}  // namespace ContagemDasListas

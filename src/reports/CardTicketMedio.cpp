#include "reports/CardTicketMedio.h"

#include "core/data/SomasDoMes.h"
#include "platform/db/Consulta.h"

Decimal TTicketMedio::TicketMes() const { return QtdMes == 0 ? Decimal() : VlMes.Dividido(Decimal::DeInteiro(QtdMes), 2); }
Decimal TTicketMedio::TicketAnt() const { return QtdAnt == 0 ? Decimal() : VlAnt.Dividido(Decimal::DeInteiro(QtdAnt), 2); }

TTicketMedio LerTicketMedio(TConexao& c, int empresa, const QDate& hoje) {
    TConsulta q(c, QStringLiteral("SELECT "
                                  "SUM(CASE WHEN DATA_SAIDA >= :DI THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN DATA_SAIDA >= :DI THEN TOTAL ELSE 0 END), "
                                  "SUM(CASE WHEN DATA_SAIDA < :DI THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN DATA_SAIDA < :DI THEN TOTAL ELSE 0 END) "
                                  "FROM VENDAS_MASTER WHERE FKEMPRESA = :EMP AND SITUACAO = 'F' "
                                  "AND DATA_SAIDA BETWEEN :DIANT AND :DF"));
    q.Param(QStringLiteral("DIANT")) = InicioDoMes(hoje).addMonths(-1);
    AbrirDoMes(q, empresa, hoje);
    TTicketMedio t;
    t.QtdMes = InteiroDaSoma(q, 0);
    t.VlMes = ValorDaSoma(q, 1);
    t.QtdAnt = InteiroDaSoma(q, 2);
    t.VlAnt = ValorDaSoma(q, 3);
    return t;
}

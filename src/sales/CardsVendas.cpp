#include "sales/CardsVendas.h"

#include "core/data/SomasDoMes.h"
#include "platform/db/Consulta.h"

TCardVendas LerCardVendas(TConexao& c, int empresa, const QDate& hoje) {
    // One pass over the month's sales gives every figure of the card: on a
    // shop with years of history the month alone is tens of thousands of rows.
    // EXISTS counts a sale once even with both an NFC-e and an NF-e.
    TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN V.SITUACAO = 'F' THEN V.TOTAL ELSE 0 END), "
                                  "SUM(CASE WHEN V.SITUACAO = 'F' THEN V.DESCONTO ELSE 0 END), "
                                  "SUM(CASE WHEN V.SITUACAO = 'C' THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN V.SITUACAO = 'F' AND ("
                                  "EXISTS (SELECT 1 FROM NFCE_MASTER N WHERE N.FK_VENDA = V.CODIGO AND N.SITUACAO = 'T' "
                                  "AND N.DATA_EMISSAO >= :DI) OR "
                                  "EXISTS (SELECT 1 FROM NFE_MASTER E WHERE E.FKVENDA = V.CODIGO AND E.SITUACAO = '2' "
                                  "AND E.DATA_EMISSAO >= :DI)) THEN V.TOTAL ELSE 0 END) "
                                  "FROM VENDAS_MASTER V WHERE V.FKEMPRESA = :EMP AND V.SITUACAO IN ('F', 'C') "
                                  "AND V.DATA_SAIDA BETWEEN :DI AND :DF"));
    AbrirDoMes(q, empresa, hoje);
    TCardVendas r;
    r.Total = ValorDaSoma(q, 0);
    r.Desconto = ValorDaSoma(q, 1);
    r.Canceladas = InteiroDaSoma(q, 2);
    r.Fiscal = ValorDaSoma(q, 3);
    return r;
}

TCardOrcamentos LerCardOrcamentos(TConexao& c, int empresa, const QDate& hoje) {
    TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN SITUACAO = 'A' THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN SITUACAO = 'F' THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN SITUACAO = 'A' AND DATA + COALESCE(VALIDADE, 0) < :HOJE THEN 1 ELSE 0 END) "
                                  "FROM ORCAMENTO WHERE FKEMPRESA = :EMP"));
    q.Param(QStringLiteral("EMP")) = empresa;
    q.Param(QStringLiteral("HOJE")) = hoje;
    q.Abrir();
    return {InteiroDaSoma(q, 0), InteiroDaSoma(q, 1), InteiroDaSoma(q, 2)};
}

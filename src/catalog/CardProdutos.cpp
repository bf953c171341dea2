/*
 * Counts one company's active and inactive products in a single query; a row whose ATIVO is
 * neither S nor N enters neither count.
 */
#include "catalog/CardProdutos.h"

#include "core/data/SomasDoMes.h"
#include "platform/db/Consulta.h"

TCardProdutos LerCardProdutos(TConexao& c, int empresa) {
    TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN ATIVO = 'S' THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN ATIVO = 'N' THEN 1 ELSE 0 END) FROM PRODUTO WHERE EMPRESA = :EMP"));
    q.Param(QStringLiteral("EMP")) = empresa;
    q.Abrir();
    return {InteiroDaSoma(q, 0), InteiroDaSoma(q, 1)};
}

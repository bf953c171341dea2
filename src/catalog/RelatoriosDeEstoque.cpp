/*
 * Builds the SELECT texts of the stock reports; nothing is executed here, and the statements take
 * no parameters. The column aliases are what a reader of the results depends on.
 */
#include "catalog/RelatoriosDeEstoque.h"

namespace {
// Services carry no stock.
const char* const kSemServicos = "coalesce(P.SERVICO, 'N') <> 'S'";
}

// A null stock counts as zero, so it is not negative and stays out.
QString SqlEstoqueNegativo() {
    return QStringLiteral("select P.CODIGO, P.DESCRICAO, coalesce(P.QTD_ATUAL, 0) as QTD_ATUAL, P.PR_VENDA from PRODUTO P "
                          "where coalesce(P.QTD_ATUAL, 0) < 0 and %1 order by P.DESCRICAO")
        .arg(QLatin1String(kSemServicos));
}

// FALTA is the quantity needed to reach the minimum: stock 3 with minimum 10 gives 7, and stock -2
// gives 12. Stock equal to the minimum is not listed.
QString SqlEstoqueMinimo() {
    return QStringLiteral("select P.CODIGO, P.DESCRICAO, coalesce(P.QTD_ATUAL, 0) as QTD_ATUAL, coalesce(P.QTD_MIN, 0) as "
                          "QTD_MIN, coalesce(P.QTD_MIN, 0) - coalesce(P.QTD_ATUAL, 0) as FALTA from PRODUTO P where "
                          "coalesce(P.QTD_ATUAL, 0) < coalesce(P.QTD_MIN, 0) and %1 order by P.DESCRICAO")
        .arg(QLatin1String(kSemServicos));
}

// CONTADO is an empty text column. Active products are listed whatever their stock, services
// included.
QString SqlConferenciaDeEstoque() {
    return QStringLiteral("select P.CODIGO, P.DESCRICAO, coalesce(P.QTD_ATUAL, 0) as QTD_ATUAL, cast('' as varchar(20)) as "
                          "CONTADO from PRODUTO P where P.ATIVO = 'S' order by P.DESCRICAO");
}

// The left joins keep a kit without components, with null component columns. Ordering by code
// after description keeps the rows of two kits with equal names apart.
QString SqlEstoqueComposicao() {
    return QStringLiteral("select P.CODIGO, P.DESCRICAO, coalesce(P.QTD_ATUAL, 0) as QTD_ATUAL, P.PR_VENDA, "
                          "trim(P.CODIGO || ' - ' || P.DESCRICAO) as KIT, I.DESCRICAO as COMPONENTE, C.QUANTIDADE, C.PRECO "
                          "from PRODUTO P left join PRODUTO_COMPOSICAO C on C.FK_PRODUTO = P.CODIGO left join PRODUTO I on "
                          "I.CODIGO = C.ID_PRODUTO where P.COMPOSICAO = 'S' order by P.DESCRICAO, P.CODIGO, I.DESCRICAO");
}

// The inner join leaves out a product marked with a grade but without rows in PRODUTO_GRADE.
QString SqlEstoqueGrade() {
    return QStringLiteral("select P.CODIGO, P.DESCRICAO, trim(P.CODIGO || ' - ' || P.DESCRICAO) as PRODUTO, G.DESCRICAO as "
                          "GRADE, coalesce(G.QTD, 0) as QTD, G.PRECO from PRODUTO P join PRODUTO_GRADE G on G.FK_PRODUTO = "
                          "P.CODIGO where P.GRADE = 'S' order by P.DESCRICAO, P.CODIGO, G.DESCRICAO");
}

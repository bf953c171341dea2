/*
 * Computes the month's figures for the home cards. The orders come from one aggregate query on
 * OS_MASTER; the service invoices come from LerDocumentosDoMes, which receives the table, the
 * value column and one SQL condition per status.
 */
#include "services/CardsServicos.h"

#include "core/data/SomasDoMes.h"
#include "platform/db/Consulta.h"

TCardOS LerCardOS(TConexao& c, int empresa, const QDate& hoje) {
    // Quotes ('O') and blank situations count as open together with 'A', while a cancelled order
    // ('C') enters none of the sums.
    const QString aberta = QStringLiteral("(SITUACAO IS NULL OR SITUACAO IN ('', ' ', 'A', 'O'))");
    TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN ") + aberta + QStringLiteral(" THEN 1 ELSE 0 END), "
                   "SUM(CASE WHEN SITUACAO = 'F' THEN 1 ELSE 0 END), "
                   "SUM(CASE WHEN SITUACAO = 'I' THEN 1 ELSE 0 END), "
                   "SUM(CASE WHEN SITUACAO = 'I' THEN TOTAL_GERAL ELSE 0 END), "
                   "SUM(CASE WHEN ") + aberta + QStringLiteral(" THEN TOTAL_GERAL ELSE 0 END) "
                   "FROM OS_MASTER WHERE FK_EMPRESA = :EMP AND DATA_EMISSAO BETWEEN :DI AND :DF"));
    AbrirDoMes(q, empresa, hoje);
    TCardOS r;
    // The indexes follow the order of the select list, so a new sum belongs at its end.
    r.Abertas = InteiroDaSoma(q, 0);
    r.Concluidas = InteiroDaSoma(q, 1);
    r.Faturadas = InteiroDaSoma(q, 2);
    r.VlFaturado = ValorDaSoma(q, 3);
    r.VlAberto = ValorDaSoma(q, 4);
    return r;
}

TCardDocumentos LerCardNFSe(TConexao& c, int empresa, const QDate& hoje) {
    // "1 = 0" matches no row, which keeps the contingency figure at zero. Situation '3' meets none
    // of these conditions.
    return LerDocumentosDoMes(c,
                              {.tabela = QStringLiteral("NFSE_MASTER"),
                               .valor = QStringLiteral("VALOR_SERVICOS"),
                               .autorizada = QStringLiteral("SITUACAO = '2'"),
                               .contingencia = QStringLiteral("1 = 0"),
                               .pendente = QStringLiteral("(SITUACAO IS NULL OR SITUACAO IN ('', ' ', '1'))"),
                               .rejeitada = QStringLiteral("SITUACAO = '4'"),
                               .comIss = true},
                              empresa, hoje);
}

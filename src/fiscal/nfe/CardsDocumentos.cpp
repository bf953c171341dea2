#include "fiscal/nfe/CardsDocumentos.h"

#include "core/data/SomasDoMes.h"
#include "platform/db/Consulta.h"

TCardDocumentos LerDocumentosDoMes(TConexao& c, const TSituacoesDoDocumento& s, int empresa, const QDate& hoje) {
    auto conta = [](const QString& teste) { return QStringLiteral("SUM(CASE WHEN ") + teste + QStringLiteral(" THEN 1 ELSE 0 END)"); };
    TConsulta q(c, QStringLiteral("SELECT ") + conta(s.autorizada) + QStringLiteral(", SUM(CASE WHEN ") + s.autorizada +
                       QStringLiteral(" THEN ") + s.valor + QStringLiteral(" ELSE 0 END), ") + conta(s.contingencia) +
                       QStringLiteral(", ") + conta(s.pendente) + QStringLiteral(", ") + conta(s.rejeitada) + QStringLiteral(", ") +
                       (s.comIss ? QStringLiteral("SUM(CASE WHEN ") + s.autorizada + QStringLiteral(" THEN VALOR_ISS ELSE 0 END)")
                                 : QStringLiteral("0")) +
                       QStringLiteral(" FROM ") + s.tabela +
                       QStringLiteral(" WHERE FKEMPRESA = :EMP AND DATA_EMISSAO BETWEEN :DI AND :DF") + s.filtro);
    AbrirDoMes(q, empresa, hoje);
    TCardDocumentos r;
    r.Autorizadas = InteiroDaSoma(q, 0);
    r.Valor = ValorDaSoma(q, 1);
    r.Contingencia = InteiroDaSoma(q, 2);
    r.Pendentes = InteiroDaSoma(q, 3);
    r.Rejeitadas = InteiroDaSoma(q, 4);
    if (s.comIss) r.Iss = ValorDaSoma(q, 5);
    return r;
}

TCardDocumentos LerCardNFe(TConexao& c, int empresa, const QDate& hoje) {
    return LerDocumentosDoMes(c,
                              {.tabela = QStringLiteral("NFE_MASTER"),
                               .valor = QStringLiteral("TOTAL"),
                               .autorizada = QStringLiteral("SITUACAO = '2'"),
                               .contingencia = QStringLiteral("SITUACAO = '7'"),
                               .pendente = QStringLiteral("SITUACAO = '1'"),
                               .rejeitada = QStringLiteral("SITUACAO IN ('4', '6')")},
                              empresa, hoje);
}

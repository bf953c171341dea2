#include "registers/CardsCadastros.h"

#include "core/data/SomasDoMes.h"
#include "platform/db/Consulta.h"

TCardPessoas LerCardPessoas(TConexao& c) {
    TConsulta q(c, QStringLiteral("SELECT SUM(CASE WHEN ATIVO = 'S' THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN ATIVO = 'N' THEN 1 ELSE 0 END) FROM PESSOA"));
    q.Abrir();
    return {InteiroDaSoma(q, 0), InteiroDaSoma(q, 1)};
}

TSomasDeContas SomasDeContasDoMes(TConexao& c, const QString& tabela, const QString& filtro, int empresa, const QDate& hoje) {
    TConsulta q(c, QStringLiteral("SELECT "
                                  "SUM(CASE WHEN DTVENCIMENTO = :HOJE THEN COALESCE(VL_RESTANTE, VALOR) ELSE 0 END), "
                                  "SUM(CASE WHEN DTVENCIMENTO BETWEEN :DI AND :DF THEN COALESCE(VL_RESTANTE, VALOR) ELSE 0 END), "
                                  "SUM(CASE WHEN DTVENCIMENTO < :HOJE THEN COALESCE(VL_RESTANTE, VALOR) ELSE 0 END) "
                                  "FROM ") +
                       tabela + QStringLiteral(" WHERE FKEMPRESA = :EMP AND ") + filtro);
    q.Param(QStringLiteral("HOJE")) = hoje;
    AbrirDoMes(q, empresa, hoje);
    return {ValorDaSoma(q, 0), ValorDaSoma(q, 1), ValorDaSoma(q, 2)};
}

TSomasDeContas LerCardContasReceber(TConexao& c, int empresa, const QDate& hoje) {
    return SomasDeContasDoMes(c, QStringLiteral("CRECEBER"), QStringLiteral("SITUACAO <> '' AND SITUACAO <> 'T'"), empresa, hoje);
}

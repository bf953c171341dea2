#include "purchases/entrada/ListaCompras.h"

#include "platform/db/Consulta.h"

QString TextoDaSituacao(const QString& status) {
    const QString s = status.trimmed();
    if (s == QLatin1String("F")) return QStringLiteral("FECHADA");
    if (s == QLatin1String("C")) return QStringLiteral("CANCELADA");
    return QStringLiteral("ABERTA");
}

void PrepararListaCompras(TConsulta& q, const TFiltroCompras& f) {
    QString sql = QStringLiteral(
        "SELECT C.ID, C.DTENTRADA, C.DTEMISSAO, C.NR_NOTA, P.RAZAO AS FORNECEDOR, C.TOTAL, "
        "CASE COALESCE(TRIM(C.STATUS), '') WHEN 'F' THEN 'FECHADA' WHEN 'C' THEN 'CANCELADA' ELSE 'ABERTA' END AS SITUACAO, "
        "CASE WHEN C.LEUXML = 'S' THEN 'XML' ELSE 'Digitada' END AS ORIGEM, C.STATUS "
        "FROM COMPRA C LEFT JOIN PESSOA P ON P.CODIGO = C.FORNECEDOR WHERE C.EMPRESA = :EMPRESA");
    if (f.Inicio.isValid()) sql += QStringLiteral(" AND C.DTENTRADA >= :INICIO");
    if (f.Fim.isValid()) sql += QStringLiteral(" AND C.DTENTRADA <= :FIM");
    if (f.Situacao == QLatin1String("A")) sql += QStringLiteral(" AND COALESCE(TRIM(C.STATUS), '') NOT IN ('F', 'C')");
    else if (!f.Situacao.isEmpty()) sql += QStringLiteral(" AND C.STATUS = :SITUACAO");
    const QString busca = f.Busca.trimmed().toUpper().left(60);
    if (!busca.isEmpty()) sql += QStringLiteral(" AND (UPPER(P.RAZAO) LIKE :BUSCA OR TRIM(C.NR_NOTA) = :NOTA)");
    sql += QStringLiteral(" ORDER BY C.DTENTRADA DESC, C.ID DESC");
    q.DefinirSQL(sql);
    q.Param(QStringLiteral("EMPRESA")).ComoInteiro(f.Empresa);
    if (f.Inicio.isValid()) q.Param(QStringLiteral("INICIO")).ComoData(f.Inicio);
    if (f.Fim.isValid()) q.Param(QStringLiteral("FIM")).ComoData(f.Fim);
    if (!f.Situacao.isEmpty() && f.Situacao != QLatin1String("A")) q.Param(QStringLiteral("SITUACAO")).ComoTexto(f.Situacao);
    if (!busca.isEmpty()) {
        // The search is a bound value: what is typed never becomes SQL.
        QString padrao = busca;
        padrao.replace(QLatin1Char('%'), QString()).replace(QLatin1Char('_'), QString());
        q.Param(QStringLiteral("BUSCA")).ComoTexto(QLatin1Char('%') + padrao + QLatin1Char('%'));
        q.Param(QStringLiteral("NOTA")).ComoTexto(busca);
    }
}

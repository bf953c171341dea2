#include "purchases/entrada/ListaCompras.h"

#include "platform/db/Consulta.h"

QString TextoDaSituacao(const QString& status) {
    const QString s = status.trimmed();
    if (s == QLatin1String("F")) return QStringLiteral("FECHADA");
    if (s == QLatin1String("C")) return QStringLiteral("CANCELADA");
    return QStringLiteral("ABERTA");
}

bool ColunaPesquisavel(int coluna) { return coluna == 0 || (coluna >= 4 && coluna <= 7); }

bool PeriodoPelaEntrada(const TFiltroCompras& f) { return f.Coluna < 0 || f.Coluna == 3; }

namespace {
// The database column each list column sorts by.
const char* const kOrdem[] = {"C.ID", "C.STATUS", "C.DTEMISSAO", "C.DTENTRADA", "C.NR_NOTA", "P.RAZAO", "C.CHAVE", "C.TOTAL"};

bool SoDigitos(const QString& t) {
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The conditions shared by the list, its cards and its total; `comSituacao`
// adds the chosen state. Values are bound by `Vincular`.
QString Condicoes(const TFiltroCompras& f, bool comSituacao) {
    const QString data = PeriodoPelaEntrada(f) ? QStringLiteral("C.DTENTRADA") : QStringLiteral("C.DTEMISSAO");
    QString sql = QStringLiteral(" WHERE C.ID > 0 AND C.EMPRESA = :EMPRESA");
    if (f.Inicio.isValid()) sql += QStringLiteral(" AND %1 >= :INICIO").arg(data);
    if (f.Fim.isValid()) sql += QStringLiteral(" AND %1 <= :FIM").arg(data);
    // The "Aberta" tab is the state 'A' itself: an empty state counts in the
    // ABERTA card but is listed under "Todas" only.
    if (comSituacao && !f.Situacao.isEmpty()) sql += QStringLiteral(" AND C.STATUS = :SITUACAO");
    const QString busca = f.Busca.trimmed().toUpper().left(60);
    if (busca.isEmpty()) return sql;
    switch (f.Coluna) {
    case -1: sql += QStringLiteral(" AND (UPPER(P.RAZAO) LIKE :BUSCA OR TRIM(C.NR_NOTA) = :NOTA)"); break;
    case 0: if (SoDigitos(busca) && busca.size() <= 9) sql += QStringLiteral(" AND C.ID = :NUMERO"); break;
    case 4: if (SoDigitos(busca)) sql += QStringLiteral(" AND C.NR_NOTA STARTING WITH :TEXTO"); break;
    case 5: sql += QStringLiteral(" AND UPPER(P.RAZAO) STARTING WITH :TEXTO"); break;
    case 6: sql += QStringLiteral(" AND C.CHAVE STARTING WITH :TEXTO"); break;
    case 7: if (Decimal::Ler(QString(busca).replace(QLatin1Char(','), QLatin1Char('.')))) sql += QStringLiteral(" AND C.TOTAL >= :VALOR"); break;
    default: break;
    }
    return sql;
}

void Vincular(TConsulta& q, const TFiltroCompras& f, bool comSituacao) {
    q.Param(QStringLiteral("EMPRESA")).ComoInteiro(f.Empresa);
    if (f.Inicio.isValid()) q.Param(QStringLiteral("INICIO")).ComoData(f.Inicio);
    if (f.Fim.isValid()) q.Param(QStringLiteral("FIM")).ComoData(f.Fim);
    if (comSituacao && !f.Situacao.isEmpty()) q.Param(QStringLiteral("SITUACAO")).ComoTexto(f.Situacao);
    const QString busca = f.Busca.trimmed().toUpper().left(60);
    if (busca.isEmpty()) return;
    // Every search is a bound value: what is typed never becomes SQL.
    switch (f.Coluna) {
    case -1: {
        QString padrao = busca;
        padrao.replace(QLatin1Char('%'), QString()).replace(QLatin1Char('_'), QString());
        q.Param(QStringLiteral("BUSCA")).ComoTexto(QLatin1Char('%') + padrao + QLatin1Char('%'));
        q.Param(QStringLiteral("NOTA")).ComoTexto(busca);
        break;
    }
    case 0: if (SoDigitos(busca) && busca.size() <= 9) q.Param(QStringLiteral("NUMERO")).ComoInteiro(busca.toInt()); break;
    case 4: if (SoDigitos(busca)) q.Param(QStringLiteral("TEXTO")).ComoTexto(busca); break;
    case 5:
    case 6: q.Param(QStringLiteral("TEXTO")).ComoTexto(busca); break;
    case 7:
        if (const auto v = Decimal::Ler(QString(busca).replace(QLatin1Char(','), QLatin1Char('.')))) q.Param(QStringLiteral("VALOR")).ComoDecimal(*v);
        break;
    default: break;
    }
}

const QString kDe = QStringLiteral(" FROM COMPRA C LEFT JOIN PESSOA P ON P.CODIGO = C.FORNECEDOR");
}  // namespace

void PrepararListaCompras(TConsulta& q, const TFiltroCompras& f) {
    QString sql = QStringLiteral(
        "SELECT C.ID, "
        "CASE COALESCE(TRIM(C.STATUS), '') WHEN 'F' THEN 'FECHADA' WHEN 'C' THEN 'CANCELADA' ELSE 'ABERTA' END AS SITUACAO, "
        "C.DTEMISSAO, C.DTENTRADA, C.NR_NOTA, P.RAZAO AS FORNECEDOR, C.CHAVE, C.TOTAL, "
        "CASE WHEN C.LEUXML = 'S' THEN 'XML' ELSE 'Digitada' END AS ORIGEM, C.STATUS") + kDe + Condicoes(f, true);
    if (f.Coluna >= 0 && f.Coluna < 8)
        sql += QStringLiteral(" ORDER BY %1%2, C.ID%2").arg(QLatin1String(kOrdem[f.Coluna]), f.Descendente ? QStringLiteral(" DESC") : QString());
    else
        sql += QStringLiteral(" ORDER BY C.DTENTRADA DESC, C.ID DESC");
    q.DefinirSQL(sql);
    Vincular(q, f, true);
}

TContagemCompras ContarCompras(TConexao& c, const TFiltroCompras& f) {
    TContagemCompras r;
    TConsulta q(c, QStringLiteral("SELECT COALESCE(TRIM(C.STATUS), ''), COUNT(*)") + kDe + Condicoes(f, false) +
                       QStringLiteral(" GROUP BY 1"));
    Vincular(q, f, false);
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        const QString s = q.Campo(0).ComoTexto().trimmed();
        const int n = q.Campo(1).ComoInteiro();
        if (s == QLatin1String("F")) r.fechadas += n;
        else if (s == QLatin1String("C")) r.canceladas += n;
        else r.abertas += n;
    }
    TConsulta t(c, QStringLiteral("SELECT COALESCE(SUM(C.TOTAL), 0)") + kDe + Condicoes(f, true));
    Vincular(t, f, true);
    t.Abrir();
    r.total = t.Campo(0).ComoDecimal();
    return r;
}

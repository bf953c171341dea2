#include "reports/dashboard/DashboardTicket.h"

#include "platform/db/Consulta.h"
#include "reports/Json.h"

#include <QRegularExpression>
#include <utility>

namespace {
// "0.####": a point, at most four decimals, no trailing zeros.
QString Numero(const Decimal& v) {
    QString t = v.Arredondado(4).ParaTexto();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t == QLatin1String("-0") || t.isEmpty() ? QStringLiteral("0") : t;
}
QString Valor(const TCampo& c, char tipo) {
    switch (tipo) {
    case 'd': return JsonData(c.ComoData());
    case 'i': return QString::number(c.EhNulo() ? 0 : c.ComoInt64());
    case 'n': return Numero(c.EhNulo() ? Decimal() : c.ComoDecimal());
    default: return JsonTexto(c.ComoTexto().trimmed());
    }
}
}  // namespace

TPeriodoDashboard DefinirPeriodoDashboard(const QString& preset, const QDate& ini, const QDate& fim, const QDate& hoje) {
    TPeriodoDashboard p{preset, QDate(hoje.year(), hoje.month(), 1), hoje, {}, {}};
    if (preset == QLatin1String("hoje")) p.Ini = hoje;
    else if (preset == QLatin1String("ontem")) p.Ini = p.Fim = hoje.addDays(-1);
    else if (preset == QLatin1String("7d")) p.Ini = hoje.addDays(-6);
    else if (preset == QLatin1String("30d")) p.Ini = hoje.addDays(-29);
    else if (preset == QLatin1String("mesant")) {
        p.Ini = p.Ini.addMonths(-1);
        p.Fim = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
    } else if (preset == QLatin1String("livre") && ini.isValid() && fim.isValid()) {
        p.Ini = ini;
        p.Fim = fim;
    } else if (preset != QLatin1String("mes")) {
        p.Preset = QStringLiteral("mes");
    }
    if (p.Ini > p.Fim) std::swap(p.Ini, p.Fim);
    const qint64 n = p.Ini.daysTo(p.Fim) + 1;
    p.FimAnt = p.Ini.addDays(-1);
    p.IniAnt = p.FimAnt.addDays(-n + 1);
    return p;
}

int PassoDaAmostra(int vendas) { return vendas <= 5000 ? 1 : vendas / 5000 + 1; }

TConsulta TDashboardTicket::AbrirConsulta(const QString& sql, int passo) const {
    TConsulta q(FConexao, sql);
    auto data = [&](const char* nome, const QDate& d) {
        if (sql.contains(QRegularExpression(QStringLiteral(":%1\\b").arg(QLatin1String(nome)))))
            q.Param(QString::fromLatin1(nome)).ComoData(d);
    };
    q.Param(QStringLiteral("EMP")).ComoInteiro(FEmpresa);
    data("DI", FPeriodo.Ini);
    data("DF", FPeriodo.Fim);
    data("DIANT", FPeriodo.IniAnt);
    data("DFANT", FPeriodo.FimAnt);
    if (passo > 0) q.Param(QStringLiteral("K")).ComoInteiro(passo);
    q.Abrir();
    return q;
}

void TDashboardTicket::EscreverLista(QString& s, const char* chave, std::initializer_list<TCampoJson> campos, const char* sql) const {
    s += QLatin1Char(',') + QLatin1String(chave) + QStringLiteral(":[");
    TConsulta q = AbrirConsulta(QString::fromUtf8(sql));
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        if (q.LinhaAtual() > 0) s += QLatin1Char(',');
        s += QLatin1Char('{');
        bool primeiro = true;
        for (const TCampoJson& c : campos) {
            if (!primeiro) s += QLatin1Char(',');
            primeiro = false;
            s += QLatin1String(c.Nome) + QLatin1Char(':') + Valor(q.Campo(QString::fromLatin1(c.Coluna)), c.Tipo);
        }
        s += QLatin1Char('}');
    }
    s += QLatin1Char(']');
}

QString TDashboardTicket::Json(const QDateTime& agora) const {
    QString s;
    s.reserve(65536);
    s += QStringLiteral("{empresa:") + JsonTexto(FRazao) + QStringLiteral(",ini:") + JsonData(FPeriodo.Ini) + QStringLiteral(",fim:") +
         JsonData(FPeriodo.Fim) + QStringLiteral(",iniAnt:") + JsonData(FPeriodo.IniAnt) + QStringLiteral(",fimAnt:") +
         JsonData(FPeriodo.FimAnt) + QStringLiteral(",preset:") + JsonTexto(FPeriodo.Preset) + QStringLiteral(",geradoEm:") +
         JsonTexto(agora.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    TConsulta r = AbrirConsulta(QStringLiteral(
        "SELECT SUM(CASE WHEN v.DATA_SAIDA BETWEEN :DI AND :DF THEN 1 ELSE 0 END) AS QTD, "
        "COALESCE(SUM(CASE WHEN v.DATA_SAIDA BETWEEN :DI AND :DF THEN v.TOTAL ELSE 0 END), 0) AS VL, "
        "COALESCE(SUM(CASE WHEN v.DATA_SAIDA BETWEEN :DI AND :DF THEN v.DESCONTO ELSE 0 END), 0) AS DESCTO, "
        "COUNT(DISTINCT CASE WHEN v.DATA_SAIDA BETWEEN :DI AND :DF THEN v.DATA_SAIDA END) AS DIAS, "
        "SUM(CASE WHEN v.DATA_SAIDA BETWEEN :DI AND :DF AND v.HORA IS NULL THEN 1 ELSE 0 END) AS SEMHORA, "
        "SUM(CASE WHEN v.DATA_SAIDA BETWEEN :DIANT AND :DFANT THEN 1 ELSE 0 END) AS QTDANT, "
        "COALESCE(SUM(CASE WHEN v.DATA_SAIDA BETWEEN :DIANT AND :DFANT THEN v.TOTAL ELSE 0 END), 0) AS VLANT "
        "FROM VENDAS_MASTER v WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DIANT AND :DF"));
    const int qtd = r.Campo(QStringLiteral("QTD")).EhNulo() ? 0 : r.Campo(QStringLiteral("QTD")).ComoInteiro();
    s += QStringLiteral(",resumo:{qtd:") + QString::number(qtd) + QStringLiteral(",vl:") + Valor(r.Campo(QStringLiteral("VL")), 'n') +
         QStringLiteral(",desc:") + Valor(r.Campo(QStringLiteral("DESCTO")), 'n') + QStringLiteral(",dias:") +
         Valor(r.Campo(QStringLiteral("DIAS")), 'i') + QStringLiteral(",semHora:") + Valor(r.Campo(QStringLiteral("SEMHORA")), 'i') +
         QStringLiteral(",qtdAnt:") + Valor(r.Campo(QStringLiteral("QTDANT")), 'i') + QStringLiteral(",vlAnt:") +
         Valor(r.Campo(QStringLiteral("VLANT")), 'n');
    TConsulta it = AbrirConsulta(QStringLiteral(
        "SELECT COALESCE(SUM(CASE WHEN v.DATA_SAIDA BETWEEN :DI AND :DF THEN d.QTD ELSE 0 END), 0) AS ITENS, "
        "COALESCE(SUM(CASE WHEN v.DATA_SAIDA BETWEEN :DIANT AND :DFANT THEN d.QTD ELSE 0 END), 0) AS ITENSANT "
        "FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v ON v.CODIGO = d.FKVENDA WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' "
        "AND d.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DIANT AND :DF"));
    s += QStringLiteral(",itens:") + Valor(it.Campo(QStringLiteral("ITENS")), 'n') + QStringLiteral(",itensAnt:") +
         Valor(it.Campo(QStringLiteral("ITENSANT")), 'n');
    TConsulta c = AbrirConsulta(QStringLiteral("SELECT COUNT(*) AS N FROM VENDAS_MASTER v WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'C' "
                                               "AND v.DATA_SAIDA BETWEEN :DI AND :DF"));
    s += QStringLiteral(",canc:") + Valor(c.Campo(QStringLiteral("N")), 'i') + QLatin1Char('}');
    const char* const horas = "SELECT EXTRACT(HOUR FROM v.HORA) AS H, COUNT(*) AS Q, COALESCE(SUM(v.TOTAL), 0) AS V FROM VENDAS_MASTER v WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF AND v.HORA IS NOT NULL GROUP BY 1 ORDER BY 1";
    EscreverLista(s, "horas", {{"h", "H", 'i'}, {"q", "Q", 'i'}, {"v", "V", 'n'}}, horas);
    const char* const mapa = "SELECT EXTRACT(WEEKDAY FROM v.DATA_SAIDA) AS D, EXTRACT(HOUR FROM v.HORA) AS H, COUNT(*) AS Q, "
                            "COALESCE(SUM(v.TOTAL), 0) AS V FROM VENDAS_MASTER v WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF AND v.HORA IS NOT NULL GROUP BY 1, 2";
    EscreverLista(s, "mapa", {{"d", "D", 'i'}, {"h", "H", 'i'}, {"q", "Q", 'i'}, {"v", "V", 'n'}}, mapa);
    const char* const semana = "SELECT EXTRACT(WEEKDAY FROM v.DATA_SAIDA) AS D, COUNT(*) AS Q, COALESCE(SUM(v.TOTAL), 0) AS V "
                              "FROM VENDAS_MASTER v WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF GROUP BY 1 ORDER BY 1";
    EscreverLista(s, "semana", {{"d", "D", 'i'}, {"q", "Q", 'i'}, {"v", "V", 'n'}}, semana);
    const char* const dias = "SELECT v.DATA_SAIDA AS D, COUNT(*) AS Q, COALESCE(SUM(v.TOTAL), 0) AS V FROM VENDAS_MASTER v WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF GROUP BY 1 ORDER BY 1";
    EscreverLista(s, "dias", {{"d", "D", 'd'}, {"q", "Q", 'i'}, {"v", "V", 'n'}}, dias);
    s += QStringLiteral(",tickets:[");
    TConsulta t = AbrirConsulta(QStringLiteral("SELECT x.T FROM (SELECT v.TOTAL AS T, ROW_NUMBER() OVER (ORDER BY v.TOTAL) AS RN "
                                               "FROM VENDAS_MASTER v WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF) x WHERE MOD(x.RN, :K) = 0 ORDER BY x.T"),
                                PassoDaAmostra(qtd));
    for (t.Primeiro(); !t.Eof(); t.Proximo()) {
        if (t.LinhaAtual() > 0) s += QLatin1Char(',');
        s += Valor(t.Campo(0), 'n');
    }
    s += QLatin1Char(']');
    // Payments net of change, each sale once per method; fixed point, never a double.
    EscreverLista(s, "formas", {{"n", "N", 't'}, {"q", "Q", 'i'}, {"v", "V", 'n'}},
                  "SELECT fpg.DESCRICAO AS N, COUNT(DISTINCT vf.VENDAS_MASTER) AS Q, COALESCE(SUM(vf.VALOR - COALESCE(vf.TROCO, 0)), 0) AS V "
                  "FROM VENDAS_MASTER vm JOIN VENDAS_FPG vf ON vf.VENDAS_MASTER = vm.CODIGO LEFT JOIN FORMA_PAGAMENTO fpg "
                  "ON fpg.CODIGO = vf.ID_FORMA WHERE vm.FKEMPRESA = :EMP AND vm.SITUACAO = 'F' AND vm.DATA_SAIDA BETWEEN :DI AND :DF "
                  "AND vf.SITUACAO = 'F' AND vf.TIPO <> 'T' AND vf.VALOR > COALESCE(vf.TROCO, 0) GROUP BY 1 ORDER BY 3 DESC");
    const char* const canais = "SELECT COALESCE(v.TELA, 'PDV') AS N, COUNT(*) AS Q, COALESCE(SUM(v.TOTAL), 0) AS V FROM VENDAS_MASTER v "
                              "WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF GROUP BY 1 ORDER BY 3 DESC";
    EscreverLista(s, "canais", {{"n", "N", 't'}, {"q", "Q", 'i'}, {"v", "V", 'n'}}, canais);
    const char* const produtos = "SELECT FIRST 12 p.DESCRICAO AS N, COALESCE(SUM(d.QTD), 0) AS Q, COALESCE(SUM(d.TOTAL), 0) AS V, "
                                "COUNT(DISTINCT d.FKVENDA) AS NV FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v ON v.CODIGO = d.FKVENDA "
                                "LEFT JOIN PRODUTO p ON p.CODIGO = d.ID_PRODUTO WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF AND d.SITUACAO = 'F' GROUP BY 1 ORDER BY 3 DESC";
    EscreverLista(s, "produtos", {{"n", "N", 't'}, {"q", "Q", 'n'}, {"v", "V", 'n'}, {"nv", "NV", 'i'}}, produtos);
    const char* const vendedores = "SELECT FIRST 10 COALESCE(ve.NOME, 'Sem vendedor') AS N, COUNT(*) AS Q, COALESCE(SUM(v.TOTAL), 0) AS V "
                                  "FROM VENDAS_MASTER v LEFT JOIN VENDEDORES ve ON ve.CODIGO = v.FK_VENDEDOR WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF GROUP BY 1 ORDER BY 3 DESC";
    EscreverLista(s, "vendedores", {{"n", "N", 't'}, {"q", "Q", 'i'}, {"v", "V", 'n'}}, vendedores);
    s += QLatin1Char('}');
    return s;
}

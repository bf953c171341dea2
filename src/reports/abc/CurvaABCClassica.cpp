#include "reports/abc/CurvaABCClassica.h"

#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/db/UnidadeDeEscrita.h"

#include <vector>

namespace {
const QString Area = QStringLiteral("CurvaABC");

struct TVendido {
    int Produto = 0;
    Decimal Qtd, Total;
};

std::vector<TVendido> LerVendas(TConexao& conexao, int empresa, const QDate& ini, const QDate& fim, TTransacao& tr) {
    // Every company: no company condition (a code range would leave some out).
    TConsulta q(conexao, empresa > 0
        ? QStringLiteral(
              "SELECT d.ID_PRODUTO, SUM(d.QTD), SUM(d.TOTAL) FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v ON v.CODIGO = d.FKVENDA "
              "WHERE v.SITUACAO NOT IN ('A', 'C') AND v.DATA_EMISSAO BETWEEN :DI AND :DF AND v.FKEMPRESA = :EMP "
              "GROUP BY d.ID_PRODUTO ORDER BY 3 DESC, 1")
        : QStringLiteral(
              "SELECT d.ID_PRODUTO, SUM(d.QTD), SUM(d.TOTAL) FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v ON v.CODIGO = d.FKVENDA "
              "WHERE v.SITUACAO NOT IN ('A', 'C') AND v.DATA_EMISSAO BETWEEN :DI AND :DF "
              "GROUP BY d.ID_PRODUTO ORDER BY 3 DESC, 1"), &tr);
    q.Param(QStringLiteral("DI")).ComoData(ini);
    q.Param(QStringLiteral("DF")).ComoData(fim);
    if (empresa > 0) q.Param(QStringLiteral("EMP")).ComoInteiro(empresa);
    q.Abrir();
    std::vector<TVendido> r;
    for (; !q.Eof(); q.Proximo())
        r.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).EhNulo() ? Decimal() : q.Campo(1).ComoDecimal(),
                     q.Campo(2).EhNulo() ? Decimal() : q.Campo(2).ComoDecimal()});
    return r;
}

int NovaExecucao(TConexao& conexao, TTransacao& tr) {
    TConsulta q(conexao, QStringLiteral("SELECT GEN_ID(GEN_CURVA_ABC_EXECUCAO, 1) FROM RDB$DATABASE"), &tr);
    q.Abrir();
    return q.Campo(0).ComoInteiro();
}
}  // namespace

QChar ClasseDaCurvaClassica(const Decimal& percentual) {
    if (percentual <= Decimal::DeInteiro(80)) return QLatin1Char('A');
    if (percentual <= Decimal::DeInteiro(95)) return QLatin1Char('B');
    return QLatin1Char('C');
}

QString ParametroDaCurvaClassica(bool comPeriodo, const QDate& ini, const QDate& fim) {
    if (!comPeriodo) return QStringLiteral("TODOS");
    return QStringLiteral("PERÍODO DE %1 ATÉ %2").arg(ini.toString(QStringLiteral("dd/MM/yyyy")), fim.toString(QStringLiteral("dd/MM/yyyy")));
}

int TCurvaABCClassica::Gerar(int empresa, const QDate& ini, const QDate& fim) {
    TTransacao tr(FConexao);
    TUnidadeDeEscrita escrita(tr);
    const std::vector<TVendido> vendas = LerVendas(FConexao, empresa, ini, fim, tr);
    Decimal total;
    for (const TVendido& v : vendas) total += v.Total;
    FExecucao = NovaExecucao(FConexao, tr);
    TConsulta ins(FConexao, QStringLiteral("INSERT INTO CURVA_ABC (EXECUCAO, ID_PRODUTO, QTD, TOTAL, PERCENTUAL, CURVA) "
                                           "VALUES (:E, :P, :Q, :T, :PC, :C)"), &tr);
    Decimal acumulado;
    for (const TVendido& v : vendas) {
        acumulado += v.Total;
        const Decimal percentual =
            total > Decimal() ? (acumulado * Decimal::DeInteiro(100)).Dividido(total, 2) : Decimal();
        ins.Param(QStringLiteral("E")).ComoInteiro(FExecucao);
        ins.Param(QStringLiteral("P")).ComoInteiro(v.Produto);
        ins.Param(QStringLiteral("Q")).ComoDecimal(v.Qtd.Arredondado(2));
        ins.Param(QStringLiteral("T")).ComoDecimal(v.Total.Arredondado(2));
        ins.Param(QStringLiteral("PC")).ComoDecimal(percentual);
        ins.Param(QStringLiteral("C")).ComoTexto(QString(ClasseDaCurvaClassica(percentual)));
        ins.Executar();
    }
    escrita.Confirmar();
    FLinhas = static_cast<int>(vendas.size());
    LogInfo(Area, QStringLiteral("curva abc impressa gerada"),
            QStringLiteral("execucao %1: %2 produto(s), empresa %3").arg(FExecucao).arg(FLinhas).arg(empresa));
    return FExecucao;
}

TConsulta TCurvaABCClassica::Ler() const {
    TConsulta q(FConexao, QStringLiteral(
        "SELECT c.ID_PRODUTO, CAST(p.DESCRICAO AS VARCHAR(100)) AS DESCRICAO, c.QTD, c.TOTAL, c.PERCENTUAL, c.CURVA, c.FKEMPRESA "
        "FROM CURVA_ABC c LEFT JOIN PRODUTO p ON p.CODIGO = c.ID_PRODUTO WHERE c.EXECUCAO = :E ORDER BY c.CURVA, c.TOTAL DESC"));
    q.Param(QStringLiteral("E")).ComoInteiro(FExecucao);
    q.Abrir();
    return q;
}

void TCurvaABCClassica::Descartar() {
    if (FExecucao <= 0) return;
    TTransacao tr(FConexao);
    TUnidadeDeEscrita escrita(tr);
    TConsulta q(FConexao, QStringLiteral("DELETE FROM CURVA_ABC WHERE EXECUCAO = :E"), &tr);
    q.Param(QStringLiteral("E")).ComoInteiro(FExecucao);
    q.Executar();
    escrita.Confirmar();
}

std::vector<std::pair<int, QString>> EmpresasDaCurvaClassica(TConexao& conexao) {
    std::vector<std::pair<int, QString>> r{{0, QStringLiteral("<todas as empresas>")}};
    TConsulta q(conexao, QStringLiteral("SELECT CODIGO, FANTASIA FROM EMPRESA ORDER BY CODIGO"));
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) r.emplace_back(q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto());
    return r;
}

#include "reports/dre/AuditorDRE.h"
#include "reports/dre/CondicoesAuditoriaDRE.h"

#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/db/UnidadeDeEscrita.h"

#include <functional>

using namespace CondicoesAuditoriaDRE;

namespace {
const QString Area = QStringLiteral("AuditoriaDRE");

QString Custo(const Decimal& v) {
    QString t = v.Arredondado(4).ParaTexto();
    const int ponto = t.indexOf(QLatin1Char('.'));
    if (ponto < 0) return t + QStringLiteral(".00");
    while (t.size() > ponto + 3 && t.endsWith(QLatin1Char('0'))) t.chop(1);
    while (t.size() < ponto + 3) t += QLatin1Char('0');
    return t;
}
}  // namespace

void TAuditorDRE::PeriodoPadrao(QDate& ini, QDate& fim) {
    fim = Relogio::Agora().date();
    ini = QDate(fim.year(), 1, 1);
}

TContagemAuditoria TAuditorDRE::Contar(const QString& sql) const {
    TConsulta q(FConexao, sql);
    if (sql.contains(QLatin1String(":EMP"))) q.Param(QStringLiteral("EMP")).ComoInteiro(FEmpresa);
    if (sql.contains(QLatin1String(":DI"))) {
        QDate ini, fim;
        PeriodoPadrao(ini, fim);
        q.Param(QStringLiteral("DI")).ComoData(ini);
        q.Param(QStringLiteral("DF")).ComoData(fim);
    }
    q.Abrir();
    TContagemAuditoria r;
    r.Qtd = q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoInteiro();
    r.Valor = q.Campo(1).EhNulo() ? Decimal() : q.Campo(1).ComoDecimal();
    return r;
}

TContagemAuditoria TAuditorDRE::ContarDevolucoes() const {
    return Contar(QStringLiteral("SELECT COUNT(*), SUM(c.SAIDA) FROM CAIXA c WHERE c.EMPRESA = :EMP AND %1").arg(QLatin1String(DevolucoesEmDespesa)));
}

TContagemAuditoria TAuditorDRE::ContarTitulos() const {
    return Contar(QStringLiteral("SELECT COUNT(*), SUM(t.VALOR) FROM CPAGAR t WHERE %1").arg(QLatin1String(TitulosSemConta)));
}

TContagemAuditoria TAuditorDRE::ContarProdutos() const {
    return Contar(QStringLiteral(
        "SELECT COUNT(DISTINCT d.ID_PRODUTO), SUM(d.TOTAL) FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v ON v.CODIGO = d.FKVENDA "
        "LEFT JOIN PRODUTO p ON p.CODIGO = d.ID_PRODUTO WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND d.SITUACAO = 'F' "
        "AND COALESCE(p.PR_CUSTO, 0) = 0 AND COALESCE(d.PR_CUSTO, 0) = 0"));
}

TContagemAuditoria TAuditorDRE::ContarContas() const {
    return Contar(QStringLiteral(
        "SELECT COUNT(*), SUM((SELECT SUM(t.VALOR) FROM CPAGAR t WHERE t.FK_PLANO = pl.CODIGO AND t.FKEMPRESA = :EMP)) "
        "FROM PLANO pl WHERE (pl.FKEMPRESA = :EMP OR pl.FKEMPRESA IS NULL) AND COALESCE(TRIM(pl.GRUPO_DRE), '') = ''"));
}

TContagemAuditoria TAuditorDRE::ContarCustoIrreal() const {
    return Contar(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM PRODUTO p WHERE p.PR_CUSTO > 0 AND p.PR_VENDA > 0 AND p.PR_CUSTO > 10 * p.PR_VENDA), "
        "(SELECT SUM(d.QTD * p.PR_CUSTO) FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v ON v.CODIGO = d.FKVENDA "
        "JOIN PRODUTO p ON p.CODIGO = d.ID_PRODUTO WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND d.SITUACAO = 'F' "
        "AND v.DATA_SAIDA BETWEEN :DI AND :DF AND COALESCE(d.PR_CUSTO, 0) = 0 AND p.PR_CUSTO > 0 AND p.PR_VENDA > 0 "
        "AND p.PR_CUSTO > 10 * p.PR_VENDA) FROM RDB$DATABASE"));
}

TContagemAuditoria TAuditorDRE::ContarNfceOrfas() const {
    return Contar(QStringLiteral("SELECT COUNT(*), SUM(n.TOTAL) FROM NFCE_MASTER n JOIN VENDAS_MASTER v ON v.CODIGO = n.FK_VENDA "
                                 "WHERE n.FKEMPRESA = :EMP AND n.SITUACAO = 'T' AND n.NUMERO > 0 AND v.SITUACAO = 'C'"));
}

int TAuditorDRE::ContaDestinoDevolucao() const {
    TConsulta q(FConexao, QStringLiteral("SELECT MIN(CODIGO) FROM PLANO WHERE UPPER(DESCRICAO) STARTING WITH 'DEVOLU'"));
    q.Abrir();
    return q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoInteiro();
}

int TAuditorDRE::Escrever(const QString& evento, const QString& sql, const std::function<void(TConsulta&)>& parametros) {
    TTransacao tr(FConexao);
    try {
        TUnidadeDeEscrita escrita(tr);
        TConsulta q(FConexao, sql, &tr);
        if (sql.contains(QLatin1String(":EMP"))) q.Param(QStringLiteral("EMP")).ComoInteiro(FEmpresa);
        parametros(q);
        q.Executar();
        const int n = q.RegistrosAfetados();
        escrita.Confirmar();
        return n;
    } catch (const std::exception& e) {
        LogErro(Area, evento, QString::fromUtf8(e.what()));
        throw;
    }
}

int TAuditorDRE::CorrigirDevolucoes() {
    const QDateTime inicio = LogInicio(Area, QStringLiteral("corrigir devolucoes"));
    const int conta = ContaDestinoDevolucao();
    if (conta <= 0) {
        LogErro(Area, QStringLiteral("corrigir devolucoes"), QStringLiteral("sem conta de devolucao"));
        throw std::runtime_error("Nao existe conta de DEVOLUCAO no plano de contas. Cadastre uma antes de corrigir.");
    }
    const int n = Escrever(QStringLiteral("corrigir devolucoes"),
                           QStringLiteral("UPDATE CAIXA c SET c.FKPLANO = :CONTA WHERE c.EMPRESA = :EMP AND %1").arg(QLatin1String(DevolucoesEmDespesa)),
                           [conta](TConsulta& q) { q.Param(QStringLiteral("CONTA")).ComoInteiro(conta); });
    LogInfo(Area, QStringLiteral("devolucoes reclassificadas"), QStringLiteral("%1 lancamento(s) para a conta %2").arg(n).arg(conta));
    LogFim(Area, QStringLiteral("corrigir devolucoes"), {}, inicio);
    return n;
}

bool TAuditorDRE::ClassificarTitulo(int titulo, int conta) {
    if (titulo <= 0 || conta <= 0) return false;
    const int n = Escrever(QStringLiteral("classificar titulo"),
                           QStringLiteral("UPDATE CPAGAR SET FK_PLANO = :CONTA WHERE CODIGO = :T AND COALESCE(FK_PLANO, 0) = 0"),
                           [&](TConsulta& q) {
                               q.Param(QStringLiteral("CONTA")).ComoInteiro(conta);
                               q.Param(QStringLiteral("T")).ComoInteiro(titulo);
                           });
    if (n > 0) LogInfo(Area, QStringLiteral("titulo classificado"), QStringLiteral("titulo %1 -> conta %2").arg(titulo).arg(conta));
    return n > 0;
}

int TAuditorDRE::ClassificarPorFornecedor(int fornecedor, int conta) {
    if (conta <= 0) return 0;
    const int n = Escrever(QStringLiteral("classificar por fornecedor"),
                           QStringLiteral("UPDATE CPAGAR t SET t.FK_PLANO = :CONTA WHERE COALESCE(t.FKFORNECE, 0) = :F AND %1")
                               .arg(QLatin1String(TitulosSemConta)),
                           [&](TConsulta& q) {
                               q.Param(QStringLiteral("CONTA")).ComoInteiro(conta);
                               q.Param(QStringLiteral("F")).ComoInteiro(fornecedor);
                           });
    LogInfo(Area, QStringLiteral("titulos do fornecedor classificados"),
            QStringLiteral("%1 titulo(s) do fornecedor %2 -> conta %3").arg(n).arg(fornecedor).arg(conta));
    return n;
}

bool TAuditorDRE::GravarCustoProduto(int produto, const Decimal& custo) {
    if (produto <= 0 || custo <= Decimal()) return false;
    const int n = Escrever(QStringLiteral("gravar custo"),
                           QStringLiteral("UPDATE PRODUTO SET PR_CUSTO = :C WHERE CODIGO = :P AND COALESCE(PR_CUSTO, 0) = 0"),
                           [&](TConsulta& q) {
                               q.Param(QStringLiteral("C")).ComoDecimal(custo);
                               q.Param(QStringLiteral("P")).ComoInteiro(produto);
                           });
    if (n > 0) LogInfo(Area, QStringLiteral("custo gravado"), QStringLiteral("produto %1 -> %2").arg(produto).arg(Custo(custo)));
    return n > 0;
}

int TAuditorDRE::AplicarCustosSugeridos() {
    const QDateTime inicio = LogInicio(Area, QStringLiteral("aplicar custos sugeridos"));
    // The latest purchase of the product with a positive unit value; only the
    // company's own products are touched.
    const QString ultima = QStringLiteral(
        "(SELECT FIRST 1 ci.VL_UNITARIO FROM COMPRA_ITENS ci JOIN COMPRA c ON c.ID = ci.FK_COMPRA WHERE ci.FK_PRODUTO = p.CODIGO "
        "AND ci.VL_UNITARIO > 0 ORDER BY c.DTENTRADA DESC, c.ID DESC)");
    const int n = Escrever(QStringLiteral("aplicar custos sugeridos"),
                           QStringLiteral("UPDATE PRODUTO p SET p.PR_CUSTO = %1 WHERE p.EMPRESA = :EMP AND COALESCE(p.PR_CUSTO, 0) = 0 "
                                          "AND EXISTS (SELECT 1 FROM COMPRA_ITENS ci WHERE ci.FK_PRODUTO = p.CODIGO AND ci.VL_UNITARIO > 0)")
                               .arg(ultima),
                           [](TConsulta&) {});
    LogInfo(Area, QStringLiteral("custos aplicados"), QStringLiteral("%1 produto(s) pelo custo da ultima compra").arg(n));
    LogFim(Area, QStringLiteral("aplicar custos sugeridos"), {}, inicio);
    return n;
}

bool TAuditorDRE::ClassificarConta(int conta, const QString& grupo, const QString& subgrupo) {
    if (conta <= 0 || grupo.trimmed().isEmpty()) return false;
    if (grupo.trimmed().size() > 3 || subgrupo.trimmed().size() > 20)
        throw std::invalid_argument("Grupo ou subgrupo da DRE maior que o permitido.");
    const int n = Escrever(QStringLiteral("classificar conta"),
                           QStringLiteral("UPDATE PLANO SET GRUPO_DRE = :G, SUBGRUPO_DRE = :S WHERE CODIGO = :C "
                                          "AND COALESCE(TRIM(GRUPO_DRE), '') = ''"),
                           [&](TConsulta& q) {
                               q.Param(QStringLiteral("G")).ComoTexto(grupo.trimmed());
                               q.Param(QStringLiteral("S")).ComoTexto(subgrupo.trimmed());
                               q.Param(QStringLiteral("C")).ComoInteiro(conta);
                           });
    if (n > 0)
        LogInfo(Area, QStringLiteral("conta classificada"), QStringLiteral("conta %1 -> %2/%3").arg(conta).arg(grupo.trimmed(), subgrupo.trimmed()));
    return n > 0;
}

bool TAuditorDRE::CorrigirCustoProduto(int produto, const Decimal& custo) {
    if (produto <= 0 || custo <= Decimal()) return false;
    TConsulta atual(FConexao, QStringLiteral("SELECT PR_CUSTO FROM PRODUTO WHERE CODIGO = :P"));
    atual.Param(QStringLiteral("P")).ComoInteiro(produto);
    atual.Abrir();
    const Decimal anterior = atual.Vazia() || atual.Campo(0).EhNulo() ? Decimal() : atual.Campo(0).ComoDecimal();
    const int n = Escrever(QStringLiteral("corrigir custo"),
                           QStringLiteral("UPDATE PRODUTO SET PR_CUSTO_ANTERIOR = PR_CUSTO, PR_CUSTO = :C WHERE CODIGO = :P"),
                           [&](TConsulta& q) {
                               q.Param(QStringLiteral("C")).ComoDecimal(custo);
                               q.Param(QStringLiteral("P")).ComoInteiro(produto);
                           });
    if (n > 0)
        LogInfo(Area, QStringLiteral("custo corrigido"), QStringLiteral("produto %1: %2 -> %3").arg(produto).arg(Custo(anterior), Custo(custo)));
    return n > 0;
}

int TAuditorDRE::CancelarVendasVazias() {
    const QDateTime inicio = LogInicio(Area, QStringLiteral("cancelar vendas vazias"));
    const QDateTime agora = Relogio::Agora();
    const int n = Escrever(QStringLiteral("cancelar vendas vazias"),
                           QStringLiteral("UPDATE VENDAS_MASTER v SET v.SITUACAO = 'C', v.DATA_CANCELAMENTO = :D, v.HORA_CANCELAMENTO = :H, "
                                          "v.MOTIVO_CANCELAMENTO = 'AUDITORIA DA DRE: venda finalizada sem item nenhum' WHERE %1")
                               .arg(QLatin1String(VendaVazia)),
                           [&](TConsulta& q) {
                               q.Param(QStringLiteral("D")).ComoData(agora.date());
                               q.Param(QStringLiteral("H")) = agora.time();
                           });
    LogInfo(Area, QStringLiteral("vendas vazias canceladas"), QStringLiteral("%1 venda(s)").arg(n));
    LogFim(Area, QStringLiteral("cancelar vendas vazias"), {}, inicio);
    return n;
}

#include "reports/dre/DRE.h"

#include "core/data/SomasDoMes.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "reports/Json.h"

#include <QLocale>
#include <QMap>
#include <algorithm>

namespace {
const QString Area = QStringLiteral("DRE");

// The statement's sources; every condition binds the company and the period.
// A line's unit cost: its own, else the register's current one, else 0. The
// register is read only for a line without its own cost (most lines carry it).
const char* const CustoVenda =
    "CASE WHEN COALESCE(d.PR_CUSTO, 0) <> 0 THEN d.PR_CUSTO ELSE COALESCE((SELECT p.PR_CUSTO FROM PRODUTO p WHERE "
    "p.CODIGO = d.ID_PRODUTO), 0) END";
const char* const CustoNfe = "COALESCE(p.PR_CUSTO, 0)";
const char* const VendasDoPeriodo =
    "v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF";
// Outgoing authorised NF-e that is not a return; with NfeAvulsa, none issued from a sale.
const char* const NfeDoPeriodo =
    "m.FKEMPRESA = :EMP AND m.SITUACAO = '2' AND m.MOVIMENTO = 'S' AND COALESCE(m.FINALIDADE, '0') <> '3' "
    "AND m.DATA_EMISSAO BETWEEN :DI AND :DF";
const char* const NfeAvulsa = " AND COALESCE(m.FKVENDA, 0) = 0";
const char* const DevolucoesDoPeriodo = "dm.FKEMPRESA = :EMP AND dm.SITUACAO = 'F' AND dm.DATA BETWEEN :DI AND :DF";
// An NFS-e of a service order whose sale was finished in the period counts through that sale.
const char* const NfseDoPeriodo =
    "s.FKEMPRESA = :EMP AND s.SITUACAO = '2' AND s.DATA_EMISSAO BETWEEN :DI AND :DF AND NOT (COALESCE(s.FK_OS, 0) > 0 "
    "AND EXISTS (SELECT 1 FROM VENDAS_MASTER vo WHERE vo.FK_OS = s.FK_OS AND vo.SITUACAO = 'F' "
    "AND vo.DATA_SAIDA BETWEEN :DI AND :DF))";
// The payables of the period with their account: the title's own, else the
// lowest account among its payments.
const char* const TitulosDoPeriodo =
    "SELECT c.DATA, c.VALOR, COALESCE(NULLIF(c.FK_PLANO, 0), (SELECT MIN(pg.FKPLANO) FROM CPPAGAMENTO pg "
    "WHERE pg.FKPAGAR = c.CODIGO AND pg.FKPLANO > 0)) AS PL FROM CPAGAR c WHERE c.FKEMPRESA = :EMP "
    "AND c.DATA BETWEEN :DI AND :DF";
const char* const GrupoDoPlano = "COALESCE(NULLIF(TRIM(pl.GRUPO_DRE), ''), 'SEM')";

QString S(const char* t) { return QString::fromUtf8(t); }
int Inteiro(TConsulta& q, const QString& c) { return q.Campo(c).EhNulo() ? 0 : q.Campo(c).ComoInteiro(); }
Decimal Valor(TConsulta& q, const QString& c) { return q.Campo(c).EhNulo() ? Decimal() : q.Campo(c).ComoDecimal(); }
QString Um(const Decimal& v) { return JsonNumero(v); }
}  // namespace

QString TextoDoRegime(int crt) {
    switch (crt) {
    case 1: return QStringLiteral("Simples Nacional");
    case 2: return QStringLiteral("Simples Nacional - excesso de sublimite");
    case 3: return QStringLiteral("Regime Normal");
    case 4: return QStringLiteral("MEI");
    default: return QStringLiteral("Regime não informado");
    }
}

QString ValorBrasileiro(const Decimal& v) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.Arredondado(2).ParaDouble(), 'f', 2);
}

TDRE::TDRE(TConexao& conexao) : FConexao(conexao) {}

TConsulta TDRE::Abrir(const QString& sql) const {
    TConsulta q(FConexao, sql);
    if (sql.contains(QLatin1String(":EMP"))) q.Param(QStringLiteral("EMP")).ComoInteiro(FEmpresa);
    if (sql.contains(QLatin1String(":DI"))) q.Param(QStringLiteral("DI")).ComoData(FIni);
    if (sql.contains(QLatin1String(":DF"))) q.Param(QStringLiteral("DF")).ComoData(FFim);
    q.Abrir();
    return q;
}

void TDRE::Calcular(int empresa, QDate ini, QDate fim) {
    if (ini > fim) std::swap(ini, fim);
    FEmpresa = empresa;
    FIni = ini;
    FFim = fim;
    const QDateTime inicio = LogInicio(Area, QStringLiteral("calcular DRE"));
    LogPasso(Area, QStringLiteral("periodo"),
             FIni.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + FFim.toString(QStringLiteral("dd/MM/yyyy")));
    LogPasso(Area, QStringLiteral("lendo empresa"));
    LerEmpresa();
    LogPasso(Area, QStringLiteral("lendo receita e custo"));
    LerReceitaECusto();
    LogPasso(Area, QStringLiteral("lendo documentos fiscais"));
    LerDocumentosFiscais();
    LogPasso(Area, QStringLiteral("lendo impostos destacados"));
    LerImpostos();
    LogPasso(Area, QStringLiteral("lendo despesas por competencia"));
    LerDespesas();
    LogPasso(Area, QStringLiteral("avaliando qualidade do dado"));
    AvaliarQualidade();
    MontarLinhas();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    auto n = [&br](const Decimal& v) { return br.toString(v.Arredondado(2).ParaDouble(), 'f', 2).remove(br.groupSeparator()); };
    LogInfo(Area, QStringLiteral("DRE montada"),
            QStringLiteral("receita=") + n(ReceitaBruta()) + QStringLiteral(" cmv=") + n(CustoMercadorias()) +
                QStringLiteral(" despesas=") + n(DespesasOperacionais()) + QStringLiteral(" resultado=") + n(ResultadoLiquido()));
    LogFim(Area, QStringLiteral("calcular DRE"), {}, inicio);
}

void TDRE::LerEmpresa() {
    TConsulta q = Abrir(QStringLiteral("SELECT RAZAO, CNPJ, CRT FROM EMPRESA WHERE CODIGO = :EMP"));
    FRazao = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    FCnpj = q.Vazia() ? QString() : q.Campo(1).ComoTexto().trimmed();
    FCrt = q.Vazia() || q.Campo(2).EhNulo() ? 0 : q.Campo(2).ComoInteiro();
    FRegime = TextoDoRegime(FCrt);
}

void TDRE::LerReceitaECusto() {
    // One statement, written out whole, so that its plan can be checked as it runs.
    // A till line's cost reads the product only when the line has none of its own.
    const QString sql = QStringLiteral(
        "SELECT * FROM (SELECT COUNT(*) AS VQ, SUM(v.TOTAL) AS VL, SUM(v.DESCONTO) AS VD FROM VENDAS_MASTER v "
        "WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF) a CROSS JOIN (SELECT "
        "SUM(d.QTD * CASE WHEN COALESCE(d.PR_CUSTO, 0) <> 0 THEN d.PR_CUSTO ELSE COALESCE((SELECT p.PR_CUSTO FROM "
        "PRODUTO p WHERE p.CODIGO = d.ID_PRODUTO), 0) END) AS CMV, COUNT(*) AS CL, SUM(CASE WHEN COALESCE(d.PR_CUSTO, 0) "
        "<> 0 THEN 0 WHEN COALESCE((SELECT p.PR_CUSTO FROM PRODUTO p WHERE p.CODIGO = d.ID_PRODUTO), 0) <> 0 THEN 0 "
        "ELSE 1 END) AS CS, SUM(CASE WHEN COALESCE(d.PR_CUSTO, 0) <> 0 THEN 0 WHEN COALESCE((SELECT p.PR_CUSTO FROM "
        "PRODUTO p WHERE p.CODIGO = d.ID_PRODUTO), 0) <> 0 THEN 0 ELSE d.TOTAL END) AS CVS FROM VENDAS_DETALHE d "
        "JOIN VENDAS_MASTER v ON v.CODIGO = d.FKVENDA WHERE v.FKEMPRESA = :EMP AND "
        "v.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF AND d.SITUACAO = 'F') b CROSS JOIN (SELECT COUNT(*) "
        "AS NQ, SUM(m.TOTAL) AS NL, SUM(m.DESCONTO) AS ND FROM NFE_MASTER m WHERE m.FKEMPRESA = :EMP AND "
        "m.SITUACAO = '2' AND m.MOVIMENTO = 'S' AND COALESCE(m.FINALIDADE, '0') <> '3' AND m.DATA_EMISSAO BETWEEN "
        ":DI AND :DF AND COALESCE(m.FKVENDA, 0) = 0) c CROSS JOIN (SELECT SUM(d.QTD * COALESCE(p.PR_CUSTO, 0)) AS "
        "CMVN, COUNT(*) AS CLN, SUM(CASE WHEN COALESCE(p.PR_CUSTO, 0) = 0 THEN 1 ELSE 0 END) AS CSN, SUM(CASE WHEN "
        "COALESCE(p.PR_CUSTO, 0) = 0 THEN d.TOTAL ELSE 0 END) AS CVSN FROM NFE_DETALHE d JOIN NFE_MASTER m ON "
        "m.CODIGO = d.FKNFE LEFT JOIN PRODUTO p ON p.CODIGO = d.ID_PRODUTO WHERE m.FKEMPRESA = :EMP AND m.SITUACAO "
        "= '2' AND m.MOVIMENTO = 'S' AND COALESCE(m.FINALIDADE, '0') <> '3' AND m.DATA_EMISSAO BETWEEN :DI AND :DF "
        "AND COALESCE(m.FKVENDA, 0) = 0) e CROSS JOIN (SELECT SUM(dm.TOTAL) AS DV FROM DEVOLUCAO_MASTER dm WHERE "
        "dm.FKEMPRESA = :EMP AND dm.SITUACAO = 'F' AND dm.DATA BETWEEN :DI AND :DF) f CROSS JOIN (SELECT "
        "SUM(dd.QTD * COALESCE(p.PR_CUSTO, 0)) AS CMVD FROM DEVOLUCAO_DETALHE dd JOIN DEVOLUCAO_MASTER dm ON "
        "dm.CODIGO = dd.FK_DEVOLUCAO LEFT JOIN PRODUTO p ON p.CODIGO = dd.FK_PRODUTO WHERE dm.FKEMPRESA = :EMP AND "
        "dm.SITUACAO = 'F' AND dm.DATA BETWEEN :DI AND :DF) g CROSS JOIN (SELECT COUNT(*) AS SQ, "
        "SUM(s.VALOR_SERVICOS) AS SV, SUM(s.VALOR_DESCONTO) AS SD FROM NFSE_MASTER s WHERE s.FKEMPRESA = :EMP AND "
        "s.SITUACAO = '2' AND s.DATA_EMISSAO BETWEEN :DI AND :DF AND NOT (COALESCE(s.FK_OS, 0) > 0 AND EXISTS "
        "(SELECT 1 FROM VENDAS_MASTER vo WHERE vo.FK_OS = s.FK_OS AND vo.SITUACAO = 'F' AND vo.DATA_SAIDA BETWEEN "
        ":DI AND :DF))) h");
    TConsulta q = Abrir(sql);
    FVendaQtd = Inteiro(q, QStringLiteral("VQ"));
    FVendaLiq = Valor(q, QStringLiteral("VL"));
    FVendaDesc = Valor(q, QStringLiteral("VD"));
    FCmv = Valor(q, QStringLiteral("CMV"));
    FCustoLinhas = Inteiro(q, QStringLiteral("CL"));
    FCustoSem = Inteiro(q, QStringLiteral("CS"));
    FNfeAvQtd = Inteiro(q, QStringLiteral("NQ"));
    FNfeAvVl = Valor(q, QStringLiteral("NL"));
    FNfeAvDesc = Valor(q, QStringLiteral("ND"));
    FCmvNfe = Valor(q, QStringLiteral("CMVN"));
    FCustoLinhasNfe = Inteiro(q, QStringLiteral("CLN"));
    FCustoSemNfe = Inteiro(q, QStringLiteral("CSN"));
    FCustoVlSem = Valor(q, QStringLiteral("CVS")) + Valor(q, QStringLiteral("CVSN"));
    FDevVl = Valor(q, QStringLiteral("DV"));
    FCmvDev = Valor(q, QStringLiteral("CMVD"));
    FServQtd = Inteiro(q, QStringLiteral("SQ"));
    FServVl = Valor(q, QStringLiteral("SV"));
    FServDesc = Valor(q, QStringLiteral("SD"));
}

void TDRE::LerDocumentosFiscais() {
    TConsulta q = Abrir(QStringLiteral("SELECT * FROM (SELECT COUNT(*) AS QC, SUM(TOTAL) AS VC FROM NFCE_MASTER "
                                       "WHERE FKEMPRESA = :EMP AND SITUACAO = 'T' AND DATA_EMISSAO BETWEEN :DI AND :DF) a "
                                       "CROSS JOIN (SELECT COUNT(*) AS QN, SUM(m.TOTAL) AS VN FROM NFE_MASTER m WHERE %1) b")
                            .arg(S(NfeDoPeriodo)));
    FQNfce = Inteiro(q, QStringLiteral("QC"));
    FVNfce = Valor(q, QStringLiteral("VC"));
    FQNfe = Inteiro(q, QStringLiteral("QN"));
    FVNfe = Valor(q, QStringLiteral("VN"));
}

void TDRE::LerImpostos() {
    TConsulta q = Abrir(
        QStringLiteral("SELECT * FROM (SELECT SUM(d.VALOR_ICMS) AS I1, SUM(d.VALOR_PIS_ICMS) AS P1, SUM(d.VALOR_COFINS_ICMS) AS C1 "
                       "FROM NFCE_DETALHE d JOIN NFCE_MASTER n ON n.CODIGO = d.FKVENDA WHERE n.FKEMPRESA = :EMP "
                       "AND n.SITUACAO = 'T' AND n.DATA_EMISSAO BETWEEN :DI AND :DF) a "
                       "CROSS JOIN (SELECT SUM(d.VALOR_ICMS) AS I2, SUM(d.VALOR_PIS_ICMS) AS P2, SUM(d.VALOR_COFINS_ICMS) AS C2, "
                       "SUM(d.VALOR_IPI) AS IPI, SUM(d.VALOR_ICMS_ST) AS ST FROM NFE_DETALHE d "
                       "JOIN NFE_MASTER m ON m.CODIGO = d.FKNFE WHERE %1) b")
            .arg(S(NfeDoPeriodo)));
    FImpIcms = Valor(q, QStringLiteral("I1")) + Valor(q, QStringLiteral("I2"));
    FImpPis = Valor(q, QStringLiteral("P1")) + Valor(q, QStringLiteral("P2"));
    FImpCofins = Valor(q, QStringLiteral("C1")) + Valor(q, QStringLiteral("C2"));
    FImpIpi = Valor(q, QStringLiteral("IPI"));
    FImpSt = Valor(q, QStringLiteral("ST"));
}

void TDRE::LerDespesas() {
    FDopVendas = FDopAdm = FDopGerais = FDfi = FRfi = FIrp = FImpPlano = FSemClasse = Decimal();
    FSemClasseQtd = 0;
    FDespesas.clear();
    FContas.clear();
    TConsulta q = Abrir(QStringLiteral("SELECT %1 AS G, COALESCE(pl.SUBGRUPO_DRE, '') AS S, "
                                       "COALESCE(pl.DESCRICAO, '(SEM CLASSIFICACAO)') AS N, COUNT(*) AS Q, SUM(t.VALOR) AS V "
                                       "FROM (%2) t LEFT JOIN PLANO pl ON pl.CODIGO = t.PL GROUP BY 1, 2, 3 ORDER BY 1, 2, 5 DESC")
                            .arg(S(GrupoDoPlano), S(TitulosDoPeriodo)));
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const QString g = q.Campo(0).ComoTexto().trimmed(), s = q.Campo(1).ComoTexto().trimmed();
        QString n = q.Campo(2).ComoTexto().trimmed();
        if (n == QLatin1String("(SEM CLASSIFICACAO)")) n = QStringLiteral("Sem classificação");
        const int qtd = q.Campo(3).ComoInteiro();
        const Decimal v = Valor(q, QStringLiteral("V"));
        if (g == QLatin1String("DOP")) {
            (s == QLatin1String("VENDAS") ? FDopVendas : s == QLatin1String("GERAIS") ? FDopGerais : FDopAdm) += v;
        } else if (g == QLatin1String("DFI")) FDfi += v;
        else if (g == QLatin1String("RFI")) FRfi += v;
        else if (g == QLatin1String("IRP")) FIrp += v;
        else if (g == QLatin1String("DED")) FImpPlano += v;
        else if (g == QLatin1String("SEM")) {
            FSemClasse += v;
            FSemClasseQtd += qtd;
        }
        if (v.EhZero() || g == QLatin1String("NAO")) continue;
        if (g != QLatin1String("SEM")) {
            QString sub = s;
            if (g == QLatin1String("DOP") && s != QLatin1String("VENDAS") && s != QLatin1String("GERAIS"))
                sub = QStringLiteral("ADMINISTRATIVAS");
            FContas.append({g, sub, n, qtd, v});
        }
        FDespesas << QStringLiteral("{g:%1,s:%2,n:%3,q:%4,v:%5}").arg(JsonTexto(g), JsonTexto(s), JsonTexto(n)).arg(qtd).arg(Um(v));
    }
    TConsulta j = Abrir(QStringLiteral("SELECT * FROM (SELECT SUM(JUROS) AS JP FROM CPPAGAMENTO WHERE FKKEMPRESA = :EMP "
                                       "AND DATA BETWEEN :DI AND :DF) a CROSS JOIN (SELECT SUM(JUROS) AS JR FROM CRRECEBIMENTO "
                                       "WHERE FKKEMPRESA = :EMP AND DATA BETWEEN :DI AND :DF) b"));
    FJurosPago = Valor(j, QStringLiteral("JP"));
    FJurosReceb = Valor(j, QStringLiteral("JR"));
}

void TDRE::AvaliarQualidade() {
    TConsulta q = Abrir(QStringLiteral("SELECT COUNT(*), SUM(c.SAIDA) FROM CAIXA c JOIN PLANO pl ON pl.CODIGO = c.FKPLANO "
                                       "WHERE c.EMPRESA = :EMP AND c.EMISSAO BETWEEN :DI AND :DF "
                                       "AND pl.GRUPO_DRE IN ('DOP', 'DFI', 'DED') AND UPPER(c.HISTORICO) STARTING WITH 'DEVOLUCAO'"));
    FContamN = InteiroDaSoma(q, 0);
    FContamVl = ValorDaSoma(q, 1);
    FAvisos.clear();
    if (FContamN > 0)
        FAvisos << QStringLiteral("alerta|%1 lançamento(s) de devolução, somando %2, estão gravados em conta de despesa. O vínculo "
                                  "de fábrica apontava para a conta errada; a correção vale para lançamentos novos e não reescreve "
                                  "o histórico.")
                       .arg(FContamN)
                       .arg(ValorBrasileiro(FContamVl));
    if (FSemClasse > Decimal())
        FAvisos << QStringLiteral("atencao|%1 título(s) a pagar, somando %2, estão sem conta do plano e por isso FORA da DRE. "
                                  "Classifique-os para o resultado ficar completo.")
                       .arg(FSemClasseQtd)
                       .arg(ValorBrasileiro(FSemClasse));
    const int linhas = FCustoLinhas + FCustoLinhasNfe;
    const double p = linhas == 0 ? 0.0 : (FCustoSem + FCustoSemNfe) * 100.0 / linhas;
    if (p > 5)
        FAvisos << QStringLiteral("atencao|%1% dos itens vendidos não têm custo cadastrado (%2 de receita). O CMV e a margem estão "
                                  "subestimados nessa proporção.")
                       .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(p, 'f', 1), ValorBrasileiro(FCustoVlSem));
    if (EhSimples())
        FAvisos << QStringLiteral("info|Empresa no %1: o ICMS/PIS/COFINS destacado na nota NÃO foi deduzido, porque no Simples ele "
                                  "não é tributo a recolher em separado. A dedução usa o que estiver lançado em conta tributária "
                                  "do plano (DAS). Destacado no período, só para conferência: %2.")
                       .arg(FRegime, ValorBrasileiro(FImpIcms + FImpPis + FImpCofins));
    if (FFim.daysTo(Relogio::Agora().date()) > 45)
        FAvisos << QStringLiteral("info|Período antigo: o custo usado no CMV é o custo ATUAL do produto, não o da data da venda. O "
                                  "sistema não guarda histórico de custo por item.");
}

Decimal TDRE::ReceitaBruta() const { return (FVendaLiq + FVendaDesc) + (FNfeAvVl + FNfeAvDesc) + (FServVl + FServDesc); }

// ICMS-ST is never deducted; DAS payables only count for the Simples.
Decimal TDRE::ImpostosSobreVendas() const { return EhSimples() ? FImpPlano : FImpIcms + FImpPis + FImpCofins + FImpIpi; }

Decimal TDRE::Deducoes() const { return ImpostosSobreVendas() + FDevVl + FVendaDesc + FNfeAvDesc + FServDesc; }

Decimal TDRE::ValorDaLinha(const QString& id) const {
    for (const TLinhaDRE& l : FLinhas)
        if (l.Id == id) return l.Valor;
    return {};
}

void TDRE::Linha(const QString& id, const QString& pai, const QString& rotulo, const Decimal& valor, int nivel, const QString& classe,
                 int sinal) {
    FLinhas.append({id, pai, rotulo, valor, nivel, classe, sinal});
}

void TDRE::MontarLinhas() {
    FLinhas.clear();
    const QString T = QStringLiteral("titulo"), I = QStringLiteral("item"), R = QStringLiteral("result");
    Linha("RB", {}, "RECEITA BRUTA DE VENDAS E SERVIÇOS", ReceitaBruta(), 0, T, 1);
    Linha("RB1", "RB", "Vendas no balcão e PDV", FVendaLiq + FVendaDesc, 1, I, 1);
    Linha("RB2", "RB", "Notas fiscais de saída (NF-e 55)", FNfeAvVl + FNfeAvDesc, 1, I, 1);
    Linha("RB3", "RB", "Serviços (NFS-e)", FServVl + FServDesc, 1, I, 1);
    Linha("DED", {}, "DEDUÇÕES DA RECEITA BRUTA", Deducoes(), 0, T, -1);
    Linha("DED1", "DED", "Devoluções de vendas", FDevVl, 1, I, -1);
    Linha("DED2", "DED", "Descontos incondicionais concedidos", FVendaDesc + FNfeAvDesc + FServDesc, 1, I, -1);
    Linha("DED3", "DED", "Impostos e contribuições sobre vendas", ImpostosSobreVendas(), 1, I, -1);
    if (EhSimples()) {
        Linha("DED3A", "DED3", "Simples Nacional (DAS) lançado no período", FImpPlano, 2, I, -1);
    } else {
        Linha("DED3A", "DED3", "ICMS", FImpIcms, 2, I, -1);
        Linha("DED3B", "DED3", "PIS", FImpPis, 2, I, -1);
        Linha("DED3C", "DED3", "COFINS", FImpCofins, 2, I, -1);
        Linha("DED3D", "DED3", "IPI", FImpIpi, 2, I, -1);
    }
    Linha("RL", {}, "RECEITA LÍQUIDA", ReceitaLiquida(), 0, R, 0);
    Linha("CMV", {}, "CUSTO DAS MERCADORIAS VENDIDAS", CustoMercadorias(), 0, T, -1);
    Linha("CMV1", "CMV", "Custo das vendas no balcão e PDV", FCmv, 1, I, -1);
    Linha("CMV2", "CMV", "Custo das notas fiscais de saída", FCmvNfe, 1, I, -1);
    Linha("CMV3", "CMV", "Custo das mercadorias devolvidas", -FCmvDev, 1, I, 0);
    Linha("LB", {}, "LUCRO BRUTO", LucroBruto(), 0, R, 0);
    Linha("DOP", {}, "DESPESAS OPERACIONAIS", DespesasOperacionais(), 0, T, -1);
    Linha("DOPV", "DOP", "Despesas com vendas", FDopVendas, 1, I, -1);
    AddContas("DOPV", "DOP", "VENDAS", -1);
    Linha("DOPA", "DOP", "Despesas administrativas", FDopAdm, 1, I, -1);
    AddContas("DOPA", "DOP", "ADMINISTRATIVAS", -1);
    Linha("DOPG", "DOP", "Despesas gerais", FDopGerais, 1, I, -1);
    AddContas("DOPG", "DOP", "GERAIS", -1);
    Linha("RO", {}, "RESULTADO OPERACIONAL", ResultadoOperacional(), 0, R, 0);
    Linha("RF", {}, "RESULTADO FINANCEIRO", ResultadoFinanceiro(), 0, T, 1);
    Linha("RF1", "RF", "Receitas financeiras", FRfi + FJurosReceb, 1, I, 1);
    AddContas("RF1", "RFI", {}, 1);
    if (FJurosReceb > Decimal()) Linha("RF1~juros", "RF1", "Juros recebidos em baixas", FJurosReceb, 2, I, 1);
    Linha("RF2", "RF", "Despesas financeiras", FDfi + FJurosPago, 1, I, -1);
    AddContas("RF2", "DFI", {}, -1);
    if (FJurosPago > Decimal()) Linha("RF2~juros", "RF2", "Juros pagos em baixas", FJurosPago, 2, I, -1);
    Linha("LAIR", {}, "RESULTADO ANTES DO IRPJ/CSLL", ResultadoAntesIR(), 0, R, 0);
    Linha("IRP", {}, "PROVISÃO PARA IRPJ E CSLL", FIrp, 0, T, -1);
    Linha("RES", {}, "RESULTADO LÍQUIDO DO EXERCÍCIO", ResultadoLiquido(), 0, R, 0);
}

void TDRE::AddContas(const QString& pai, const QString& grupo, const QString& sub, int sinal) {
    QList<TContaDRE> contas;
    for (const TContaDRE& c : FContas)
        if (c.Grupo == grupo && (sub.isEmpty() || c.Sub == sub)) contas << c;
    std::stable_sort(contas.begin(), contas.end(), [](const TContaDRE& a, const TContaDRE& b) { return a.Valor > b.Valor; });
    Decimal resto;
    int n = 0;
    for (int i = 0; i < contas.size(); ++i) {
        if (i < 6) {
            Linha(pai + QLatin1Char('~') + contas[i].Conta, pai, contas[i].Conta, contas[i].Valor, 2, QStringLiteral("item"), sinal);
        } else {
            resto += contas[i].Valor;
            ++n;
        }
    }
    if (n > 0)
        Linha(pai + QStringLiteral("~outras"), pai, QStringLiteral("Outras %1 contas").arg(n), resto, 2, QStringLiteral("item"), sinal);
}

QString TDRE::Json() const {
    const Decimal rb = ReceitaBruta();
    QMap<QString, Decimal> ant;
    if (FAnterior)
        for (const TLinhaDRE& l : FAnterior->FLinhas) ant.insert(l.Id, l.Valor);
    QString s;
    s.reserve(8192);
    s += QStringLiteral("{empresa:") + JsonTexto(FRazao) + QStringLiteral(",cnpj:") + JsonTexto(FCnpj) + QStringLiteral(",regime:") +
         JsonTexto(FRegime) + QStringLiteral(",crt:") + QString::number(FCrt) + QStringLiteral(",simples:") +
         (EhSimples() ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(",ini:") + JsonData(FIni) +
         QStringLiteral(",fim:") + JsonData(FFim);
    if (FAnterior) s += QStringLiteral(",iniAnt:") + JsonData(FAnterior->FIni) + QStringLiteral(",fimAnt:") + JsonData(FAnterior->FFim);
    s += QStringLiteral(",dre:[");
    for (int i = 0; i < FLinhas.size(); ++i) {
        const TLinhaDRE& l = FLinhas[i];
        if (i) s += QLatin1Char(',');
        s += QStringLiteral("{id:%1,pai:%2,rot:%3,vl:%4,nv:%5,cls:%6,sn:%7,av:%8")
                 .arg(JsonTexto(l.Id), JsonTexto(l.Pai), JsonTexto(l.Rotulo), Um(l.Valor))
                 .arg(l.Nivel)
                 .arg(JsonTexto(l.Classe))
                 .arg(l.Sinal)
                 .arg(Um(PercentualDaReceita(l.Valor, rb)));
        if (ant.contains(l.Id)) s += QStringLiteral(",ant:") + Um(ant.value(l.Id));
        s += QLatin1Char('}');
    }
    s += QStringLiteral("],kpi:{faturamento:%1,receitaLiquida:%2,cmv:%3,lucroBruto:%4,despesas:%5,resultado:%6,")
             .arg(Um(rb), Um(ReceitaLiquida()), Um(CustoMercadorias()), Um(LucroBruto()), Um(DespesasOperacionais()),
                  Um(ResultadoLiquido()));
    s += QStringLiteral("cmvPct:%1,margemBrutaPct:%2,despesaPct:%3,resultadoPct:%4")
             .arg(Um(PercentualDaReceita(CustoMercadorias(), rb)), Um(PercentualDaReceita(LucroBruto(), rb)),
                  Um(PercentualDaReceita(DespesasOperacionais(), rb)), Um(PercentualDaReceita(ResultadoLiquido(), rb)));
    if (FAnterior) {
        const Decimal arb = FAnterior->ReceitaBruta();
        s += QStringLiteral(",antFaturamento:") + Um(arb) + QStringLiteral(",antResultado:") + Um(FAnterior->ResultadoLiquido());
        if (arb > Decimal())
            s += QStringLiteral(",antCmvPct:") + Um(PercentualDaReceita(FAnterior->CustoMercadorias(), arb)) +
                 QStringLiteral(",antMargemPct:") + Um(PercentualDaReceita(FAnterior->LucroBruto(), arb));
    }
    s += QStringLiteral("},canais:[{c:0,n:%1,q:%2,v:%3,cmv:%4},{c:1,n:%5,q:%6,v:%7,cmv:%8},{c:2,n:%9,q:%10,v:%11}]")
             .arg(JsonTexto(QStringLiteral("Balcão / PDV")))
             .arg(FVendaQtd)
             .arg(Um(FVendaLiq + FVendaDesc), Um(FCmv), JsonTexto(QStringLiteral("NF-e 55 (atacado)")))
             .arg(FNfeAvQtd)
             .arg(Um(FNfeAvVl + FNfeAvDesc), Um(FCmvNfe), JsonTexto(QStringLiteral("Serviços")))
             .arg(FServQtd)
             .arg(Um(FServVl + FServDesc));
    s += QStringLiteral(",despesas:[") + FDespesas.join(QLatin1Char(',')) + QLatin1Char(']');
    const Decimal total = FVNfce + FVNfe;
    s += QStringLiteral(",fiscal:{qNfce:%1,vNfce:%2,qNfe:%3,vNfe:%4,total:%5,cobertura:%6}")
             .arg(FQNfce)
             .arg(Um(FVNfce))
             .arg(FQNfe)
             .arg(Um(FVNfe), Um(total), Um(PercentualDaReceita(total, rb)));
    if (!FEvolucao.isEmpty()) s += QStringLiteral(",evolucao:[") + FEvolucao.join(QLatin1Char(',')) + QLatin1Char(']');
    s += QStringLiteral(",qualidade:{itens:%1,itensSemCusto:%2,receitaSemCusto:%3,despesaSemClasse:%4,despesaSemClasseQtd:%5,"
                        "destacado:%6,icmsSt:%7}")
             .arg(FCustoLinhas + FCustoLinhasNfe)
             .arg(FCustoSem + FCustoSemNfe)
             .arg(Um(FCustoVlSem), Um(FSemClasse))
             .arg(FSemClasseQtd)
             .arg(Um(FImpIcms + FImpPis + FImpCofins + FImpIpi), Um(FImpSt));
    s += QStringLiteral(",avisos:[");
    for (int i = 0; i < FAvisos.size(); ++i) {
        const int bar = FAvisos[i].indexOf(QLatin1Char('|'));
        if (i) s += QLatin1Char(',');
        s += QStringLiteral("{t:") + JsonTexto(FAvisos[i].left(bar)) + QStringLiteral(",m:") + JsonTexto(FAvisos[i].mid(bar + 1)) +
             QLatin1Char('}');
    }
    s += QStringLiteral("]}");
    return s;
}

void TDRE::CalcularEvolucao() {
    FEvolucao.clear();
    LogPasso(Area, QStringLiteral("evolucao 12 meses"));
    const QDate iniGuardado = FIni;
    FIni = QDate(FFim.year(), FFim.month(), 1).addMonths(-11);
    try {
        LerEvolucao();
    } catch (const std::exception& e) {
        LogErro(Area, QStringLiteral("evolucao 12 meses"), QString::fromUtf8(e.what()));
        FEvolucao.clear();
    }
    FIni = iniGuardado;
}

void TDRE::LerEvolucao() {
    // One grouped read per source; each gives a value per month key (year × 100 + month).
    auto serie = [this](const QString& data, const QString& expr, const QString& de) {
        QMap<int, Decimal> m;
        TConsulta q = Abrir(QStringLiteral("SELECT EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1), SUM(%2) %3 GROUP BY 1")
                                .arg(data, expr, de));
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            if (!q.Campo(1).EhNulo()) m.insert(q.Campo(0).ComoInteiro(), q.Campo(1).ComoDecimal());
        return m;
    };
    const QString vendas = QStringLiteral("FROM VENDAS_MASTER v WHERE ") + S(VendasDoPeriodo);
    const QString itensVenda = QStringLiteral("FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v ON v.CODIGO = d.FKVENDA "
                                              "WHERE d.SITUACAO = 'F' AND ") + S(VendasDoPeriodo);
    const QString nfeAv = QStringLiteral("FROM NFE_MASTER m WHERE ") + S(NfeDoPeriodo) + S(NfeAvulsa);
    const QString itensNfeAv = QStringLiteral("FROM NFE_DETALHE d JOIN NFE_MASTER m ON m.CODIGO = d.FKNFE LEFT JOIN PRODUTO p "
                                              "ON p.CODIGO = d.ID_PRODUTO WHERE ") + S(NfeDoPeriodo) + S(NfeAvulsa);
    const QString devs = QStringLiteral("FROM DEVOLUCAO_MASTER dm WHERE ") + S(DevolucoesDoPeriodo);
    const QString itensDev = QStringLiteral("FROM DEVOLUCAO_DETALHE dd JOIN DEVOLUCAO_MASTER dm ON dm.CODIGO = dd.FK_DEVOLUCAO "
                                            "LEFT JOIN PRODUTO p ON p.CODIGO = dd.FK_PRODUTO WHERE ") + S(DevolucoesDoPeriodo);
    const QString V = QStringLiteral("v.DATA_SAIDA"), M = QStringLiteral("m.DATA_EMISSAO"), D = QStringLiteral("dm.DATA");
    const auto vTot = serie(V, QStringLiteral("v.TOTAL"), vendas), vDesc = serie(V, QStringLiteral("v.DESCONTO"), vendas);
    const auto nTot = serie(M, QStringLiteral("m.TOTAL"), nfeAv), nDesc = serie(M, QStringLiteral("m.DESCONTO"), nfeAv);
    // The statement's exclusion holds here too, so the series agrees with the lines.
    const QString nfse = QStringLiteral("FROM NFSE_MASTER s WHERE ") + S(NfseDoPeriodo);
    const QString SD = QStringLiteral("s.DATA_EMISSAO");
    const auto sTot = serie(SD, QStringLiteral("s.VALOR_SERVICOS"), nfse), sDesc = serie(SD, QStringLiteral("s.VALOR_DESCONTO"), nfse);
    const auto dev = serie(D, QStringLiteral("dm.TOTAL"), devs);
    const auto cmv = serie(V, QStringLiteral("d.QTD * ") + S(CustoVenda), itensVenda);
    const auto cmvN = serie(M, QStringLiteral("d.QTD * ") + S(CustoNfe), itensNfeAv);
    const auto cmvD = serie(D, QStringLiteral("dd.QTD * ") + S(CustoNfe), itensDev);
    QMap<int, Decimal> impC, impN;
    if (!EhSimples()) {
        impC = serie(QStringLiteral("n.DATA_EMISSAO"),
                     QStringLiteral("COALESCE(d.VALOR_ICMS, 0) + COALESCE(d.VALOR_PIS_ICMS, 0) + COALESCE(d.VALOR_COFINS_ICMS, 0)"),
                     QStringLiteral("FROM NFCE_DETALHE d JOIN NFCE_MASTER n ON n.CODIGO = d.FKVENDA WHERE n.FKEMPRESA = :EMP "
                                    "AND n.SITUACAO = 'T' AND n.DATA_EMISSAO BETWEEN :DI AND :DF"));
        impN = serie(M,
                     QStringLiteral("COALESCE(d.VALOR_ICMS, 0) + COALESCE(d.VALOR_PIS_ICMS, 0) + COALESCE(d.VALOR_COFINS_ICMS, 0) + "
                                    "COALESCE(d.VALOR_IPI, 0)"),
                     QStringLiteral("FROM NFE_DETALHE d JOIN NFE_MASTER m ON m.CODIGO = d.FKNFE WHERE ") + S(NfeDoPeriodo));
    }
    const auto jp = serie(QStringLiteral("DATA"), QStringLiteral("JUROS"),
                          QStringLiteral("FROM CPPAGAMENTO WHERE FKKEMPRESA = :EMP AND DATA BETWEEN :DI AND :DF"));
    const auto jr = serie(QStringLiteral("DATA"), QStringLiteral("JUROS"),
                          QStringLiteral("FROM CRRECEBIMENTO WHERE FKKEMPRESA = :EMP AND DATA BETWEEN :DI AND :DF"));
    QMap<QString, QMap<int, Decimal>> grupos;
    {
        TConsulta q = Abrir(QStringLiteral("SELECT EXTRACT(YEAR FROM t.DATA) * 100 + EXTRACT(MONTH FROM t.DATA), %1, SUM(t.VALOR) "
                                           "FROM (%2) t LEFT JOIN PLANO pl ON pl.CODIGO = t.PL GROUP BY 1, 2")
                                .arg(S(GrupoDoPlano), S(TitulosDoPeriodo)));
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            if (!q.Campo(2).EhNulo()) grupos[q.Campo(1).ComoTexto().trimmed()][q.Campo(0).ComoInteiro()] += q.Campo(2).ComoDecimal();
    }
    auto g = [&grupos](const char* grupo, int k) { return grupos.value(QString::fromLatin1(grupo)).value(k); };
    for (int i = 0; i < 12; ++i) {
        const QDate mes = FIni.addMonths(i);
        const int k = mes.year() * 100 + mes.month();
        const Decimal v = vTot.value(k) + vDesc.value(k) + nTot.value(k) + nDesc.value(k) + sTot.value(k) + sDesc.value(k);
        const Decimal impostos = EhSimples() ? g("DED", k) : impC.value(k) + impN.value(k);
        const Decimal r = v - vDesc.value(k) - nDesc.value(k) - sDesc.value(k) - dev.value(k) - impostos - cmv.value(k) -
                          cmvN.value(k) + cmvD.value(k) - g("DOP", k) - g("IRP", k) + g("RFI", k) + jr.value(k) - g("DFI", k) -
                          jp.value(k);
        FEvolucao << QStringLiteral("{m:\"%1\",v:%2,r:%3}").arg(mes.toString(QStringLiteral("yyyy-MM")), Um(v), Um(r));
    }
}

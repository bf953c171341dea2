// The financial reports: cash book, receivables and payables, the till's day,
// the summary by account, the financial balance, card receipts and the chart
// of accounts. "<todas as empresas>" puts no company condition at all (every
// company is counted, whatever its code).
#include "platform/db/Consulta.h"
#include "reports/dialogos/MontagemRel.h"

namespace {
const QString Datas1 = QStringLiteral("DATA1"), Datas2 = QStringLiteral("DATA2");

QString TextoEmpresa(const TEscolhasRel& e) { return e.Texto(QStringLiteral("cbEmpresa")); }
int Empresa(const TEscolhasRel& e) { return e.Codigo(QStringLiteral("cbEmpresa")); }

Decimal UmValor(TConexao& c, const QString& sql, const TParamsRel& params) {
    TConsulta q(c, sql);
    for (const auto& [nome, valor] : params)
        for (const TParametro& p : q.Params())
            if (p.Nome().compare(nome, Qt::CaseInsensitive) == 0) q.Param(nome) = valor;
    q.Abrir();
    return q.Eof() || q.Campo(0).EhNulo() ? Decimal() : q.Campo(0).ComoDecimal();
}

// The cash book: the balance before the period, the period's entries and
// exits of every account but the tills, and the balance after them.
TPedidoRel LivroCaixa(TConexao& c, const TDialogoRel& d, const TEscolhasRel& e) {
    TFiltroRel f;
    f.Se(e.Codigo(QStringLiteral("cbConta")), QStringLiteral(" AND (LC.FKCONTA = :CONTA)"), QStringLiteral("CONTA"));
    f.Se(e.Codigo(QStringLiteral("cbPlano")), QStringLiteral(" AND (LC.FKPLANO = :PLANO)"), QStringLiteral("PLANO"));
    f.Se(Empresa(e), QStringLiteral(" AND (LC.EMPRESA = :EMPRESA)"), QStringLiteral("EMPRESA"));
    const auto [ini, fim] = PeriodoUsado(d, e);
    TPedidoRel p;
    p.modelo = QStringLiteral("LivroCaixa");
    p.titulo = QStringLiteral("Livro Caixa");
    p.parametro = e.periodo ? QStringLiteral("Período de %1 até %2").arg(DataRel(ini), DataRel(fim)) : QStringLiteral("Todo o período");
    for (const QString& campo : {QStringLiteral("cbEmpresa"), QStringLiteral("cbConta"), QStringLiteral("cbPlano")})
        if (e.Codigo(campo) != 0) p.parametro += QStringLiteral(" - ") + e.Texto(campo);
    p.sql = Marcar(QStringLiteral(
        "SELECT LC.CODIGO, LC.EMISSAO, LC.DOC, LC.HISTORICO, TP.DESCRICAO VIRTUAL_PLANO, CT.DESCRICAO VIRTUAL_CONTA, "
        "NULLIF(LC.ENTRADA, 0) ENTRADA, NULLIF(LC.SAIDA, 0) SAIDA FROM CAIXA LC LEFT JOIN PLANO TP ON TP.CODIGO = LC.FKPLANO "
        "LEFT JOIN CONTAS CT ON CT.CODIGO = LC.FKCONTA WHERE LC.EMISSAO BETWEEN :DATA1 AND :DATA2 AND COALESCE(CT.TIPO, '') <> 'S' "
        "/*where*/ ORDER BY LC.EMISSAO, LC.CODIGO"), QStringLiteral("/*where*/"), f.texto);
    p.params = Datas(Datas1, ini, Datas2, fim) + f.params;
    TParamsRel antes = f.params;
    antes.append({QStringLiteral("DATA"), ini});
    const Decimal anterior = UmValor(c, Marcar(QStringLiteral(
        "SELECT COALESCE(SUM(COALESCE(LC.ENTRADA, 0) - COALESCE(LC.SAIDA, 0)), 0) SALDO FROM CAIXA LC "
        "WHERE LC.EMISSAO < :DATA /*where*/"), QStringLiteral("/*where*/"), f.texto), antes);
    const Decimal movimento = UmValor(c, Marcar(QStringLiteral(
        "SELECT COALESCE(SUM(COALESCE(LC.ENTRADA, 0) - COALESCE(LC.SAIDA, 0)), 0) FROM CAIXA LC "
        "LEFT JOIN CONTAS CT ON CT.CODIGO = LC.FKCONTA WHERE LC.EMISSAO BETWEEN :DATA1 AND :DATA2 AND COALESCE(CT.TIPO, '') <> 'S' "
        "/*where*/"), QStringLiteral("/*where*/"), f.texto), p.params);
    TConsulta oculta(c, QStringLiteral("SELECT OCULTAR_SALDO_ANTERIOR FROM EMPRESA WHERE CODIGO = :E"));
    oculta.Param(QStringLiteral("E")).ComoInteiro(e.empresaAtual);
    oculta.Abrir();
    if (oculta.Eof() || oculta.Campo(0).ComoTexto().trimmed() != QLatin1String("S"))
        p.resumoFixo.append({QStringLiteral("Saldo anterior"), anterior});
    p.resumoFixo.append({QStringLiteral("Saldo do período"), anterior + movimento});
    p.logArea = QStringLiteral("Financeiro");
    p.logEvento = QStringLiteral("relatório do caixa");
    p.vazioTitulo = QStringLiteral("Nada para imprimir");
    p.vazioMensagem = QStringLiteral("Nenhum lançamento no filtro escolhido. Troque o período, a conta ou o plano e imprima de novo.");
    return p;
}

// Receivables and payables are twins over their own tables and words.
struct TTitulos {
    bool receber;
    QStringList bases;     // by the kind of period: issue, due date, settlement
    QString apelido;       // "CR" / "CP"
    QString pessoa;        // the person's column
    QString pessoaCampo;   // the look-up
    QString aberto, pagos; // the situation words
};

TPedidoRel Titulos(const TTitulos& t, const TDialogoRel& d, const TEscolhasRel& e) {
    const QString tipo = e.Texto(QStringLiteral("cbTipoPeriodo"));
    const QStringList tipos = d.campos.back().itens;
    const int k = std::max<int>(0, static_cast<int>(tipos.indexOf(tipo)));  // 0 "<Todos>", 1 issue, 2 due, 3 settled
    const QString a = t.apelido;
    TFiltroRel f;
    f.Se(Empresa(e), QStringLiteral(" AND %1.FKEMPRESA = :EMPRESA").arg(a), QStringLiteral("EMPRESA"));
    f.Se(e.Codigo(t.pessoaCampo), QStringLiteral(" AND %1.%2 = :PESSOA").arg(a, t.pessoa), QStringLiteral("PESSOA"));
    const QString situacao = e.Texto(QStringLiteral("cbSituacao"));
    if (situacao == t.aberto) {
        f.texto += QStringLiteral(" AND %1.DTVENCIMENTO >= :HOJE AND %1.SITUACAO <> 'T'").arg(a);
        f.params.append({QStringLiteral("HOJE"), e.hoje});
    } else if (situacao == t.pagos) {
        f.texto += QStringLiteral(" AND %1.SITUACAO = 'T'").arg(a);
    } else if (situacao == QLatin1String("Atrasadas")) {
        f.texto += QStringLiteral(" AND %1.DTVENCIMENTO < :HOJE AND %1.SITUACAO <> 'T'").arg(a);
        f.params.append({QStringLiteral("HOJE"), e.hoje});
    }
    static const QStringList colunas = {QStringLiteral("DATA"), QStringLiteral("DATA"), QStringLiteral("DTVENCIMENTO"),
                                        QString()};
    const QString coluna = k == 3 ? (t.receber ? QStringLiteral("DATA_RECEBIMENTO") : QStringLiteral("DATA_PAGAMENTO")) : colunas[k];
    f.texto += QStringLiteral(" ORDER BY %1.%2, %1.CODIGO").arg(a, coluna);
    TPedidoRel p;
    p.modelo = t.receber ? QStringLiteral("RelReceber") : QStringLiteral("RelPagar");
    p.titulo = d.titulo;
    // "<Todos>" reads the whole table: every title, with or without a document.
    const QDate ini = k == 0 ? QDate(1900, 1, 1) : e.ini, fim = k == 0 ? QDate(9999, 12, 31) : e.fim;
    p.parametro = k == 0 ? QStringLiteral("<TODO O PERÍODO>")
                         : QStringLiteral("%1 DE %2 ATÉ %3").arg(tipo, DataRel(e.ini), DataRel(e.fim));
    p.sql = Marcar(t.bases[std::max(0, k - 1)], QStringLiteral("/*where*/"), f.texto);
    if (t.receber)
        p.sql = Marcar(p.sql, QStringLiteral("/*calc*/"), QStringLiteral(
            ", CASE WHEN CR.SITUACAO <> 'T' AND DATEDIFF(DAY FROM CR.DTVENCIMENTO TO CAST(:HOJE AS DATE)) > CAST(:CARENCIA AS INTEGER) "
            "THEN DATEDIFF(DAY FROM CR.DTVENCIMENTO TO CAST(:HOJE AS DATE)) ELSE 0 END DIAS_ATRASO, "
            "CASE WHEN CR.SITUACAO <> 'T' AND DATEDIFF(DAY FROM CR.DTVENCIMENTO TO CAST(:HOJE AS DATE)) > CAST(:CARENCIA AS INTEGER) "
            "THEN CAST(COALESCE(CR.VL_RESTANTE, 0) * CAST(:JUROS AS NUMERIC(9, 4)) / 100 * "
            "DATEDIFF(DAY FROM CR.DTVENCIMENTO TO CAST(:HOJE AS DATE)) AS NUMERIC(18, 2)) ELSE 0 END JUROS_ATRASO"));
    p.params = Datas(Datas1, ini, Datas2, fim) + f.params;
    p.params.append({QStringLiteral("HOJE"), e.hoje});
    return p;
}

const TTitulos Receber{
    true,
    {QStringLiteral("SELECT CR.*, P.RAZAO /*calc*/ FROM CRECEBER CR LEFT JOIN PESSOA P ON P.CODIGO = CR.FKCLIENTE "
                    "WHERE CR.DATA BETWEEN :DATA1 AND :DATA2 /*where*/ /*ordem*/"),
     QStringLiteral("SELECT CR.*, P.RAZAO /*calc*/ FROM CRECEBER CR LEFT JOIN PESSOA P ON P.CODIGO = CR.FKCLIENTE "
                    "WHERE CR.DTVENCIMENTO BETWEEN :DATA1 AND :DATA2 /*where*/ /*ordem*/"),
     QStringLiteral("SELECT CR.*, P.RAZAO /*calc*/ FROM CRECEBER CR LEFT JOIN PESSOA P ON P.CODIGO = CR.FKCLIENTE "
                    "WHERE CR.DATA_RECEBIMENTO BETWEEN :DATA1 AND :DATA2 /*where*/ /*ordem*/")},
    QStringLiteral("CR"), QStringLiteral("FKCLIENTE"), QStringLiteral("cbCliente"), QStringLiteral("À Receber"),
    QStringLiteral("Recebidas")};

const TTitulos Pagar{
    false,
    {QStringLiteral("SELECT CP.*, P.RAZAO FROM CPAGAR CP LEFT JOIN PESSOA P ON P.CODIGO = CP.FKFORNECE "
                    "WHERE CP.DATA BETWEEN :DATA1 AND :DATA2 /*where*/ /*ordem*/"),
     QStringLiteral("SELECT CP.*, P.RAZAO FROM CPAGAR CP LEFT JOIN PESSOA P ON P.CODIGO = CP.FKFORNECE "
                    "WHERE CP.DTVENCIMENTO BETWEEN :DATA1 AND :DATA2 /*where*/ /*ordem*/"),
     QStringLiteral("SELECT CP.*, P.RAZAO FROM CPAGAR CP LEFT JOIN PESSOA P ON P.CODIGO = CP.FKFORNECE "
                    "WHERE CP.DATA_PAGAMENTO BETWEEN :DATA1 AND :DATA2 /*where*/ /*ordem*/")},
    QStringLiteral("CP"), QStringLiteral("FKFORNECE"), QStringLiteral("cbFornecedor"), QStringLiteral("À Pagar"),
    QStringLiteral("Pagas")};

TPedidoRel TitulosAReceber(TConexao& c, const TDialogoRel& d, const TEscolhasRel& e) {
    TPedidoRel p = Titulos(Receber, d, e);
    TConsulta emp(c, QStringLiteral("SELECT COALESCE(CARENCIA_JUROS, 0), COALESCE(JUROS_DIA, 0) FROM EMPRESA WHERE CODIGO = :E"));
    emp.Param(QStringLiteral("E")).ComoInteiro(e.empresaAtual);
    emp.Abrir();
    p.params.append({QStringLiteral("CARENCIA"), emp.Eof() ? 0 : emp.Campo(0).ComoInteiro()});
    p.params.append({QStringLiteral("JUROS"), QVariant::fromValue(emp.Eof() ? Decimal() : emp.Campo(1).ComoDecimal())});
    return p;
}

TPedidoRel Diario(TConexao&, const TDialogoRel&, const TEscolhasRel& e) {
    TFiltroRel f;
    f.Se(e.Codigo(QStringLiteral("cbCaixa")), QStringLiteral(" AND CM.ID_CONTA_CAIXA = :CAIXA"), QStringLiteral("CAIXA"));
    f.Se(e.Codigo(QStringLiteral("cbUsuario")), QStringLiteral(" AND CM.ID_USUARIO = :USUARIO"), QStringLiteral("USUARIO"));
    TPedidoRel p;
    p.modelo = QStringLiteral("RelDiario");
    p.titulo = QStringLiteral("Vendas por PDV");
    p.parametro = QStringLiteral("DATA:") + DataRel(e.ini);
    p.sql = Marcar(QStringLiteral(
        "SELECT CM.FKVENDA NUMERO, CM.HISTORICO, U.LOGIN, CT.DESCRICAO, CM.DATA, CM.HORA, CM.ENTRADA, CM.SAIDA, CM.TROCA, CM.SALDO "
        "FROM CONTAS_MOVIMENTO CM LEFT JOIN USUARIOS U ON U.CODIGO = CM.ID_USUARIO LEFT JOIN CONTAS CT ON CT.CODIGO = CM.ID_CONTA_CAIXA "
        "WHERE CM.DATA = :DATA /*where*/ ORDER BY CM.DATA, CM.HORA, CM.FKVENDA"), QStringLiteral("/*where*/"), f.texto);
    p.params = f.params;
    p.params.append({QStringLiteral("DATA"), e.ini});
    return p;
}

// The cash book, receivables and payables parts of a summary, each with the
// chosen company's condition (none for "all companies").
void MarcarEmpresaDasContas(QString& sql, TPedidoRel& p, const TEscolhasRel& e) {
    if (Empresa(e) == 0) return;
    sql = Marcar(sql, QStringLiteral("/*where*/"), QStringLiteral(" AND CX.EMPRESA = :EMPRESA"));
    sql = Marcar(sql, QStringLiteral("/*where1*/"), QStringLiteral(" AND CR.FKEMPRESA = :EMPRESA"));
    sql = Marcar(sql, QStringLiteral("/*where2*/"), QStringLiteral(" AND CP.FKEMPRESA = :EMPRESA"));
    p.params.append({QStringLiteral("EMPRESA"), Empresa(e)});
}

TPedidoRel ResumoPorConta(TConexao&, const TDialogoRel&, const TEscolhasRel& e) {
    QString sql = QStringLiteral(
        "SELECT CONTA, ENTRADA, SAIDA, ENTRADA - SAIDA SALDO FROM ("
        "SELECT CT.DESCRICAO CONTA, COALESCE(SUM(CX.ENTRADA), 0) ENTRADA, COALESCE(SUM(CX.SAIDA), 0) SAIDA FROM CONTAS CT "
        "LEFT JOIN CAIXA CX ON CX.FKCONTA = CT.CODIGO AND CX.EMISSAO <= :DATA /*where*/ WHERE CT.TIPO IN ('X', 'B', 'C') "
        "GROUP BY CT.DESCRICAO "
        "UNION ALL SELECT 'CONTAS A RECEBER', COALESCE(SUM(CR.VL_RESTANTE), 0), CAST(0 AS NUMERIC(18, 2)) FROM CRECEBER CR "
        "WHERE CR.DTVENCIMENTO <= :DATA /*where1*/ "
        "UNION ALL SELECT 'CONTAS A PAGAR', CAST(0 AS NUMERIC(18, 2)), COALESCE(SUM(CP.VL_RESTANTE), 0) FROM CPAGAR CP "
        "WHERE CP.DTVENCIMENTO <= :DATA /*where2*/)");
    TPedidoRel p;
    MarcarEmpresaDasContas(sql, p, e);
    p.modelo = QStringLiteral("RelFinanceiro");
    p.titulo = QStringLiteral("Resumo Financeiro por Conta");
    p.parametro = QStringLiteral("DATA:%1 | EMPRESA:%2").arg(DataRel(e.ini), TextoEmpresa(e));
    p.sql = sql;
    p.params.append({QStringLiteral("DATA"), e.ini});
    return p;
}

TPedidoRel Balanco(TConexao&, const TDialogoRel&, const TEscolhasRel& e) {
    QString sql = QStringLiteral(
        "SELECT CONTA, DATA, NOME, ENTRADA, SAIDA FROM ("
        "SELECT 'CAIXA E BANCOS' CONTA, CAST(:HOJE AS DATE) DATA, DESCRICAO NOME, CASE WHEN S > 0 THEN S ELSE 0 END ENTRADA, "
        "CASE WHEN S > 0 THEN 0 ELSE S END SAIDA FROM (SELECT CT.CODIGO, CT.DESCRICAO, "
        "COALESCE(SUM(COALESCE(CX.ENTRADA, 0) - COALESCE(CX.SAIDA, 0)), 0) S FROM CONTAS CT LEFT JOIN CAIXA CX "
        "ON CX.FKCONTA = CT.CODIGO AND CX.EMISSAO <= :DATA2 /*where*/ WHERE COALESCE(CT.TIPO, '') <> 'S' "
        "GROUP BY CT.CODIGO, CT.DESCRICAO) "
        "UNION ALL SELECT 'CONTAS À RECEBER', CR.DTVENCIMENTO, COALESCE(CR.HISTORICO, '') || ' - ' || COALESCE(P.FANTASIA, ''), "
        "CR.VL_RESTANTE, 0 FROM CRECEBER CR LEFT JOIN PESSOA P ON P.CODIGO = CR.FKCLIENTE WHERE CR.SITUACAO <> 'T' "
        "AND CR.DTVENCIMENTO BETWEEN :DATA1 AND :DATA2 /*where1*/ "
        "UNION ALL SELECT 'CONTAS À PAGAR', CP.DTVENCIMENTO, COALESCE(CP.HISTORICO, '') || ' - ' || COALESCE(P.FANTASIA, ''), "
        "0, CP.VL_RESTANTE FROM CPAGAR CP LEFT JOIN PESSOA P ON P.CODIGO = CP.FKFORNECE WHERE CP.SITUACAO <> 'T' "
        "AND CP.DTVENCIMENTO BETWEEN :DATA1 AND :DATA2 /*where2*/) ORDER BY CONTA, DATA");
    TPedidoRel p;
    MarcarEmpresaDasContas(sql, p, e);
    p.modelo = QStringLiteral("RelBalancoFi");
    p.titulo = QStringLiteral("Balanço Financeiro");
    p.parametro = QStringLiteral("PERÍODO DE :%1ATÉ: %2 | EMPRESA:%3").arg(DataRel(e.ini), DataRel(e.fim), TextoEmpresa(e));
    p.sql = sql;
    p.params += Datas(Datas1, e.ini, Datas2, e.fim);
    p.params.append({QStringLiteral("HOJE"), e.hoje});
    return p;
}

QString ParametroEmpresaPeriodo(const TDialogoRel& d, const TEscolhasRel& e) {
    const auto [ini, fim] = PeriodoUsado(d, e);
    return QStringLiteral("Empresa:%1 | Periodo de :%2 até %3").arg(TextoEmpresa(e), DataRel(ini), DataRel(fim));
}

TPedidoRel Cartao(TConexao&, const TDialogoRel& d, const TEscolhasRel& e) {
    const bool caixa = e.Texto(QStringLiteral("cbLocal")) != QStringLiteral("CONTAS À RECEBER");
    TFiltroRel f;
    f.Se(Empresa(e), caixa ? QStringLiteral(" AND CX.EMPRESA = :EMPRESA") : QStringLiteral(" AND CR.FKEMPRESA = :EMPRESA"),
         QStringLiteral("EMPRESA"));
    const QString base = caixa
        ? QStringLiteral("SELECT CX.CODIGO, CX.EMISSAO DATA_CREDITO, CX.HISTORICO, CX.ENTRADA FROM CAIXA CX "
                         "WHERE CX.ECARTAO IN ('S', 'C', 'D') AND CX.ENTRADA > 0 AND CX.EMISSAO BETWEEN :DATA1 AND :DATA2 "
                         "/*where*/ ORDER BY CX.EMISSAO")
        : QStringLiteral("SELECT CR.CODIGO, CR.DTVENCIMENTO DATA_CREDITO, CR.HISTORICO, CR.VALOR ENTRADA FROM CRECEBER CR "
                         "WHERE CR.TIPO = 'R' AND CR.VALOR > 0 AND CR.DATA BETWEEN :DATA1 AND :DATA2 /*where*/ ORDER BY CR.DATA");
    const auto [ini, fim] = PeriodoUsado(d, e);
    TPedidoRel p;
    p.modelo = QStringLiteral("RelFinanceiroCartao");
    p.titulo = QStringLiteral("Financeiro - Cartão");
    p.parametro = ParametroEmpresaPeriodo(d, e);
    p.sql = Marcar(base, QStringLiteral("/*where*/"), f.texto);
    p.params = Datas(Datas1, ini, Datas2, fim) + f.params;
    return p;
}

TPedidoRel PlanoDeContas(TConexao&, const TDialogoRel& d, const TEscolhasRel& e) {
    const bool detalhado = e.Texto(QStringLiteral("cbTipo")) == QLatin1String("DETALHADO");
    TFiltroRel f;
    f.Se(Empresa(e), QStringLiteral(" AND CX.EMPRESA = :EMPRESA"), QStringLiteral("EMPRESA"));
    f.Se(e.Codigo(QStringLiteral("cbPlano")), QStringLiteral(" AND CX.FKPLANO = :PLANO"), QStringLiteral("PLANO"));
    const QString base = detalhado
        ? QStringLiteral("SELECT CX.CODIGO, CX.DOC, CX.EMISSAO, TP.DESCRICAO PLANO, TP.CONTA_COMPLETA, CX.HISTORICO, CX.ENTRADA, "
                         "CX.SAIDA FROM CAIXA CX JOIN PLANO TP ON TP.CODIGO = CX.FKPLANO WHERE CX.EMISSAO BETWEEN :DATA1 AND :DATA2 "
                         "/*where*/ ORDER BY TP.DESCRICAO, CX.EMISSAO, CX.CODIGO")
        : QStringLiteral("SELECT TP.CODIGO, TP.DESCRICAO PLANO, TP.CONTA_COMPLETA, SUM(CX.ENTRADA) ENTRADA, SUM(CX.SAIDA) SAIDA "
                         "FROM CAIXA CX JOIN PLANO TP ON TP.CODIGO = CX.FKPLANO WHERE CX.EMISSAO BETWEEN :DATA1 AND :DATA2 "
                         "/*where*/ GROUP BY TP.CODIGO, TP.DESCRICAO, TP.CONTA_COMPLETA ORDER BY TP.DESCRICAO");
    const auto [ini, fim] = PeriodoUsado(d, e);
    TPedidoRel p;
    p.modelo = detalhado ? QStringLiteral("RelFinanceiroPlanoD") : QStringLiteral("RelFinanceiroPlanoR");
    p.titulo = QStringLiteral("Financeiro por Plano de Contas");
    p.parametro = ParametroEmpresaPeriodo(d, e);
    p.sql = Marcar(base, QStringLiteral("/*where*/"), f.texto);
    p.params = Datas(Datas1, ini, Datas2, fim) + f.params;
    return p;
}

TDialogoRel Dialogo(const QString& item, const QString& objeto, const QString& titulo, const QString& explicacao,
                    const QList<TCampoRel>& campos, TPeriodoRel periodo,
                    TPedidoRel (*montar)(TConexao&, const TDialogoRel&, const TEscolhasRel&)) {
    TDialogoRel d;
    d.item = item;
    d.objeto = objeto;
    d.titulo = titulo;
    d.explicacao = explicacao;
    d.campos = campos;
    d.periodo = periodo;
    d.montar = [montar, item](TConexao& c, const TEscolhasRel& e) { return montar(c, *DialogoDoItem(item), e); };
    return d;
}
}  // namespace

void AcrescentarFinanceiros(std::vector<TDialogoRel>& d, QHash<QString, TLayoutRel>& l) {
    const TCampoRel plano = Consulta(TTipoCampoRel::Plano, QStringLiteral("cbPlano"), QStringLiteral("Plano de contas"),
                                     QStringLiteral("<todos os planos de contas>"));
    TDialogoRel caixa = Dialogo(
        QStringLiteral("MnRelatoriodeLivroCaixa"), QStringLiteral("frmParCaixa"), QStringLiteral("Movimento do Caixa"),
        QStringLiteral("Os lançamentos do livro caixa no período, com o saldo anterior e o do período."),
        {Consulta(TTipoCampoRel::Conta, QStringLiteral("cbConta"), QStringLiteral("Conta"), QStringLiteral("<todas as contas>")),
         plano, EmpresaRel()},
        TPeriodoRel::ComCaixa, LivroCaixa);
    caixa.abertoIni = QDate(1000, 1, 1);
    caixa.abertoFim = QDate(9999, 12, 1);
    d.push_back(caixa);
    l.insert(QStringLiteral("LivroCaixa"),
             {{Col(QStringLiteral("Código"), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), 'C', QStringLiteral("data")),
               Col(QStringLiteral("Documento"), QStringLiteral("DOC")), Col(QStringLiteral("Histórico"), QStringLiteral("HISTORICO")),
               Col(QStringLiteral("Plano de Contas"), QStringLiteral("VIRTUAL_PLANO")),
               Col(QStringLiteral("Contas"), QStringLiteral("VIRTUAL_CONTA")), Moeda(QStringLiteral("Entrada R$"), QStringLiteral("ENTRADA")),
               Moeda(QStringLiteral("Saída R$"), QStringLiteral("SAIDA"))},
              {},
              {}});

    const QStringList tiposReceber = {QStringLiteral("<Todos>"), QStringLiteral("Emissão"), QStringLiteral("Vencimento"),
                                      QStringLiteral("Recebimento")};
    d.push_back(Dialogo(
        QStringLiteral("MnRelatoriodeContasReceber"), QStringLiteral("frmParReceber"), QStringLiteral("Relatório de Contas a Receber"),
        QStringLiteral("Os títulos a receber pela emissão, pelo vencimento ou pelo recebimento, com os dias e os juros de atraso."),
        {Consulta(TTipoCampoRel::Cliente, QStringLiteral("cbCliente"), QStringLiteral("Cliente"), QStringLiteral("<todos os clientes>")),
         EmpresaRel(),
         Lista(QStringLiteral("cbSituacao"), QStringLiteral("Situação"),
               {QStringLiteral("<Todos>"), QStringLiteral("À Receber"), QStringLiteral("Recebidas"), QStringLiteral("Atrasadas")}),
         Lista(QStringLiteral("cbTipoPeriodo"), QStringLiteral("Tipo de Período"), tiposReceber)},
        TPeriodoRel::SemCaixa, TitulosAReceber));
    d.push_back(Dialogo(
        QStringLiteral("MnRelatoriodeContasPagar"), QStringLiteral("frmParPagar"), QStringLiteral("Relatório de Contas a Pagar"),
        QStringLiteral("Os títulos a pagar pela emissão, pelo vencimento ou pelo pagamento."),
        {Consulta(TTipoCampoRel::Fornecedor, QStringLiteral("cbFornecedor"), QStringLiteral("Fornecedor"),
                  QStringLiteral("<todos os fornecedores>")),
         EmpresaRel(),
         Lista(QStringLiteral("cbSituacao"), QStringLiteral("Situação"),
               {QStringLiteral("<Todos>"), QStringLiteral("À Pagar"), QStringLiteral("Pagas"), QStringLiteral("Atrasadas")}),
         Lista(QStringLiteral("cbTipoPeriodo"), QStringLiteral("Tipo de Período"),
               {QStringLiteral("<Todos>"), QStringLiteral("Emissão"), QStringLiteral("Vencimento"), QStringLiteral("Pagamento")})},
        TPeriodoRel::SemCaixa, [](TConexao&, const TDialogoRel& dd, const TEscolhasRel& e) { return Titulos(Pagar, dd, e); }));
    const QList<TColunaRel> titulos = {
        Col(QStringLiteral("Código"), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")),
        Col(QStringLiteral("Emissão"), QStringLiteral("DATA"), 'C', QStringLiteral("data")),
        Col(QStringLiteral("Vencimento"), QStringLiteral("DTVENCIMENTO"), 'C', QStringLiteral("data")),
        Col(QStringLiteral("Pessoa"), QStringLiteral("RAZAO")), Col(QStringLiteral("Documento"), QStringLiteral("DOC")),
        Col(QStringLiteral("Histórico"), QStringLiteral("HISTORICO")), Col(QStringLiteral("Situação"), QStringLiteral("SITUACAO"), 'C'),
        Moeda(QStringLiteral("Valor"), QStringLiteral("VALOR")), Moeda(QStringLiteral("Restante"), QStringLiteral("VL_RESTANTE"))};
    l.insert(QStringLiteral("RelReceber"),
             {titulos + QList<TColunaRel>{Col(QStringLiteral("Dias atraso"), QStringLiteral("DIAS_ATRASO"), 'D', QStringLiteral("inteiro")),
                                          Moeda(QStringLiteral("Juros atraso"), QStringLiteral("JUROS_ATRASO"))},
              {},
              {}});
    l.insert(QStringLiteral("RelPagar"), {titulos, {}, {}});

    d.push_back(Dialogo(
        QStringLiteral("MnDiariodeCaixa"), QStringLiteral("frmParDiario"), QStringLiteral("Vendas por PDV"),
        QStringLiteral("O movimento de cada caixa do PDV no dia, por caixa e usuário."),
        {Consulta(TTipoCampoRel::Caixa, QStringLiteral("cbCaixa"), QStringLiteral("Caixa"), QStringLiteral("<todos os caixas>")),
         Consulta(TTipoCampoRel::Usuario, QStringLiteral("cbUsuario"), QStringLiteral("Usuário"), QStringLiteral("<Todos os usuários>"))},
        TPeriodoRel::UmaData, Diario));
    l.insert(QStringLiteral("RelDiario"),
             {{Col(QStringLiteral("Venda"), QStringLiteral("NUMERO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Histórico"), QStringLiteral("HISTORICO")), Col(QStringLiteral("Usuário"), QStringLiteral("LOGIN")),
               Col(QStringLiteral("Caixa"), QStringLiteral("DESCRICAO")),
               Col(QStringLiteral("Data"), QStringLiteral("DATA"), 'C', QStringLiteral("data")),
               Col(QStringLiteral("Hora"), QStringLiteral("HORA"), 'C'), Moeda(QStringLiteral("Entrada"), QStringLiteral("ENTRADA")),
               Moeda(QStringLiteral("Saída"), QStringLiteral("SAIDA")), Moeda(QStringLiteral("Troca"), QStringLiteral("TROCA")),
               Moeda(QStringLiteral("Saldo"), QStringLiteral("SALDO"), false)},
              {},
              {}});

    d.push_back(Dialogo(QStringLiteral("MnFluxodeCaixa"), QStringLiteral("frmParFinanceiro"),
                        QStringLiteral("Resumo Financeiro por Conta"),
                        QStringLiteral("O saldo de cada conta até a data, com o que há a receber e a pagar até ela."),
                        {EmpresaRel()}, TPeriodoRel::UmaData, ResumoPorConta));
    l.insert(QStringLiteral("RelFinanceiro"),
             {{Col(QStringLiteral("Conta"), QStringLiteral("CONTA")), Moeda(QStringLiteral("Entrada"), QStringLiteral("ENTRADA")),
               Moeda(QStringLiteral("Saída"), QStringLiteral("SAIDA")), Moeda(QStringLiteral("Saldo"), QStringLiteral("SALDO"))},
              {},
              {}});

    TDialogoRel balanco = Dialogo(QStringLiteral("MnBalancoFinanceiro"), QStringLiteral("frmParBalanco"),
                                  QStringLiteral("Balanço Financeiro"),
                                  QStringLiteral("O saldo das contas e bancos e os títulos a receber e a pagar que vencem no período."),
                                  {EmpresaRel()}, TPeriodoRel::SemCaixa, Balanco);
    balanco.fimNoFimDoMes = true;
    d.push_back(balanco);
    l.insert(QStringLiteral("RelBalancoFi"),
             {{Col(QStringLiteral("Data"), QStringLiteral("DATA"), 'C', QStringLiteral("data")), Col(QStringLiteral("Nome"), QStringLiteral("NOME")),
               Moeda(QStringLiteral("Entrada"), QStringLiteral("ENTRADA")), Moeda(QStringLiteral("Saída"), QStringLiteral("SAIDA"))},
              QStringLiteral("CONTA"),
              {Col(QString(), QStringLiteral("CONTA"))}});

    TDialogoRel cartao = Dialogo(
        QStringLiteral("MnRelatoriodeCartao"), QStringLiteral("frmParFinanceiroCartao"), QStringLiteral("Financeiro - Cartão"),
        QStringLiteral("O que entrou por cartão no caixa ou nas contas a receber, no período."),
        {EmpresaRel(), Lista(QStringLiteral("cbLocal"), QStringLiteral("Local"), {QStringLiteral("CAIXA"), QStringLiteral("CONTAS À RECEBER")})},
        TPeriodoRel::ComCaixa, Cartao);
    cartao.abertoFim = QDate(9999, 12, 1);
    d.push_back(cartao);
    l.insert(QStringLiteral("RelFinanceiroCartao"),
             {{Col(QStringLiteral("Código"), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Data"), QStringLiteral("DATA_CREDITO"), 'C', QStringLiteral("data")),
               Col(QStringLiteral("Histórico"), QStringLiteral("HISTORICO")), Moeda(QStringLiteral("Valor"), QStringLiteral("ENTRADA"))},
              {},
              {}});

    TCampoRel planoTodos = plano;
    planoTodos.todos = QStringLiteral("<Todos os planos de contas >");
    TDialogoRel planoDeContas = Dialogo(
        QStringLiteral("MnRelatorioporPlanodeContas"), QStringLiteral("frmParPlanoConta"),
        QStringLiteral("Financeiro por Plano de Contas"),
        QStringLiteral("As entradas e saídas do caixa por plano de contas: somadas ou lançamento a lançamento."),
        {EmpresaRel(), planoTodos, Lista(QStringLiteral("cbTipo"), QStringLiteral("Tipo"), {QStringLiteral("RESUMIDO"), QStringLiteral("DETALHADO")})},
        TPeriodoRel::ComCaixa, PlanoDeContas);
    planoDeContas.abertoFim = QDate(9999, 12, 1);
    d.push_back(planoDeContas);
    l.insert(QStringLiteral("RelFinanceiroPlanoR"),
             {{Col(QStringLiteral("Código"), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Plano"), QStringLiteral("PLANO")), Col(QStringLiteral("Conta"), QStringLiteral("CONTA_COMPLETA")),
               Moeda(QStringLiteral("Entrada"), QStringLiteral("ENTRADA")), Moeda(QStringLiteral("Saída"), QStringLiteral("SAIDA"))},
              {},
              {}});
    l.insert(QStringLiteral("RelFinanceiroPlanoD"),
             {{Col(QStringLiteral("Código"), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Documento"), QStringLiteral("DOC")),
               Col(QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), 'C', QStringLiteral("data")),
               Col(QStringLiteral("Histórico"), QStringLiteral("HISTORICO")), Moeda(QStringLiteral("Entrada"), QStringLiteral("ENTRADA")),
               Moeda(QStringLiteral("Saída"), QStringLiteral("SAIDA"))},
              QStringLiteral("PLANO"),
              {Col(QString(), QStringLiteral("PLANO")), Col(QString(), QStringLiteral("CONTA_COMPLETA"))}});
    // The cash book is a listing of its own, with the page's printing only.
    Exportacoes(l, {QStringLiteral("LivroCaixa")}, {});
    Exportacoes(l,
                {QStringLiteral("RelDiario"), QStringLiteral("RelFinanceiro"), QStringLiteral("RelFinanceiroCartao"),
                 QStringLiteral("RelFinanceiroPlanoR"), QStringLiteral("RelFinanceiroPlanoD")},
                kPdfEPlanilha);
}

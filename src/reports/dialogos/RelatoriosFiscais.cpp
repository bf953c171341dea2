// The accountant's reports of the fiscal movement: the fiscal stock balance,
// the sales by CFOP, CST and CSOSN, the single-phase taxed sales and the
// movement by CST and CSOSN. An NF-e line is an entry or an exit by its note's
// MOVIMENTO, and counts in the stock only when its CFOP moves stock; stock
// adjustments are the company's own (by their product).
#include "reports/dialogos/MontagemRel.h"

namespace {
const QString P1 = QStringLiteral("DATA1"), P2 = QStringLiteral("DATA2");

TDialogoRel Dialogo(const QString& item, const QString& objeto, const QString& titulo, const QString& explicacao,
                    const QList<TCampoRel>& campos, std::function<TPedidoRel(const TDialogoRel&, const TEscolhasRel&)> montar) {
    return DialogoDeEscolhas(item, objeto, titulo, explicacao, campos, std::move(montar));
}

QString ParametroPeriodo(const TEscolhasRel& e) {
    return e.periodo ? QStringLiteral("PERÍODO DE %1 ATÉ %2").arg(DataRel(e.ini), DataRel(e.fim)) : QStringLiteral("TODOS");
}

const QString MovimentoFiscal = QStringLiteral(
    "SELECT CI.FK_PRODUTO, 'COMPRA' TIPO, C.NR_NOTA NUMERO, C.CHAVE, C.DTENTRADA DATA, COALESCE(CI.E_MEDIO, 0) QE, "
    "CAST(0 AS NUMERIC(18, 3)) QS FROM COMPRA_ITENS CI JOIN COMPRA C ON C.ID = CI.FK_COMPRA WHERE C.STATUS = 'F' "
    "AND C.EHFISCAL = 'S' AND C.EMPRESA = :EMPRESA AND CI.BLOQUEADO IS NULL /*produto_ci*/ "
    "UNION ALL SELECT AE.FKPRODUTO, 'AJUSTE ENTRADA', CAST(AE.CODIGO AS VARCHAR(15)), '', AE.DATA, AE.QTD_F, 0 FROM ACERTA_ESTOQUE AE "
    "JOIN PRODUTO PA ON PA.CODIGO = AE.FKPRODUTO WHERE AE.E_S = 'E' AND AE.QTD_F > 0 AND PA.EMPRESA = :EMPRESA /*produto_ae*/ "
    "UNION ALL SELECT AE.FKPRODUTO, 'AJUSTE SAIDA', CAST(AE.CODIGO AS VARCHAR(15)), '', AE.DATA, 0, AE.QTD_F FROM ACERTA_ESTOQUE AE "
    "JOIN PRODUTO PA ON PA.CODIGO = AE.FKPRODUTO WHERE AE.E_S = 'S' AND AE.QTD_F > 0 AND PA.EMPRESA = :EMPRESA /*produto_ae*/ "
    "UNION ALL SELECT ND.ID_PRODUTO, 'NFCE/SAT', CAST(NM.NUMERO AS VARCHAR(15)), NM.CHAVE, NM.DATA_EMISSAO, 0, COALESCE(ND.QTD, 0) "
    "FROM NFCE_DETALHE ND JOIN NFCE_MASTER NM ON NM.CODIGO = ND.FKVENDA WHERE NM.FKEMPRESA = :EMPRESA "
    "AND NM.SITUACAO IN ('T', 'D', 'O') AND ND.BLOQUEADO IS NULL /*produto_nd*/ "
    "UNION ALL SELECT ND.ID_PRODUTO, CASE WHEN NM.MOVIMENTO = 'E' THEN 'NFE ENTRADA' ELSE 'NFE SAIDA' END, "
    "CAST(NM.NUMERO AS VARCHAR(15)), NM.CHAVE, NM.DATA_EMISSAO, CASE WHEN NM.MOVIMENTO = 'E' THEN COALESCE(ND.QTD, 0) ELSE 0 END, "
    "CASE WHEN NM.MOVIMENTO = 'E' THEN 0 ELSE COALESCE(ND.QTD, 0) END FROM NFE_DETALHE ND JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE "
    "JOIN CFOP CF ON CAST(CF.CODIGO AS VARCHAR(4)) = ND.CFOP WHERE NM.FKEMPRESA = :EMPRESA AND NM.SITUACAO IN ('2', '4', '7') "
    "AND NM.MOVIMENTO IN ('E', 'S') AND CF.MOV_ES = 'S' AND ND.BLOQUEADO IS NULL /*produto_nd*/");

TPedidoRel EstoqueFiscal(const TDialogoRel&, const TEscolhasRel& e) {
    const int produto = e.Codigo(QStringLiteral("cbProduto"));
    QString movimento = MovimentoFiscal;
    if (produto != 0) {
        movimento = Marcar(movimento, QStringLiteral("/*produto_ci*/"), QStringLiteral(" AND CI.FK_PRODUTO = :PRODUTO"));
        movimento = Marcar(movimento, QStringLiteral("/*produto_ae*/"), QStringLiteral(" AND AE.FKPRODUTO = :PRODUTO"));
        movimento = Marcar(movimento, QStringLiteral("/*produto_nd*/"), QStringLiteral(" AND ND.ID_PRODUTO = :PRODUTO"));
    }
    const bool detalhe = e.Texto(QStringLiteral("cbTipo")) == QLatin1String("Detalhado");
    TPedidoRel p;
    p.titulo = QStringLiteral("Relatório de Estoque Fiscal");
    if (detalhe) {
        p.modelo = QStringLiteral("RelEstoqueFiscalD");
        p.sql = QStringLiteral("SELECT M.FK_PRODUTO, P.DESCRICAO, M.TIPO, M.NUMERO, M.CHAVE, M.DATA DTENTRADA, SUM(M.QE) QTDE, "
                               "SUM(M.QS) QTDS, SUM(M.QE - M.QS) SALDO FROM (%1) M LEFT JOIN PRODUTO P ON P.CODIGO = M.FK_PRODUTO "
                               "GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY P.DESCRICAO, M.DATA").arg(movimento);
    } else {
        static const QHash<QString, QString> opcoes = {{QStringLiteral("Negativo"), QStringLiteral(" WHERE SALDO < 0")},
                                                       {QStringLiteral("Zerado"), QStringLiteral(" WHERE SALDO = 0")},
                                                       {QStringLiteral("Positivo"), QStringLiteral(" WHERE SALDO > 0")}};
        p.modelo = QStringLiteral("RelEstoqueFiscalR");
        p.sql = QStringLiteral("SELECT * FROM (SELECT M.FK_PRODUTO, P.DESCRICAO, SUM(M.QE) QTDE, SUM(M.QS) QTDS, SUM(M.QE - M.QS) SALDO "
                               "FROM (%1) M LEFT JOIN PRODUTO P ON P.CODIGO = M.FK_PRODUTO GROUP BY 1, 2)%2 ORDER BY DESCRICAO")
                    .arg(movimento, opcoes.value(e.Texto(QStringLiteral("cbOpcao"))));
    }
    p.params = {{QStringLiteral("EMPRESA"), e.empresaAtual}, {QStringLiteral("PRODUTO"), produto}};
    return p;
}

TPedidoRel PorCfop(const TDialogoRel& d, const TEscolhasRel& e) {
    const auto [ini, fim] = PeriodoUsado(d, e);
    TPedidoRel p;
    p.modelo = QStringLiteral("RelCFOP_CST_CSOSN");
    p.titulo = d.titulo;
    p.parametro = ParametroPeriodo(e);
    p.sql = QStringLiteral(
        "/*cfop*/ SELECT TIPO, CODIGO CFOP, SUM(TOTAL) TOTAL FROM ("
        "SELECT 'CFOP' TIPO, ND.CFOP CODIGO, COALESCE(ND.TOTAL, 0) TOTAL FROM NFCE_DETALHE ND JOIN NFCE_MASTER NM ON NM.CODIGO = ND.FKVENDA "
        "WHERE NM.SITUACAO = 'T' AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND NM.FKEMPRESA = :EMP "
        "UNION ALL SELECT 'CSOSN', ND.CSOSN, COALESCE(ND.TOTAL, 0) FROM NFCE_DETALHE ND JOIN NFCE_MASTER NM ON NM.CODIGO = ND.FKVENDA "
        "WHERE NM.SITUACAO = 'T' AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND NM.FKEMPRESA = :EMP "
        "UNION ALL SELECT 'CST', ND.CST, COALESCE(ND.TOTAL, 0) FROM NFCE_DETALHE ND JOIN NFCE_MASTER NM ON NM.CODIGO = ND.FKVENDA "
        "WHERE NM.SITUACAO = 'T' AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND NM.FKEMPRESA = :EMP "
        "UNION ALL SELECT 'CFOP', ND.CFOP, COALESCE(ND.VL_OPERACAO, 0) FROM NFE_DETALHE ND JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE "
        "WHERE NM.SITUACAO = '2' AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND NM.FKEMPRESA = :EMP "
        "UNION ALL SELECT 'CSOSN', ND.CSOSN, COALESCE(ND.VL_OPERACAO, 0) FROM NFE_DETALHE ND JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE "
        "WHERE NM.SITUACAO = '2' AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND NM.FKEMPRESA = :EMP "
        "UNION ALL SELECT 'CST', ND.CST, COALESCE(ND.VL_OPERACAO, 0) FROM NFE_DETALHE ND JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE "
        "WHERE NM.SITUACAO = '2' AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND NM.FKEMPRESA = :EMP) "
        "WHERE CODIGO IS NOT NULL AND TRIM(CODIGO) <> '' GROUP BY 1, 2 ORDER BY 1, 2");
    p.params = Datas(P1, ini, P2, fim);
    p.params.append({QStringLiteral("EMP"), e.empresaAtual});
    return p;
}

TPedidoRel Monofasicos(const TDialogoRel& d, const TEscolhasRel& e) {
    const auto [ini, fim] = PeriodoUsado(d, e);
    const bool detalhe = e.Texto(QStringLiteral("cbTipo")) == QLatin1String("Detalhado");
    const int produto = e.Codigo(QStringLiteral("cbProduto"));
    QString linhas = QStringLiteral(
        "SELECT 'NFC-e' TIPO, P.CODIGO, P.DESCRICAO, P.NCM, NM.NUMERO, NM.DATA_EMISSAO, NM.CHAVE, COALESCE(ND.TOTAL, 0) TOTAL "
        "FROM NFCE_DETALHE ND JOIN NFCE_MASTER NM ON NM.CODIGO = ND.FKVENDA JOIN PRODUTO P ON P.CODIGO = ND.ID_PRODUTO "
        "WHERE P.TRIBUTACAO_MONOFASICA = 'S' AND NM.FKEMPRESA = :EMP AND NM.SITUACAO IN ('T', 'D', 'O') "
        "AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 /*produto*/ "
        "UNION ALL SELECT 'NF-e', P.CODIGO, P.DESCRICAO, P.NCM, NM.NUMERO, NM.DATA_EMISSAO, NM.CHAVE, COALESCE(ND.TOTAL, 0) "
        "FROM NFE_DETALHE ND JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE JOIN PRODUTO P ON P.CODIGO = ND.ID_PRODUTO "
        "WHERE P.TRIBUTACAO_MONOFASICA = 'S' AND NM.FKEMPRESA = :EMP AND NM.SITUACAO IN ('2', '4', '7') AND NM.MOVIMENTO = 'S' "
        "AND NM.FINALIDADE IN ('0', '1') AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 /*produto*/");
    // The product look-ups act on the detail only.
    if (detalhe && produto != 0) linhas = Marcar(linhas, QStringLiteral("/*produto*/"), QStringLiteral(" AND P.CODIGO = :PRODUTO"));
    TPedidoRel p;
    p.titulo = d.titulo;
    p.parametro = ParametroPeriodo(e);
    p.modelo = detalhe ? QStringLiteral("RelProdutoMonoD") : QStringLiteral("RelProdutoMonoR");
    p.sql = detalhe ? QStringLiteral("SELECT * FROM (%1) ORDER BY TIPO, CODIGO, DESCRICAO").arg(linhas)
                    : QStringLiteral("SELECT CODIGO, DESCRICAO, NCM, SUM(TOTAL) TOTAL FROM (%1) GROUP BY 1, 2, 3 ORDER BY 1, 2").arg(linhas);
    p.params = Datas(P1, ini, P2, fim);
    p.params.append({QStringLiteral("EMP"), e.empresaAtual});
    p.params.append({QStringLiteral("PRODUTO"), produto});
    return p;
}

TPedidoRel PorCstCsosn(const TDialogoRel& d, const TEscolhasRel& e) {
    TPedidoRel p;
    p.modelo = QStringLiteral("RelCsosn_Cst");
    p.titulo = d.titulo;
    p.parametro = QStringLiteral("Lista CSOSN/CST Ref:%1 até %2").arg(DataRel(e.ini), DataRel(e.fim));
    p.sql = QStringLiteral(
        "SELECT TIPO, CST, CSOSN, SUM(ENTRADA) ENTRADA, SUM(SAIDA) SAIDA FROM ("
        "SELECT 'NFCE' TIPO, ND.CST, ND.CSOSN, CAST(0 AS NUMERIC(18, 3)) ENTRADA, COALESCE(ND.TOTAL, 0) SAIDA FROM NFCE_DETALHE ND "
        "JOIN NFCE_MASTER NM ON NM.CODIGO = ND.FKVENDA WHERE NM.SITUACAO = 'T' AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
        "UNION ALL SELECT 'NFE', ND.CST, ND.CSOSN, CASE WHEN NM.MOVIMENTO = 'E' THEN COALESCE(ND.TOTAL, 0) ELSE 0 END, "
        "CASE WHEN NM.MOVIMENTO = 'E' THEN 0 ELSE COALESCE(ND.TOTAL, 0) END FROM NFE_DETALHE ND JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE "
        "JOIN CFOP CF ON CAST(CF.CODIGO AS VARCHAR(4)) = ND.CFOP WHERE NM.SITUACAO = '2' AND NM.MOVIMENTO IN ('E', 'S') AND CF.MOV_ES = 'S' "
        "AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
        "UNION ALL SELECT 'COMPRA', CI.CST_ICM, P.CSOSN, COALESCE(CI.TOTAL, 0), 0 FROM COMPRA_ITENS CI JOIN COMPRA C ON C.ID = CI.FK_COMPRA "
        "LEFT JOIN PRODUTO P ON P.CODIGO = CI.FK_PRODUTO WHERE C.STATUS = 'F' AND C.DTENTRADA BETWEEN :DATA1 AND :DATA2) "
        "GROUP BY 1, 2, 3 ORDER BY 1, 2, 3");
    p.params = Datas(P1, e.ini, P2, e.fim);
    return p;
}
}  // namespace

void AcrescentarFiscais(std::vector<TDialogoRel>& d, QHash<QString, TLayoutRel>& l) {
    const TCampoRel produto = Consulta(TTipoCampoRel::Produto, QStringLiteral("cbProduto"), QStringLiteral("Produto"),
                                       QStringLiteral("  <todos os produtos>"));
    const TCampoRel nivel = Lista(QStringLiteral("cbTipo"), QStringLiteral("Tipo"), {QStringLiteral("Resumido"), QStringLiteral("Detalhado")});
    TDialogoRel estoque = Dialogo(QStringLiteral("MnRelEstoqueFiscal"), QStringLiteral("frmParEstoqueFI"),
                                  QStringLiteral("Relatório de Estoque Fiscal"),
                                  QStringLiteral("O saldo fiscal dos produtos, resumido ou detalhado, de todos ou só dos negativos e zerados."),
                                  {produto, nivel,
                                   Lista(QStringLiteral("cbOpcao"), QStringLiteral("Opção"),
                                         {QStringLiteral("Todos"), QStringLiteral("Negativo"), QStringLiteral("Zerado"), QStringLiteral("Positivo")})},
                                  EstoqueFiscal);
    estoque.periodo = TPeriodoRel::Nenhum;
    d.push_back(estoque);
    const TColunaRel qe = Col(QStringLiteral("Entradas"), QStringLiteral("QTDE"), 'D', QStringLiteral("qtd"), true);
    const TColunaRel qs = Col(QStringLiteral("Saídas"), QStringLiteral("QTDS"), 'D', QStringLiteral("qtd"), true);
    const TColunaRel saldo = Col(QStringLiteral("Saldo"), QStringLiteral("SALDO"), 'D', QStringLiteral("qtd"), true);
    l.insert(QStringLiteral("RelEstoqueFiscalR"),
             {{Col(QStringLiteral("Cód."), QStringLiteral("FK_PRODUTO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Produto"), QStringLiteral("DESCRICAO")), qe, qs, saldo},
              {},
              {}});
    l.insert(QStringLiteral("RelEstoqueFiscalD"),
             {{Col(QStringLiteral("Documento"), QStringLiteral("TIPO")), Col(QStringLiteral("Nº"), QStringLiteral("NUMERO"), 'C'),
               Col(QStringLiteral("Chave"), QStringLiteral("CHAVE")), Col(QStringLiteral("Data"), QStringLiteral("DTENTRADA"), 'C', QStringLiteral("data")),
               qe, qs, saldo},
              QStringLiteral("FK_PRODUTO"),
              {Col(QStringLiteral("Cód."), QStringLiteral("FK_PRODUTO"), 'E', QStringLiteral("inteiro")),
               Col(QStringLiteral("Produto"), QStringLiteral("DESCRICAO"))}});

    TDialogoRel cfop = Dialogo(QStringLiteral("MnRelVendasCFOPCSOSN1"), QStringLiteral("frmParCSOSN_CFOP"), QStringLiteral("Vendas por CFOP/CSOSN"),
                               QStringLiteral("Total das NFC-e e NF-e autorizadas no período, por CFOP, CST e CSOSN."), {}, PorCfop);
    cfop.fimSegueInicio = true;
    d.push_back(cfop);
    l.insert(QStringLiteral("RelCFOP_CST_CSOSN"),
             {{Col(QStringLiteral("Código"), QStringLiteral("CFOP"), 'C'), Moeda(QStringLiteral("Total"), QStringLiteral("TOTAL"), false)},
              QStringLiteral("TIPO"),
              {Col(QString(), QStringLiteral("TIPO"))}});

    TDialogoRel mono = Dialogo(QStringLiteral("MnRelaVdProdMono"), QStringLiteral("frmParProdutoMono"),
                               QStringLiteral("Vendas de Produtos com Tributação Monofásica"),
                               QStringLiteral("O que foi vendido em NFC-e e NF-e de produtos com tributação monofásica, no período: somado "
                                              "(resumido) ou nota a nota (detalhado)."),
                               {produto, nivel}, Monofasicos);
    mono.fimSegueInicio = true;
    d.push_back(mono);
    l.insert(QStringLiteral("RelProdutoMonoR"),
             {{Col(QStringLiteral("Cód."), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Produto"), QStringLiteral("DESCRICAO")), Col(QStringLiteral("NCM"), QStringLiteral("NCM"), 'C'),
               Moeda(QStringLiteral("Total"), QStringLiteral("TOTAL"))},
              {},
              {}});
    l.insert(QStringLiteral("RelProdutoMonoD"),
             {{Col(QStringLiteral("Documento"), QStringLiteral("TIPO"), 'C'), Col(QStringLiteral("Cód."), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Produto"), QStringLiteral("DESCRICAO")), Col(QStringLiteral("Nº"), QStringLiteral("NUMERO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Emissão"), QStringLiteral("DATA_EMISSAO"), 'C', QStringLiteral("data")),
               Col(QStringLiteral("Chave"), QStringLiteral("CHAVE")), Moeda(QStringLiteral("Total"), QStringLiteral("TOTAL"))},
              {},
              {}});

    TDialogoRel cst = Dialogo(QStringLiteral("MnInventarioporCSOSN"), QStringLiteral("frmParCSOSNCST"), QStringLiteral("Inventário por CSOSN / CST"),
                              QStringLiteral("O inventário do período, agrupado pela situação tributária dos produtos."), {}, PorCstCsosn);
    cst.periodo = TPeriodoRel::SemCaixa;
    cst.fimNoFimDoMes = true;
    d.push_back(cst);
    l.insert(QStringLiteral("RelCsosn_Cst"),
             {{Col(QStringLiteral("CST"), QStringLiteral("CST"), 'C'), Col(QStringLiteral("CSOSN"), QStringLiteral("CSOSN"), 'C'),
               Moeda(QStringLiteral("Entrada"), QStringLiteral("ENTRADA")), Moeda(QStringLiteral("Saída"), QStringLiteral("SAIDA"))},
              QStringLiteral("TIPO"),
              {Col(QString(), QStringLiteral("TIPO"))}});
    Exportacoes(l,
                {QStringLiteral("RelEstoqueFiscalR"), QStringLiteral("RelEstoqueFiscalD"), QStringLiteral("RelCFOP_CST_CSOSN"),
                 QStringLiteral("RelProdutoMonoR"), QStringLiteral("RelProdutoMonoD"), QStringLiteral("RelCsosn_Cst")},
                kPdfEPlanilha);
}

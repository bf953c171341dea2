// The product reports: a product's movement history, best and worst sellers
// and profitability, the sales by product (overall, by customer, by seller)
// and the products whose price changed. A filter left on "all" puts no
// condition, so sales without a customer or a seller and products without a
// group are counted; the profitability totals cover the same period as the list.
#include "reports/dialogos/MontagemRel.h"

namespace {
const QString P1 = QStringLiteral("DATA1"), P2 = QStringLiteral("DATA2");

TDialogoRel Dialogo(const QString& item, const QString& objeto, const QString& titulo, const QString& explicacao,
                    const QList<TCampoRel>& campos, std::function<TPedidoRel(const TDialogoRel&, const TEscolhasRel&)> montar) {
    TDialogoRel d = DialogoDeEscolhas(item, objeto, titulo, explicacao, campos, std::move(montar));
    d.abertoIni = QDate(1000, 1, 1);
    return d;
}

TCampoRel ProdutoRel() {
    return Consulta(TTipoCampoRel::Produto, QStringLiteral("cbProduto"), QStringLiteral("Produto"), QStringLiteral("  <todos os produtos>"));
}
TCampoRel NivelRel() { return Lista(QStringLiteral("cbTipo"), QStringLiteral("Tipo"), {QStringLiteral("Resumido"), QStringLiteral("Detalhado")}); }

// The branches of a product's movement: purchases, sales, composed sales,
// returns, stock adjustments that mirror no document, NF-e lines and service orders.
const QString SqlHistorico = QStringLiteral(
    "SELECT H.TIPO, H.CODIGO, P.DESCRICAO, H.DATA, H.NUMERO, H.QTDRENTRADA, H.QTDRSAIDA FROM ("
    "SELECT 'COMPRA' TIPO, CI.FK_PRODUTO CODIGO, C.DTENTRADA DATA, C.ID NUMERO, COALESCE(CI.QTD, 0) QTDRENTRADA, "
    "CAST(0 AS NUMERIC(18, 3)) QTDRSAIDA FROM COMPRA_ITENS CI JOIN COMPRA C ON C.ID = CI.FK_COMPRA WHERE C.STATUS IN ('F', 'A') "
    "UNION ALL SELECT 'CANCELAMENTO DE COMPRA', CI.FK_PRODUTO, C.DTENTRADA, C.ID, COALESCE(CI.QTD, 0), COALESCE(CI.QTD, 0) "
    "FROM COMPRA_ITENS CI JOIN COMPRA C ON C.ID = CI.FK_COMPRA WHERE C.STATUS = 'C' "
    "UNION ALL SELECT 'VENDA', VD.ID_PRODUTO, VM.DATA_EMISSAO, VD.FKVENDA, 0, COALESCE(VD.QTD, 0) FROM VENDAS_DETALHE VD "
    "JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA WHERE VM.SITUACAO <> 'C' AND VD.OS IS NULL "
    "AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
    "UNION ALL SELECT 'CANCELAMENTO DE VENDA', VD.ID_PRODUTO, VM.DATA_EMISSAO, VD.FKVENDA, COALESCE(VD.QTD, 0), COALESCE(VD.QTD, 0) "
    "FROM VENDAS_DETALHE VD JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA WHERE VM.SITUACAO = 'C' AND VD.OS IS NULL "
    "AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
    "UNION ALL SELECT 'VENDA COMPOSIÇÃO', VC.ID_PRODUTO, VM.DATA_EMISSAO, VM.CODIGO, 0, COALESCE(VC.QTD, 0) FROM VENDAS_COMPOSICAO VC "
    "JOIN VENDAS_DETALHE VD ON VD.CODIGO = VC.FK_VENDA_DETALHE JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA "
    "WHERE VM.SITUACAO <> 'C' AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
    "UNION ALL SELECT 'CANCELMANETO VENDA COMPOSIÇÃO', VC.ID_PRODUTO, VM.DATA_EMISSAO, VM.CODIGO, COALESCE(VC.QTD, 0), "
    "COALESCE(VC.QTD, 0) FROM VENDAS_COMPOSICAO VC JOIN VENDAS_DETALHE VD ON VD.CODIGO = VC.FK_VENDA_DETALHE "
    "JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA WHERE VM.SITUACAO = 'C' AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
    "UNION ALL SELECT 'CANCELAMENTO DEVOLUÇÃO DE VENDA', DD.FK_PRODUTO, DM.DATA, DD.FK_DEVOLUCAO, 0, COALESCE(DD.QTD, 0) "
    "FROM DEVOLUCAO_DETALHE DD JOIN DEVOLUCAO_MASTER DM ON DM.CODIGO = DD.FK_DEVOLUCAO WHERE DM.SITUACAO = 'C' "
    "UNION ALL SELECT 'DEVOLUÇÃO DE VENDA', DD.FK_PRODUTO, DM.DATA, DD.FK_DEVOLUCAO, COALESCE(DD.QTD, 0), 0 "
    "FROM DEVOLUCAO_DETALHE DD JOIN DEVOLUCAO_MASTER DM ON DM.CODIGO = DD.FK_DEVOLUCAO WHERE DM.SITUACAO <> 'C' "
    "UNION ALL SELECT 'DEVOLUÇÃO DE COMPRA', DC.ID_PRODUTO, DCM.DATA, DC.FK_DEVOLUCAO_COMPRA_M, 0, COALESCE(DC.QTD_DEVOLVIDA, 0) "
    "FROM DEVOLUCAO_COMPRA_D DC JOIN DEVOLUCA_COMPRA_M DCM ON DCM.CODIGO = DC.FK_DEVOLUCAO_COMPRA_M WHERE DCM.SITUACAO <> 'C' "
    "UNION ALL SELECT 'CANCELAMENTO DEVOLUÇÃO DE COMPRA', DC.ID_PRODUTO, DCM.DATA, DC.FK_DEVOLUCAO_COMPRA_M, "
    "COALESCE(DC.QTD_DEVOLVIDA, 0), 0 FROM DEVOLUCAO_COMPRA_D DC JOIN DEVOLUCA_COMPRA_M DCM ON DCM.CODIGO = DC.FK_DEVOLUCAO_COMPRA_M "
    "WHERE DCM.SITUACAO = 'C' "
    "UNION ALL SELECT 'ACERTO ESTOQUE - SAÍDA', AE.FKPRODUTO, AE.DATA, AE.CODIGO, 0, COALESCE(AE.QTD_A, 0) FROM ACERTA_ESTOQUE AE "
    "WHERE AE.E_S = 'S' AND AE.DATA BETWEEN :DATA1 AND :DATA2 AND COALESCE(AE.TRANSACAO, '') NOT SIMILAR TO "
    "'(COMPRA|CANC[.]COMPRA|REPROC[.]COMPRA|DEV[.]VENDA|DEV[.]COMPRA|CANC[.]DEV[.]VENDA|CANC[.]DEV[.]COMPRA) [0-9]+' "
    "UNION ALL SELECT 'ACERTO ESTOQUE - ENTRADA', AE.FKPRODUTO, AE.DATA, AE.CODIGO, COALESCE(AE.QTD_A, 0), 0 FROM ACERTA_ESTOQUE AE "
    "WHERE AE.E_S = 'E' AND AE.DATA BETWEEN :DATA1 AND :DATA2 AND COALESCE(AE.TRANSACAO, '') NOT SIMILAR TO "
    "'(COMPRA|CANC[.]COMPRA|REPROC[.]COMPRA|DEV[.]VENDA|DEV[.]COMPRA|CANC[.]DEV[.]VENDA|CANC[.]DEV[.]COMPRA) [0-9]+' "
    "UNION ALL SELECT 'NFE - ENTRADA', ND.ID_PRODUTO, NM.DATA_EMISSAO, NM.NUMERO, COALESCE(ND.QTD, 0), 0 FROM NFE_DETALHE ND "
    "JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE WHERE NM.MOVIMENTO = 'E' AND ND.GERA_ES = 'S' "
    "AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
    "UNION ALL SELECT 'NFE - SAÍDA', ND.ID_PRODUTO, NM.DATA_EMISSAO, NM.NUMERO, 0, COALESCE(ND.QTD, 0) FROM NFE_DETALHE ND "
    "JOIN NFE_MASTER NM ON NM.CODIGO = ND.FKNFE WHERE NM.MOVIMENTO = 'S' AND ND.GERA_ES = 'S' "
    "AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
    "UNION ALL SELECT 'OS', OD.FK_PRODUTO, OM.DATA_INICIO, OM.CODIGO, 0, COALESCE(OD.QTD, 0) FROM OS_DETALHE OD "
    "JOIN OS_MASTER OM ON OM.CODIGO = OD.FK_OS_MASTER WHERE OM.SITUACAO IN ('F', 'I') AND OD.TIPO IN ('P', 'M') "
    "AND COALESCE(OD.ESTOQUE_BAIXADO, 'N') = 'S' "
    "UNION ALL SELECT 'CANCELAMENTO OS', OD.FK_PRODUTO, OM.DATA_INICIO, OM.CODIGO, COALESCE(OD.QTD, 0), COALESCE(OD.QTD, 0) "
    "FROM OS_DETALHE OD JOIN OS_MASTER OM ON OM.CODIGO = OD.FK_OS_MASTER WHERE OM.SITUACAO = 'C') H "
    "LEFT JOIN PRODUTO P ON P.CODIGO = H.CODIGO WHERE H.DATA BETWEEN :DATA1 AND :DATA2 AND H.CODIGO BETWEEN :COD1 AND :COD2 "
    "ORDER BY H.CODIGO, H.DATA, H.TIPO");

TPedidoRel Historico(const TDialogoRel& d, const TEscolhasRel& e) {
    const auto [ini, fim] = PeriodoUsado(d, e);
    const int produto = e.Codigo(QStringLiteral("cbProduto"));
    TPedidoRel p;
    p.modelo = QStringLiteral("RelHistoricoProduto");
    p.titulo = d.titulo;
    p.sql = SqlHistorico;
    p.params = Datas(P1, ini, P2, fim);
    p.params.append({QStringLiteral("COD1"), produto == 0 ? 0 : produto});
    p.params.append({QStringLiteral("COD2"), produto == 0 ? 1000000 : produto});
    return p;
}

// Best and worst sellers (kinds 1 and 2) and profitability (3 to 5).
TPedidoRel Ranking(int tipo, const TEscolhasRel& e) {
    const QString periodo = e.periodo ? QStringLiteral(" AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2") : QString();
    const bool porValor = e.Texto(QStringLiteral("cbOrdem")) == QLatin1String("Valor");
    const QString qtd = tipo == 5 ? QStringLiteral("100000") : e.Texto(QStringLiteral("edtQtd")).trimmed();
    TPedidoRel p;
    p.params = Datas(P1, e.ini, P2, e.fim);
    p.params.append({QStringLiteral("QTD"), NumeroDigitadoRel(qtd, 1, 100000)});
    if (tipo <= 2) {
        static const QStringList ordens = {QStringLiteral(" ORDER BY 3 DESC"), QStringLiteral(" ORDER BY 4 DESC"),
                                           QStringLiteral(" ORDER BY 3"), QStringLiteral(" ORDER BY 4")};
        p.modelo = QStringLiteral("RelProdutoVenda");
        p.sql = Marcar(Marcar(QStringLiteral(
            "SELECT VD.ID_PRODUTO, PRO.DESCRICAO, SUM(VD.QTD) QTD, SUM(VD.TOTAL) TOTAL FROM VENDAS_DETALHE VD "
            "LEFT JOIN PRODUTO PRO ON PRO.CODIGO = VD.ID_PRODUTO LEFT JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA "
            "WHERE NOT VM.SITUACAO IN ('C', 'A') /*where*/ GROUP BY 1, 2 /*order*/ ROWS :QTD"),
            QStringLiteral("/*where*/"), periodo), QStringLiteral("/*order*/"), ordens[(tipo - 1) * 2 + (porValor ? 1 : 0)]);
    } else {
        static const QStringList ordens = {QStringLiteral(" ORDER BY 6 DESC"), QStringLiteral(" ORDER BY 6"),
                                           QStringLiteral(" ORDER BY 7 DESC")};
        p.modelo = QStringLiteral("RelVendasLucro");
        p.sql = Marcar(Marcar(QStringLiteral(
            "SELECT ID_PRODUTO, DESCRICAO, QTD, CUSTO, VENDAS, VENDAS - CUSTO LUCRO, "
            "CASE WHEN CUSTO = 0 THEN 0 ELSE (VENDAS / CUSTO - 1) * 100 END MARGEM, "
            "CASE WHEN (CASE WHEN CUSTO = 0 THEN 0 ELSE (VENDAS / CUSTO - 1) * 100 END) >= :MAG THEN '+' ELSE '-' END LV FROM ("
            "SELECT VD.ID_PRODUTO, PRO.DESCRICAO, SUM(VD.QTD) QTD, COALESCE(PRO.PR_CUSTO, 0) * SUM(VD.QTD) CUSTO, "
            "SUM(VD.QTD) * AVG(VD.PRECO) VENDAS FROM VENDAS_DETALHE VD LEFT JOIN PRODUTO PRO ON PRO.CODIGO = VD.ID_PRODUTO "
            "LEFT JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA WHERE NOT VM.SITUACAO IN ('C', 'A') /*where*/ "
            "GROUP BY VD.ID_PRODUTO, PRO.DESCRICAO, PRO.PR_CUSTO) /*ordem*/ ROWS :QTD"),
            QStringLiteral("/*where*/"), periodo), QStringLiteral("/*ordem*/"), ordens[tipo - 3]);
        p.params.append({QStringLiteral("MAG"), NumeroDigitadoRel(e.Texto(QStringLiteral("edtMargem")), 0, 100000)});
        p.sqlResumo = Marcar(QStringLiteral(
            "SELECT QTD, VLV, VLC, CASE WHEN VLC = 0 THEN 0 ELSE (VLV / VLC - 1) * 100 END MG FROM ("
            "SELECT COALESCE(SUM(VD.QTD), 0) QTD, COALESCE(SUM(VD.TOTAL), 0) VLV, "
            "COALESCE(SUM(COALESCE(PRO.PR_CUSTO, 0) * VD.QTD), 0) VLC FROM VENDAS_DETALHE VD "
            "LEFT JOIN PRODUTO PRO ON PRO.CODIGO = VD.ID_PRODUTO LEFT JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA "
            "WHERE NOT VM.SITUACAO IN ('C', 'A') /*where*/)"), QStringLiteral("/*where*/"), periodo);
        p.paramsResumo = Datas(P1, e.ini, P2, e.fim);
        p.resumo = {{QStringLiteral("Quantidade vendida"), QStringLiteral("QTD")}, {QStringLiteral("Vendido"), QStringLiteral("VLV")},
                    {QStringLiteral("Custo"), QStringLiteral("VLC")}, {QStringLiteral("Margem %"), QStringLiteral("MG")}};
    }
    static const QStringList titulos = {QStringLiteral(" PRODUTOS MAIS VENDIDOS"), QStringLiteral(" PRODUTOS MENOS VENDIDOS"),
                                        QStringLiteral(" PRODUTOS MAIS LUCRATIVOS"), QStringLiteral(" PRODUTOS MENOS LUCRATIVOS")};
    p.titulo = tipo == 5 ? QStringLiteral(" LUCRATIVIDADE DE PRODUTOS ") : qtd + titulos[tipo - 1];
    p.parametro = e.periodo ? QStringLiteral("PERÍODO DE %1 ATÉ %2").arg(DataRel(e.ini), DataRel(e.fim)) : QStringLiteral("TODOS");
    return p;
}

TDialogoRel RankingRel(int tipo, const QString& item, const QString& caption) {
    QList<TCampoRel> campos;
    const TCampoRel numero{TTipoCampoRel::Numero, QStringLiteral("edtQtd"), QStringLiteral("Quantidade"), {}, {}, QStringLiteral("1")};
    const TCampoRel margem{TTipoCampoRel::Margem, QStringLiteral("edtMargem"), QStringLiteral("Margem (%)"), {}, {}, QStringLiteral("30")};
    if (tipo <= 2) campos = {numero, Lista(QStringLiteral("cbOrdem"), QStringLiteral("Ordenado por"), {QStringLiteral("Quantidade"), QStringLiteral("Valor")})};
    else if (tipo <= 4) campos = {numero, margem};
    else campos = {margem};
    TDialogoRel d = Dialogo(item, QStringLiteral("frmParProduto"), caption,
                            QStringLiteral("A lucratividade dos produtos, na ordem e com a margem que você escolher."), campos,
                            [tipo](const TDialogoRel&, const TEscolhasRel& e) { return Ranking(tipo, e); });
    d.fimSegueInicio = true;
    if (tipo >= 3)
        d.nota = QStringLiteral("Obs: Produtos com margem acima da escolhida aqui nos parâmetros vão receber o sinal de \"Mais\" e os "
                                "com margem menor vão receber o sinal de \"Menos\".");
    return d;
}

// The sales by product: one statement per member and level, each optional
// filter a condition with its value bound, none on "all".
struct TVendasPorProduto {
    QString resumo, detalhe;  // base texts with "/*where*/"
    QStringList filtros;      // the look-ups this member filters by
};

const QHash<QString, QString> CondicoesVendas = {
    {QStringLiteral("cbCliente"), QStringLiteral(" AND VM.ID_CLIENTE = :CLIENTE")},
    {QStringLiteral("cbVendedor"), QStringLiteral(" AND VM.FK_VENDEDOR = :VENDEDOR")},
    {QStringLiteral("cbGrupo"), QStringLiteral(" AND PR.GRUPO = :GRUPO")},
    {QStringLiteral("cbProduto"), QStringLiteral(" AND VD.ID_PRODUTO = :PRODUTO")},
};

// The templates are named as the shop knows them: {summary, detail}.
TPedidoRel VendasPorProduto(const TVendasPorProduto& v, const QStringList& modelos, const QStringList& partes, const TDialogoRel& d,
                            const TEscolhasRel& e) {
    const bool detalhado = e.Texto(QStringLiteral("cbTipo")) != QLatin1String("Resumido");
    TFiltroRel f;
    for (const QString& campo : v.filtros)
        f.Se(e.Codigo(campo), CondicoesVendas.value(campo), CondicoesVendas.value(campo).section(':', 1).trimmed());
    const auto [ini, fim] = PeriodoUsado(d, e);
    TPedidoRel p;
    p.modelo = modelos[detalhado ? 1 : 0];
    p.titulo = d.titulo;
    p.sql = Marcar(detalhado ? v.detalhe : v.resumo, QStringLiteral("/*where*/"), f.texto);
    p.params = Datas(P1, ini, P2, fim) + f.params;
    static const QHash<QString, QString> rotulos = {{QStringLiteral("cbCliente"), QStringLiteral("CLIENTE:")},
                                                    {QStringLiteral("cbVendedor"), QStringLiteral(" VENDEDOR:")},
                                                    {QStringLiteral("cbGrupo"), QStringLiteral(" GRUPO:")}};
    for (const QString& campo : partes)
        if (e.Codigo(campo) != 0) p.parametro += rotulos.value(campo) + e.Texto(campo).trimmed();
    if (e.periodo) p.parametro += QStringLiteral(" PERÍODO DE:%1 ATÉ %2").arg(DataRel(e.ini), DataRel(e.fim));
    if (p.parametro.isEmpty()) p.parametro = QStringLiteral("<Todos>");
    return p;
}

const QString DeVendas = QStringLiteral(
    "FROM VENDAS_DETALHE VD JOIN VENDAS_MASTER VM ON VM.CODIGO = VD.FKVENDA LEFT JOIN PRODUTO PR ON PR.CODIGO = VD.ID_PRODUTO "
    "LEFT JOIN GRUPO G ON G.CODIGO = PR.GRUPO AND G.EMPRESA = PR.EMPRESA LEFT JOIN PESSOA PE ON PE.CODIGO = VM.ID_CLIENTE "
    "LEFT JOIN VENDEDORES VE ON VE.CODIGO = VM.FK_VENDEDOR WHERE VM.SITUACAO <> 'C' AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 ");

const TVendasPorProduto Geral{
    QStringLiteral("SELECT PR.CODIGO, PR.REFERENCIA, PR.DESCRICAO, COALESCE(SUM(VD.QTD), 0) QTD, COALESCE(SUM(VD.TOTAL), 0) TOTAL ") +
        DeVendas + QStringLiteral("/*where*/ GROUP BY PR.CODIGO, PR.REFERENCIA, PR.DESCRICAO ORDER BY PR.DESCRICAO"),
    QStringLiteral("SELECT VM.DATA_EMISSAO DATA, VM.CODIGO NUMERO, PR.CODIGO, PR.REFERENCIA, PR.DESCRICAO, COALESCE(VD.QTD, 0) QTD, "
                   "COALESCE(VD.TOTAL, 0) TOTAL ") + DeVendas + QStringLiteral("/*where*/ ORDER BY VM.DATA_EMISSAO, PR.CODIGO"),
    {QStringLiteral("cbProduto"), QStringLiteral("cbCliente"), QStringLiteral("cbVendedor"), QStringLiteral("cbGrupo")}};

const TVendasPorProduto PorCliente{
    QStringLiteral("SELECT PE.CODIGO IDPESSOA, PE.RAZAO, PR.CODIGO, PR.DESCRICAO, G.DESCRICAO GRUPO, COALESCE(SUM(VD.QTD), 0) QTD, "
                   "COALESCE(SUM(VD.TOTAL), 0) TOTAL ") +
        DeVendas + QStringLiteral("/*where*/ GROUP BY 1, 2, 3, 4, 5 ORDER BY PR.DESCRICAO"),
    QStringLiteral("SELECT PE.CODIGO IDPESSOA, PE.RAZAO, VM.DATA_EMISSAO DATA, VM.CODIGO NUMERO, PR.CODIGO, PR.REFERENCIA, "
                   "PR.DESCRICAO, G.DESCRICAO GRUPO, COALESCE(VD.QTD, 0) QTD, COALESCE(VD.TOTAL, 0) TOTAL ") +
        DeVendas + QStringLiteral("/*where*/ ORDER BY PE.RAZAO, VM.DATA_EMISSAO, PR.CODIGO"),
    {QStringLiteral("cbCliente"), QStringLiteral("cbGrupo"), QStringLiteral("cbProduto")}};

const TVendasPorProduto PorVendedor{
    QStringLiteral("SELECT VE.NOME, PE.CODIGO IDPESSOA, PE.RAZAO, PR.CODIGO, PR.DESCRICAO, G.DESCRICAO GRUPO, "
                   "COALESCE(SUM(VD.QTD), 0) QTD, COALESCE(SUM(VD.TOTAL), 0) TOTAL ") +
        DeVendas + QStringLiteral("/*where*/ GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY VE.NOME, PR.DESCRICAO"),
    QStringLiteral("SELECT PE.CODIGO IDPESSOA, PE.RAZAO, VE.NOME, VM.DATA_EMISSAO DATA, VM.CODIGO NUMERO, PR.CODIGO, PR.REFERENCIA, "
                   "PR.DESCRICAO, G.DESCRICAO GRUPO, COALESCE(VD.QTD, 0) QTD, COALESCE(VD.TOTAL, 0) TOTAL ") +
        DeVendas + QStringLiteral("/*where*/ ORDER BY VE.NOME, VM.DATA_EMISSAO, PR.CODIGO"),
    {QStringLiteral("cbCliente"), QStringLiteral("cbGrupo"), QStringLiteral("cbVendedor"), QStringLiteral("cbProduto")}};

TPedidoRel PrecoAlterado(const TDialogoRel& d, const TEscolhasRel& e) {
    const auto [ini, fim] = PeriodoUsado(d, e);
    TPedidoRel p;
    p.modelo = QStringLiteral("RelProdutoPreco");
    p.titulo = d.titulo;
    p.parametro = e.periodo ? QStringLiteral("PERÍODO DE %1 ATÉ %2").arg(DataRel(e.ini), DataRel(e.fim)) : QString();
    p.sql = QStringLiteral("SELECT CODIGO, DESCRICAO, LOCALIZACAO, PR_VENDA FROM PRODUTO WHERE DATA_PRECO BETWEEN :DATA1 AND :DATA2 "
                           "AND EMPRESA = :EMPRESA ORDER BY LOCALIZACAO, DESCRICAO");
    p.params = Datas(P1, ini, P2, fim);
    p.params.append({QStringLiteral("EMPRESA"), e.empresaAtual});
    return p;
}
}  // namespace

void AcrescentarProdutos(std::vector<TDialogoRel>& d, QHash<QString, TLayoutRel>& l) {
    d.push_back(Dialogo(QStringLiteral("MnHistoricoProdutos"), QStringLiteral("frmHistoricoProduto"),
                        QStringLiteral("Histórico de Produtos"),
                        QStringLiteral("Entradas e saídas de cada produto no período: compras, vendas, devoluções, acertos de estoque, "
                                       "NF-e e O.S."),
                        {ProdutoRel()}, Historico));
    d.back().fimSegueInicio = true;
    const TColunaRel codigo = Col(QStringLiteral("Cód."), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro"));
    const TColunaRel data = Col(QStringLiteral("Data"), QStringLiteral("DATA"), 'C', QStringLiteral("data"));
    const TColunaRel qtd = Col(QStringLiteral("Qtd"), QStringLiteral("QTD"), 'D', QStringLiteral("qtd"), true);
    l.insert(QStringLiteral("RelHistoricoProduto"),
             {{data, Col(QStringLiteral("Movimento"), QStringLiteral("TIPO")),
               Col(QStringLiteral("Nº"), QStringLiteral("NUMERO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Entrada"), QStringLiteral("QTDRENTRADA"), 'D', QStringLiteral("qtd"), true),
               Col(QStringLiteral("Saída"), QStringLiteral("QTDRSAIDA"), 'D', QStringLiteral("qtd"), true)},
              QStringLiteral("CODIGO"),
              {codigo, Col(QStringLiteral("Produto"), QStringLiteral("DESCRICAO"))}});

    d.push_back(RankingRel(1, QStringLiteral("MnProdutosMaisVendidos"), QStringLiteral("Produtos - Mais Vendidos")));
    d.push_back(RankingRel(2, QStringLiteral("MnProdutosmenosvendidos"), QStringLiteral("Produtos - Menos Vendidos")));
    d.push_back(RankingRel(3, QStringLiteral("MnProdutosmaislucrativos"), QStringLiteral("Produtos - Mais Lucrativo")));
    d.push_back(RankingRel(4, QStringLiteral("MnProdutosmenoslucrativos"), QStringLiteral("Produtos - Menos Lucrativos")));
    d.push_back(RankingRel(5, QStringLiteral("ProdutosLucratividades1"), QStringLiteral("Produtos - Lucratividade")));
    l.insert(QStringLiteral("RelProdutoVenda"),
             {{Col(QStringLiteral("Cód."), QStringLiteral("ID_PRODUTO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Produto"), QStringLiteral("DESCRICAO")), qtd, Moeda(QStringLiteral("Total"), QStringLiteral("TOTAL"))},
              {},
              {}});
    l.insert(QStringLiteral("RelVendasLucro"),
             {{Col(QStringLiteral("Cód."), QStringLiteral("ID_PRODUTO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Produto"), QStringLiteral("DESCRICAO")), qtd, Moeda(QStringLiteral("Custo"), QStringLiteral("CUSTO")),
               Moeda(QStringLiteral("Vendas"), QStringLiteral("VENDAS")), Moeda(QStringLiteral("Lucro"), QStringLiteral("LUCRO")),
               Col(QStringLiteral("Margem"), QStringLiteral("MARGEM"), 'D', QStringLiteral("perc")),
               Col(QString(), QStringLiteral("LV"), 'C')},
              {},
              {}});

    const TCampoRel cliente = Consulta(TTipoCampoRel::Pessoa, QStringLiteral("cbCliente"), QStringLiteral("Cliente"),
                                       QStringLiteral("  <Todos os Clientes>"));
    const TCampoRel vendedor = Consulta(TTipoCampoRel::Vendedor, QStringLiteral("cbVendedor"), QStringLiteral("Vendedor"),
                                        QStringLiteral("  <Todos os Vendedores>"));
    const TCampoRel grupo =
        Consulta(TTipoCampoRel::Grupo, QStringLiteral("cbGrupo"), QStringLiteral("Grupo"), QStringLiteral("  <Todos os Grupos>"));
    d.push_back(Dialogo(QStringLiteral("MnRelvendaProd"), QStringLiteral("frmHistoricoVendaProduto"),
                        QStringLiteral("Vendas por Produto - Geral"),
                        QStringLiteral("O que cada produto vendeu no período, por cliente, vendedor e grupo."),
                        {ProdutoRel(), grupo, cliente, vendedor, NivelRel()},
                        [](const TDialogoRel& dd, const TEscolhasRel& e) {
                            return VendasPorProduto(Geral, {QStringLiteral("RelProdutoVendaR"), QStringLiteral("RelHistoricoVendaProduto")},
                                                    {QStringLiteral("cbCliente"), QStringLiteral("cbVendedor"), QStringLiteral("cbGrupo")},
                                                    dd, e);
                        }));
    d.push_back(Dialogo(QStringLiteral("MnRelVendasProdClie"), QStringLiteral("frmHistoricoVendaProduto_Cliente"),
                        QStringLiteral("Vendas de Produtos por Cliente"),
                        QStringLiteral("O que cada cliente comprou de cada produto no período."),
                        {cliente, grupo, ProdutoRel(), NivelRel()},
                        [](const TDialogoRel& dd, const TEscolhasRel& e) {
                            return VendasPorProduto(PorCliente, {QStringLiteral("RelHistoricoVendaProdutoClienteR"),
                                                                QStringLiteral("RelHistoricoVendaProdutoCliente")},
                                                    {QStringLiteral("cbCliente"), QStringLiteral("cbGrupo")}, dd, e);
                        }));
    TCampoRel vendedor3 = vendedor;
    vendedor3.todos = QStringLiteral("   <Todos os Vendedores>");
    d.push_back(Dialogo(QStringLiteral("MnRelVendasProdVdd"), QStringLiteral("frmHistoricoVendaProduto_VDD"),
                        QStringLiteral("Histórico de Vendas de Produtos por Vendedor"),
                        QStringLiteral("O que cada vendedor vendeu de cada produto no período."),
                        {cliente, grupo, vendedor3, ProdutoRel(), NivelRel()},
                        [](const TDialogoRel& dd, const TEscolhasRel& e) {
                            return VendasPorProduto(PorVendedor, {QStringLiteral("RelHistoricoVendaProdutoVddR"),
                                                                 QStringLiteral("RelHistoricoVendaProdutoVdd")},
                                                    {QStringLiteral("cbCliente")}, dd, e);
                        }));
    const TColunaRel produto = Col(QStringLiteral("Produto"), QStringLiteral("DESCRICAO"));
    const TColunaRel total = Moeda(QStringLiteral("Total"), QStringLiteral("TOTAL"));
    const TColunaRel numero = Col(QStringLiteral("Venda"), QStringLiteral("NUMERO"), 'C', QStringLiteral("inteiro"));
    const TColunaRel cli = Col(QStringLiteral("Cliente"), QStringLiteral("RAZAO"));
    const TColunaRel grp = Col(QStringLiteral("Grupo"), QStringLiteral("GRUPO"));
    l.insert(QStringLiteral("RelProdutoVendaR"),
             {{codigo, Col(QStringLiteral("Referência"), QStringLiteral("REFERENCIA")), produto, qtd, total}, {}, {}});
    l.insert(QStringLiteral("RelHistoricoVendaProduto"),
             {{data, numero, codigo, Col(QStringLiteral("Referência"), QStringLiteral("REFERENCIA")), produto, qtd, total}, {}, {}});
    l.insert(QStringLiteral("RelHistoricoVendaProdutoClienteR"), {{cli, codigo, produto, grp, qtd, total}, {}, {}});
    l.insert(QStringLiteral("RelHistoricoVendaProdutoCliente"),
             {{data, numero, codigo, produto, grp, qtd, total}, QStringLiteral("IDPESSOA"), {cli}});
    l.insert(QStringLiteral("RelHistoricoVendaProdutoVddR"),
             {{cli, codigo, produto, grp, qtd, total}, QStringLiteral("NOME"), {Col(QStringLiteral("Vendedor"), QStringLiteral("NOME"))}});
    l.insert(QStringLiteral("RelHistoricoVendaProdutoVdd"),
             {{data, numero, cli, codigo, produto, grp, qtd, total}, QStringLiteral("NOME"),
              {Col(QStringLiteral("Vendedor"), QStringLiteral("NOME"))}});

    d.push_back(Dialogo(QStringLiteral("MnRelProdPrecoAlterados"), QStringLiteral("frmPrecoAlterado"),
                        QStringLiteral("Produtos com Preço Alterado"),
                        QStringLiteral("Produtos com o preço de venda alterado no período, pela ordem da localização."), {},
                        PrecoAlterado));
    d.back().abertoIni = QDate(1900, 1, 1);
    l.insert(QStringLiteral("RelProdutoPreco"),
             {{codigo, produto, Col(QStringLiteral("Localização"), QStringLiteral("LOCALIZACAO")),
               Moeda(QStringLiteral("Preço de venda"), QStringLiteral("PR_VENDA"), false)},
              {},
              {}});
    // The rankings stay PDF only.
    Exportacoes(l,
                {QStringLiteral("RelHistoricoProduto"), QStringLiteral("RelProdutoVendaR"), QStringLiteral("RelHistoricoVendaProduto"),
                 QStringLiteral("RelHistoricoVendaProdutoClienteR"), QStringLiteral("RelHistoricoVendaProdutoCliente"),
                 QStringLiteral("RelHistoricoVendaProdutoVddR"), QStringLiteral("RelHistoricoVendaProdutoVdd"),
                 QStringLiteral("RelProdutoPreco")},
                kPdfEPlanilha);
}

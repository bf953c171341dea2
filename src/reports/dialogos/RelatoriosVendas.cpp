// The sales and purchase history, quotes, sales by payment method, the
// salespeople's commission and the customers' birthdays.
#include "reports/dialogos/MontagemRel.h"

namespace {
const QString P1 = QStringLiteral("DATA1"), P2 = QStringLiteral("DATA2");

TDialogoRel Dialogo(const QString& item, const QString& objeto, const QString& titulo, const QString& explicacao,
                    const QList<TCampoRel>& campos, std::function<TPedidoRel(const TDialogoRel&, const TEscolhasRel&)> montar) {
    return DialogoDeEscolhas(item, objeto, titulo, explicacao, campos, std::move(montar));
}

// Sales of the till and authorised NF-e not issued from a till sale.
const QString VendasResumo = QStringLiteral(
    "SELECT * FROM (SELECT 'PDV' TIPO, VM.DATA_EMISSAO EMISSAO, VM.CODIGO NUMERO, PE.RAZAO CLIENTE, VE.NOME VENDEDOR, "
    "VM.SUBTOTAL, VM.DESCONTO, VM.ACRESCIMO, VM.TOTAL TOTAL_DOC FROM VENDAS_MASTER VM LEFT JOIN PESSOA PE ON PE.CODIGO = VM.ID_CLIENTE "
    "LEFT JOIN VENDEDORES VE ON VE.CODIGO = VM.FK_VENDEDOR WHERE VM.SITUACAO NOT IN ('C', 'A') "
    "AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 /*where*/ "
    "UNION ALL SELECT 'NFE', NM.DATA_EMISSAO, NM.NUMERO, PE.RAZAO, VE.NOME, NM.SUBTOTAL, NM.DESCONTO, "
    "COALESCE(NM.DESPESAS, 0) + COALESCE(NM.FRETE, 0) + COALESCE(NM.OUTROS, 0) + COALESCE(NM.TOTAL_IPI, 0) + COALESCE(NM.SEGURO, 0), "
    "NM.TOTAL FROM NFE_MASTER NM LEFT JOIN PESSOA PE ON PE.CODIGO = NM.ID_CLIENTE LEFT JOIN VENDEDORES VE ON VE.CODIGO = NM.FK_VENDEDOR "
    "WHERE NM.SITUACAO = '2' AND NM.FKVENDA IS NULL AND NM.GERA_ES = 'S' AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 /*where1*/)");
const QString VendasDetalhe = QStringLiteral(
    "SELECT * FROM (SELECT 'PDV' TIPO, VM.DATA_EMISSAO EMISSAO, VM.CODIGO NUMERO, PE.RAZAO CLIENTE, VE.NOME VENDEDOR, "
    "VM.TOTAL TOTAL_DOC, 'P' || VM.CODIGO CHAVE, VD.ITEM, VD.ID_PRODUTO PRODUTO, PR.DESCRICAO, VD.QTD, VD.PRECO, VD.TOTAL TOTAL_ITEM "
    "FROM VENDAS_MASTER VM JOIN VENDAS_DETALHE VD ON VD.FKVENDA = VM.CODIGO LEFT JOIN PRODUTO PR ON PR.CODIGO = VD.ID_PRODUTO "
    "LEFT JOIN PESSOA PE ON PE.CODIGO = VM.ID_CLIENTE LEFT JOIN VENDEDORES VE ON VE.CODIGO = VM.FK_VENDEDOR "
    "WHERE VM.SITUACAO NOT IN ('C', 'A') AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 /*where*/ "
    "UNION ALL SELECT 'NFE', NM.DATA_EMISSAO, NM.NUMERO, PE.RAZAO, VE.NOME, NM.TOTAL, 'N' || NM.CODIGO, ND.ITEM, ND.ID_PRODUTO, "
    "COALESCE(NULLIF(TRIM(ND.DESCRICAO), ''), PR.DESCRICAO), ND.QTD, ND.PRECO, ND.TOTAL FROM NFE_MASTER NM "
    "JOIN NFE_DETALHE ND ON ND.FKNFE = NM.CODIGO LEFT JOIN PRODUTO PR ON PR.CODIGO = ND.ID_PRODUTO "
    "LEFT JOIN PESSOA PE ON PE.CODIGO = NM.ID_CLIENTE LEFT JOIN VENDEDORES VE ON VE.CODIGO = NM.FK_VENDEDOR "
    "WHERE NM.SITUACAO = '2' AND NM.FKVENDA IS NULL AND NM.GERA_ES = 'S' AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 /*where1*/)");

const QStringList ComprasResumo = {
    QStringLiteral("SELECT CO.ID CHAVE, CO.DTEMISSAO, CO.DTENTRADA, CO.NR_NOTA, CO.MODELO, CO.SERIE, PE.RAZAO FORNECEDOR, CO.SUBTOTAL, "
                   "CO.DESCONTO, CO.TOTAL TOTAL_DOC FROM COMPRA CO LEFT JOIN PESSOA PE ON PE.CODIGO = CO.FORNECEDOR "
                   "WHERE CO.STATUS = 'F' AND CO.DTEMISSAO >= :DATA1 AND CO.DTEMISSAO <= :DATA2 /*where*/"),
    QStringLiteral("SELECT CO.ID CHAVE, CO.DTEMISSAO, CO.DTENTRADA, CO.NR_NOTA, CO.MODELO, CO.SERIE, PE.RAZAO FORNECEDOR, CO.SUBTOTAL, "
                   "CO.DESCONTO, CO.TOTAL TOTAL_DOC FROM COMPRA CO LEFT JOIN PESSOA PE ON PE.CODIGO = CO.FORNECEDOR "
                   "WHERE CO.STATUS = 'F' AND CO.DTENTRADA >= :DATA1 AND CO.DTENTRADA <= :DATA2 /*where*/")};
const QStringList ComprasDetalhe = {
    QStringLiteral("SELECT CO.ID CHAVE, CO.DTEMISSAO, CO.DTENTRADA, CO.NR_NOTA, PE.RAZAO FORNECEDOR, CO.TOTAL TOTAL_DOC, CI.ITEM, "
                   "CI.FK_PRODUTO PRODUTO, PR.DESCRICAO, CI.QTD, CI.VL_UNITARIO, CI.VL_ITEM FROM COMPRA CO "
                   "JOIN COMPRA_ITENS CI ON CI.FK_COMPRA = CO.ID LEFT JOIN PRODUTO PR ON PR.CODIGO = CI.FK_PRODUTO "
                   "LEFT JOIN PESSOA PE ON PE.CODIGO = CO.FORNECEDOR WHERE CO.STATUS = 'F' AND CO.DTEMISSAO >= :DATA1 "
                   "AND CO.DTEMISSAO <= :DATA2 /*where*/"),
    QStringLiteral("SELECT CO.ID CHAVE, CO.DTEMISSAO, CO.DTENTRADA, CO.NR_NOTA, PE.RAZAO FORNECEDOR, CO.TOTAL TOTAL_DOC, CI.ITEM, "
                   "CI.FK_PRODUTO PRODUTO, PR.DESCRICAO, CI.QTD, CI.VL_UNITARIO, CI.VL_ITEM FROM COMPRA CO "
                   "JOIN COMPRA_ITENS CI ON CI.FK_COMPRA = CO.ID LEFT JOIN PRODUTO PR ON PR.CODIGO = CI.FK_PRODUTO "
                   "LEFT JOIN PESSOA PE ON PE.CODIGO = CO.FORNECEDOR WHERE CO.STATUS = 'F' AND CO.DTENTRADA >= :DATA1 "
                   "AND CO.DTENTRADA <= :DATA2 /*where*/")};

// The sales and purchase history: kind "1" by customer, "2" by seller, "4"
// both, "3" purchases. A list the kind hides adds nothing.
TPedidoRel Historico(const QString& vtipo, const TDialogoRel& d, const TEscolhasRel& e) {
    const auto [ini, fim] = PeriodoUsado(d, e);
    const bool detalhe = e.Texto(QStringLiteral("cpTipo")) == QLatin1String("DETALHADO");
    const QString ordem = e.Texto(QStringLiteral("cpOrdem"));
    TPedidoRel p;
    p.titulo = d.titulo;
    QStringList partes;
    if (vtipo == QLatin1String("3")) {
        TFiltroRel f;
        f.Se(e.Codigo(QStringLiteral("cpFornecedor")), QStringLiteral(" AND CO.FORNECEDOR = :FORNECEDOR"), QStringLiteral("FORNECEDOR"));
        if (e.Codigo(QStringLiteral("cpFornecedor"))) partes << QStringLiteral("Fornecedor: ") + e.Texto(QStringLiteral("cpFornecedor"));
        const int porEntrada = ordem == QLatin1String("ENTRADA") ? 1 : 0;
        QString sql = Marcar((detalhe ? ComprasDetalhe : ComprasResumo)[porEntrada], QStringLiteral("/*where*/"), f.texto);
        sql += ordem == QLatin1String("ENTRADA") ? QStringLiteral(" ORDER BY DTENTRADA")
             : ordem == QLatin1String("VALOR")   ? QStringLiteral(" ORDER BY TOTAL_DOC DESC")
                                                 : QStringLiteral(" ORDER BY DTEMISSAO");
        sql += detalhe ? QStringLiteral(", CHAVE, ITEM") : QStringLiteral(", CHAVE");
        p.sql = sql;
        p.params = Datas(P1, ini, P2, fim) + f.params;
        p.modelo = detalhe ? QStringLiteral("ComprasDetalhe") : QStringLiteral("ComprasResumo");
        p.vazioTitulo = QStringLiteral("Sem resultado");
        p.vazioMensagem = QStringLiteral("Nenhuma compra encontrada com esses filtros.");
    } else {
        TFiltroRel f1, f2;
        const int cliente = vtipo != QLatin1String("2") ? e.Codigo(QStringLiteral("cpCliente")) : 0;
        const int vendedor = vtipo != QLatin1String("1") ? e.Codigo(QStringLiteral("cpVendedor")) : 0;
        f1.Se(cliente, QStringLiteral(" AND VM.ID_CLIENTE = :CLIENTE"), QStringLiteral("CLIENTE"));
        f2.Se(cliente, QStringLiteral(" AND NM.ID_CLIENTE = :CLIENTE"), QStringLiteral("CLIENTE"));
        f1.Se(vendedor, QStringLiteral(" AND VM.FK_VENDEDOR = :VENDEDOR"), QStringLiteral("VENDEDOR"));
        f2.Se(vendedor, QStringLiteral(" AND NM.FK_VENDEDOR = :VENDEDOR"), QStringLiteral("VENDEDOR"));
        if (cliente) partes << QStringLiteral("Cliente: ") + e.Texto(QStringLiteral("cpCliente"));
        if (vendedor) partes << QStringLiteral("Vendedor: ") + e.Texto(QStringLiteral("cpVendedor"));
        QString sql = Marcar(Marcar(detalhe ? VendasDetalhe : VendasResumo, QStringLiteral("/*where*/"), f1.texto),
                             QStringLiteral("/*where1*/"), f2.texto);
        sql += ordem == QLatin1String("VALOR") ? QStringLiteral(" ORDER BY TOTAL_DOC DESC") : QStringLiteral(" ORDER BY EMISSAO");
        sql += detalhe ? QStringLiteral(", CHAVE, ITEM") : QStringLiteral(", NUMERO");
        p.sql = sql;
        p.params = Datas(P1, ini, P2, fim) + f1.params;
        p.modelo = detalhe ? QStringLiteral("VendasDetalhe") : QStringLiteral("VendasResumo");
        p.vazioTitulo = QStringLiteral("Sem resultado");
        p.vazioMensagem = QStringLiteral("Nenhuma venda encontrada com esses filtros.");
    }
    partes << (e.periodo ? QStringLiteral("Período: %1 a %2").arg(DataRel(e.ini), DataRel(e.fim)) : QStringLiteral("Sem filtro de período"));
    p.parametro = partes.join(QStringLiteral("   |   "));
    return p;
}

TDialogoRel HistoricoRel(const QString& item, const QString& vtipo) {
    const TCampoRel cliente = Consulta(TTipoCampoRel::ClienteOuParceiro, QStringLiteral("cpCliente"), QStringLiteral("Cliente"),
                                       QStringLiteral("<todos os clientes>"));
    const TCampoRel vendedor = Consulta(TTipoCampoRel::Vendedor, QStringLiteral("cpVendedor"), QStringLiteral("Vendedor"),
                                        QStringLiteral("<Todos os vendedores>"));
    const TCampoRel fornecedor = Consulta(TTipoCampoRel::Fornecedor, QStringLiteral("cpFornecedor"), QStringLiteral("Fornecedor"),
                                          QStringLiteral("<todos os fornecedores>"));
    const TCampoRel tipo = Lista(QStringLiteral("cpTipo"), QStringLiteral("Tipo"), {QStringLiteral("RESUMIDO"), QStringLiteral("DETALHADO")});
    QList<TCampoRel> campos;
    QString titulo, explicacao;
    const QStringList ordemVendas = {QStringLiteral("DATA"), QStringLiteral("VALOR")};
    if (vtipo == QLatin1String("1")) {
        campos = {cliente};
        titulo = QStringLiteral("Vendas por Cliente");
        explicacao = QStringLiteral("Vendas do PDV e NF-e autorizadas, por cliente e período.");
    } else if (vtipo == QLatin1String("2")) {
        campos = {vendedor};
        titulo = QStringLiteral("Vendas por Vendedor");
        explicacao = QStringLiteral("Vendas do PDV e NF-e autorizadas, por vendedor e período.");
    } else if (vtipo == QLatin1String("4")) {
        campos = {cliente, vendedor};
        titulo = QStringLiteral("Histórico de Vendas");
        explicacao = QStringLiteral("Vendas do PDV e NF-e autorizadas, por cliente, vendedor e período.");
    } else {
        campos = {fornecedor};
        titulo = QStringLiteral("Histórico de Compras");
        explicacao = QStringLiteral("Notas de entrada finalizadas, por fornecedor e período.");
    }
    campos << Lista(QStringLiteral("cpOrdem"), QStringLiteral("Ordem"),
                    vtipo == QLatin1String("3") ? QStringList{QStringLiteral("EMISSÃO"), QStringLiteral("ENTRADA"), QStringLiteral("VALOR")}
                                                : ordemVendas)
           << tipo;
    TDialogoRel d = Dialogo(item, QStringLiteral("FrmParametros"), titulo, explicacao, campos,
                            [vtipo](const TDialogoRel& dd, const TEscolhasRel& e) { return Historico(vtipo, dd, e); });
    d.rotuloCaixa = QStringLiteral("Filtrar por período");
    d.datasSoComCaixa = true;
    d.recarregarAoAtivar = true;
    d.rotulosAcima = true;
    return d;
}

TPedidoRel Orcamentos(const TDialogoRel& d, const TEscolhasRel& e) {
    TFiltroRel f;
    f.Se(e.Codigo(QStringLiteral("cbEmpresa")), QStringLiteral(" AND (ORC.FKEMPRESA = :EMPRESA)"), QStringLiteral("EMPRESA"));
    f.Se(e.Codigo(QStringLiteral("cbCliente")), QStringLiteral(" AND (ORC.FK_CLIENTE = :CLIENTE)"), QStringLiteral("CLIENTE"));
    f.Se(e.Codigo(QStringLiteral("cbVendedor")), QStringLiteral(" AND (ORC.FKVENDEDOR = :VENDEDOR)"), QStringLiteral("VENDEDOR"));
    const auto [ini, fim] = PeriodoUsado(d, e);
    TPedidoRel p;
    p.modelo = QStringLiteral("RelHistOrcamento");
    p.titulo = d.titulo;
    p.sql = Marcar(QStringLiteral("SELECT ORC.*, VE.NOME VENDEDOR FROM ORCAMENTO ORC LEFT JOIN VENDEDORES VE ON VE.CODIGO = ORC.FKVENDEDOR "
                                  "WHERE (ORC.DATA BETWEEN :DATA1 AND :DATA2) /*where*/ ORDER BY ORC.DATA, ORC.CODIGO"),
                   QStringLiteral("/*where*/"), f.texto);
    p.params = Datas(P1, ini, P2, fim) + f.params;
    static const QList<QPair<QString, QString>> partes = {{QStringLiteral("cbEmpresa"), QStringLiteral(" EMPRESA:")},
                                                          {QStringLiteral("cbCliente"), QStringLiteral(" CLIENTE:")},
                                                          {QStringLiteral("cbVendedor"), QStringLiteral(" VENDEDOR:")}};
    for (const auto& [campo, rotulo] : partes)
        if (e.Codigo(campo) != 0) p.parametro += rotulo + e.Texto(campo);
    if (e.periodo) p.parametro += QStringLiteral(" | PERÍODO DE:%1 ATÉ %2").arg(DataRel(e.ini), DataRel(e.fim));
    return p;
}

TPedidoRel FormasDePagamento(const TDialogoRel& d, const TEscolhasRel& e) {
    TFiltroRel f;
    f.Se(e.Codigo(QStringLiteral("cbEmpresa")), QStringLiteral(" AND VM.FKEMPRESA = :EMPRESA"), QStringLiteral("EMPRESA"));
    const bool detalhe = e.Texto(QStringLiteral("cbTipo")) == QLatin1String("DETALHADO");
    const auto [ini, fim] = PeriodoUsado(d, e);
    TPedidoRel p;
    p.modelo = detalhe ? QStringLiteral("RelVendasFPGD") : QStringLiteral("RelVendasFpg");
    p.titulo = d.titulo;
    p.sql = Marcar(detalhe
        ? QStringLiteral("SELECT FPG.DESCRICAO, VM.CODIGO, VM.DATA_EMISSAO, CT.DESCRICAO CAIXA, U.LOGIN, VF.TOTAL VALOR FROM VENDAS_MASTER VM "
                         "JOIN VENDAS_FPG VF ON VF.VENDAS_MASTER = VM.CODIGO LEFT JOIN FORMA_PAGAMENTO FPG ON FPG.CODIGO = VF.ID_FORMA "
                         "LEFT JOIN CONTAS CT ON CT.CODIGO = VM.FK_CAIXA LEFT JOIN USUARIOS U ON U.CODIGO = VM.FK_USUARIO "
                         "WHERE VF.SITUACAO = 'F' AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND VF.TIPO <> 'T' AND VF.TOTAL > 0 "
                         "/*where*/ ORDER BY FPG.DESCRICAO, VM.CODIGO")
        : QStringLiteral("SELECT FPG.DESCRICAO, SUM(VF.TOTAL) VALOR FROM VENDAS_MASTER VM JOIN VENDAS_FPG VF ON VF.VENDAS_MASTER = VM.CODIGO "
                         "LEFT JOIN FORMA_PAGAMENTO FPG ON FPG.CODIGO = VF.ID_FORMA WHERE VF.SITUACAO = 'F' "
                         "AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND VF.TIPO <> 'T' AND VF.TOTAL > 0 /*where*/ "
                         "GROUP BY 1 ORDER BY 1"),
        QStringLiteral("/*where*/"), f.texto);
    p.params = Datas(P1, ini, P2, fim) + f.params;
    p.parametro = QStringLiteral("Empresa:%1 | Periodo de :%2 até%3")
                      .arg(e.Texto(QStringLiteral("cbEmpresa")), DataRel(e.ini), DataRel(e.fim));
    return p;
}

// A seller's rate: CMA when it is not zero, else CMP, else nothing.
const QString Comissoes = QStringLiteral(
    "SELECT 'VENDA' TIPO, VE.CODIGO VEND, VE.NOME, VM.CODIGO NUMERO, VM.DATA_EMISSAO, VD.ID_PRODUTO CODIGO, PR.DESCRICAO, VD.QTD, "
    "VD.PRECO, COALESCE(VD.VALOR_ITEM, 0) - COALESCE(VD.VDESCONTO, 0) TOTAL, "
    "CASE WHEN COALESCE(VE.CMA, 0) <> 0 THEN VE.CMA ELSE COALESCE(VE.CMP, 0) END PERC_COMISSAO, "
    "CAST((COALESCE(VD.VALOR_ITEM, 0) - COALESCE(VD.VDESCONTO, 0)) * "
    "(CASE WHEN COALESCE(VE.CMA, 0) <> 0 THEN VE.CMA ELSE COALESCE(VE.CMP, 0) END) / 100 AS NUMERIC(18, 2)) VALOR_COMISSAO "
    "FROM VENDAS_MASTER VM JOIN VENDAS_DETALHE VD ON VD.FKVENDA = VM.CODIGO JOIN VENDEDORES VE ON VE.CODIGO = VM.FK_VENDEDOR "
    "LEFT JOIN PRODUTO PR ON PR.CODIGO = VD.ID_PRODUTO WHERE VM.SITUACAO = 'F' AND VM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 "
    "AND (PR.PAGA_COMISSAO IS NULL OR PR.PAGA_COMISSAO = 'S') /*where*/ "
    "UNION ALL SELECT 'NFE', VE.CODIGO, VE.NOME, NM.NUMERO, NM.DATA_EMISSAO, ND.ID_PRODUTO, PR.DESCRICAO, ND.QTD, ND.PRECO, "
    "COALESCE(ND.TOTAL, 0) - COALESCE(ND.DESCONTO, 0), "
    "CASE WHEN COALESCE(VE.CMA, 0) <> 0 THEN VE.CMA ELSE COALESCE(VE.CMP, 0) END, "
    "CAST((COALESCE(ND.TOTAL, 0) - COALESCE(ND.DESCONTO, 0)) * "
    "(CASE WHEN COALESCE(VE.CMA, 0) <> 0 THEN VE.CMA ELSE COALESCE(VE.CMP, 0) END) / 100 AS NUMERIC(18, 2)) "
    "FROM NFE_MASTER NM JOIN NFE_DETALHE ND ON ND.FKNFE = NM.CODIGO JOIN VENDEDORES VE ON VE.CODIGO = NM.FK_VENDEDOR "
    "LEFT JOIN PRODUTO PR ON PR.CODIGO = ND.ID_PRODUTO WHERE NM.SITUACAO = '2' AND NM.GERA_ES = 'S' AND NM.FK_VENDEDOR IS NOT NULL "
    "AND NM.DATA_EMISSAO BETWEEN :DATA1 AND :DATA2 AND (PR.PAGA_COMISSAO IS NULL OR PR.PAGA_COMISSAO = 'S') /*where1*/");

TPedidoRel Comissao(const TDialogoRel& d, const TEscolhasRel& e) {
    TFiltroRel f1, f2;
    f1.Se(e.Codigo(QStringLiteral("cbEmpresa")), QStringLiteral(" AND VM.FKEMPRESA = :EMPRESA"), QStringLiteral("EMPRESA"));
    f2.Se(e.Codigo(QStringLiteral("cbEmpresa")), QStringLiteral(" AND NM.ID_EMITENTE = :EMPRESA"), QStringLiteral("EMPRESA"));
    f1.Se(e.Codigo(QStringLiteral("cbVendedor")), QStringLiteral(" AND VM.FK_VENDEDOR = :VENDEDOR"), QStringLiteral("VENDEDOR"));
    f2.Se(e.Codigo(QStringLiteral("cbVendedor")), QStringLiteral(" AND NM.FK_VENDEDOR = :VENDEDOR"), QStringLiteral("VENDEDOR"));
    const QString linhas = Marcar(Marcar(Comissoes, QStringLiteral("/*where*/"), f1.texto), QStringLiteral("/*where1*/"), f2.texto);
    const bool detalhe = e.Texto(QStringLiteral("cbTipo")) == QLatin1String("Detalhado");
    TPedidoRel p;
    p.titulo = d.titulo;
    p.modelo = detalhe ? QStringLiteral("RelComissaoDetalhado") : QStringLiteral("RelComissaoResumido");
    p.sql = detalhe ? QStringLiteral("SELECT * FROM (%1) ORDER BY TIPO, NOME, NUMERO, DATA_EMISSAO").arg(linhas)
                    : QStringLiteral("SELECT VEND CODIGO, NOME, SUM(VALOR_COMISSAO) COMISSAO FROM (%1) GROUP BY 1, 2 ORDER BY 2").arg(linhas);
    p.params = Datas(P1, e.ini, P2, e.fim) + f1.params;
    p.vazioTitulo = QStringLiteral("Nada encontrado");
    p.vazioMensagem = QStringLiteral("Registros não encontrado.");
    p.vazioComoInformacao = true;
    p.parametro = QStringLiteral("PERÍODO DE %1 ATÉ %2 | EMPRESA: %3 | VENDEDORES:%4")
                      .arg(DataRel(e.ini), DataRel(e.fim), e.Texto(QStringLiteral("cbEmpresa")), e.Texto(QStringLiteral("cbVendedor")));
    return p;
}

TPedidoRel Aniversariantes(const TDialogoRel& d, const TEscolhasRel& e) {
    // With the box clear: the last 180 days up to today.
    const QDate ini = e.periodo ? e.ini : e.hoje.addDays(-180), fim = e.periodo ? e.fim : e.hoje;
    static const QHash<QString, QString> ordens = {{QStringLiteral("Nome"), QStringLiteral(" ORDER BY RAZAO")},
                                                   {QStringLiteral("Código"), QStringLiteral(" ORDER BY CODIGO")},
                                                   {QStringLiteral("Dt. Nascimento"), QStringLiteral(" ORDER BY DT_NASC")}};
    TPedidoRel p;
    p.modelo = QStringLiteral("RelAniversariante");
    p.exigeModelo = true;
    p.titulo = d.titulo;
    p.parametro = QStringLiteral("De %1 a %2").arg(ini.toString(QStringLiteral("dd/MM")), fim.toString(QStringLiteral("dd/MM")));
    p.sql = QStringLiteral("SELECT CODIGO, RAZAO, FANTASIA, CELULAR1, CELULAR2, ENDERECO, MUNICIPIO, DT_NASC FROM PESSOA "
                           "WHERE DT_NASC IS NOT NULL AND ") +
            CondicaoAniversario(ini, fim) + ordens.value(e.Texto(QStringLiteral("cbOrdem")), QStringLiteral(" ORDER BY RAZAO"));
    p.params = {{QStringLiteral("MD1"), ini.month() * 100 + ini.day()}, {QStringLiteral("MD2"), fim.month() * 100 + fim.day()}};
    p.vazioTitulo = QStringLiteral("Aniversariantes");
    p.vazioMensagem = QStringLiteral("Nenhum aniversariante neste período !");
    p.vazioComoErro = true;
    return p;
}
}  // namespace

void AcrescentarVendas(std::vector<TDialogoRel>& d, QHash<QString, TLayoutRel>& l) {
    d.push_back(HistoricoRel(QStringLiteral("MnListagemdeVendas"), QStringLiteral("4")));
    d.push_back(HistoricoRel(QStringLiteral("MnHistoricodeVendas"), QStringLiteral("1")));
    d.push_back(HistoricoRel(QStringLiteral("MnHistoricodeVendas2"), QStringLiteral("2")));
    d.push_back(HistoricoRel(QStringLiteral("MnListagemdeCompras"), QStringLiteral("3")));
    d.push_back(HistoricoRel(QStringLiteral("MnHistoricodeCompras"), QStringLiteral("3")));
    const TColunaRel item = Col(QStringLiteral("Item"), QStringLiteral("ITEM"), 'C', QStringLiteral("inteiro"));
    const TColunaRel cod = Col(QStringLiteral("Cód."), QStringLiteral("PRODUTO"), 'C', QStringLiteral("inteiro"));
    const TColunaRel produto = Col(QStringLiteral("Produto"), QStringLiteral("DESCRICAO"));
    const TColunaRel qtd = Col(QStringLiteral("Qtd"), QStringLiteral("QTD"), 'D', QStringLiteral("qtd"));
    l.insert(QStringLiteral("VendasResumo"),
             {{Col(QStringLiteral("Origem"), QStringLiteral("TIPO"), 'C'), Col(QStringLiteral("Data"), QStringLiteral("EMISSAO"), 'C', QStringLiteral("data")),
               Col(QStringLiteral("Nº"), QStringLiteral("NUMERO"), 'C', QStringLiteral("inteiro")), Col(QStringLiteral("Cliente"), QStringLiteral("CLIENTE")),
               Col(QStringLiteral("Vendedor"), QStringLiteral("VENDEDOR")), Moeda(QStringLiteral("Subtotal"), QStringLiteral("SUBTOTAL")),
               Moeda(QStringLiteral("Desconto"), QStringLiteral("DESCONTO")), Moeda(QStringLiteral("Acréscimo"), QStringLiteral("ACRESCIMO")),
               Moeda(QStringLiteral("Total"), QStringLiteral("TOTAL_DOC"))},
              {},
              {}});
    l.insert(QStringLiteral("VendasDetalhe"),
             {{item, cod, produto, qtd, Moeda(QStringLiteral("Preço"), QStringLiteral("PRECO"), false), Moeda(QStringLiteral("Total"), QStringLiteral("TOTAL_ITEM"))},
              QStringLiteral("CHAVE"),
              {Col(QString(), QStringLiteral("TIPO")), Col(QStringLiteral("Nº"), QStringLiteral("NUMERO"), 'E', QStringLiteral("inteiro")),
               Col(QStringLiteral("Data"), QStringLiteral("EMISSAO"), 'E', QStringLiteral("data")), Col(QStringLiteral("Cliente"), QStringLiteral("CLIENTE")),
               Col(QStringLiteral("Vendedor"), QStringLiteral("VENDEDOR")), Moeda(QStringLiteral("Total"), QStringLiteral("TOTAL_DOC"), false)}});
    l.insert(QStringLiteral("ComprasResumo"),
             {{Col(QStringLiteral("Emissão"), QStringLiteral("DTEMISSAO"), 'C', QStringLiteral("data")),
               Col(QStringLiteral("Entrada"), QStringLiteral("DTENTRADA"), 'C', QStringLiteral("data")), Col(QStringLiteral("Nota"), QStringLiteral("NR_NOTA"), 'C'),
               Col(QStringLiteral("Mod."), QStringLiteral("MODELO"), 'C'), Col(QStringLiteral("Série"), QStringLiteral("SERIE"), 'C'),
               Col(QStringLiteral("Fornecedor"), QStringLiteral("FORNECEDOR")), Moeda(QStringLiteral("Subtotal"), QStringLiteral("SUBTOTAL")),
               Moeda(QStringLiteral("Desconto"), QStringLiteral("DESCONTO")), Moeda(QStringLiteral("Total"), QStringLiteral("TOTAL_DOC"))},
              {},
              {}});
    l.insert(QStringLiteral("ComprasDetalhe"),
             {{item, cod, produto, qtd, Moeda(QStringLiteral("Unitário"), QStringLiteral("VL_UNITARIO"), false),
               Moeda(QStringLiteral("Total"), QStringLiteral("VL_ITEM"))},
              QStringLiteral("CHAVE"),
              {Col(QStringLiteral("Nota"), QStringLiteral("NR_NOTA")), Col(QStringLiteral("Emissão"), QStringLiteral("DTEMISSAO"), 'E', QStringLiteral("data")),
               Col(QStringLiteral("Entrada"), QStringLiteral("DTENTRADA"), 'E', QStringLiteral("data")),
               Col(QStringLiteral("Fornecedor"), QStringLiteral("FORNECEDOR")), Moeda(QStringLiteral("Total"), QStringLiteral("TOTAL_DOC"), false)}});

    const TCampoRel cliente = Consulta(TTipoCampoRel::Cliente, QStringLiteral("cbCliente"), QStringLiteral("Cliente"),
                                       QStringLiteral("<todos os clientes>"));
    TDialogoRel orc = Dialogo(QStringLiteral("MnListadeOrcamento"), QStringLiteral("frmParOrcamento"), QStringLiteral("Histórico de Orçamentos"),
                              QStringLiteral("Os orçamentos do período, por empresa, cliente e vendedor."),
                              {EmpresaRel(), Consulta(TTipoCampoRel::Vendedor, QStringLiteral("cbVendedor"), QStringLiteral("Vendedor"),
                                                      QStringLiteral("<Todos os vendedores>")), cliente},
                              Orcamentos);
    orc.abertoIni = QDate(100, 1, 1);
    d.push_back(orc);
    l.insert(QStringLiteral("RelHistOrcamento"),
             {{Col(QStringLiteral("Nº"), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Data"), QStringLiteral("DATA"), 'C', QStringLiteral("data")), Col(QStringLiteral("Cliente"), QStringLiteral("CLIENTE")),
               Col(QStringLiteral("Vendedor"), QStringLiteral("VENDEDOR")), Col(QStringLiteral("Situação"), QStringLiteral("SITUACAO"), 'C'),
               Moeda(QStringLiteral("Total"), QStringLiteral("TOTAL"))},
              {},
              {}});

    TDialogoRel fpg = Dialogo(QStringLiteral("MnMapadeAnaliseFinanceira"), QStringLiteral("frmParFPG"),
                              QStringLiteral("Vendas por Forma de Pagamento"),
                              QStringLiteral("O que as vendas receberam em cada forma de pagamento no período."),
                              {EmpresaRel(), Lista(QStringLiteral("cbTipo"), QStringLiteral("Tipo"), {QStringLiteral("RESUMIDO"), QStringLiteral("DETALHADO")})},
                              FormasDePagamento);
    fpg.abertoFim = QDate(9999, 12, 1);
    d.push_back(fpg);
    l.insert(QStringLiteral("RelVendasFpg"),
             {{Col(QStringLiteral("Forma de pagamento"), QStringLiteral("DESCRICAO")), Moeda(QStringLiteral("Valor"), QStringLiteral("VALOR"))}, {}, {}});
    l.insert(QStringLiteral("RelVendasFPGD"),
             {{Col(QStringLiteral("Venda"), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Data"), QStringLiteral("DATA_EMISSAO"), 'C', QStringLiteral("data")), Col(QStringLiteral("Caixa"), QStringLiteral("CAIXA")),
               Col(QStringLiteral("Usuário"), QStringLiteral("LOGIN")), Moeda(QStringLiteral("Valor"), QStringLiteral("VALOR"))},
              QStringLiteral("DESCRICAO"),
              {Col(QString(), QStringLiteral("DESCRICAO"))}});

    TDialogoRel com = Dialogo(QStringLiteral("MnComissaodeVendedores"), QStringLiteral("frmParComissao"), QStringLiteral("Comissão de Vendedores"),
                              QStringLiteral("A comissão de cada vendedor nas vendas e NF-e do período."),
                              {EmpresaRel(), Consulta(TTipoCampoRel::Vendedor, QStringLiteral("cbVendedor"), QStringLiteral("Vendedor"),
                                                      QStringLiteral("<todos os vendedores>")),
                               Lista(QStringLiteral("cbTipo"), QStringLiteral("Tipo"), {QStringLiteral("Resumido"), QStringLiteral("Detalhado")})},
                              Comissao);
    com.periodo = TPeriodoRel::SemCaixa;
    com.nota = QStringLiteral("* Atenção: só é gerada comissão de vendas finalizadas.");
    d.push_back(com);
    l.insert(QStringLiteral("RelComissaoResumido"),
             {{Col(QStringLiteral("Cód."), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")), Col(QStringLiteral("Vendedor"), QStringLiteral("NOME")),
               Moeda(QStringLiteral("Comissão"), QStringLiteral("COMISSAO"))},
              {},
              {}});
    l.insert(QStringLiteral("RelComissaoDetalhado"),
             {{Col(QStringLiteral("Origem"), QStringLiteral("TIPO"), 'C'), Col(QStringLiteral("Nº"), QStringLiteral("NUMERO"), 'C', QStringLiteral("inteiro")),
               Col(QStringLiteral("Data"), QStringLiteral("DATA_EMISSAO"), 'C', QStringLiteral("data")),
               Col(QStringLiteral("Cód."), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")), produto, qtd,
               Moeda(QStringLiteral("Preço"), QStringLiteral("PRECO"), false), Moeda(QStringLiteral("Base"), QStringLiteral("TOTAL")),
               Col(QStringLiteral("%"), QStringLiteral("PERC_COMISSAO"), 'D', QStringLiteral("perc")),
               Moeda(QStringLiteral("Comissão"), QStringLiteral("VALOR_COMISSAO"))},
              QStringLiteral("NOME"),
              {Col(QStringLiteral("Vendedor"), QStringLiteral("NOME"))}});

    TDialogoRel aniv = Dialogo(QStringLiteral("MnListaAniver"), QStringLiteral("FrmAniversariante"), QStringLiteral("Relação de Aniversariantes"),
                               QStringLiteral("Os clientes que fazem aniversário no período, de qualquer ano."),
                               {Lista(QStringLiteral("cbOrdem"), QStringLiteral("Ordenar por:"),
                                      {QStringLiteral("Nome"), QStringLiteral("Código"), QStringLiteral("Dt. Nascimento")})},
                               Aniversariantes);
    aniv.rotuloCaixa = QStringLiteral("Informar Período");
    aniv.comGrade = true;
    d.push_back(aniv);
    l.insert(QStringLiteral("RelAniversariante"),
             {{Col(QStringLiteral("Cód."), QStringLiteral("CODIGO"), 'C', QStringLiteral("inteiro")), Col(QStringLiteral("Nome"), QStringLiteral("RAZAO")),
               Col(QStringLiteral("Fantasia"), QStringLiteral("FANTASIA")), Col(QStringLiteral("Celular"), QStringLiteral("CELULAR1")),
               Col(QStringLiteral("Celular 2"), QStringLiteral("CELULAR2")), Col(QStringLiteral("Endereço"), QStringLiteral("ENDERECO")),
               Col(QStringLiteral("Município"), QStringLiteral("MUNICIPIO")),
               Col(QStringLiteral("Nascimento"), QStringLiteral("DT_NASC"), 'C', QStringLiteral("data"))},
              {},
              {}});
    // The history listings are the page's own; the templates offer their formats.
    Exportacoes(l,
                {QStringLiteral("VendasResumo"), QStringLiteral("VendasDetalhe"), QStringLiteral("ComprasResumo"),
                 QStringLiteral("ComprasDetalhe")},
                {});
    Exportacoes(l, {QStringLiteral("RelVendasFpg"), QStringLiteral("RelVendasFPGD")}, kPdfEPlanilha);
    Exportacoes(l, {QStringLiteral("RelAniversariante")},
                {TFormatoExportacao::CSV, TFormatoExportacao::Planilha, TFormatoExportacao::XML, TFormatoExportacao::Texto,
                 TFormatoExportacao::PDF});
}

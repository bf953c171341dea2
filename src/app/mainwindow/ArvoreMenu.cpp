/*
 * Builds the main menu as a tree of plain values and offers two ways to read it. Small helpers
 * make the entries, one function nests them into the whole menu, and the accessor builds that tree
 * on its first call and then hands out the same read-only copy. A second function flattens a tree
 * given to it into one list ordered by depth, tagging each entry with its level and the index of
 * its top-level ancestor. The accent remover stands apart from the tree and works on the text it
 * is given.
 */
#include "app/mainwindow/ArvoreMenu.h"

#include <functional>

namespace {
using I = TItemMenu;
// A leaf: the empty child list is what sets it apart from a submenu. Both strings go through
// fromUtf8 because captions hold accented letters, and so does the name MnConfigurações; reading
// them as Latin-1 would garble them. The fields left out of the braces keep their defaults, so
// oculto is false and dica is empty.
I F(const char* nome, const char* caption) { return I{QString::fromUtf8(nome), QString::fromUtf8(caption), {}}; }
// A submenu, whose children keep the order in which they are written. The list is taken by value
// and moved in, so nesting these calls does not copy whole branches.
I S(const char* nome, const char* caption, QList<I> filhos) {
    return I{QString::fromUtf8(nome), QString::fromUtf8(caption), std::move(filhos)};
}
// The entry stays in the tree with oculto set, so code that draws a menu has to test the flag
// itself. ItensPorNivel does not look at it and lists these entries like the others, which keeps
// their permission keys known to the registry.
I Oculto(const char* nome, const char* caption) {
    I i = F(nome, caption);
    i.oculto = true;
    return i;
}
// Takes a finished item by value and returns it with the hint added, so it can wrap F, S or Oculto
// in the middle of the tree literal.
I ComDica(I i, const char* dica) {
    i.dica = QString::fromUtf8(dica);
    return i;
}

// Both position and spelling matter here. The order written is the menu order, and the index of
// each top entry becomes pai in ItensPorNivel. The name is the permission key and is also what the
// home cards use to point at an item, such as MnServicos or NovoDashboard1, so correcting an odd
// spelling makes it a different key, while a caption can change without touching the key. The
// deepest entries sit at level 2, for example MnEstoque, MnEstEtiquetas, MnEtiquetaFast, which
// leaves one more level before ItensPorNivel starts dropping items.
QList<I> Montar() {
    return {
        S("MnPessoas", "Pessoas", {F("MnContatos", "Contatos"), F("MnVendedores", "Vendedores"),
                                   F("MnEntregador", "Entregador"), F("MnContador", "Contador")}),
        S("MnEstoque", "Estoque",
          {F("MnProdutos", "Produtos"), F("MnGrupo", "Grupo"), F("MnUnidades", "Unidades"), F("MnMarca", "Marcas"),
           F("RepasseNCmPorGrupo1", "Repasse NCm Por Grupo"),
           S("MnEstEtiquetas", "Etiquetas", {F("MnEtiquetaFast", "Impressão Etiquetas PDF"),
                                              F("ImpressoEtiquetasZedodu1", "Impressão Etiqueta Padrão")}),
           F("MnBalanca", "Balança"), F("MnAcerta", "Lançar Ajuste de Estoque"),
           F("MnAjustaEstGrupo", "Ajustar Estoque por Grupo/Marca"), F("MnFabricarProduto", "Fabricar Produto"),
           F("MnEstoqueAvariado", "Estoque Avariado"),
           S("MnEstManutencao", "Manutenção de Saldo",
             {F("MnDivergenciaEstoque", "Conferir Divergência de Estoque"),
              F("MnRegularizaSaldo", "Regularizar Saldo (lança ajuste)"),
              F("MnZeraEstoqueNegativo", "Zerar Negativos (lança ajuste)"),
              F("MnSaldo", "Reconstruir Saldo pela Movimentação")}),
           S("MnEstFiscal", "Estoque Fiscal",
             {F("MnAjustaEstoqueFiscal", "Lançar Ajuste de Estoque Fiscal"),
              F("MnAjustaSaldodeEstoqueFiscal", "Reconstruir Saldo Fiscal pela Movimentação"),
              F("MnInventario", "Inventário de Produtos Fiscal"),
              F("MnInventarioporCSOSN", "Inventário por CSOSN / CST")})}),
        S("MnCompras", "Compras", {F("MnCompra", "Compras"), F("MnNotasFornecedorLerXML", "Notas recebidas da SEFAZ"),
                                   F("MnDevolucaodeCompra", "Devolução de Compra")}),
        S("MnVendas", "Vendas",
          {F("MnPDV", "PDV"), F("MnOrcamento", "Orçamento"), F("MnDelivery", "Delivery"),
           F("MnRestaurante", "Restaurante"), F("MnMesas", "Mesas"), F("MnListadeVendas", "Lista de Vendas"),
           F("MnDevolucaodeVenda", "Devolução de Venda"),
           S("MnVendaPrecos", "Preços e Promoções", {F("MnTabelaPreco", "Tabela de Preço"),
                                                    F("MnAjustaPreco", "Ajusta Preço"), F("Promoes1", "Promoções")}),
           S("MnForcaVenda", "Força de Venda", {F("MnPedidosWeb", "Pedidos"), F("MnSincronizar", "Sincronizar")})}),
        S("MnOS", "OS",
          {F("MnServicos", "Ordem de Serviço"), F("MnRecorrenciaOS", "Contratos de Recorrência"),
           F("MnAgendaOS", "Agenda de Técnicos"),
           S("MnOSConfig", "Configurações", {F("MnTiposOS", "Tipos de OS"), F("MnMsgOS", "Mensagens de OS (WhatsApp)")})}),
        S("MnFinanceiro", "Financeiro",
          {F("MnContasPagar", "Contas à Pagar"), F("MnContasReceber", "Contas à Receber"),
           F("MnLivroCaixa", "Livro Caixa"), F("MnFichadeCliente", "Ficha de Clientes"),
           F("MnTransfConta", "Transferência de Contas"), F("MnRecibo", "Impressão de Recibo"),
           S("MnBoleto", "Boleto", {F("MnBoletoConfig", "Configuração"), F("MnBoletoRemessa", "Remessa"),
                                    F("MnBoletoRetorno", "Retorno"), F("MnBoletoGerenciador", "Boletos Emitidos")}),
           F("MnPixConciliacao", "PIX - Conciliação e Devolução"),
           F("MnConcFinanceira", "Conciliação Financeira (ECONF)"),
           S("MnFinCadastros", "Cadastros", {F("MnPlanoContas", "Plano de Contas"), F("MnContas", "Contas"),
                                             F("MnFormadePagamento", "Forma de Pagamentos"),
                                             F("MnMaquinaCartao", "Maquinas de Cartao")})}),
        S("MnFiscal", "Fiscal",
          {F("MnNFCe", "NFC-e"), F("MnNFe", "NF-e"),
           S("MnOSNFSe", "NFS-e", {F("MnNFSeEmitidas", "NFS-e Emitidas"), F("MnConfigNFSe", "Config. NFS-e")}),
           F("MnCTE", "CTe"), F("MnCTEOS", "CTe-OS"), F("MnMDFe", "MDFe"),
           F("DocumentosFiscaisEmitidos1", "Documentos Fiscais Emitidos"),
           S("MnTransportadora", "Transportadora",
             {F("MnMotorista", "Motorista / Transportador"), F("MnVeiculos", "Veículos"),
              F("MnTomador", "Tomador de Serviço"), F("MnDestinatario", "Destinatário"), F("MnRemetente", "Remetente")}),
           S("MnFiscalXML", "Importar XML", {F("MnImportarNFCe", "Lote XML NFC-e"), F("MnImportaXMLCo", "Lote XML NF-e (Compra)"),
                                             F("MnImportarNFeVenda", "Lote XML NF-e (Venda)")}),
           S("MnFiscalTabelas", "Tabelas Fiscais",
             {F("MnCFOP", "CFOP"), F("MnIBPT", "IBPT"), F("MnTabelaICMS", "Tabela ICMS"),
              F("MnTribNCM", "Tributação por NCM"), F("abelaClassificacaoFiscal1", "Tabela Classificacao Fiscal")}),
           S("MnFiscalSped", "SPED e Obrigações", {F("MnSpedFiscal", "Sped Fiscal"), F("MnSpedContribuicoes", "Sped Contribuições"),
                                                  F("MnSintegra", "Sintegra"), F("MnEnviarSped", "Enviar Sped")}),
           Oculto("MnConfigFiscais", "Central: documentos fiscais, SPED, e-mail e conexões")}),
        S("MnRelatorios", "Relatórios",
          {S("Produtos1", "Produtos",
             {F("MnCurvaABC", "Curva ABC"), F("MnCurvaABCPainel", "Curva ABC - Giro, Margem e Estoque"),
              F("MnHistoricoProdutos", "Histórico de Produtos"), F("ProdutosLucratividades1", "Produtos Lucratividade"),
              F("MnProdutosmenoslucrativos", "Produtos menos lucrativos"),
              F("MnProdutosmaislucrativos", "Produtos mais lucrativos"),
              F("MnProdutosmenosvendidos", "Produtos menos vendidos"), F("MnProdutosMaisVendidos", "Produtos mais vendidos"),
              F("MnRelProdPrecoAlterados", "Relatório de Produtos com Preço Alterado"),
              F("MnRelatoriodeEstoqueComposicao", "Relatório de Estoque - Composição"),
              F("MnRelatoriodeEstoqueGrade", "Relatório de Estoque - Grade"),
              F("MnEstoqueMinimo", "Relatório de Estoque - Mínimo"), F("MnEstoqueNegativo", "Relatório de Estoque  - Negativo"),
              F("MnRelEstoqueFiscal", "Relatório de Estoque Fiscal"), F("MnRelLoteValidade", "Relatório de Lote / Validade"),
              F("MnListaConfEstoque", "Listagem - Conferência de Estoque")}),
           S("Vendas1", "Vendas",
             {F("MnListagemdeVendas", "Histórico de Vendas"), F("MnListadeOrcamento", "Histórico de Orçamentos"),
              F("MnHistoricodeVendas", "Histórico de Vendas p/ Cliente"),
              F("MnHistoricodeVendas2", "Histórico de Vendas p/ Vendedor"),
              F("MnDiariodeCaixa", "Relatório de Vendas por PDV"),
              F("MnComissaodeVendedores", "Relatório Comissão de  Vendedores  "),
              F("MnMapadeAnaliseFinanceira", "Relatório Vendas por Forma de Pagamento"),
              F("MnRelvendaProd", "Relatório de Vendas por Produtos - Geral"),
              F("MnRelVendasProdClie", "Relatório de Vendas de Produtos - Clientes"),
              F("MnRelVendasProdVdd", "Relatório de Vendas de Produtos - Vendedores"),
              F("MnRelVendasCFOPCSOSN1", "Relatório de Vendas Por CFOP/CSOSN"),
              F("MnRelProdVendNcm", "Relatório Sintético de Produtos Vendidos (NCM)"),
              F("MnRelaVdProdMono", "Relatório de Vendas de Produtos c/ Trib.Monofásica"),
              F("MnRelDevolucao", "Relatórios de Devolução"), F("NovoDashboard1", "Ticket Médio c/ Horários"),
              F("MnAuditoriaCancelamentos", "Auditoria de Cancelamentos (PDV)")}),
           S("MnRelCompras", "Compras", {F("MnListagemdeCompras", "Histórico de Compras"),
                                          F("MnHistoricodeCompras", "Histórico de Compras p/ Fornecedor")}),
           S("Financeiro1", "Financeiro",
             {F("MnRelatoriodeContasReceber", "Relatório de Contas à Receber"),
              F("MnRelatoriodeContasPagar", "Relatório de Contas à Pagar"), F("MnResumoCaixa", "Relatório Resumo Caixa"),
              F("MnRelatoriodeLivroCaixa", "Relatório de Movimento Caixa"),
              F("MnBalancoFinanceiro", "Relatório Balanço Financeiro"),
              F("MnFluxodeCaixa", "Relatório Resumo Financeiro p/ Conta"),
              F("MnRelatoriodeCartao", "Relatório Financeiro  - Cartão"),
              F("MnRelatorioporPlanodeContas", "Relatório por Plano de Contas"),
              F("MnRelDRE", "DRE - Demonstração do Resultado"), F("MnAuditoriaDRE", "DRE - Auditoria dos Dados")}),
           S("MnOSRel", "Ordem de Serviço", {F("MnRelOS", "Relatórios de Ordem de Serviço")}),
           S("MnRelPessoas", "Pessoas", {F("MnListaSPCCCF", "Lista SPC/CCF"), F("MnListaAniver", "Lista Aniversariantes")})}),
        S("MnAcesso", "Acesso", {F("MnUsuarios", "Usuários"), F("MnPermissoes", "Permissões"),
                                 F("MnAlterarSenha", "Alterar Senha"), F("MnTroca", "Trocar de Usuário")}),
        S("MnConfigurações", "Configurações",
          {F("MnCentralConfig", "Central de Configurações"), F("MnEmpresa", "Empresa"),
           Oculto("MnTerminais", "Central: este computador"), F("MnPainelTerminais", "Painel dos Terminais"),
           F("MnConfigVisual", "Configurações Visuais"), F("MnWhatsApp", "Abrir WhatsApp"),
           Oculto("MnSoftHouse", "Central: marca do sistema e responsável técnico"), F("MnBackup", "Backup"),
           S("Comandos1", "Comandos",
             {F("MnAjustaMenu", "Ajusta Menu"), F("MnAjustaCampos", "Ajusta Campos"),
              F("MnTabelasCampos", "Atualiza Tabelas e Campos"), F("MnEstadoBanco", "Estado do Banco (Migrações)"),
              ComDica(F("MnCompactarBanco", "Compactar o Banco"),
                      "Backup e restauração do banco: recupera espaço e destrava atualizações que passaram a falhar "
                      "sempre no mesmo ponto"),
              F("MnExecuteScript", "Execute Script")})}),
        S("MnAjuda", "Ajuda", {F("MnTeinamentos", "Vídeos de Treinamento"), F("MnNovidadesVersao", "Novidades desta versão"),
                               F("MnListaCorrecoes", "Histórico de atualizações"), F("MnAtualiza", "Atualizar Sistema")}),
    };
}
}

const QList<TItemMenu>& ArvoreMenuPrincipal() {
    // A function-local static is built on the first call, once even if several threads arrive
    // together, and not during static initialisation. The returned reference stays valid until the
    // program's statics are destroyed, so callers may keep pointers into the tree.
    static const QList<TItemMenu> arvore = Montar();
    return arvore;
}

// Walks the tree depth first but returns it level by level. Each visit appends to the list of its
// own level, so siblings and cousins keep menu order inside that level. For the main menu the 11
// top entries come first at positions 0 to 10, and position 11 is MnContatos with level 1 and pai
// 0. An empty tree gives an empty list.
QList<TItemTela> ItensPorNivel(const QList<TItemMenu>& arvore) {
    // One list per level, indexed directly by nivel. The size and the limit tested in the walk
    // must change together.
    QList<TItemTela> porNivel[4];
    // A std::function because the lambda calls itself, which an auto variable could not do inside
    // its own initialiser. It captures by reference, so it is only usable within this call.
    std::function<void(const TItemMenu&, int, int)> andar = [&](const TItemMenu& item, int nivel, int pai) {
        // Without this stop, a level 4 item would index past the end of porNivel. The item is left
        // out silently, and its descendants go with it because the recursion ends here too.
        if (nivel > 3) return;
        // An entry counts as a separator only when its caption is exactly one hyphen; a hyphen
        // inside a longer caption, as in "Curva ABC - Giro, Margem e Estoque", does not count.
        // Neither oculto nor dica is carried over to the flat entry.
        porNivel[nivel].append({item.nome, item.caption, nivel, pai, item.caption == QLatin1String("-")});
        // pai is passed down unchanged, so it names the top-level ancestor and not the direct
        // parent. MnEtiquetaFast gets level 2 and pai 1, the index of MnEstoque, although it hangs
        // from MnEstEtiquetas.
        for (const auto& f : item.filhos) andar(f, nivel + 1, pai);
    };
    // A top entry gets its own index as pai, so at level 0 an item refers to itself.
    for (int i = 0; i < arvore.size(); ++i) andar(arvore[i], 0, i);
    QList<TItemTela> todos;
    for (const auto& n : porNivel) todos += n;
    return todos;
}

// Replaces letter for letter, so the result has the same length and the same case as the input:
// "Promoções" becomes "Promocoes". An accented letter missing from the table, such as ñ, stays as
// it is, and so does a letter stored as a base character followed by a combining mark.
QString TirarAcentos(const QString& texto) {
    // com and sem are paired by position, 28 letters each, lower case first. A letter added to one
    // must be added at the same index of the other, or the letters after it map wrongly and sem
    // may be read past its end.
    static const QString com = QString::fromUtf8("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString sem = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString r = texto;
    // Iterating by reference edits the copy r in place; texto is not touched.
    for (QChar& c : r) {
        const int i = com.indexOf(c);
        // indexOf gives -1 for a character outside the table, and this test keeps that from being
        // used as an index.
        if (i >= 0) c = sem[i];
    }
    return r;
}

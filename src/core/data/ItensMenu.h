#pragma once
// Names of the menu items that code refers to: a screen's command, its
// permission key (TELAS.TELA) and the shortcuts and cards that open it all
// use these, so a name is written once. The menu itself (ArvoreMenu.cpp)
// holds every item; only the ones used in code are here.
#include <QLatin1String>

namespace ItemMenu {
inline constexpr QLatin1String MnAbrirPeloServidor{"MnAbrirPeloServidor"};
inline constexpr QLatin1String MnAcerta{"MnAcerta"};
inline constexpr QLatin1String MnAcesso{"MnAcesso"};
inline constexpr QLatin1String MnAjustaMenu{"MnAjustaMenu"};
inline constexpr QLatin1String MnAjustaEstoqueFiscal{"MnAjustaEstoqueFiscal"};
inline constexpr QLatin1String MnCTE{"MnCTE"};
inline constexpr QLatin1String MnCTEOS{"MnCTEOS"};
inline constexpr QLatin1String MnMDFe{"MnMDFe"};
inline constexpr QLatin1String MnDestinatario{"MnDestinatario"};
inline constexpr QLatin1String MnRemetente{"MnRemetente"};
inline constexpr QLatin1String MnTomador{"MnTomador"};
inline constexpr QLatin1String MnVeiculos{"MnVeiculos"};
inline constexpr QLatin1String MnAlterarSenha{"MnAlterarSenha"};
inline constexpr QLatin1String MnAtualiza{"MnAtualiza"};
inline constexpr QLatin1String MnBackup{"MnBackup"};
inline constexpr QLatin1String MnBalanca{"MnBalanca"};
inline constexpr QLatin1String MnCFOP{"MnCFOP"};
inline constexpr QLatin1String MnCentralConfig{"MnCentralConfig"};
inline constexpr QLatin1String MnCompactarBanco{"MnCompactarBanco"};
inline constexpr QLatin1String MnCompra{"MnCompra"};
inline constexpr QLatin1String MnNotasFornecedorLerXML{"MnNotasFornecedorLerXML"};
inline constexpr QLatin1String MnImportaXMLCo{"MnImportaXMLCo"};
inline constexpr QLatin1String MnConfigVisual{"MnConfigVisual"};
inline constexpr QLatin1String MnContador{"MnContador"};
inline constexpr QLatin1String MnContas{"MnContas"};
inline constexpr QLatin1String MnContasPagar{"MnContasPagar"};
inline constexpr QLatin1String MnContasReceber{"MnContasReceber"};
inline constexpr QLatin1String MnContatos{"MnContatos"};
inline constexpr QLatin1String MnEmpresa{"MnEmpresa"};
inline constexpr QLatin1String MnEstadoBanco{"MnEstadoBanco"};
inline constexpr QLatin1String MnEtiquetaFast{"MnEtiquetaFast"};
// The standard labels' menu item (the window knows itself as "MnEtiquetaForts").
inline constexpr QLatin1String ImpressoEtiquetasZedodu1{"ImpressoEtiquetasZedodu1"};
inline constexpr QLatin1String MnExecuteScript{"MnExecuteScript"};
inline constexpr QLatin1String MnFichadeCliente{"MnFichadeCliente"};
inline constexpr QLatin1String MnFormadePagamento{"MnFormadePagamento"};
inline constexpr QLatin1String MnIBPT{"MnIBPT"};
inline constexpr QLatin1String MnListaCorrecoes{"MnListaCorrecoes"};
inline constexpr QLatin1String MnListadeVendas{"MnListadeVendas"};
inline constexpr QLatin1String MnLivroCaixa{"MnLivroCaixa"};
inline constexpr QLatin1String MnNFCe{"MnNFCe"};
inline constexpr QLatin1String MnImportarNFCe{"MnImportarNFCe"};
inline constexpr QLatin1String MnImportarNFeVenda{"MnImportarNFeVenda"};
inline constexpr QLatin1String MnNFe{"MnNFe"};
inline constexpr QLatin1String MnNFSeEmitidas{"MnNFSeEmitidas"};
inline constexpr QLatin1String MnConfigNFSe{"MnConfigNFSe"};
inline constexpr QLatin1String MnNovidadesVersao{"MnNovidadesVersao"};
inline constexpr QLatin1String MnOrcamento{"MnOrcamento"};
inline constexpr QLatin1String MnPedidosWeb{"MnPedidosWeb"};
inline constexpr QLatin1String MnSincronizar{"MnSincronizar"};
inline constexpr QLatin1String MnDevolucaodeVenda{"MnDevolucaodeVenda"};
inline constexpr QLatin1String MnDevolucaodeCompra{"MnDevolucaodeCompra"};
inline constexpr QLatin1String MnPainelTerminais{"MnPainelTerminais"};
inline constexpr QLatin1String MnPDV{"MnPDV"};
inline constexpr QLatin1String MnMesas{"MnMesas"};
inline constexpr QLatin1String MnDelivery{"MnDelivery"};
inline constexpr QLatin1String MnRestaurante{"MnRestaurante"};
inline constexpr QLatin1String MnAjustaCampos{"MnAjustaCampos"};
inline constexpr QLatin1String MnWhatsApp{"MnWhatsApp"};
inline constexpr QLatin1String MnTeinamentos{"MnTeinamentos"};
inline constexpr QLatin1String MnListaSPCCCF{"MnListaSPCCCF"};
inline constexpr QLatin1String MnEstoqueNegativo{"MnEstoqueNegativo"};
inline constexpr QLatin1String MnEstoqueMinimo{"MnEstoqueMinimo"};
inline constexpr QLatin1String MnListaConfEstoque{"MnListaConfEstoque"};
inline constexpr QLatin1String MnRelatoriodeEstoqueComposicao{"MnRelatoriodeEstoqueComposicao"};
inline constexpr QLatin1String MnRelatoriodeEstoqueGrade{"MnRelatoriodeEstoqueGrade"};
inline constexpr QLatin1String MnResumoCaixa{"MnResumoCaixa"};
inline constexpr QLatin1String MnAuditoriaCancelamentos{"MnAuditoriaCancelamentos"};
inline constexpr QLatin1String MnPermissoes{"MnPermissoes"};
inline constexpr QLatin1String MnPlanoContas{"MnPlanoContas"};
inline constexpr QLatin1String MnPessoas{"MnPessoas"};
inline constexpr QLatin1String MnSintegra{"MnSintegra"};
inline constexpr QLatin1String MnBoletoConfig{"MnBoletoConfig"};
inline constexpr QLatin1String MnBoletoRemessa{"MnBoletoRemessa"};
inline constexpr QLatin1String MnBoletoRetorno{"MnBoletoRetorno"};
inline constexpr QLatin1String MnBoletoGerenciador{"MnBoletoGerenciador"};
inline constexpr QLatin1String MnSpedFiscal{"MnSpedFiscal"};
inline constexpr QLatin1String MnSpedContribuicoes{"MnSpedContribuicoes"};
inline constexpr QLatin1String MnTabelaICMS{"MnTabelaICMS"};
inline constexpr QLatin1String MnTabelaPreco{"MnTabelaPreco"};
inline constexpr QLatin1String MnUnidades{"MnUnidades"};
inline constexpr QLatin1String MnVendedores{"MnVendedores"};
inline constexpr QLatin1String MnEntregador{"MnEntregador"};
inline constexpr QLatin1String MnMarca{"MnMarca"};
inline constexpr QLatin1String MnMaquinaCartao{"MnMaquinaCartao"};
inline constexpr QLatin1String MnConcFinanceira{"MnConcFinanceira"};
inline constexpr QLatin1String MnPixConciliacao{"MnPixConciliacao"};
inline constexpr QLatin1String MnMotorista{"MnMotorista"};
inline constexpr QLatin1String MnGrupo{"MnGrupo"};
inline constexpr QLatin1String MnProdutos{"MnProdutos"};
inline constexpr QLatin1String MnRecibo{"MnRecibo"};
inline constexpr QLatin1String MnServicos{"MnServicos"};
inline constexpr QLatin1String MnRecorrenciaOS{"MnRecorrenciaOS"};
inline constexpr QLatin1String MnTabelaClassificacaoFiscal{"abelaClassificacaoFiscal1"};
inline constexpr QLatin1String MnTabelasCampos{"MnTabelasCampos"};
inline constexpr QLatin1String MnTribNCM{"MnTribNCM"};
inline constexpr QLatin1String MnTransfConta{"MnTransfConta"};
inline constexpr QLatin1String MnTroca{"MnTroca"};
inline constexpr QLatin1String MnUsuarios{"MnUsuarios"};
// Stock tools and reports of the stock menu.
inline constexpr QLatin1String MnDivergenciaEstoque{"MnDivergenciaEstoque"};
inline constexpr QLatin1String MnRegularizaSaldo{"MnRegularizaSaldo"};
inline constexpr QLatin1String MnSaldo{"MnSaldo"};
inline constexpr QLatin1String MnAjustaSaldodeEstoqueFiscal{"MnAjustaSaldodeEstoqueFiscal"};
inline constexpr QLatin1String MnZeraEstoqueNegativo{"MnZeraEstoqueNegativo"};
inline constexpr QLatin1String MnEstoqueAvariado{"MnEstoqueAvariado"};
inline constexpr QLatin1String MnAjustaEstGrupo{"MnAjustaEstGrupo"};
inline constexpr QLatin1String MnFabricarProduto{"MnFabricarProduto"};
inline constexpr QLatin1String MnInventario{"MnInventario"};
inline constexpr QLatin1String MnAjustaPreco{"MnAjustaPreco"};
inline constexpr QLatin1String Promocoes{"Promoes1"};
inline constexpr QLatin1String MnRelDevolucao{"MnRelDevolucao"};
inline constexpr QLatin1String MnRelLoteValidade{"MnRelLoteValidade"};
inline constexpr QLatin1String MnRelProdVendNcm{"MnRelProdVendNcm"};
inline constexpr QLatin1String NovoDashboard1{"NovoDashboard1"};
inline constexpr QLatin1String MnRelDRE{"MnRelDRE"};
inline constexpr QLatin1String MnAuditoriaDRE{"MnAuditoriaDRE"};
inline constexpr QLatin1String MnCurvaABCPainel{"MnCurvaABCPainel"};
inline constexpr QLatin1String MnCurvaABC{"MnCurvaABC"};
inline constexpr QLatin1String DocumentosFiscaisEmitidos{"DocumentosFiscaisEmitidos1"};
inline constexpr QLatin1String RepasseNCmPorGrupo1{"RepasseNCmPorGrupo1"};
}

// Screens the shell opens by name that have no menu item of their own.
namespace TelaShell {
// The first user of a new database (created before any login).
inline constexpr QLatin1String PrimeiroUsuario{"FrmPrimeiroUsuario"};
// A new person ("Cadastro de Pessoa"), opened by the person list and by other screens.
inline constexpr QLatin1String CadastroPessoa{"FrmCadPessoa"};
// The NF-e editor ("Emissão de NF-e") on a new note, opened by the NF-e console and other screens.
inline constexpr QLatin1String EditorNFe{"FrmCadNFe"};
// The first company of a new database ("Dados da Empresa"), opened by the main window.
inline constexpr QLatin1String PrimeiraEmpresa{"frmEmpresa"};
}

#include "catalog/telas/RegistroCatalogo.h"

#include "access/central/RegistroCentral.h"
#include "catalog/CardProdutos.h"
#include "catalog/labels/EtiquetasModelos.h"
#include "catalog/telas/CentralEstoque.h"
#include "catalog/telas/FerramentasEstoqueTelas.h"
#include "catalog/telas/FrmBalanca.h"
#include "catalog/telas/FrmEtiquetas.h"
#include "catalog/telas/FrmAcerta.h"
#include "catalog/telas/FrmAjustaPreco.h"
#include "catalog/telas/FrmFabricar.h"
#include "catalog/telas/FrmInventario.h"
#include "catalog/telas/FrmPromocoes.h"
#include "catalog/telas/RelatoriosEstoque.h"
#include "catalog/telas/FrmCadastroSimples.h"
#include "catalog/telas/FrmICMS.h"
#include "catalog/telas/FrmProdutos.h"
#include "catalog/telas/FrmTabelaPreco.h"
#include "core/data/Dados.h"
#include "core/data/ItensMenu.h"
#include "ui/shell/CardsDoInicio.h"
#include "ui/shell/RegistroShell.h"

static void RegistrarFerramentasEstoque(TRegistroShell& registro);

void RegistrarTelasCatalogo(TRegistroShell& registro) {
    registro.Card(CardDoInicio("pnl_produtos", "Produtos", "Produtos", ItemMenu::MnProdutos, 0xF468, 0xD39E00,
                               {LinhaDoCard("lblttproduto", "ATIVOS"), LinhaDoCard("Label49", "INATIVOS")},
                               [](const TContextoCard& c) {
                                   const TCardProdutos p = LerCardProdutos(c.conexao, c.empresa);
                                   c.Definir(QStringLiteral("lblttproduto"), TextoContagemCard(p.Ativos), {});
                                   c.Definir(QStringLiteral("Label49"), TextoContagemCard(p.Inativos), {});
                               }));
    registro.Aba(ItemMenu::MnProdutos, ItemMenu::MnProdutos,
                 [](const TContextoTela& c) { return new TfrmProdutos(c.dados, c.chave, c.dono); });
    registro.Modal(ItemMenu::MnGrupo, ItemMenu::MnGrupo, [](const TContextoTela& c) {
        return new TFrmCadastroSimples(c.dados, TTipoCadastro::Grupo, c.chave, c.dono);
    });
    registro.Modal(ItemMenu::MnUnidades, ItemMenu::MnUnidades, [](const TContextoTela& c) {
        return new TFrmCadastroSimples(c.dados, TTipoCadastro::Unidade, c.chave, c.dono);
    });
    registro.Modal(ItemMenu::MnTabelaICMS, ItemMenu::MnTabelaICMS,
                   [](const TContextoTela& c) { return new TFrmICMS(c.dados, c.chave, c.dono); });
    registro.Modal(ItemMenu::MnTabelaPreco, ItemMenu::MnTabelaPreco,
                   [](const TContextoTela& c) { return new TfrmTabelaPreco(c.dados, c.chave, c.dono); });
    registro.Modal(ItemMenu::MnMarca, ItemMenu::MnMarca, [](const TContextoTela& c) {
        return new TFrmCadastroSimples(c.dados, TTipoCadastro::Marca, c.chave, c.dono);
    });
    // The adjustment window opens on the real balance (Tag 1) or the fiscal one (Tag 2).
    registro.Modal(ItemMenu::MnAcerta, ItemMenu::MnAcerta, [](const TContextoTela& c) {
        return new TfrmAcerta(c.dados, TEixoAjuste::Real, c.chave, c.dono);
    });
    registro.Modal(ItemMenu::MnAjustaEstoqueFiscal, ItemMenu::MnAjustaEstoqueFiscal, [](const TContextoTela& c) {
        return new TfrmAcerta(c.dados, TEixoAjuste::Fiscal, c.chave, c.dono);
    });
    registro.Modal(ItemMenu::MnEtiquetaFast, ItemMenu::MnEtiquetaFast,
                   [](const TContextoTela& c) { return new TfrmEtiquetasFast(c.dados, c.dono); });
    registro.Modal(ItemMenu::ImpressoEtiquetasZedodu1, ItemMenu::ImpressoEtiquetasZedodu1,
                   [](const TContextoTela& c) { return new TfrmEtiquetasForts(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnBalanca, ItemMenu::MnBalanca, [](const TContextoTela& c) { return new TfrmBalanca(c.dados, c.dono); });
    // Each label model's template, main and preview, is a layout of the program's own.
    for (const TModeloEtiqueta& m : ModelosDeEtiqueta())
        for (const QString& modelo : {m.Arquivo, m.Previa}) registro.Layout(modelo, [] { return TDefinicaoLayout{}; });
    RegistrarFerramentasEstoque(registro);
}

// The stock menu's reconciliation tools.
static void RegistrarFerramentasEstoque(TRegistroShell& registro) {
    registro.Comando(ItemMenu::MnDivergenciaEstoque, [](const TContextoTela& c) { MostrarDivergenciaEstoque(c.dados); });
    registro.Comando(ItemMenu::MnRegularizaSaldo, [](const TContextoTela& c) { RegularizarSaldoEstoque(c.dados); });
    registro.Modal(ItemMenu::MnSaldo, ItemMenu::MnSaldo,
                   [](const TContextoTela& c) { return new TfrmAcertaSaldo(c.dados, TEixoSaldo::Real, c.dono); });
    registro.Modal(ItemMenu::MnAjustaSaldodeEstoqueFiscal, ItemMenu::MnAjustaSaldodeEstoqueFiscal,
                   [](const TContextoTela& c) { return new TfrmAcertaSaldo(c.dados, TEixoSaldo::Fiscal, c.dono); });
    registro.Modal(ItemMenu::MnZeraEstoqueNegativo, ItemMenu::MnZeraEstoqueNegativo,
                   [](const TContextoTela& c) { return new TfrmZeraNegativo(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnEstoqueAvariado, ItemMenu::MnEstoqueAvariado,
                   [](const TContextoTela& c) { return new TfrmEstoqueAvariado(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnAjustaEstGrupo, ItemMenu::MnAjustaEstGrupo,
                   [](const TContextoTela& c) { return new TFrmAcertaGrupo(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnFabricarProduto, ItemMenu::MnFabricarProduto,
                   [](const TContextoTela& c) { return new TfrmFabricar(c.dados, c.chave, c.dono); });
    registro.Modal(ItemMenu::MnInventario, ItemMenu::MnInventario,
                   [](const TContextoTela& c) { return new TFrmInventario(c.dados, c.dono); });
    registro.Layout(QLatin1String(kLayoutInventario), [] { return TDefinicaoLayout{}; });
    registro.Modal(ItemMenu::MnAjustaPreco, ItemMenu::MnAjustaPreco,
                   [](const TContextoTela& c) { return new TFrmAjustaPreco(c.dados, c.chave, c.dono); });
    registro.Aba(ItemMenu::Promocoes, ItemMenu::Promocoes, [](const TContextoTela& c) { return new TFrmPromocoes(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnRelDevolucao, ItemMenu::MnRelDevolucao,
                   [](const TContextoTela& c) { return new TfrmRelDevolucao(c.dados, c.dono); });
    registro.Modal(ItemMenu::MnRelLoteValidade, ItemMenu::MnRelLoteValidade,
                   [](const TContextoTela& c) { return new TfrmRelValidade(c.dados, c.dono); });
    registro.Comando(ItemMenu::MnEstoqueNegativo, [](const TContextoTela& c) { RelEstoqueNegativo(c.dados); });
    registro.Comando(ItemMenu::MnEstoqueMinimo, [](const TContextoTela& c) { RelEstoqueMinimo(c.dados); });
    registro.Comando(ItemMenu::MnListaConfEstoque, [](const TContextoTela& c) { RelConferenciaDeEstoque(c.dados); });
    registro.Comando(ItemMenu::MnRelatoriodeEstoqueComposicao, [](const TContextoTela& c) { RelEstoqueComposicao(c.dados); });
    registro.Comando(ItemMenu::MnRelatoriodeEstoqueGrade, [](const TContextoTela& c) { RelEstoqueGrade(c.dados); });
    registro.Modal(ItemMenu::MnRelProdVendNcm, ItemMenu::MnRelProdVendNcm,
                   [](const TContextoTela& c) { return new TfrmRelProdutosVendidos(c.dados, c.dono); });
}

void RegistrarPaginasCatalogo(TRegistroCentral& registro) {
    registro.Pagina(TAssuntoCentral::Estoque,
                    [](const TContextoPaginaCentral& c) { return new TfrmCentralEstoque(c.dono); });
}

/*
 * Builds the sales and till page of the configuration centre: a till tab with a price and discount
 * card, and a tab for delivery and tables. The constructor only describes rows by data source and
 * column; the base class loads their values and writes the user's changes. The tabs gathered in
 * m_abas are what AplicarPermissao later walks to lock the page.
 */
#include "access/central/CentralVendas.h"

namespace {
const QString E = QStringLiteral("dsEmpresa");
const QString P = QStringLiteral("dsParametros");
const QString kEscopo = QStringLiteral("Vale para a empresa em que se entrou.");
}

TfrmCentralVendas::TfrmCentralVendas(QWidget* pai) : TPaginaCentral(QStringLiteral("Vendas e caixa"), pai) {
    // This m_abas is the page's own list of tabs, not the base's tab strip of the same name.
    m_abas << NovaAba(QStringLiteral("Caixa"), kEscopo);
    // Rows join the card opened last, so a NovoCartao must come before the rows it holds.
    NovoCartao(QStringLiteral("Caixa"));
    Marcar(QStringLiteral("Pedir supervisor para excluir item, cancelar a venda, sangria e suprimento"), E, "EXCLUI_PDV");
    Marcar(QStringLiteral("Não vender com o caixa aberto em outro dia"), E, "TRAVAR_CAIXA_DEONTEM");
    Marcar(QStringLiteral("Abrir o fechamento com o total em dinheiro"), E, "PAGAMENTO_DINHEIRO");
    Texto(QStringLiteral("Cliente padrão (o consumidor final)"), P, "CLIENTE_PADRAO", {}, TTipoCampoCentral::Numero);
    Texto(QStringLiteral("Vendedor padrão"), P, "VENDEDOR_PADRAO", {}, TTipoCampoCentral::Numero);
    Marcar(QStringLiteral("Bloquear o caixa parado"), E, "BLOQUEIO_INATIVIDADE");
    Texto(QStringLiteral("Minutos sem uso até bloquear"), E, "MINUTOS_INATIVIDADE_PDV", {}, TTipoCampoCentral::Numero);
    Marcar(QStringLiteral("Mostrar o resumo do caixa"), E, "EXIBE_RESUMO_CAIXA");
    Marcar(QStringLiteral("Recusar CPF ou CNPJ repetido no cadastro de pessoas"), E, "BLOQUEAR_CPF");
    NovoCartao(QStringLiteral("Preço e desconto"));
    Marcar(QStringLiteral("Desconto no fechamento da venda"), E, "HABILITA_DESCONTO_PDV");
    Marcar(QStringLiteral("Acréscimo no fechamento da venda"), E, "HABILITA_ACRESCIMO");
    Marcar(QStringLiteral("Não deixar mudar o preço no caixa"), E, "BLOQUEAR_PRECO");
    Marcar(QStringLiteral("Dar desconto em produto que já está em promoção"), E, "DESCONTO_PROD_PROMO");
    // Decimal takes one comma or dot: "7,5" is read as 7.5.
    Texto(QStringLiteral("Desconto máximo sem supervisor (%)"), E, "DESCONTO_MAXIMO", {}, TTipoCampoCentral::Decimal);
    Marcar(QStringLiteral("Usar a tabela de preço por cliente"), E, "TABELA_PRECO");

    m_abas << NovaAba(QStringLiteral("Delivery e mesas"), kEscopo);
    NovoCartao(QStringLiteral("Delivery e mesas"));
    Marcar(QStringLiteral("O acréscimo sai na NFC-e como taxa de serviço"), E, "ACRESCIMO_TAXA_SERVICO");
    Texto(QStringLiteral("Produto da taxa de serviço"), E, "PRODUTO_TAXA_SERVICO", {}, TTipoCampoCentral::Numero);
}

void TfrmCentralVendas::AplicarPermissao(const TPodeConfig& aPode) {
    // With this permission every row stays editable; without it both tabs are locked, dsParametros
    // rows included.
    if (aPode(QStringLiteral("MnEmpresa"))) return;
    for (QWidget* aba : m_abas)
        SomenteLeitura(aba, QStringLiteral("Somente leitura: o seu usuário não tem acesso ao cadastro da Empresa."));
}

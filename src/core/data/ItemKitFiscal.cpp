/*
 * Splits the value, discount and surcharge of a kit's sale line among the kit's components. The
 * components come either from what was recorded with the sale or from the kit's recipe; both
 * queries feed Ler, and RatearKit then shares the amounts by weight. Row order matters, because
 * the last component takes whatever cents the others left. DeveExplodirKitFiscal is a separate
 * question that a caller can ask beforehand, as the splitting functions do not check it.
 */
#include "core/data/ItemKitFiscal.h"

#include "core/data/Dados.h"
#include "platform/db/Consulta.h"

namespace {
Decimal DecimalDe(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }

// `fator` turns the quantity read into that of the whole line: 1 for quantities recorded with the
// sale, the number of kits for recipe quantities.
std::vector<TComponenteKit> Ler(TConsulta& q, const QString& campoQtd, const Decimal& fator) {
    q.Abrir();
    std::vector<TComponenteKit> lidos;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        lidos.push_back({q.Campo(QStringLiteral("ID_PRODUTO")).ComoInteiro(), DecimalDe(q.Campo(campoQtd)) * fator,
                         DecimalDe(q.Campo(QStringLiteral("PRECO_RECEITA"))), DecimalDe(q.Campo(QStringLiteral("PR_VENDA")))});
    return lidos;
}

// The recipe price wins when positive, otherwise the sale price is used. A component without any
// price weighs its quantity, and one without quantity weighs 1, so each still has a positive
// weight to share by.
Decimal Peso(const TComponenteKit& c) {
    const Decimal zero;
    const Decimal preco = c.PrecoReceita > zero ? c.PrecoReceita : c.PrVenda;
    Decimal peso = preco * c.Qtd;
    if (peso <= zero) peso = c.Qtd;
    if (peso <= zero) peso = Decimal::DeInteiro(1);
    return peso;
}

// Share of `total` for a weight, rounded half away from zero at the cent. The
// rounding of the first shares may give out more than the line holds (0.02
// over four: 0.01 each); a share never takes more than is left, so the last
// one is never negative (the authority refuses a negative item value).
Decimal Parte(const Decimal& total, const Decimal& peso, const Decimal& somaDosPesos, const Decimal& dado) {
    const Decimal parte = (total * peso).Dividido(somaDosPesos, 2);
    // The cap below assumes a total of zero or more; a negative total would make what is left
    // negative and turn the share into zero.
    if (total < Decimal()) return parte;
    const Decimal resta = (total - dado).Arredondado(2);
    if (resta < Decimal()) return Decimal(0, 2);
    // With 0.02 over four equal weights, each raw share of 0.005 rounds to 0.01; after two of them
    // nothing is left, so the third gets 0.00, and so does the last.
    return parte > resta ? resta : parte;
}
}

TItensKitFiscal RatearKit(const std::vector<TComponenteKit>& componentes, const Decimal& aValorItem,
                          const Decimal& aDesconto, const Decimal& aAcrescimo) {
    TItensKitFiscal itens;
    if (componentes.empty()) return itens;
    std::vector<Decimal> pesos;
    Decimal soma;
    for (const TComponenteKit& c : componentes) {
        pesos.push_back(Peso(c));
        soma += pesos.back();
    }
    if (soma <= Decimal()) soma = Decimal::DeInteiro(static_cast<int64_t>(componentes.size()));

    // What has been given out so far, kept apart for each amount because each rounds on its own.
    Decimal valorDado(0, 2), descontoDado(0, 2), acrescimoDado(0, 2);
    for (size_t i = 0; i < componentes.size(); ++i) {
        TItemKitFiscal item;
        item.ID_PRODUTO = componentes[i].Produto;
        item.QTD = componentes[i].Qtd;
        if (i + 1 < componentes.size()) {
            item.VALOR_ITEM = Parte(aValorItem, pesos[i], soma, valorDado);
            item.VDESCONTO = Parte(aDesconto, pesos[i], soma, descontoDado);
            item.ACRESCIMO = Parte(aAcrescimo, pesos[i], soma, acrescimoDado);
        } else {
            // The last component takes the remainder instead of a rounded share, so the items add
            // up to the line at the cent: 10.00 over three equal weights gives 3.33, 3.33 and
            // 3.34. A single component takes everything.
            item.VALOR_ITEM = (aValorItem - valorDado).Arredondado(2);
            item.VDESCONTO = (aDesconto - descontoDado).Arredondado(2);
            item.ACRESCIMO = (aAcrescimo - acrescimoDado).Arredondado(2);
        }
        valorDado += item.VALOR_ITEM;
        descontoDado += item.VDESCONTO;
        acrescimoDado += item.ACRESCIMO;
        // The unit price is derived from the item value, so any rounding falls on the price and
        // the value keeps its exact cents. A zero quantity cannot divide, and the value itself
        // becomes the price.
        item.PRECO = item.QTD.EhZero() ? item.VALOR_ITEM : item.VALOR_ITEM.Dividido(item.QTD, CasasDoPrecoDoKit);
        itens.push_back(item);
    }
    return itens;
}

bool DeveExplodirKitFiscal(TDados& d, int produto) {
    if (produto <= 0) return false;
    TConsulta q(d.Conexao, QStringLiteral("select EXPLODIR_NF, COMPOSICAO from PRODUTO where CODIGO = :C"));
    q.Param(QStringLiteral("C")) = produto;
    q.Abrir();
    if (q.Vazia()) return false;
    // Fields are read by position, so this depends on the column order of the select.
    return q.Campo(0).ComoTexto().trimmed() == QLatin1String("S") && q.Campo(1).ComoTexto().trimmed() == QLatin1String("S");
}

TItensKitFiscal ExplodirKitFiscal(TDados& d, int aFkVendaDetalhe, int aIdKit, const Decimal& aValorItem,
                                  const Decimal& aDesconto, const Decimal& aAcrescimo) {
    if (aFkVendaDetalhe <= 0) return {};
    // The left joins keep a sold component that is no longer in the recipe or the product table;
    // its missing prices become 0 and Peso falls back from there. The ordering fixes which
    // component absorbs the leftover cents.
    TConsulta q(d.Conexao,
                QStringLiteral("select vc.id_produto, vc.qtd, coalesce(pc.preco, 0) as preco_receita, "
                               "coalesce(p.pr_venda, 0) as pr_venda from vendas_composicao vc left join "
                               "produto_composicao pc on (pc.fk_produto = :idkit and pc.id_produto = vc.id_produto) "
                               "left join produto p on (p.codigo = vc.id_produto) where vc.fk_venda_detalhe = :fkvd "
                               "order by vc.codigo"));
    q.Param(QStringLiteral("idkit")) = aIdKit;
    q.Param(QStringLiteral("fkvd")) = aFkVendaDetalhe;
    return RatearKit(Ler(q, QStringLiteral("QTD"), Decimal::DeInteiro(1)), aValorItem, aDesconto, aAcrescimo);
}

TItensKitFiscal ExplodirKitFiscalPorReceita(TDados& d, int aIdKit, const Decimal& aQtdKit, const Decimal& aValorItem,
                                            const Decimal& aDesconto, const Decimal& aAcrescimo) {
    if (aIdKit <= 0) return {};
    TConsulta q(d.Conexao,
                QStringLiteral("select pc.id_produto, pc.quantidade as qtd_receita, coalesce(pc.preco, 0) as "
                               "preco_receita, coalesce(p.pr_venda, 0) as pr_venda from produto_composicao pc left "
                               "join produto p on (p.codigo = pc.id_produto) where pc.fk_produto = :idkit order by "
                               "pc.id_produto"));
    q.Param(QStringLiteral("idkit")) = aIdKit;
    // Recipe quantities are for one kit: 2 units in the recipe and 3 kits sold give 6. A kit
    // without recipe rows yields an empty list.
    return RatearKit(Ler(q, QStringLiteral("QTD_RECEITA"), aQtdKit), aValorItem, aDesconto, aAcrescimo);
}

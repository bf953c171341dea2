// Splitting a kit line among its components for the fiscal note.
#include "core/DadosDeTeste.h"
#include "core/data/ItemKitFiscal.h"

#include <gtest/gtest.h>

namespace {
// Checks that a kit line's value, discount and surcharge are shared among its components by weight
// with no cent lost. The first tests call RatearKit on components built in memory, with exact
// cases and then a sweep of sizes and amounts. The KitFiscal tests put products, recipes and sale
// components in the database and check which kits are split and where quantities and weights come
// from. Amounts are written as text and read into Decimal, so no binary rounding enters the
// expected values.
Decimal D(const char* texto) { return *Decimal::Ler(QLatin1String(texto)); }

// Joins one field of every item, picked by member pointer, so a whole split is compared as one
// string. Comparing text also checks the number of decimals: "0.00" is not "0".
QString Partes(const TItensKitFiscal& itens, Decimal TItemKitFiscal::*campo) {
    QStringList r;
    for (const TItemKitFiscal& i : itens) r << (i.*campo).ParaTexto();
    return r.join('|');
}

Decimal Soma(const TItensKitFiscal& itens, Decimal TItemKitFiscal::*campo) {
    Decimal s;
    for (const TItemKitFiscal& i : itens) s += i.*campo;
    return s;
}

// The two prices are kept apart because the recipe price sets the weight and the sale price is
// only its fallback.
TComponenteKit C(int produto, const char* qtd, const char* receita, const char* venda) {
    return {produto, D(qtd), D(receita), D(venda)};
}

TEST(RateioDoKit, PartesPorPeso) {
    struct Caso {
        const char* nome;
        std::vector<TComponenteKit> componentes;
        const char *valor, *desconto, *acrescimo;
        const char *valores, *descontos, *acrescimos;
    };
    // 10.00 over three equal weights gives 3.33 twice and 3.34 for the last, which takes up the
    // spare cent. Half of a 0.01 discount is 0.005: the first share becomes 0.01 and the second
    // 0.00, so the total is still 0.01.
    const Caso casos[] = {
        {"tres iguais", {C(1, "1", "2", "0"), C(2, "1", "2", "0"), C(3, "1", "2", "0")}, "10.00", "0", "0",
         "3.33|3.33|3.34", "0.00|0.00|0.00", "0.00|0.00|0.00"},
        {"um so leva tudo", {C(1, "2", "5", "0")}, "10.01", "0.33", "1.07", "10.01", "0.33", "1.07"},
        {"meio centavo de desconto", {C(1, "1", "1", "0"), C(2, "1", "1", "0")}, "2.00", "0.01", "0", "1.00|1.00",
         "0.01|0.00", "0.00|0.00"},
        // Rounding each share up would give out 0.03 of 0.02 and leave -0.01 to the last.
        {"dois centavos em quatro", {C(1, "1", "1", "0"), C(2, "1", "1", "0"), C(3, "1", "1", "0"), C(4, "1", "1", "0")},
         "0.02", "0.02", "0.02", "0.01|0.01|0.00|0.00", "0.01|0.01|0.00|0.00", "0.01|0.01|0.00|0.00"},
        // Recipe price 0 weighs by the sale price (3 x 2 = 6); both prices 0 weighs
        // the quantity (2); quantity 0 too weighs 1: weights 6, 2, 1 of 9.
        {"pesos de reserva", {C(1, "2", "0", "3"), C(2, "2", "0", "0"), C(3, "0", "0", "0")}, "9.00", "0.90", "0.09",
         "6.00|2.00|1.00", "0.60|0.20|0.10", "0.06|0.02|0.01"},
    };
    for (const Caso& k : casos) {
        const TItensKitFiscal itens = RatearKit(k.componentes, D(k.valor), D(k.desconto), D(k.acrescimo));
        EXPECT_EQ(Partes(itens, &TItemKitFiscal::VALOR_ITEM), QLatin1String(k.valores)) << k.nome;
        EXPECT_EQ(Partes(itens, &TItemKitFiscal::VDESCONTO), QLatin1String(k.descontos)) << k.nome;
        EXPECT_EQ(Partes(itens, &TItemKitFiscal::ACRESCIMO), QLatin1String(k.acrescimos)) << k.nome;
    }
}

// Whatever the weights, the shares add up to the line to the cent and every
// unit price times its quantity gives back the share.
TEST(RateioDoKit, SomaFechaNoCentavo) {
    // The mix covers a fractional quantity, a recipe price of 0 and both prices at 0. Each leading
    // group of 1 to 6 components is tried with each of the 9 values, 54 splits in all.
    const std::vector<TComponenteKit> componentes = {C(1, "3", "1.37", "0"), C(2, "0.333", "9.99", "0"),
                                                     C(3, "7", "0", "0.11"), C(4, "1", "0.01", "0"),
                                                     C(5, "2.5", "4.44", "0"), C(6, "1", "0", "0")};
    const char* valores[] = {"0.01", "0.05", "1.00", "9.99", "10.00", "33.33", "100.01", "12345.67", "0.07"};
    for (size_t n = 1; n <= componentes.size(); ++n) {
        // Iterator offsets are signed, hence the cast.
        const std::vector<TComponenteKit> parte(componentes.begin(), componentes.begin() + static_cast<long>(n));
        for (const char* v : valores) {
            // The discount stays 0.03 even on a line of 0.01, so each of the three amounts has to
            // close by itself.
            const Decimal valor = D(v), desconto = D("0.03"), acrescimo = D("1.01");
            const TItensKitFiscal itens = RatearKit(parte, valor, desconto, acrescimo);
            ASSERT_EQ(itens.size(), n);
            EXPECT_EQ(Soma(itens, &TItemKitFiscal::VALOR_ITEM), valor) << n << " " << v;
            EXPECT_EQ(Soma(itens, &TItemKitFiscal::VDESCONTO), desconto) << n << " " << v;
            EXPECT_EQ(Soma(itens, &TItemKitFiscal::ACRESCIMO), acrescimo) << n << " " << v;
            for (const TItemKitFiscal& i : itens) {
                EXPECT_EQ(i.VALOR_ITEM.Escala(), 2);
                // A correct total could still hide a negative share made up for by the others, so
                // each share is checked too.
                EXPECT_GE(i.VALOR_ITEM, Decimal()) << n << " " << v << " produto " << i.ID_PRODUTO;
                EXPECT_GE(i.VDESCONTO, Decimal()) << n << " " << v << " produto " << i.ID_PRODUTO;
                EXPECT_GE(i.ACRESCIMO, Decimal()) << n << " " << v << " produto " << i.ID_PRODUTO;
                EXPECT_GE(i.PRECO, Decimal()) << n << " " << v << " produto " << i.ID_PRODUTO;
                // With quantity 0 the product would be 0 whatever the price, so the price itself
                // has to equal the share. Otherwise the price may carry more than two decimals,
                // and only the product is rounded.
                const Decimal volta = i.QTD.EhZero() ? i.PRECO : (i.PRECO * i.QTD).Arredondado(2);
                EXPECT_EQ(volta, i.VALOR_ITEM) << n << " " << v << " produto " << i.ID_PRODUTO;
            }
        }
    }
}

class KitFiscal : public TesteComDados {
protected:
    // The defaults make a plain product, neither a kit nor marked to be split. The price goes into
    // the SQL unquoted, so it must be a number with a decimal point.
    void Produto(int codigo, const char* venda, const char* composicao = "N", const char* explodir = "N") {
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, PR_VENDA, COMPOSICAO, "
                           "EXPLODIR_NF) values (%1, 1, 'P%1', 1, current_date, %2, '%3', '%4')")
                .arg(codigo).arg(QLatin1String(venda), QLatin1String(composicao), QLatin1String(explodir)));
    }
    // The quantity is for one kit; the split multiplies it by the number of kits sold.
    void Receita(int kit, int componente, const char* qtd, const char* preco) {
        Sql(QStringLiteral("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO) values (%1, %2, %3, %4)")
                .arg(kit).arg(componente).arg(QLatin1String(qtd), QLatin1String(preco)));
    }
    // Kit 10 (split in the note) of components 11 (recipe 2.00 x 3), 12 (recipe
    // price 0, sells at 4.00, x 1) and 13 (recipe 1.00 x 2).
    void Kit() {
        Produto(10, "20.00", "S", "S");
        // The sale prices of 11 and 13 differ from their recipe prices, so weighing by the wrong
        // one would change the shares.
        Produto(11, "9.00");
        Produto(12, "4.00");
        Produto(13, "7.00");
        Receita(10, 11, "3", "2.00");
        Receita(10, 12, "1", "0");
        Receita(10, 13, "2", "1.00");
    }
};

TEST_F(KitFiscal, SoKitMarcadoParaExplodir) {
    Kit();
    Produto(20, "1", "S", "N");
    Produto(21, "1", "N", "S");
    // Both flags are needed: 20 is a kit not marked for splitting, and 21 is marked but is no kit.
    // Code 0 and the unknown 999 answer false instead of raising.
    EXPECT_TRUE(DeveExplodirKitFiscal(*dados, 10));
    EXPECT_FALSE(DeveExplodirKitFiscal(*dados, 20));
    EXPECT_FALSE(DeveExplodirKitFiscal(*dados, 21));
    EXPECT_FALSE(DeveExplodirKitFiscal(*dados, 0));
    EXPECT_FALSE(DeveExplodirKitFiscal(*dados, 999));
}

TEST_F(KitFiscal, PelaReceitaMultiplicaAQuantidadeDoKit) {
    Kit();
    // Two kits: quantities 6, 2 and 4; weights 12, 8 and 4 of 24.
    const TItensKitFiscal itens = ExplodirKitFiscalPorReceita(*dados, 10, D("2"), D("40.00"), D("1.00"), D("0.10"));
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(itens[0].ID_PRODUTO, 11);
    EXPECT_EQ(itens[0].QTD, D("6"));
    // 40.00 x 12/24 is 20.00, x 8/24 is 13.33 and x 4/24 is 6.67.
    EXPECT_EQ(Partes(itens, &TItemKitFiscal::VALOR_ITEM), QStringLiteral("20.00|13.33|6.67"));
    EXPECT_EQ(Partes(itens, &TItemKitFiscal::VDESCONTO), QStringLiteral("0.50|0.33|0.17"));
    EXPECT_EQ(Partes(itens, &TItemKitFiscal::ACRESCIMO), QStringLiteral("0.05|0.03|0.02"));
    // 13.33 over 2 units needs a third decimal: at 6.67 the product would be 13.34.
    EXPECT_EQ(itens[1].PRECO, D("6.665"));
    // Code 0 and a product with no recipe give an empty list, not an error.
    EXPECT_TRUE(ExplodirKitFiscalPorReceita(*dados, 0, D("2"), D("40"), D("0"), D("0")).empty());
    EXPECT_TRUE(ExplodirKitFiscalPorReceita(*dados, 11, D("2"), D("40"), D("0"), D("0")).empty());
}

TEST_F(KitFiscal, PelosComponentesDaVenda) {
    Kit();
    Sql(QStringLiteral("insert into VENDAS_COMPOSICAO (CODIGO, FK_VENDA_DETALHE, ID_PRODUTO, QTD) values (2, 500, 13, 2)"));
    Sql(QStringLiteral("insert into VENDAS_COMPOSICAO (CODIGO, FK_VENDA_DETALHE, ID_PRODUTO, QTD) values (1, 500, 11, 3)"));
    Sql(QStringLiteral("insert into VENDAS_COMPOSICAO (CODIGO, FK_VENDA_DETALHE, ID_PRODUTO, QTD) values (3, 501, 12, 1)"));
    // Recorded order (by code): 11 x 3 weighs 6, 13 x 2 weighs 2.
    const TItensKitFiscal itens = ExplodirKitFiscal(*dados, 500, 10, D("10.00"), D("0"), D("0"));
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0].ID_PRODUTO, 11);
    EXPECT_EQ(itens[1].ID_PRODUTO, 13);
    // The recorded quantities are used as they are, while the prices come from the kit's recipe: 3
    // x 2.00 is 6 and 2 x 1.00 is 2, so 10.00 splits into 6/8 and 2/8.
    EXPECT_EQ(Partes(itens, &TItemKitFiscal::VALOR_ITEM), QStringLiteral("7.50|2.50"));
    EXPECT_EQ(itens[0].PRECO, D("2.5"));
    EXPECT_TRUE(ExplodirKitFiscal(*dados, 0, 10, D("10"), D("0"), D("0")).empty());
    // A sale line with no recorded components gives nothing, even though kit 10 has a recipe:
    // there is no falling back to it here.
    EXPECT_TRUE(ExplodirKitFiscal(*dados, 777, 10, D("10"), D("0"), D("0")).empty());
}
}  // namespace

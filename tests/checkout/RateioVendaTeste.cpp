// The sale's discount and surcharge: the amount from the percentage and back,
// and their spreading over the items in one write.
#include "VendaDeTeste.h"
#include "checkout/RateioVenda.h"
#include "platform/db/Script.h"

#include <gtest/gtest.h>

namespace {
// Checks the arithmetic of discount and surcharge on plain values, then its effect on the item
// rows of a sale in the test database. PartesDoRateio works out the shares without a database;
// RatearDesconto and RatearAcrescimo store shares that must add up to the sale's amount to the
// cent. Expected values are decimals read from text, so no cent depends on binary rounding. This
// helper dereferences what it reads, so its text must be a valid number.
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

// Two decimal places are forced so that shares compare as text whatever scale the calculation
// left.
QStringList Textos(const std::vector<Decimal>& v) {
    QStringList r;
    for (const Decimal& d : v) r << d.ComEscala(2).ParaTexto();
    return r;
}
}

TEST(PercentualDaVenda, ValorEPercentualSeConvertemComDuasCasas) {
    EXPECT_EQ(ValorDoPercentual(D("10"), D("30.00")).ParaTexto(), "3.00");
    // 3.33 x 100 / 30.00 = 11.10. With a base of zero, as in the next check, the answer is 0.00
    // instead of a division by zero.
    EXPECT_EQ(PercentualDoValor(D("3.33"), D("30.00")).ParaTexto(), "11.10");
    EXPECT_EQ(PercentualDoValor(D("1"), D("0")).ParaTexto(), "0.00");
    EXPECT_EQ(TotalDaVenda(D("30.00"), D("3.00"), D("0")).ComEscala(2).ParaTexto(), "27.00");
    EXPECT_EQ(DocumentoParaNota(" 12.345.678/0001-95 "), "12345678000195");
    EXPECT_EQ(DocumentoParaNota("(123) 456,789-09"), "12345678909");
}

TEST(PartesDoRateio, SomamOValorComORestoNoItemDeMaiorTotal) {
    struct Caso {
        TColunaRateio coluna;
        const char* valor;
        std::vector<TItemRateio> itens;
        QStringList partes;
    };
    // In the first case 10.00 over three equal items gives 3.33 each, 9.99 in all, and the missing
    // cent makes the first 3.34. With 0.10 the shares are 0.03 and the first takes 0.04. In the
    // surcharge case the totals are 9, 10 and 8, so the cent goes to the second item. An amount of
    // zero yields no shares at all.
    const std::vector<Caso> casos = {
        // Equal items: the remainder goes to the first of the largest.
        {TColunaRateio::Desconto, "10.00", {{1, D("10"), D("0"), D("10")}, {2, D("10"), D("0"), D("10")}, {3, D("10"), D("0"), D("10")}},
         {"3.34", "3.33", "3.33"}},
        // The item that ends largest after its share takes it.
        {TColunaRateio::Desconto, "1.00", {{1, D("1"), D("0"), D("1")}, {2, D("1"), D("0"), D("1")}, {3, D("2"), D("0"), D("2")}},
         {"0.25", "0.25", "0.50"}},
        {TColunaRateio::Desconto, "0.10", {{1, D("1"), D("0"), D("1")}, {2, D("1"), D("0"), D("1")}, {3, D("1"), D("0"), D("1")}},
         {"0.04", "0.03", "0.03"}},
        // A surcharge looks at the items' totals as they stand.
        {TColunaRateio::Acrescimo, "10.00", {{1, D("10"), D("0"), D("9")}, {2, D("10"), D("0"), D("10")}, {3, D("10"), D("0"), D("8")}},
         {"3.33", "3.34", "3.33"}},
        {TColunaRateio::Desconto, "0", {{1, D("10"), D("0"), D("10")}}, {}},
    };
    for (const Caso& c : casos) {
        Decimal subtotal;
        // The base is the sum of ValorItem, not of the totals: in the surcharge case it is 30,
        // although the totals add up to 27.
        for (const TItemRateio& i : c.itens) subtotal += i.ValorItem;
        EXPECT_EQ(Textos(PartesDoRateio(c.coluna, D(c.valor), subtotal, c.itens)).join(' '), c.partes.join(' '))
            << c.valor;
    }
    EXPECT_TRUE(PartesDoRateio(TColunaRateio::Desconto, D("10"), D("0"), casos[0].itens).empty());
}

namespace {
class Rateio : public TesteVenda {};
}

TEST_F(Rateio, DescontoDeDezEmTresItensDeDezFicaComUmaParteDe334) {
    Venda(7, {"10.00", "10.00", "10.00"}, "10.00");
    RatearDesconto(*dados, 7);
    EXPECT_EQ(Coluna("select VDESCONTO from VENDAS_DETALHE where FKVENDA = 7 order by ITEM").join(' '), "3.34 3.33 3.33");
    // A discount lowers each total by its own share, 10.00 - 3.34 = 6.66, so the totals add up to
    // 20.00.
    EXPECT_EQ(Coluna("select TOTAL from VENDAS_DETALHE where FKVENDA = 7 order by ITEM").join(' '), "6.66 6.67 6.67");
    EXPECT_EQ(Texto("select sum(VDESCONTO) || '/' || sum(TOTAL) from VENDAS_DETALHE where FKVENDA = 7"), "10.00/20.00");
}

TEST_F(Rateio, AcrescimoVaiParaOAcrescimoDosItensSemMexerNoTotal) {
    Venda(8, {"10.00", "20.00"}, "0", "1.00");
    RatearAcrescimo(*dados, 8);
    // 1.00 over 10.00 and 20.00 gives 0.33 and 0.67. Unlike a discount, the surcharge stays in its
    // own column and TOTAL is left as it was.
    EXPECT_EQ(Coluna("select ACRESCIMO || ' ' || TOTAL from VENDAS_DETALHE where FKVENDA = 8 order by ITEM").join(" | "),
              "0.33 10.00 | 0.67 20.00");
    EXPECT_EQ(SomarAcrescimoDosItens(*dados, 8).ComEscala(2).ParaTexto(), "1.00");
    // The result is the number of items that had something to clear, which is why the repeated
    // call below returns 0.
    EXPECT_EQ(ZerarRateioDosItens(*dados, 8, TColunaRateio::Acrescimo), 2);
    EXPECT_EQ(Texto("select sum(ACRESCIMO) from VENDAS_DETALHE where FKVENDA = 8"), "0.00");
    EXPECT_EQ(LinhasDoLog("Fechamento").filter("rateio antigo zerado nos itens").size(), 1);
    EXPECT_EQ(ZerarRateioDosItens(*dados, 8, TColunaRateio::Acrescimo), 0) << "nada mais a zerar";
}

TEST_F(Rateio, SemDescontoOuSemSubtotalNaoMexeNosItens) {
    Venda(9, {"10.00"}, "0");
    // A share is written by hand so that any write would show. With a sale discount of 0 the old
    // 1.00 must stay, neither spread again nor cleared.
    Sql("update VENDAS_DETALHE set VDESCONTO = 1, TOTAL = 9 where FKVENDA = 9");
    RatearDesconto(*dados, 9);
    EXPECT_EQ(Texto("select VDESCONTO || '/' || TOTAL from VENDAS_DETALHE where FKVENDA = 9"), "1.00/9.00");
}

// The spread is one write: an item that the server refuses leaves every item
// as it was, never some with the new share and some with the old.
TEST_F(Rateio, FalhaNumItemNaoDeixaORateioPelaMetade) {
    Venda(10, {"10.00", "10.00", "10.00"}, "10.00");
    {
        // The trigger is created and committed on a connection of its own. It refuses item 3, and
        // just when a share is being written, so the preparation of the sale is unaffected and
        // items 1 and 2 could already have been updated.
        auto c = banco->Conectar();
        ExecutarScript(*c, "create exception TESTE_ITEM_RECUSADO 'item recusado';\n"
                           "set term ^ ;\n"
                           "create trigger TESTE_RECUSA_TERCEIRO for VENDAS_DETALHE before update as\n"
                           "begin if (new.ITEM = 3 and new.VDESCONTO > 0) then exception TESTE_ITEM_RECUSADO; end^\n"
                           "set term ; ^\ncommit;\n");
    }
    EXPECT_ANY_THROW(RatearDesconto(*dados, 10));
    // The sums return to no discount and 3 x 10.00; a share left on an earlier item would change
    // both.
    EXPECT_EQ(Texto("select sum(coalesce(VDESCONTO, 0)) || '/' || sum(TOTAL) from VENDAS_DETALHE where FKVENDA = 10"),
              "0.00/30.00");
}

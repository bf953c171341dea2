// One item of the SAT coupon from the entry record: the codes the device
// checks, stopped at the first invalid one, and the values as the coupon
// carries them.
#include "fiscal/rules/MontadorItemSAT.h"

#include <gtest/gtest.h>

namespace {
// A valid item that passes every check, so each case below changes just the one field it is about.
// The CST "000" holds the origin in its first digit and the tax code in the other two: origin 0,
// CST 00.
TItemFiscalEntrada Entrada() {
    TItemFiscalEntrada e;
    e.Item = 1;
    e.IdProduto = 42;
    e.Descricao = QStringLiteral("CAFE TORRADO 500G");
    e.CodBarra = QStringLiteral("7891000100103");
    e.NCM = QStringLiteral("09012100");
    e.CFOP = QStringLiteral("5102");
    e.Unidade = QStringLiteral("UN");
    e.Qtd = Decimal::DeInteiro(3);
    // Decimal takes the digits and the number of decimal places: 333 with 2 is 3.33. Three units
    // at 3.33 make 9.99, one cent short of the 10.00 in ValorItem, so the entry has a total that
    // quantity times price does not reproduce.
    e.Preco = Decimal(333, 2);
    e.ValorItem = Decimal(1000, 2);
    e.CST = QStringLiteral("000");
    e.CSOSN = QStringLiteral("102");
    e.AliqICMS = Decimal(18, 0);
    e.CST_PIS = e.CST_COFINS = QStringLiteral("01");
    e.BasePIS = e.BaseCOFINS = Decimal(1000, 2);
    e.AliqPIS = Decimal(165, 2);
    e.AliqCOFINS = Decimal(76, 1);
    return e;
}
// The regime is the one part of the context that varies between cases; the model stays at miCFe59.
TContextoEmissao Contexto(TRegTribSAT regime) {
    TContextoEmissao c;
    c.Modelo = TModeloItem::miCFe59;
    c.RegTribSAT = regime;
    return c;
}
}  // namespace

TEST(MontarItemSAT, ValoresECodigosPorCaso) {
    struct Caso {
        const char* nome;
        TRegTribSAT regime;
        // Edits a fresh copy of the valid entry before it is built; an empty lambda means the
        // entry goes in as it stands.
        std::function<void(TItemFiscalEntrada&)> ajustar;
        std::function<void(const TDetCFe&)> conferir;
    } casos[] = {
        {"normal: CST 060 e a origem 0", TRegTribSAT::Normal, [](TItemFiscalEntrada& e) { e.CST = "060"; },
         [](const TDetCFe& d) {
             // "060" is split after the first character: "0" goes to Orig and "60" to CST.
             EXPECT_EQ(d.imposto.Orig, "0");
             EXPECT_EQ(d.imposto.CST, "60");
         }},
        {"SEM GTIN fica sem cEAN", TRegTribSAT::Normal, [](TItemFiscalEntrada& e) { e.CodBarra = "SEM GTIN"; },
         [](const TDetCFe& d) { EXPECT_TRUE(d.prod.cEAN.isEmpty()); }},
        {"Simples com PIS 01 sai 49", TRegTribSAT::SimplesNacional, [](TItemFiscalEntrada&) {},
         [](const TDetCFe& d) {
             // The entry says "01" for both contributions, yet under SimplesNacional they come out
             // as "49", while the CSOSN passes through unchanged.
             EXPECT_EQ(d.imposto.CSTPIS, "49");
             EXPECT_EQ(d.imposto.CSTCOFINS, "49");
             EXPECT_EQ(d.imposto.CSOSN, "102");
         }},
        {"PIS 1,65 vira 0,0165; 3 de 10,00 a 3,33", TRegTribSAT::Normal, [](TItemFiscalEntrada&) {},
         [](const TDetCFe& d) {
             // The rate enters as a percentage and leaves as a fraction with four decimals: 1.65 /
             // 100 = 0.0165, and 7.6 / 100 = 0.0760 with its last zero kept.
             EXPECT_EQ(d.imposto.pPIS.ParaTexto(), "0.0165");
             EXPECT_EQ(d.imposto.pCOFINS.ParaTexto(), "0.0760");
             EXPECT_EQ(d.prod.vUnCom.ParaTexto(), "3.33");
             EXPECT_EQ(d.prod.cEAN, "7891000100103");
             EXPECT_EQ(d.prod.cProd, "42");
         }},
        {"numero de serie no texto do item", TRegTribSAT::Normal, [](TItemFiscalEntrada& e) { e.NumeroSerie = "SN-77"; },
         [](const TDetCFe& d) { EXPECT_EQ(d.infAdProd, "Numero de serie: SN-77"); }},
        {"CST vazio passa sem codigo", TRegTribSAT::Normal, [](TItemFiscalEntrada& e) { e.CST = ""; },
         [](const TDetCFe& d) { EXPECT_TRUE(d.imposto.CST.isEmpty()); }},
    };
    for (const Caso& c : casos) {
        TItemFiscalEntrada e = Entrada();
        c.ajustar(e);
        TDetCFe d;
        MontarItemSAT(d, e, Contexto(c.regime));
        // The conferir lambdas do not name their case, so the trace adds the name to any failure
        // they report.
        SCOPED_TRACE(c.nome);
        c.conferir(d);
    }
}

// A wrong code ends the build with an exception whose text names the code and the item. "60" shows
// the split by position: 6 is accepted as origin and the remaining "0" is refused as CST. An empty
// CST_COFINS stops the item, although an empty CST is let through in the test above.
TEST(MontarItemSAT, PrimeiroCodigoInvalidoParaOCupom) {
    struct Caso {
        const char* nome;
        TRegTribSAT regime;
        std::function<void(TItemFiscalEntrada&)> ajustar;
        const char* mensagem;
    } casos[] = {
        {"CST 60 le origem 6 e CST 0", TRegTribSAT::Normal, [](TItemFiscalEntrada& e) { e.CST = "60"; },
         "Codigo do CST \"0\" invalido para o item \"42 - CAFE TORRADO 500G\""},
        {"origem fora da lista", TRegTribSAT::Normal, [](TItemFiscalEntrada& e) { e.CST = "X00"; },
         "Codigo origem \"X\" invalida para o item \"42 - CAFE TORRADO 500G\""},
        {"CSOSN fora da lista", TRegTribSAT::SimplesNacional, [](TItemFiscalEntrada& e) { e.CSOSN = "104"; },
         "Codigo do CSOSN \"104\" invalido para o item \"42 - CAFE TORRADO 500G\""},
        {"CST do PIS", TRegTribSAT::Normal, [](TItemFiscalEntrada& e) { e.CST_PIS = "10"; },
         "Codigo CST do Pis \"10\" invalido para o item \"42 - CAFE TORRADO 500G\""},
        {"CST do COFINS", TRegTribSAT::Normal, [](TItemFiscalEntrada& e) { e.CST_COFINS = ""; },
         "Codigo CST do Cofins \"\" invalido para o item \"42 - CAFE TORRADO 500G\""},
        {"GTIN com digito errado", TRegTribSAT::Normal, [](TItemFiscalEntrada& e) { e.CodBarra = "7891000100104"; },
         "GTIN invalido: "},
        {"desconto negativo", TRegTribSAT::Normal, [](TItemFiscalEntrada& e) { e.Desconto = Decimal(-1, 0); },
         "vDesc (Desconto) do item"},
    };
    for (const Caso& c : casos) {
        TItemFiscalEntrada e = Entrada();
        c.ajustar(e);
        TDetCFe d;
        try {
            MontarItemSAT(d, e, Contexto(c.regime));
            // Reached only when nothing was thrown; it records the failure and the loop goes on to
            // the next case.
            ADD_FAILURE() << c.nome << ": devia parar";
        } catch (const std::exception& ex) {
            // The expected text is a fragment, so the GTIN and discount cases need not spell out
            // the whole message.
            EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << ex.what();
        }
    }
}

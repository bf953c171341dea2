// The package factor, the unit code, the description cleaning, the entry
// CFOP, the purchase test of a note and the bonus batch cost: rules with no
// database, each over a table of cases.
#include "purchases/entrada/Bonificacao.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/FatorEmbalagem.h"
#include "purchases/entrada/LeitorNFeCompra.h"

#include <gtest/gtest.h>

namespace {
// Passes literal inputs to the purchase-entry rules and compares the results, without a fixture.
// The tests are independent except for the packaging vocabulary, which is shared by the whole
// process: the test that replaces it has to put the default back. D dereferences the parsed number
// without checking it, so it must be given text that is a valid decimal.
Decimal D(const char* t) { return *Decimal::Ler(QLatin1String(t)); }

TEST(FatorEmbalagem, PelaUnidadeTributavelPelaUnidadeEPelaDescricao) {
    // The taxable quantity comes first: 24 UN over 2 CX gives exactly 12. Failing that, a number
    // closing the unit (CX12) or the dozen gives the factor, then the description (C/ 20). CX12UN
    // yields nothing because letters follow the number. PC gets no factor although 6 over 1 is
    // whole, because it is not a package unit. Exato is true just for the factor taken from the
    // quantities.
    struct {
        const char *uCom, *uTrib, *xProd;
        double qCom, qTrib;
        double fator;
        TFonteFator fonte;
        bool exato;
    } casos[] = {
        {"CX", "UN", "AGUA", 2, 24, 12, TFonteFator::ffXmlTributavel, true},
        {"CX", "UN", "AGUA", 3, 10, 0, TFonteFator::ffNenhuma, false},          // 3.33 por caixa, e CX sozinha nada diz
        {"CX12", "", "AGUA", 1, 0, 12, TFonteFator::ffUnidade, false},
        {"CX12UN", "", "AGUA", 1, 0, 0, TFonteFator::ffNenhuma, false},
        {"CX", "CX", "BISCOITO C/ 20", 1, 1, 20, TFonteFator::ffDescricao, false},
        {"DZ", "", "OVOS", 1, 0, 12, TFonteFator::ffUnidade, false},
        {"UN", "KG", "ARROZ CX/12", 10, 50, 0, TFonteFator::ffNenhuma, false},  // não é embalagem
        {"PC", "UN", "PECA", 1, 6, 0, TFonteFator::ffNenhuma, false},
    };
    for (const auto& c : casos) {
        const TFatorEmbalagem f = FatorEmbalagem(c.uCom, c.uTrib, c.xProd, c.qCom, c.qTrib);
        EXPECT_EQ(f.Fator, c.fator) << c.uCom << " " << c.xProd;
        EXPECT_EQ(f.Fonte, c.fonte) << c.uCom;
        EXPECT_EQ(f.Exato, c.exato) << c.uCom;
    }
    EXPECT_EQ(FatorEmbalagem("CX", "UN", "", 2, 24).Explicacao, QStringLiteral("CX com 12 UN (informado na nota)"));
}

TEST(FatorEmbalagem, UnidadeCurtaEUnidadeDeEmbalagem) {
    // Known three-letter codes such as PCT and KIT stay whole, while other long ones are cut to
    // two letters. CAIXA becomes CA and not CX, in line with its not counting as a package unit
    // below.
    const char* casos[][2] = {{"CX", "CX"}, {"PCT", "PCT"}, {"KIT", "KIT"}, {"FDO", "FD"}, {"CAIXA", "CA"}, {"un", "UN"}, {"CX12", "CX"}};
    for (const auto& c : casos) EXPECT_EQ(UnidadeCurta(c[0]), QLatin1String(c[1])) << c[0];
    EXPECT_TRUE(EhUnidadeDeEmbalagem("CX12"));
    EXPECT_FALSE(EhUnidadeDeEmbalagem("PC"));
    EXPECT_FALSE(EhUnidadeDeEmbalagem("CAIXA"));
}

TEST(FatorEmbalagem, DescricaoSemOMarcadorDoFornecedor) {
    // Empty lists select the built-in words rather than no words at all, as the cleaned cases
    // below show.
    DefinirVocabularioEmbalagem({}, {});
    // In 12X500ML just the count goes and the size stays, because 500ML describes the product and
    // not the package.
    const char* casos[][3] = {
        {"REFRIG COLA PET 2L CX/6", "UN", "REFRIG COLA PET 2L"},
        {"AGUA MIN 12X500ML", "UN", "AGUA MIN 500ML"},
        {"SABAO EM PO CX/0020/UN", "UN", "SABAO EM PO"},
        {"CX/12", "UN", "CX/12"},           // o que sobraria teria menos de 6 letras
        {"ARROZ TIPO 1 5KG", "UN", "ARROZ TIPO 1 5KG"},
    };
    for (const auto& c : casos) EXPECT_EQ(LimparDescricaoEmbalagem(c[0], c[1]), QLatin1String(c[2])) << c[0];
    // A loaded vocabulary without CX leaves CX/12 alone.
    DefinirVocabularioEmbalagem({QStringLiteral("FD")}, {QStringLiteral("PET")});
    EXPECT_EQ(LimparDescricaoEmbalagem("SABONETE NEUTRO CX/12", "UN"), QStringLiteral("SABONETE NEUTRO CX/12"));
    // Restores the built-in words, since the vocabulary outlives this test and would change the
    // results of later ones.
    DefinirVocabularioEmbalagem({}, {});
}

TEST(FatorEmbalagem, LinhaQueEntraComoCaixa) {
    TLinhaEntrada l{"CX", "CX", 1, 1, "CAFE", "CAFE", 90, 10};
    EXPECT_TRUE(l.EntraComoEmbalagem());
    // One CX sold as one CX enters as a package; once it is sold as 12 units it has been split and
    // no longer does.
    l.QtdVenda = 12;
    EXPECT_FALSE(l.EntraComoEmbalagem());
    TLinhaEntrada cru{"UN", "UN", 1, 1, "CAFE PILAO", "CAFE TORRADO PILAO 500G", 9, 9};
    EXPECT_TRUE(cru.TemNomeCruDoFornecedor());
    cru.DescricaoLocal = "PILAO CAFE";
    EXPECT_FALSE(cru.TemNomeCruDoFornecedor());
}

TEST(EntradaXml, CfopDeEntradaPelaTabela) {
    // More than a swap of the first digit: 5102 becomes 1102, but 5405 becomes 1403. A code
    // without a counterpart, such as 6108, gives an empty text instead of a made-up CFOP.
    const char* casos[][2] = {{"5102", "1102"}, {"5403", "1403"}, {"5405", "1403"}, {"6108", ""}, {"6102", "2102"}, {"5910", "1910"}};
    for (const auto& c : casos) EXPECT_EQ(ConferenciaXml::CfopDeEntrada(c[0], true), QLatin1String(c[1])) << c[0];
}

TEST(EntradaXml, NotaQueNaoECompra) {
    // A null argument leaves the tag out of the XML altogether, which is how the absence of both
    // fields is tested.
    auto xml = [](const char* fin, const char* tp) {
        return QStringLiteral("<NFe><ide>%1%2</ide></NFe>")
            .arg(fin ? QStringLiteral("<finNFe>%1</finNFe>").arg(QLatin1String(fin)) : QString(),
                 tp ? QStringLiteral("<tpNF>%1</tpNF>").arg(QLatin1String(tp)) : QString());
    };
    // This note has tpNF 0 as well, so it would also fit the supplier's entry message; the purpose
    // in finNFe is judged first.
    EXPECT_TRUE(LeitorNFeCompra::MotivoNaoCompra(xml("5", "0")).startsWith(QString::fromUtf8("Esta nota é uma NOTA DE CRÉDITO")));
    EXPECT_TRUE(LeitorNFeCompra::MotivoNaoCompra(xml("6", "1")).startsWith(QString::fromUtf8("Esta nota é uma NOTA DE DÉBITO")));
    EXPECT_TRUE(LeitorNFeCompra::MotivoNaoCompra(xml("1", "0")).startsWith(QString::fromUtf8("Esta nota é de ENTRADA do fornecedor")));
    EXPECT_TRUE(LeitorNFeCompra::MotivoNaoCompra(xml("1", "0")).contains(QStringLiteral("\r\n\r\nImportar como compra")));
    // With neither tag there is no reason to refuse, so a note is taken as a purchase unless it
    // says otherwise.
    EXPECT_TRUE(LeitorNFeCompra::MotivoNaoCompra(xml(nullptr, nullptr)).isEmpty());
    EXPECT_TRUE(LeitorNFeCompra::MotivoNaoCompra(xml("1", "1")).isEmpty());
    // Text that is not a number gives -1 and not 0, because 0 is a real tpNF value and would mark
    // the note as an entry.
    EXPECT_EQ(LeitorNFeCompra::ValorInteiroDaTag(QStringLiteral("<tpNF> x </tpNF>"), QStringLiteral("tpNF")), -1);
}

TEST(Bonificacao, CustoDoLotePeloModoDaEmpresa) {
    TLoteBonificacao l;
    l.QuantidadePaga = D("15");
    l.ValorPago = D("35.89");
    l.QuantidadeRecebida = D("45");
    l.TemBonificacao = true;
    // Ignoring the bonus divides by the paid units, 35.89 / 15 = 2.3927. Sharing it divides by the
    // received ones, 35.89 / 45 = 0.7976. Both are rounded to four places.
    EXPECT_EQ(l.CustoUnitario(TModoCusteioBonificacao::mcIgnora).ParaTexto(), QStringLiteral("2.3927"));
    EXPECT_EQ(l.CustoUnitario(TModoCusteioBonificacao::mcRateio).ParaTexto(), QStringLiteral("0.7976"));
    // Here -1 is a marker that the batch gives no unit cost in this mode; it must not be used as a
    // price.
    EXPECT_EQ(l.CustoUnitario(TModoCusteioBonificacao::mcDocumento), Decimal::DeInteiro(-1));
    EXPECT_FALSE(l.SoBrinde());
    // With nothing paid the batch is a gift alone, whatever amount was received.
    l.QuantidadePaga = Decimal();
    EXPECT_TRUE(l.SoBrinde());
    // The dot in the CFOP is tolerated, and the code is judged here with a null first argument.
    EXPECT_TRUE(CfopNaoOneroso(nullptr, "5.910"));
    EXPECT_FALSE(CfopNaoOneroso(nullptr, "5102"));
}
}  // namespace

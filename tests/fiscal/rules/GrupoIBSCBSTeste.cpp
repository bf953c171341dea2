/*
 * Checks the IBS/CBS calculation of one item against a test fiscal database: the class and CST a
 * product gets, and the base, rates and values that follow. Fixture tests build an emission
 * context, run products from the suite's shared rows through the calculation and compare decimals
 * as text, so the number of places counts too. The rows are created once for the suite, so a test
 * that edits one must put it back. The last test needs no database and checks the item's base and
 * total alone.
 */
#include "fiscal/rules/GrupoIBSCBS.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "BancoFiscalDeTeste.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

using namespace BancoFiscalDeTeste;

namespace {
QString T(const Decimal& d) { return d.ParaTexto(); }

TContextoEmissao Contexto(TModeloItem modelo) {
    TContextoEmissao c;
    c.Modelo = modelo;
    c.Conexao = g_con.get();
    c.AtivarReforma = true;
    c.AnoEmissao = 2026;
    return c;
}

// With the default base of 1000.00 a rate shows straight in the value: 0.1 % is 1.00 and 0.9 % is
// 9.00. A false result marks the test failed, but the record is still returned.
TCalculoIBSCBS Calcular(const TContextoEmissao& c, int produto, const Decimal& base = Dec("1000.00"),
                        const Decimal& qtd = Dec("1")) {
    TCalculoIBSCBS r;
    EXPECT_TRUE(CalcularIBSCBSDoItem(c, produto, qtd, base, r));
    return r;
}
} // namespace

class GrupoIBSCBS : public TesteComPasta {
protected:
    static void SetUpTestSuite() {
        Abrir();
        // After the code come the reduction in percent, the NF-e mark and the NFC-e mark; a fifth
        // argument ends the validity and a sixth sets further columns.
        Classe("200034", "60", "1", "1");
        Classe("510001", "0", "1", "1");
        Classe("200099", "60", "1", "1", "CURRENT_DATE - 1");  // out of validity
        Classe("220001", "0", "1", "1", "NULL", "IND_GTRIB_REGULAR = 1");
        Classe("620001", "0", "1", "1");
        Classe("550020", "0", "1", "0");  // NF-e only
        // No class of its own, and an NCM outside the rule inserted below, so it falls through to
        // 000001.
        Produto(1, "", "NCM_NBS = '99999999'");
        Produto(2, "200034");
        Produto(3, "510001");
        Produto(4, "200099");
        Sql("UPDATE OR INSERT INTO NCM_NBS_CCLASSTRIB (CODIGO, NCM_NBS, REGRA_RTC, ID_PARTICIPANTE, TIPO, CCLASSTRIB) "
            "VALUES (1, '22030000', NULL, 0, 'NCM', '220001')");
        Produto(5, "620001", "QTD_BC_MONO = 2, AD_REM_IBS_UF = 0.1000, AD_REM_IBS_MUN = 0.0500, AD_REM_CBS = 0.3000");
        Produto(6, "550020");
        Produto(7, "510001", "DIF_IBS_PERC = 40");
    }
    static void TearDownTestSuite() { Fechar(); }
};

TEST_F(GrupoIBSCBS, TributacaoIntegralComAliquotasPadrao) {
    const auto r = Calcular(Contexto(TModeloItem::miNFCe65), 1);
    EXPECT_EQ(r.cClassTrib, "000001");
    EXPECT_EQ(r.CST, "000");
    EXPECT_EQ(T(r.vBC), "1000.00");
    EXPECT_EQ(T(r.vIBSUF), "1.00");
    EXPECT_EQ(T(r.vCBS), "9.00");
    EXPECT_EQ(T(r.vIBS), "1.00");
    EXPECT_TRUE(r.vIBSMun.EhZero());
    TTotaisItemFiscal t;
    SomarTotaisIBSCBS(r, t);
    EXPECT_EQ(T(t.VBCIBSCBS), "1000.00");
    EXPECT_EQ(T(t.VCBS), "9.00");
}

// The settings are texts with a decimal comma: 0,2 doubles the IBS to 2.00. A text that is no
// number, such as x, leaves the 0.9 % CBS in force.
TEST_F(GrupoIBSCBS, AliquotasDaEmpresa) {
    auto c = Contexto(TModeloItem::miNFCe65);
    c.AliqIBSTexto = QStringLiteral("0,2");
    c.AliqCBSTexto = QStringLiteral("x");
    const auto r = Calcular(c, 1);
    EXPECT_EQ(T(r.vIBSUF), "2.00");
    EXPECT_EQ(T(r.vCBS), "9.00");
}

TEST_F(GrupoIBSCBS, ReducaoDeAliquotaCST200) {
    const auto r = Calcular(Contexto(TModeloItem::miNFe55), 2);
    EXPECT_EQ(r.CST, "200");
    EXPECT_EQ(T(r.pIBSUF), "0.1");
    ASSERT_TRUE(r.RedIBSUF.Presente);
    EXPECT_EQ(T(r.RedIBSUF.pAliqEfet), "0.0400");
    EXPECT_EQ(T(r.RedCBS.pAliqEfet), "0.3600");
    EXPECT_EQ(T(r.RedIBSMun.pAliqEfet), "0.0000");
    EXPECT_EQ(T(r.vIBSUF), "0.40");
    EXPECT_EQ(T(r.vCBS), "3.60");
}

TEST_F(GrupoIBSCBS, DiferimentoCST510) {
    // NFC-e: class and CST only, nothing in the totals.
    auto r = Calcular(Contexto(TModeloItem::miNFCe65), 3);
    EXPECT_EQ(r.CST, "510");
    EXPECT_FALSE(r.ComBase);
    TTotaisItemFiscal t;
    SomarTotaisIBSCBS(r, t);
    EXPECT_TRUE(t.VBCIBSCBS.EhZero());
    EXPECT_TRUE(t.VIBS.EhZero());
    // NF-e without a percentage: everything deferred.
    r = Calcular(Contexto(TModeloItem::miNFe55), 3);
    EXPECT_TRUE(r.ComBase);
    EXPECT_EQ(T(r.DifIBSUF.pDif), "100");
    EXPECT_EQ(T(r.DifIBSUF.vDif), "1.00");
    EXPECT_EQ(T(r.DifCBS.vDif), "9.00");
    EXPECT_TRUE(r.vIBSUF.EhZero());
    EXPECT_TRUE(r.vCBS.EhZero());
    // The same totals record is used again: the NFC-e result added nothing to it, so these sums
    // are the NF-e item's alone.
    SomarTotaisIBSCBS(r, t);
    EXPECT_EQ(T(t.VIBSDif), "1.00");
    EXPECT_EQ(T(t.VCBSDif), "9.00");
    EXPECT_EQ(T(t.VBCIBSCBS), "1000.00");
    // 40 % deferred.
    r = Calcular(Contexto(TModeloItem::miNFe55), 7);
    // Product 7's DIF_IBS_PERC = 40 applies to the CBS as well: 40 % of 9.00 is deferred and 5.40
    // stays due.
    EXPECT_EQ(T(r.DifCBS.vDif), "3.60");
    EXPECT_EQ(T(r.vCBS), "5.40");
}

TEST_F(GrupoIBSCBS, ClasseForaDaVigenciaCaiParaAProximaCandidata) {
    // The product's own class ended yesterday: the NCM rule's class follows,
    // and that class asks for the regular-taxation group.
    auto r = Calcular(Contexto(TModeloItem::miNFe55), 4);
    EXPECT_EQ(r.cClassTrib, "220001");
    EXPECT_EQ(r.CST, "220");
    EXPECT_TRUE(r.TribRegular);
    EXPECT_EQ(T(r.vTribRegCBS), "9.00");
    // With no candidate valid for the document the item is fully taxed.
    r = Calcular(Contexto(TModeloItem::miNFCe65), 6);
    EXPECT_EQ(r.cClassTrib, "220001");
    Sql("UPDATE CCLASSTRIB_OFICIAL SET DFIMVIG = CURRENT_DATE - 1 WHERE CCLASSTRIB = '220001'");
    r = Calcular(Contexto(TModeloItem::miNFe55), 4);
    // Reopened straight after the calculation because the suite's other tests share this row.
    Sql("UPDATE CCLASSTRIB_OFICIAL SET DFIMVIG = NULL WHERE CCLASSTRIB = '220001'");
    EXPECT_EQ(r.cClassTrib, "000001");
    EXPECT_EQ(r.CST, "000");
}

TEST_F(GrupoIBSCBS, SoBaseNosCSTsDaNFe) {
    const auto r = Calcular(Contexto(TModeloItem::miNFe55), 6);
    EXPECT_EQ(r.CST, "550");
    EXPECT_TRUE(r.ComBase);
    EXPECT_TRUE(r.vIBSUF.EhZero());
    TTotaisItemFiscal t;
    SomarTotaisIBSCBS(r, t);
    EXPECT_EQ(T(t.VBCIBSCBS), "1000.00");
}

TEST_F(GrupoIBSCBS, CompraGovernamental) {
    auto c = Contexto(TModeloItem::miNFe55);
    c.CompraGovernamental = true;
    c.TipoEnteGov = 4;
    c.AnoEmissao = 2028;
    auto r = Calcular(c, 1);
    EXPECT_TRUE(r.CompraGov);
    EXPECT_TRUE(r.vIBSUF.EhZero());
    EXPECT_TRUE(r.pAliqCompraGovIBSUF.EhZero());
    EXPECT_TRUE(r.vTribCompraGovIBSUF.EhZero());
    EXPECT_TRUE(r.vIBS.EhZero());
    EXPECT_EQ(T(r.vCBS), "9.00");
    EXPECT_EQ(T(r.vTribCompraGovCBS), "9.00");
    // Only the year changes, for the same buyer and product: the state IBS is zero in 2028 and
    // 1.00 in 2026.
    c.AnoEmissao = 2026;
    r = Calcular(c, 1);
    EXPECT_EQ(T(r.vIBSUF), "1.00");
    EXPECT_EQ(T(r.pAliqCompraGovIBSUF), "0.1000");
    // CST 200: the reductions go into the purchase's effective rates.
    r = Calcular(c, 2);
    EXPECT_EQ(T(r.pAliqCompraGovCBS), "0.3600");
    EXPECT_EQ(T(r.RedCBS.pAliqEfet), "0.3600");
}

TEST_F(GrupoIBSCBS, MonofasicoPorAno) {
    auto c = Contexto(TModeloItem::miNFe55);
    // QTD_BC_MONO = 2 turns 10 units into a taxed quantity of 20. The year picks the method: no
    // group in 2026, IBS on the value and CBS by quantity in 2027, IBS by quantity too in 2029.
    auto r = Calcular(c, 5, Dec("1000.00"), Dec("10"));
    EXPECT_EQ(r.CST, "620");
    EXPECT_FALSE(r.Mono.Presente);
    TTotaisItemFiscal t;
    SomarTotaisIBSCBS(r, t);
    EXPECT_TRUE(t.VIBSMono.EhZero());
    c.AnoEmissao = 2027;
    r = Calcular(c, 5, Dec("1000.00"), Dec("10"));
    ASSERT_TRUE(r.Mono.Presente);
    EXPECT_TRUE(r.Mono.IBSAdValorem);
    EXPECT_FALSE(r.Mono.CBSAdValorem);
    EXPECT_EQ(T(r.Mono.VIBSMono), "1.00");  // 0.05 % + 0.05 % of 1000
    EXPECT_EQ(T(r.Mono.Quantidade), "20.0000");
    EXPECT_EQ(T(r.Mono.VCBSMono), "6.00");  // 20 x 0.30
    SomarTotaisIBSCBS(r, t);
    EXPECT_EQ(T(t.VCBSMono), "6.00");
    c.AnoEmissao = 2029;
    r = Calcular(c, 5, Dec("1000.00"), Dec("10"));
    EXPECT_EQ(T(r.Mono.VIBSMono), "3.00");  // 20 x 0.15
}

TEST_F(GrupoIBSCBS, ReformaDesligadaNaoMontaNada) {
    auto c = Contexto(TModeloItem::miNFe55);
    c.AtivarReforma = false;
    TCalculoIBSCBS r;
    EXPECT_FALSE(CalcularIBSCBSDoItem(c, 1, Dec("1"), Dec("10.00"), r));
}

TEST(BaseIBSCBS, BaseEValorDoItem) {
    TParcelasItem p;
    p.vProd = Dec("100.00");
    p.vFrete = Dec("10.00");
    p.vDesc = Dec("5.00");
    p.vPIS = Dec("1.65");
    p.vCOFINS = Dec("7.60");
    p.vICMS = Dec("18.00");
    p.vIPI = Dec("4.00");
    p.vICMSST = Dec("3.00");
    p.vICMSDeson = Dec("2.00");
    // 100.00 + 10.00 - 5.00 - 1.65 - 7.60 - 18.00 = 77.75: PIS, COFINS and ICMS leave the base,
    // while IPI and ST do not enter it. The item total adds those two instead: 100 + 10 - 5 + 4 +
    // 3 = 112.00.
    EXPECT_EQ(T(BaseIBSCBS(p)), "77.75");
    EXPECT_EQ(T(ValorTotalDoItem(p)), "112.00");
    p.DeduzDeson = true;
    EXPECT_EQ(T(ValorTotalDoItem(p)), "110.00");
    p.vDesc = Dec("500.00");
    // A discount above the value stops the base at zero instead of making it negative.
    EXPECT_EQ(T(BaseIBSCBS(p)), "0.00");
}

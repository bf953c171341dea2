// The SPED's small decisions: ICMS and PIS codes, participants, regimes,
// the E110 assessment, versions and file names.
#include "fiscal/files/RegrasSped.h"
#include "fiscal/files/SpedApuracao.h"
#include "fiscal/files/SpedConfig.h"

#include <gtest/gtest.h>

namespace {
// Checks the SPED's small rules as plain functions, with no database: most tests run a table of
// inputs and expected results, and the E110 tests first add amounts into a totals record and then
// read or settle it. Amounts are written as text and turned into decimals by one helper, which
// takes the parsed value without testing it, so each literal must be a number that Ler accepts.
// Failures print the case's input, since one loop serves many cases.
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }
}

TEST(RegrasSped, NormalizarCstIcms)
{
    struct Caso {
        const char* bruto;
        bool simples;
        const char* esperado;
    };
    // For Simples the code gets three digits: "5" is padded to "005", "0102" keeps its last three,
    // and empty becomes "900". Otherwise two digits remain: "060" loses its first digit, "0" is
    // padded, and "102" or an empty code falls to "90". "1234" is returned as it came.
    const Caso casos[] = {
        {"101", true, "101"}, {"5", true, "005"}, {"", true, "900"}, {"0102", true, "102"}, {" 40 ", true, "040"},
        {"060", false, "60"}, {"0", false, "00"}, {"102", false, "90"}, {"", false, "90"}, {"10", false, "10"},
        {"1234", false, "1234"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RegrasSped::NormalizarCstIcms(c.bruto, c.simples), QString::fromLatin1(c.esperado))
            << c.bruto << (c.simples ? " simples" : " normal");
}

TEST(RegrasSped, CodigoDoParticipantePorPapel)
{
    using P = RegrasSped::TPapelParticipante;
    EXPECT_EQ(RegrasSped::CodigoParticipante(P::Fornecedor, 57), 157);
    EXPECT_EQ(RegrasSped::CodigoParticipante(P::Cliente, 57), 257);
    // The role's digit is put in front of the code, not added at a fixed place: 3 and 1200 give
    // 31200, just as 1 and 57 give 157.
    EXPECT_EQ(RegrasSped::CodigoParticipante(P::Adquirente, 1200), 31200);
}

TEST(RegrasSped, CstPisDeEntradaEDeSaida)
{
    // Exit codes are turned into entry codes; "70", already an entry code, and the empty one stay
    // as they are.
    const std::pair<const char*, const char*> entrada[] = {
        {"01", "50"}, {"06", "50"}, {"07", "71"}, {"08", "74"}, {"09", "72"}, {"49", "99"}, {"70", "70"}, {"", ""},
    };
    for (const auto& [de, para] : entrada)
        EXPECT_EQ(RegrasSped::CstPisDeEntrada(de), QString::fromLatin1(para)) << de;
    EXPECT_EQ(RegrasSped::CstPisDeSaidaNFe("02"), "01");
    EXPECT_EQ(RegrasSped::CstPisDeSaidaNFe("04"), "04");
}

TEST(RegrasSped, ModelosDoC100)
{
    // " 65 " passes with its spaces, so the model is trimmed before the lookup.
    for (const char* m : {"01", "1B", "04", "09", "21", "22", "55", " 65 ", "99"})
        EXPECT_TRUE(RegrasSped::EhModeloC100(m)) << m;
    for (const char* m : {"02", "2D", "59", ""})
        EXPECT_FALSE(RegrasSped::EhModeloC100(m)) << m;
}

TEST(RegrasSped, VersaoDoLeiauteENomeDoArquivo)
{
    EXPECT_EQ(RegrasSped::CodVerEfdIcms(QDate(2008, 5, 1)), "001");
    // The version can change in mid-year: 30 June 2012 still gives "005" and the next day "006".
    EXPECT_EQ(RegrasSped::CodVerEfdIcms(QDate(2012, 6, 30)), "005");
    EXPECT_EQ(RegrasSped::CodVerEfdIcms(QDate(2012, 7, 1)), "006");
    EXPECT_EQ(RegrasSped::CodVerEfdIcms(QDate(2013, 1, 1)), "007");
    EXPECT_EQ(RegrasSped::CodVerEfdIcms(QDate(2024, 3, 1)), "018");
    EXPECT_EQ(RegrasSped::CodVerEfdIcms(QDate(2026, 12, 1)), "020");
    // Before 2008 and after 2026 the result is empty, not the nearest version.
    EXPECT_EQ(RegrasSped::CodVerEfdIcms(QDate(2007, 12, 1)), "");
    EXPECT_EQ(RegrasSped::CodVerEfdIcms(QDate(2027, 1, 1)), "");
    EXPECT_EQ(RegrasSped::NomeArquivoSpedFiscal("12.345.678/0001-90", QDate(2024, 3, 1)), "12345678000190_SPF_32024.txt");
    EXPECT_EQ(RegrasSped::NomeArquivoSpedFiscal("12.345.678/0001-90", QDate(2024, 2, 15)), "12345678000190_SPF_22024.txt");
    // The Sintegra name pads the month ("022024") and the SPED name above does not ("22024").
    EXPECT_EQ(RegrasSped::NomeArquivoSintegra(QDate(2024, 2, 1)), "022024.txt");
}

TEST(SpedConfig, RegimeConfiguradoEPeloCrt)
{
    using R = TSpedRegime;
    struct Caso {
        TLinhaSpedConfig config;
        int crt;   // 0: only the configured regime
        R esperado;
    };
    // The first field decides, trimmed and in either case. For "p" the third field chooses cash
    // ("1") or accrual; "2" and an empty first field look at the second. With a CRT, 1 and 4 win
    // over "R", while 3 turns "S" into Lucro Presumido and leaves "R" as it is.
    const Caso casos[] = {
        {{" p ", "", "1"}, 0, R::srLucroPresumidoCaixa},
        {{" p ", "", ""}, 0, R::srLucroPresumidoCompetencia},
        {{"2", "1", ""}, 0, R::srLucroReal},
        {{"2", "2", ""}, 0, R::srLucroPresumidoCompetencia},
        {{"", "3", ""}, 0, R::srRegimeMisto},
        {{"", "", ""}, 0, R::srDesconhecido},
        {{"S", "", ""}, 3, R::srLucroPresumidoCompetencia},
        {{"S", "", "1"}, 3, R::srLucroPresumidoCaixa},
        {{"R", "", ""}, 1, R::srSimplesNacional},
        {{"R", "", ""}, 4, R::srMEI},
        {{"R", "", ""}, 3, R::srLucroReal},
    };
    for (const Caso& c : casos) {
        // Zero is not a CRT here; it picks the call that looks at the configuration alone.
        const R r = c.crt ? TSpedConfig::ObterRegimeComCRT(c.config, c.crt) : TSpedConfig::ObterRegime(c.config);
        EXPECT_EQ(r, c.esperado) << c.config.CodRegimeTributario.toStdString() << " crt " << c.crt;
    }
    EXPECT_EQ(TSpedConfig::DescricaoRegime(R::srDesconhecido), "Regime Desconhecido");
    EXPECT_EQ(TSpedConfig::DescricaoRegime(R::srLucroPresumidoCaixa), "Lucro Presumido (Caixa)");
}

TEST(SpedConfig, AvisoDoSimplesPorUfEReceita)
{
    const QString sp = TSpedConfig::AvisoObrigatoriedadeFiscalSimples("sp", D("50000"));
    EXPECT_TRUE(sp.contains("Em SP o Simples costuma ser obrigado"));
    EXPECT_TRUE(sp.contains("teto do MEI"));
    // The MEI sentence needs revenue above zero and within the ceiling: 50000 gets it, 0 and
    // 81000.01 do not.
    EXPECT_FALSE(TSpedConfig::AvisoObrigatoriedadeFiscalSimples("SP", D("0")).contains("teto do MEI"));
    EXPECT_FALSE(TSpedConfig::AvisoObrigatoriedadeFiscalSimples("SP", D("81000.01")).contains("teto do MEI"));
    EXPECT_TRUE(TSpedConfig::AvisoObrigatoriedadeFiscalSimples("df", D("0")).contains("A sua UF (DF)"));
    EXPECT_TRUE(TSpedConfig::AvisoObrigatoriedadeFiscalSimples("GO", D("0")).contains("confirme na SEFAZ de GO. "));
    // With a blank UF there is no text at all, even for a revenue that would bring the MEI
    // sentence.
    EXPECT_TRUE(TSpedConfig::AvisoObrigatoriedadeFiscalSimples(" ", D("50000")).isEmpty());
}

TEST(SpedApuracao, E110PeloSaldo)
{
    struct Caso {
        const char *debitos, *creditos, *anterior, *deducoes;
        const char *apurado, *recolher, *transportar;
    };
    // Second row: 1000 - 1200 - 100 = -300, so nothing is due and 300 is carried over. Third row:
    // 600 less a deduction of 700 gives 0 due, and the 100 left is not carried.
    const Caso casos[] = {
        {"1800", "0", "0", "0", "1800", "1800", "0"},
        {"1000", "1200", "100", "0", "0", "0", "300"},
        {"1000", "400", "0", "700", "600", "0", "0"},
        {"1000", "400", "0", "100", "600", "500", "0"},
    };
    for (const Caso& c : casos) {
        TE110Totais t;
        t.Debitos = D(c.debitos);
        t.Creditos = D(c.creditos);
        t.SaldoCredorAnt = D(c.anterior);
        // The 4 in "SP04" sends the amount to the deductions, which lower the tax due but not the
        // assessed balance.
        TSpedApuracao::SomarAjusteE111(t, "SP040001", D(c.deducoes));
        const TE110Saldos s = TSpedApuracao::CalcularE110(t);
        EXPECT_EQ(s.VlSldApurado, D(c.apurado)) << c.debitos << "/" << c.creditos;
        EXPECT_EQ(s.VlIcmsRecolher, D(c.recolher)) << c.debitos << "/" << c.creditos;
        EXPECT_EQ(s.VlSldCredorTransportar, D(c.transportar)) << c.debitos << "/" << c.creditos;
    }
}

TEST(SpedApuracao, DebitosECreditosPeloCfop)
{
    TE110Totais t;
    TSpedApuracao::SomarC190(t, "5102", D("100"));
    TSpedApuracao::SomarC190(t, "6102", D("10"));
    // An exit CFOP that counts as a credit: credits are 20 + 7 = 27 and debits 100 + 10 = 110.
    TSpedApuracao::SomarC190(t, "5605", D("7"));
    // 1605 enters neither total; its 1000 would show at once in either sum.
    TSpedApuracao::SomarC190(t, "1605", D("1000"));
    TSpedApuracao::SomarC190(t, "1102", D("20"));
    EXPECT_EQ(t.Debitos, D("110"));
    EXPECT_EQ(t.Creditos, D("27"));
    // The fourth character of the adjustment code chooses the total.
    TSpedApuracao::SomarAjusteE111(t, "SP000001", D("1"));
    TSpedApuracao::SomarAjusteE111(t, "SP020001", D("2"));
    // Code 9 goes to neither of the two totals checked below, which stay at 1 and 2.
    TSpedApuracao::SomarAjusteE111(t, "SP090001", D("3"));
    EXPECT_EQ(t.AjusteOutrosDeb, D("1"));
    EXPECT_EQ(t.AjusteOutrosCred, D("2"));
}

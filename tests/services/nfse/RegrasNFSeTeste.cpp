// The NFS-e rules as plain functions: incidence, IBS/CBS in hundredths with
// ties to even, the Simples regimes, the error classes and HTML replies.
#include "services/nfse/RegrasNFSe.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace RegrasNFSe;

namespace {
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct TCasoIncidencia {
    const char* codigo;
    bool noQuadro;
    int classe;
};
}  // namespace

TEST(RegrasNFSe, IncidenciaDoCIndOp) {
    const TCasoIncidencia casos[] = {
        {" 020101 ", true, IncideLocalPrestacao}, {"050101", true, IncidePrestador}, {"100301", true, IncideTomador},
        {"\t130201\r\n", true, IncideTomador},    {"02010", false, 0},                {"02O101", false, 0},
        {"999999", false, 0},                      {"", false, 0},                     {"0201011", false, 0},
        {"٠٢٠١٠١", false, 0},  // Arabic-Indic digits are not the code's digits
    };
    for (const auto& c : casos) {
        uint8_t classe = 99;
        EXPECT_EQ(IncidenciaDoCIndOp(QString::fromUtf8(c.codigo), classe), c.noQuadro) << c.codigo;
        EXPECT_EQ(classe, c.classe) << c.codigo;
    }
}

TEST(RegrasNFSe, MunicipioENomeDaIncidencia) {
    const int prest = 1501402, tom = 3550308, local = 3304557;
    EXPECT_EQ(MunicipioIncidenciaIBSCBS("010103", prest, tom, local), tom);
    EXPECT_EQ(MunicipioIncidenciaIBSCBS("010103", prest, 0, local), prest);   // taker without a city
    EXPECT_EQ(MunicipioIncidenciaIBSCBS("020101", prest, tom, local), local);
    EXPECT_EQ(MunicipioIncidenciaIBSCBS("020101", prest, tom, -1), prest);
    EXPECT_EQ(MunicipioIncidenciaIBSCBS("999999", prest, tom, local), prest);  // outside the table
    const QString longo = QString(120, QLatin1Char('X'));
    EXPECT_EQ(NomeMunicipioIncidenciaIBSCBS("010103", prest, tom, local, " Belem ", " Sao Paulo\t", "Rio"), "Sao Paulo");
    EXPECT_EQ(NomeMunicipioIncidenciaIBSCBS("010103", prest, 0, local, " Belem ", "Sao Paulo", "Rio"), "Belem");
    EXPECT_EQ(NomeMunicipioIncidenciaIBSCBS("020101", prest, tom, local, "Belem", "Sao Paulo", longo), QString(100, 'X'));
    EXPECT_EQ(DescricaoIncidencia(1), "tomador");
    EXPECT_EQ(DescricaoIncidencia(2), "local da prestacao");
    EXPECT_EQ(DescricaoIncidencia(7), "prestador");
    EXPECT_TRUE(CSTComValoresIBSCBS(" 200 "));
    EXPECT_FALSE(CSTComValoresIBSCBS("010"));
}

TEST(RegrasNFSe, CentavosEDivisaoArredondamParaPar) {
    EXPECT_EQ(ValorEmCentavos(12.34), 1234);
    EXPECT_EQ(ValorEmCentavos(0.125), 12);   // 12.5 hundredths: tie to the even 12
    EXPECT_EQ(ValorEmCentavos(0.135), 14);   // 13.5: tie to 14
    EXPECT_EQ(ValorEmCentavos(-5), 0);
    EXPECT_EQ(ValorEmCentavos(0), 0);
    const struct { int64_t a, b, q; } divisoes[] = {{95, 10, 10}, {85, 10, 8}, {855, 10, 86}, {865, 10, 86},
                                                   {15, 10, 2},  {14, 10, 1}, {16, 10, 2},   {0, 7, 0}};
    for (const auto& d : divisoes) EXPECT_EQ(DividirArredondandoPar(d.a, d.b), d.q) << d.a << "/" << d.b;
}

TEST(RegrasNFSe, IBSCBSDe2026Informado2027Cobrado) {
    TCalculoIBSCBS c;
    CalcularIBSCBS(2026, c, 100.00, 0, 5.00, 0, 0, 95.00, 0.10, 0, 0.90, 0, 0);
    EXPECT_DOUBLE_EQ(c.vBC, 95.00);
    EXPECT_DOUBLE_EQ(c.vIBSUF, 0.10);   // 9.5 hundredths, tie to 10
    EXPECT_DOUBLE_EQ(c.vIBSMun, 0);
    EXPECT_DOUBLE_EQ(c.vIBS, 0.10);
    EXPECT_DOUBLE_EQ(c.vCBS, 0.86);     // 85.5 hundredths, tie to 86
    EXPECT_DOUBLE_EQ(c.pCBS, 0.90);
    EXPECT_DOUBLE_EQ(c.pAliqEfetCBS, 0.90);
    EXPECT_DOUBLE_EQ(c.vTotNF, 95.00);  // informed, not charged
    CalcularIBSCBS(2027, c, 100.00, 0, 5.00, 0, 0, 95.00, 0.10, 0, 0.90, 0, 0);
    EXPECT_DOUBLE_EQ(c.vTotNF, 95.96);
}

TEST(RegrasNFSe, IBSCBSReducoesDeducoesEBaseNegativa) {
    TCalculoIBSCBS c;
    // 150 % is capped at 100 %: the effective rates go to zero.
    CalcularIBSCBS(2027, c, 100, 0, 0, 0, 0, 100, 1.0, 2.0, 0.9, 150, 150);
    EXPECT_DOUBLE_EQ(c.pRedAliqUF, 100);
    EXPECT_DOUBLE_EQ(c.pRedAliqMun, 100);
    EXPECT_DOUBLE_EQ(c.pRedAliqCBS, 100);
    EXPECT_DOUBLE_EQ(c.pAliqEfetUF, 0);
    EXPECT_DOUBLE_EQ(c.vIBS + c.vCBS, 0);
    EXPECT_DOUBLE_EQ(c.vTotNF, 100);
    // Half reduction of a 1 % rate: effective 0.5 %.
    CalcularIBSCBS(2027, c, 200, 0, 0, 0, 0, 200, 1.0, 0, 0, 50, 0);
    EXPECT_DOUBLE_EQ(c.pAliqEfetUF, 0.5);
    EXPECT_DOUBLE_EQ(c.vIBSUF, 1.0);
    // The two transition deductions count until 2026 only.
    CalcularIBSCBS(2026, c, 100, 10, 0, 20, 30, 100, 0, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(c.vBC, 40);
    CalcularIBSCBS(2027, c, 100, 10, 0, 20, 30, 100, 0, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(c.vBC, 90);
    // A negative service value counts as zero and the base never goes below it.
    CalcularIBSCBS(2027, c, -100, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0);
    EXPECT_DOUBLE_EQ(c.vBC, 0);
    CalcularIBSCBS(2027, c, 10, 50, 0, 0, 0, 0, 1, 1, 1, 0, 0);
    EXPECT_DOUBLE_EQ(c.vBC, 0);
    EXPECT_DOUBLE_EQ(c.vTotNF, 0);
}

TEST(RegrasNFSe, SimplesNacionalEAliquotaNaDPS) {
    const struct { int crt; bool simples; int meepp; } regimes[] = {{1, true, 1}, {2, true, 2}, {3, false, 0}, {4, true, 0}, {0, false, 0}};
    for (const auto& r : regimes) {
        EXPECT_EQ(CRTDoSimples(r.crt), r.simples) << r.crt;
        EXPECT_EQ(CRTSimplesMEEPP(r.crt), r.meepp) << r.crt;
    }
    const struct { int crt; bool retido, nacional, informa; } dps[] = {
        {1, true, true, true}, {1, false, true, false}, {2, true, true, false}, {3, true, true, false},
        {3, false, false, true}, {1, true, false, false}, {4, false, false, false}};
    for (const auto& d : dps)
        EXPECT_EQ(InformarAliquotaISSNaDPS(d.crt, d.retido, d.nacional), d.informa) << d.crt << d.retido << d.nacional;
    EXPECT_FALSE(SimplesExigeEmissorNacional(1, QDate(2026, 10, 31)));
    EXPECT_TRUE(SimplesExigeEmissorNacional(1, QDate(2026, 11, 1)));
    EXPECT_TRUE(SimplesExigeEmissorNacional(2, QDate(2027, 1, 1)));
    EXPECT_FALSE(SimplesExigeEmissorNacional(4, QDate(2027, 1, 1)));
    EXPECT_FALSE(SimplesExigeEmissorNacional(3, QDate(2027, 1, 1)));
    EXPECT_EQ(CRTDoTexto(""), 3);
    EXPECT_EQ(CRTDoTexto("x"), 3);
    EXPECT_EQ(CRTDoTexto(" 1 "), 1);
}

TEST(RegrasNFSe, ClassesDosErrosDoProvedor) {
    const struct { const char* codigo; const char* descricao; int aliquota, im; } casos[] = {
        {"e0600 ", "", 1, 0},
        {"", "Rejeicao: E0619 aliquota obrigatoria", 2, 0},
        {"", "Rejeicao:XE0619 aliquota", 0, 0},          // glued to a letter: not the code
        {"", "E06191", 0, 0},                              // glued to a digit after
        {"", "(E0619)", 2, 0},
        {"", "e0640 no fim", 2, 0},
        {"X1", "E0600 e E0619", 1, 0},                     // the first list wins
        {"E0120", "", 0, 1},
        {"", "codigo E0116: IM exigida", 0, 2},
        {"E9999", "nada a ver", 0, 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ClasseErroAliquotaISS(c.codigo, c.descricao), c.aliquota) << c.codigo << " " << c.descricao;
        EXPECT_EQ(ClasseErroInscricaoMunicipal(c.codigo, c.descricao), c.im) << c.codigo << " " << c.descricao;
    }
    EXPECT_TRUE(ContemCodigoIsolado("E0619 E0619X", "E0619"));
    EXPECT_TRUE(ContemCodigoIsolado("AE0619 E0619", "E0619"));   // the second occurrence stands alone
    EXPECT_FALSE(ContemCodigoIsolado("AE0619B", "E0619"));
}

TEST(RegrasNFSe, RespostaQueEhPaginaHtml) {
    const struct { QString resposta; bool html; const char* titulo; } casos[] = {
        {QStringLiteral("\uFEFF  \r\n<?xml version=\"1.0\"?>  <HTML><head><title> Erro\n   interno </title>"), true, "Erro interno"},
        {QStringLiteral("<!DOCTYPE html><html><title>503 Service Unavailable</title>"), true, "503 Service Unavailable"},
        {QStringLiteral("<?xml version=\"1.0\" <html>"), false, ""},   // declaration never closes
        {QStringLiteral("<?xml version=\"1.0\"?><retorno><html/></retorno>"), false, ""},
        {QStringLiteral("<html><title></title></html>"), true, ""},
        {QStringLiteral("<html><title>sem fim"), true, ""},
        {QString(700, QLatin1Char(' ')) + QStringLiteral("<html>"), false, ""},   // past the first 600 characters
    };
    for (const auto& c : casos) {
        EXPECT_EQ(RespostaEhPaginaHtml(c.resposta), c.html) << c.resposta.left(40).toStdString();
        EXPECT_EQ(TituloDaPaginaHtml(c.resposta), QString::fromUtf8(c.titulo)) << c.resposta.left(40).toStdString();
    }
    EXPECT_EQ(TituloDaPaginaHtml("<title>" + QString(100, 'a') + "</title>").size(), 80);
}

// The FEBRABAN codes: check digits, the due-date factor across its restart,
// the 44-digit code and the 47-digit line both ways, and the free fields of
// the banks whose slips the engine draws. Every line and code built here is
// kept under build/artefatos/boletos/.
#include "platform/base/Excecao.h"
#include "platform/fiscal/boleto/BancosBoleto.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"
#include "sim/banco/RetornoDoBanco.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
using namespace boleto;

TEST(CodigoBoleto, Modulo11DoCodigoDeBarrasDaUmQuandoORestoDaZeroDezOuOnze) {
    struct {
        const char* digitos;
        int dv;
    } casos[] = {
        {"0000000000000000000000000000000000000000000", 1},  // 11 − 0 = 11
        {"0000000000000000000000000000000000000000006", 1},  // 11 − 1 = 10
        {"0019100000000000000000000000000000000000000", 8},
        {"0019143200000100000000001234567000000012317", 1},
    };
    for (const auto& c : casos) EXPECT_EQ(Modulo11CodigoBarras(QLatin1String(c.digitos)), c.dv) << c.digitos;
}

TEST(CodigoBoleto, Modulo10DosCamposDaLinha) {
    struct {
        const char* digitos;
        int dv;
    } casos[] = {{"001900000", 9}, {"0123456700", 4}, {"0000012317", 4}, {"8", 3}, {"0019000000", 0}};
    for (const auto& c : casos) EXPECT_EQ(Modulo10(QLatin1String(c.digitos)), c.dv) << c.digitos;
}

TEST(CodigoBoleto, FatorDeVencimentoRecomecaEm22DeFevereiroDe2025) {
    struct {
        QDate data;
        int fator;
    } casos[] = {{QDate(1997, 10, 8), 1},       {QDate(2000, 7, 3), 1000}, {QDate(2025, 2, 21), 9999},
                 {QDate(2025, 2, 22), 1000},    {QDate(2025, 2, 23), 1001}, {QDate(2026, 4, 30), 1432},
                 {QDate(2025, 2, 22).addDays(8999), 9999}, {QDate(2025, 2, 22).addDays(9000), 1000}};
    for (const auto& c : casos) EXPECT_EQ(FatorVencimento(c.data), c.fator) << c.data.toString().toStdString();
    EXPECT_THROW(FatorVencimento(QDate(1997, 10, 6)), Excecao);
    EXPECT_THROW(FatorVencimento(QDate()), Excecao);
}

TEST(CodigoBoleto, CodigoDeBarrasParaALinhaEDeVolta) {
    const QString livre = QStringLiteral("0000001234567000000012317");
    const QString codigo = MontarCodigoBarras(1, QDate(2026, 4, 30), 10000, livre);
    EXPECT_EQ(codigo, QStringLiteral("00191143200000100000000001234567000000012317"));
    const QString linha = LinhaDigitavel(codigo);
    EXPECT_EQ(linha, QStringLiteral("00190000090123456700400000123174114320000010000"));
    EXPECT_EQ(CodigoDaLinha(linha), codigo);
    EXPECT_EQ(CodigoDaLinha(LinhaFormatada(linha)), codigo);
    EXPECT_EQ(LinhaFormatada(linha), QStringLiteral("00190.00009 01234.567004 00000.123174 1 14320000010000"));
    banco_simulado::GuardarArtefato(QStringLiteral("boleto_001_exemplo.txt"), (linha + QLatin1Char('\n') + codigo + QLatin1Char('\n')).toLatin1());
}

TEST(CodigoBoleto, LinhaOuCodigoEstragadosSaoRecusados) {
    const QString linha = QStringLiteral("00190000090123456700400000123174114320000010000");
    QString campo1 = linha, geral = linha, curta = linha.left(46), letra = linha, arabe = linha;
    campo1[9] = QLatin1Char('0');
    geral[32] = QLatin1Char('2');
    letra[3] = QLatin1Char('x');
    arabe[0] = QChar(0x0660);  // Arabic-Indic zero is no ASCII digit
    for (const QString& l : {campo1, geral, curta, letra, arabe}) EXPECT_THROW(CodigoDaLinha(l), Excecao) << l.toStdString();
    EXPECT_THROW(LinhaDigitavel(QStringLiteral("00192143200000100000000001234567000000012317")), Excecao);
    EXPECT_THROW(MontarCodigoBarras(1, QDate(2026, 4, 30), -1, QString(25, QLatin1Char('0'))), Excecao);
    EXPECT_THROW(MontarCodigoBarras(1, QDate(2026, 4, 30), 10000000000LL, QString(25, QLatin1Char('0'))), Excecao);
    EXPECT_THROW(MontarCodigoBarras(1, QDate(2026, 4, 30), 1, QStringLiteral("123")), Excecao);
}

TEST(CodigoBoleto, CampoLivreDosBancosQueOMotorDesenha) {
    struct {
        TContaBoleto conta;
        const char* nosso;
        const char* livre;
        const char* impresso;
    } casos[] = {
        {{1, "1234", "5", "99999", "1", "1234567", "", "17", ""}, "123", "0000001234567000000012317", "12345670000000123"},
        {{237, "1234", "5", "7654321", "0", "", "", "09", ""}, "52", "1234090000000005276543210", "09/00000000052-6"},
        {{341, "0057", "", "12345", "7", "", "", "109", ""}, "12345678", "1091234567800057123457000", "109/12345678-0"},
    };
    for (const auto& c : casos) {
        const QString livre = CampoLivre(c.conta, QLatin1String(c.nosso));
        EXPECT_EQ(livre, QLatin1String(c.livre)) << c.conta.Banco;
        EXPECT_EQ(NossoNumeroImpresso(c.conta, QLatin1String(c.nosso)), QLatin1String(c.impresso)) << c.conta.Banco;
        const QString codigo = MontarCodigoBarras(c.conta.Banco, QDate(2026, 5, 10), 15050, livre);
        EXPECT_TRUE(CodigoBarrasValido(codigo));
        banco_simulado::GuardarArtefato(QStringLiteral("boleto_%1.txt").arg(c.conta.Banco, 3, 10, QLatin1Char('0')),
                                        (LinhaDigitavel(codigo) + QLatin1Char('\n') + codigo + QLatin1Char('\n')).toLatin1());
    }
    TContaBoleto inter{77, "0001", "", "1234567", "8", "", "", "112", ""};
    EXPECT_THROW(CampoLivre(inter, QStringLiteral("1")), Excecao);
    TContaBoleto longa{237, "12345", "", "1", "0", "", "", "09", ""};
    EXPECT_THROW(CampoLivre(longa, QStringLiteral("1")), Excecao);
}

TEST(CodigoBoleto, Intercalado2de5) {
    const QVector<int> barras = Intercalado2de5(QStringLiteral("12"));
    // start (4) + one pair (10) + stop (3)
    EXPECT_EQ(barras, (QVector<int>{1, 1, 1, 1, 3, 1, 1, 3, 1, 1, 1, 1, 3, 3, 3, 1, 1}));
    EXPECT_EQ(Intercalado2de5(QString(44, QLatin1Char('0'))).size(), 4 + 22 * 10 + 3);
    EXPECT_THROW(Intercalado2de5(QStringLiteral("123")), Excecao);
}
}  // namespace

// The list the charging window offers names each bank the engine serves at
// the number the engine draws and files it with, once.
TEST(TiposDeCobranca, CadaBancoDoMotorNaListaComSeuNumero) {
    const QList<boleto::TTipoCobranca>& tipos = boleto::TiposDeCobranca();
    ASSERT_EQ(tipos.size(), 69);
    EXPECT_STREQ(tipos.first().Nome, "cobNenhum");
    QSet<QString> nomes;
    for (const boleto::TTipoCobranca& t : tipos) nomes.insert(QString::fromLatin1(t.Nome).toLower());
    EXPECT_EQ(nomes.size(), 69);
    for (const boleto::TBancoConhecido& b : boleto::BancosConhecidos()) {
        const boleto::TTipoCobranca* t = boleto::TipoDeCobranca(QStringLiteral("  ") + b.TipoCobranca.toUpper());
        ASSERT_NE(t, nullptr) << b.TipoCobranca.toStdString();
        EXPECT_EQ(t->Numero, b.Numero) << b.TipoCobranca.toStdString();
        EXPECT_EQ(QLatin1String(t->NomeBanco), b.Nome) << b.TipoCobranca.toStdString();
    }
    EXPECT_EQ(boleto::TipoDeCobranca(QStringLiteral("cobBancoDaLua")), nullptr);
}

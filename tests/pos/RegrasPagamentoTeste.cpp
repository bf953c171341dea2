// The payment-form rule table that turns a payment line into the note's payment entry.
#include "pos/RegrasPagamento.h"
#include "core/DadosDeTeste.h"

#include <QList>
#include <gtest/gtest.h>

namespace {
// Feeds RegraDoPagamento a table of payment types and flags and compares the tax code, card flag,
// description and block it returns, then probes the small lookups around it. The last test goes
// through the database: payment forms and sale lines are inserted with SQL, and
// ValidarPagamentosDaNota and ValorPagoNoAto read them back for sale 7. The rule tests are pure
// calls and share nothing; the database test depends on its own order, since an update between two
// checks turns an accepted sale into a blocked one.
struct TCaso {
    const char* tipo;
    bool fezTEF;
    // 1 means debit and 2 credit, the same numbers TipoCartaoTEF returns; 0 means the transaction
    // did not say which.
    int modalidade;
    // Matters for type T here: true gives code 5, false gives 99 with "Outros".
    bool credito;
    bool pix;
    int tpag;
    bool cartao;
    const char* xpag;
    // Tells only whether a block text is present; the wording is checked for two cases after the
    // loop.
    bool bloqueado;
};

TEST(RegraDoPagamento, TabelaDeCasos) {
    // The same letter can lead to different codes. R gives 11, but with TEF and modality 2 it
    // becomes 3; with modality 0 it stays 11 and still counts as card. " c " shows that blanks and
    // case do not matter, and "DX" gives the code of D, so the second character has no say.
    const QList<TCaso> casos = {
        {" c ", false, 0, false, false, 3, true, "", false},
        {"E", false, 0, false, false, 4, true, "", false},
        {"D", false, 0, false, false, 1, false, "", false},
        {"Q", false, 0, false, false, 2, false, "", false},
        {"F", false, 0, false, false, 5, false, "", false},
        {"X", false, 0, false, false, 16, false, "", false},
        {"B", false, 0, false, false, 15, false, "", false},
        {"O", false, 0, false, false, 13, false, "", false},
        {"P", false, 0, false, false, 12, false, "", false},
        {"R", false, 0, false, false, 11, false, "", false},
        {"R", true, 2, false, false, 3, true, "", false},
        {"R", true, 0, false, false, 11, true, "", false},
        {"V", false, 0, false, false, 99, false, "Convênio", false},
        {"N", false, 0, false, false, 99, false, "Outros", false},
        {"I", false, 0, false, true, 17, false, "", false},
        {"I", false, 0, false, false, 20, false, "", false},
        {"T", false, 0, true, false, 5, false, "", false},
        {"T", false, 0, false, false, 99, false, "Outros", false},
        {"A", true, 1, false, false, 4, true, "", false},
        {"A", true, 0, false, false, 99, false, "", true},
        {"A", false, 0, false, false, 99, false, "", true},
        {"", false, 0, false, false, 99, false, "", true},
        {"Z", false, 0, false, false, 99, false, "", true},
        {"DX", false, 0, false, false, 1, false, "", false},
    };
    for (const TCaso& c : casos) {
        const TRegraPagamento r = RegraDoPagamento(QString::fromUtf8(c.tipo), c.fezTEF, c.modalidade, c.credito, c.pix);
        // Type, TEF flag and modality are printed together because R and A appear in several rows
        // and the letter alone would not tell which one failed.
        EXPECT_EQ(r.TPag, c.tpag) << c.tipo << c.fezTEF << c.modalidade;
        EXPECT_EQ(r.Cartao, c.cartao) << c.tipo;
        EXPECT_EQ(r.XPag, QString::fromUtf8(c.xpag)) << c.tipo;
        EXPECT_EQ(!r.Bloqueio.isEmpty(), c.bloqueado) << c.tipo;
    }
    const TRegraPagamento pix = RegraDoPagamento(QStringLiteral("I"), false, 0, false, true);
    EXPECT_TRUE(pix.Pix && pix.PixDinamico);
    EXPECT_FALSE(RegraDoPagamento(QStringLiteral("I"), false, 0, false, false).PixDinamico);
    // The message shows "Z" for a lowercase "z", so it quotes the letter after it was normalised.
    EXPECT_EQ(RegraDoPagamento(QStringLiteral("z"), false, 0, false, false).Bloqueio,
              QString::fromUtf8("A forma de pagamento está com o Tipo \"Z\", que o sistema não sabe levar para a nota. "
                                "Corrija o Tipo no cadastro de Formas de Pagamento."));
    // Type A went through TEF here but modality 0 names neither debit nor credit, which has its
    // own text, apart from the one for a sale closed without TEF.
    EXPECT_EQ(RegraDoPagamento(QStringLiteral("A"), true, 0, false, false).Bloqueio,
              QString::fromUtf8("A transação TEF desta venda não informou se foi débito ou crédito. Refaça o pagamento "
                                "pelo TEF ou feche a venda em Cartão de Crédito ou Cartão de Débito."));
}

TEST(RegraDoPagamento, ModalidadeAPrazoEBuscas) {
    EXPECT_EQ(TipoCartaoTEF(QStringLiteral(" d ")), 1);
    EXPECT_EQ(TipoCartaoTEF(QStringLiteral("C")), 2);
    EXPECT_EQ(TipoCartaoTEF(QStringLiteral("X")), 0);
    EXPECT_EQ(LetraModalidadeTEF(true, true), QStringLiteral("C"));
    EXPECT_EQ(LetraModalidadeTEF(true, false), QStringLiteral("D"));
    // QString's comparison treats null and empty as equal, so this accepts either.
    EXPECT_EQ(LetraModalidadeTEF(false, false), QString());
    EXPECT_TRUE(PagamentoAPrazo(QStringLiteral(" f "), false));
    // The second argument overrides the type: F is on credit terms until the flag is true.
    EXPECT_FALSE(PagamentoAPrazo(QStringLiteral("F"), true));
    EXPECT_FALSE(PagamentoAPrazo(QStringLiteral("BX"), false));
    EXPECT_FALSE(PagamentoAPrazo(QStringLiteral("D"), false));
    EXPECT_EQ(BuscaComoDecimal(QStringLiteral("12,50")), QStringLiteral("12.50"));
    // Two separators are no number and give an empty text, whereas a single comma is turned into a
    // point.
    EXPECT_EQ(BuscaComoDecimal(QStringLiteral("1.2.3")), QString());
    EXPECT_EQ(BuscaComoDecimal(QStringLiteral("abc")), QString());
    EXPECT_EQ(BuscaComoDecimal(QString()), QString());
    EXPECT_EQ(BuscaComoInteiro(QStringLiteral("0042")), QStringLiteral("0042"));
    // An integer search that cannot be read gives "-1", not an empty text as the decimal one does;
    // a readable one keeps its leading zeros.
    EXPECT_EQ(BuscaComoInteiro(QStringLiteral("42a")), QStringLiteral("-1"));
    EXPECT_EQ(BuscaComoInteiro(QString()), QStringLiteral("-1"));
    EXPECT_EQ(CNPJDoPSP(QStringLiteral(" itau ")), QStringLiteral("60701190000104"));
    // The name has to match as a whole once trimmed and uppercased; a longer name that starts with
    // the same word finds nothing.
    EXPECT_EQ(CNPJDoPSP(QStringLiteral("ITAU UNIBANCO")), QString());
}

class PagamentosDaVenda : public TesteComDados {};

TEST_F(PagamentosDaVenda, NotaBarradaPelaPrimeiraLinhaComValorEPagoNoAto) {
    // Codes 1 to 3 are inserted next, so the table is emptied to leave them as the only forms.
    Sql(QStringLiteral("delete from FORMA_PAGAMENTO"));
    Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, USA_CREDITO_CLIENTE) values (1, 'TEF ', 'A', 'N')"));
    Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, USA_CREDITO_CLIENTE) values (2, 'CREDIARIO', 'F', 'N')"));
    Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, USA_CREDITO_CLIENTE) values (3, 'CREDITO', 'F', 'S')"));
    // The value is zero on purpose: type A without TEF would block the note, but a line without
    // value is passed over.
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (1, 7, 1, 'A', 0)"));
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (2, 7, 2, 'F', 30.10)"));
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (3, 7, 3, 'F', 9.90)"));
    EXPECT_EQ(ValidarPagamentosDaNota(dados->Conexao, 7), QString());
    // Only the 9.90 line counts: its form is F but uses customer credit ('S'), while the 30.10
    // line is owed for later. Decimal(990, 2) is 990 with two decimal places.
    EXPECT_EQ(ValorPagoNoAto(dados->Conexao, 7), Decimal(990, 2));
    // Giving the first line a value is the only change, so the block that follows comes from that
    // line. Its message starts with "TEF:" although the form is stored as 'TEF ' with a trailing
    // blank.
    Sql(QStringLiteral("update VENDAS_FPG set VALOR = 5 where CODIGO = 1"));
    EXPECT_EQ(ValidarPagamentosDaNota(dados->Conexao, 7),
              QString::fromUtf8("TEF: A forma de pagamento \"Cartão TEF\" exige a transação no PinPad. Sem o TEF, feche "
                                "a venda em Cartão de Crédito ou Cartão de Débito."));
    // Through the terminal, a PIX never looks up the charges table.
    EXPECT_EQ(CNPJInstituicaoPix(dados->Conexao, QStringLiteral("E2E"), QStringLiteral("60701190000104"), true),
              QStringLiteral("60701190000104"));
    // The last two digits of a CNPJ are check digits. With 04 the number is returned as given;
    // with 05 they no longer agree with the rest and the result is empty.
    EXPECT_EQ(CNPJInstituicaoPix(dados->Conexao, QStringLiteral("E2E"), QStringLiteral("60701190000105"), true), QString());
}
}  // namespace

// The sale's payment lines: written once per method, the typed value posted
// or refused, the change, the banner and the suggested cash notes.
#include "VendaDeTeste.h"
#include "checkout/PagamentosVenda.h"

#include <gtest/gtest.h>

namespace {
// Checks how the payment lines of a sale are created, filled in and shown. The two plain tests run
// tables of amounts through the note suggestions and the banner, with no database. The fixture
// tests start from sale 30, worth 100.00, and open its lines with CadastraFPG, because
// LancarValorDaForma posts only to a line that exists. Each posting is judged by its outcome, the
// dialog shown and the VALOR left in VENDAS_FPG, so a refusal that still wrote something would be
// caught.
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

class Pagamentos : public TesteVenda {
protected:
    void SetUp() override {
        TesteVenda::SetUp();
        // Clears methods already seeded, so the line counts below depend on these four rows alone.
        Sql("delete from FORMA_PAGAMENTO");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USAVD) values (1, 'DINHEIRO', 'D', 'S', 'S')");
        // A null USAVD still counts as offered, while the lowercase 'n' of method 3 excludes it;
        // method 4 is out because ATIVO is 'N'. That leaves methods 1 and 2.
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USAVD) values (2, 'CARTAO CREDITO', 'A', 'S', null)");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USAVD) values (3, 'CHEQUE', 'Q', 'S', 'n')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USAVD) values (4, 'VALE', 'P', 'N', 'S')");
        Venda(30, {"100.00"});
    }
};
}

TEST(CedulasSugeridas, AsNotasAcimaDoQueFalta) {
    // Every suggestion is above the amount due, in rising order and without repeats. For 56.40 the
    // next whole value is 57, and 60 is listed once although it is the next multiple of both 5 and
    // 10. An exact 50.00 is not suggested itself, so its list starts at 55; nothing due gives an
    // empty list.
    const struct {
        const char* base;
        const char* notas;
    } casos[] = {{"56.40", "57 60 100 200"},
                 {"50.00", "55 60 100 200"},
                 {"12.34", "13 15 20 50 100"},
                 {"0.50", "1 5 10 20 50"},
                 {"199.99", "200"},
                 {"250.00", "255 260 300 400"},
                 {"0", ""}};
    for (const auto& c : casos) {
        QStringList t;
        for (const Decimal& v : SugerirCedulas(D(c.base))) t << TextoDaCedula(v);
        EXPECT_EQ(t.join(' '), QString::fromLatin1(c.notas)) << c.base;
    }
    // Whole values drop the cents and take a thousands dot; otherwise two decimals are shown after
    // a comma.
    EXPECT_EQ(TextoDaCedula(D("1000")), "1.000");
    EXPECT_EQ(TextoDaCedula(D("55.5")), "55,50");
}

TEST(FaixaDoValor, LegendaPeloQueFaltaEPeloTroco) {
    const struct {
        const char *total, *recebido, *dinheiro, *legenda, *valor;
        TCorFaixa cor;
    } casos[] = {{"100", "0", "0", "A RECEBER", "100.00", TCorFaixa::Azul},
                 {"100", "30", "0", "AINDA FALTA", "70.00", TCorFaixa::Vermelha},
                 {"100", "120", "120", "TROCO", "20.00", TCorFaixa::AzulCheia},
                 {"100", "100", "0", "A RECEBER", "0.00", TCorFaixa::Verde},
                 // Only cash gives change.
                 {"100", "120", "0", "A RECEBER", "0.00", TCorFaixa::Verde}};
    for (const auto& c : casos) {
        // The arguments are total, received and cash received. With 120 received for 100, cash of
        // 120 shows 20.00 as change, but cash of 0 shows 0.00 rather than a negative remainder.
        const TFaixaValor f = VestirCampoValor({D(c.total), D(c.recebido), D(c.dinheiro)});
        EXPECT_EQ(f.Legenda, QString::fromLatin1(c.legenda)) << c.recebido;
        EXPECT_EQ(f.Valor.ComEscala(2).ParaTexto(), QString::fromLatin1(c.valor)) << c.recebido;
        EXPECT_EQ(f.Cor, c.cor) << c.recebido;
        // The field is locked only while it shows change; a fully paid sale without change stays
        // editable.
        EXPECT_EQ(f.SomenteLeitura, f.Legenda == "TROCO");
    }
}

TEST_F(Pagamentos, AbrirDuasVezesGravaAsLinhasUmaVez) {
    EXPECT_EQ(CadastraFPG(*dados, 30), 2);
    // Each string joins method, type, value, FEZ_TEF and user, so "1D0.00N1" is cash at 0.00, not
    // sent to TEF, by user 1. A null in any of them would make the whole string null.
    EXPECT_EQ(Coluna("select ID_FORMA || TIPO || VALOR || FEZ_TEF || FK_USUARIO from VENDAS_FPG where VENDAS_MASTER = 30 "
                     "order by CODIGO"),
              QStringList({"1D0.00N1", "2A0.00N1"}));
    // The return value counts lines added by this call, not lines present, so a second opening
    // gives 0.
    EXPECT_EQ(CadastraFPG(*dados, 30), 0);
    EXPECT_EQ(Valor("select count(*) from VENDAS_FPG where VENDAS_MASTER = 30").toInt(), 2);
    // Both log entries appear once after two calls: an opening that adds nothing logs neither.
    EXPECT_EQ(LinhasDoLog("Fechamento").filter("linhas de pagamento gravadas").size(), 1);
    EXPECT_EQ(LinhasDoLog("Fechamento").filter("gravar as linhas de pagamento").size(), 1);
    // A method offered later gets its line on the next opening.
    Sql("update FORMA_PAGAMENTO set ATIVO = 'S' where CODIGO = 4");
    EXPECT_EQ(CadastraFPG(*dados, 30), 1);
}

TEST_F(Pagamentos, CartaoNaoPassaDoQueFaltaEDinheiroDaTroco) {
    CadastraFPG(*dados, 30);
    const TResultadoLancamento r = LancarValorDaForma(*dados, 30, 2, D("120.00"));
    EXPECT_EQ(r.Desfecho, TLancamentoForma::AcimaDoQueFalta);
    // Cabe carries the most the method could still take, here the full 100.00, and the dialog
    // quotes the same figure.
    EXPECT_EQ(r.Cabe.ComEscala(2).ParaTexto(), "100.00");
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), "Valor acima do que falta / Em CARTAO CREDITO o valor nao pode passar de R$ 100,00, que e o "
                               "que falta receber. Acima disso so em dinheiro, que tem troco.");
    // The refused value is not trimmed to 100.00; the line keeps its opening 0.00.
    EXPECT_EQ(Texto("select VALOR from VENDAS_FPG where VENDAS_MASTER = 30 and ID_FORMA = 2"), "0.00");

    EXPECT_EQ(LancarValorDaForma(*dados, 30, 1, D("120.00")).Desfecho, TLancamentoForma::Lancado);
    const TFaixaValor f = VestirCampoValor(SomaPagamentos(*dados, 30));
    EXPECT_EQ(f.Legenda, "TROCO");
    EXPECT_EQ(f.Valor.ComEscala(2).ParaTexto(), "20.00");
}

TEST_F(Pagamentos, CartaoCabeNoQueFaltaMaisOQueJaTem) {
    CadastraFPG(*dados, 30);
    LancarValorDaForma(*dados, 30, 1, D("40.00"));
    // Cash of 40.00 leaves exactly 60.00 for the card.
    EXPECT_EQ(LancarValorDaForma(*dados, 30, 2, D("60.00")).Desfecho, TLancamentoForma::Lancado);
    // Re-typing the card's own value over it still fits.
    EXPECT_EQ(LancarValorDaForma(*dados, 30, 2, D("60.00")).Desfecho, TLancamentoForma::Lancado);
    // The limit is what is missing plus what this line already holds: 0.00 + 60.00. One cent more
    // is refused.
    EXPECT_EQ(LancarValorDaForma(*dados, 30, 2, D("60.01")).Desfecho, TLancamentoForma::AcimaDoQueFalta);
}

TEST_F(Pagamentos, CartaoAprovadoNoTEFNaoMudaDeValor) {
    CadastraFPG(*dados, 30);
    // Puts the line in the state of an approved card directly, without running a TEF transaction.
    Sql("update VENDAS_FPG set VALOR = 50, FEZ_TEF = 'S', NSU = '123456' where VENDAS_MASTER = 30 and ID_FORMA = 2");
    // 30.00 would fit in the 100.00 sale, so the refusal comes from FEZ_TEF and not from the
    // amount.
    EXPECT_EQ(LancarValorDaForma(*dados, 30, 2, D("30.00")).Desfecho, TLancamentoForma::CartaoAprovadoNoTEF);
    EXPECT_EQ(Texto("select VALOR from VENDAS_FPG where VENDAS_MASTER = 30 and ID_FORMA = 2"), "50.00");
    EXPECT_TRUE(dialogos.value(dialogos.size() - 1).startsWith(QString::fromUtf8("Cartão já aprovado / ")));
    EXPECT_EQ(LinhasDoLog("Fechamento").filter("NSU 123456").size(), 1);
    // Method 9 has no line in this sale; posting reports that instead of creating one.
    EXPECT_EQ(LancarValorDaForma(*dados, 30, 9, D("1.00")).Desfecho, TLancamentoForma::SemLinha);
}

// A negative value is no payment: refused with nothing written, in cash too.
TEST_F(Pagamentos, ValorNegativoERecusadoSemGravarEmNenhumaForma) {
    CadastraFPG(*dados, 30);
    // Starts cash at a value other than zero, so a refused posting that cleared or replaced it
    // would show in the query below.
    LancarValorDaForma(*dados, 30, 1, D("20.00"));
    for (const int forma : {1, 2}) {
        EXPECT_EQ(LancarValorDaForma(*dados, 30, forma, D("-50.00")).Desfecho, TLancamentoForma::ValorInvalido);
        EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Valor inválido / O valor de um pagamento não pode ser "
                                                                 "negativo")));
    }
    EXPECT_EQ(Coluna("select ID_FORMA || ':' || VALOR from VENDAS_FPG where VENDAS_MASTER = 30 order by ID_FORMA"),
              QStringList({"1:20.00", "2:0.00"}));
    // Nor one beyond any amount of a sale: cash, which may take more than is
    // due, stops at the ceiling too.
    EXPECT_EQ(LancarValorDaForma(*dados, 30, 1, D("1000000000.00")).Desfecho, TLancamentoForma::ValorInvalido);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Valor inválido / O valor de um pagamento vai até R$ 999.999.999,99: nada "
                                                 "foi lançado."));
    EXPECT_EQ(LancarValorDaForma(*dados, 30, 1, D("90000000000000000")).Desfecho, TLancamentoForma::ValorInvalido);
    EXPECT_EQ(Coluna("select ID_FORMA || ':' || VALOR from VENDAS_FPG where VENDAS_MASTER = 30 order by ID_FORMA"),
              QStringList({"1:20.00", "2:0.00"}));
    // The ceiling itself is accepted, and the new value replaces the 20.00 already on the line.
    EXPECT_EQ(LancarValorDaForma(*dados, 30, 1, D("999999999.99")).Desfecho, TLancamentoForma::Lancado);
}

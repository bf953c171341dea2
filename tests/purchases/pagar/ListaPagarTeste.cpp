// The payables list: the search of the sorted column (bound, so an apostrophe
// searches and letters in "Número" list nothing), the cards' counters, the
// status tag, the marks, the deletion rules and the report's subtitle.
#include "platform/db/Consulta.h"
#include "purchases/pagar/ListaPagar.h"
#include "purchases/pagar/PagarDeTeste.h"

#include <gtest/gtest.h>

namespace {
// Runs the payables list's functions on four titles whose dates lie around the fixture's today,
// 2026-04-20. A filter holds the company, today's date, the sorted column, the search and the
// chosen card; the list, the counters and the report's subtitle all read it. Codigos opens the
// prepared query and reduces it to the codes in order, so one string checks both selection and
// sorting.
class ListaPagar : public Pagar {
protected:
    void SetUp() override {
        Pagar::SetUp();
        Sql(SqlTituloPagar(10, "100.00", "2026-04-10"));       // overdue
        Sql(SqlTituloPagar(11, "50.00", "2026-04-20"));        // due today
        Sql(SqlTituloPagar(12, "70.00", "2026-05-01", 61));    // to fall due, O'BRIEN
        Sql(SqlTituloPagar(13, "30.00", "2026-04-01", 60, 5));  // a purchase's, paid
        // Marks the title as paid without adding a CPPAGAMENTO row, so the deletion test sees it
        // refused for its purchase and not for a payment.
        Sql(QStringLiteral("update CPAGAR set SITUACAO = 'T', VLPAGO = 30, VL_RESTANTE = 0, DATA_PAGAMENTO = '2026-04-05' "
                           "where CODIGO = 13"));
    }
    TFiltroPagar Filtro() {
        TFiltroPagar f;
        f.Empresa = 1;
        // Today is passed in, so what counts as overdue does not depend on the clock.
        f.Hoje = Hoje();
        return f;
    }
    QString Codigos(const TFiltroPagar& f) {
        TConsulta q(dados->Conexao, QString());
        PrepararListaPagar(q, f);
        q.Abrir();
        QStringList r;
        for (; !q.Eof(); q.Proximo()) r << q.Campo(1).ComoTexto();
        return r.join(QLatin1Char(','));
    }
};

TEST_F(ListaPagar, BuscaDaColunaOrdenada) {
    // Letters in the code column list nothing, and neither do digits of another script. A name is
    // matched from its start unless porParte is set, so "O'BRIEN" alone misses "ATACADO O'B...".
    // In column 8 a search for 60 lists amounts from 60 up, 70.00 and then 100.00, while "abc" is
    // ignored and all four come in order of amount.
    struct {
        int coluna;
        const char* busca;
        bool porParte;
        const char* codigos;
    } casos[] = {
        {1, "", false, "10,11,12,13"},   {1, "12", false, "12"},         {1, "1a", false, ""},
        {1, "١٢", false, ""},            {6, "ATACADO O'B", false, "12"}, {6, "O'BRIEN", false, ""},
        {6, "O'BRIEN", true, "12"},      {8, "60", false, "12,10"},       {8, "abc", false, "13,11,12,10"},
        {5, "NF 1", false, "10,11,12,13"},
    };
    for (const auto& c : casos) {
        TFiltroPagar f = Filtro();
        f.Coluna = c.coluna;
        f.Busca = QString::fromUtf8(c.busca);
        f.PorParte = c.porParte;
        EXPECT_EQ(Codigos(f), QLatin1String(c.codigos)) << c.busca;
    }
    TFiltroPagar f = Filtro();
    f.Coluna = 7;
    f.Decrescente = true;
    // Latest due date first: 1 May, 20 April, 10 April, 1 April.
    EXPECT_EQ(Codigos(f), QStringLiteral("12,11,10,13"));
    f.Cartao = kCartaoPagas;
    // Title 13, the only paid one, was paid on 5 April, one day before this start, so the list is
    // empty.
    f.Inicio = QDate(2026, 4, 6);
    EXPECT_EQ(Codigos(f), QString()) << "em PAGAS o periodo e o da data de pagamento";
}

TEST_F(ListaPagar, ContadoresDosCartoes) {
    TFiltroPagar f = Filtro();
    f.Cartao = 3;  // the counters ignore the chosen card
    const TContadoresPagar c = ContadoresPagar(*dados, f);
    ASSERT_FALSE(c.Falhou);
    // Card 0 counts all four titles and each other card holds one of them. The total balance is
    // 100 + 50 + 70, as the paid title adds nothing.
    const int quantidades[] = {4, 1, 1, 1, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.Quantidade[i], quantidades[i]) << i;
    EXPECT_EQ(c.Saldo[0].ParaTexto(), QStringLiteral("220.00"));
    EXPECT_EQ(c.Pago[4].ParaTexto(), QStringLiteral("30.00"));
    EXPECT_EQ(TextoDaContagemPagar(1, 1), QString::fromUtf8("1 título em a vencer"));
    EXPECT_EQ(TextoDaContagemPagar(4, 0), QString::fromUtf8("4 títulos em todas"));
    // Unlike the card, the supplier does narrow the counters: only title 12 belongs to 61.
    f.Fornecedor = 61;
    EXPECT_EQ(ContadoresPagar(*dados, f).Quantidade[0], 1);
}

TEST_F(ListaPagar, SituacaoMarcasEExclusao) {
    // Being settled wins over a past due date, and being overdue wins over being partly paid. A
    // title due today is not overdue yet.
    EXPECT_EQ(TextoDaSituacaoPagar(QStringLiteral("T"), QDate(2026, 4, 1), Hoje()), QStringLiteral("QUITADO"));
    EXPECT_EQ(TextoDaSituacaoPagar(QStringLiteral("P"), QDate(2026, 4, 19), Hoje()), QStringLiteral("VENCIDO"));
    EXPECT_EQ(TextoDaSituacaoPagar(QStringLiteral("P"), Hoje(), Hoje()), QStringLiteral("PARCIAL"));
    EXPECT_EQ(CorDoTextoDaSituacaoPagar(QStringLiteral("A"), Hoje(), Hoje()), QStringLiteral("#0D6EFD"));
    MarcarTituloPagar(*dados, 10, true);
    MarcarTituloPagar(*dados, 13, true);  // paid: cannot be marked
    EXPECT_EQ(Texto(QStringLiteral("select list(CODIGO || ':' || FK_USUARIO) from CPAGAR where FLAG = 'S'")), QStringLiteral("10:1"));
    MarcarTituloPagar(*dados, 10, false);
    // Removing the mark also clears the user, shown here by the dash.
    EXPECT_EQ(Texto(QStringLiteral("select FLAG || coalesce(FK_USUARIO, '-') from CPAGAR where CODIGO = 10")), QStringLiteral("N-"));
    EXPECT_EQ(PodeExcluirTituloPagar(*dados, 13).Mensagem,
              QStringLiteral("Lançamento do Contas a Pagar foi feito pela compra!\nNão pode ser excluido por aqui!"));
    EXPECT_TRUE(PodeExcluirTituloPagar(*dados, 13).Erro);
    // The row is inserted directly and the title itself still looks open, so the refusal comes
    // from the payment's existence.
    Sql(QStringLiteral("insert into CPPAGAMENTO (CODIGO, FKPAGAR, VALOR_RECEBIDO) values (1, 11, 10)"));
    EXPECT_EQ(PodeExcluirTituloPagar(*dados, 11).Mensagem, QString::fromUtf8("Existe parcela paga!\rNão é possivel excluir título!"));
    ASSERT_TRUE(PodeExcluirTituloPagar(*dados, 12).Vazia());
    ExcluirTituloPagar(*dados, 12);
    // Called without asking PodeExcluirTituloPagar first: the deletion applies the payment rule
    // itself.
    ExcluirTituloPagar(*dados, 11);  // paid meanwhile: stays
    EXPECT_EQ(Texto(QStringLiteral("select list(CODIGO) from CPAGAR")), QStringLiteral("10,11,13"));
}

TEST_F(ListaPagar, SubtituloDoRelatorio) {
    TFiltroPagar f = Filtro();
    f.Inicio = QDate(2026, 4, 1);
    f.Fim = QDate(2026, 4, 30);
    EXPECT_EQ(SubtituloDoRelatorioPagar(f, QString()), QStringLiteral("TODAS - Vencimento de 01/04/2026 a 30/04/2026"));
    f.Cartao = kCartaoPagas;
    // A null start date turns the range into "até", and the paid card changes the wording from due
    // date to payment date. The supplier's name is passed in because the filter holds only its
    // code.
    f.Inicio = QDate();
    f.Fornecedor = 60;
    EXPECT_EQ(SubtituloDoRelatorioPagar(f, QStringLiteral("DISTRIBUIDORA SUL")),
              QString::fromUtf8("PAGAS - Pagamento até 30/04/2026 - Fornecedor: DISTRIBUIDORA SUL"));
}
}  // namespace

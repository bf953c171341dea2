// Receivable titles: state after a receipt, and the reversal of a receipt with
// its cash-book rows.
#include "core/DadosDeTeste.h"
#include "registers/Titulos.h"

#include <QList>
#include <gtest/gtest.h>

namespace {
// Drives receivable titles through receipt and reversal against a test database, and checks the
// settling rule on its own. Tests open titles with Titulo, pay them with Receber, which also
// writes the cash-book row, and then call EstornarRecebimento. Estado and SaldoDoCaixa read the
// title and account 3 back as text, so one comparison covers several columns.
class Titulos : public TesteComDados {
protected:
    // %2 fills both VALOR and VL_RESTANTE, so a title starts open with its whole amount still
    // owed.
    void Titulo(int codigo, const char* valor) {
        Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, SITUACAO, VRECEBIDO, JUROS, DESCONTO, "
                           "VL_RESTANTE) values (%1, %2, 1, 'A', 0, 0, 0, %2)")
                .arg(codigo)
                .arg(QLatin1String(valor)));
    }
    // A receipt of the title and its cash-book row, then the title recomputed.
    void Receber(int codigo, int titulo, const char* recebido, const char* juros = "0", const char* desconto = "0") {
        // The receipt's code is also its day in April 2026, so codes must stay between 1 and 9.
        // Receipt 2 is dated 2026-04-02, the same date handed to the recalculation below.
        Sql(QStringLiteral("insert into CRRECEBIMENTO (CODIGO, FKRECEBER, DATA, VALOR_RECEBIDO, JUROS, DESCONTO) "
                           "values (%1, %2, '2026-04-0%1', %3, %4, %5)")
                .arg(codigo)
                .arg(titulo)
                .arg(QLatin1String(recebido), QLatin1String(juros), QLatin1String(desconto)));
        // FKRECEBER takes %1, the receipt's code, and not the title's. In the two-receipt test,
        // receipt 2 of title 1 has its cash row under 2, which lets a reversal take out that row
        // alone.
        Sql(QStringLiteral("insert into CAIXA (CODIGO, EMPRESA, FKCONTA, EMISSAO, ENTRADA, SAIDA, FKRECEBER, "
                           "TIPO_MOVIMENTO) values (%1, 1, 3, '2026-04-0%1', %2, 0, %1, 'RE')")
                .arg(codigo)
                .arg(QLatin1String(recebido)));
        RecalcularTituloAposRecebimento(*dados, titulo, QDate(2026, 4, codigo));
        // Commits what is still pending, so a later reversal that fails and rolls back cannot take
        // the receipt with it.
        if (dados->Transacao.Ativa()) dados->Transacao.Commit();
    }
    // The dates are coalesced because one null would turn the whole concatenation null.
    QString Estado(int titulo) {
        return Texto(QStringLiteral("select SITUACAO || '|' || VRECEBIDO || '|' || JUROS || '|' || DESCONTO || '|' || "
                                    "VL_RESTANTE || '|' || coalesce(DATA_RECEBIMENTO, '-') from CRECEBER where CODIGO = %1")
                         .arg(titulo));
    }
    QString SaldoDoCaixa() {
        return Texto(QStringLiteral("select coalesce(sum(ENTRADA - SAIDA), 0) from CAIXA where FKCONTA = 3"));
    }
};

// Decimal takes the digits and the number of decimals, so Decimal(14, 3) is 0.014. The cases fit a
// balance rounded to cents and settled up to 0.01: 0.014 becomes 0.01 and settles, 0.015 becomes
// 0.02 and stays partial. Zero and an overpayment settle too.
TEST(SituacaoDoTitulo, UmCentavoQuitaDoisNao) {
    const QList<QPair<Decimal, const char*>> casos = {{Decimal(4, 3), "T"}, {Decimal(1, 2), "T"}, {Decimal(14, 3), "T"},
                                                      {Decimal(15, 3), "P"}, {Decimal(2, 2), "P"}, {Decimal(), "T"},
                                                      {Decimal(-5, 2), "T"}};
    for (const auto& [saldo, situacao] : casos)
        EXPECT_EQ(SituacaoAposRecebimento(saldo), QLatin1String(situacao)) << saldo.ParaTexto().toStdString();
    // The batch cuts to three decimals: 0.0109 stays settled, 0.0119 does not.
    EXPECT_EQ(SituacaoAposRecebimento(Decimal(109, 4), true), QStringLiteral("T"));
    // Rounded to cents, 0.0119 would be 0.01 and settle; cut to 0.011 it is above the cent. This
    // case tells the two rules apart.
    EXPECT_EQ(SituacaoAposRecebimento(Decimal(119, 4), true), QStringLiteral("P"));
}

TEST_F(Titulos, CentavoAMenosQuitaDoisCentavosDeixamParcial) {
    Titulo(1, "100.00");
    Titulo(2, "100.00");
    Receber(1, 1, "99.99");
    Receber(2, 2, "99.98");
    EXPECT_EQ(Estado(1), QStringLiteral("T|99.99|0.00|0.00|0.01|2026-04-01"));
    EXPECT_EQ(Estado(2), QStringLiteral("P|99.98|0.00|0.00|0.02|2026-04-02"));
    // Interest and discount enter the principal covered.
    Titulo(3, "50.00");
    // 45.50 received, less 0.50 interest, plus 5.00 discount covers exactly 50.00 of principal.
    Receber(3, 3, "45.50", "0.50", "5.00");
    EXPECT_EQ(Estado(3), QStringLiteral("T|45.50|0.50|5.00|0.00|2026-04-03"));
}

TEST_F(Titulos, EstornarOUnicoRecebimentoReabreETiraDoCaixa) {
    Titulo(1, "100.00");
    Receber(1, 1, "100.00");
    EXPECT_EQ(SaldoDoCaixa(), QStringLiteral("100.00"));
    EstornarRecebimento(*dados, 1);
    // With no receipt left the title is back as Titulo created it: open, sums at zero, no receipt
    // date.
    EXPECT_EQ(Estado(1), QStringLiteral("A|0.00|0.00|0.00|100.00|-"));
    EXPECT_EQ(SaldoDoCaixa(), QStringLiteral("0.00"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRRECEBIMENTO")).toInt(), 0);
}

TEST_F(Titulos, EstornarUmDeDoisDeixaParcial) {
    Titulo(1, "100.00");
    Receber(1, 1, "60.00");
    Receber(2, 1, "40.00");
    EXPECT_EQ(Estado(1).left(1), QStringLiteral("T"));
    EstornarRecebimento(*dados, 2);
    // The remaining receipt of 60.00 leaves 40.00 owed. The receipt date is cleared even though
    // the title stays partial.
    EXPECT_EQ(Estado(1), QStringLiteral("P|60.00|0.00|0.00|40.00|-"));
    EXPECT_EQ(SaldoDoCaixa(), QStringLiteral("60.00"));
}

// A failure while rewriting the title keeps the receipt and its money.
TEST_F(Titulos, FalhaNoEstornoNaoTiraODinheiroDoCaixa) {
    Sql(QStringLiteral("create exception E_TESTE_TITULO 'titulo travado'"));
    // The trigger fires on updates that set 'A'. Inserting the open title and settling it as 'T'
    // both pass, so the reversal is the step that fails.
    Sql(QStringLiteral("create trigger T_TESTE_TITULO for CRECEBER before update as begin "
                       "if (new.SITUACAO = 'A') then exception E_TESTE_TITULO; end"));
    Titulo(1, "100.00");
    Receber(1, 1, "100.00");
    EXPECT_ANY_THROW(EstornarRecebimento(*dados, 1));
    // Cash row, receipt and situation are all checked, since the reversal must undo its earlier
    // steps when the last one fails.
    EXPECT_EQ(SaldoDoCaixa(), QStringLiteral("100.00"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRRECEBIMENTO")).toInt(), 1);
    EXPECT_EQ(Estado(1).left(1), QStringLiteral("T"));
}
}  // namespace

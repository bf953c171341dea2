// An order's money taken by a charge at the simulated PIX provider through
// the "Receber da OS" window, the PIX window's poll driven tick by tick: a
// PIX received is recorded with its end-to-end id; one received while
// another computer took the balance is refunded to the payer, not kept.
#include "catalog/telas/QuandoAbrir.h"
#include "checkout/DmPix.h"
#include "checkout/telas/FrmPixDinamico.h"
#include "platform/base/Relogio.h"
#include "registers/telas/TelaFinanceira.h"
#include "services/os/CartaoOS.h"
#include "services/telas/FrmReceberOS.h"
#include "sim/psp/PspNaLoja.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Sets up a finished order of 80, a single PIX payment form, an open till and a simulated
// provider, all under a frozen clock. Each test registers a callback for the PIX window, then
// confirms the receive window, which opens it; the callback plays both the cashier and the payer.
// The results are read from the order's payments, the pending charges and the provider's own
// lists, and RetomarCartoesPendentesOS settles what an earlier receipt left pending.
class PixDinamicoReceberOS : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        // From here time moves only when a test advances it, so the number of polls and the expiry
        // of a charge do not depend on the machine's speed.
        Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        psp = std::make_unique<TPspSimulado>();
        PspNaLoja::Configurar(*dados, *psp, Pasta());
        Sql("update EMPRESA set CNPJ = '11222333000181' where CODIGO = 1");
        // Leaves PIX as the only form, so row 0 of the receive window is the PIX row.
        Sql("delete from FORMA_PAGAMENTO");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (31, 'PIX', 'I', 'S')");
        Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, NOME, TOTAL_GERAL) values (1, 1, 1, 'F', 'MARIA', "
            "80)");
        Sql("insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (7, 'CAIXA 01', 40, 1, 'A')");
    }
    void TearDown() override {
        // The shop's configuration was given a reference to the simulated provider, so it is
        // undone while that object still exists.
        PspNaLoja::Desfazer();
        psp.reset();
        Relogio::Soltar();
        TelaFinanceira::TearDown();
    }
    std::unique_ptr<TPspSimulado> psp;
};

// Each case: the charges the cashier splits the 80 into, and whether another
// computer took the balance while the payer paid.
TEST_F(PixDinamicoReceberOS, RecebidoGravaRecusadoNaGravacaoDevolve) {
    const struct {
        QStringList cobrancas;
        bool outroPagouAntes;
    } casos[] = {
        {{"80"}, false},
        {{"80"}, true},
        {{"50", "30"}, false},
        {{"50", "30"}, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cobrancas.join('+').toStdString() + (caso.outroPagouAntes ? " outro pagou" : ""));
        // The cases share one database: row 90 from a case where another computer paid would
        // otherwise count against the balance of the next one.
        Sql("delete from OS_PAGAMENTO");
        Sql("delete from OS_COBRANCA_PENDENTE");
        dialogos.clear();
        // The provider also lives through all the cases and its refunds add up, so each case
        // compares the growth of the list, not its size.
        const qsizetype devolvidasAntes = psp->Devolucoes().size();
        bool abriu = false;
        QStringList e2eids;
        // Registered before Confirmar, which does not return until the PIX window has closed;
        // abriu tells a callback that ran from a window that did not open.
        QuandoAbrir<TfrmPixDinamico>(
            [&](TfrmPixDinamico* j) {
                EXPECT_EQ(j->sDescricao, "Referente a OS Num: 1");
                for (const QString& valor : caso.cobrancas) {
                    j->edtValor->setText(valor);
                    QTest::keyClick(j->edtValor, Qt::Key_Return);
                    // A failed ASSERT leaves only this callback. The test itself then stops at the
                    // size check on e2eids, which would be short of one entry per charge.
                    ASSERT_FALSE(psp->Cobrancas().isEmpty());
                    // Kept before it can be paid.
                    EXPECT_EQ(Texto("select count(*) from OS_COBRANCA_PENDENTE where FK_OS = 1 and FK_PIX > 0"),
                              QString::number(e2eids.size() + 1));
                    psp->Pagar(psp->Cobrancas().last().txid);
                    // The other payment comes in after the last charge is paid but before the
                    // window's poll sees it. For 50 + 30 the first charge is already concluded by
                    // then, so both have to be given back.
                    if (caso.outroPagouAntes && valor == caso.cobrancas.last())
                        Sql("insert into OS_PAGAMENTO (CODIGO, FK_OS, TIPO, FK_FORMA, VALOR, FK_USUARIO, SITUACAO) values (90, 1, "
                            "'R', 31, 80, 2, 'A')");
                    const qsizetype antes = j->Concluidos.size();
                    // One second per tick, ending as soon as this charge is added to Concluidos;
                    // the limit of four keeps a charge that does not conclude from looping
                    // forever.
                    for (int i = 0; i < 4 && j->Concluidos.size() == antes; ++i) {
                        Relogio::Avancar(1000);
                        j->AoTique();
                    }
                    e2eids << psp->Cobrancas().last().e2eid;
                }
            },
            &abriu);
        TfrmReceberOS f(*dados, 1);
        f.DefinirValor(0, QStringLiteral("80"));
        f.Confirmar();
        EXPECT_TRUE(abriu);
        ASSERT_EQ(e2eids.size(), caso.cobrancas.size());
        ASSERT_FALSE(dialogos.isEmpty());
        QStringList esperado;
        for (qsizetype i = 0; i < e2eids.size(); ++i) esperado << QStringLiteral("PIX ") + e2eids[i] + '=' + caso.cobrancas[i] + ".00";
        if (!caso.outroPagouAntes) {
            EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Recebimento registrado no caixa."));
            // The inner query fixes the order by CODIGO before list() joins the rows, so a split
            // reads as the 50.00 entry and then the 30.00 one.
            EXPECT_EQ(Texto("select list(OBSERVACAO || '=' || VALOR, ';') from (select OBSERVACAO, VALOR from OS_PAGAMENTO order "
                            "by CODIGO)"),
                      esperado.join(';'));
            EXPECT_EQ(psp->Devolucoes().size(), devolvidasAntes);
        } else {
            EXPECT_TRUE(dialogos.last().contains(QString::fromUtf8("O PIX foi devolvido ao pagador."))) << dialogos.last().toStdString();
            // Row 90 belongs to the other computer and stays; no row of this receipt may remain
            // beside it.
            EXPECT_EQ(Texto("select count(*) from OS_PAGAMENTO where CODIGO <> 90"), "0");
            // A refund covers every charge of the split.
            EXPECT_EQ(psp->Devolucoes().size() - devolvidasAntes, e2eids.size());
            for (const QString& e2eid : e2eids)
                EXPECT_EQ(Texto(QStringLiteral("select STATUS from PIX where E2EID = '%1'").arg(e2eid)), "DEVOLVIDA");
        }
        // Recorded or refunded, a charge must leave the pending table, or the next receipt would
        // take it up again.
        EXPECT_EQ(Texto("select count(*) from OS_COBRANCA_PENDENTE"), "0");
    }
}
// A charge left unpaid when the cashier closed the PIX window stays kept:
// the next receipt says it is still payable, records it once the payer pays,
// and drops it once it has expired unpaid.
TEST_F(PixDinamicoReceberOS, CobrancaDeixadaAbertaFicaGuardadaAteExpirarOuSerPaga) {
    for (const bool pagou : {true, false}) {
        SCOPED_TRACE(pagou);
        Sql("delete from OS_PAGAMENTO");
        Sql("delete from OS_COBRANCA_PENDENTE");
        // Puts the clock back to 10:00 for each pass, so that a charge's age does not depend on
        // what an earlier pass advanced.
        Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        QuandoAbrir<TfrmPixDinamico>([&](TfrmPixDinamico* j) {
            j->edtValor->setText(QStringLiteral("80"));
            QTest::keyClick(j->edtValor, Qt::Key_Return);
            static_cast<QDialog*>(j)->done(QDialog::Rejected);   // closed without waiting for the payer
        });
        TfrmReceberOS f(*dados, 1);
        f.DefinirValor(0, QStringLiteral("80"));
        f.Confirmar();
        ASSERT_EQ(Texto("select count(*) from OS_COBRANCA_PENDENTE where FK_PIX > 0"), "1");
        // While the charge is still payable this call only reports it and keeps the pending row,
        // which is why it can be repeated below once the payer has paid or the time has run out.
        EXPECT_EQ(RetomarCartoesPendentesOS(*dados, 1),
                  QStringList{QString::fromUtf8("PIX de R$ 80,00 ainda aguardando pagamento no banco.")});
        const QString txid = psp->Cobrancas().last().txid;
        if (pagou) {
            psp->Pagar(txid);
            EXPECT_EQ(RetomarCartoesPendentesOS(*dados, 1),
                      QStringList{QString::fromUtf8("PIX recebido antes (%1) registrado agora na OS: R$ 80,00.")
                                      .arg(psp->Cobrancas().last().e2eid)});
            EXPECT_EQ(Texto("select VALOR from OS_PAGAMENTO"), "80.00");
        } else {
            // Takes the frozen clock from 10:00:00 to 11:00:01, by which time the unpaid charge
            // has expired.
            Relogio::Avancar(3601 * 1000);
            EXPECT_TRUE(RetomarCartoesPendentesOS(*dados, 1).isEmpty());
            EXPECT_EQ(Texto(QStringLiteral("select STATUS from PIX where TXID = '%1'").arg(txid)), "EXPIRADA");
            EXPECT_EQ(Texto("select count(*) from OS_PAGAMENTO"), "0");
        }
        EXPECT_EQ(Texto("select count(*) from OS_COBRANCA_PENDENTE"), "0");
        // A further call finds nothing pending, so the same PIX is not recorded twice.
        EXPECT_TRUE(RetomarCartoesPendentesOS(*dados, 1).isEmpty());
    }
}
}  // namespace

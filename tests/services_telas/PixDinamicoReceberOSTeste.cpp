// An order's money taken by a charge at the simulated PIX provider through
// the "Receber da OS" window, the PIX window's poll driven tick by tick: a
// PIX received is recorded with its end-to-end id; one received while
// another computer took the balance is refunded to the payer, not kept.
#include "catalog/telas/QuandoAbrir.h"
#include "checkout/DmPix.h"
#include "checkout/telas/FrmPixDinamico.h"
#include "platform/base/Relogio.h"
#include "registers/telas/TelaFinanceira.h"
#include "services/telas/FrmReceberOS.h"
#include "sim/psp/PspNaLoja.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class PixDinamicoReceberOS : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        psp = std::make_unique<TPspSimulado>();
        PspNaLoja::Configurar(*dados, *psp, Pasta());
        Sql("update EMPRESA set CNPJ = '11222333000181' where CODIGO = 1");
        Sql("delete from FORMA_PAGAMENTO");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (31, 'PIX', 'I', 'S')");
        Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, NOME, TOTAL_GERAL) values (1, 1, 1, 'F', 'MARIA', "
            "80)");
        Sql("insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (7, 'CAIXA 01', 40, 1, 'A')");
    }
    void TearDown() override {
        PspNaLoja::Desfazer();
        psp.reset();
        Relogio::Soltar();
        TelaFinanceira::TearDown();
    }
    std::unique_ptr<TPspSimulado> psp;
};

TEST_F(PixDinamicoReceberOS, RecebidoGravaRecusadoNaGravacaoDevolve) {
    for (const bool outroPagouAntes : {false, true}) {
        SCOPED_TRACE(outroPagouAntes);
        Sql("delete from OS_PAGAMENTO");
        dialogos.clear();
        bool abriu = false;
        QString e2eid;
        QuandoAbrir<TfrmPixDinamico>(
            [&](TfrmPixDinamico* j) {
                EXPECT_EQ(j->sDescricao, "Referente a OS Num: 1");
                j->edtValor->setText(QStringLiteral("80"));
                QTest::keyClick(j->edtValor, Qt::Key_Return);
                ASSERT_FALSE(psp->Cobrancas().isEmpty());
                psp->Pagar(psp->Cobrancas().last().txid);
                if (outroPagouAntes)
                    Sql("insert into OS_PAGAMENTO (CODIGO, FK_OS, TIPO, FK_FORMA, VALOR, FK_USUARIO, SITUACAO) values (90, 1, "
                        "'R', 31, 80, 2, 'A')");
                for (int i = 0; i < 4 && j->isVisible(); ++i) {
                    Relogio::Avancar(1000);
                    j->AoTique();
                }
                e2eid = j->sRefPagamento;
            },
            &abriu);
        TfrmReceberOS f(*dados, 1);
        f.DefinirValor(0, QStringLiteral("80"));
        f.Confirmar();
        EXPECT_TRUE(abriu);
        ASSERT_FALSE(e2eid.isEmpty());
        EXPECT_EQ(psp->Cobrancas().last().e2eid, e2eid);
        ASSERT_FALSE(dialogos.isEmpty());
        if (!outroPagouAntes) {
            EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Recebimento registrado no caixa."));
            EXPECT_EQ(Texto("select OBSERVACAO from OS_PAGAMENTO"), QStringLiteral("PIX ") + e2eid);
            EXPECT_TRUE(psp->Devolucoes().isEmpty());
        } else {
            EXPECT_TRUE(dialogos.last().contains(QString::fromUtf8("O PIX foi devolvido ao pagador."))) << dialogos.last().toStdString();
            EXPECT_EQ(Texto("select count(*) from OS_PAGAMENTO where CODIGO <> 90"), "0");
            EXPECT_EQ(psp->Devolucoes().size(), 1);
            EXPECT_EQ(Texto(QStringLiteral("select STATUS from PIX where E2EID = '%1'").arg(e2eid)), "DEVOLVIDA");
        }
    }
}
}  // namespace

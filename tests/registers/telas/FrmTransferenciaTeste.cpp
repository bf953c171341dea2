// The transfer window, opened the way the main window opens it: by its menu
// item from the program's registry.
#include "core/DadosDeTeste.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "registers/telas/FrmTransferencia.h"
#include "registers/telas/RegistroCadastros.h"
#include "ui/kit/Botao.h"
#include "ui/shell/RegistroShell.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The screen tests of this suite draw widgets.
bool TestesPrecisamDeTela() { return true; }

namespace {
// Builds three accounts of different types and gives one of them a balance, then takes the
// transfer window from the registry. Dialogs are answered at once by the presenter and their texts
// kept in order.
class TelaTransferencia : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA')"));
        Sql(QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'BANCO', 'B')"));
        Sql(QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (5, 'COFRE', 'C')"));
        // The one account of type S, which the window must not offer.
        Sql(QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (9, 'CAIXA 01', 'S')"));
        // Yesterday's entry gives BANCO a balance of 50.00, the limit that the transfer test works
        // against.
        Sql(QStringLiteral("insert into CAIXA (CODIGO, EMPRESA, FKCONTA, EMISSAO, ENTRADA, SAIDA) values "
                           "(1, 1, 3, current_date - 1, 50, 0)"));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            // Presses the second button when there is a choice and the sole button otherwise, so a
            // question never blocks the test.
            return TRespostaDialogo{p.botoes.size() > 1 ? 1 : 0, {}};
        });
        RegistrarTelasCadastros(registro);
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnTransfConta);
        // A fatal failure in SetUp skips the test body, so neither the entry nor the window is
        // used when it is null.
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->forma, TFormaTela::Modal);
        tela.reset(qobject_cast<TfrmTransferencia*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnTransfConta, nullptr})));
        ASSERT_TRUE(tela);
    }
    void TearDown() override {
        tela.reset();
        // The presenter holds this, so it is taken away before the fixture ends.
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    TRegistroShell registro;
    std::unique_ptr<TfrmTransferencia> tela;
    QStringList dialogos;
};

TEST_F(TelaTransferencia, ContasSemOSubcaixaEDestinoSemAOrigem) {
    EXPECT_EQ(tela->cbOrigem->findText(QStringLiteral("CAIXA 01")), -1);
    EXPECT_GE(tela->cbOrigem->findText(QStringLiteral("COFRE")), 0);
    EXPECT_EQ(tela->cbOrigem->currentIndex(), -1);
    // Choosing the origin refills the destination without that account: one item fewer, and
    // nothing selected, so the user has to pick it.
    tela->cbOrigem->setCurrentIndex(tela->cbOrigem->findText(QStringLiteral("BANCO")));
    EXPECT_EQ(tela->cbDestino->findText(QStringLiteral("BANCO")), -1);
    EXPECT_EQ(tela->cbDestino->count(), tela->cbOrigem->count() - 1);
    EXPECT_EQ(tela->cbDestino->currentIndex(), -1);
}

TEST_F(TelaTransferencia, F2TransfereOuMostraARecusa) {
    tela->show();
    tela->cbOrigem->setCurrentIndex(tela->cbOrigem->findText(QStringLiteral("BANCO")));
    tela->cbDestino->setCurrentIndex(tela->cbDestino->findText(QStringLiteral("COFRE")));
    // One cent more than the balance.
    tela->edValor->setText(QStringLiteral("50,01"));
    QTest::keyClick(tela.get(), Qt::Key_F2);
    // The size is asserted before the list is indexed. The refusal is the second dialog of this
    // first attempt, and the window stays open after it.
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_EQ(dialogos[1], QString::fromUtf8("Atenção / Saldo da Conta BANCO Insuficiente!\rSaldo Atual:50,00"));
    EXPECT_TRUE(tela->isVisible());
    // The exact balance is accepted, which leaves BANCO at zero. The same window is used again,
    // with both accounts still chosen.
    tela->edValor->setText(QStringLiteral("50,00"));
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Pronto / Transferência realizada com sucesso!"));
    EXPECT_EQ(tela->result(), QDialog::Accepted);
    // The transfer reaches the destination as an entry in CAIXA.
    EXPECT_EQ(Texto(QStringLiteral("select sum(ENTRADA) from CAIXA where FKCONTA = 5")), QStringLiteral("50.00"));
}
}  // namespace

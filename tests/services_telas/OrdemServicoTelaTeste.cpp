// The order list opened from its menu item, driven as a user would: F2 opens
// a new order, a customer and a service by barcode, F3 finishes it, the
// billing flow receives the cash with change and closes it, and the list
// shows it billed; cancelling a paid order gives its money back.
#include "core/DadosDeTeste.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "registers/PessoaDeTeste.h"
#include "services/telas/FrmCadOS.h"
#include "services/telas/FrmConsOS.h"
#include "services/telas/FrmReceberOS.h"
#include "services/telas/RegistroServicos.h"
#include "ui/grid/Grade.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Runs the order screens against a seeded shop with one customer, one service of 100, one cash
// payment form and one open till. The list comes from the factory registered for its menu item,
// and each test swaps the list's MostrarEditor for a callback that drives the editor and closes it
// before control returns to the list. Questions go to a presenter that records them in dialogos,
// and the outcome is then read back from the tables.
class TelaOrdemServico : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, UF) values (1, 'OFICINA', 'OFICINA', 'PA')");
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, UNIDADE, CODBARRA, PR_VENDA, SERVICO) "
            "values (20, 1, 'REVISAO', 1, '2026-01-01', 0, 'UN', '555', 100, 'S')");
        // With the cash form as the only one left, row 0 of the receive window is cash, which
        // DefinirValor(0, ...) relies on.
        Sql("delete from FORMA_PAGAMENTO");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D')");
        Sql("insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (7, 'CAIXA 01', 40, 1, 'A')");
        dados->eSupervisor = true;
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            // Whatever is asked gets button index 1, so no flow waits for a person.
            return TRespostaDialogo{1, {}};
        });
        RegistrarTelasServicos(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    std::unique_ptr<TfrmConsOS> AbrirLista() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnServicos);
        EXPECT_NE(t, nullptr);
        std::unique_ptr<TfrmConsOS> f(qobject_cast<TfrmConsOS*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnServicos, nullptr})));
        f->resize(1366, 700);
        f->show();
        return f;
    }
    // Pays the receive window that the billing flow opens, 120 in cash.
    void PagarQuandoAbrir() {
        // The receive window is modal and holds its caller until closed, so this must be queued
        // before it opens; the timer then fires inside that window's own event loop. 120 against
        // an order of 100 leaves 20 of change.
        QTimer::singleShot(50, [] {
            auto* r = qobject_cast<TfrmReceberOS*>(QApplication::activeModalWidget());
            ASSERT_NE(r, nullptr);
            r->DefinirValor(0, QStringLiteral("120"));
            r->Confirmar();
        });
    }
    TRegistroShell registro;
    QStringList dialogos;
};

TEST_F(TelaOrdemServico, NovaOrdemDoClienteAteFaturada) {
    auto lista = AbrirLista();
    lista->MostrarEditor = [this](QDialog& d) {
        auto& os = static_cast<TfrmCadOS&>(d);
        os.show();
        EXPECT_LE(os.width(), 1366);
        EXPECT_LE(os.height(), 768);
        os.edtCliente->setFocus();
        QTest::keyClicks(os.edtCliente, QStringLiteral("50"));
        QTest::keyClick(os.edtCliente, Qt::Key_Return);
        EXPECT_EQ(os.edtNome->text(), "MARIA");
        QTest::keyClicks(os.edtDescricao, QStringLiteral("NOTEBOOK"));
        QTest::keyClicks(os.edtProduto, QStringLiteral("555"));
        QTest::keyClick(os.edtProduto, Qt::Key_Return);
        EXPECT_EQ(os.lblTotal->text(), "Total: R$ 100,00");
        // Set before F3, because the key press returns only after the whole finish and billing
        // flow has ended.
        PagarQuandoAbrir();
        QTest::keyClick(&os, Qt::Key_F3);
        static_cast<QDialog&>(os).reject();
    };
    QTest::keyClick(lista.get(), Qt::Key_F2);
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Confirmação / Tem certeza que FINALIZAR OS?"))) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Troco / Troco em dinheiro: R$ 20,00.\r\nConfirmar o recebimento?")))
        << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto("select NOME || ';' || DESCRICAO || ';' || TOTAL_GERAL from OS_MASTER"), "MARIA;NOTEBOOK;100.00");
    // The payment is stored net of change: 120 handed over less 20 returned is 100.00.
    EXPECT_EQ(Texto("select VALOR || ';' || TIPO from OS_PAGAMENTO"), "100.00;R");
    EXPECT_EQ(Texto("select SITUACAO from OS_MASTER"), "I") << dialogos.join('\n').toStdString();
    EXPECT_EQ(lista->SituacaoNaLinha(0), "FATURADA");
    EXPECT_EQ(lista->lblQtd->text(), QString::fromUtf8("1 O.S no período"));
}

TEST_F(TelaOrdemServico, CancelarOrdemPagaEstornaEMudaASituacao) {
    auto lista = AbrirLista();
    lista->MostrarEditor = [this](QDialog& d) {
        auto& os = static_cast<TfrmCadOS&>(d);
        QTest::keyClicks(os.edtProduto, QStringLiteral("555"));
        QTest::keyClick(os.edtProduto, Qt::Key_Return);
        // 40 of the 100 is taken while the order is still open, so the row is stored with TIPO S,
        // where the receipt after F3 in the test above is stored with R.
        QTimer::singleShot(50, [] {
            auto* r = qobject_cast<TfrmReceberOS*>(QApplication::activeModalWidget());
            ASSERT_NE(r, nullptr);
            r->DefinirValor(0, QStringLiteral("40"));
            r->Confirmar();
        });
        os.Receber();
        static_cast<QDialog&>(os).reject();
    };
    lista->Nova();
    EXPECT_EQ(Texto("select TIPO || ';' || VALOR from OS_PAGAMENTO"), "S;40.00");
    dialogos.clear();
    lista->Cancelar();
    EXPECT_EQ(Texto("select SITUACAO from OS_MASTER"), "C") << dialogos.join('\n').toStdString();
    // The payment row is kept and marked E rather than deleted.
    EXPECT_EQ(Texto("select SITUACAO from OS_PAGAMENTO"), "E");
    // 40 in and 40 out give 0.00. With no till rows at all the sum would be null, so this also
    // shows that the receipt had reached the till.
    EXPECT_EQ(Texto("select sum(ENTRADA) - sum(SAIDA) from CAIXA"), "0.00");
}
}  // namespace

// The till's line discount and new-price windows on their own: the two
// discount fields following each other, the limits, and the price typed with
// thousands dots.
#include "core/dialogs/Dialogo.h"
#include "pos/telas/frmAlteraPrecoItem.h"
#include "pos/telas/frmdesconhecido.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The result of Ler is dereferenced without a check, so the text must be a readable number. It
// takes a point for decimals, as in "19.99", while the fields under test are typed with a comma.
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

class DialogosPDV : public ::testing::Test {
protected:
    void SetUp() override {
        // No real box opens in these tests: each request is kept as "title / message" and answered
        // at once with 0 and no text, so a refusal returns straight to the window that raised it.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            avisos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
    }
    // The presenter holds this fixture's pointer, so it is taken away before the fixture is
    // destroyed.
    void TearDown() override { DefinirApresentadorDialogo({}); }
    static void Digitar(QLineEdit* campo, const QString& texto) {
        // Selecting first makes the keys replace whatever the window put in the field instead of
        // adding to it.
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    }
    QStringList avisos;
};
}

TEST_F(DialogosPDV, DescontoPorPercentualOuPorValorUmSegueOOutro) {
    // Against 19.99, 10% is 1.999, shown as 2,00 and leaving 17,99. A typed 25,00 is more than the
    // price, so it is cut to 19,99 and 100,00%. 7,5% is 1.49925, shown as 1,50; it equals the
    // maximum and gives no notice, while 8% does.
    struct Caso {
        bool percentual;
        const char* digitado;
        const char* valor, * percentualEsperado, * final_, * limite;
    } casos[] = {
        {true, "10", "2,00", "10", "R$ 17,99", "Acima do máximo da empresa (7,5%)  ·  vai pedir supervisor"},
        {false, "25,00", "19,99", "100,00", "R$ 0,00", "Acima do máximo da empresa (7,5%)  ·  vai pedir supervisor"},
        {true, "7,5", "1,50", "7,5", "R$ 18,49", ""},
        {true, "8", "1,60", "8", "R$ 18,39", "Acima do máximo da empresa (7,5%)  ·  vai pedir supervisor"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        Tfrmdesconhecido f(D("19.99"), D("7.5"));
        f.show();
        Digitar(c.percentual ? f.edtPercentual : f.edtValor, QString::fromUtf8(c.digitado));
        EXPECT_EQ(f.edtValor->text(), QString::fromUtf8(c.valor));
        EXPECT_EQ(f.edtPercentual->text(), QString::fromUtf8(c.percentualEsperado));
        EXPECT_EQ(f.lblPrecoFinal->text(), QString::fromUtf8(c.final_));
        EXPECT_EQ(f.lblPrecoAtual->text(), QString::fromUtf8("Preço atual  R$ 19,99"));
        EXPECT_EQ(f.lblLimite->text(), QString::fromUtf8(c.limite));
        QTest::keyClick(&f, Qt::Key_F10);
        // The discount handed back must be the rounded one on screen. ParaTexto writes a point, so
        // the expected text has its comma swapped.
        EXPECT_EQ(f.Valor().ComEscala(2).ParaTexto(), QString::fromUtf8(c.valor).replace(QLatin1Char(','), QLatin1Char('.')));
    }
}

TEST_F(DialogosPDV, DescontoAcimaDeCemPorCentoNaoSaiEEscSaiSemDesconto) {
    Tfrmdesconhecido f(D("19.99"), Decimal());
    f.show();
    Digitar(f.edtPercentual, QStringLiteral("150"));
    EXPECT_EQ(f.edtValor->text(), "19,99") << "acima de 100 conta como 100";
    QTest::keyClick(f.edtPercentual, Qt::Key_Return);
    EXPECT_EQ(avisos, QStringList{QString::fromUtf8("Atenção / O desconto não pode passar de 100%.")});
    // A widget has focus only inside the active window, so a run where the window was not
    // activated is let through.
    EXPECT_TRUE(f.edtPercentual->hasFocus() || !f.isActiveWindow());
    // The field still holds 150 although the value beside it was worked out as 100%, so F10 is
    // refused as well.
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_TRUE(f.isVisible()) << "so sai com o percentual valido";
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    // Esc drops the 19,99 that was on screen and leaves a zero discount.
    EXPECT_TRUE(f.Valor().EhZero());
}

TEST_F(DialogosPDV, NovoPrecoComPontoDeMilharEZeroRecusado) {
    TfrmAlteraPrecoItem f(D("1234.5"));
    f.show();
    EXPECT_EQ(f.edtNovoPreco->text(), "1.234,50");
    EXPECT_EQ(f.lblPrecoTabela->text(), QString::fromUtf8("Preço de Tabela: R$ 1.234,50"));
    f.edtNovoPreco->setText(QStringLiteral("0"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Falta preencher / Informe um preco valido.")});
    EXPECT_TRUE(f.isVisible());
    // The refused zero left the window open, so the same window takes the next price. The point
    // here groups thousands: 1.250,00 must be read as 1250.00.
    f.edtNovoPreco->setText(QStringLiteral("1.250,00"));
    QTest::keyClick(f.edtNovoPreco, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.novo_preco.ComEscala(2).ParaTexto(), "1250.00");
    TfrmAlteraPrecoItem g(D("5"));
    g.show();
    QTest::keyClick(&g, Qt::Key_Escape);
    // After Esc the new price is zero, not the 5 the window was opened with.
    EXPECT_TRUE(g.novo_preco.EhZero());
}

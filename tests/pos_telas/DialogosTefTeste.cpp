// The card terminal's operator dialogs: money typed digit by digit, a masked
// date, the minimum size held at OK, a menu picked by its number, and the
// message's countdown stopped by a key.
#include "BaseTelaPDV.h"
#include "pos/telas/DialogosTef.h"
#include "platform/base/Relogio.h"
#include "ui/kit/Botao.h"

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {
class DialogosTef : public TesteTelaPDV {};

// An empty mask means free text, and minimo is the length that accept() checks later on.
TCampoPedidoTef Pedido(const QString& mascara, int minimo = 0) {
    TCampoPedidoTef c;
    c.Titulo = QStringLiteral("INFORME");
    c.Mascara = mascara;
    c.Minimo = minimo;
    return c;
}
}

TEST_F(DialogosTef, CampoDeDinheiroEDeData) {
    TFormObtemCampo dinheiro;
    dinheiro.Preencher(Pedido(QStringLiteral("R$ @@@,@@")), TTipoCampoTef::tcoCurrency);
    dinheiro.show();
    // The letter is dropped and the four digits fill the mask from the right, the last two as
    // cents. The answer loses the "R$" and carries a point, so 12,34 on screen comes back as
    // 12.34.
    QTest::keyClicks(dinheiro.edtResposta, QStringLiteral("1a234"));
    EXPECT_EQ(dinheiro.edtResposta->text(), "R$ 12,34");
    EXPECT_EQ(dinheiro.Resposta(), "12.34");

    TFormObtemCampo data;
    data.Preencher(Pedido(QStringLiteral("@@/@@/@@@@")), TTipoCampoTef::tcoNumeric);
    data.show();
    // Nine digits for eight places: the last 9 finds no room and is ignored. The slashes belong to
    // the mask and are left out of the answer.
    QTest::keyClicks(data.edtResposta, QStringLiteral("010220269"));
    EXPECT_EQ(data.edtResposta->text(), "01/02/2026");
    EXPECT_EQ(data.Resposta(), "01022026");
}

TEST_F(DialogosTef, OkComRespostaCurtaAvisaEFicaAberto) {
    TFormObtemCampo f;
    f.Preencher(Pedido(QString(), 4), TTipoCampoTef::tcoString);
    f.show();
    QTest::keyClicks(f.edtResposta, QStringLiteral("123"));
    // accept() is called directly, so the length check has to sit there and not in the button.
    f.accept();
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Atenção / O Tamanho Mínimo para este campo e: 4")});
    EXPECT_TRUE(f.isVisible());
}

TEST_F(DialogosTef, MenuPeloNumeroEMensagemComContagem) {
    TFormMenuTEF m;
    m.Preencher(QStringLiteral("PAGAMENTO"), {QStringLiteral("1 - CREDITO"), QStringLiteral("2 - DEBITO")}, 0, true);
    m.show();
    // The digit both picks and confirms, with no Enter. The index counts from zero, so "2" gives
    // 1.
    QTest::keyClick(m.lstOpcoes, Qt::Key_2);
    EXPECT_EQ(m.result(), int(QDialog::Accepted));
    EXPECT_EQ(m.ItemSelecionado(), 1);

    // With the clock frozen, the countdown depends on Avancar alone and not on the speed of the
    // run.
    Relogio::Congelar(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    TFormExibeMensagem msg;
    msg.SetMensagem(QStringLiteral("RETIRE O CARTAO"));
    // In milliseconds: 3000 less the 1000 advanced leaves the 2 shown on the button.
    msg.fTempoEspera = 3000;
    msg.show();
    Relogio::Avancar(1000);
    msg.Tique();
    EXPECT_EQ(msg.btnOK->Caption(), "OK (2)");
    QTest::keyClick(msg.btnOK, Qt::Key_A);
    EXPECT_EQ(msg.btnOK->Caption(), "OK");
    // Untouched, the countdown closes it with OK.
    TFormExibeMensagem sozinha;
    sozinha.SetMensagem(QStringLiteral("APROVADA"));
    sozinha.fTempoEspera = 2000;
    sozinha.show();
    // Exactly the whole wait has passed, and that is already enough to close.
    Relogio::Avancar(2000);
    sozinha.Tique();
    // The clock is shared by the program, so it is released for whatever runs next.
    Relogio::Soltar();
    EXPECT_EQ(sozinha.result(), int(QDialog::Accepted));
}

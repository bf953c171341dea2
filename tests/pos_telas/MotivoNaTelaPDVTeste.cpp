// The reason window of the till's audited actions: installed by the program's
// start-up, answered through the window itself, with its refusals, the
// composed reason and the prompt that makes it grow.
#include "BaseTelaPDV.h"
#include "app/Subsistemas.h"
#include "pos/AuditoriaPDV.h"
#include "pos/telas/FormMotivo.h"
#include "ui/kit/Botao.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {
// The reason window is installed outside the fixture, so it is removed after each test, before the
// base tear-down; otherwise later tests would meet it where they expect plain dialogs.
class MotivoNaTela : public TesteTelaPDV {
protected:
    void TearDown() override {
        DefinirJanelaMotivo({});
        TesteTelaPDV::TearDown();
    }
    // An empty reason leaves the list with nothing chosen. findText also gives -1 for a text not
    // in the list, so a misspelled reason acts as no choice.
    static void Preencher(TFormMotivo* f, const QString& motivo, const QString& detalhe) {
        f->cbMotivo->setCurrentIndex(motivo.isEmpty() ? -1 : f->cbMotivo->findText(motivo));
        f->edtDetalhe->setText(detalhe);
    }
};

TEST_F(MotivoNaTela, AExclusaoDoItemPedeOMotivoNaJanelaQueOProgramaInstala) {
    // Nothing here installs the window directly: its appearance on Delete shows that the program's
    // own registration does it.
    RegistrarSubsistemas(registro);
    Abrir();
    Digitar("7891000100110");
    Enter();
    Enter(tela->edtQtdP);
    Enter(tela->edtPrecoP);
    QStringList vistos;
    AoAparecer(QStringLiteral("frmMotivoAuditoria"), [&vistos](QWidget* w) {
        auto* f = static_cast<TFormMotivo*>(w);
        // hasFocus() is true only in the active window, so without this the focus checks below
        // could fail even with the right field selected.
        QApplication::setActiveWindow(f);
        // The window opens with no reason preselected (-1) among eight, so the user has to choose
        // one.
        vistos << f->lblTitulo->text() << f->lblPrompt->text() << QString::number(f->cbMotivo->currentIndex())
               << QString::number(f->cbMotivo->count());
        // No reason chosen: refused, the list keeps the focus.
        f->btnConfirmar->Click();
        vistos << f->lblErro->text() << (f->cbMotivo->hasFocus() ? "lista" : "");
        // "Outro" without a detail (spaces only): refused, the detail takes the focus.
        Preencher(f, QStringLiteral("Outro (especificar no detalhe)"), QStringLiteral("   "));
        QTest::keyClick(f->cbMotivo, Qt::Key_Return);
        vistos << f->lblErro->text() << (f->edtDetalhe->hasFocus() ? "detalhe" : "");
        // The spaces at the end of the typed detail do not reach the audit, which records "... -
        // trocou de ideia".
        QTest::keyClicks(f->edtDetalhe, QStringLiteral("trocou de ideia  "));
        QTest::keyClick(f->edtDetalhe, Qt::Key_Return);
    });
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(vistos, (QStringList{QString::fromUtf8("Exclusão de item"), QString::fromUtf8("Informe o motivo da exclusão deste item:"),
                                   "-1", "8", "Escolha o motivo.", "lista", "Descreva o motivo no campo Detalhe.", "detalhe"}));
    EXPECT_EQ(Linhas(), "");
    EXPECT_EQ(Texto("select EVENTO || '|' || MOTIVO from AUDITORIA_PDV"),
              QStringLiteral("EXCLUI_ITEM|Outro (especificar no detalhe) - trocou de ideia"));
    // The reason came from the window, not from the plain dialogs.
    EXPECT_TRUE(dialogos.filter(QString::fromUtf8("Exclusão de item")).isEmpty()) << dialogos.join('\n').toStdString();
}

// PedirMotivo is called directly, without the till. An empty detail adds no dash, and spaces
// around a detail are trimmed: "  etiqueta antiga " gives "Preço incorreto - etiqueta antiga".
TEST_F(MotivoNaTela, MotivoCompostoEDesistencia) {
    InstalarJanelaMotivo();
    const struct {
        const char* motivo;
        const char* detalhe;
        int tecla;
        bool confirma;
        const char* composto;
    } casos[] = {
        {"Preço incorreto", "", Qt::Key_Return, true, "Preço incorreto"},
        {"Preço incorreto", "  etiqueta antiga ", Qt::Key_Return, true, "Preço incorreto - etiqueta antiga"},
        {"Quantidade incorreta", "x", Qt::Key_Escape, false, ""},
    };
    for (const auto& c : casos) {
        // Registered again on each pass, before PedirMotivo opens that pass's window.
        AoAparecer(QStringLiteral("frmMotivoAuditoria"), [&c](QWidget* w) {
            auto* f = static_cast<TFormMotivo*>(w);
            Preencher(f, QString::fromUtf8(c.motivo), QString::fromUtf8(c.detalhe));
            QTest::keyClick(f->edtDetalhe, Qt::Key(c.tecla));
        });
        // The starting text shows that the variable is written in every case: giving up with Esc
        // returns false and leaves it empty, not "antes".
        QString motivo = QStringLiteral("antes");
        EXPECT_EQ(PedirMotivo(QStringLiteral("Cancelamento de cupom"), QStringLiteral("Informe o motivo:"), motivo), c.confirma);
        EXPECT_EQ(motivo, QString::fromUtf8(c.composto));
    }
}

TEST_F(MotivoNaTela, AJanelaTemOTamanhoDoDesenhoECresceComOTexto) {
    TFormMotivo curta(QStringLiteral("Cancelamento de cupom"), QStringLiteral("Informe o motivo:"));
    // The windows are never shown, so the sizes compared here must already be settled by the
    // constructor.
    EXPECT_EQ(curta.size(), QSize(470, 374));
    EXPECT_TRUE(curta.windowFlags() & Qt::FramelessWindowHint);
    TFormMotivo longa(QStringLiteral("Cancelamento de cupom"),
                      QStringLiteral("Informe o motivo do cancelamento desta venda, que tem itens e pagamentos já lançados "
                                     "no caixa e que fica registrada na auditoria do PDV com o operador e o supervisor:"));
    EXPECT_EQ(longa.width(), 470);
    EXPECT_GT(longa.height(), 374);
    // All the extra height belongs to the prompt: if its label were 34 pixels taller, the window
    // would be 408 high. The width stays fixed, so a longer text wraps instead of widening it.
    EXPECT_EQ(longa.height() - 374, longa.lblPrompt->height() - curta.lblPrompt->height());
}
}  // namespace

// The payment window's conclusion: change, the outcomes of the sale, progress
// and leaving.
#include "checkout/telas/FrmFechaVenda.h"

#include "access/FrmSupervisor.h"
#include "checkout/CobrancasNoFechamento.h"
#include "checkout/DesfechosVenda.h"
#include "checkout/LancamentoFinanceiro.h"
#include "checkout/telas/FrmCRParcela.h"
#include "checkout/telas/FrmFechaVendaApoio.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "pos/ConsultasPDV.h"
#include "pos/FinalizacaoPDV.h"
#include "pos/telas/KitPDV.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/shell/RegistroShell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using namespace ApoioFechaVenda;

// ---------------------------------------------------------------- conclusion and outcomes

void TfrmFechaVenda::btnConcluirClick() {
    // The disabled button is the lock against a second click or key while Concluir runs, and
    // Concluindo() covers a conclusion already under way in the rules. Both must be tested before
    // anything is changed.
    if (!btnConcluir->isEnabled() || m_regras->Concluindo()) return;
    btnConcluir->setEnabled(false);
    TConclusao r = TConclusao::Recusada;
    // Through the program's handler, which tells a lost server in
    // Portuguese: the engine's own text never reaches the cashier.
    auto contar = [this](std::exception& e) {
        // With neither an application handler nor an error hook in place, the message goes
        // straight to a dialog, so the cashier is told in either case.
        if (TratadorDaAplicacao() || GanchoErroAtual()) TratarNaAplicacao(this, e);
        else MostrarErro(QStringLiteral("Falha"), MensagemDaExcecao(e));
    };
    // Remembers that the cashier has already been told of a failure, so that a refresh failing for
    // the same reason is logged but not announced a second time.
    bool falhou = false;
    try {
        r = m_regras->Concluir(&TFrmSupervisor::AutorizarAcao);
    } catch (std::exception& e) {
        LogErro(kArea, QStringLiteral("falha ao concluir o pagamento"), ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
        contar(e);
        falhou = true;
    }
    // Reached after success, refusal and exception alike, so a refused conclusion can be tried
    // again without reopening the window.
    btnConcluir->setEnabled(true);
    try {
        AtualizarTela();
    } catch (std::exception& e) {
        // The screen is read again from the database: after a failed
        // conclusion that lost the server it cannot be, and the cashier was
        // already told; nothing may escape the key's handler.
        LogErro(kArea, QStringLiteral("tela de pagamento nao atualizada"), MensagemDaExcecao(e));
        if (!falhou) contar(e);
        return;
    }
    // Finalizada closes the window and Desfecho goes on to the outcome page. Any other result
    // stays on the payment page, including an exception, which leaves r at its initial Recusada.
    if (r == TConclusao::Finalizada) {
        accept();
        return;
    }
    if (r != TConclusao::Desfecho) return;
    // The buttons are set on each conclusion, because the operator can go back, change the
    // payments and conclude again with a different set of outcomes.
    const TBotoesDesfecho& b = m_regras->Botoes();
    cxTransmitir->setVisible(b.Transmitir);
    cxPedido->setVisible(b.Pedido);
    cxFinalizar->setVisible(b.Finalizar);
    cxNFe->setVisible(b.NFe);
    // A DELIVERY till has the box checked and locked. On the other tills it is enabled and keeps
    // the state it already had.
    chkEntrega->setEnabled(m_dados.FTIpoPDV != QLatin1String("DELIVERY"));
    if (m_dados.FTIpoPDV == QLatin1String("DELIVERY")) chkEntrega->setChecked(true);
    PageControl1->setCurrentWidget(TabFinaliza);
    setWindowTitle(QString::fromUtf8("Tipo de Impressão"));
    MostrarTroco();
}

// Runs after the page is switched, and fills it from the sale's current figures. The texts and the
// visibility of the drawer title have to be set before ArrumarDesfecho, which measures the labels
// and counts the drawer lines that are not empty.
void TfrmFechaVenda::MostrarTroco() {
    const TVendaFPG& v = m_regras->Venda();
    FLbNumero->setText(QString::number(v.Codigo));
    FLbTrocoValor->setText(Moeda(v.Troco));
    FLbTrocoTit->setText(v.Troco > Decimal() ? QStringLiteral("TROCO A DEVOLVER") : QStringLiteral("SEM TROCO"));
    const QStringList gaveta = LinhasDaGaveta(v.Troco);
    // Labels without a line are blanked so that an earlier change leaves nothing behind. With four
    // labels and two lines, the last two become empty; lines beyond the number of labels are not
    // shown.
    for (int i = 0; i < FLbGaveta.size(); ++i) FLbGaveta[i]->setText(i < gaveta.size() ? gaveta[i] : QString());
    FLbGavetaTit->setVisible(!gaveta.isEmpty());
    ArrumarDesfecho();
    FMemoCupom->setPlainText(m_regras->CupomSimulado().join(QLatin1Char('\n')));
    const TTerminalDesfecho t = LerTerminalDesfecho(m_dados);
    // A terminal that is not registered gets the same text as one with Imprime on. Only a
    // registered terminal with Imprime off announces that the receipt goes directly to the
    // printer.
    FRotDestino->setText(!t.Cadastrado || t.Imprime
                             ? QStringLiteral("Ao fechar a venda, o caixa pergunta: imprimir, mandar por WhatsApp ou nenhum dos dois.")
                             : QStringLiteral("Ao fechar a venda, o cupom sai na impressora deste caixa."));
}

void TfrmFechaVenda::cxFinalizarClick() {
    // Disabled while Finalizar runs so the sale cannot be finished twice. Each way out below
    // enables it again, and a false result leaves the page open for another choice.
    cxFinalizar->setEnabled(false);
    try {
        if (m_regras->Finalizar()) {
            cxFinalizar->setEnabled(true);
            accept();
            return;
        }
    } catch (std::exception& e) {
        cxFinalizar->setEnabled(true);
        TratarNaAplicacao(this, e);
        return;
    }
    cxFinalizar->setEnabled(true);
}

void TfrmFechaVenda::cxPedidoClick() { Desfecho([this] { return m_regras->Pedido(); }); }

void TfrmFechaVenda::Pedido1Click() { Desfecho([this] { return m_regras->ImprimirPedidoEFinalizar(); }); }

// An outcome that finished the sale closes the screen; an error reaches the
// application's dialog and the page stays.
void TfrmFechaVenda::Desfecho(const std::function<bool()>& desfecho) {
    try {
        // False means the outcome did not finish the sale, so the page stays open without a
        // message from here.
        if (desfecho()) accept();
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
}

void TfrmFechaVenda::cxTransmitirClick() {
    cxTransmitir->setEnabled(false);
    bool fechou = false;
    try {
        fechou = m_regras->EmitirNFCe();
    } catch (const std::exception& e) {
        // The emission showed its failure; the sale stays open with its money.
        LogErro(kArea, QStringLiteral("emissao da NFC-e falhou na tela de pagamento"), MensagemDaExcecao(e));
    }
    cxTransmitir->setEnabled(true);
    // Closing waits until the button is enabled again and stays outside the try, so the catch
    // above handles only errors of the emission itself.
    if (fechou) accept();
}

void TfrmFechaVenda::cxNFeClick() {
    cxNFe->setEnabled(false);
    bool fechou = false;
    try {
        fechou = m_regras->EmitirNFe();
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    // Hidden after success and failure alike, so a half-filled progress band does not stay on the
    // page when the NF-e was not finished.
    EsconderProgresso();
    cxNFe->setEnabled(true);
    if (fechou) accept();
}

void TfrmFechaVenda::VoltarParaFormas() {
    // Only the outcome page has a way back; called from the payment page this does nothing. The
    // method itself undoes no payment, it changes the page, the title and the progress band.
    if (PageControl1->currentWidget() != TabFinaliza) return;
    LogPasso(kArea, QStringLiteral("voltou do desfecho para as formas"), QStringLiteral("venda %1").arg(m_regras->Venda().Codigo));
    PageControl1->setCurrentWidget(TabPrecoNormal);
    setWindowTitle(QStringLiteral("Forma de Pagamento"));
    EsconderProgresso();
    FocarPagamento();
}

void TfrmFechaVenda::MostrarProgresso(const QString& texto, int pct) {
    FProgTexto->setText(texto);
    // Out-of-range percentages are pulled to the ends: 120 shows as 100 and -5 as 0.
    FProgPct->setValue(qBound(0, pct, 100));
    FFaixaProg->setVisible(true);
    // repaint() draws at once, while update() would wait for the event loop, which may not run
    // during a long step.
    FFaixaProg->repaint();
}

void TfrmFechaVenda::EsconderProgresso() {
    FFaixaProg->setVisible(false);
    FProgPct->setValue(0);
    FProgTexto->clear();
}

// Leaving without finishing: the sale's posted money is undone first; the
// card transactions are undone only when the operator really leaves.
void TfrmFechaVenda::reject() {
    // Esc and the window's close button also arrive here through QDialog. A finished sale has
    // nothing to undo, and FSairSemPerguntar skips both the undoing and the question.
    if (m_regras->vFinalizou || FSairSemPerguntar) return QDialog::reject();
    // Read before the undo, so the card cancellation below gets the number the sale had on entry.
    const int venda = m_regras->Venda().Codigo;
    try {
        // If this fails, the window stays open and the question is not asked. If it succeeds and
        // the operator answers no, the window stays open with the posted money already undone.
        m_regras->DesfazerFinanceiro();
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
        return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QString::fromUtf8("Tem certeza de que deseja sair da tela de forma de pagamento?")))
        return;
    // Without a card integration the pointer is null and there is nothing to cancel. A failed
    // cancellation is reported but does not hold the window open.
    if (ICartoesNoFechamento* cartoes = CartoesNoFechamento()) {
        try {
            cartoes->CancelarVenda(m_dados, venda);
        } catch (std::exception& e) {
            TratarNaAplicacao(this, e);
        }
    }
    // The base version is called by name, since calling reject() again would repeat the undo and
    // the question.
    QDialog::reject();
}

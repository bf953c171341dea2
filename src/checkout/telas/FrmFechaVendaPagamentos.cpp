// The payment window's typing: payment lines, notes, the sale's customer and
// the keys.
#include "checkout/telas/FrmFechaVenda.h"

#include "access/FrmSupervisor.h"
#include "checkout/DesfechosVenda.h"
#include "checkout/LancamentoFinanceiro.h"
#include "checkout/telas/ArranjoFechaVenda.h"
#include "checkout/telas/FrmCRParcela.h"
#include "checkout/telas/FrmContaDeposito.h"
#include "checkout/telas/FrmFechaVendaApoio.h"
#include "checkout/telas/FrmSuprimento_Sangria.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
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

namespace {
// Reads an amount box. Text that LerValorDigitado can't read comes back as a zero with two places,
// so callers handle a bad entry as zero.
Decimal Lido(const QLineEdit* e) { return LerValorDigitado(e->text()).value_or(Decimal(0, 2)); }
}  // namespace

// ---------------------------------------------------------------- payments

void TfrmFechaVenda::FocarPagamento() {
    if (!m_comPagamento) return;
    const int dinheiro = m_regras->IndiceDoDinheiro();
    if (!FLinhas.isEmpty()) TornarCorrente(dinheiro >= 0 ? dinheiro : 0);
    if (edtValorPgto->isEnabled()) {
        edtValorPgto->setFocus();
        edtValorPgto->selectAll();
    }
}

// Accepts any index and wraps it round the cards, so the arrow keys can simply add or subtract.
// With 5 cards, -2 becomes 3 and 6 becomes 1. Negative values are lifted first because % keeps the
// sign in C++. The suggested notes are worked out again after each change of card.
void TfrmFechaVenda::TornarCorrente(int indice) {
    const int n = FLinhas.size();
    if (n == 0) return;
    while (indice < 0) indice += n;
    FCorrente = indice % n;
    AtualizarCartoes();
    SugerirCedulas();
}

// Posts the typed amount on the current card through the rules, then redraws. It leaves early when
// the card index is out of range, the sale can't be edited or the amount is zero.
void TfrmFechaVenda::LancarValorDigitado() {
    const QList<TLinhaFPG>& linhas = m_regras->Linhas();
    if (FCorrente < 0 || FCorrente >= linhas.size() || !m_podeEditar) return;
    // A copy, not a reference into the rules' list, since the line is still read after other calls
    // to the rules.
    const TLinhaFPG linha = linhas[FCorrente];
    const Decimal digitado = Lido(edtValorPgto);
    // A negative value goes to the rules, which refuse it and say why.
    if (digitado.EhZero()) {
        edtValorPgto->setFocus();
        return;
    }
    const Decimal falta = m_regras->Falta();
    const bool recebeu = m_regras->Soma().Recebido > Decimal();
    const Decimal dif = digitado - m_valorVestido;
    const bool igualAoVestido = dif < Decimal(5, 3) && -dif < Decimal(5, 3);
    // An amount within half a cent of what the screen itself put in the box counts as untouched.
    // It is then posted only if the sale still needs money, or nothing was received, and this card
    // has no value yet. So Enter on a suggested 80.00 posts it once, and a repeated Enter on the
    // same card doesn't post it again.
    if (igualAoVestido && ((falta.EhZero() && recebeu) || linha.Valor > Decimal())) {
        LogInfo(kArea, QStringLiteral("nada a lancar: o campo mostra o que a tela pos"),
                QStringLiteral("venda %1 | forma %2 %3").arg(m_regras->Venda().Codigo).arg(linha.Forma).arg(linha.Nome));
        edtValorPgto->setFocus();
        return;
    }
    const TResultadoLancamento r = m_regras->Lancar(linha.Forma, digitado);
    AtualizarTela();
    // When the amount is above what is missing, the box gets the most that fits, after the redraw
    // so that this text stays. The flag makes the next digit or comma clear the box instead of
    // adding to it.
    if (r.Desfecho == TLancamentoForma::AcimaDoQueFalta) {
        edtValorPgto->setText(Moeda(r.Cabe));
        m_limparAoDigitar = true;
    }
    edtValorPgto->setFocus();
    edtValorPgto->selectAll();
}

// Posts a suggested note as cash, whichever card is current.
void TfrmFechaVenda::CedulaClicada(int i) {
    if (!m_podeEditar || i < 0 || i >= FCedulas.size()) return;
    // The amount comes from the button's own caption, with thousands dots removed: "1.234,50" is
    // read as "1234,50". It is read before TornarCorrente, which suggests the notes anew.
    const Decimal valor = LerValorDigitado(FCedulas[i]->Legenda().remove(QLatin1Char('.'))).value_or(Decimal(0, 2));
    if (valor <= Decimal()) return;
    const int dinheiro = m_regras->IndiceDoDinheiro();
    if (dinheiro < 0) return;
    TornarCorrente(dinheiro);
    m_regras->Lancar(m_regras->Linhas()[dinheiro].Forma, valor);
    AtualizarTela();
    edtValorPgto->setFocus();
}

// Clears one card's payment and leaves that card current, ready for another amount. Escape reaches
// this too, through keyPressEvent.
void TfrmFechaVenda::TirarPagamentoDoCartao(int indice) {
    if (!m_podeEditar || indice < 0 || indice >= m_regras->Linhas().size()) return;
    m_regras->TirarPagamento(m_regras->Linhas()[indice].Forma);
    TornarCorrente(indice);
    AtualizarTela();
    edtValorPgto->setFocus();
}

// ---------------------------------------------------------------- customer

void TfrmFechaVenda::MostrarLinhaCliente(bool mostrar) {
    // Asking for the state already shown changes nothing except that F2 brings the focus back,
    // keeping whatever was typed in the search.
    if (pnlClienteFPG->isVisible() == mostrar) {
        if (mostrar) DBEdit27->setFocus();
        return;
    }
    // The result list goes with the line, because EscolherClienteDaBusca and Escape both decide by
    // whether the list is visible.
    if (!mostrar) DBGridPes->hide();
    pnlClienteFPG->setVisible(mostrar);
    LogPasso(kArea, QStringLiteral("linha do cliente"), mostrar ? QStringLiteral("aberta pelo F2") : QStringLiteral("recolhida"));
    if (mostrar) {
        DBEdit27->setText(m_regras->Venda().Nome);
        DBEdit27->setFocus();
        DBEdit27->selectAll();
    }
}

// Fills the result list. Each item carries the customer's code in UserRole, and its text begins
// with the name followed by three spaces, the separator EscolherClienteDaBusca cuts at for the
// log.
void TfrmFechaVenda::BuscarCliente(const QString& texto) {
    DBGridPes->clear();
    for (const TClienteBusca& c : BuscarClientesDoFechamento(m_dados, texto)) {
        auto* item = new QListWidgetItem(c.Razao + QStringLiteral("   ") + c.Cnpj + QStringLiteral("   ") + c.Municipio, DBGridPes);
        item->setData(Qt::UserRole, c.Codigo);
    }
    DBGridPes->setVisible(true);
    // Selecting the first match lets Enter take it without touching the arrows.
    if (DBGridPes->count() > 0) DBGridPes->setCurrentRow(0);
    FRotSemCliente->setVisible(DBGridPes->count() == 0);
    // At most five rows are given height: 3 matches make 3 * 24 + 30 = 102, 8 matches make 150,
    // and none makes 0, which leaves just the "no customer" label.
    DBGridPes->setFixedHeight(qMin(DBGridPes->count(), 5) * 24 + (DBGridPes->count() > 0 ? 30 : 0));
}

// Returns false when there was no result to take, in which case Enter just closes the customer
// line and goes back to the payment.
bool TfrmFechaVenda::EscolherClienteDaBusca() {
    if (!DBGridPes->isVisible() || !DBGridPes->currentItem()) {
        MostrarLinhaCliente(false);
        FocarPagamento();
        return false;
    }
    const int cliente = DBGridPes->currentItem()->data(Qt::UserRole).toInt();
    LogInfo(kArea, QStringLiteral("cliente escolhido na busca"), DBGridPes->currentItem()->text().section(QStringLiteral("   "), 0, 0));
    m_regras->EscolherCliente(cliente);
    if (m_dados.TerminalCaixa) m_regras->RefazerPagamentos();
    // Keeps the box equal to the sale's number, since SairDoCampo writes back a CPF box that
    // differs from the sale.
    DBEdit5->setText(m_regras->Venda().CpfNota);
    MostrarLinhaCliente(false);
    AtualizarTela();
    FocarPagamento();
    return true;
}

// ---------------------------------------------------------------- keys

bool TfrmFechaVenda::Rodar(const std::function<void()>& acao) {
    try {
        acao();
    } catch (std::exception& e) {
        TratarNaAplicacao(this, e);
    }
    return true;
}

// Runs when a field loses the focus and sends its content to the matching rule. Nothing is written
// while the window is opening or when the sale can't be edited.
void TfrmFechaVenda::SairDoCampo(QObject* campo) {
    if (m_abrindo || !m_podeEditar) return;
    Rodar([&] {
        bool aceito = true;
        if (campo == edtPercenutal) aceito = m_regras->SairPercentualDesconto(Lido(edtPercenutal));
        else if (campo == edtDesconto) aceito = m_regras->SairValorDesconto(Lido(edtDesconto));
        else if (campo == edtPercentualAcrescimo) aceito = m_regras->SairPercentualAcrescimo(Lido(edtPercentualAcrescimo));
        else if (campo == edtAcrescimo) aceito = m_regras->SairValorAcrescimo(Lido(edtAcrescimo));
        else if (campo == DBEdit5) {
            // The number is saved, and a customer looked up by it, only if it changed; just
            // passing through the box writes nothing.
            if (DBEdit5->text().trimmed() != m_regras->Venda().CpfNota) {
                m_regras->GravarCpfNota(DBEdit5->text());
                m_regras->VincularClienteDoCpf();
            }
        } else if (campo == DBMemo1) {
            if (DBMemo1->toPlainText() != m_regras->Venda().Observacoes) m_regras->GravarObservacoes(DBMemo1->toPlainText());
        }
        (void)aceito;  // a refused entry is shown again with the sale's values
        AtualizarTela();
    });
}

bool TfrmFechaVenda::TeclaNoCampoValor(QKeyEvent* e) {
    const int k = e->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        const Decimal falta = m_regras->Falta();
        const bool recebeu = m_regras->Soma().Recebido > Decimal();
        const Decimal dif = Lido(edtValorPgto) - m_valorVestido;
        // Enter finishes the sale when nothing is missing, something was received and the box
        // still holds what the screen put there. A different amount is posted instead.
        if (falta.EhZero() && recebeu && btnConcluir->isEnabled() && dif < Decimal(5, 3) && -dif < Decimal(5, 3)) {
            btnConcluirClick();
            return true;
        }
        Rodar([&] { LancarValorDigitado(); });
        return true;
    }
    if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down) {
        // Left and Right step one card, Up and Down step two; TornarCorrente wraps the result.
        // From card 4 of 5, Down gives 6, which becomes 1.
        TornarCorrente(FCorrente + (k == Qt::Key_Left ? -1 : k == Qt::Key_Right ? 1 : k == Qt::Key_Up ? -2 : 2));
        return true;
    }
    const QString t = e->text();
    if (e->modifiers() == Qt::NoModifier && t.size() == 1 && t.at(0).isLetter()) {
        // A plain letter selects the card it belongs to and posts the amount in the same stroke. A
        // letter with no card is left to the box.
        const int i = m_regras->IndiceDaTecla(t.at(0).toUpper());
        if (i < 0) return false;
        TornarCorrente(i);
        Rodar([&] { LancarValorDigitado(); });
        return true;
    }
    // Clears before returning false, so the box then receives the key itself and starts the new
    // amount with it.
    if (m_limparAoDigitar && t.size() == 1 && (t.at(0).isDigit() || t.at(0) == QLatin1Char(','))) {
        m_limparAoDigitar = false;
        if (!edtValorPgto->isReadOnly()) edtValorPgto->clear();
    }
    return false;
}

bool TfrmFechaVenda::eventFilter(QObject* alvo, QEvent* e) {
    if (e->type() == QEvent::Resize) {
        // A deferred call for the footer lets the current resize finish before its buttons are
        // arranged.
        if (alvo == FRolagemGrade) ArrumarCartoes();
        else if (alvo == m_rodapeFormas) QTimer::singleShot(0, this, [this] { ArrumarRodapeFormas(); });
        else if (alvo == TabFinaliza) FCartaoCupom->setFixedWidth(LarguraDoCartaoCupom(TabFinaliza->width()));
        else if (alvo == FCartaoDesfecho) ArrumarDesfecho();
        else if (alvo == FCartaoCupom) ArrumarCupom();
        else if (alvo == FCartaoResumo) FRotSubtotal->setGeometry(14, 8, FCartaoResumo->width() - 28, 24);
    }
    // The amount box and the customer search are left out because they take effect on Enter, not
    // on losing focus. Returning false lets the field process the event as well.
    if (e->type() == QEvent::FocusOut && alvo != edtValorPgto && alvo != DBEdit27) {
        SairDoCampo(alvo);
        return false;
    }
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(alvo, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Notes keep their keys, Enter included, so they can hold several lines.
    if (alvo == DBMemo1) return false;
    if (alvo == edtValorPgto && PageControl1->currentWidget() == TabPrecoNormal && TeclaNoCampoValor(k)) return true;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (alvo == DBEdit27) {
        if (enter) {
            Rodar([&] { EscolherClienteDaBusca(); });
            return true;
        }
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && DBGridPes->isVisible() && DBGridPes->count() > 0) {
            // The focus stays in the search box while the arrows move the selection, stopping at
            // the first and last rows.
            DBGridPes->setCurrentRow(qBound(0, DBGridPes->currentRow() + (k->key() == Qt::Key_Up ? -1 : 1), DBGridPes->count() - 1));
            return true;
        }
        return false;
    }
    if (!enter) return false;
    // Enter walks the entry fields.
    if (alvo == edtPercenutal) edtDesconto->setFocus();
    else if (alvo == edtDesconto) Pode(pnACrescimo) ? edtPercentualAcrescimo->setFocus() : FocarPagamento();
    else if (alvo == edtPercentualAcrescimo) edtAcrescimo->setFocus();
    else if (alvo == edtAcrescimo) FocarPagamento();
    else if (alvo == DBEdit5) edtValorPgto->setFocus();
    else return false;
    return true;
}

void TfrmFechaVenda::keyPressEvent(QKeyEvent* e) {
    // While the notes have the focus, the function keys do nothing here; only Escape is handled.
    if (focusWidget() == DBMemo1 && e->key() != Qt::Key_Escape) return QDialog::keyPressEvent(e);
    const bool pagamento = PageControl1->currentWidget() == TabPrecoNormal;
    switch (e->key()) {
    case Qt::Key_F2:
        if (pagamento) MostrarLinhaCliente(true);
        return;
    case Qt::Key_F4:
        if (!pagamento) {
            if (Pode(cxTransmitir)) cxTransmitirClick();
        } else if (PnDesconto->isVisible()) {
            if (PnDesconto->isEnabled()) edtPercenutal->setFocus();
            else
                Avisar(QStringLiteral("Desconto"),
                       QString::fromUtf8("Esta venda veio de um orçamento ou de uma O.S., e o desconto dela é o do próprio "
                                         "documento.\nPara dar desconto, ajuste-o no orçamento (ou na O.S.) antes de "
                                         "trazê-lo para o caixa."));
        }
        return;
    case Qt::Key_F5:
        if (!pagamento) {
            if (Pode(cxPedido)) cxPedidoClick();
        } else if (Pode(edtPercentualAcrescimo)) {
            edtPercentualAcrescimo->setFocus();
        }
        return;
    case Qt::Key_F6:
        if (!pagamento) {
            if (Pode(cxFinalizar)) cxFinalizarClick();
        } else {
            DBEdit5->setFocus();
        }
        return;
    case Qt::Key_F7:
        if (!pagamento && Pode(cxNFe)) cxNFeClick();
        return;
    case Qt::Key_F8:
        if (pagamento) FocarPagamento();
        return;
    case Qt::Key_F10:
        if (pagamento) btnConcluirClick();
        return;
    case Qt::Key_Escape:
        // Escape undoes one layer per press: the outcome page, the result list, the customer line,
        // then a payment. Only when none of these applies does it close the window.
        if (!pagamento) return VoltarParaFormas();
        if (DBGridPes->isVisible()) return DBGridPes->hide();
        if (pnlClienteFPG->isVisible()) {
            MostrarLinhaCliente(false);
            return FocarPagamento();
        }
        if (const int i = m_regras->CartaoParaDesfazer(FCorrente); i >= 0 && m_podeEditar) {
            Rodar([&] { TirarPagamentoDoCartao(i); });
            return;
        }
        reject();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

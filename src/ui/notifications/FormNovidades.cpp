/*
 * Shows the new menu entries as a scrolling column of cards in a modal dialog and opens the one
 * the user picks. The constructor takes the entries once and computes positions and window height
 * from their number. An "Abrir" button only records its item and accepts the dialog;
 * MostrarNovidadesDaVersao opens the screen after exec returns, so it does not start inside the
 * dialog's own event loop.
 */
#include "ui/notifications/FormNovidades.h"

#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/notifications/AcaoDoMenu.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr TCor kFundo = 0xF4F6F9;
// Used both to fix the two bars' heights and to compute the window height at the end, so the two
// cannot disagree.
constexpr int kCabecalho = 65, kRodape = 64;

QLabel* Rotulo(QWidget* pai, const QString& texto, const QRect& r, const QFont& f, const QString& cor = {}) {
    auto* l = new QLabel(texto, pai);
    l->setGeometry(r);
    l->setFont(f);
    if (!cor.isEmpty()) l->setStyleSheet("color: " + cor);
    return l;
}
}

// Each entry takes 134: a card of 122 and a gap of 12. Three entries give 434; none would give 32,
// so the minimum of 120 leaves room for the empty notice.
int AlturaDaListaDeNovidades(int entradas) { return std::max(entradas * 134 + 32, 120); }

TFormNovidades::TFormNovidades(QWidget* dono) : QDialog(dono) {
    setWindowTitle(QStringLiteral("Novidades desta versão"));
    setFont(FonteDoTexto(12));
    setStyleSheet(QStringLiteral("TFormNovidades { background: #F4F6F9; }"));
    FNovas = TMenuNovidades::Novas();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnCabecalho = CriarCabecalho(this, "Novidades da versão " + TMenuNovidades::VersaoInstalada(),
                                 QStringLiteral("No menu, cada uma está marcada com NOVO até você receber mais algumas "
                                                "atualizações."));
    pnCabecalho->setFixedHeight(kCabecalho);
    layout->addWidget(pnCabecalho);
    sbLista = new QScrollArea(this);
    sbLista->setFrameShape(QFrame::NoFrame);
    sbLista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* miolo = new QWidget;
    miolo->setAutoFillBackground(true);
    QPalette pal = miolo->palette();
    pal.setColor(QPalette::Window, QCor(kFundo));
    miolo->setPalette(pal);
    const int largura = 780;
    // The scroll bar's width is set aside even when no bar shows, so it cannot cover the cards.
    // With a bar of 16, the cards are 780 - 16 - 32 = 732 wide.
    const int cw = largura - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 32;
    miolo->setFixedSize(largura - style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                        AlturaDaListaDeNovidades(static_cast<int>(FNovas.size())));
    lblVazio = Rotulo(miolo, QStringLiteral("Nenhuma novidade nesta versão."), QRect(24, 24, 400, 20), FonteDoTexto(12),
                      QStringLiteral("#6C757D"));
    lblVazio->setVisible(FNovas.isEmpty());
    for (int i = 0; i < FNovas.size(); ++i) {
        const TNovidadeMenu& n = FNovas[i];
        auto* card = new TPainelBS(miolo);
        card->SetRaio(10);
        card->SetCorFundo(clBranco);
        card->SetCorBorda(0xDEE5E6);
        card->SetCorAtras(kFundo);
        card->setGeometry(16, 16 + i * 134, cw, 122);
        Rotulo(card, n.Titulo, QRect(16, 12, cw - 300, 22), FonteDoTextoEmPontos(11, true));
        if (n.Feitio == TFeitioRelatorio::frPainel) {
            auto* p = Rotulo(card, QStringLiteral("painel interativo"), QRect(cw - 290, 15, 130, 18),
                             FonteDoTexto(12, true), QStringLiteral("#0D6EFD"));
            p->setAlignment(Qt::AlignRight);
        }
        // Stops short of the button: with cards 732 wide the text ends at 588 and "Abrir" starts
        // at 602.
        Rotulo(card, n.Onde, QRect(16, 36, cw - 160, 18), FonteDoTexto(12), QStringLiteral("#6C757D"));
        Rotulo(card, n.Resumo, QRect(16, 58, cw - 160, 54), FonteDoTexto(12))->setWordWrap(true);
        auto* abrir = new TBotaoBS(card);
        abrir->SetCaption(QStringLiteral("Abrir"));
        abrir->SetEstilo(ebInfo);
        abrir->setGeometry(cw - 130, 40, 112, 40);
        abrir->setProperty("indice", i);
        // The item is captured by value, so the handler does not rely on the loop's reference. It
        // is stored before accept because the caller reads it once exec returns.
        connect(abrir, &TBotaoBS::clicked, this, [this, item = n.Item] {
            FEscolhido = item;
            accept();
        });
    }
    sbLista->setWidget(miolo);
    layout->addWidget(sbLista, 1);
    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(kRodape);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QString(), [this] { reject(); }, fnSair);
    layout->addWidget(rodape);
    const int lista = AlturaDaListaDeNovidades(static_cast<int>(FNovas.size()));
    // Three entries give 434 + 65 + 64 = 563. Four would need 697, so the window stops at 660 and
    // the list scrolls.
    resize(largura, std::min(lista + kCabecalho + kRodape, 660));
}

// Looks only inside the list, which leaves the footer button out; another TBotaoBS added to a card
// would be returned as well.
QList<TBotaoBS*> TFormNovidades::BotoesAbrir() const { return sbLista->widget()->findChildren<TBotaoBS*>(); }
QString TFormNovidades::Titulo() const { return pnCabecalho->Titulo(); }

void TFormNovidades::wheelEvent(QWheelEvent* e) {
    QScrollBar* b = sbLista->verticalScrollBar();
    // A standard wheel notch is 120 and moves the list 48 pixels. Turning up gives a positive
    // delta, hence the subtraction, and setValue keeps the result within the bar's range.
    b->setValue(b->value() - e->angleDelta().y() / 120 * 48);
    e->accept();
}

void MostrarNovidadesDaVersao(QWidget* dono) {
    TFormNovidades form(dono);
    // Only an "Abrir" button accepts, so closing with Escape or the footer opens nothing.
    if (form.exec() == QDialog::Accepted) AbrirNovidadeEscolhida(form.Escolhido(), dono);
}

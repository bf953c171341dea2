/*
 * Draws two selectors, a horizontal tab strip and a vertical stack of rows, and lets each switch
 * the pages of a QTabWidget whose own tab bar it hides. Clicks, and in the stack keys too, become
 * an index that goes through SetIndice, the one place that rejects bad values, turns the page and
 * emits OnTrocar. The free functions at the top translate between mouse positions and items, and
 * painting has to follow the same measures or clicks would land on the wrong item. Replacing the
 * items may move the index back to 0 without emitting OnTrocar.
 */
#include "ui/kit/Abas.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>

// Adds up the widths until a right edge passes x; the edge itself belongs to the next tab. With an
// indent of 10 and widths 50 and 60 the edges are 60 and 120: x = 59 is tab 0, x = 60 is tab 1,
// and x = 120 is past the end and gives -1.
int AbaNoPonto(const QList<int>& larguras, int recuo, int x) {
    int direita = recuo;
    for (int i = 0; i < larguras.size(); ++i) {
        direita += larguras[i];
        if (direita > x) return i;
    }
    return -1;
}

// Rows repeat every 36 pixels, and the last 2 of each step are a gap that hits nothing. With a
// header, y = 70 gives d = 38, row 1, while y = 66 gives d = 34, the gap, and -1.
int FilaDaPilhaEm(int y, bool temCabecalho, int quantidade) {
    const int d = y - (temCabecalho ? 32 : 8);
    // Negative distances must leave here, since integer division would round -5 / 36 to row 0.
    if (d < 0 || d % 36 > 33) return -1;
    return d / 36 < quantidade ? d / 36 : -1;
}

// Uses the same start (32 or 8) and step of 36 as FilaDaPilhaEm; change them together. Row 2 under
// a header in a width of 190 runs from (8, 104) to (182, 138).
QRect RetanguloDaFilaDaPilha(int i, bool temCabecalho, int largura) {
    const int topo = (temCabecalho ? 32 : 8) + 36 * i;
    return QRect(QPoint(8, topo), QPoint(largura - 8, topo + 34));
}

// ---- Tab strip ---------------------------------------------------------

TAbasBS::TAbasBS(QWidget* pai) : QWidget(pai) {
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    // Without tracking, move events come only while a button is held and the hover would not
    // follow the mouse.
    setMouseTracking(true);
    setFont(FonteDoTexto(13));
    VisivelComoNoForm(this);
}

void TAbasBS::SetItens(const QStringList& itens) {
    m_itens = itens;
    if (m_indice < 0 || m_indice >= m_itens.size()) m_indice = 0;
    update();
}

void TAbasBS::Adicionar(const QString& texto) {
    m_itens.append(texto);
    update();
}

// An index out of range is ignored, including the -1 of a click outside the tabs, and so is the
// current one, so OnTrocar fires only for a real change.
void TAbasBS::SetIndice(int n) {
    if (n < 0 || n >= m_itens.size() || n == m_indice) return;
    // The index is stored before the page turns: currentChanged then comes back with n == m_indice
    // and its handler does nothing.
    m_indice = n;
    update();
    // A strip may have more tabs than there are pages; the extra ones only move the mark and emit
    // OnTrocar.
    if (m_paginas && n < m_paginas->count()) m_paginas->setCurrentIndex(n);
    emit OnTrocar();
}

// These setters differ only in name, member and type; setting the present value again costs no
// repaint.
#define ARERAV_SETTER(Nome, membro, Tipo) \
    void TAbasBS::Set##Nome(Tipo v) {     \
        if (v == membro) return;          \
        membro = v;                       \
        update();                         \
    }
ARERAV_SETTER(Estilo, m_estilo, TEstiloAbas)
ARERAV_SETTER(CorRealce, m_corRealce, TCor)
ARERAV_SETTER(Recuo, m_recuo, int)
ARERAV_SETTER(Cor, m_cor, TCor)
#undef ARERAV_SETTER

void TAbasBS::SetPageControl(QTabWidget* pc) {
    // Drops the handler connected below, so the former pages no longer move the strip and setting
    // the same ones twice does not connect twice.
    if (m_paginas) m_paginas->disconnect(this);
    m_paginas = pc;
    if (!pc) return;
    Sincronizar();
    // A window that shows a page by itself (Enter walking into the next tab)
    // moves the strip with it, so the strip always names the page shown.
    connect(pc, &QTabWidget::currentChanged, this, [this](int n) {
        // The strip follows without emitting OnTrocar, which is left to changes made through
        // SetIndice.
        if (n < 0 || n >= m_itens.size() || n == m_indice) return;
        m_indice = n;
        update();
    });
}

// Needs m_paginas to be set. The titles are copied, so a tab added or renamed later shows only
// after another call. The strip's index rules: the pages are moved to it, not the other way round.
void TAbasBS::Sincronizar() {
    QStringList titulos;
    for (int i = 0; i < m_paginas->count(); ++i) titulos << m_paginas->tabText(i);
    m_itens = titulos;
    if (m_indice < 0 || m_indice >= m_itens.size()) m_indice = 0;
    m_paginas->tabBar()->hide();
    if (m_indice < m_paginas->count()) m_paginas->setCurrentIndex(m_indice);
    update();
}

// Measured in bold even for inactive tabs, so the tabs do not shift when the selection, and with
// it the bold, moves. The text is centred, so the 32 extra pixels leave 16 on each side.
QList<int> TAbasBS::Larguras() const {
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    QList<int> l;
    for (const QString& t : m_itens) l << fm.horizontalAdvance(t) + 32;
    return l;
}

int TAbasBS::LarguraTotal() const {
    int total = 0;
    for (int w : Larguras()) total += w;
    return total;
}

void TAbasBS::mouseMoveEvent(QMouseEvent* e) {
    const int s = AbaNoPonto(Larguras(), m_recuo, int(e->position().x()));
    // Repaints only when the mouse enters another tab, not at every move.
    if (s != m_sobre) {
        m_sobre = s;
        update();
    }
}

void TAbasBS::leaveEvent(QEvent*) {
    m_sobre = -1;
    update();
}

void TAbasBS::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) SetIndice(AbaNoPonto(Larguras(), m_recuo, int(e->position().x())));
}

void TAbasBS::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QCor(m_cor));
    const int h = height();
    const QList<int> larguras = Larguras();
    // Drawn before the tabs, because the active card has to cover its part of this line.
    if (m_estilo == eaSublinha || m_estilo == eaCartao) p.fillRect(QRect(0, h - 1, width(), 1), QCor(Neutro::Linha));
    if (m_estilo == eaSegmento)
        PintarRetanguloArredondado(p, QRect(QPoint(m_recuo, 2), QPoint(m_recuo + LarguraTotal(), h - 2)), 5, 1, 255,
                                   Neutro::Linha, Neutro::TrilhaSegmentada);
    // Starts at the indent and advances by the same widths AbaNoPonto receives, which keeps
    // drawing and clicks together.
    int x = m_recuo;
    for (int i = 0; i < m_itens.size(); ++i) {
        const int w = larguras[i];
        const bool ativa = i == m_indice;
        // The hover colour matters only for inactive tabs; each style replaces it for the active
        // one.
        TCor corTexto = i == m_sobre ? Neutro::TextoEscuro : Neutro::TextoApagado;
        switch (m_estilo) {
        case eaSublinha:
            if (ativa || i == m_sobre)
                p.fillRect(QRect(QPoint(x + 8, h - 3), QPoint(x + w - 8, h - 1)),
                           QCor(ativa ? m_corRealce : Neutro::Linha));
            if (ativa) corTexto = m_corRealce;
            break;
        case eaPilula:
            if (ativa) {
                PintarRetanguloArredondado(p, QRect(QPoint(x + 2, 3), QPoint(x + w - 2, h - 3)), 6, 1, 255, m_corRealce,
                                           m_corRealce);
                corTexto = CorDeTextoSobre(m_corRealce);
            }
            break;
        case eaPilulaSuave:
            if (ativa) {
                PintarRetanguloArredondado(p, QRect(QPoint(x + 2, 3), QPoint(x + w - 2, h - 3)), 6, 1, 255,
                                           AjustarTomDaCor(m_corRealce, -60), AjustarTomDaCor(m_corRealce, -82));
                corTexto = AjustarTomDaCor(m_corRealce, 25);
            }
            break;
        case eaCartao:
            if (ativa) {
                // The card reaches 5 pixels below the strip, so its bottom border and rounded
                // corners are cut off and it looks open downwards.
                PintarRetanguloArredondado(p, QRect(QPoint(x, 2), QPoint(x + w, h + 5)), 5, 1, 255, Neutro::Linha,
                                           clBranco);
                // Erases the base line under the active card; starting at x + 1 spares the card's
                // left border.
                p.fillRect(QRect(x + 1, h - 1, w - 1, 1), Qt::white);
                corTexto = Neutro::TextoEscuro;
            }
            break;
        case eaSegmento:
            if (ativa) {
                PintarRetanguloArredondado(p, QRect(QPoint(x + 3, 5), QPoint(x + w - 3, h - 5)), 6, 1, 255,
                                           Neutro::Linha, clBranco);
                corTexto = Neutro::TextoEscuro;
            }
            break;
        }
        QFont f = font();
        f.setBold(ativa);
        p.setFont(f);
        p.setPen(QCor(corTexto));
        // The underline takes the last 3 pixels, so that style centres its text in a height 4
        // pixels smaller.
        p.drawText(QRect(x, 0, w, m_estilo == eaSublinha ? h - 4 : h), Qt::AlignCenter, m_itens[i]);
        x += w;
    }
}

// ---- Stack of subjects -------------------------------------------------

TPilhaBS::TPilhaBS(QWidget* pai) : QWidget(pai) {
    resize(190, 320);
    setFont(FonteDoTexto(13));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    VisivelComoNoForm(this);
}

// Keeps the index valid after the items change; an empty list also leaves it at 0, so code that
// reads the item must check the list first.
void TPilhaBS::ItensMudaram() {
    if (m_indice < 0 || m_indice >= m_itens.size()) m_indice = 0;
    update();
}

void TPilhaBS::SetItens(const QList<TItemPilhaBS>& itens) {
    m_itens = itens;
    ItensMudaram();
}

void TPilhaBS::Adicionar(const TItemPilhaBS& item) {
    m_itens.append(item);
    ItensMudaram();
}

void TPilhaBS::SetIndice(int n) {
    if (n < 0 || n >= m_itens.size() || n == m_indice) return;
    // Stored before the page turns, so whoever reacts to the page change already finds the new
    // index.
    m_indice = n;
    update();
    if (m_paginas && n < m_paginas->count()) m_paginas->setCurrentIndex(n);
    emit OnTrocar();
}

void TPilhaBS::SetCabecalho(const QString& t) {
    m_cabecalho = t;
    update();
}

void TPilhaBS::SetCor(TCor c) {
    m_cor = c;
    update();
}

// Unlike the strip, the stack does not listen to the pages: a page changed elsewhere leaves the
// marked row where it was.
void TPilhaBS::SetPageControl(QTabWidget* pc) {
    m_paginas = pc;
    if (pc) {
        pc->tabBar()->hide();
        if (m_indice < pc->count()) pc->setCurrentIndex(m_indice);
    }
    update();
}

void TPilhaBS::mouseMoveEvent(QMouseEvent* e) {
    const int s = FilaDaPilhaEm(int(e->position().y()), !m_cabecalho.isEmpty(), int(m_itens.size()));
    if (s == m_sobre) return;
    // Only the row left and the row entered are repainted, with 3 pixels around them for the soft
    // edges. update() merely schedules the painting, so m_sobre may be set afterwards.
    for (int i : {m_sobre, s})
        if (i >= 0) update(RetanguloDaFilaDaPilha(i, !m_cabecalho.isEmpty(), width()).adjusted(-3, -3, 3, 3));
    m_sobre = s;
}

void TPilhaBS::leaveEvent(QEvent*) {
    m_sobre = -1;
    update();
}

void TPilhaBS::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Takes the focus so the arrow keys work after a click, unless the widget was set to refuse
    // it.
    if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus();
    SetIndice(FilaDaPilhaEm(int(e->position().y()), !m_cabecalho.isEmpty(), int(m_itens.size())));
}

void TPilhaBS::keyPressEvent(QKeyEvent* e) {
    // With no rows the keys go to the base class, which leaves them for the parent.
    if (m_itens.isEmpty()) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Home: SetIndice(0); return;
    case Qt::Key_End: SetIndice(int(m_itens.size()) - 1); return;
    // At the first row this asks for -1, and Down at the last for one past the end; SetIndice
    // ignores both, so the selection stops at the ends instead of wrapping.
    case Qt::Key_Up: SetIndice(m_indice - 1); return;
    case Qt::Key_Down: SetIndice(m_indice + 1); return;
    default: QWidget::keyPressEvent(e);
    }
}

bool TPilhaBS::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto h = static_cast<QHelpEvent*>(e);
        // Over a gap, or a row without a hint, the tip still showing is hidden. Passing the row's
        // rectangle to showText makes the tip vanish once the mouse leaves that row.
        const int i = FilaDaPilhaEm(h->pos().y(), !m_cabecalho.isEmpty(), int(m_itens.size()));
        if (i >= 0 && !m_itens[i].Dica.isEmpty())
            QToolTip::showText(h->globalPos(), m_itens[i].Dica, this,
                               RetanguloDaFilaDaPilha(i, !m_cabecalho.isEmpty(), width()));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void TPilhaBS::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole area is filled first because the rounded frame leaves the corners uncovered.
    p.fillRect(rect(), QCor(CorAtrasDoPai(this, parentWidget() ? DeQColor(parentWidget()->palette().color(QPalette::Window))
                                                                : clBranco)));
    PintarRetanguloArredondado(p, QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)), 7, 1, 255, Neutro::Linha,
                               m_cor);
    QFont menor = font();
    // setPixelSize needs a value above zero, hence the floor of 1.
    menor.setPixelSize(std::max(1, font().pixelSize() - 2));
    if (!m_cabecalho.isEmpty()) {
        QFont f = menor;
        f.setBold(true);
        p.setFont(f);
        p.setPen(QCor(Neutro::TextoApagado));
        const QRect r(QPoint(14, 8), QPoint(width() - 8, 28));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(m_cabecalho.toUpper(), Qt::ElideRight, r.width()));
    }
    for (int i = 0; i < m_itens.size(); ++i) {
        const QRect r = RetanguloDaFilaDaPilha(i, !m_cabecalho.isEmpty(), width());
        // Stops at the first row that would start in the last 8 pixels. At a height of 320 with a
        // header, row 7 starts at 284 and is drawn; row 8 would start at 320 and is not.
        if (r.top() >= height() - 8) break;
        const TItemPilhaBS& it = m_itens[i];
        const TCor c = it.Cor == cbNenhuma ? Neutro::Azul : CorDaPaleta(it.Cor);
        const bool ativa = i == m_indice;
        TCor corTexto = Neutro::TextoEscuro;
        if (ativa) {
            PintarRetanguloArredondado(p, r, 6, 1, 255, c, c);
            corTexto = CorDeTextoSobre(c);
        } else {
            // The hover fill comes before the colour square, which it would otherwise cover.
            if (i == m_sobre) PintarRetanguloArredondado(p, r, 6, 1, 255, clNenhuma, Neutro::Rodape);
            PintarRetanguloArredondado(p, QRect(r.left() + 10, r.top() + 12, 10, 10), 3, 1, 255, clNenhuma, c);
        }
        // The detail on the right is measured first and the title gets what is left. With the row
        // from 8 to 182 and a detail 30 wide, the limit is 182 - 10 - 30 - 6 = 136 and the title
        // has 136 - 8 - 28 = 100 pixels.
        int direita = r.right() - 10;
        if (!it.Detalhe.isEmpty()) {
            p.setFont(menor);
            p.setPen(QCor(ativa ? corTexto : Neutro::TextoApagado));
            const int w = p.fontMetrics().horizontalAdvance(it.Detalhe);
            p.drawText(QRect(r.right() - 10 - w, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignRight,
                       it.Detalhe);
            direita = r.right() - 10 - w - 6;
        }
        QFont f = font();
        f.setBold(ativa);
        p.setFont(f);
        p.setPen(QCor(corTexto));
        // In a very narrow stack the remainder turns negative; the floor of 0 keeps the rectangle
        // valid.
        const QRect t(r.left() + 28, r.top(), std::max(0, direita - r.left() - 28), r.height());
        p.drawText(t, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(it.Titulo, Qt::ElideRight, t.width()));
    }
}

/*
 * Paints a tab bar by hand and turns clicks on it into close requests. paintEvent records the
 * close rectangle of each page in m_fechar, and the mouse handlers test the pointer against that
 * list, so hit testing follows the last paint. A request goes from mouseReleaseEvent through
 * FecharClicado, which carries a page index, to the lambda in TTabCloseButton, which emits
 * OnCloseClick with the page widget.
 */
#include "ui/kit/AbasFechaveis.h"

#include "ui/kit/Tema.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

int PaginaDaAbaVisivel(const QList<bool>& visiveis, int n) {
    if (n < 0) return -1;
    // The short circuit makes n count down on visible pages only. With {true, false, true} and n =
    // 1, page 0 lowers n to 0, page 1 leaves it alone and page 2 is returned.
    for (int i = 0; i < visiveis.size(); ++i)
        if (visiveis[i] && n-- == 0) return i;
    return -1;
}

QRect RetanguloDoFechar(const QRect& aba) {
    // QRect::right() is the last pixel inside, hence the + 1. A tab at x 0, 100 wide and 28 high
    // gives x = 99 + 1 - 26 = 74 and y = (28 - 16) / 2 = 6.
    return QRect(aba.right() + 1 - 26, aba.top() + (aba.height() - 16) / 2, 16, 16);
}

QRect CaixaDoTituloDaAba(const QRect& aba, bool temFechar) {
    const int direita = temFechar ? RetanguloDoFechar(aba).left() - 3 : aba.right() + 1 - 10;
    // This QRect constructor takes the bottom right pixel as inclusive, hence direita - 1. A 100
    // pixel tab at x 0 gives a caption from 10 to 70 with a close button and from 10 to 89
    // without.
    return QRect(QPoint(aba.left() + 10, aba.top()), QPoint(direita - 1, aba.bottom()));
}

TBarraDeAbasBS::TBarraDeAbasBS(QTabWidget* dono) : QTabBar(dono), m_dono(dono) {
    // Without tracking, move events arrive only while a button is held, and the hover colours
    // would not follow the pointer.
    setMouseTracking(true);
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setFont(FonteDoTexto(12));
}

bool TBarraDeAbasBS::TemFechar(int pagina) const {
    // Relies on tab index and page index being the same, as QTabWidget keeps them. A page with no
    // "Tag" property reads as 0 and so gets a close button; an index without a page gets none.
    QWidget* w = m_dono->widget(pagina);
    return w && w->property("Tag").toInt() != TagAbaFixa;
}

QRect TBarraDeAbasBS::RetanguloDoFecharDa(int pagina) const {
    // The null QRect returned for a bad index, and stored for pages without a button, contains no
    // point, so callers can test it directly.
    return pagina >= 0 && pagina < m_fechar.size() ? m_fechar[pagina] : QRect();
}

QSize TBarraDeAbasBS::tabSizeHint(int index) const {
    const int texto = QFontMetrics(font()).horizontalAdvance(tabText(index).trimmed());
    // Must agree with CaixaDoTituloDaAba: 20 is its two margins of 10. With a close button, a 51
    // pixel text gives a 100 pixel tab, whose caption box is 61 wide, leaving 10 to spare.
    return QSize(texto + 20 + (TemFechar(index) ? 29 : 0), 28);
}

void TBarraDeAbasBS::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QCor(Neutro::Pagina));
    // Starts again with one null rectangle per page, so hidden tabs and pages that lost their
    // button keep no stale hit area.
    m_fechar = QList<QRect>(count());
    if (count() == 0) return;
    int base = 0;
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i)) base = std::max(base, tabRect(i).bottom());
    // All tabs are stretched down to the lowest bottom found above, so they end on one line even
    // if the style gives them different heights.
    p.setFont(font());
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i)) continue;
        QRect aba = tabRect(i);
        if (aba.isEmpty()) continue;
        aba.setBottom(base);
        const bool ativa = i == currentIndex(), quente = i == m_abaQuente;
        TCor borda = 0xCED4DA, face = Neutro::CampoDesabilitado, texto = 0x495057;
        if (ativa) borda = Neutro::Linha, face = clBranco, texto = Neutro::Azul;
        else if (quente) borda = Neutro::Linha, face = clBranco, texto = Neutro::TextoEscuro;
        // Top corners rounded, bottom open.
        const QRectF r = QRectF(aba).adjusted(0.5, 0.5, -0.5, 0.5);
        QPainterPath c;
        // The path is left open at the bottom: fillPath closes it implicitly for the face, while
        // drawPath strokes only the sides and the top. Each 12 by 12 arc box gives a corner radius
        // of 6.
        c.moveTo(r.left(), r.bottom());
        c.lineTo(r.left(), r.top() + 6);
        c.arcTo(QRectF(r.left(), r.top(), 12, 12), 180, -90);
        c.lineTo(r.right() - 6, r.top());
        c.arcTo(QRectF(r.right() - 12, r.top(), 12, 12), 90, -90);
        c.lineTo(r.right(), r.bottom());
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(c, QCor(face));
        p.setPen(QPen(QCor(borda), 1));
        p.drawPath(c);
        p.restore();
        const bool fechar = TemFechar(i);
        if (fechar) {
            const QRect x = RetanguloDoFechar(aba);
            // The pressed flag belongs to the whole bar, so it is shown only on the current tab,
            // the one whose button mouseReleaseEvent tests.
            const bool xQuente = i == m_xQuente || (ativa && m_fecharPressionado);
            if (xQuente) PintarCirculo(p, x.adjusted(0, 0, -1, -1), 0xF8D7DA, 255);
            const QPointF ct = QRectF(x).center();
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QCor(xQuente ? 0xDC3545 : Neutro::TextoApagado), 1.6));
            p.drawLine(QPointF(ct.x() - 4, ct.y() + 4), QPointF(ct.x() + 4, ct.y() - 4));
            p.drawLine(QPointF(ct.x() + 4, ct.y() + 4), QPointF(ct.x() - 4, ct.y() - 4));
            p.restore();
            m_fechar[i] = x;
        }
        const QRect caixa = CaixaDoTituloDaAba(aba, fechar);
        p.setPen(QCor(texto));
        QString t = tabText(i);
        while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
        p.drawText(caixa, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(t, Qt::ElideRight, caixa.width()));
    }
}

void TBarraDeAbasBS::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const int quente = tabAt(pos);
    int x = -1;
    for (int i = 0; i < m_fechar.size() && x < 0; ++i)
        if (m_fechar[i].contains(pos)) x = i;
    bool mudou = quente != m_abaQuente || x != m_xQuente;
    m_abaQuente = quente;
    m_xQuente = x;
    // While the left button is held, the pressed look follows the pointer on and off the current
    // tab's close button.
    if ((e->buttons() & Qt::LeftButton) && currentIndex() >= 0) {
        const bool pressionado = RetanguloDoFecharDa(currentIndex()).contains(pos);
        mudou = mudou || pressionado != m_fecharPressionado;
        m_fecharPressionado = pressionado;
    }
    if (mudou) update();
    QTabBar::mouseMoveEvent(e);
}

void TBarraDeAbasBS::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        // Runs first so that the base class can make the clicked tab current before the pressed
        // look is painted on the current tab.
        QTabBar::mousePressEvent(e);
        for (const QRect& r : m_fechar)
            if (r.contains(pos)) {
                m_fecharPressionado = true;
                update();
            }
        return;
    }
    if (e->button() == Qt::RightButton || e->button() == Qt::MiddleButton) {
        const int i = tabAt(pos);
        // mouseReleaseEvent emits for the current tab, so a middle click on another tab has to
        // select it here first.
        if (i >= 0 && i != currentIndex()) setCurrentIndex(i);
        return;
    }
    QTabBar::mousePressEvent(e);
}

void TBarraDeAbasBS::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // Read before the base class handles the release, so the rectangle test and the signal use the
    // same page.
    const int ativa = currentIndex();
    if (e->button() == Qt::LeftButton) {
        QTabBar::mouseReleaseEvent(e);
        const bool fechar = ativa >= 0 && RetanguloDoFecharDa(ativa).contains(pos);
        m_fecharPressionado = false;
        update();
        // Emitted last, once the pressed state is cleared, because a slot may remove the page and
        // shift the indexes.
        if (fechar) emit FecharClicado(ativa);
        return;
    }
    if (e->button() == Qt::MiddleButton && ativa >= 0) {
        update();
        emit FecharClicado(ativa);
        return;
    }
    QTabBar::mouseReleaseEvent(e);
}

void TBarraDeAbasBS::leaveEvent(QEvent* e) {
    m_fecharPressionado = false;
    m_abaQuente = m_xQuente = -1;
    update();
    QTabBar::leaveEvent(e);
}

TPageControlEx::TPageControlEx(QWidget* pai) : QTabWidget(pai) {}

TTabCloseButton::TTabCloseButton(QWidget* pai) : TPageControlEx(pai) {
    m_barra = new TBarraDeAbasBS(this);
    // The bar has to be installed before any page is added, as QTabWidget requires, so this
    // belongs in the constructor.
    setTabBar(m_barra);
    setDocumentMode(true);
    connect(m_barra, &TBarraDeAbasBS::FecharClicado, this, [this](int i) {
        if (QWidget* w = widget(i)) emit OnCloseClick(w);
    });
}

/*
 * Draws a tip balloon and places it above a control. Medir turns a text into a window size, Lugar
 * puts that size above an area in screen coordinates, and ActivateHint keeps the text, fits the
 * rectangle to a monitor and shows the window, whose paintEvent hands over to Pintar. The margins
 * in Medir and Pintar describe the same layout and must change together. MostrarSobre runs the
 * whole path on one shared instance held in g_dica.
 */
#include "ui/kit/Dica.h"

#include "ui/kit/Tema.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {
// Traced clockwise from the top left, with corner arcs of radius 7. The pointer is 16 wide and
// reaches 8 below the rectangle, so the path is taller than the body passed in.
QPainterPath Contorno(const QRectF& corpo) {
    const double l = corpo.left(), t = corpo.top(), r = corpo.right(), b = corpo.bottom(), w = corpo.width();
    QPainterPath c;
    c.moveTo(l + 7, t);
    c.lineTo(r - 7, t);
    c.arcTo(QRectF(r - 14, t, 14, 14), 90, -90);
    c.lineTo(r, b - 7);
    c.arcTo(QRectF(r - 14, b - 14, 14, 14), 0, -90);
    c.lineTo(l + (w + 16) / 2, b);
    c.lineTo(l + w / 2, b + 8);
    c.lineTo(l + (w - 16) / 2, b);
    c.lineTo(l + 7, b);
    c.arcTo(QRectF(l, b - 14, 14, 14), 270, -90);
    c.lineTo(l, t + 7);
    c.arcTo(QRectF(l, t, 14, 14), 180, -90);
    c.closeSubpath();
    return c;
}

// Goes back to null when the balloon is destroyed, and MostrarSobre then makes a new one.
QPointer<TDicaBS> g_dica;
}

TDicaBS::TDicaBS(QWidget* pai) : QWidget(pai, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFont TDicaBS::Fonte() { return FonteDoTexto(12); }

QSize TDicaBS::Medir(const QString& dica) {
    const QRect t = QFontMetrics(Fonte()).boundingRect(QRect(0, 0, 340, 100000), Qt::TextWordWrap, dica);
    // The outer 12 is the 6-pixel shadow margin on both sides. A text measuring 100 x 15 gives a
    // window of 138 x 49.
    return QSize(std::max(t.width() + 26, 44) + 12, t.height() + 22 + 12);
}

QRect TDicaBS::Lugar(const QWidget* ctrl, const QString& dica) { return Lugar(ctrl, ctrl->rect(), dica); }

QRect TDicaBS::Lugar(const QWidget* ctrl, const QRect& area, const QString& dica) {
    const QSize s = Medir(dica);
    const int x = area.left() + (area.width() - s.width()) / 2;
    // The pointer's tip is painted 6 pixels above the window's bottom, so with this 4-pixel
    // overlap it ends 2 pixels above the area.
    const int y = area.top() + 4 - s.height();
    return QRect(ctrl->mapToGlobal(QPoint(x, y)), s);
}

QRect TDicaBS::AjustarAoMonitor(QRect r, const QRect& m) {
    const QRect pedido = r;
    // Shrinking comes before moving, so pulling in the right edge cannot leave the left one
    // outside for good.
    r.setWidth(std::min(r.width(), m.width()));
    r.setHeight(std::min(r.height(), m.height()));
    if (r.bottom() > m.bottom()) r.moveBottom(m.bottom());
    if (r.right() > m.right()) r.moveRight(m.right());
    if (r.left() < m.left()) r.moveLeft(m.left());
    if (pedido.bottom() < m.top()) r.moveTop(m.top());
    return r;
}

void TDicaBS::Pintar(QPainter& p, const QRect& area, const QString& texto) {
    p.save();
    p.translate(area.topLeft());
    p.setRenderHint(QPainter::Antialiasing, true);
    const int w = area.width(), h = area.height();
    const QRectF corpo(6, 6, w - 12, h - 20);
    // Six faint fills, each one pixel smaller, add up towards the body, so the shadow fades
    // outwards; the extra pixel in y drops it slightly.
    for (int d = 6; d >= 1; --d) p.fillPath(Contorno(corpo.adjusted(-d, -d + 1, d, d + 1)), QColor(0, 0, 0, 9));
    const QPainterPath c = Contorno(corpo);
    p.fillPath(c, Qt::white);
    p.setPen(QPen(QCor(Neutro::TextoApagado), 1));
    p.drawPath(c);
    p.setFont(Fonte());
    p.setPen(QCor(Neutro::TextoEscuro));
    p.drawText(corpo.adjusted(11, 7, -11, -7), Qt::AlignCenter | Qt::TextWordWrap, texto);
    p.restore();
}

QRect TDicaBS::CalcHintRect(int, const QString& dica) const { return QRect(QPoint(0, 0), Medir(dica)); }

void TDicaBS::ActivateHint(const QRect& r, const QString& dica) {
    m_texto = dica;
    QScreen* tela = QGuiApplication::screenAt(r.topLeft());
    // screenAt gives null for a corner that lies on no screen, for instance above the top one.
    if (!tela) tela = QGuiApplication::primaryScreen();
    setGeometry(tela ? AjustarAoMonitor(r, tela->geometry()) : r);
    show();
    raise();
    update();
}

TDicaBS* TDicaBS::MostrarSobre(const QWidget* ctrl, const QString& dica, int ms) {
    if (!g_dica) g_dica = new TDicaBS();
    g_dica->ActivateHint(Lugar(ctrl, dica), dica);
    QPointer<TDicaBS> d = g_dica;
    // The balloon is the timer's context, so the call is dropped if it is destroyed first.
    QTimer::singleShot(ms, d, [d] {
        if (d) d->hide();
    });
    return g_dica;
}

void TDicaBS::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Pintar(p, rect(), m_texto);
}

/*
 * Works out the home area's card grid and paints the cards. Each card stacks caption and value
 * labels through Valor, BaseDosRotulos reports how far down they reach, and ArranjarCards turns
 * those depths into rectangles. Labels must therefore be added before a card is measured. A click
 * leaves the card through AoClicar with its item name.
 */
#include "app/mainwindow/PainelCards.h"

#include "ui/shell/TDI.h"

#include <QLabel>
#include <QMouseEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

TArranjoCards ArranjarCards(const QList<int>& alturas, int larguraLogo) {
    TArranjoCards r;
    int y = 24;
    int fundo = 0;
    for (int inicio = 0; inicio < alturas.size(); inicio += 3) {
        int altura = 0;
        // The row's height has to be known before its cards are placed. Depths 60, 100 and 80 give
        // max(77, 100) + 16 = 116, so the row spans y = 24 to 140 and the next starts at 156.
        for (int i = inicio; i < qMin(inicio + 3, int(alturas.size())); ++i) altura = qMax(altura, qMax(alturas[i], 77) + 16);
        for (int i = inicio; i < qMin(inicio + 3, int(alturas.size())); ++i) r.Cards << QRect(24 + 306 * (i % 3), y, 290, altura);
        fundo = y + altura;
        y = fundo + 16;
    }
    const int colunas = qMin(int(alturas.size()), 3);
    // colunas * 306 + 8 is the right edge of the last column: for three, 24 + 2 * 306 + 290 = 926.
    // Without cards only the left margin counts.
    const int largura = (colunas == 0 ? 24 : colunas * 306 + 8) + larguraLogo + 16;
    r.Area = QSize(largura, qMax(fundo + 24, 200));
    return r;
}

TCardInicio::TCardInicio(const QString& painel, const QString& titulo, QWidget* pai, const QString& item, const QString& glifo, TCor cor)
    : QFrame(pai), m_item(item), m_glifo(glifo), m_cor(cor) {
    setObjectName(painel);
    setCursor(Qt::PointingHandCursor);
    auto* t = new QLabel(titulo, this);
    t->setFont(FonteDoTexto(16, true));
    t->setStyleSheet(QStringLiteral("color: #212529; background: transparent;"));
    t->setGeometry(16, 10, 200, 22);
    m_linha = 40;
}

QLabel* TCardInicio::Valor(const QString& nome, const QString& legenda) {
    auto* l = new QLabel(legenda, this);
    l->setFont(FonteDoTexto(11));
    l->setStyleSheet(QStringLiteral("color: #6C757D; background: transparent;"));
    // The first pair has its caption at y = 40 and its value at 37, the next pair 22 lower.
    // Reusing a name makes Rotulo return the newer label.
    l->setGeometry(16, m_linha, 120, 16);
    auto* v = new QLabel(QStringLiteral("0000"), this);
    v->setObjectName(nome);
    v->setFont(FonteDoTexto(16, true));
    v->setStyleSheet(QStringLiteral("color: #212529; background: transparent;"));
    v->setGeometry(140, m_linha - 3, 130, 20);
    m_linha += 22;
    m_valores.insert(nome, v);
    return v;
}

int TCardInicio::BaseDosRotulos() const {
    int base = 0;
    // bottom() is the last row inside a rectangle, so 1 is added: a single value label, 20 high
    // from y = 37, gives 57.
    for (const QLabel* l : findChildren<QLabel*>()) base = qMax(base, l->geometry().bottom() + 1);
    return base;
}

void TCardInicio::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath borda;
    borda.addRoundedRect(rect(), 20, 20);
    // Clipping to the rounded outline makes the accent stripe follow the corners.
    p.setClipPath(borda);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, 4, height()), QColor::fromRgb(m_cor));
    if (!m_glifo.isEmpty() && TemIconesERP())
        DesenharIconeERP(p, QRect(width() - 66, 6, 50, 40), m_glifo, 217, 32, QColor::fromRgb(m_cor));
}

void TCardInicio::SetEmBreve(bool emBreve) {
    // Qt delivers no mouse events to a disabled widget, so AoClicar is not reached.
    setEnabled(!emBreve);
    setCursor(emBreve ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setToolTip(emBreve ? QStringLiteral("Disponível em breve") : QString());
    if (emBreve && !graphicsEffect()) {
        auto* esmaecer = new QGraphicsOpacityEffect(this);
        esmaecer->setOpacity(0.45);
        setGraphicsEffect(esmaecer);
    } else if (!emBreve) {
        // Removing the effect also deletes it, so a later call can create a new one.
        setGraphicsEffect(nullptr);
    }
}

void TCardInicio::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && AoClicar) AoClicar(m_item);
    QFrame::mouseReleaseEvent(e);
}

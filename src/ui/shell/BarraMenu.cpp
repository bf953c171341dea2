/*
 * Draws a menu bar and its drop-downs from a list of actions, using its own windows instead of
 * platform menus. The bar owns one root drop-down, reused as the pointer moves from entry to
 * entry, and each drop-down holds at most one side drop-down, forming a chain. Closing runs from
 * the bar down that chain, and a leaf click closes it all before the action is triggered. Rows
 * must be filled before a drop-down is placed, because filling computes its size.
 */
#include "ui/shell/BarraMenu.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>

// A single mark is dropped, also at the end of the text.
QString SemAtalho(const QString& texto) {
    QString r;
    for (int i = 0; i < texto.size(); ++i) {
        if (texto[i] == '&') {
            // The second mark of a pair is skipped here so that it cannot begin another pair:
            // "&&&x" becomes "&x".
            if (i + 1 < texto.size() && texto[i + 1] == '&') r += QLatin1Char('&'), ++i;
            continue;
        }
        r += texto[i];
    }
    return r;
}

QList<QAction*> SubItens(const QAction* item) {
    return item && item->menu() ? item->menu()->actions() : QList<QAction*>();
}

namespace {
bool EhSeparador(const QAction* a) { return a->isSeparator() || a->text() == QLatin1String("-"); }
// An item whose menu is empty counts as a leaf and is triggered when clicked.
bool TemSubItens(const QAction* a) { return !SubItens(a).isEmpty(); }
// A point outside every screen falls back to the primary one, and with no screen at all to a fixed
// rectangle, so placement always has an area to work with.
QRect AreaDe(QPoint p) {
    QScreen* s = QGuiApplication::screenAt(p);
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1920, 1080);
}
QFont FonteDaBarra() { return FonteDoTexto(12); }
}

// Item, separator, item get Y 6, 34 and 43, and the total is 71 + 6 = 77. An empty list gives
// total 12 and width 200.
QList<TFilaSuspenso> FilasDoSuspenso(const QList<QAction*>& itens, const std::function<int(const QString&)>& medir,
                                     int& total, int& largura) {
    QList<TFilaSuspenso> filas;
    int maior = 0;
    for (QAction* a : itens) {
        if (!a->isVisible()) continue;
        if (EhSeparador(a)) {
            // Hidden items were skipped before this test, so separators around a hidden group
            // collapse into one.
            if (filas.isEmpty() || !filas.last().Menu) continue;
            filas.append({nullptr, 0, 9});
        } else {
            filas.append({a, 0, 28});
            maior = std::max(maior, medir(SemAtalho(a->text())));
        }
    }
    // One removal is enough, since two separators never stand in a row.
    if (!filas.isEmpty() && !filas.last().Menu) filas.removeLast();
    int y = 6;
    for (TFilaSuspenso& f : filas) {
        f.Y = y;
        y += f.Alt;
    }
    total = y + 6;
    // The painted text area is the width less 37, which leaves 9 spare pixels beside the longest
    // caption until the 430 limit takes effect.
    largura = std::clamp(maior + 46, 200, 430);
    return filas;
}

QRect LugarDoMenuSuspenso(QPoint ponto, int largura, int total, const QRect& area) {
    // A list taller than the area is cut to it with 8 pixels left at top and bottom; the wheel
    // then reaches the rest.
    const int h = std::min(total, area.height() - 16);
    int x = ponto.x(), y = ponto.y();
    const int base = area.y() + area.height(), direita = area.x() + area.width();
    // In an area from 0 to 1080, a 300-pixel drop-down wanted at y = 900 moves up to 772.
    if (y + h > base - 8) y = base - 8 - h;
    if (x + largura > direita - 2) x = direita - 2 - largura;
    // Applied last, so the left edge wins when the width does not fit between both margins.
    x = std::max(x, area.x() + 2);
    return QRect(x, y, largura, h);
}

QRect LugarDoSuspensoLateral(const QRect& pai, int topoFila, int largura, int altura, const QRect& area) {
    // QRect::right() is the last pixel inside, hence the + 1; the 4 makes the child overlap its
    // parent, leaving no gap for the pointer to cross.
    int x = pai.right() + 1 - 4;
    if (x + largura > area.x() + area.width()) x = pai.left() + 4 - largura;
    // The 6 is the padding above the first row, so that row lines up with the parent row it
    // belongs to.
    return LugarDoMenuSuspenso(QPoint(x, topoFila - 6), largura, altura, area).translated(0, 0);
}

// Hidden items keep an entry with width 0, so an index here is also the index in the source list.
// Captions of 40 and 50 pixels give X 6, width 62, then X 70.
QList<TEntradaBarra> EntradasDaBarra(const QList<QAction*>& itens, const std::function<int(const QString&)>& medir) {
    QList<TEntradaBarra> r;
    int x = 6;
    for (QAction* a : itens) {
        TEntradaBarra e;
        e.Menu = a;
        e.X = x;
        if (a->isVisible()) {
            e.Larg = medir(SemAtalho(a->text())) + 22;
            x += e.Larg + 2;
        }
        r.append(e);
    }
    return r;
}

// ---- Drop-down ---------------------------------------------------------

TMenuSuspenso::TMenuSuspenso(TBarraMenu* barra, int nivel)
    : QWidget(barra->window(), Qt::Tool | Qt::FramelessWindowHint |
                                   (nivel > 0 ? Qt::WindowDoesNotAcceptFocus : Qt::WindowFlags())),
      m_barra(barra), m_nivel(nivel) {
    // Only level 0 may take the focus. Side levels are shown without activation so that the root
    // stays the active window and keeps receiving the keys.
    setAttribute(Qt::WA_ShowWithoutActivating, nivel > 0);
    setMouseTracking(true);
    setFocusPolicy(nivel == 0 ? Qt::StrongFocus : Qt::NoFocus);
    setFont(FonteDaBarra());
    m_timerVoo.setSingleShot(true);
    m_timerVoo.setInterval(280);
    connect(&m_timerVoo, &QTimer::timeout, this, &TMenuSuspenso::ExecutarVoo);
}

TMenuSuspenso* TMenuSuspenso::CriarSuspenso(TBarraMenu* barra, int nivel) { return new TMenuSuspenso(barra, nivel); }

// Readies the root for another bar entry without closing its window. The timer stops first, since
// a pending row index would refer to the old rows.
void TMenuSuspenso::Reiniciar() {
    m_timerVoo.stop();
    // In m_vooPara, -2 means nothing is pending, -1 that the side drop-down is to close, and 0 or
    // more is the row to open.
    m_vooPara = -2;
    FecharLateral();
    m_quente = -1;
    m_desloc = 0;
}

void TMenuSuspenso::Preencher(QAction* item) {
    const QFontMetrics fm(font());
    m_linhas = FilasDoSuspenso(SubItens(item), [&](const QString& t) { return fm.horizontalAdvance(t); }, m_total,
                               m_larg);
}

// Uses the size left by Preencher, so that call comes first.
void TMenuSuspenso::MostrarEm(QPoint ponto) {
    setGeometry(LugarDoMenuSuspenso(ponto, m_larg, m_total, AreaDe(ponto)));
    show();
    raise();
    if (m_nivel == 0) {
        // The root must become active, because losing that activation is what tells changeEvent to
        // close the chain.
        activateWindow();
        setFocus();
    }
    update();
}

void TMenuSuspenso::Fechar() {
    FecharLateral();
    m_timerVoo.stop();
    hide();
    // Deletion is deferred because this can run inside the drop-down's own mouse or key handler.
    deleteLater();
}

// Takes y in window coordinates and undoes the scroll. Separators and the padding give -1, so
// callers treat them as no row.
int TMenuSuspenso::FilaEm(int y) const {
    for (int i = 0; i < m_linhas.size(); ++i) {
        const int topo = m_linhas[i].Y - m_desloc;
        if (y >= topo && y < topo + m_linhas[i].Alt) return m_linhas[i].Menu ? i : -1;
    }
    return -1;
}

void TMenuSuspenso::Agendar(int alvo) {
    // Further moves over the same row must not restart the countdown, or a slowly moving pointer
    // would never open it.
    if (alvo == m_vooPara && m_timerVoo.isActive()) return;
    m_vooPara = alvo;
    m_timerVoo.start();
}

void TMenuSuspenso::ExecutarVoo() {
    m_timerVoo.stop();
    const int alvo = m_vooPara;
    m_vooPara = -2;
    if (alvo == -1) FecharLateral();
    else if (alvo >= 0) AbrirLateral(alvo);
}

void TMenuSuspenso::FecharLateral() {
    if (m_filho) m_filho->Fechar();
    // Cleared by hand, as the guarded pointer turns null only once the deferred deletion has run.
    m_filho = nullptr;
    m_abertoEm = -1;
    update();
}

void TMenuSuspenso::AbrirLateral(int fila) {
    // Closing comes before the checks, so an invalid row also leaves no side drop-down open.
    FecharLateral();
    if (fila < 0 || fila >= m_linhas.size() || !m_linhas[fila].Menu) return;
    TMenuSuspenso* filho = CriarSuspenso(m_barra, m_nivel + 1);
    filho->SetIdxBarra(m_idxBarra);
    filho->Preencher(m_linhas[fila].Menu);
    // A submenu whose items are all hidden yields no rows; the child is dropped unseen and no row
    // is marked as open.
    if (filho->m_linhas.isEmpty()) {
        filho->deleteLater();
        return;
    }
    const QRect pai = geometry();
    const int topoFila = pai.top() + m_linhas[fila].Y - m_desloc;
    filho->setGeometry(LugarDoSuspensoLateral(pai, topoFila, filho->m_larg, filho->m_total, AreaDe(pai.topRight())));
    filho->show();
    m_filho = filho;
    m_abertoEm = fila;
    update();
}

void TMenuSuspenso::EscolherFila(int fila) {
    if (fila < 0 || fila >= m_linhas.size() || !m_linhas[fila].Menu || !m_linhas[fila].Menu->isEnabled()) return;
    QAction* item = m_linhas[fila].Menu;
    if (TemSubItens(item)) {
        // The click acts at once, so a pending hover change is cancelled; otherwise it could
        // reopen the row just closed.
        m_timerVoo.stop();
        m_vooPara = -2;
        if (m_abertoEm == fila) FecharLateral();
        else AbrirLateral(fila);
        return;
    }
    // The chain closes before the action runs, so whatever the action opens does not appear
    // beneath a drop-down. Nothing after this point uses the members.
    m_barra->FecharTudo();
    TBarraMenu::Clicar(item);
}

void TMenuSuspenso::mouseMoveEvent(QMouseEvent* e) {
    const int fila = FilaEm(int(e->position().y()));
    if (fila != m_quente) {
        m_quente = fila;
        update();
    }
    if (fila < 0) return;
    QAction* item = m_linhas[fila].Menu;
    if (item->isEnabled() && TemSubItens(item)) {
        // Coming back to the open row cancels a close or switch scheduled while crossing its
        // neighbours.
        if (m_abertoEm == fila) {
            m_timerVoo.stop();
            m_vooPara = -2;
        } else {
            Agendar(fila);
        }
    } else if (!TemSubItens(item) && m_filho) {
        Agendar(-1);
    }
}

void TMenuSuspenso::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) EscolherFila(FilaEm(int(e->position().y())));
}

// Moving into the side drop-down also leaves this window, so the pending change is dropped and the
// child stays open.
void TMenuSuspenso::leaveEvent(QEvent*) {
    m_timerVoo.stop();
    m_vooPara = -2;
    m_quente = -1;
    update();
}

void TMenuSuspenso::wheelEvent(QWheelEvent* e) {
    const int maximo = std::max(0, m_total - height());
    // One wheel notch of 120 units scrolls 56 pixels, two rows. The upper limit is 0 when
    // everything fits, which pins the offset at the top.
    m_desloc = std::clamp(m_desloc - e->angleDelta().y() / 120 * 56, 0, maximo);
    update();
}

void TMenuSuspenso::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) m_barra->FecharTudo();
    else QWidget::keyPressEvent(e);
}

void TMenuSuspenso::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Side drop-downs never take the focus; a platform that activates them
    // anyway must not close the chain.
    if (e->type() == QEvent::ActivationChange && m_nivel == 0 && isVisible() && !isActiveWindow() &&
        !qobject_cast<TMenuSuspenso*>(QApplication::activeWindow()))
        m_barra->PopupDesativou(m_idxBarra);
}

void TMenuSuspenso::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const int w = width();
    for (int i = 0; i < m_linhas.size(); ++i) {
        const TFilaSuspenso& f = m_linhas[i];
        const int y = f.Y - m_desloc;
        // Rows scrolled wholly out of the window are skipped.
        if (y + f.Alt < 0 || y > height()) continue;
        if (!f.Menu) {
            p.fillRect(QRect(10, y + f.Alt / 2, w - 20, 1), QCor(Neutro::Linha));
            continue;
        }
        const bool ligado = f.Menu->isEnabled();
        // The row that owns the open side drop-down stays highlighted while the pointer is in the
        // child.
        if ((i == m_quente && ligado) || i == m_abertoEm)
            PintarRetanguloArredondado(p, QRect(QPoint(5, y + 1), QPoint(w - 6, y + f.Alt - 2)), 5, 1, 255, clNenhuma,
                                       Neutro::CampoDesabilitado);
        if (f.Menu->isCheckable() && f.Menu->isChecked())
            PintarCirculo(p, QRect(6, y + f.Alt / 2 - 3, 6, 6), Neutro::Azul, 255);
        p.setFont(font());
        p.setPen(QCor(ligado ? Neutro::TextoEscuro : Neutro::TextoApagado));
        const QRect r(QPoint(16, y), QPoint(w - 22, y + f.Alt - 1));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(SemAtalho(f.Menu->text()), Qt::ElideRight, r.width()));
        if (TemSubItens(f.Menu)) {
            p.setFont(TemFonteDeIcones() ? FonteDeIcones(12) : font());
            p.setPen(QCor(Neutro::TextoApagado));
            p.drawText(QRect(w - 22, y, 14, f.Alt), Qt::AlignCenter, GlifoOuAlternativa(QString(QChar(0xE76C)), ">"));
        }
    }
    p.setPen(QCor(Neutro::Linha));
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_total > height()) {
        // The thumb's share of the window equals the visible share of the rows: height 500 and
        // total 1000 give 250. At the largest offset, 500, its top is 250 and it touches the
        // bottom.
        const int polegar = std::max(30, height() * height() / m_total);
        const int topo = m_desloc * (height() - polegar) / std::max(1, m_total - height());
        PintarRetanguloArredondado(p, QRect(w - 5, topo, 3, polegar), 1, 1, 255, clNenhuma, Neutro::Linha);
    }
}

// ---- Bar ---------------------------------------------------------------

TBarraMenu::TBarraMenu(QWidget* pai) : QWidget(pai) {
    setFixedHeight(30);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setFont(FonteDaBarra());
    VisivelComoNoForm(this);
}

// The drop-downs are children of the window, not of the bar, and would otherwise outlive it with a
// dangling m_barra.
TBarraMenu::~TBarraMenu() { FecharTudo(); }

void TBarraMenu::Medir() {
    const QFontMetrics fm(font());
    m_itens = EntradasDaBarra(m_menu, [&](const QString& t) { return fm.horizontalAdvance(t); });
}

void TBarraMenu::Montar(const QList<QAction*>& itens) {
    // Open rows hold pointers to the previous actions, so they go before the list is replaced.
    FecharTudo();
    m_menu = itens;
    Medir();
    update();
}

// Measuring again here also picks up captions and visibility changed since the last Montar.
void TBarraMenu::resizeEvent(QResizeEvent*) { Medir(); }

int TBarraMenu::EntradaEm(int x) const {
    for (int i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].Larg > 0 && x >= m_itens[i].X && x < m_itens[i].X + m_itens[i].Larg) return i;
    return -1;
}

void TBarraMenu::FecharTudo() {
    if (m_raiz) m_raiz->Fechar();
    m_raiz = nullptr;
    m_aberto = -1;
    update();
}

// Pressing the bar while a drop-down is open takes activation from it, so this can run before the
// press is handled. The time and index let mousePressEvent recognise that press.
void TBarraMenu::PopupDesativou(int idx) {
    m_tickFechou = Relogio::Ticks();
    m_idxFechou = idx;
    FecharTudo();
}

void TBarraMenu::Clicar(QAction* item) {
    // An exception is stopped here instead of unwinding through Qt's event delivery.
    try {
        item->trigger();
    } catch (std::exception& e) {
        LogErro(QStringLiteral("Principal"), QStringLiteral("menu: ") + SemAtalho(item->text()),
                QString::fromUtf8(e.what()));
        MostrarFalhaDoComando(item, e);
    }
}

void TBarraMenu::AbrirEntrada(int idx) {
    if (idx < 0 || idx >= m_itens.size()) return;
    TMenuSuspenso* raiz = m_raiz;
    // Reusing the window keeps it active while the pointer travels along the bar, so no
    // deactivation closes the chain.
    if (raiz) raiz->Reiniciar();
    else raiz = TMenuSuspenso::CriarSuspenso(this, 0);
    raiz->SetIdxBarra(idx);
    raiz->Preencher(m_itens[idx].Menu);
    // Stored before the empty check so that FecharTudo disposes of a root without rows.
    m_raiz = raiz;
    if (raiz->Linhas().isEmpty()) {
        FecharTudo();
        return;
    }
    m_aberto = idx;
    raiz->MostrarEm(mapToGlobal(QPoint(m_itens[idx].X, height())));
    update();
}

void TBarraMenu::mouseMoveEvent(QMouseEvent* e) {
    const int i = EntradaEm(int(e->position().x()));
    if (i != m_quente) {
        m_quente = i;
        update();
    }
    // Hovering switches entries only while a drop-down is open. Passing over an entry without
    // sub-items closes it, as AbrirEntrada finds no rows.
    if (i >= 0 && m_raiz && i != m_aberto && m_itens[i].Menu->isEnabled()) AbrirEntrada(i);
}

void TBarraMenu::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const int i = EntradaEm(int(e->position().x()));
    if (i < 0 || !m_itens[i].Menu->isEnabled()) return;
    if (m_raiz) {
        if (i == m_aberto) FecharTudo();
        else AbrirEntrada(i);
        return;
    }
    // Without this, pressing the open entry would close its drop-down by deactivation and reopen
    // it at once. Within 300 ms the press counts as the close; another entry is not held back.
    if (i == m_idxFechou && Relogio::Ticks() - m_tickFechou < 300) return;
    if (TemSubItens(m_itens[i].Menu)) AbrirEntrada(i);
    else Clicar(m_itens[i].Menu);
}

void TBarraMenu::leaveEvent(QEvent*) {
    m_quente = -1;
    update();
}

void TBarraMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), QCor(Neutro::Linha));
    p.setFont(font());
    for (int i = 0; i < m_itens.size(); ++i) {
        const TEntradaBarra& e = m_itens[i];
        if (e.Larg <= 0) continue;
        const QRect r(QPoint(e.X, 3), QPoint(e.X + e.Larg - 1, height() - 4));
        const bool ligado = e.Menu->isEnabled();
        if (i == m_aberto || (i == m_quente && ligado))
            PintarRetanguloArredondado(p, r, 5, 1, 255, clNenhuma, Neutro::CampoDesabilitado);
        p.setPen(QCor(i == m_aberto ? Neutro::Azul : ligado ? Neutro::TextoEscuro : Neutro::TextoApagado));
        p.drawText(r, Qt::AlignCenter, SemAtalho(e.Menu->text()));
    }
}

/*
 * Draws and drives a vertical menu made from a tree of QAction objects. Construir, or Buscar while
 * there is search text, flattens the tree into FLinhas; Arrumar then decides which rows are
 * visible, stacks them and limits the scroll, and painting and hit testing read that result.
 * Clicks and the Enter key lead to AtivarLinha, which marks the action and triggers it. A rebuild
 * replaces the rows, so code that crosses one must hold on to the QAction and not to a row index.
 */
#include "ui/shell/Sidebar.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "ui/kit/Opcoes.h"
#include "ui/shell/BarraMenu.h"
#include "ui/shell/TDI.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>
#include <functional>

namespace {
constexpr TCor Fundo = 0x343A40;
constexpr TCor FundoBusca = 0x2B3035;
constexpr TCor Divisoria = 0x4B545C;
constexpr TCor CorQuente = 0x484E53;
constexpr TCor TextoDesabilitado = 0x6C757D;
constexpr TCor Secundario = 0x8B9199;
constexpr TCor Estrela = 0xB98900;
constexpr int AlturaCabecalho = 56;

// An action whose text is a lone "-" also counts as a separator: it is drawn as a line and gets no
// mouse hover, click or search result.
bool EhSeparador(const QAction* a) { return a->isSeparator() || a->text() == QLatin1String("-"); }

// The ten-point star of the favourites, inside a square.
QPolygonF PoligonoDaEstrela(const QRectF& q) {
    // In an 18 pixel square the outer radius is 18 / 2 - 1 = 8 and the inner one 8 * 0.42 = 3.36;
    // the pixel taken off leaves room for the outline's pen.
    const double externo = std::min(q.width(), q.height()) / 2.0 - 1.0;
    const double interno = externo * 0.42;
    const QPointF centro(q.center().x(), q.center().y() + 1.0);
    QPolygonF r;
    for (int i = 0; i < 10; ++i) {
        const double raio = i % 2 == 0 ? externo : interno;
        // The points are 36 degrees apart. As y grows downwards, -90 puts the first one, an outer
        // tip, straight up.
        const double ang = (-90.0 + 36.0 * i) * M_PI / 180.0;
        r << QPointF(centro.x() + raio * std::cos(ang), centro.y() + raio * std::sin(ang));
    }
    return r;
}

void PintarEstrela(QPainter& p, const QRect& q, bool cheia, TCor cor) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (cheia) {
        p.setPen(Qt::NoPen);
        p.setBrush(QCor(cor));
    } else {
        p.setPen(QPen(QCor(cor), 1.3));
        p.setBrush(Qt::NoBrush);
    }
    p.drawPolygon(PoligonoDaEstrela(q));
    p.restore();
}

void Texto(QPainter& p, const QRect& r, const QString& t, const QFont& f, TCor cor, int alinhamento = Qt::AlignVCenter | Qt::AlignLeft) {
    // A wide badge can leave a caption no width at all, and then nothing is drawn.
    if (r.width() <= 0) return;
    p.setFont(f);
    p.setPen(QCor(cor));
    p.drawText(r, alinhamento | Qt::TextSingleLine, QFontMetrics(f).elidedText(t, Qt::ElideRight, r.width()));
}
}

TSidebar::TSidebar(QWidget* dono) : QWidget(dono) {
    setObjectName(QStringLiteral("Sidebar"));
    setFixedWidth(LarguraAberta);
    // Clicks on the bar leave the keyboard focus where it was; the search field has its own focus
    // policy.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Qt does not clear the background under this attribute, so paintEvent must fill the whole
    // rectangle before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FTitulo = QCoreApplication::applicationName();
    FBusca = new QLineEdit(this);
    FBusca->setObjectName(QStringLiteral("sbBusca"));
    FBusca->setFont(FonteDoTexto(13));
    FBusca->setFrame(false);
    FBusca->setPlaceholderText(QStringLiteral("Buscar tela  (Ctrl+F)"));
    // The background repeats FundoBusca as text. The field lies inside the box that paintEvent
    // draws in that colour, so the two must change together.
    FBusca->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: #2B3035; border: none; }"));
    FBusca->installEventFilter(this);
    FBusca->hide();
    // LimparBuscaEmSilencio raises FSemBusca around its clear(), so that emptying the field from
    // code does not start a rebuild here.
    connect(FBusca, &QLineEdit::textChanged, this, [this] {
        if (!FSemBusca) Buscar();
    });
}

void TSidebar::SetTitulo(const QString& t) {
    FTitulo = t;
    update();
}

// Building -----------------------------------------------------------------------

void TSidebar::Montar(const QList<QAction*>& menu) {
    FMenu.clear();
    for (QAction* a : menu) FMenu << a;
    // The old text goes without a rebuild, since Construir below makes the rows once from the new
    // menu. FAtivo is reset because it may belong to the old one.
    LimparBuscaEmSilencio();
    FAtivo = nullptr;
    Construir();
}

// Construir copies the icons into the rows, so a change made here shows after the next rebuild.
// Names compare without regard to case, and a second call for a name replaces its icon.
void TSidebar::DefinirIcone(const QString& nome, const QString& glifo, TCor cor) {
    for (TIconeMenu& i : FIcones)
        if (i.Nome.compare(nome, Qt::CaseInsensitive) == 0) {
            i.Glifo = glifo;
            i.Cor = cor;
            return;
        }
    FIcones << TIconeMenu{nome, glifo, cor};
}

// Makes all the rows anew, the favourites block first and then the tree. Apart from the Favoritos
// heading no row remembers that it was open, so a caller that wants to keep open categories or the
// scroll must restore them, as DefinirFavoritos does.
void TSidebar::Construir() {
    FLinhas.clear();
    FFiltrando = false;
    FQuente = -1;
    FDesloc = 0;
    // Walks the visible tree; `visitar` gets each item with its depth and its top-level item.
    std::function<void(QAction*, int, QAction*, const std::function<bool(QAction*, int, QAction*)>&)> andar =
        [&](QAction* a, int nivel, QAction* topo, const std::function<bool(QAction*, int, QAction*)>& visitar) {
            // A hidden action takes its whole subtree with it. For a visible one, visitar answers
            // whether to go down into its children.
            if (!a || !a->isVisible()) return;
            if (!visitar(a, nivel, nivel == 0 ? a : topo)) return;
            for (QAction* f : SubItens(a)) andar(f, nivel + 1, nivel == 0 ? a : topo, visitar);
        };
    auto iconeDe = [this](const QAction* a, QString& glifo, TCor& cor) {
        for (const TIconeMenu& i : FIcones)
            if (a && i.Nome.compare(a->objectName(), Qt::CaseInsensitive) == 0) {
                glifo = i.Glifo;
                cor = i.Cor;
                return;
            }
    };

    if (!FFavoritos.isEmpty() && !FMenu.isEmpty()) {
        TLinhaMenu cab;
        cab.Tipo = TTipoLinha::tlCategoria;
        cab.Rotulo = QStringLiteral("Favoritos");
        cab.TemFilhos = true;
        cab.Cor = Estrela;
        cab.Fav = true;
        // The heading is a new row each time, so its open state is kept in FFavAberto.
        cab.Aberto = FFavAberto;
        FLinhas << cab;
        for (const QString& nome : FFavoritos) {
            QAction* achado = nullptr;
            QAction* topoDele = nullptr;
            for (QAction* t : FMenu)
                andar(t, 0, nullptr, [&](QAction* a, int, QAction* topo) {
                    // Once the name is found, each further visit answers false, so the walk goes
                    // no deeper and the first match stands.
                    if (achado) return false;
                    if (a->objectName().compare(nome, Qt::CaseInsensitive) == 0) {
                        achado = a;
                        topoDele = topo;
                        return false;
                    }
                    return true;
                });
            if (!achado) continue;
            TLinhaMenu l;
            l.Tipo = TTipoLinha::tlItem;
            l.Menu = achado;
            l.Nivel = 1;
            // FLinhas was empty when the heading was added, so the heading is row 0.
            l.Pai = 0;
            l.Fav = true;
            // A favourite carries the icon of its top-level menu, as it is shown away from it.
            iconeDe(topoDele, l.Glifo, l.Cor);
            FLinhas << l;
        }
        // Only the heading is left when no favourite name matches a visible action. It is then
        // dropped too, so no empty block shows.
        if (FLinhas.size() == 1) {
            FLinhas.clear();
        } else {
            TLinhaMenu sep;
            sep.Tipo = TTipoLinha::tlSeparador;
            sep.Fav = true;
            FLinhas << sep;
        }
    }

    QList<int> pais;   // the line of each depth's current parent
    for (QAction* t : FMenu)
        andar(t, 0, nullptr, [&](QAction* a, int nivel, QAction*) {
            TLinhaMenu l;
            l.Tipo = EhSeparador(a) ? TTipoLinha::tlSeparador : nivel == 0 ? TTipoLinha::tlCategoria : TTipoLinha::tlItem;
            l.Menu = a;
            l.Nivel = nivel;
            // pais holds the latest row at each depth: after a category at row 4, pais[0] is 4 and
            // the category's direct children get Pai 4.
            l.Pai = nivel == 0 ? -1 : pais.value(nivel - 1, -1);
            l.TemFilhos = !EhSeparador(a) && !SubItens(a).isEmpty();
            if (l.Tipo == TTipoLinha::tlCategoria) iconeDe(a, l.Glifo, l.Cor);
            while (pais.size() <= nivel) pais << -1;
            // Taken before the append, the size is this row's own index.
            pais[nivel] = FLinhas.size();
            FLinhas << l;
            return l.TemFilhos;
        });
    Arrumar();
}

// Y counts from the top of the unscrolled list: three closed categories in a row get 0, 36 and 72,
// and FTotal becomes 108. A hidden row keeps its old Y, so readers must test Visivel first.
void TSidebar::Arrumar() {
    int y = 0;
    for (int i = 0; i < FLinhas.size(); ++i) {
        TLinhaMenu& l = FLinhas[i];
        // One forward pass is enough because a parent comes before its children and its Visivel is
        // already settled. Closing a category therefore hides every depth below it.
        l.Visivel = l.Pai < 0 || (FLinhas[l.Pai].Visivel && FLinhas[l.Pai].Aberto);
        if (FRecolhida && l.Tipo != TTipoLinha::tlCategoria) l.Visivel = false;
        // Search results are as tall as categories because they hold two lines of text, the
        // caption and the menu it belongs to.
        l.Altura = l.Tipo == TTipoLinha::tlSeparador             ? 9
                   : l.Tipo == TTipoLinha::tlCategoria || FFiltrando ? 36
                                                                 : 30;
        if (!l.Visivel) continue;
        l.Y = y;
        y += l.Altura;
    }
    FTotal = y;
    const int altura = BaseDaLista() - TopoDaLista();
    // A list of 500 in a view of 300 scrolls from 0 to 200, and one shorter than the view stays at
    // 0. Callers may leave FDesloc out of range and rely on this line.
    FDesloc = std::clamp(FDesloc, 0, std::max(0, FTotal - altura));
    update();
}

// Search ----------------------------------------------------------------------------

void TSidebar::LimparBuscaEmSilencio() {
    FSemBusca = true;
    FBusca->clear();
    FSemBusca = false;
    // The rows are still the search results at this point; the caller has to run Construir.
    FFiltrando = false;
}

void TSidebar::Buscar() {
    const QString texto = FBusca->text().trimmed();
    // With the text gone the whole tree comes back, opened again at the active item.
    if (texto.isEmpty()) {
        Construir();
        if (FAtivo) Revelar(FAtivo);
        return;
    }
    FLinhas.clear();
    FFiltrando = true;
    FQuente = -1;
    FDesloc = 0;
    const QString alvo = NormalizarBusca(texto);
    // Two passes rank the results: first the captions that begin with the text, then those that
    // hold it further in. For "ped", "pedidos" comes before "novo pedido" wherever they stand in
    // the menu.
    for (int passo = 0; passo < 2; ++passo) {
        std::function<void(QAction*, int, QAction*)> andar = [&](QAction* a, int nivel, QAction* topo) {
            if (!a->isVisible()) return;
            const QList<QAction*> filhos = SubItens(a);
            // Only actions without children are matched; the caption of a submenu is not searched
            // itself.
            if (filhos.isEmpty() && !EhSeparador(a)) {
                const QString legenda = NormalizarBusca(SemAtalho(a->text()));
                const bool comeca = legenda.startsWith(alvo);
                if (passo == 0 ? comeca : !comeca && legenda.indexOf(alvo, 1) > 0) {
                    TLinhaMenu l;
                    l.Tipo = TTipoLinha::tlItem;
                    l.Menu = a;
                    l.Nivel = nivel;
                    l.Sub = nivel == 0 ? QString() : SemAtalho(topo->text());
                    FLinhas << l;
                }
            }
            for (QAction* f : filhos) andar(f, nivel + 1, nivel == 0 ? a : topo);
        };
        for (QAction* t : FMenu)
            if (t) andar(t, 0, t);
    }
    Arrumar();
}

void TSidebar::FocarBusca() {
    // In automatic mode the widening is temporary, so AoRecolher is not called for it.
    if (FRecolhida) MudarRecolhida(false, !FAutomatica);
    PosicionarBusca();
    // A hidden widget cannot take the focus, and PosicionarBusca keeps the field hidden until the
    // bar has been painted once, so it is shown here explicitly.
    FBusca->show();
    FBusca->setFocus(Qt::ShortcutFocusReason);
    FBusca->selectAll();
}

bool TSidebar::eventFilter(QObject* o, QEvent* e) {
    if (o != FBusca) return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            int alvo = FQuente;
            // With no row picked, Enter runs the first visible item, which during a search is the
            // best ranked result.
            if (alvo < 0)
                for (int i = 0; i < FLinhas.size() && alvo < 0; ++i)
                    if (FLinhas[i].Visivel && FLinhas[i].Tipo == TTipoLinha::tlItem) alvo = i;
            if (alvo >= 0) AtivarLinha(alvo);
            return true;
        }
        case Qt::Key_Escape:
            // The first Escape empties the text, which brings the tree back. In automatic mode the
            // next one gives up the focus and collapses the bar, unless the mouse is over it.
            if (!FBusca->text().isEmpty()) {
                FBusca->clear();
            } else if (FAutomatica) {
                FBusca->clearFocus();
                RecolherSeAutomatica();
            }
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            if (FLinhas.isEmpty()) return true;
            // FQuente serves both the mouse and the arrow keys. From -1, no row, either arrow
            // lands on row 0.
            FQuente = std::clamp(FQuente + (k->key() == Qt::Key_Down ? 1 : -1), 0, int(FLinhas.size()) - 1);
            if (FLinhas[FQuente].Visivel) MostrarLinhaInteira(FQuente);
            update();
            return true;
        }
        default:
            break;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // Queued so that the check runs when the focus change is over and hasFocus() gives the
        // final answer.
        QMetaObject::invokeMethod(this, [this] { RecolherSeAutomatica(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(o, e);
}

// Favourites, badges, account, active item ---------------------------------------

void TSidebar::DefinirFavoritos(const QStringList& nomes) {
    FFavoritos = nomes;
    // Search results have no favourites block; Construir reads the new names when the search ends.
    if (FFiltrando) {
        update();
        return;
    }
    // Row indexes shift when favourites come or go, so the open categories are remembered by their
    // action.
    QList<QAction*> abertos;
    for (const TLinhaMenu& l : FLinhas)
        if (l.Tipo == TTipoLinha::tlCategoria && !l.Fav && l.Aberto) abertos << l.Menu;
    const int desloc = FDesloc;
    Construir();
    for (TLinhaMenu& l : FLinhas)
        if (l.Tipo == TTipoLinha::tlCategoria && !l.Fav && abertos.contains(l.Menu)) l.Aberto = true;
    // Construir put the scroll back to 0. The offset returns only after the categories are open
    // again, because the Arrumar below clamps it against the full height of the list.
    FDesloc = desloc;
    Arrumar();
}

void TSidebar::DefinirPastilha(const QString& nome, const QString& texto, TCor cor) {
    for (TPastilhaMenu& p : FPastilhas) {
        if (p.Nome.compare(nome, Qt::CaseInsensitive) != 0) continue;
        if (p.Texto == texto && p.Cor == cor) return;
        p.Texto = texto;
        p.Cor = cor;
        update();
        return;
    }
    // A known name given an empty text stays in the list and PastilhaDe skips it; for an unknown
    // name there is nothing to store.
    if (texto.isEmpty()) return;
    FPastilhas << TPastilhaMenu{nome, texto, cor};
    update();
}

void TSidebar::AplicarPastilhas(const QList<TPastilhaMenu>& itens) {
    // An equal list ends here without a repaint.
    if (itens == FPastilhas) return;
    FPastilhas = itens;
    update();
}

// The pointer leads into FPastilhas and lasts only until that list changes.
const TPastilhaMenu* TSidebar::PastilhaDe(const QAction* menu) const {
    if (!menu) return nullptr;
    for (const TPastilhaMenu& p : FPastilhas)
        if (!p.Texto.isEmpty() && p.Nome.compare(menu->objectName(), Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

QString TSidebar::TextoDaPastilha(const QAction* menu) const {
    const TPastilhaMenu* p = PastilhaDe(menu);
    return p ? p->Texto : QString();
}

void TSidebar::DefinirConta(const QString& usuario, const QString& subtitulo) {
    FUsuario = usuario;
    FSubtitulo = subtitulo;
    // An empty user name removes the account strip, which changes the height of the list and with
    // it the scroll limit.
    Arrumar();
}

void TSidebar::MarcarAtivo(QAction* menu) {
    FAtivo = menu;
    update();
}

// Opens all ancestors of the menu's row in the tree and closes the other categories. A menu with
// no such row is still marked active, and the list stays as it is.
void TSidebar::Revelar(QAction* menu) {
    const int i = LinhaDe(menu);
    if (i >= 0) {
        int topo = i;
        for (int p = FLinhas[i].Pai; p >= 0; p = FLinhas[p].Pai) {
            FLinhas[p].Aberto = true;
            topo = p;
        }
        FecharOutrasCategorias(topo);
        // MostrarLinhaInteira reads Y, so the newly opened rows need their positions first. The
        // collapsed bar does not show the item, hence no scrolling there.
        Arrumar();
        if (!FRecolhida) MostrarLinhaInteira(i);
    }
    MarcarAtivo(menu);
}

// The Favoritos heading is exempt and keeps its own state. Only Aberto changes here, so the caller
// must run Arrumar afterwards.
void TSidebar::FecharOutrasCategorias(int mantida) {
    for (int j = 0; j < FLinhas.size(); ++j)
        if (j != mantida && FLinhas[j].Pai < 0 && !FLinhas[j].Fav && FLinhas[j].Tipo == TTipoLinha::tlCategoria)
            FLinhas[j].Aberto = false;
}

// A favourite can have two rows, one under Favoritos and one in the tree; naFavoritos tells which
// is wanted. Categories never match.
int TSidebar::LinhaDe(const QAction* menu, bool naFavoritos) const {
    if (!menu) return -1;
    for (int i = 0; i < FLinhas.size(); ++i) {
        const TLinhaMenu& l = FLinhas[i];
        if (l.Menu != menu || l.Tipo != TTipoLinha::tlItem || l.Fav != naFavoritos) continue;
        if (naFavoritos || l.Pai >= 0) return i;
    }
    return -1;
}

bool TSidebar::EhFavorito(const QAction* menu) const {
    if (!menu) return false;
    for (const QString& n : FFavoritos)
        if (n.compare(menu->objectName(), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool TSidebar::Habilitado(const QAction* menu) const { return menu && menu->isEnabled(); }

// The index must be valid, as it is not checked. Search results and rows with children get no
// star.
bool TSidebar::PodeSerFavorito(int i) const {
    const TLinhaMenu& l = FLinhas[i];
    return l.Tipo == TTipoLinha::tlItem && !l.TemFilhos && l.Menu && !FFiltrando;
}

// Activation ---------------------------------------------------------------------

void TSidebar::AtivarLinha(int i) {
    if (i < 0 || i >= FLinhas.size()) return;
    // The action and its origin are read first, because the Construir below replaces the rows and
    // i would then name another one.
    QAction* menu = FLinhas[i].Menu;
    if (!Habilitado(menu)) return;
    const bool daFavoritos = FLinhas[i].Fav;
    if (FFiltrando) {
        LimparBuscaEmSilencio();
        Construir();
    }
    // A choice made under Favoritos leaves the tree as it is, while any other opens the item's
    // place in the tree.
    if (daFavoritos)
        MarcarAtivo(menu);
    else
        Revelar(menu);
    // Holds the action only while trigger() runs. A standard exception from the command is logged
    // and shown below, so the reset after it is still reached.
    FMenuAcionado = menu;
    try {
        menu->trigger();
    } catch (std::exception& e) {
        LogErro(QStringLiteral("Principal"), QStringLiteral("menu lateral: ") + SemAtalho(menu->text()), QString::fromUtf8(e.what()));
        MostrarFalhaDoComando(menu, e);
    }
    FMenuAcionado = nullptr;
    if (FAutomatica) MudarRecolhida(true, false);
}

// Collapsing ---------------------------------------------------------------------

void TSidebar::MudarRecolhida(bool v, bool avisar) {
    if (v == FRecolhida) return;
    // Set before the width, because the resize that follows reads it through TopoDaLista and
    // PosicionarBusca.
    FRecolhida = v;
    setFixedWidth(v ? LarguraRecolhida : LarguraAberta);
    FQuente = -1;
    FDesloc = 0;
    // The collapsed bar has no search field and shows categories only, so a search in progress
    // ends and the tree is rebuilt.
    if (FFiltrando) {
        LimparBuscaEmSilencio();
        Construir();
    }
    PosicionarBusca();
    Arrumar();
    if (avisar && AoRecolher) AoRecolher();
}

// Turning the mode on collapses the bar at once; turning it off leaves the width as it stands.
void TSidebar::SetAutomatica(bool v) {
    FAutomatica = v;
    if (v) MudarRecolhida(true, false);
    update();
}

void TSidebar::RecolherSeAutomatica() {
    if (!FAutomatica || FRecolhida) return;
    // The bar stays open while the mouse is over it or the field has the focus. leaveEvent and the
    // field's FocusOut each ask again when one of the two ends.
    if (underMouse() || FBusca->hasFocus()) return;
    MudarRecolhida(true, false);
}

void TSidebar::enterEvent(QEnterEvent* e) {
    if (FAutomatica && FRecolhida) {
        MudarRecolhida(false, false);
        // Puts the widened bar in front of any sibling widget it now overlaps.
        raise();
    }
    QWidget::enterEvent(e);
}

void TSidebar::leaveEvent(QEvent* e) {
    FQuente = -1;
    FContaQuente = false;
    FSanduicheQuente = false;
    update();
    RecolherSeAutomatica();
    QWidget::leaveEvent(e);
}

// Geometry -----------------------------------------------------------------------

int TSidebar::TopoDaLista() const { return FRecolhida ? AlturaCabecalho : 102; }
int TSidebar::BaseDaLista() const { return height() - (FUsuario.isEmpty() ? 0 : AlturaConta); }

// With Y 150 and a scroll of 100 in the open bar, the row's top is at 102 + 150 - 100 = 152.
QRect TSidebar::RetanguloDaLinha(int i) const {
    const TLinhaMenu& l = FLinhas[i];
    return QRect(0, TopoDaLista() + l.Y - FDesloc, width(), l.Altura);
}

QRect TSidebar::RetanguloDaEstrela(int i) const {
    const QRect r = RetanguloDaLinha(i);
    const int c = r.center().y();
    // QRect counts both corner points as inside, so the square is 19 pixels wide and high.
    return QRect(QPoint(width() - 33, c - 9), QPoint(width() - 15, c + 9));
}

QRect TSidebar::RetanguloDaConta() const {
    return FUsuario.isEmpty() ? QRect() : QRect(0, height() - AlturaConta, width(), AlturaConta);
}

QRect TSidebar::RetanguloDoSanduiche() const {
    // An empty rectangle contains no point, so in automatic mode the button cannot be hovered,
    // clicked or hinted.
    if (FAutomatica) return {};
    return FRecolhida ? QRect(0, 0, width(), AlturaCabecalho) : QRect(QPoint(width() - 46, 10), QPoint(width() - 10, 46));
}

void TSidebar::PosicionarBusca() {
    // The field lies inside the box painted from 12 to width() - 12. It starts at 42, after the
    // glyph, and ends 8 pixels before the box does.
    FBusca->setGeometry(42, 71, std::max(0, width() - 12 - 42 - 8), 16);
    FBusca->setVisible(FDesenhou && !FRecolhida);
}

// Scrolls no further than needed: from offset 0, a row at Y 300 with height 30 in a view of 200
// moves it to 130. The row must be visible and laid out.
void TSidebar::MostrarLinhaInteira(int i) {
    const TLinhaMenu& l = FLinhas[i];
    const int altura = BaseDaLista() - TopoDaLista();
    if (l.Y < FDesloc)
        FDesloc = l.Y;
    else if (l.Y + l.Altura > FDesloc + altura)
        FDesloc = l.Y + l.Altura - altura;
    FDesloc = std::clamp(FDesloc, 0, std::max(0, FTotal - altura));
    update();
}

int TSidebar::LinhaEm(QPoint p) const {
    if (p.y() < TopoDaLista() || p.y() >= BaseDaLista()) return -1;
    // The reverse of RetanguloDaLinha: from a point in the bar to a position in the unscrolled
    // list.
    const int y = p.y() - TopoDaLista() + FDesloc;
    for (int i = 0; i < FLinhas.size(); ++i) {
        const TLinhaMenu& l = FLinhas[i];
        if (l.Visivel && y >= l.Y && y < l.Y + l.Altura) return l.Tipo == TTipoLinha::tlSeparador ? -1 : i;
    }
    return -1;
}

void TSidebar::resizeEvent(QResizeEvent* e) {
    PosicionarBusca();
    Arrumar();
    QWidget::resizeEvent(e);
}

// Mouse ----------------------------------------------------------------------------

void TSidebar::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    const bool sanduiche = RetanguloDoSanduiche().contains(p);
    const bool conta = RetanguloDaConta().contains(p);
    const int quente = sanduiche || conta ? -1 : LinhaEm(p);
    // Moving within one row changes nothing, so a repaint follows only when the highlight moves.
    if (quente != FQuente || sanduiche != FSanduicheQuente || conta != FContaQuente) {
        FQuente = quente;
        FSanduicheQuente = sanduiche;
        FContaQuente = conta;
        update();
    }
}

void TSidebar::wheelEvent(QWheelEvent* e) {
    const int notches = e->angleDelta().y() / 120;
    // One wheel notch is 120 units and moves the list 60 pixels, the height of two plain items.
    // Arrumar then clamps the result.
    FDesloc -= notches * 60;
    Arrumar();
}

void TSidebar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    if (RetanguloDoSanduiche().contains(p)) {
        MudarRecolhida(!FRecolhida, true);
        return;
    }
    if (RetanguloDaConta().contains(p)) {
        if (AoConta) AoConta();
        return;
    }
    if (!FRecolhida && QRect(QPoint(12, 64), QPoint(width() - 12, 94)).contains(p)) {
        FocarBusca();
        return;
    }
    const int i = LinhaEm(p);
    if (i < 0) return;
    // The star is tested before the row, so a click on it does not open the screen. The bar only
    // reports the wanted state; its own list changes through DefinirFavoritos.
    if (PodeSerFavorito(i) && !FRecolhida && RetanguloDaEstrela(i).contains(p)) {
        if (AoFavoritar) AoFavoritar(FLinhas[i].Menu, !EhFavorito(FLinhas[i].Menu));
        return;
    }
    if (FRecolhida) {
        MudarRecolhida(false, true);
        // For a category without children this click only widens the bar and does not run its
        // command.
        if (!FLinhas[i].TemFilhos) return;
    }
    TLinhaMenu& l = FLinhas[i];
    if (!l.TemFilhos) {
        AtivarLinha(i);
        return;
    }
    // Keeps the clicked row under the pointer. At Y 400 with scroll 250 it stands at 150; if
    // closing a category above takes away 150, Y becomes 250 and the scroll 100. It is measured
    // first, since Arrumar can change both numbers.
    const int naTela = l.Y - FDesloc;
    if (!l.Aberto && l.Pai < 0 && !l.Fav) FecharOutrasCategorias(i);
    l.Aberto = !l.Aberto;
    // Saved outside the row, so that the next Construir makes the heading with the same state.
    if (l.Fav && l.Pai < 0) FFavAberto = l.Aberto;
    Arrumar();
    FDesloc = FLinhas[i].Y - naTela;
    Arrumar();
}

bool TSidebar::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const QPoint p = h->pos();
        QString dica;
        if (RetanguloDaConta().contains(p)) {
            dica = QStringLiteral("Conta de ") + FUsuario + QStringLiteral(": trocar usuario, alterar senha, sair");
        } else if (RetanguloDoSanduiche().contains(p)) {
            dica = QStringLiteral("Recolher ou abrir o menu");
        } else if (const int i = LinhaEm(p); i >= 0) {
            // In the open bar only the star has a hint; the collapsed bar gives the caption, which
            // is not drawn there.
            if (!FRecolhida && PodeSerFavorito(i) && RetanguloDaEstrela(i).contains(p))
                dica = EhFavorito(FLinhas[i].Menu) ? QStringLiteral("Tirar dos favoritos") : QStringLiteral("Fixar nos favoritos");
            else if (FRecolhida)
                dica = Legenda(FLinhas[i]);
        }
        if (dica.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(h->globalPos(), dica, this);
        return true;
    }
    return QWidget::event(e);
}

// Drawing ----------------------------------------------------------------------------

QString TSidebar::Legenda(const TLinhaMenu& l) const { return l.Menu ? SemAtalho(l.Menu->text()) : l.Rotulo; }

TCor TSidebar::CorDoTexto(int i) const {
    const TLinhaMenu& l = FLinhas[i];
    // Disabled comes first, so such a row stays grey even when hovered, active or open.
    if (l.Menu && !l.Menu->isEnabled()) return TextoDesabilitado;
    if (i == FQuente || (l.Menu && l.Menu == FAtivo) || (l.TemFilhos && l.Aberto)) return clBranco;
    return CorTextoSidebar;
}

void TSidebar::paintEvent(QPaintEvent*) {
    if (!FDesenhou) {
        // The search field appears only after the first paint. The queued call changes the child
        // widget when this paint has returned.
        FDesenhou = true;
        QMetaObject::invokeMethod(this, [this] { PosicionarBusca(); }, Qt::QueuedConnection);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    p.fillRect(rect(), QCor(Fundo));
    // Header: title and the collapse button.
    if (!FRecolhida) Texto(p, QRect(16, 0, w - 52 - 16, AlturaCabecalho), FTitulo, FonteDoTexto(17, true), clBranco);
    if (!FAutomatica)
        DesenharIconeERP(p, RetanguloDoSanduiche(), QString(QChar(0xF0C9)), 255, 18,
                         QCor(FSanduicheQuente ? clBranco : CorTextoSidebar));
    p.fillRect(QRect(0, 55, w, 1), QCor(Divisoria));
    if (!FRecolhida) {
        const QRect caixa(QPoint(12, 64), QPoint(w - 12, 94));
        PintarRetanguloArredondado(p, caixa, 5, 1, 255, Divisoria, FundoBusca);
        p.setFont(FonteDeIcones(13));
        p.setPen(QCor(Secundario));
        p.drawText(QRect(caixa.left() + 8, caixa.top(), 20, caixa.height()), Qt::AlignCenter, QString(QChar(0xE721)));
    }
    // The list.
    p.save();
    // Without the clip a partly scrolled row would be drawn over the header.
    p.setClipRect(QRect(0, TopoDaLista(), w, BaseDaLista() - TopoDaLista()));
    for (int i = 0; i < FLinhas.size(); ++i)
        if (FLinhas[i].Visivel) PintarLinha(p, i);
    if (FFiltrando && FLinhas.isEmpty())
        Texto(p, QRect(20, TopoDaLista() + 12, w - 40, 20), QStringLiteral("Nenhuma tela com esse nome"), FonteDoTexto(12), Secundario,
              Qt::AlignTop | Qt::AlignLeft);
    p.restore();
    // Scroll thumb.
    const int alturaLista = BaseDaLista() - TopoDaLista();
    if (FTotal > alturaLista && alturaLista > 0) {
        // The thumb's share of the view equals the view's share of the list: a view of 400 over
        // 1000 gives 160, and scrolled 300 of 600 it sits 120 below the top. Long lists keep at
        // least 30.
        const int alt = std::max(30, alturaLista * alturaLista / FTotal);
        const int maxDesloc = FTotal - alturaLista;
        const int y = TopoDaLista() + (alturaLista - alt) * FDesloc / std::max(1, maxDesloc);
        PintarRetanguloArredondado(p, QRect(w - 5, y, 3, alt), 1, 0, 255, clNenhuma, Divisoria);
    }
    if (!FUsuario.isEmpty()) PintarConta(p);
}

void TSidebar::PintarLinha(QPainter& p, int i) {
    const TLinhaMenu& l = FLinhas[i];
    const QRect r = RetanguloDaLinha(i);
    const int w = width();
    if (l.Tipo == TTipoLinha::tlSeparador) {
        p.fillRect(QRect(16, r.top() + r.height() / 2, w - 32, 1), QCor(Divisoria));
        return;
    }
    const bool ativo = l.Menu && l.Menu == FAtivo;
    const QRect fundo(QPoint(8, r.top() + 1), QPoint(w - 8, r.bottom() - 1));
    // The active colour wins over the hover one, and a disabled row gets no hover background.
    if (ativo)
        PintarRetanguloArredondado(p, fundo, 6, 0, 255, clNenhuma, Neutro::Azul);
    else if (i == FQuente && (!l.Menu || l.Menu->isEnabled()))
        PintarRetanguloArredondado(p, fundo, 6, 0, 255, clNenhuma, CorQuente);
    const TCor corTexto = CorDoTexto(i);
    const bool categoria = l.Tipo == TTipoLinha::tlCategoria;
    // Icon.
    const QRect faixa = FRecolhida ? QRect(0, r.top(), w, r.height()) : QRect(14, r.top(), 30, r.height());
    if (l.Fav && l.Pai < 0 && categoria) {
        const QPoint c = faixa.center();
        PintarEstrela(p, QRect(c.x() - 9, c.y() - 9, 18, 18), true, Estrela);
    } else if (!l.Glifo.isEmpty()) {
        DesenharIconeERP(p, faixa, l.Glifo, 217, categoria ? 17 : 14, QCor(l.Cor));
    }
    const TPastilhaMenu* pastilha = FFiltrando ? nullptr : PastilhaDe(l.Menu);
    // There is room only for the icon here, so a badge shrinks to a dot without its text and the
    // rest of the row is skipped.
    if (FRecolhida) {
        if (pastilha) PintarCirculo(p, QRect(QPoint(w - 17, r.top() + 7), QPoint(w - 9, r.top() + 15)), pastilha->Cor, 255);
        return;
    }
    // Badge.
    int fimTexto = FFiltrando ? w - 16 : w - 36;
    if (pastilha) {
        const QFont f = FonteDoTexto(11, true);
        const int largura = QFontMetrics(f).horizontalAdvance(pastilha->Texto) + 14;
        const QRect pilula(w - 40 - largura, r.center().y() - 8, largura, 16);
        PintarRetanguloArredondado(p, pilula, 8, 0, 255, clNenhuma, pastilha->Cor);
        Texto(p, pilula, pastilha->Texto, f, clBranco, Qt::AlignCenter);
        fimTexto = pilula.left() - 6;
    }
    // Caption.
    const int x = FFiltrando ? 20 : l.Nivel <= 1 ? 52 : 68;
    if (FFiltrando) {
        Texto(p, QRect(x, r.top(), fimTexto - x, 20), Legenda(l), FonteDoTexto(12), corTexto, Qt::AlignBottom | Qt::AlignLeft);
        const bool claro = i == FQuente || ativo;
        Texto(p, QRect(x, r.top() + 20, fimTexto - x, r.height() - 20), l.Sub, FonteDoTexto(11), claro ? Neutro::LinhaRealcada : Secundario,
              Qt::AlignTop | Qt::AlignLeft);
    } else {
        Texto(p, QRect(x, r.top(), fimTexto - x, r.height()), Legenda(l), FonteDoTexto(categoria ? 13 : 12, categoria), corTexto);
    }
    if (l.TemFilhos && !FFiltrando) {
        p.setFont(FonteDeIcones(13));
        p.setPen(QCor(corTexto));
        p.drawText(QRect(w - 34, r.top(), 20, r.height()), Qt::AlignCenter, QString(QChar(l.Aberto ? 0xF107 : 0xF105)));
    }
    // A favourite always shows its full star; other items show a hollow one only while they are
    // the hot row.
    if (PodeSerFavorito(i)) {
        const bool fav = EhFavorito(l.Menu);
        if (fav)
            PintarEstrela(p, RetanguloDaEstrela(i), true, Estrela);
        else if (i == FQuente)
            PintarEstrela(p, RetanguloDaEstrela(i), false, Secundario);
    }
}

void TSidebar::PintarConta(QPainter& p) {
    const QRect r = RetanguloDaConta();
    const int w = width();
    p.fillRect(r, QCor(Fundo));
    p.fillRect(QRect(0, r.top(), w, 1), QCor(Divisoria));
    if (FContaQuente) PintarRetanguloArredondado(p, r.adjusted(8, 8, -8, -8), 6, 0, 255, clNenhuma, CorQuente);
    // The open bar puts the circle in the rows' icon column; the collapsed one centres it, and it
    // is all that remains of the account there.
    const QRect circulo = FRecolhida ? QRect((w - 30) / 2, r.top() + 16, 30, 30) : QRect(14, r.top() + 16, 30, 30);
    PintarCirculo(p, circulo, Neutro::Azul, 255);
    Texto(p, circulo, FUsuario.left(1).toUpper(), FonteDoTexto(14, true), clBranco, Qt::AlignCenter);
    if (FRecolhida) return;
    Texto(p, QRect(QPoint(52, r.top() + 12), QPoint(w - 34, r.top() + 30)), FUsuario, FonteDoTexto(13, true), clBranco);
    Texto(p, QRect(QPoint(52, r.top() + 30), QPoint(w - 34, r.top() + 48)), FSubtitulo, FonteDoTexto(11), Secundario);
    p.setFont(FonteDeIcones(13));
    p.setPen(QCor(FContaQuente ? clBranco : Secundario));
    p.drawText(QRect(w - 32, r.top(), 20, r.height()), Qt::AlignCenter, QString(QChar(0xF107)));
}

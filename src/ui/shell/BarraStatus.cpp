/*
 * Shows labelled items at the left and right of a status bar, hiding or narrowing them when space
 * runs out. Setters only change an item and mark the layout as stale; the arranging runs later,
 * when the bar is painted or a reader asks for items, tips or hidden texts. Painting relies on the
 * rectangles and widths of that arrangement, so its offsets must match those used for measuring.
 */
#include "ui/shell/BarraStatus.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr TCor FundoStatus = 0x212529;
const TCor Divisoria = AjustarTomDaCor(FundoStatus, -16);
const TCor CorRotulo = AjustarTomDaCor(FundoStatus, -45);
const TCor CorTextoPadrao = AjustarTomDaCor(FundoStatus, -70);
}

// These parts mirror the x advances in paintEvent; changing one side alone cuts or misplaces text.
// A dot, a 40-pixel label and a 60-pixel text ask for 15 + 45 + 60 = 120.
int LarguraPedidaStatus(const TItemStatus& item, const std::function<int(const QString&, bool)>& medir) {
    int w = 0;
    if (!item.Glifo.isEmpty()) w += 22;
    if (item.Ponto != clNenhuma) w += 15;
    if (!item.Rotulo.isEmpty()) w += medir(item.Rotulo, false) + 5;
    return w + medir(item.Texto, item.Destaque);
}

QString ArrumarItensStatus(QList<TItemStatus>& itens, int largura, int altura,
                           const std::function<int(const QString&, bool)>& medir) {
    for (TItemStatus& i : itens) {
        // An item without text takes no room, even when it has a glyph or a dot.
        i.Cabe = i.Visivel && !i.Texto.isEmpty();
        i.Pede = i.Cabe ? LarguraPedidaStatus(i, medir) : 0;
        i.Larg = i.Pede;
        i.R = QRect();
    }
    // Leaves a 14-pixel margin at each end.
    const int espaco = largura - 28;
    const auto usado = [&] {
        int total = 0, esq = 0, dir = 0;
        for (const TItemStatus& i : itens)
            if (i.Cabe) {
                total += i.Larg;
                (i.Lado == lsEsquerda ? esq : dir)++;
            }
        // Neighbours on one side are 25 apart, and the two sides at least 24. Two left items of
        // 100 and a right one of 80 use 280 + 25 + 24 = 329.
        total += 25 * (std::max(esq - 1, 0) + std::max(dir - 1, 0));
        if (esq > 0 && dir > 0) total += 24;
        return total;
    };
    // Each round hides one item, the one with the highest Prioridade number, and on a tie the
    // later one. Highlighted items are never chosen, so the loop stops when only those remain.
    while (usado() > espaco) {
        int alvo = -1;
        for (int k = 0; k < itens.size(); ++k)
            if (itens[k].Cabe && !itens[k].Destaque && (alvo < 0 || itens[k].Prioridade >= itens[alvo].Prioridade))
                alvo = k;
        if (alvo < 0) break;
        itens[alvo].Cabe = false;
    }
    // A positive excess means that just highlighted items are still shown.
    const int excesso = usado() - espaco;
    if (excesso > 0)
        for (TItemStatus& i : itens)
            if (i.Cabe) i.Larg = std::max(i.Pede - excesso, 90);
    int x = 14;
    for (TItemStatus& i : itens)
        if (i.Cabe && i.Lado == lsEsquerda) {
            i.R = QRect(x, 0, i.Larg, altura);
            x += i.Larg + 25;
        }
    x = largura - 14;
    // Walked backwards from the right edge, so the right-hand items still read in list order from
    // left to right.
    for (int k = int(itens.size()) - 1; k >= 0; --k)
        if (itens[k].Cabe && itens[k].Lado == lsDireita) {
            x -= itens[k].Larg;
            itens[k].R = QRect(x, 0, itens[k].Larg, altura);
            x -= 25;
        }
    // Collects what was dropped for lack of space, not items switched off or without text.
    QStringList escondidos;
    for (const TItemStatus& i : itens)
        if (i.Visivel && !i.Texto.isEmpty() && !i.Cabe) escondidos << i.Nome + QStringLiteral(": ") + i.Texto;
    return escondidos.join(QLatin1Char('\n'));
}

QString DicaDoItemStatus(const TItemStatus& item) {
    // The full text leads the tip of a narrowed item, because the bar shows it cut.
    if (item.Larg < item.Pede) return item.Dica.isEmpty() ? item.Texto : item.Texto + QLatin1Char('\n') + item.Dica;
    if (!item.Dica.isEmpty()) return item.Dica;
    return item.Nome + QStringLiteral(": ") + item.Texto;
}

TBarraStatus::TBarraStatus(QWidget* pai) : QWidget(pai) {
    setFixedHeight(26);
    setFont(FonteDoTexto(12));
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    VisivelComoNoForm(this);
}

int TBarraStatus::Indice(const QString& id) const {
    for (int k = 0; k < m_itens.size(); ++k)
        if (m_itens[k].Id.compare(id, Qt::CaseInsensitive) == 0) return k;
    return -1;
}

void TBarraStatus::Mudou(bool refazer) {
    if (refazer) m_sujo = true;
    update();
}

// Adding an Id that already exists replaces the whole item in place: its index stays, while text,
// glyph, colours and highlight return to their defaults.
int TBarraStatus::Adicionar(const QString& id, const QString& nome, TLadoStatus lado, int prioridade,
                            const QString& rotulo) {
    TItemStatus item;
    item.Id = id;
    item.Nome = nome;
    item.Lado = lado;
    item.Prioridade = std::max(prioridade, 1);
    item.Rotulo = rotulo;
    int k = Indice(id);
    if (k >= 0) {
        m_itens[k] = item;
    } else {
        m_itens.append(item);
        k = int(m_itens.size()) - 1;
    }
    Mudou(true);
    return k;
}

// Expands to the whole body of a setter, so its returns leave that setter. An unknown Id is
// ignored, and an equal value causes neither layout nor repaint. The arguments use the `i`
// declared inside, and assignments joined by a comma need parentheses to count as one argument.
#define ARERAV_ITEM_STATUS(expr_igual, atribuir, refazer) \
    const int k = Indice(id);                              \
    if (k < 0) return;                                     \
    TItemStatus& i = m_itens[k];                           \
    if (expr_igual) return;                                \
    atribuir;                                              \
    Mudou(refazer);

void TBarraStatus::Definir(const QString& id, const QString& texto, const QString& dica) {
    ARERAV_ITEM_STATUS(i.Texto == texto && i.Dica == dica, (i.Texto = texto, i.Dica = dica), true)
}
void TBarraStatus::DefinirGlifo(const QString& id, const QString& glifo, TCor cor) {
    ARERAV_ITEM_STATUS(i.Glifo == glifo && i.CorGlifo == cor, (i.Glifo = glifo, i.CorGlifo = cor), true)
}
void TBarraStatus::DefinirPonto(const QString& id, TCor cor) {
    ARERAV_ITEM_STATUS(i.Ponto == cor, i.Ponto = cor, true)
}
void TBarraStatus::DefinirCorTexto(const QString& id, TCor cor) {
    // A colour does not affect widths, so a repaint is enough.
    ARERAV_ITEM_STATUS(i.CorTexto == cor, i.CorTexto = cor, false)
}
// Bold text is wider, so the layout is redone.
void TBarraStatus::Destacar(const QString& id) { ARERAV_ITEM_STATUS(i.Destaque, i.Destaque = true, true) }
void TBarraStatus::Mostrar(const QString& id, bool visivel) {
    ARERAV_ITEM_STATUS(i.Visivel == visivel, i.Visivel = visivel, true)
}
#undef ARERAV_ITEM_STATUS

// Several changes in a row cost one arrangement, done at the next read or paint.
void TBarraStatus::Arrumar() {
    if (!m_sujo) return;
    const QFont normal = font();
    QFont negrito = font();
    negrito.setBold(true);
    const QFontMetrics fn(normal), fb(negrito);
    m_escondidos = ArrumarItensStatus(m_itens, width(), height(), [&](const QString& t, bool b) {
        return (b ? fb : fn).horizontalAdvance(t);
    });
    m_sujo = false;
}

const QList<TItemStatus>& TBarraStatus::Itens() {
    Arrumar();
    return m_itens;
}

// The pointer refers into the item list, so it should not be kept across a later Adicionar, which
// may move the elements.
const TItemStatus* TBarraStatus::Item(const QString& id) {
    Arrumar();
    const int k = Indice(id);
    return k < 0 ? nullptr : &m_itens[k];
}

QString TBarraStatus::Escondidos() {
    Arrumar();
    return m_escondidos;
}

// Away from the shown items, the tip lists the ones hidden for lack of space.
QString TBarraStatus::DicaEm(QPoint p) {
    Arrumar();
    for (const TItemStatus& i : m_itens)
        if (i.Cabe && i.R.contains(p)) return DicaDoItemStatus(i);
    return m_escondidos;
}

// The available width decides which items fit, so the layout becomes stale.
void TBarraStatus::resizeEvent(QResizeEvent*) { Mudou(true); }

void TBarraStatus::mouseMoveEvent(QMouseEvent* e) {
    const QString dica = DicaEm(e->position().toPoint());
    if (dica != toolTip()) setToolTip(dica);
}

void TBarraStatus::paintEvent(QPaintEvent*) {
    Arrumar();
    ++m_pinturas;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QCor(FundoStatus));
    // Holds the last item painted on each side, indexed by Lado.
    const TItemStatus* anterior[2] = {nullptr, nullptr};
    for (const TItemStatus& i : m_itens) {
        if (!i.Cabe) continue;
        // Divider 13 pixels left of the second of two neighbours of one side.
        const TItemStatus*& vizinho = anterior[i.Lado];
        // Left side only; the dividers of the right side come from the closing loop.
        const bool temVizinho = i.Lado == lsEsquerda ? vizinho != nullptr : false;
        if (temVizinho) p.fillRect(QRect(i.R.left() - 13, (height() - 12) / 2, 1, 12), QCor(Divisoria));
        vizinho = &i;
        int x = i.R.left();
        // QRect::right() is the last pixel inside, so 1 is added to get the edge.
        const int direita = i.R.right() + 1;
        if (!i.Glifo.isEmpty()) {
            p.setFont(TemFonteDeIcones() ? FonteDeIcones(12) : font());
            p.setPen(QCor(i.CorGlifo, 217));
            p.drawText(QRect(x, 0, 16, height()), Qt::AlignCenter, i.Glifo);
            x += 22;
        }
        if (i.Ponto != clNenhuma) {
            PintarCirculo(p, QRect(x, (height() - 8) / 2, 8, 8), i.Ponto, 255);
            x += 15;
        }
        p.setFont(font());
        if (!i.Rotulo.isEmpty()) {
            p.setPen(QCor(CorRotulo));
            const int w = p.fontMetrics().horizontalAdvance(i.Rotulo);
            p.drawText(QRect(x, 0, w, height()), Qt::AlignVCenter | Qt::AlignLeft, i.Rotulo);
            x += w + 5;
        }
        QFont f = font();
        // The weight must be the one used for measuring, or the text would not match its reserved
        // width.
        f.setBold(i.Destaque);
        p.setFont(f);
        p.setPen(QCor(i.Destaque ? clBranco : i.CorTexto != clNenhuma ? i.CorTexto : CorTextoPadrao));
        // Only a narrowed item is cut; a whole one keeps a little slack for rounding.
        const bool estreitado = i.Larg < i.Pede;
        const QRect r(x, 0, std::max(0, direita - x) + (estreitado ? 0 : 4), height());
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   estreitado ? p.fontMetrics().elidedText(i.Texto, Qt::ElideRight, r.width()) : i.Texto);
    }
    // Dividers between right-side neighbours.
    const TItemStatus* ant = nullptr;
    for (const TItemStatus& i : m_itens) {
        if (!i.Cabe || i.Lado != lsDireita) continue;
        // With 25 pixels between neighbours, 13 to the left is the middle one, with 12 free on
        // either side.
        if (ant) p.fillRect(QRect(i.R.left() - 13, (height() - 12) / 2, 1, 12), QCor(Divisoria));
        ant = &i;
    }
}

/*
 * Paints the kit's panels, flat or as rounded cards, and builds two title bands on top of the
 * parent's width. Panel setters only store a value and ask for a repaint; paintEvent picks one of
 * three ways to draw from radius, colours and size. Both bands wrap their subtitle to the current
 * width and derive their height from it, so a new width or subtitle runs Remedir. A flag keeps the
 * band's own resize from entering Remedir again.
 */
#include "ui/kit/Painel.h"

#include "ui/kit/Alinhamento.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

TPainelBS::TPainelBS(QWidget* pai) : QFrame(pai) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    VisivelComoNoForm(this);
}

#define ARERAV_SETTER(Nome, membro, Tipo)  \
    void TPainelBS::Set##Nome(Tipo v) {    \
        if (v == membro) return;           \
        membro = v;                        \
        update();                          \
    }
ARERAV_SETTER(Raio, m_raio, int)
ARERAV_SETTER(CorFundo, m_corFundo, TCor)
ARERAV_SETTER(CorBorda, m_corBorda, TCor)
ARERAV_SETTER(CorAtras, m_corAtras, TCor)
ARERAV_SETTER(LinhaTopo, m_linhaTopo, bool)
ARERAV_SETTER(LinhaBase, m_linhaBase, bool)
#undef ARERAV_SETTER

void TPainelBS::ComoCartao(TCor corAtras) {
    // Fields are written directly, so the whole look changes with a single repaint. `m_cartao` is
    // not touched here.
    m_raio = 10;
    m_corFundo = clBranco;
    m_corBorda = Neutro::Linha;
    m_corAtras = corAtras;
    update();
}

void TPainelBS::SetCartao(bool v) {
    m_cartao = v;
    if (v) {
        // A backdrop chosen earlier is kept. Turning the card off resets only radius and border;
        // the face and backdrop colours stay.
        if (m_corAtras == clNenhuma) m_corAtras = Neutro::Pagina;
        ComoCartao(m_corAtras);
    } else {
        m_raio = 0;
        m_corBorda = clNenhuma;
    }
    update();
}

bool TPainelBS::UsaCaminhoRapido(int raio, TCor borda, TCor atras, int largura, int altura) {
    // The size must hold two corner squares of raio + 2 with 2 pixels of straight edge between
    // them: radius 10 needs at least 26 by 26. Without both border and backdrop colours the
    // corners cannot be painted this way.
    const int minimo = 2 * (raio + 2) + 2;
    return raio > 0 && borda != clNenhuma && atras != clNenhuma && largura >= minimo && altura >= minimo;
}

void TPainelBS::paintEvent(QPaintEvent* ev) {
    QPainter p(this);
    const QRect r = rect();
    if (m_raio <= 0) {
        p.fillRect(r, QCor(m_corFundo));
        const QColor linha = QCor(m_corBorda == clNenhuma ? Neutro::Linha : m_corBorda);
        // Top and base lines exist only on square panels; with a radius they are ignored.
        if (m_linhaTopo) p.fillRect(QRect(0, 0, r.width(), 1), linha);
        if (m_linhaBase) p.fillRect(QRect(0, r.height() - 1, r.width(), 1), linha);
    } else if (UsaCaminhoRapido(m_raio, m_corBorda, m_corAtras, width(), height())) {
        // Only the corner squares need the anti-aliased shape; edges are straight lines.
        const QRect area = ev->rect();
        const int k = m_raio + 2;
        // Only the exposed area is filled, so small repaints of a large card stay cheap.
        p.fillRect(area, QCor(m_corFundo));
        const QColor borda = QCor(m_corBorda);
        p.fillRect(QRect(k, 0, r.width() - 2 * k, 1), borda);
        p.fillRect(QRect(k, r.height() - 1, r.width() - 2 * k, 1), borda);
        p.fillRect(QRect(0, k, 1, r.height() - 2 * k), borda);
        p.fillRect(QRect(r.width() - 1, k, 1, r.height() - 2 * k), borda);
        const QRect cantos[] = {QRect(0, 0, k, k), QRect(r.width() - k, 0, k, k),
                                QRect(0, r.height() - k, k, k), QRect(r.width() - k, r.height() - k, k, k)};
        for (const QRect& c : cantos) {
            if (!c.intersects(area)) continue;
            p.save();
            // The full shape is drawn again for each corner, and the clip lets only that corner
            // through. The backdrop is laid first to cover the face colour outside the curve.
            p.setClipRect(c);
            p.fillRect(c, QCor(m_corAtras));
            PintarRetanguloArredondado(p, r, m_raio, 1, 255, m_corBorda, m_corFundo);
            p.restore();
        }
    } else {
        // Without a backdrop colour the pixels outside the curve are not painted here.
        if (m_corAtras != clNenhuma) p.fillRect(r, QCor(m_corAtras));
        PintarRetanguloArredondado(p, r, m_raio, 1, 255, m_corBorda, m_corFundo);
    }
    // Receivers draw over the finished background. The painter lives on this stack frame, so they
    // must run during the signal and not keep it.
    emit OnPintar(this, p);
}

int AlturaDoSubtitulo(const QLabel* rotulo, int larguraCliente, int margens) {
    // Text is measured at no less than 100 pixels wide, so a band not yet sized does not wrap into
    // a very tall column. The 100000 only leaves the height unbounded.
    const int largura = std::max(larguraCliente - margens, 100);
    const QFontMetrics fm(rotulo->font());
    return fm.boundingRect(QRect(0, 0, largura, 100000), Qt::TextWordWrap, rotulo->text()).height() + 2;
}

namespace {
// `nome` becomes the object name, by which the label can be found among its parent's children.
// `pai` owns the label.
QLabel* NovoRotulo(QWidget* pai, const char* nome, const QFont& fonte, TCor cor, bool quebra) {
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFont(fonte);
    l->setWordWrap(quebra);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QCor(cor));
    l->setPalette(pal);
    return l;
}
}

TCabecalhoBS::TCabecalhoBS(QWidget* pai) : TPainelBS(pai) {
    SetCorFundo(clBranco);
    SetLinhaBase(true);
    m_filete = new QWidget(this);
    m_filete->setObjectName(QStringLiteral("filete"));
    m_filete->setAutoFillBackground(true);
    QPalette pal = m_filete->palette();
    pal.setColor(QPalette::Window, QCor(Neutro::Azul));
    m_filete->setPalette(pal);
    m_titulo = NovoRotulo(this, "titulo", FonteDoTexto(19, true), Neutro::TextoEscuro, false);
    m_sub = NovoRotulo(this, "subtitulo", FonteDoTexto(11), Neutro::TextoApagado, true);
    m_sub->resize(m_sub->width(), 15);
    // The stripe and labels must exist before this resize and the alignment, because a resize can
    // reach Remedir, which uses them. The height is provisional until the last call.
    resize(pai ? pai->width() : 400, 15 + m_alturaBase);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    AlinharAoPai(this, TAlinhamento::Topo);
    Remedir();
}

QString TCabecalhoBS::Titulo() const { return m_titulo->text(); }
// The title is a single line of fixed height, so unlike the subtitle it needs no new measuring.
void TCabecalhoBS::SetTitulo(const QString& t) { m_titulo->setText(t); }
QString TCabecalhoBS::Subtitulo() const { return m_sub->text(); }

void TCabecalhoBS::SetSubtitulo(const QString& s) {
    if (s == m_sub->text()) return;
    m_sub->setText(s);
    Remedir();
}

void TCabecalhoBS::Remedir() {
    if (m_remedindo) return;
    m_remedindo = true;
    const int w = width();
    m_filete->setGeometry(0, 0, w, 4);
    m_titulo->setGeometry(18, 14, std::max(0, w - 28), 26);
    // The 36 is the left and right margin of 18 and must match the label's width below, or the
    // text would wrap differently from what was measured. At width 400 both use 364.
    const int h = AlturaDoSubtitulo(m_sub, w, 36);
    m_sub->setGeometry(18, 40, std::max(0, w - 36), h);
    if (height() != m_alturaBase + h) {
        resize(w, m_alturaBase + h);
        // Tells an enclosing layout to consult the header's geometry again.
        updateGeometry();
    }
    m_remedindo = false;
}

void TCabecalhoBS::resizeEvent(QResizeEvent* e) {
    TPainelBS::resizeEvent(e);
    Remedir();
}

TCabecalhoBS* CriarCabecalho(QWidget* pai, const QString& titulo, const QString& subtitulo) {
    auto* c = new TCabecalhoBS(pai);
    c->move(c->x(), 0);
    c->SetTitulo(titulo);
    // The height is settled here, before returning, so the caller can place content below it.
    c->SetSubtitulo(subtitulo);
    return c;
}

TFaixaTituloBS::TFaixaTituloBS(QWidget* pai) : QFrame(pai) {
    setFrameShape(QFrame::NoFrame);
    VisivelComoNoForm(this);
    m_titulo = NovoRotulo(this, "titulo", FonteDoTexto(17, true), clBranco, false);
    m_sub = NovoRotulo(this, "subtitulo", FonteDoTexto(11), clBranco, true);
    resize(pai ? pai->width() : 400, 15 + m_alturaBase);
    AlinharAoPai(this, TAlinhamento::Topo);
    Remedir();
}

QString TFaixaTituloBS::Titulo() const { return m_titulo->text(); }
void TFaixaTituloBS::SetTitulo(const QString& t) { m_titulo->setText(t); }
QString TFaixaTituloBS::Subtitulo() const { return m_sub->text(); }

void TFaixaTituloBS::SetSubtitulo(const QString& s) {
    if (s == m_sub->text()) return;
    m_sub->setText(s);
    Remedir();
}

// Works like the header's version with margins of 16 on each side, hence 32 both in the measure
// and in the label widths.
void TFaixaTituloBS::Remedir() {
    if (m_remedindo) return;
    m_remedindo = true;
    const int w = width();
    m_titulo->setGeometry(16, 9, std::max(0, w - 32), 24);
    const int h = AlturaDoSubtitulo(m_sub, w, 32);
    m_sub->setGeometry(16, 34, std::max(0, w - 32), h);
    if (height() != m_alturaBase + h) resize(w, m_alturaBase + h);
    m_remedindo = false;
}

void TFaixaTituloBS::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    Remedir();
}

// The band fills itself with its own colour; the labels are child widgets and paint over it.
void TFaixaTituloBS::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QCor(Neutro::FaixaTitulo));
}

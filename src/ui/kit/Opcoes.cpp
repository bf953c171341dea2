/*
 * Lays out and paints settings rows, places them in a column grid or in equal columns, and matches
 * them against a search text. The geometry comes from plain functions that take measures and
 * return rectangles; the widgets measure their children, apply the answer and set their own
 * height. Width flows down from container to row, and height flows back up from the row's font,
 * control and explanation. A row asks its parent group whether explanations go in balloons, which
 * decides if they take up height. Child changes are laid out later, through a posted
 * LayoutRequest.
 */
#include "ui/kit/Opcoes.h"

#include "ui/kit/Campos.h"
#include "ui/kit/Dica.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QChildEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

// The two strings run in parallel: the position of a character in `com` picks its replacement in
// `sem`, so both must keep the same length and order. Only single-character accented letters are
// found; a letter followed by a combining accent stays as it is.
QString NormalizarBusca(const QString& texto) {
    static const QString com = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçñ");
    static const QString sem = QStringLiteral("aaaaaeeeeiiiiooooouuuucn");
    QString r = texto.toLower();
    for (QChar& c : r) {
        const int i = int(com.indexOf(c));
        if (i >= 0) c = sem[i];
    }
    return r;
}

bool CasaBusca(const QString& busca, const QString& titulo, const QString& dica, const QString& termos) {
    // Both sides are normalized, so "Impressao" finds "impressão". A blank query matches every
    // option. Inner spaces count: the query must appear as one continuous piece of the joined
    // text.
    const QString b = NormalizarBusca(busca).trimmed();
    return b.isEmpty() || NormalizarBusca(titulo + ' ' + dica + ' ' + termos).contains(b);
}

// A row without a control is indented like a checkbox row, so their titles line up: 17 pixels of
// box plus 6 of gap.
int RecuoDaOpcao(TTipoControleOpcao tipo) {
    switch (tipo) {
    case TTipoControleOpcao::Nenhum:
    case TTipoControleOpcao::Marcar: return 23;
    case TTipoControleOpcao::Campo: return 4;
    default: return 0;
    }
}

TArranjoOpcao ArranjoDaOpcao(TTipoControleOpcao tipo, int larguraLinha, int L, int D, int larguraCampo,
                             int alturaControle) {
    // With L = 17 a checkbox sits at y = 5 and the row is 27 high, or 58 with an explanation of D
    // = 30. A field 30 high sits at y = 25, under the title, and its row is 60 high, or 78 with D
    // = 15.
    TArranjoOpcao a;
    if (tipo == TTipoControleOpcao::Nenhum || tipo == TTipoControleOpcao::Marcar) {
        a.controle = QRect(0, (L - 17) / 2 + 5, 17, 17);
        a.altura = D > 0 ? D + L + 11 : std::max(L, 17) + 10;
        return a;
    }
    // A field width of zero, or one that does not fit, means the whole row.
    const int w = larguraCampo > 0 && larguraCampo < larguraLinha ? larguraCampo : larguraLinha;
    a.controle = QRect(0, L + 8, w, alturaControle);
    a.altura = alturaControle + L + 8 + (D > 0 ? D + 8 : 5);
    return a;
}

QList<QRect> ArranjarGrupoOpcoes(const QList<TFilhoDoGrupo>& filhos, int largura, int colunas, int vaoColunas,
                                 int vaoLinhas, int& altura) {
    // `colunas` must be above zero, which SetColunas ensures. A width of 601 with 3 columns and
    // gaps of 24 gives 184 per column, with one pixel left over.
    const int larguraColuna = (largura - (colunas - 1) * vaoColunas) / colunas;
    QList<QRect> r;
    int usadas = 0, topo = 0, maisAlto = 0;
    const auto novaLinha = [&] {
        topo += maisAlto + vaoLinhas;
        usadas = 0;
        maisAlto = 0;
    };
    for (const TFilhoDoGrupo& f : filhos) {
        const int vao = f.ocupa > 0 ? std::min(f.ocupa, colunas) : colunas;
        // A child that no longer fits starts a new line and leaves the rest of the old one empty.
        // The `usadas > 0` test avoids an empty line before a child that opens one.
        if (usadas > 0 && usadas + vao > colunas) novaLinha();
        const int x = (larguraColuna + vaoColunas) * usadas;
        const bool completa = usadas + vao >= colunas;
        // The child that reaches the right edge takes what is left instead of the computed width,
        // so rounding leaves no ragged edge: in the 601 example the last column starts at 416 and
        // is 185 wide.
        const int w = completa ? largura - x : vaoColunas * (vao - 1) + larguraColuna * vao;
        r.append(QRect(x, topo, w, f.altura));
        maisAlto = std::max(maisAlto, f.altura);
        usadas += vao;
        if (usadas >= colunas) novaLinha();
    }
    if (!filhos.isEmpty()) {
        // A full last line has already moved `topo` past its gap, an unfinished one has not; both
        // end one gap too far, which is taken off below. Heights 40, 50 and 30 in 2 columns with
        // gaps of 8 put the third child at y = 58 and give 58 + 30 = 88.
        const int proxima = usadas > 0 ? topo + maisAlto + vaoLinhas : topo;
        altura = std::max(1, proxima - vaoLinhas);
    }
    return r;
}

QList<QRect> ArranjarColunasIguais(const QList<int>& alturas, int largura, int vao, int& altura) {
    const int n = int(alturas.size());
    QList<QRect> r;
    // Without children `altura` is left untouched, so callers pass in the current height.
    if (n == 0) return r;
    const int w = (largura - (n - 1) * vao) / n;
    int x = 0, maior = 1;
    for (int i = 0; i < n; ++i) {
        // The last column absorbs the division remainder: 601 wide with 3 columns and gaps of 12
        // gives 192, 192 and 193. Each child keeps its own height; only the container takes the
        // tallest.
        r.append(QRect(x, 0, i == n - 1 ? largura - x : w, alturas[i]));
        x += w + vao;
        maior = std::max(maior, alturas[i]);
    }
    altura = maior;
    return r;
}

namespace {
// The parent's window colour goes along as the second choice for CorAtrasDoPai; `padrao` replaces
// it only when there is no parent.
TCor AtrasDe(const QWidget* w, TCor padrao) {
    return CorAtrasDoPai(w, w->parentWidget() ? DeQColor(w->parentWidget()->palette().color(QPalette::Window)) : padrao);
}

// isHidden is used because isVisible is also false for children whose parent is not shown yet, and
// those must be laid out. Dialogs and popups owned by the widget are windows and take no place.
QList<QWidget*> FilhosVisiveis(const QWidget* w) {
    QList<QWidget*> r;
    for (QWidget* f : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!f->isHidden() && !f->isWindow()) r.append(f);
    return r;
}
}

// ---- Option row --------------------------------------------------------

TOpcaoBS::TOpcaoBS(QWidget* pai) : QWidget(pai) {
    resize(320, 44);
    setFont(FonteDoTexto(13));
    VisivelComoNoForm(this);
}

// Setters do nothing for an equal value. The last argument tells whether the row is laid out again
// before repainting; it is false for values that only change the drawing.
#define ARERAV_SETTER(Nome, membro, Tipo, arrumar) \
    void TOpcaoBS::Set##Nome(Tipo v) {             \
        if (v == membro) return;                   \
        membro = v;                                \
        if (arrumar) Arrumar();                    \
        update();                                  \
    }
ARERAV_SETTER(Titulo, m_titulo, const QString&, true)
ARERAV_SETTER(Dica, m_dica, const QString&, true)
ARERAV_SETTER(Selo, m_selo, const QString&, false)
ARERAV_SETTER(SeloCor, m_seloCor, TCorBS, false)
ARERAV_SETTER(Destacada, m_destacada, bool, false)
ARERAV_SETTER(LarguraCampo, m_larguraCampo, int, true)
#undef ARERAV_SETTER

void TOpcaoBS::SetOcupa(int n) {
    // The span matters only to the grid, so the group is laid out again and not the row. Zero is
    // accepted and means the whole line; negative values are ignored.
    if (n < 0 || n == m_ocupa) return;
    m_ocupa = n;
    if (auto g = qobject_cast<TGrupoOpcoesBS*>(parentWidget())) g->Realinhar();
}

// The first direct child is taken as the row's control; further children are neither placed nor
// considered.
QWidget* TOpcaoBS::Controle() const {
    const auto filhos = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return filhos.isEmpty() ? nullptr : filhos.first();
}

TTipoControleOpcao TOpcaoBS::TipoDoControle() const {
    QWidget* c = Controle();
    if (!c) return TTipoControleOpcao::Nenhum;
    if (qobject_cast<QCheckBox*>(c)) return TTipoControleOpcao::Marcar;
    if (qobject_cast<TCaixaCampo*>(c) || qobject_cast<TCampoLista*>(c) || qobject_cast<TCampoData*>(c))
        return TTipoControleOpcao::Campo;
    return TTipoControleOpcao::Outro;
}

bool TOpcaoBS::DicaEmBalao() const {
    auto g = qobject_cast<const TGrupoOpcoesBS*>(parentWidget());
    return g && g->DicasEmBalao();
}

int TOpcaoBS::AlturaDaLinha() const { return QFontMetrics(font()).size(0, QStringLiteral("Wg")).height(); }

// Zero tells the layout to reserve no space. The font, one pixel smaller than the row's, and the
// indent must match those in paintEvent, or the wrapped text would not fit the height measured
// here.
int TOpcaoBS::AlturaDaDica() const {
    if (m_dica.trimmed().isEmpty() || DicaEmBalao()) return 0;
    QFont f = font();
    f.setPixelSize(std::max(1, f.pixelSize() - 1));
    return AlturaDoTexto(f, m_dica, std::max(width() - RecuoDaOpcao(TipoDoControle()), 20));
}

void TOpcaoBS::Arrumar() {
    // The resize below can come back here through resizeEvent; the flag ends that recursion.
    if (m_arrumando) return;
    m_arrumando = true;
    QWidget* c = Controle();
    // The control's current height is an input for fields, while a checkbox is forced to 17 by 17.
    const TArranjoOpcao a = ArranjoDaOpcao(TipoDoControle(), width(), AlturaDaLinha(), AlturaDaDica(), m_larguraCampo,
                                           c ? c->height() : 0);
    if (c) c->setGeometry(a.controle);
    if (a.altura != height()) resize(width(), a.altura);
    m_arrumando = false;
}

void TOpcaoBS::resizeEvent(QResizeEvent*) { Arrumar(); }

void TOpcaoBS::childEvent(QChildEvent* e) {
    QWidget::childEvent(e);
    // A child being added is not built yet: lay out once it is.
    if (e->added() || e->removed()) QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool TOpcaoBS::event(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest) Arrumar();
    // In a group that shows balloons the explanation is the row's hint.
    if (e->type() == QEvent::ToolTip && DicaEmBalao() && !m_dica.trimmed().isEmpty()) {
        // The last argument grows by 70 per character from a floor of 8000: 100 characters give
        // 8000 and 200 give 14000. Returning true keeps QWidget from handling the hint as well.
        TDicaBS::MostrarSobre(this, m_dica, std::max(8000, int(70 * m_dica.size())));
        return true;
    }
    return QWidget::event(e);
}

void TOpcaoBS::changeEvent(QEvent* e) {
    // The control's own enabled flag follows the row in both directions, replacing a state set
    // directly on the control.
    if (e->type() == QEvent::EnabledChange && Controle()) Controle()->setEnabled(isEnabled());
    if (e->type() == QEvent::FontChange) Arrumar();
    QWidget::changeEvent(e);
}

// A click on the title or explanation acts as a click on a label: it focuses the control and
// toggles a checkbox. Wrapped fields need the focus passed to the inner editor, hence the separate
// cases.
void TOpcaoBS::mousePressEvent(QMouseEvent* e) {
    QWidget* c = Controle();
    if (e->button() != Qt::LeftButton || !c || !c->isEnabled()) return;
    if (auto caixa = qobject_cast<TCaixaCampo*>(c); caixa && caixa->Filho()) caixa->Filho()->setFocus();
    else if (auto data = qobject_cast<TCampoData*>(c)) data->SetFocus();
    else c->setFocus();
    if (auto marca = qobject_cast<QCheckBox*>(c)) marca->toggle();
}

void TOpcaoBS::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TCor atras = AtrasDe(this, clBranco);
    // The face the row's control paints its corners with.
    const TCor face = m_destacada ? Neutro::OpcaoRealcada : atras;
    // Setting a palette asks for another paint, so it is done only when the colour differs;
    // otherwise painting would keep triggering itself.
    if (palette().color(QPalette::Window) != QCor(face)) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QCor(face));
        setPalette(pal);
        if (Controle()) Controle()->update();
    }
    // The backdrop goes first because the highlighted card has rounded corners that leave it
    // showing.
    p.fillRect(rect(), QCor(atras));
    if (m_destacada)
        PintarRetanguloArredondado(p, QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)), 5, 1, 255, clNenhuma,
                                   Neutro::OpcaoRealcada);
    const TTipoControleOpcao tipo = TipoDoControle();
    const int recuo = RecuoDaOpcao(tipo), L = AlturaDaLinha();
    QWidget* c = Controle();
    // Text is also dimmed when only the control is disabled.
    const bool ligado = isEnabled() && (!c || c->isEnabled());
    QFont f = font();
    f.setBold(tipo == TTipoControleOpcao::Campo || tipo == TTipoControleOpcao::Outro);
    p.setFont(f);
    p.setPen(QCor(ligado ? Neutro::TextoEscuro : Neutro::TextoApagado));
    const QRect rt(recuo, 5, width() - recuo, L);
    const QString titulo = p.fontMetrics().elidedText(m_titulo, Qt::ElideRight, rt.width());
    p.drawText(rt, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, titulo);
    // Measured from the elided text in the title's font, before the badge font is set, because the
    // badge starts 8 pixels after the drawn title.
    const int larguraTitulo = p.fontMetrics().horizontalAdvance(titulo);
    if (!m_selo.isEmpty()) {
        QFont fs = font();
        fs.setPixelSize(std::max(1, fs.pixelSize() - 2));
        fs.setBold(true);
        p.setFont(fs);
        const TCor cor = m_seloCor == cbNenhuma ? 0xFFC107 : CorDaPaleta(m_seloCor);
        const int w = p.fontMetrics().horizontalAdvance(m_selo) + 12;
        const QRect rs(QPoint(recuo + larguraTitulo + 8, 6), QPoint(recuo + larguraTitulo + 8 + w, L + 4));
        PintarRetanguloArredondado(p, rs, 4, 1, 255, clNenhuma, AjustarTomDaCor(cor, -80));
        p.setPen(QCor(AjustarTomDaCor(cor, 45)));
        p.drawText(rs, Qt::AlignCenter, m_selo);
    }
    if (!m_dica.trimmed().isEmpty() && !DicaEmBalao()) {
        QFont fd = font();
        fd.setPixelSize(std::max(1, fd.pixelSize() - 1));
        p.setFont(fd);
        p.setPen(QCor(ligado ? Neutro::TextoApagado : MisturarCores(Neutro::TextoApagado, atras, 60)));
        // These places mirror ArranjoDaOpcao: beside a box the text starts just under the title,
        // otherwise 3 pixels below the control. The second case always has a control, since a row
        // without one takes the first.
        const QRect rd = (tipo == TTipoControleOpcao::Nenhum || tipo == TTipoControleOpcao::Marcar)
                             ? QRect(QPoint(recuo, L + 6), QPoint(width(), height() - 5))
                             : QRect(QPoint(recuo, c->geometry().bottom() + 3), QPoint(width(), height() - 3));
        p.drawText(rd, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_dica);
    }
}

// ---- Option grid -------------------------------------------------------

TGrupoOpcoesBS::TGrupoOpcoesBS(QWidget* pai) : QWidget(pai) {
    resize(600, 120);
    setFont(FonteDoTexto(13));
    VisivelComoNoForm(this);
}

void TGrupoOpcoesBS::SetColunas(int n) {
    // The comma joins both actions under the condition, so a rejected value causes no layout. Zero
    // columns would divide by zero.
    if (n > 0) m_colunas = n, Realinhar();
}
void TGrupoOpcoesBS::SetVaoColunas(int n) {
    if (n >= 0) m_vaoColunas = n, Realinhar();
}
void TGrupoOpcoesBS::SetVaoLinhas(int n) {
    if (n >= 0) m_vaoLinhas = n, Realinhar();
}
void TGrupoOpcoesBS::SetDicasEmBalao(bool v) {
    // The flag must change first, because rows read it while measuring their explanation. The grid
    // comes last, as it uses the heights the rows have just taken.
    m_dicasEmBalao = v;
    for (auto o : findChildren<TOpcaoBS*>(QString(), Qt::FindDirectChildrenOnly)) {
        o->Arrumar();
        o->update();
    }
    Realinhar();
}

void TGrupoOpcoesBS::Realinhar() {
    if (m_arrumando) return;
    m_arrumando = true;
    const QList<QWidget*> filhos = FilhosVisiveis(this);
    QList<TFilhoDoGrupo> medidas;
    for (QWidget* f : filhos) {
        auto o = qobject_cast<TOpcaoBS*>(f);
        // A child that is not an option row gets -1 and so fills a whole line.
        medidas.append({o ? o->Ocupa() : -1, f->height()});
    }
    int altura = height();
    const QList<QRect> r = ArranjarGrupoOpcoes(medidas, width(), m_colunas, m_vaoColunas, m_vaoLinhas, altura);
    for (int i = 0; i < filhos.size(); ++i) filhos[i]->setGeometry(r[i]);
    // An empty group keeps its height.
    if (!filhos.isEmpty() && altura != height()) resize(width(), altura);
    m_arrumando = false;
}

void TGrupoOpcoesBS::resizeEvent(QResizeEvent*) { Realinhar(); }

bool TGrupoOpcoesBS::event(QEvent* e) {
    // ChildAdded arrives while the child is still being constructed, when its type and size are
    // not final, so the layout is posted for later.
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved)
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    if (e->type() == QEvent::LayoutRequest) {
        // Rows settle their heights before the grid reads them.
        for (auto o : findChildren<TOpcaoBS*>(QString(), Qt::FindDirectChildrenOnly)) o->Arrumar();
        Realinhar();
    }
    return QWidget::event(e);
}

void TGrupoOpcoesBS::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QCor(AtrasDe(this, clBranco)));
}

// ---- Equal columns -----------------------------------------------------

TColunasBS::TColunasBS(QWidget* pai) : QWidget(pai) {
    resize(600, 200);
    setFont(FonteDoTexto(13));
    VisivelComoNoForm(this);
}

void TColunasBS::SetVao(int n) {
    if (n >= 0) m_vao = n, Realinhar();
}

// Children keep their heights and get new x positions and widths; the container then takes the
// tallest height. The flag stops the resize from entering again.
void TColunasBS::Realinhar() {
    if (m_arrumando) return;
    m_arrumando = true;
    const QList<QWidget*> filhos = FilhosVisiveis(this);
    QList<int> alturas;
    for (QWidget* f : filhos) alturas.append(f->height());
    int altura = height();
    const QList<QRect> r = ArranjarColunasIguais(alturas, width(), m_vao, altura);
    for (int i = 0; i < filhos.size(); ++i) filhos[i]->setGeometry(r[i]);
    if (!filhos.isEmpty() && altura != height()) resize(width(), altura);
    m_arrumando = false;
}

void TColunasBS::resizeEvent(QResizeEvent*) { Realinhar(); }

bool TColunasBS::event(QEvent* e) {
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved)
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    if (e->type() == QEvent::LayoutRequest) Realinhar();
    return QWidget::event(e);
}

void TColunasBS::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QCor(AtrasDe(this, clBranco)));
}

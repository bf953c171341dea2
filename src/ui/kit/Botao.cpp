#include "ui/kit/Botao.h"

#include "ui/kit/Acoes.h"
#include "ui/kit/Dica.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <algorithm>

TFormaDoBotao FormaDoBotao(TTomBotao tom, TEstiloBotao estilo, bool temCor) {
    if (tom == tmContorno || (estilo == ebSecundario && !temCor && tom != tmClaro)) return TFormaDoBotao::Contorno;
    if (tom == tmClaro && !temCor) return TFormaDoBotao::Claro;
    if (tom == tmSuave) return TFormaDoBotao::Suave;
    return TFormaDoBotao::Cheio;
}

TCoresBotao CoresDoBotao(const TEntradaCoresBotao& e) {
    const TCor b = e.base;
    // A disabled button shows its resting shades, mixed into the background.
    const bool sobre = e.habilitado && e.sobre;
    const bool quente = e.habilitado && (e.sobre || e.foco);
    const bool pressionado = e.habilitado && e.pressionado;
    TCoresBotao c;
    switch (FormaDoBotao(e.tom, e.estilo, e.temCor)) {
    case TFormaDoBotao::Contorno:
        c.borda = b;
        if (pressionado) c.face = AjustarTomDaCor(b, 20);
        else if (sobre) c.face = b;
        c.texto = c.face == clNenhuma ? b : CorDeTextoSobre(b);
        break;
    case TFormaDoBotao::Claro:
        c.borda = Neutro::Linha;
        c.texto = Neutro::TextoEscuro;
        c.face = AjustarTomDaCor(Neutro::Linha, pressionado ? 12 : quente ? 6 : 0);
        break;
    case TFormaDoBotao::Suave:
        c.borda = AjustarTomDaCor(b, -45);
        c.texto = AjustarTomDaCor(b, 60);
        c.face = AjustarTomDaCor(b, pressionado ? -48 : quente ? -58 : -68);
        break;
    case TFormaDoBotao::Cheio:
        c.face = AjustarTomDaCor(b, pressionado ? 20 : quente ? 12 : 0);
        c.texto = CorDeTextoSobre(b);
        break;
    }
    // Contrast text for filled action colours; an outline at rest has no face
    // to contrast with and keeps its own colour as text.
    const bool contraste = ((e.padraoDaAcao || e.temCor) && e.tom == tmCheio) || (e.tom == tmClaro && e.temCor);
    if (contraste && c.face != clNenhuma) c.texto = CorDeContraste(b);
    if (!e.habilitado) {
        for (TCor* x : {&c.borda, &c.face, &c.texto})
            if (*x != clNenhuma) *x = MisturarCores(*x, e.fundo, PesoDesabilitado);
    }
    return c;
}

QRect CorpoDoBotao(int w, int h, TLugarNoBloco lugar) {
    int esq = 4, dir = w - 4;
    if (lugar == lbMeio || lugar == lbUltimo) esq = 0;
    if (lugar == lbPrimeiro || lugar == lbMeio) dir = w;
    return QRect(QPoint(esq, 4), QPoint(dir - 1, h - 4 - 1));
}

TBotaoBS::TBotaoBS(QWidget* pai) : QWidget(pai) {
    resize(126, 46);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(FonteDoTexto(13));
    setAttribute(Qt::WA_Hover, true);
    if (pai && pai->isVisible()) QWidget::setVisible(true);   // see VisivelComoNoForm
}

void TBotaoBS::SetCaption(const QString& c) {
    if (c == m_caption) return;
    m_caption = c;
    AjustarLarguraAutomatica(this);
    update();
}

void TBotaoBS::SetHint(const QString& h) {
    if (h == m_hint) return;
    m_hint = h;
    setToolTip(h);
    update();
}

void TBotaoBS::SetGlifo(const QString& g) {
    if (g == m_glifo) return;
    m_glifo = g;
    AjustarLarguraAutomatica(this);
    update();
}

#define ARERAV_SETTER(Nome, membro, Tipo, extra) \
    void TBotaoBS::Set##Nome(Tipo v) {            \
        if (v == membro) return;                  \
        membro = v;                               \
        extra;                                    \
        update();                                 \
    }
ARERAV_SETTER(Lugar, m_lugar, TLugarNoBloco, )
ARERAV_SETTER(Grupo, m_grupo, int, PedirArrumacaoDoRodape())
ARERAV_SETTER(FocoTraco, m_focoTraco, bool, )
ARERAV_SETTER(Estilo, m_estilo, TEstiloBotao, )
ARERAV_SETTER(Tom, m_tom, TTomBotao, )
ARERAV_SETTER(Funcao, m_funcao, TFuncaoBotao, PedirArrumacaoDoRodape())
ARERAV_SETTER(Lado, m_lado, TLadoNoRodape, PedirArrumacaoDoRodape())
ARERAV_SETTER(Cor, m_cor, TCorBS, )
ARERAV_SETTER(Vertical, m_vertical, bool, )
ARERAV_SETTER(LarguraAutomatica, m_larguraAutomatica, bool, AjustarLarguraAutomatica(this))
ARERAV_SETTER(LarguraExtra, m_larguraExtra, int, AjustarLarguraAutomatica(this))
ARERAV_SETTER(CorFundo, m_corFundo, TCor, )
#undef ARERAV_SETTER

void TBotaoBS::SetPadraoDaAcao(bool v) {
    m_padraoDaAcao = v;
    if (v && AplicarCorDaAcao()) update();
}

void TBotaoBS::PedirArrumacaoDoRodape() {
    if (auto r = qobject_cast<TRodapeBS*>(parentWidget())) r->Arrumar();
}

TCor TBotaoBS::CorFundo() const {
    return m_corFundo != clNenhuma ? m_corFundo : CorAtrasDoPai(this, Neutro::Rodape);
}

void TBotaoBS::PorCorpoEm(int esq, int topo, int larg) { setGeometry(esq - 4, topo - 4, larg + 8, 46); }

void TBotaoBS::PorCorpoNoRodape(int esq, int larg) {
    const int alturaPai = parentWidget() ? parentWidget()->height() : height();
    setGeometry(esq - 4, (alturaPai - height()) / 2, larg + 8, height());
}

void TBotaoBS::PorRecolhido(bool valor) {
    if (valor == m_recolhido) return;
    m_recolhido = valor;
    m_recolhendo = true;
    setVisible(valor ? false : m_visivelPelaTela);
    m_recolhendo = false;
}

bool TBotaoBS::AplicarCorDaAcao() {
    const TEstiloDaAcao e = EstiloDaAcao(m_caption, m_hint);
    if (!e.achou) return false;
    m_estilo = e.estilo;
    m_tom = e.tom;
    return true;
}

TCor TBotaoBS::CorBase() {
    if (m_padraoDaAcao) AplicarCorDaAcao();
    TCor cor = CorDoEstilo(m_estilo);
    if (m_padraoDaAcao && m_tom == tmCheio) cor = CorDistintaDaAcao(this, cor);
    if (m_cor != cbNenhuma) cor = CorDaPaleta(m_cor);
    return cor;
}

TCoresBotao TBotaoBS::CoresAtuais() {
    TEntradaCoresBotao e;
    e.base = CorBase();
    e.tom = m_tom;
    e.estilo = m_estilo;
    e.temCor = m_cor != cbNenhuma;
    e.padraoDaAcao = m_padraoDaAcao;
    e.sobre = m_sobre;
    e.foco = hasFocus();
    e.pressionado = m_pressionado;
    e.habilitado = isEnabled();
    e.fundo = CorFundo();
    return CoresDoBotao(e);
}

void TBotaoBS::Click() { emit clicked(); }

void TBotaoBS::setVisible(bool visivel) {
    const bool mudou = visivel != isVisibleTo(parentWidget());
    if (!m_recolhendo) m_visivelPelaTela = visivel;
    QWidget::setVisible(visivel);
    if (mudou && parentWidget())
        for (TBotaoBS* b : parentWidget()->findChildren<TBotaoBS*>(Qt::FindDirectChildrenOnly))
            if (b != this) b->update();
}

void TBotaoBS::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_vertical) {
        PintarHorizontal(p, width(), height());
        return;
    }
    // Painted as a horizontal button and turned a quarter counter-clockwise.
    QImage img(height(), width(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter pi(&img);
        PintarHorizontal(pi, img.width(), img.height());
    }
    p.drawImage(0, 0, img.transformed(QTransform().rotate(-90)));
}

void TBotaoBS::PintarHorizontal(QPainter& p, int w, int h) {
    p.fillRect(QRect(0, 0, w, h), QCor(CorFundo()));
    const TCor base = CorBase();
    const TCoresBotao c = CoresAtuais();
    const QRect corpo = CorpoDoBotao(w, h, m_lugar);
    const bool esq = m_lugar == lbSozinho || m_lugar == lbPrimeiro;
    const bool dir = m_lugar == lbSozinho || m_lugar == lbUltimo;
    if (m_lugar == lbSozinho) PintarRetanguloArredondado(p, corpo, 6, 1, 255, c.borda, c.face);
    else PintarRetanguloComCantos(p, corpo, 6, 1, esq, dir, c.borda, c.face);

    p.setFont(font());
    p.setPen(QCor(c.texto));
    const QFontMetrics fm(font());
    int larguraConteudo = 0;
    if (!m_glifo.isEmpty() && TemFonteDeIcones()) {
        const QFont fIcone = FonteDeIcones(font().pixelSize() + 3);
        const int lg = QFontMetrics(fIcone).horizontalAdvance(m_glifo);
        const int lt = fm.horizontalAdvance(m_caption);
        larguraConteudo = lt + lg + (m_caption.isEmpty() ? 0 : 6);
        const int x = corpo.left() + (corpo.width() - larguraConteudo) / 2;
        p.setFont(fIcone);
        p.drawText(QRect(x, corpo.top(), lg, corpo.height()), Qt::AlignCenter, m_glifo);
        p.setFont(font());
        p.drawText(QRect(x + lg + 6, corpo.top(), lt + 1, corpo.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   m_caption);
    } else {
        larguraConteudo = EscreverCentralizado(p, m_caption, corpo);
    }

    if (!hasFocus()) return;
    if (m_focoTraco) {
        const int x = corpo.left() + (corpo.width() - larguraConteudo) / 2;
        p.fillRect(QRect(x, corpo.bottom() + 1 - 7, larguraConteudo, 1), QCor(c.texto));
    } else {
        const QRect anel(QPoint(1, 1), QPoint(w - 2, h - 2));
        PintarRetanguloComCantos(p, anel, 9, 3, esq, dir, base, clNenhuma);
    }
}

void TBotaoBS::enterEvent(QEnterEvent* e) {
    m_sobre = true;
    update();
    QWidget::enterEvent(e);
}

void TBotaoBS::leaveEvent(QEvent* e) {
    m_sobre = false;
    m_pressionado = false;
    update();
    QWidget::leaveEvent(e);
}

void TBotaoBS::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    m_pressionado = true;
    update();
}

void TBotaoBS::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    const bool clicar = m_pressionado && rect().contains(e->position().toPoint()) && isEnabled();
    m_pressionado = false;
    update();
    if (clicar) Click();
}

void TBotaoBS::keyPressEvent(QKeyEvent* e) {
    const bool tecla = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    if (tecla && e->modifiers() == Qt::NoModifier && isEnabled()) {
        e->accept();
        Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TBotaoBS::focusInEvent(QFocusEvent* e) {
    update();
    QWidget::focusInEvent(e);
}

void TBotaoBS::focusOutEvent(QFocusEvent* e) {
    update();
    QWidget::focusOutEvent(e);
}

void TBotaoBS::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}

bool TBotaoBS::event(QEvent* e) {
    // A button without caption shows its hint in the balloon, above it.
    if (e->type() == QEvent::ToolTip && m_caption.trimmed().isEmpty() && !m_hint.trimmed().isEmpty()) {
        TDicaBS::MostrarSobre(this, m_hint, 8000);
        return true;
    }
    return QWidget::event(e);
}

QSize TBotaoBS::sizeHint() const { return {LarguraNatural(this) + m_larguraExtra + 8, 46}; }

QSize TBotaoBS::minimumSizeHint() const { return {LarguraNatural(this), 38}; }

int LarguraNatural(const TBotaoBS* b) {
    if (!b || b->Caption().trimmed().isEmpty()) return 38;
    const int lt = QFontMetrics(b->font()).horizontalAdvance(b->Caption());
    if (!b->Glifo().isEmpty() && TemFonteDeIcones()) {
        const int lg = QFontMetrics(FonteDeIcones(b->font().pixelSize() + 3)).horizontalAdvance(b->Glifo());
        return lt + lg + 30;
    }
    return lt + 24;
}

void AjustarLarguraAutomatica(TBotaoBS* b) {
    if (!b || !b->LarguraAutomatica()) return;
    const int w = LarguraNatural(b) + b->LarguraExtra() + 8;
    if (w == b->width()) return;
    b->resize(w, b->height());
    if (auto painel = qobject_cast<TPainelBS*>(b->parentWidget())) ArrumarBotoes(painel);
}

TCor CorDaAcao(const TBotaoBS* b) {
    if (!b || !b->PadraoDaAcao()) return clNenhuma;
    return CorDaAcaoDoRotulo(b->Caption(), b->Hint());
}

TCor CorDistintaDaAcao(const TBotaoBS* b, TCor padrao) {
    if (!b || !b->parentWidget() || CorDaAcao(b) == clNenhuma) return padrao;
    QList<const TBotaoBS*> irmaos;
    for (const TBotaoBS* x : b->parentWidget()->findChildren<TBotaoBS*>(Qt::FindDirectChildrenOnly))
        if ((x == b || x->isVisibleTo(x->parentWidget())) && CorDaAcao(x) != clNenhuma) irmaos.append(x);
    std::stable_sort(irmaos.begin(), irmaos.end(), [](const TBotaoBS* a, const TBotaoBS* c) {
        return a->x() != c->x() ? a->x() < c->x() : a->y() < c->y();
    });
    QList<TCor> n;
    for (const TBotaoBS* x : irmaos) n.append(CorDaAcao(x));
    const QList<TCor> a = CoresDistintas(n);
    const int i = irmaos.indexOf(b);
    return i >= 0 ? a[i] : padrao;
}

TBotaoIcone::TBotaoIcone(QWidget* pai) : QWidget(pai) {
    resize(30, 30);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
    VisivelComoNoForm(this);
}

void TBotaoIcone::SetGlifo(const QString& g) {
    if (g == m_glifo) return;
    m_glifo = g;
    update();
}

void TBotaoIcone::SetGlifoAlt(const QString& g) {
    if (g == m_glifoAlt) return;
    m_glifoAlt = g;
    update();
}

TCor TBotaoIcone::CorFundo() const {
    return m_corFundo != clNenhuma ? m_corFundo : CorAtrasDoPai(this, clBranco);
}

void TBotaoIcone::SetCorFundo(TCor c) {
    if (c == m_corFundo) return;
    m_corFundo = c;
    update();
}

void TBotaoIcone::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TCor fundo = CorFundo();
    p.fillRect(rect(), QCor(fundo));
    const bool claro = CorDeTextoSobre(fundo) == Neutro::TextoEscuro;
    if (m_sobre) PintarCirculo(p, rect(), claro ? Neutro::TrilhaSegmentada : clBranco, claro ? 255 : 70);
    // A glyph the icon font lacks would be drawn as an empty box: the letter then.
    const bool icone = TemFonteDeIcones() && !m_glifo.isEmpty() &&
                       QFontMetrics(FonteDeIcones(12)).inFontUcs4(m_glifo.toUcs4().value(0));
    p.setFont(icone ? FonteDeIcones(12) : FonteDoTexto(15));
    p.setPen(QCor(!claro ? clBranco : m_sobre ? Neutro::TextoEscuro : Neutro::TextoApagado));
    p.drawText(rect(), Qt::AlignCenter, icone ? m_glifo : m_glifoAlt);
}

void TBotaoIcone::enterEvent(QEnterEvent* e) {
    m_sobre = true;
    update();
    QWidget::enterEvent(e);
}

void TBotaoIcone::leaveEvent(QEvent* e) {
    m_sobre = false;
    update();
    QWidget::leaveEvent(e);
}

void TBotaoIcone::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isEnabled()) emit clicked();
}

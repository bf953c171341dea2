#include "services/telas/QuadroKanban.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace {
constexpr int kMargem = 12, kTopoCartoes = 58, kAlturaCartao = 76, kPasso = 84, kRecuo = 8, kCabecalho = 38, kLimiarArraste = 5;

QFont Fonte(int pixels, bool negrito) {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

void Escrever(QPainter& p, const QRect& r, const QString& texto, const QFont& f, TCor cor, Qt::Alignment a = Qt::AlignLeft) {
    p.setFont(f);
    p.setPen(QCor(cor));
    p.drawText(r, int(a | Qt::AlignVCenter | Qt::TextSingleLine), QFontMetrics(f).elidedText(texto, Qt::ElideRight, r.width()));
}
}  // namespace

TQuadroKanban::TQuadroKanban(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("quadroKanban"));
    setMouseTracking(true);
    setAutoFillBackground(false);
}

int TQuadroKanban::LarguraDaColuna(int largura, int n) {
    if (n <= 0) return 0;
    return std::max(170, std::min(300, (largura - kMargem * n - kMargem) / n));
}

void TQuadroKanban::Limpar() {
    m_colunas.clear();
    m_sobre = m_arrastando = m_candidato = nullptr;
    m_origem = m_alvo = -1;
    m_rolagem = 0;
    m_alturaConteudo = 0;
}

TKanbanColuna& TQuadroKanban::AddColuna(const QString& aChave, const QString& aTitulo, TCor aCor) {
    m_colunas.append(TKanbanColuna{aChave, aTitulo, aCor, {}, {}});
    return m_colunas.last();
}

bool TQuadroKanban::TemColuna(const QString& aChave) const {
    return std::any_of(m_colunas.begin(), m_colunas.end(),
                       [&](const TKanbanColuna& c) { return c.Chave.compare(aChave, Qt::CaseInsensitive) == 0; });
}

bool TQuadroKanban::AddCartao(const QString& aChave, int aCodigo, const QString& aTitulo, const QString& aTexto,
                              const QString& aRodape) {
    for (TKanbanColuna& c : m_colunas)
        if (c.Chave.compare(aChave, Qt::CaseInsensitive) == 0) {
            c.Cartoes.append(std::make_shared<TKanbanCartao>(TKanbanCartao{aCodigo, aTitulo, aTexto, aRodape, {}}));
            return true;
        }
    return false;
}

void TQuadroKanban::Montado() {
    m_rolagem = 0;
    Dispor();
    update();
}

void TQuadroKanban::Dispor() {
    const int n = int(m_colunas.size());
    if (n == 0) {
        m_alturaConteudo = 0;
        return;
    }
    const int w = LarguraDaColuna(width(), n);
    int fim = 0;
    for (int i = 0; i < n; ++i) {
        TKanbanColuna& c = m_colunas[i];
        const int x = kMargem + i * (w + kMargem);
        for (int k = 0; k < c.Cartoes.size(); ++k)
            c.Cartoes[k]->Retangulo = QRect(QPoint(x + kRecuo, kTopoCartoes + k * kPasso),
                                           QPoint(x + w - kRecuo - 1, kTopoCartoes + k * kPasso + kAlturaCartao - 1));
        fim = std::max(fim, kTopoCartoes + kPasso * int(c.Cartoes.size()));
        c.Retangulo.setLeft(x);
        c.Retangulo.setRight(x + w - 1);
    }
    m_alturaConteudo = fim + kMargem;
    const int baixo = std::max(m_alturaConteudo - kMargem, height() - kMargem);
    for (TKanbanColuna& c : m_colunas) {
        c.Retangulo.setTop(kMargem);
        c.Retangulo.setBottom(baixo - 1);
    }
    LimitarRolagem();
}

void TQuadroKanban::LimitarRolagem() { m_rolagem = std::max(0, std::min(m_rolagem, std::max(0, m_alturaConteudo - height()))); }

TKanbanCartao* TQuadroKanban::CartaoEm(const QPoint& p) const {
    for (const TKanbanColuna& c : m_colunas)
        for (const auto& k : c.Cartoes)
            if (k->Retangulo.translated(0, -m_rolagem).contains(p)) return k.get();
    return nullptr;
}

int TQuadroKanban::ColunaEm(const QPoint& p) const {
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].Retangulo.left() <= p.x() && p.x() <= m_colunas[i].Retangulo.right() + 1) return i;
    return -1;
}

int TQuadroKanban::ColunaDoCartao(const TKanbanCartao* c) const {
    for (int i = 0; i < m_colunas.size(); ++i)
        for (const auto& k : m_colunas[i].Cartoes)
            if (k.get() == c) return i;
    return -1;
}

void TQuadroKanban::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Dispor();
}

void TQuadroKanban::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    m_candidato = CartaoEm(e->position().toPoint());
    m_pontoDesceu = e->position().toPoint();
}

void TQuadroKanban::mouseMoveEvent(QMouseEvent* e) {
    m_pontoMouse = e->position().toPoint();
    if (!m_arrastando && m_candidato && (e->buttons() & Qt::LeftButton) &&
        (std::abs(m_pontoMouse.x() - m_pontoDesceu.x()) > kLimiarArraste ||
         std::abs(m_pontoMouse.y() - m_pontoDesceu.y()) > kLimiarArraste)) {
        m_arrastando = m_candidato;
        m_origem = ColunaDoCartao(m_arrastando);
        setCursor(Qt::ClosedHandCursor);
    }
    if (m_arrastando) {
        m_alvo = ColunaEm(m_pontoMouse);
        update();
        return;
    }
    TKanbanCartao* sobre = CartaoEm(m_pontoMouse);
    if (sobre == m_sobre) return;
    m_sobre = sobre;
    setCursor(sobre ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void TQuadroKanban::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    TKanbanCartao* arrastado = m_arrastando;
    const int alvo = m_alvo, origem = m_origem;
    m_arrastando = m_candidato = nullptr;
    m_alvo = -1;
    setCursor(Qt::ArrowCursor);
    update();
    if (!arrastado) {
        if (TKanbanCartao* c = CartaoEm(e->position().toPoint())) emit AbrirCartao(c->Codigo);
        return;
    }
    if (alvo >= 0 && alvo != origem) emit SoltarCartao(arrastado->Codigo, m_colunas[alvo].Chave);
}

void TQuadroKanban::wheelEvent(QWheelEvent* e) {
    m_rolagem -= e->angleDelta().y() / 2;
    LimitarRolagem();
    update();
    e->accept();
}

void TQuadroKanban::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (!m_sobre) return;
    m_sobre = nullptr;
    update();
}

void TQuadroKanban::PintarCartao(QPainter& p, const TKanbanCartao& c, QRect r, TCor cor, bool destaque) const {
    if (destaque) PintarRetanguloArredondado(p, r.adjusted(-3, -3, 3, 3), 9, 3, 255, AjustarTomDaCor(cor, -60), clNenhuma);
    PintarRetanguloArredondado(p, r, 6, 1, 255, Neutro::Linha, clBranco);
    p.fillRect(QRect(QPoint(r.left() + 1, r.top() + 6), QPoint(r.left() + 4, r.bottom() - 6)), QCor(cor));
    const int x0 = r.left() + 16, x1 = r.right() - 12;
    Escrever(p, QRect(QPoint(x0, r.top() + 8), QPoint(x1, r.top() + 25)), c.Titulo, Fonte(12, true), Neutro::TextoEscuro);
    Escrever(p, QRect(QPoint(x0, r.top() + 28), QPoint(x1, r.top() + 47)), c.Texto, Fonte(12, false), Neutro::TextoApagado);
    Escrever(p, QRect(QPoint(x0, r.bottom() - 26), QPoint(x1, r.bottom() - 8)), c.Rodape, Fonte(12, true), Neutro::TextoEscuro);
}

void TQuadroKanban::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QCor(Neutro::Pagina));
    if (m_colunas.isEmpty()) {
        Escrever(p, rect(), TextoVazio, Fonte(13, false), Neutro::TextoApagado, Qt::AlignHCenter);
        return;
    }
    for (int i = 0; i < m_colunas.size(); ++i) {
        const TKanbanColuna& c = m_colunas[i];
        const QRect r = c.Retangulo.translated(0, -m_rolagem);
        const bool destaque = m_arrastando && m_alvo == i;
        PintarRetanguloArredondado(p, r, 10, destaque ? 2 : 1, 255, destaque ? c.Cor : Neutro::Linha, AjustarTomDaCor(c.Cor, -92));
        const QRect faixa(QPoint(r.left() + 12, r.top()), QPoint(r.right() - 12, r.top() + kCabecalho - 1));
        Escrever(p, faixa, c.Cartoes.isEmpty() ? c.Titulo : c.Titulo + QStringLiteral("   ") + QString::number(c.Cartoes.size()),
                 Fonte(12, true), c.Cor);
        if (c.Cartoes.isEmpty())
            Escrever(p, QRect(QPoint(r.left(), r.top() + kCabecalho), r.bottomRight()), TextoVazio, Fonte(12, false),
                     Neutro::TextoApagado, Qt::AlignHCenter);
        for (const auto& k : c.Cartoes) {
            if (k.get() == m_arrastando) continue;
            const QRect rk = k->Retangulo.translated(0, -m_rolagem);
            if (rk.bottom() < 0 || rk.top() > height()) continue;
            PintarCartao(p, *k, rk, c.Cor, false);
            if (k.get() == m_sobre) PintarRetanguloArredondado(p, rk, 6, 2, 255, c.Cor, clNenhuma);
        }
    }
    if (m_arrastando) {
        const TCor cor = m_alvo >= 0 ? m_colunas[m_alvo].Cor : m_origem >= 0 ? m_colunas[m_origem].Cor : Neutro::TextoApagado;
        PintarCartao(p, *m_arrastando, m_arrastando->Retangulo.translated(m_pontoMouse - m_pontoDesceu).translated(0, -m_rolagem),
                     cor, true);
    }
}

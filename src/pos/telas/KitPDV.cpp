#include "pos/telas/KitPDV.h"

#include <QMouseEvent>
#include <QPainter>

TBotaoPDV::TBotaoPDV(QWidget* pai) : TBotaoBS(pai) {
    m_repeticao.setInterval(120);
    connect(&m_repeticao, &QTimer::timeout, this, [this] {
        if (isEnabled() && m_segurado) Click();
    });
}

void TBotaoPDV::SetTecla(const QString& tecla) {
    m_tecla = tecla;
    Atualizar();
}

void TBotaoPDV::SetLegenda(const QString& legenda) {
    m_legenda = legenda;
    Atualizar();
}

void TBotaoPDV::Atualizar() {
    SetCaption(m_tecla.isEmpty() ? m_legenda : m_tecla + QStringLiteral("  ") + m_legenda);
}

void TBotaoPDV::mousePressEvent(QMouseEvent* e) {
    TBotaoBS::mousePressEvent(e);
    if (m_repetir && e->button() == Qt::LeftButton) {
        m_segurado = true;
        m_repeticao.start(400);
    }
}

void TBotaoPDV::mouseReleaseEvent(QMouseEvent* e) {
    const bool repetiu = m_repeticao.isActive() && m_repeticao.interval() != 400;
    m_repeticao.stop();
    m_segurado = false;
    if (!repetiu) TBotaoBS::mouseReleaseEvent(e);
}

TPilulaPDV::TPilulaPDV(QWidget* pai) : QWidget(pai) { setAttribute(Qt::WA_TranslucentBackground); }

void TPilulaPDV::SetTexto(const QString& t) {
    m_texto = t;
    setAccessibleName(t);
    update();
}

TCor TPilulaPDV::CorDoTexto(const QString& texto) {
    const QString t = texto.toUpper();
    if (t.contains(QStringLiteral("ABERTO"))) return 0x198754;
    if (t.contains(QStringLiteral("INDISPON"))) return 0xB98900;
    if (t.contains(QStringLiteral("VENDA"))) return 0x0D6EFD;
    return 0xDC3545;
}

void TPilulaPDV::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, r.height() / 2.0, r.height() / 2.0);
    const TCor cor = CorDoTexto(m_texto);
    const int meio = r.center().y();
    PintarCirculo(p, QRect(r.left() + 14, meio - 5, 10, 10), cor, 255);
    p.setPen(QCor(AjustarTomDaCor(cor, 20)));
    p.setFont(FonteDoTexto(13, true));
    p.drawText(QRect(r.left() + 28, r.top(), r.width() - 36, r.height()), Qt::AlignCenter | Qt::TextSingleLine, m_texto);
}

QString CssCor(TCor cor) { return CorEmTexto(cor); }

QLabel* CriarRotulo(QWidget* pai, const QString& nome, int esquerda, Qt::Alignment alinhamento, bool negrito, TCor cor,
                    int altura, const QString& texto, int largura, int topo) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setFont(FonteDoTexto(altura, negrito));
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CssCor(cor)));
    l->setAlignment(alinhamento | Qt::AlignVCenter);
    if (largura > 0) {
        l->setGeometry(esquerda, topo, largura, altura + 8);
    } else {
        l->adjustSize();
        l->move(esquerda, topo);
    }
    return l;
}

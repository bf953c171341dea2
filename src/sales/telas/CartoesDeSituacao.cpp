#include "sales/telas/CartoesDeSituacao.h"

#include "ui/kit/Painel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TCartoesDeSituacao::TCartoesDeSituacao(QWidget* dono, QHBoxLayout* linha, std::vector<TCartaoSituacao> cartoes,
                                       std::function<void(int)> aoEscolher)
    : QObject(dono), m_cartoes(std::move(cartoes)), m_aoEscolher(std::move(aoEscolher)) {
    for (size_t i = 0; i < m_cartoes.size(); ++i) {
        auto* card = new TPainelBS(dono);
        card->setObjectName(QStringLiteral("cardSit%1").arg(i));
        card->SetCartao(true);
        card->setCursor(Qt::PointingHandCursor);
        card->setToolTip(m_cartoes[i].Dica);
        card->setProperty("indice", static_cast<int>(i));
        auto* l = new QVBoxLayout(card);
        l->setContentsMargins(12, 6, 12, 6);
        auto* numero = new QLabel(QStringLiteral("0"), card);
        numero->setObjectName(QStringLiteral("lblNumSit%1").arg(i));
        auto* rotulo = new QLabel(m_cartoes[i].Rotulo, card);
        rotulo->setObjectName(QStringLiteral("lblRotSit%1").arg(i));
        QFont f = numero->font();
        f.setPixelSize(20);
        f.setBold(true);
        numero->setFont(f);
        for (QWidget* w : std::initializer_list<QWidget*>{card, numero, rotulo}) {
            w->setProperty("indice", static_cast<int>(i));
            w->installEventFilter(this);
        }
        l->addWidget(numero);
        l->addWidget(rotulo);
        FCartaoSit.push_back(card);
        FNumSit.push_back(numero);
        FRotSit.push_back(rotulo);
        linha->addWidget(card);
    }
    Pintar(0);
}

void TCartoesDeSituacao::Pintar(int escolhido) {
    m_escolhido = escolhido;
    for (size_t i = 0; i < m_cartoes.size(); ++i) {
        const TCor base = m_cartoes[i].Cor;
        const bool este = static_cast<int>(i) == escolhido;
        FCartaoSit[i]->SetCorFundo(este ? base : AjustarTomDaCor(base, -80));
        FCartaoSit[i]->SetCorBorda(este ? base : AjustarTomDaCor(base, -55));
        const QString cor = CorEmTexto(este ? CorDeTextoSobre(base) : base);
        for (QLabel* l : {FNumSit[i], FRotSit[i]}) l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cor));
        FCartaoSit[i]->update();
    }
}

bool TCartoesDeSituacao::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        const int i = o->property("indice").toInt();
        Pintar(i);
        if (m_aoEscolher) m_aoEscolher(i);
        return true;
    }
    return QObject::eventFilter(o, e);
}

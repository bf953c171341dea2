#include "ui/kit/Veu.h"

#include "ui/kit/Tema.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QSet>

bool VeuLigado = true;
int AlfaDoVeu = 150;

namespace {
QSet<const QWidget*>& Veladas() {
    static QSet<const QWidget*> s;
    return s;
}
}

TVeu::TVeu(QWidget* form) : QWidget(form), m_form(form) {
    setObjectName(QStringLiteral("veu"));
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(form->rect());
    form->installEventFilter(this);
    Veladas().insert(form);
}

TVeu::~TVeu() {
    if (m_form) Veladas().remove(m_form.data());
}

void TVeu::DefinirRecorte(const QRect& telaRecorte) {
    m_recorte = telaRecorte;
    if (telaRecorte.isEmpty()) {
        clearMask();
    } else {
        const QRect local(mapFromGlobal(telaRecorte.topLeft()), telaRecorte.size());
        setMask(QRegion(rect()).subtracted(QRegion(local)));
    }
    update();
}

void TVeu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, AlfaDoVeu));
}

bool TVeu::eventFilter(QObject* o, QEvent* e) {
    if (o == m_form && e->type() == QEvent::Resize) {
        setGeometry(m_form->rect());
        DefinirRecorte(m_recorte);
    }
    return false;
}

bool FormTemVeu(const QWidget* form) { return form && Veladas().contains(form); }

TVeu* EscurecerForm(QWidget* form, const QRect& recorte) {
    if (!VeuLigado || !form) return nullptr;
    form = form->window();
    if (!form->isVisible() || FormTemVeu(form)) return nullptr;
    try {
        auto* v = new TVeu(form);
        v->show();
        v->raise();
        if (!recorte.isEmpty()) v->DefinirRecorte(recorte);
        return v;
    } catch (...) {
        return nullptr;
    }
}

TVeu* EscurecerFundo() { return EscurecerFundoExceto(QRect()); }

TVeu* EscurecerFundoExceto(const QRect& recorte) { return EscurecerForm(FormAtivoOuPrincipal(), recorte); }

void ClarearFundo(TVeu*& veu) {
    if (!veu) return;
    delete veu;
    veu = nullptr;
}

void AjustarVeu(TVeu* veu, const QRect& recorte) {
    if (!veu || !veu->Form()) return;
    veu->setGeometry(veu->Form()->rect());
    veu->DefinirRecorte(recorte);
}

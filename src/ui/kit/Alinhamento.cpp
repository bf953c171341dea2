/*
 * Docks child widgets to the top or bottom edge of their parent without a QLayout. AlinharAoPai
 * stores the alignment as a dynamic property on the child and installs one TAlinhador per parent
 * as event filter on both. From then on, size and visibility events that concern the docked
 * children make the filter run Encaixar again.
 */
#include "ui/kit/Alinhamento.h"

#include <QEvent>
#include <QWidget>

namespace {
const char* const Propriedade = "arerav_alinhamento";
const char* const Marca = "arerav_alinhador";

// A missing property reads as 0, so 0 must not stand for Topo or Base, or children never aligned
// would be docked too.
TAlinhamento De(const QObject* o) { return TAlinhamento(o->property(Propriedade).toInt()); }

// Lays the docked children of one parent: top ones stacked from the top in
// child order, bottom ones from the bottom, all as wide as the parent.
void Encaixar(QWidget* pai) {
    // A parent with a QLayout is left alone, since both would set the same geometries.
    if (!pai || pai->layout()) return;
    int topo = 0, base = pai->height();
    const QList<QWidget*> filhos = pai->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* f : filhos)
        if (De(f) == TAlinhamento::Topo && !f->isHidden()) {
            f->setGeometry(0, topo, pai->width(), f->height());
            topo += f->height();
        }
    // Goes backwards so that the last child sits lowest. In a parent 100 high, bottom children of
    // 10 and then 15 land at y 75 and 85.
    for (auto it = filhos.rbegin(); it != filhos.rend(); ++it)
        if (De(*it) == TAlinhamento::Base && !(*it)->isHidden()) {
            base -= (*it)->height();
            (*it)->setGeometry(0, base, pai->width(), (*it)->height());
        }
}

class TAlinhador : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        const auto t = e->type();
        // setGeometry in Encaixar sends resize events to the filtered children, which come back
        // here; the flag stops that recursion.
        if (m_encaixando) return false;
        const bool doPai = o == parent() && t == QEvent::Resize;
        const bool deFilho = o != parent() && De(o) != TAlinhamento::Nenhum &&
                             (t == QEvent::Resize || t == QEvent::ShowToParent || t == QEvent::HideToParent);
        if (doPai || deFilho) {
            m_encaixando = true;
            Encaixar(static_cast<QWidget*>(parent()));
            m_encaixando = false;
        }
        return false;
    }

private:
    bool m_encaixando = false;
};
}

void AlinharAoPai(QWidget* filho, TAlinhamento a) {
    if (!filho) return;
    // Stored before the parent check, so a child without a parent keeps its alignment, but it is
    // docked only when this is called again after it gets one.
    filho->setProperty(Propriedade, int(a));
    QWidget* pai = filho->parentWidget();
    if (!pai) return;
    QObject* alinhador = pai->property(Marca).value<QObject*>();
    if (!alinhador) {
        // The parent owns the filter, and the property set next lets later calls find it instead
        // of adding another.
        alinhador = new TAlinhador(pai);
        pai->setProperty(Marca, QVariant::fromValue(alinhador));
        pai->installEventFilter(alinhador);
    }
    // Safe to repeat for the same child: Qt removes an earlier installation of the same filter
    // before adding it.
    filho->installEventFilter(alinhador);
    Encaixar(pai);
}

TAlinhamento AlinhamentoDe(const QWidget* filho) { return filho ? De(filho) : TAlinhamento::Nenhum; }

#include "ui/kit/Alinhamento.h"

#include <QEvent>
#include <QWidget>

namespace {
const char* const Propriedade = "arerav_alinhamento";

// Lays the docked children of one parent again when it is resized.
class TAlinhador : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest)
            if (auto pai = qobject_cast<QWidget*>(o))
                for (QWidget* f : pai->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Encaixar(f);
        return false;
    }
    static void Encaixar(QWidget* f) {
        QWidget* pai = f->parentWidget();
        if (!pai || pai->layout()) return;
        const auto a = TAlinhamento(f->property(Propriedade).toInt());
        if (a == TAlinhamento::Topo) f->setGeometry(0, 0, pai->width(), f->height());
        else if (a == TAlinhamento::Base) f->setGeometry(0, pai->height() - f->height(), pai->width(), f->height());
    }
};
}

void AlinharAoPai(QWidget* filho, TAlinhamento a) {
    if (!filho) return;
    filho->setProperty(Propriedade, int(a));
    QWidget* pai = filho->parentWidget();
    if (!pai) return;
    if (!pai->property("arerav_alinhador").toBool()) {
        pai->setProperty("arerav_alinhador", true);
        pai->installEventFilter(new TAlinhador(pai));
    }
    TAlinhador::Encaixar(filho);
}

TAlinhamento AlinhamentoDe(const QWidget* filho) {
    return filho ? TAlinhamento(filho->property(Propriedade).toInt()) : TAlinhamento::Nenhum;
}

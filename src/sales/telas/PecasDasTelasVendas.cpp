#include "sales/telas/PecasDasTelasVendas.h"

#include "ui/kit/Campos.h"

#include <QLocale>

namespace PecasVendas {
QLineEdit* Campo(QWidget* dono, const char* nome, int maximo) {
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(maximo);
    return e;
}

QWidget* Caixa(QLineEdit* e) {
    QWidget* c = EnvolverEmCaixa(e);
    c->setMinimumHeight(34);
    c->setMinimumWidth(90);
    return c;
}

QString Dinheiro(double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2); }
QString Dinheiro(const Decimal& v) { return Dinheiro(v.ParaDouble()); }
}  // namespace PecasVendas

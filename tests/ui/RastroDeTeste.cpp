// Stands in for the exception trace while this suite links without it; the
// real trace, when linked, takes precedence over this weak definition.
#include "RastroDeTeste.h"

QStringList& RastrosRegistrados() {
    static QStringList l;
    return l;
}

__attribute__((weak)) void RastrearExcecao(const QString& evento, const std::exception& e) {
    RastrosRegistrados().append(evento + QStringLiteral(": ") + QString::fromUtf8(e.what()));
}

#include "support/Filho.h"

#include <QHash>
#include <cstdio>

namespace {
QHash<QString, TRotinaFilho>& Rotinas() {
    static QHash<QString, TRotinaFilho> r;
    return r;
}
}

QString VariavelDoFilho() { return QStringLiteral("ARERAV_FILHO"); }

bool RegistrarFilho(const char* nome, TRotinaFilho rotina) {
    Rotinas().insert(QString::fromLatin1(nome), std::move(rotina));
    return true;
}

bool ExecutarFilhoPedido(int& codigo) {
    const QString nome = qEnvironmentVariable("ARERAV_FILHO");
    if (nome.isEmpty()) return false;
    const auto it = Rotinas().constFind(nome);
    if (it == Rotinas().constEnd()) {
        std::fprintf(stderr, "rotina filha desconhecida: %s\n", nome.toUtf8().constData());
        codigo = 2;
        return true;
    }
    codigo = (*it)();
    return true;
}

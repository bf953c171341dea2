/*
 * Keeps the installed terminal and menu in function-local statics, created on first use; an empty
 * terminal is replaced by the refusing one, so the pointer is never null.
 */
#include "checkout/TerminalCartao.h"

#include "core/dialogs/Dialogo.h"

namespace {
std::shared_ptr<ITerminalCartao>& Terminal() {
    static std::shared_ptr<ITerminalCartao> t = std::make_shared<TSemTerminalCartao>();
    return t;
}

TMenuTEF& Menu() {
    static TMenuTEF m;
    return m;
}
}  // namespace

void DefinirTerminalCartao(std::shared_ptr<ITerminalCartao> terminal) {
    Terminal() = terminal ? std::move(terminal) : std::make_shared<TSemTerminalCartao>();
}

// Installing another terminal may destroy this one, so don't keep the reference.
ITerminalCartao& TerminalCartao() { return *Terminal(); }

void DefinirMenuTEF(TMenuTEF menu) { Menu() = std::move(menu); }

int MostrarMenuTEF(const QString& titulo, const QStringList& opcoes, bool atalhos) {
    if (Menu()) return Menu()(titulo, opcoes, atalhos);
    return Escolher(titulo, QString(), opcoes);
}

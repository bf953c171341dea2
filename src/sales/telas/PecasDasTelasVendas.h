#pragma once
// Pieces the order and quote screens share: a named text field, its box at
// one line's height, money shown the Brazilian way, and an action whose error
// reaches the user in Portuguese, never as a crash.
#include "core/dialogs/Dialogo.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"

#include <QLineEdit>
#include <QString>

namespace PecasVendas {
QLineEdit* Campo(QWidget* dono, const char* nome, int maximo = 40);
// The grids of a screen would otherwise squeeze a field to nothing.
QWidget* Caixa(QLineEdit* e);
QString Dinheiro(double v);
QString Dinheiro(const Decimal& v);

// Runs the action; its error is shown ("Erro" and the message); true when it ran through.
template <typename F>
bool Tentar(F&& f) {
    try {
        f();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Erro"), MensagemDaExcecao(e));
    }
    return false;
}
}  // namespace PecasVendas

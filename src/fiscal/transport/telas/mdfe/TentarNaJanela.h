#pragma once
// The manifest's small windows run each step of the rules and show a refusal
// as a warning, so the window stays as it was.
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"

#include <QString>
#include <exception>
#include <functional>

namespace JanelasMDFe {
inline bool Tentar(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Avisar(QStringLiteral("Atenção"), MensagemDaExcecao(e));
        return false;
    }
}
}  // namespace JanelasMDFe

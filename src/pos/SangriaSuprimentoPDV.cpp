/*
 * Keeps the installed window in a function-local static, created at first use; the getter answers
 * null until one is set.
 */
#include "pos/SangriaSuprimentoPDV.h"

namespace {
std::shared_ptr<ITelaSangriaSuprimento>& Instalada() {
    static std::shared_ptr<ITelaSangriaSuprimento> tela;
    return tela;
}
}

void DefinirTelaSangriaSuprimento(std::shared_ptr<ITelaSangriaSuprimento> tela) { Instalada() = std::move(tela); }
ITelaSangriaSuprimento* TelaSangriaSuprimento() { return Instalada().get(); }

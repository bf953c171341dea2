/*
 * One process-wide slot keeps the installed emission alive; callers borrow a raw pointer, null
 * until something is installed.
 */
#include "checkout/EmissaoNFCeNoFechamento.h"

namespace {
std::shared_ptr<IEmissaoNFCeNoFechamento>& Instalada() {
    static std::shared_ptr<IEmissaoNFCeNoFechamento> emissao;
    return emissao;
}
}

void DefinirEmissaoNFCeNoFechamento(std::shared_ptr<IEmissaoNFCeNoFechamento> emissao) {
    Instalada() = std::move(emissao);
}

IEmissaoNFCeNoFechamento* EmissaoNFCeNoFechamento() { return Instalada().get(); }

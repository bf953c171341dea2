/*
 * Keeps the modules that the conclusion of a payment may call, one slot for each interface, filled
 * by the Definir functions and read by the getters. The slot shares ownership while a getter lends
 * a raw pointer, null until something is installed, so callers test it before use.
 */
#include "checkout/CobrancasNoFechamento.h"

#include "checkout/SuperTEFNoFechamento.h"

#include "registers/CreditoCliente.h"

namespace {
template <class T>
std::shared_ptr<T>& Instalado() {
    // Each T gets its own static, so installing one module leaves the others alone.
    static std::shared_ptr<T> modulo;
    return modulo;
}
}

void DefinirCartoesNoFechamento(std::shared_ptr<ICartoesNoFechamento> cartoes) {
    Instalado<ICartoesNoFechamento>() = std::move(cartoes);
}
ICartoesNoFechamento* CartoesNoFechamento() { return Instalado<ICartoesNoFechamento>().get(); }

void DefinirSuperTEFNoFechamento(std::shared_ptr<ISuperTEFNoFechamento> superTef) {
    Instalado<ISuperTEFNoFechamento>() = std::move(superTef);
}
ISuperTEFNoFechamento* SuperTEFNoFechamento() { return Instalado<ISuperTEFNoFechamento>().get(); }

void DefinirPixNoFechamento(std::shared_ptr<IPixNoFechamento> pix) { Instalado<IPixNoFechamento>() = std::move(pix); }
IPixNoFechamento* PixNoFechamento() { return Instalado<IPixNoFechamento>().get(); }

void DefinirCreditoClienteNoFechamento(std::shared_ptr<ICreditoClienteNoFechamento> credito) {
    Instalado<ICreditoClienteNoFechamento>() = std::move(credito);
}
ICreditoClienteNoFechamento* CreditoClienteNoFechamento() { return Instalado<ICreditoClienteNoFechamento>().get(); }

namespace {
class TCreditoDoLivro : public ICreditoClienteNoFechamento {
public:
    // The leading :: reaches the free function; without it the method would call itself without
    // end.
    void UtilizarCreditoDaVenda(TDados& dados, int venda) override { ::UtilizarCreditoDaVenda(dados, venda); }
};
}  // namespace

void InstalarCreditoClienteDoLivro() { DefinirCreditoClienteNoFechamento(std::make_shared<TCreditoDoLivro>()); }

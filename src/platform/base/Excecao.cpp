#include "platform/base/Excecao.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

QString ClasseDaExcecao(const std::exception& e) {
    if (auto p = dynamic_cast<const Excecao*>(&e)) return p->Classe();
    int st = 0;
    std::unique_ptr<char, void (*)(void*)> nome(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &st), std::free);
    return QString::fromUtf8(st == 0 && nome ? nome.get() : typeid(e).name());
}

QString MensagemDaExcecao(const std::exception& e) {
    if (auto p = dynamic_cast<const Excecao*>(&e)) return p->Mensagem();
    return QString::fromUtf8(e.what());
}

#pragma once
// What the fiscal engine is doing, for the program's shared status window
// ("Enviando dados da NFe...", "Consultando NFe..."). The program installs
// the window at start-up; without it nothing is shown. An empty text means
// idle (the window hides).
#include <QString>
#include <functional>

namespace StatusFiscal {
using TAoMudar = std::function<void(const QString&)>;
void DefinirAoMudar(TAoMudar aoMudar);
void Mudar(const QString& texto);

// Shows `texto` while it lives, then idle.
class TEtapa {
public:
    explicit TEtapa(const QString& texto) { Mudar(texto); }
    ~TEtapa() { Mudar({}); }
    TEtapa(const TEtapa&) = delete;
    TEtapa& operator=(const TEtapa&) = delete;
};
}

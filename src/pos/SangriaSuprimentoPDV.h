#pragma once
// The till's withdrawal and supply keys open the sale-closing subsystem's
// window through this seam; until one is installed they say "Disponível em
// breve".
#include <memory>

class TDados;

class ITelaSangriaSuprimento {
public:
    virtual ~ITelaSangriaSuprimento() = default;
    // Shows the window modally: 1 a withdrawal, 2 a supply.
    virtual void Abrir(TDados& dados, int tipo) = 0;
};
void DefinirTelaSangriaSuprimento(std::shared_ptr<ITelaSangriaSuprimento> tela);
ITelaSangriaSuprimento* TelaSangriaSuprimento();

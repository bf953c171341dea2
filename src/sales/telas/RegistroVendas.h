#pragma once
// The sales' and quotes' home cards, added to the shell's registry at start-up.
class TRegistroShell;

void RegistrarTelasVendas(TRegistroShell& registro);

#pragma once
// The NFC-e panel (Fiscal > NFC-e) and home card, added to the shell's registry at start-up.
#include "ui/shell/RegistroShell.h"

class TRegistroShell;

void RegistrarTelasNFCe(TRegistroShell& registro);
// The SAT console that Fiscal > NFC-e opens for a company that issues SAT
// coupons; the sale closing, which owns the SAT device, installs it at start-up.
void DefinirConsoleSat(TFabricaTela fabrica);

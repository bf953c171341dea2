#pragma once
// The boleto subsystem at start-up: its module and hooks installed, the
// remittance and return windows under their menu items.
class TRegistroShell;
void RegistrarTelasBoletos(TRegistroShell& registro);

#pragma once
// The product screens this subsystem gives the shell.
class TRegistroShell;

void RegistrarTelasCatalogo(TRegistroShell& registro);

#pragma once
// The payables' home card and list, added to the shell's registry at start-up.
class TRegistroShell;

void RegistrarTelasCompras(TRegistroShell& registro);

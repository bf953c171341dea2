#pragma once
// The average-ticket home card, added to the shell's registry at start-up.
class TRegistroShell;

void RegistrarTelasRelatorios(TRegistroShell& registro);

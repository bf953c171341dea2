#pragma once
// The database subsystem's commands and windows in the shell.
class TRegistroShell;

void RegistrarTelasEsquema(TRegistroShell& registro);

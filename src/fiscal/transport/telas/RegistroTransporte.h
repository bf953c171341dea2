#pragma once
// The transport documents' screens in the shell.
class TRegistroShell;
void RegistrarTelasTransporte(TRegistroShell& registro);

#pragma once
// The service orders' and service invoices' home cards, added to the shell's
// registry at start-up.
class TRegistroShell;

void RegistrarTelasServicos(TRegistroShell& registro);

#pragma once
// The service orders' screens and home cards and the service invoices' card, added to the shell's
// registry at start-up.
class TRegistroShell;

void RegistrarTelasServicos(TRegistroShell& registro);

#pragma once
// The NFC-e panel (Fiscal > NFC-e) and home card, added to the shell's registry at start-up.
class TRegistroShell;

void RegistrarTelasNFCe(TRegistroShell& registro);

#pragma once
// The NFC-e's home card, added to the shell's registry at start-up.
class TRegistroShell;

void RegistrarTelasNFCe(TRegistroShell& registro);

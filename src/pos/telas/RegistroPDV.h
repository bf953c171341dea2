#pragma once
// The point of sale's screens in the shell: the main window's "PDV" command
// (menu and header shortcut) opens the till.
class TRegistroShell;

void RegistrarTelasPDV(TRegistroShell& registro);

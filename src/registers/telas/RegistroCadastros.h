#pragma once
// The screens of people, accounts, cash book and payment methods, added to
// the shell's registry at start-up.
class TRegistroShell;

void RegistrarTelasCadastros(TRegistroShell& registro);

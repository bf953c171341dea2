#pragma once
// The access subsystem's screens in the shell: users, first user,
// permissions, own password, and the login window.
class TRegistroShell;

void RegistrarTelasAcesso(TRegistroShell& registro);

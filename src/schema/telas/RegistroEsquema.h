#pragma once
// The database subsystem's commands and windows in the shell.
class QWidget;
class TRegistroShell;
struct TAmbienteMigracao;

void RegistrarTelasEsquema(TRegistroShell& registro);

// "Atualiza Tabelas e Campos": one pass of the migration book in its progress
// window, then what is left pending.
void AtualizarTabelasECampos(const TAmbienteMigracao& ambiente, QWidget* dono);

#pragma once
// Start-up after the data module: database update on the server with the
// login window showing it, then the main window. The exit code of the run.
class TDados;

int AbrirSistema(TDados& dados);

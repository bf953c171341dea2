#pragma once
// The fiscal files' screens registered with the shell (SPED e Obrigações).
class TRegistroShell;

void RegistrarTelasArquivosFiscais(TRegistroShell& registro);

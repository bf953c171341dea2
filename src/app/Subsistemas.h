#pragma once
// The program's registry of screens: every subsystem's rows, added once by
// one explicit call per subsystem.
class TRegistroShell;

void RegistrarSubsistemas(TRegistroShell& registro);
// The registry of this program, filled by RegistrarSubsistemas on first use.
const TRegistroShell& RegistroDoPrograma();

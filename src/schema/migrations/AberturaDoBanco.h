#pragma once
// What the start-up does with the schema once connected.
#include <QString>

class TConexao;
struct TObservadorMigracao;

// On the server: one migration pass that first makes or finishes the first
// creation of a new database (base schema, under the migration lock), then
// applies the book (progress through `observador`, or the class-level hooks when
// null) and then applies a pending reseller identity file of the program
// folder. False only when the identity failed: the start-up shows `erro` and
// ends with exit code 1 (the file stays for the next start).
bool PrepararBancoNaAbertura(TConexao& conexao, const TObservadorMigracao* observador, QString& erro);

// On a local copy nothing is applied: the number of migrations it lacks.
int MigracoesFaltandoNaCopia(TConexao& conexao);

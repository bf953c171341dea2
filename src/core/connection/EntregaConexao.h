#pragma once
// The connection hand-off to Falador: started as its child with the switch
// conexao-falador, the program writes the connection settings to its standard
// output and ends with an exit code, without any window.
#include <QString>
#include <QStringList>

class TConfigConexao;

// True when the command line holds the hand-off switch (any letter case,
// after "-" or "/", anywhere).
bool ModoEntregaConexao(const QStringList& argumentos);

// The hand-off itself; returns the exit code (0 written, 2 no Conexao.dat,
// 3 wrong parent, 4 unreadable file or any other failure).
int EntregarConexao();

// Full path of the parent process's executable; empty when it cannot be learnt.
QString ExeDoProcessoPai();
// Writes UTF-8 bytes to the standard output (nothing without one) and zeroes them.
void EscreverNaSaidaPadrao(const QString& texto);
// Appends "[nome]", "Id=..." and the six parameter lines of a configuration.
void AcrescentarSecaoConexao(QStringList& linhas, const QString& secao, const TConfigConexao& config);

#pragma once
// This program's side of the outside synchronizer ("Sincronizador" in the
// program folder), which builds the local copy, keeps it in step and carries
// its writes to the server. On Linux:
// - "running": the synchronizer holds an exclusive flock on the lock file
//   Sincronizador_<hash>.lock in the per-user lock folder (the one of the
//   single-instance locks) for as long as it runs;
// - "wake": the synchronizer owns a FIFO Sincronizador_acordar_<hash> in the same
//   folder and reads it; this program writes one byte to it (nothing when no
//   one reads it);
// - starting with the session: an XDG autostart entry
//   Sincronizador_<first 8 of hash>.desktop under $XDG_CONFIG_HOME/autostart.
// <hash> is the lowercase hex MD5 of the UTF-8 bytes of the upper-case program
// folder path (without its trailing separator; with it for the autostart name).
#include <QString>

class TConexao;

QString HashDaPasta(const QString& pasta, bool comSeparador = false);
QString ArquivoDeTravaDoSincronizador(const QString& pasta);
QString FilaDeAcordarSincronizador(const QString& pasta);
QString ArquivoDeAutoinicio(const QString& pasta);
QString ExecutavelDoSincronizador(const QString& pasta);

// True while another process holds an exclusive flock on that file.
bool TravaPresa(const QString& arquivo);
// Lock file of a name in the per-user lock folder.
QString ArquivoDeTravaNomeada(const QString& nome);
bool SincronizadorAberto(const QString& pasta);
void AcordarSincronizador(const QString& pasta);
// True when the executable exists and already runs or was started now.
bool AbrirSincronizador(const QString& pasta, const QString& motivo);
// Turns the start with the session on or off for that executable.
void SubirComOWindows(const QString& executavel, bool ligar);
// After login and when the computer's settings are saved: a computer with a
// copy role gets the synchronizer started now and with every session.
void IniciarSincronizadorDoPapel(TConexao& conexao, const QString& computador);

// Passwords of the copy engine: the first to try, and the other one.
QString SenhaDaCopia(const QString& pasta);
QString SenhaDoMotorDaCopia(const QString& pasta);

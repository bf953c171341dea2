#pragma once
// Firebird's services manager: backup and restore of a database into a gbak
// file, run by the server (or by the embedded engine when no server is
// named), with the verbose lines of the service handed to a callback.
#include "platform/db/ParametrosConexao.h"

#include <QString>
#include <functional>

using TLinhaDoServico = std::function<void(const QString&)>;

// Backs `banco` (the path as the server sees it) up into `arquivoBackup`.
// Connects through TCP/IP to the "Server"/"Port" of `params` when "Server" is
// set, locally otherwise, with their user name and password. Raises
// EBancoDeDados on failure.
void BackupFirebird(const TParametrosConexao& params, const QString& banco, const QString& arquivoBackup,
                    const TLinhaDoServico& linha = {});

// Restores `arquivoBackup` into a new database file `banco` (never replaces one).
void RestoreFirebird(const TParametrosConexao& params, const QString& arquivoBackup, const QString& banco,
                     const TLinhaDoServico& linha = {});

// The server's own Firebird folder ($FIREBIRD as the server sees it), asked
// through the services manager. Raises EBancoDeDados on failure.
QString PastaRaizDoServidor(const TParametrosConexao& params);

#pragma once
// The database backup: the server's backup service (gbak format, verbose)
// writes a dated file into a folder of the server's own file system, since the
// file is written by the server and not by this computer.
#include "platform/db/ParametrosConexao.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace BackupBanco {
// "dd MM hh mm ss.fbk" of the moment.
QString NomeDoArquivo(const QDateTime& aMomento);
// Folders of the server where the file can go: the database's own folder and
// its "backup" subfolder when it exists, the server's Firebird folder and, when the server is
// this computer, the existing folders beside the database. The first is the one proposed.
QStringList PastasDoServidor(const TParametrosConexao& aParams);
// Runs the backup of the connected database into pasta/arquivo, each line of
// the service to `linha`. Raises with the server's message on failure.
void Executar(const TParametrosConexao& aParams, const QString& aPasta, const QString& aArquivo,
              const std::function<void(const QString&)>& linha);
}

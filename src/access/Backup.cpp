/*
 * Proposes server folders for a backup, names the file and hands the job to the Firebird service.
 * The folder list depends on whether the server runs on this computer, because only then do local
 * disk checks describe the server's disk.
 */
#include "access/Backup.h"

#include "core/log/Log.h"
#include "platform/db/Servicos.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The server is this computer: the embedded engine or a server on loopback.
bool ServidorLocal(const TParametrosConexao& p) {
    // Compares text only: this computer's own network name counts as a remote server.
    const QString s = p.Valor(QStringLiteral("Server")).trimmed().toLower();
    return s.isEmpty() || s == QLatin1String("localhost") || s == QLatin1String("127.0.0.1") || s == QLatin1String("::1");
}
}

QString BackupBanco::NomeDoArquivo(const QDateTime& aMomento) {
    // 5 March at 14:07:09 gives "05 03 14 07 09.fbk".
    return aMomento.toString(QStringLiteral("dd MM hh mm ss")) + QStringLiteral(".fbk");
}

QStringList BackupBanco::PastasDoServidor(const TParametrosConexao& aParams) {
    QStringList pastas;
    // Paths are compared after cleaning, so "/dados/" and "/dados" enter once. The order of the
    // calls below is the order of the list.
    const auto adicionar = [&](const QString& p) {
        const QString limpa = QDir::cleanPath(p);
        if (!p.trimmed().isEmpty() && !pastas.contains(limpa)) pastas << limpa;
    };
    const QString banco = aParams.Valor(QStringLiteral("Database")).trimmed();
    const QString pastaDoBanco = QFileInfo(banco).path();
    const bool local = ServidorLocal(aParams);
    if (!banco.isEmpty()) {
        adicionar(pastaDoBanco);
        if (local && QDir(pastaDoBanco + QStringLiteral("/backup")).exists()) adicionar(pastaDoBanco + QStringLiteral("/backup"));
    }
    if (local && !banco.isEmpty())
        for (const QFileInfo& f : QDir(pastaDoBanco).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (f.isWritable()) adicionar(f.absoluteFilePath());
    // A server that does not tell its root folder costs only that entry; the folders already
    // gathered are still returned.
    try {
        adicionar(PastaRaizDoServidor(aParams));
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Backup"), QStringLiteral("pasta do servidor"), QString::fromUtf8(e.what()));
    }
    return pastas;
}

void BackupBanco::Executar(const TParametrosConexao& aParams, const QString& aPasta, const QString& aArquivo,
                           const std::function<void(const QString&)>& linha) {
    // Cleaning also joins a folder that ends in a slash: "/dados/" and "x.fbk" become
    // "/dados/x.fbk".
    const QString destino = QDir::cleanPath(aPasta.trimmed() + QLatin1Char('/') + aArquivo.trimmed());
    LogPasso(QStringLiteral("Backup"), QStringLiteral("gerar backup"), destino);
    BackupFirebird(aParams, aParams.Valor(QStringLiteral("Database")).trimmed(), destino, linha);
    LogInfo(QStringLiteral("Backup"), QStringLiteral("backup concluido"), destino);
}

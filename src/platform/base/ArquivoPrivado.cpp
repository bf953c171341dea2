#include "platform/base/ArquivoPrivado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>

namespace ArquivoPrivado {

bool CriarPasta(const QString& pasta) {
    // The parents that are missing now are the ones this call creates.
    QStringList novas;
    for (QString p = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath()); !p.isEmpty() && !QFileInfo::exists(p);) {
        novas.prepend(p);
        const QString pai = QFileInfo(p).path();
        if (pai == p) break;
        p = pai;
    }
    if (!QDir().mkpath(pasta)) return false;
    for (const QString& p : novas) ::chmod(QFile::encodeName(p).constData(), 0700);
    return true;
}

void Proteger(const QString& arquivo) { ::chmod(QFile::encodeName(arquivo).constData(), 0600); }
}  // namespace ArquivoPrivado

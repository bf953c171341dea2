#include "platform/base/PastaDoPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <mutex>

namespace {
std::mutex g_trava;
QString g_pasta;

QString ComBarra(QString p) {
    p = QDir::cleanPath(QFileInfo(p).absoluteFilePath());
    if (!p.endsWith('/')) p += '/';
    return p;
}
}

namespace PastaDoPrograma {

QString Executavel() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString Caminho() {
    std::lock_guard<std::mutex> t(g_trava);
    if (g_pasta.isEmpty()) {
        const QString env = qEnvironmentVariable("QUINTAVERA_PASTA");
        g_pasta = ComBarra(env.isEmpty() ? QFileInfo(Executavel()).absolutePath() : env);
    }
    return g_pasta;
}

QString Arquivo(const QString& nome) { return Caminho() + nome; }

void Definir(const QString& pasta) {
    std::lock_guard<std::mutex> t(g_trava);
    g_pasta = ComBarra(pasta);
}
}

QString VersaoDoExecutavel() {
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("1.0.0") : v;
}

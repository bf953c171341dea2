#include "core/connection/InstanciaUnica.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString TInstanciaUnica::ArquivoDeTrava(const QString& nomeDoExecutavel) {
    // Per user, like a mutex of one logon: the runtime folder, or a folder of
    // this user under the temporary folder.
    QString pasta = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (pasta.isEmpty() || !QFileInfo(pasta).isWritable())
        pasta = QDir::tempPath() + QStringLiteral("/quintavera-%1").arg(getuid());
    QDir().mkpath(pasta);
    return pasta + QStringLiteral("/Mutex_") + QFileInfo(nomeDoExecutavel).fileName() + QStringLiteral(".lock");
}

bool TInstanciaUnica::Adquirir(const QString& nomeDoExecutavel) {
    Liberar();
    const QByteArray caminho = ArquivoDeTrava(nomeDoExecutavel).toLocal8Bit();
    const int fd = ::open(caminho.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void TInstanciaUnica::Liberar() {
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

#include "core/connection/InstanciaUnica.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A folder only this user can enter: made 0700 when missing; one that is not a
// real directory of this user (a link, another user's folder made first under
// /tmp) is never used, since its lock files and wake FIFO could be planted.
bool PastaPropria(const QString& pasta) {
    const QByteArray p = QFile::encodeName(pasta);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(p.constData(), 0700) != 0) return false;
    return true;
}
}

QString TInstanciaUnica::PastaDeTravas() {
    // Per user, like a mutex of one logon: the runtime folder, or a folder of
    // this user under the temporary folder, or one under the home folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isWritable() && PastaPropria(runtime)) return runtime;
    const QString temporaria = QDir::tempPath() + QStringLiteral("/quintavera-%1").arg(::getuid());
    if (PastaPropria(temporaria)) return temporaria;
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.cache"));
    const QString casa = QDir::homePath() + QStringLiteral("/.cache/quintavera-%1").arg(::getuid());
    PastaPropria(casa);
    return casa;
}

QString TInstanciaUnica::ArquivoDeTrava(const QString& nomeDoExecutavel) {
    return PastaDeTravas() + QStringLiteral("/Mutex_") + QFileInfo(nomeDoExecutavel).fileName() + QStringLiteral(".lock");
}

int TInstanciaUnica::AbrirArquivoDeTrava(const QString& arquivo, bool criar) {
    // Never through a link, never waiting on something that is not a plain file.
    const int fd = ::open(QFile::encodeName(arquivo).constData(),
                          (criar ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool TInstanciaUnica::Adquirir(const QString& nomeDoExecutavel) {
    Liberar();
    const int fd = AbrirArquivoDeTrava(ArquivoDeTrava(nomeDoExecutavel), true);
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

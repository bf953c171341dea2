/*
 * Holds an exclusive flock on a file in the program folder for as long as the object lives: the
 * constructor takes it or throws, and the destructor closes the descriptor.
 */
#include "schema/update/TravaAplicacao.h"

#include "platform/base/Excecao.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString TTravaAplicacao::Arquivo(const QString& pastaDoPrograma) {
    return QDir(pastaDoPrograma).filePath(QStringLiteral("atualizacao/aplicando.lock"));
}

TTravaAplicacao::TTravaAplicacao(const QString& pastaDoPrograma) {
    const QString arquivo = Arquivo(pastaDoPrograma);
    if (!QDir().mkpath(QDir(pastaDoPrograma).filePath(QStringLiteral("atualizacao"))))
        throw Excecao(QStringLiteral("Nao foi possivel criar a pasta atualizacao"));
    m_fd = ::open(arquivo.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0)
        throw Excecao(QStringLiteral("Nao foi possivel abrir %1: %2").arg(arquivo, QString::fromLocal8Bit(std::strerror(errno))));
    // The lock belongs to the open descriptor, so the system drops it even when the process dies,
    // and a leftover file blocks nobody.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        // The destructor does not run for a constructor that throws, hence the close here.
        m_fd = -1;
        throw Excecao(QStringLiteral("O arquivo %1 esta em uso por outro processo").arg(arquivo));
    }
}

TTravaAplicacao::~TTravaAplicacao() {
    if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
}

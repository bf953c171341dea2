#include "core/log/VigiaDoCaminho.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {
// Filesystems whose every change passes through this kernel, so that it
// reports them all. A network share is changed by other computers too.
bool SistemaLocal(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0xF2F52010UL:  // f2fs
    case 0x2FC12FC1UL:  // zfs
        return true;
    default:
        return false;
    }
}

// A file moved, removed (its link count drops) or replaced by another one
// renamed over it (the same); a folder moved or removed.
constexpr unsigned kDoArquivo = IN_MOVE_SELF | IN_DELETE_SELF | IN_ATTRIB | IN_DONT_FOLLOW;
// IN_ONLYDIR with IN_DONT_FOLLOW refuses a link: a link's target folders
// would go unwatched.
constexpr unsigned kDaPasta = IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
}

TVigiaDoCaminho::~TVigiaDoCaminho() {
    if (m_fila >= 0) ::close(m_fila);
}

bool TVigiaDoCaminho::Acrescentar(const QByteArray& caminho, unsigned mascara) {
    const int w = ::inotify_add_watch(m_fila, caminho.constData(), mascara);
    if (w < 0) return false;
    m_vigias.push_back(w);
    return true;
}

bool TVigiaDoCaminho::Vigiar(const QByteArray& caminho, int fd) {
    if (!caminho.startsWith('/') || !SistemaLocal(fd)) return false;
    if (m_fila < 0) m_fila = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fila < 0) return false;
    // Every folder from the top down, then the file: a change after its
    // watch is reported; one before it shows in the comparison below.
    for (qsizetype barra = caminho.indexOf('/', 1); barra > 0; barra = caminho.indexOf('/', barra + 1))
        if (!Acrescentar(caminho.left(barra), kDaPasta)) return false;
    if (!Acrescentar(caminho, kDoArquivo)) return false;
    struct stat doCaminho {}, aberto {};
    return ::lstat(caminho.constData(), &doCaminho) == 0 && ::fstat(fd, &aberto) == 0 &&
           doCaminho.st_dev == aberto.st_dev && doCaminho.st_ino == aberto.st_ino;
}

bool TVigiaDoCaminho::AlgoMudou() {
    if (m_fila < 0) return false;  // nothing watched yet
    alignas(inotify_event) char eventos[4096];
    bool mudou = false;
    for (;;) {
        const ssize_t n = ::read(m_fila, eventos, sizeof eventos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // nothing more (EAGAIN)
        for (const char* p = eventos; p < eventos + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            // A watch dropped on its own says nothing of what a path names
            // (the removal that dropped it came with an event of its own).
            if (e->mask != IN_IGNORED) mudou = true;
            p += sizeof(inotify_event) + e->len;
        }
    }
    if (mudou) Esquecer();
    return mudou;
}

void TVigiaDoCaminho::Esquecer() {
    for (const int w : m_vigias) ::inotify_rm_watch(m_fila, w);
    m_vigias.clear();
}

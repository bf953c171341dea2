#pragma once
// One running instance per executable name for this user: a lock file named
// after the executable ("Mutex_" + file name), held with flock for the whole run.
#include <QString>

class TInstanciaUnica {
public:
    // Takes the lock of that executable name; false when another process holds it.
    bool Adquirir(const QString& nomeDoExecutavel);
    void Liberar();
    ~TInstanciaUnica() { Liberar(); }
    bool Adquirida() const { return m_fd >= 0; }
    // Path of the lock file of an executable name.
    static QString ArquivoDeTrava(const QString& nomeDoExecutavel);
    // The per-user folder of the lock files (and of the synchronizer's wake FIFO):
    // $XDG_RUNTIME_DIR, else <temp>/quintavera-<uid>, else ~/.cache/quintavera-<uid>;
    // only a directory owned by this user, made 0700.
    static QString PastaDeTravas();
    // Opens a lock file without following a link or blocking; -1 unless it is a plain file.
    static int AbrirArquivoDeTrava(const QString& arquivo, bool criar);

private:
    int m_fd = -1;
};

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

private:
    int m_fd = -1;
};

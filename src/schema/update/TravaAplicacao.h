#pragma once
// The file atualizacao/aplicando.lock of the program folder, held with an
// exclusive lock while a package is installed, the reseller identity is
// applied or release notes are merged, so that two processes of this computer
// never do one of those at the same time.
#include <QString>

class TTravaAplicacao {
public:
    // Creates the folder and the file when missing and takes the lock without
    // waiting; raises Excecao when another process holds it.
    explicit TTravaAplicacao(const QString& pastaDoPrograma);
    ~TTravaAplicacao();
    TTravaAplicacao(const TTravaAplicacao&) = delete;
    TTravaAplicacao& operator=(const TTravaAplicacao&) = delete;

    static QString Arquivo(const QString& pastaDoPrograma);

private:
    int m_fd = -1;
};

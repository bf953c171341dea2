#pragma once
// Consecutive wrong passwords of one login make the next try wait longer.
// The login window lists every login, so without this a password could be
// guessed at the speed of the keyboard.
#include <QHash>
#include <QString>
#include <cstdint>

class TAtrasoLogin {
public:
    // Failures allowed before the first wait; the wait then doubles from 1 s up to the limit.
    static constexpr int FalhasLivres = 3;
    static constexpr int64_t EsperaMaximaMs = 300'000;

    // Milliseconds still to wait before this login may be tried (0 = now).
    int64_t EsperaRestanteMs(const QString& login) const;
    void RegistrarFalha(const QString& login);
    void RegistrarSucesso(const QString& login);
    int Falhas(const QString& login) const;
    // Wait that follows a given number of consecutive failures.
    static int64_t EsperaDepoisDe(int falhas);

    // The process-wide record (the login window and the change of user share it).
    static TAtrasoLogin& DoProcesso();

private:
    struct TEstado {
        int falhas = 0;
        int64_t liberaEm = 0;
    };
    static QString Chave(const QString& login) { return login.trimmed().toUpper(); }
    QHash<QString, TEstado> m_estados;
};

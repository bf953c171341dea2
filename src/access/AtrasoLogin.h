#pragma once
// Consecutive wrong passwords of one login make the next try wait longer,
// at the login window and at the supervisor's authorisation alike. The
// window lists every login, so without this a password could be guessed at
// the speed of the keyboard. The count lives in the database
// (ACESSO_TENTATIVAS), so a restart does not reset it; where the database
// refuses the write (a local copy in consult mode) it is kept in memory and
// the refusal logged.
#include <QHash>
#include <QString>
#include <cstdint>

class TConexao;

class TAtrasoLogin {
public:
    // Failures allowed before the first wait; the wait then doubles from 1 s up to the limit.
    static constexpr int FalhasLivres = 3;
    static constexpr int64_t EsperaMaximaMs = 300'000;

    // Milliseconds still to wait before this login may be tried (0 = now).
    int64_t EsperaRestanteMs(TConexao& conexao, const QString& login) const;
    void RegistrarFalha(TConexao& conexao, const QString& login);
    void RegistrarSucesso(TConexao& conexao, const QString& login);
    int Falhas(TConexao& conexao, const QString& login) const;
    // Wait that follows a given number of consecutive failures.
    static int64_t EsperaDepoisDe(int falhas);

    // The process-wide record (the login window, the change of user and the
    // supervisor's window share it).
    static TAtrasoLogin& DoProcesso();

private:
    struct TEstado {
        int falhas = 0;
        int64_t liberaEm = 0;  // milliseconds since the epoch
    };
    static QString Chave(const QString& login) { return login.trimmed().toUpper().left(50); }
    TEstado Ler(TConexao& conexao, const QString& chave) const;
    bool Gravar(TConexao& conexao, const QString& chave, const TEstado* estado, const QString& acao);
    QHash<QString, TEstado> m_estados;
};

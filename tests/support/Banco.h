#pragma once
// Real Firebird databases for tests: a new database file on the embedded
// engine, and a real Firebird server on a free loopback port that a test can
// stop or kill.
#include "platform/db/Conexao.h"
#include "platform/db/ParametrosConexao.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// Password of the test server's SYSDBA (the development default of Banco.ini).
QString SenhaDeTeste();

// A new empty database file in a temporary folder, opened by the embedded engine.
class TBancoTemporario {
public:
    TBancoTemporario();
    const QString& Arquivo() const { return m_arquivo; }
    // Parameters for the embedded engine (no server).
    TParametrosConexao Parametros() const;
    // A connection already connected.
    std::unique_ptr<TConexao> Conectar() const;

private:
    QTemporaryDir m_dir;
    QString m_arquivo;
};

// A Firebird server process of our own, listening on 127.0.0.1.
class TServidorFirebird {
public:
    TServidorFirebird();
    ~TServidorFirebird();
    void Iniciar();
    void Parar();        // orderly stop (SIGTERM)
    void Matar();        // SIGKILL: the server vanishes mid-operation
    bool Rodando() const;
    int Porta() const { return m_porta; }
    // The server process's id (0 when it is not running).
    qint64 Pid() const;
    // Creates a database on this server and returns its parameters.
    TParametrosConexao CriarBanco(const QString& nome = QStringLiteral("teste.fdb"));
    // The parameters of a connection to `arquivo`, a database this server serves.
    TParametrosConexao ParametrosDe(const QString& arquivo) const;
    QString Pasta() const { return m_dir.path(); }

private:
    void EsperarPorta(bool aberta);
    QTemporaryDir m_dir;
    int m_porta = 0;
    std::unique_ptr<QProcess> m_processo;
};

// A free TCP port on loopback (nothing listens on it when this returns).
int PortaLivre();

#pragma once
// A copy of the migrated database served by a test's own Firebird server on
// loopback, and its connection parameters.
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ParametrosConexao.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"

#include <QFile>
#include <stdexcept>

// A copy of the database file `origem` (closed by every connection) served there.
inline TParametrosConexao CopiaNoServidor(TServidorFirebird& servidor, const QString& origem) {
    const QString loja = servidor.Pasta() + QStringLiteral("/loja.fdb");
    if (!QFile::copy(origem, loja))
        throw std::runtime_error("nao foi possivel copiar o banco para a pasta do servidor");
    QFile(loja).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    TParametrosConexao p;
    p.Definir(QStringLiteral("DriverID"), QStringLiteral("FB"));
    p.Definir(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    p.Definir(QStringLiteral("Port"), QString::number(servidor.Porta()));
    p.Definir(QStringLiteral("Database"), loja);
    p.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    p.Definir(QStringLiteral("Password"), SenhaDeTeste());
    return p;
}

inline TParametrosConexao CopiaMigradaNoServidor(TServidorFirebird& servidor) {
    return CopiaNoServidor(servidor, TBancoMigrado::Modelo());
}

// The server copy a child process of a test was given in its environment
// (the database file and the port, under the variables named).
inline TParametrosConexao CopiaNoServidorDoAmbiente(const char* variavelBanco, const char* variavelPorta) {
    TParametrosConexao p;
    p.Definir(QStringLiteral("DriverID"), QStringLiteral("FB"));
    p.Definir(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    p.Definir(QStringLiteral("Port"), qEnvironmentVariable(variavelPorta));
    p.Definir(QStringLiteral("Database"), qEnvironmentVariable(variavelBanco));
    p.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    p.Definir(QStringLiteral("Password"), SenhaDeTeste());
    return p;
}

// Runs `sql` on a connection of its own, committed when it returns.
inline void ExecutarNoServidor(const TParametrosConexao& p, const QString& sql) {
    TConexao c;
    c.Params = p;
    c.Conectar();
    TConsulta(c, sql).Executar();
    c.Desconectar();
}

// The first column of `sql`'s first row as text, on a connection of its own.
inline QString Valor(const TParametrosConexao& p, const QString& sql) {
    TConexao c;
    c.Params = p;
    c.Conectar();
    TConsulta q(c, sql);
    q.Abrir();
    const QString v = q.Campo(0).ComoTexto().trimmed();
    c.Desconectar();
    return v;
}

#pragma once
// A connection to a MySQL or MariaDB server through the MariaDB client
// library: only what the program needs of it, opening and closing.
#include "platform/base/Excecao.h"

#include <QString>

struct TParamsMySQL {
    QString servidor;     // host, "host:porta" or an IP
    int porta = 3306;
    QString banco, usuario, senha;
    int limiteSegundos = 8;
};

class TConexaoMySQL {
public:
    TConexaoMySQL() = default;
    ~TConexaoMySQL();
    TConexaoMySQL(const TConexaoMySQL&) = delete;
    TConexaoMySQL& operator=(const TConexaoMySQL&) = delete;
    // Raises Excecao with the server's message when it does not connect.
    void Conectar(const TParamsMySQL& p);
    void Fechar();
    bool Conectada() const { return m_mysql != nullptr; }
    // The library's own text of the last failure (for the log, not for the user).
    QString ErroOriginal() const { return m_original; }

private:
    void* m_mysql = nullptr;
    QString m_original;
};

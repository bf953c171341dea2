#pragma once
// A real MariaDB server of the test's own: a fresh data folder, a free port
// on loopback, one database and one user made at start. It can be stopped.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TServidorMariaDB {
public:
    TServidorMariaDB(const QString& banco, const QString& usuario, const QString& senha);
    ~TServidorMariaDB();
    bool Iniciar();
    void Parar();
    int Porta() const { return m_porta; }
    QString Erro() const { return m_erro; }

private:
    QTemporaryDir m_pasta;
    QProcess m_processo;
    QString m_banco, m_usuario, m_senha, m_erro;
    int m_porta = 0;
};

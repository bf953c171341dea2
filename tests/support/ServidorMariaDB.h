#pragma once
// A real MariaDB server of the test's own: a fresh data folder, a free port
// on loopback, one database and one user made at start, TLS when asked for.
// It can be stopped.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TServidorMariaDB {
public:
    TServidorMariaDB(const QString& banco, const QString& usuario, const QString& senha);
    ~TServidorMariaDB();
    // Before Iniciar: the server offers TLS with a certificate made for it.
    void OferecerTLS() { m_tls = true; }
    // The test authority that signed the server's certificate (with TLS).
    QString ArquivoCA() const { return m_pasta.filePath(QStringLiteral("ca.crt")); }
    bool Iniciar();
    void Parar();
    int Porta() const { return m_porta; }
    QString Erro() const { return m_erro; }

private:
    QTemporaryDir m_pasta;
    QProcess m_processo;
    QString m_banco, m_usuario, m_senha, m_erro;
    int m_porta = 0;
    bool m_tls = false;
};

#include "support/ServidorMariaDB.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <unistd.h>

namespace {
int PortaLivre() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}
QString Usuario() { return geteuid() == 0 ? QStringLiteral("root") : QString::fromLocal8Bit(qgetenv("USER")); }
}

TServidorMariaDB::TServidorMariaDB(const QString& banco, const QString& usuario, const QString& senha)
    : m_banco(banco), m_usuario(usuario), m_senha(senha) {}

TServidorMariaDB::~TServidorMariaDB() { Parar(); }

bool TServidorMariaDB::Iniciar() {
    const QString dados = m_pasta.filePath(QStringLiteral("dados"));
    // A temporary folder of its own: servers of tests running at once must not
    // meet in the system's /tmp, where their work files can take the same names.
    const QString temp = m_pasta.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    QProcess instalar;
    instalar.start(QStringLiteral("mariadb-install-db"),
                   {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dados,
                    QStringLiteral("--skip-test-db"), QStringLiteral("--user=") + Usuario(), QStringLiteral("--tmpdir=") + temp});
    if (!instalar.waitForFinished(60000) || instalar.exitCode() != 0) {
        m_erro = QString::fromLocal8Bit(instalar.readAllStandardError());
        return false;
    }
    QFile inicio(m_pasta.filePath(QStringLiteral("inicio.sql")));
    inicio.open(QIODevice::WriteOnly);
    inicio.write(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1`;\nCREATE USER IF NOT EXISTS '%2'@'%' IDENTIFIED BY "
                                "'%3';\nGRANT ALL ON `%1`.* TO '%2'@'%';\nFLUSH PRIVILEGES;\n")
                     .arg(m_banco, m_usuario, m_senha)
                     .toUtf8());
    inicio.close();
    m_porta = PortaLivre();
    QStringList tls;
    if (m_tls) {
        // A test authority of its own signs the server's certificate (for
        // 127.0.0.1), so a client can verify the server against ArquivoCA().
        const QString chave = m_pasta.filePath(QStringLiteral("servidor.key")), cert = m_pasta.filePath(QStringLiteral("servidor.crt"));
        const QString caChave = m_pasta.filePath(QStringLiteral("ca.key")), pedido = m_pasta.filePath(QStringLiteral("servidor.csr"));
        const QString extensoes = m_pasta.filePath(QStringLiteral("ext.cnf"));
        QFile ext(extensoes);
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=IP:127.0.0.1\n");
        ext.close();
        const QList<QStringList> passos = {
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Autoridade de Teste do App", "-keyout", caChave,
             "-out", ArquivoCA()},
            {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", chave, "-out", pedido},
            {"x509", "-req", "-in", pedido, "-CA", ArquivoCA(), "-CAkey", caChave, "-CAcreateserial", "-days", "2", "-extfile", extensoes,
             "-out", cert}};
        for (const QStringList& argumentos : passos) {
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"), argumentos);
            if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
                m_erro = QString::fromLocal8Bit(openssl.readAllStandardError());
                return false;
            }
        }
        tls = {QStringLiteral("--ssl-cert=") + cert, QStringLiteral("--ssl-key=") + chave};
    }
    m_processo.setProcessChannelMode(QProcess::MergedChannels);
    m_processo.start(QStringLiteral("/usr/sbin/mariadbd"),
                     QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dados,
                                 QStringLiteral("--tmpdir=") + temp,
                      QStringLiteral("--port=%1").arg(m_porta), QStringLiteral("--bind-address=127.0.0.1"),
                      QStringLiteral("--socket=") + m_pasta.filePath(QStringLiteral("s.sock")),
                      QStringLiteral("--pid-file=") + m_pasta.filePath(QStringLiteral("m.pid")),
                      QStringLiteral("--user=") + Usuario(), QStringLiteral("--skip-log-bin"),
                      QStringLiteral("--innodb-buffer-pool-size=16M"),
                      QStringLiteral("--init-file=") + inicio.fileName()} + tls);
    if (!m_processo.waitForStarted(10000)) return false;
    for (int i = 0; i < 300; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_porta));
        if (s.waitForConnected(100) && s.waitForReadyRead(2000)) return true;
        if (m_processo.state() == QProcess::NotRunning) break;
        QThread::msleep(100);
    }
    m_erro = QString::fromLocal8Bit(m_processo.readAll());
    return false;
}

void TServidorMariaDB::Parar() {
    if (m_processo.state() == QProcess::NotRunning) return;
    m_processo.terminate();
    if (!m_processo.waitForFinished(30000)) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

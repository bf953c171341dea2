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
    // The free port is only free when asked: a test program starting its own
    // server at the same moment may take it first. Ready means this server
    // said so on its own output — a handshake on the port could come from the
    // other program's server — and a port taken meanwhile is tried anew.
    m_processo.setProcessChannelMode(QProcess::MergedChannels);
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        m_porta = PortaLivre();
        m_processo.start(QStringLiteral("/usr/sbin/mariadbd"),
                         QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + dados,
                                     QStringLiteral("--tmpdir=") + temp, QStringLiteral("--port=%1").arg(m_porta),
                                     QStringLiteral("--bind-address=127.0.0.1"),
                                     QStringLiteral("--socket=") + m_pasta.filePath(QStringLiteral("s.sock")),
                                     QStringLiteral("--pid-file=") + m_pasta.filePath(QStringLiteral("m.pid")),
                                     QStringLiteral("--user=") + Usuario(), QStringLiteral("--skip-log-bin"),
                                     QStringLiteral("--innodb-buffer-pool-size=16M"),
                                     QStringLiteral("--init-file=") + inicio.fileName()} +
                             tls);
        if (!m_processo.waitForStarted(10000)) return false;
        QByteArray saida;
        for (int i = 0; i < 600 && m_processo.state() != QProcess::NotRunning; ++i) {
            m_processo.waitForReadyRead(100);
            saida += m_processo.readAll();
            if (saida.contains("ready for connections")) return true;
        }
        saida += m_processo.readAll();
        m_erro = QString::fromLocal8Bit(saida);
        if (m_processo.state() != QProcess::NotRunning) return false;
        if (!saida.contains("Address already in use")) return false;
    }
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

#include "platform/db/ConexaoMySQL.h"

#include <mysql.h>

TConexaoMySQL::~TConexaoMySQL() { Fechar(); }

void TConexaoMySQL::Fechar() {
    if (m_mysql) mysql_close(static_cast<MYSQL*>(m_mysql));
    m_mysql = nullptr;
}

void TConexaoMySQL::Conectar(const TParamsMySQL& p) {
    Fechar();
    MYSQL* m = mysql_init(nullptr);
    if (!m) throw Excecao(QStringLiteral("Sem memória para abrir a conexão MySQL."));
    const unsigned int limite = static_cast<unsigned int>(p.limiteSegundos);
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &limite);
    mysql_options(m, MYSQL_OPT_READ_TIMEOUT, &limite);
    mysql_options(m, MYSQL_OPT_WRITE_TIMEOUT, &limite);
    QString servidor = p.servidor.trimmed();
    int porta = p.porta;
    // "host:porta" names the port with the server.
    const int doisPontos = servidor.lastIndexOf(QLatin1Char(':'));
    if (doisPontos > 0 && servidor.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const int n = servidor.mid(doisPontos + 1).toInt(&ok);
        if (ok) {
            porta = n;
            servidor = servidor.left(doisPontos);
        }
    }
    // A name of "localhost" would go through the local socket; the test and the app go by TCP.
    const unsigned int protocolo = MYSQL_PROTOCOL_TCP;
    mysql_options(m, MYSQL_OPT_PROTOCOL, &protocolo);
    const QByteArray h = servidor.toUtf8(), b = p.banco.toUtf8(), u = p.usuario.toUtf8(), s = p.senha.toUtf8();
    if (!mysql_real_connect(m, h.constData(), u.constData(), s.constData(), b.isEmpty() ? nullptr : b.constData(),
                            static_cast<unsigned int>(porta), nullptr, 0)) {
        const QString erro = QString::fromUtf8(mysql_error(m));
        mysql_close(m);
        throw Excecao(erro);
    }
    m_mysql = m;
}

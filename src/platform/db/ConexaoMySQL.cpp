#include "platform/db/ConexaoMySQL.h"

#include "platform/base/BibliotecaSobDemanda.h"

#include <mysql.h>
#include <errmsg.h>
#include <mysqld_error.h>

namespace {
// MariaDB's client, opened the first time the sales-force app's database is reached.
struct TBibliotecaMySQL {
    decltype(&::mysql_init) init;
    decltype(&::mysql_options) options;
    decltype(&::mysql_real_connect) real_connect;
    decltype(&::mysql_error) error;
    decltype(&::mysql_errno) errno_;
    decltype(&::mysql_close) close;
};

const TBibliotecaMySQL& MySQL() {
    static const TTabelaDaBiblioteca<TBibliotecaMySQL> aberta = TabelaDaBiblioteca<TBibliotecaMySQL>(
        "libmariadb.so.3", QStringLiteral("conectar ao banco MySQL do aplicativo de vendas"), QStringLiteral("libmariadb3"),
        [](TBibliotecaMySQL& f) {
            return std::vector{FuncaoDaBiblioteca("mysql_init", f.init), FuncaoDaBiblioteca("mysql_options", f.options),
                               FuncaoDaBiblioteca("mysql_real_connect", f.real_connect),
                               FuncaoDaBiblioteca("mysql_error", f.error), FuncaoDaBiblioteca("mysql_errno", f.errno_),
                               FuncaoDaBiblioteca("mysql_close", f.close)};
        });
    QString erro;
    const TBibliotecaMySQL* f = aberta.Funcoes(&erro);
    if (!f) throw Excecao(erro);
    return *f;
}

// The server's and the client library's English text in the words of the
// shop, with the error's number for support (the original is kept apart).
QString MensagemEmPortugues(unsigned int codigo, const QString& original, const QString& servidor, int porta,
                            const QString& banco) {
    QString texto;
    switch (codigo) {
    case ER_ACCESS_DENIED_ERROR:
    case ER_DBACCESS_DENIED_ERROR:
        texto = QStringLiteral("o servidor recusou o usuário ou a senha");
        break;
    case ER_BAD_DB_ERROR: texto = QStringLiteral("o banco %1 não existe no servidor").arg(banco); break;
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_SERVER_LOST:
    case CR_SERVER_GONE_ERROR:
        texto = QStringLiteral("o servidor %1, porta %2, não respondeu").arg(servidor).arg(porta);
        break;
    case CR_UNKNOWN_HOST: texto = QStringLiteral("o endereço %1 não foi encontrado").arg(servidor); break;
    default: texto = QStringLiteral("o servidor não aceitou a conexão"); break;
    }
    Q_UNUSED(original);
    return QStringLiteral("%1 [%2]").arg(texto).arg(codigo);
}
}

TConexaoMySQL::~TConexaoMySQL() { Fechar(); }

void TConexaoMySQL::Fechar() {
    if (m_mysql) MySQL().close(static_cast<MYSQL*>(m_mysql));
    m_mysql = nullptr;
}

void TConexaoMySQL::Conectar(const TParamsMySQL& p) {
    Fechar();
    const TBibliotecaMySQL& f = MySQL();
    MYSQL* m = f.init(nullptr);
    if (!m) throw Excecao(QStringLiteral("Sem memória para abrir a conexão MySQL."));
    const unsigned int limite = static_cast<unsigned int>(p.limiteSegundos);
    f.options(m, MYSQL_OPT_CONNECT_TIMEOUT, &limite);
    f.options(m, MYSQL_OPT_READ_TIMEOUT, &limite);
    f.options(m, MYSQL_OPT_WRITE_TIMEOUT, &limite);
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
    f.options(m, MYSQL_OPT_PROTOCOL, &protocolo);
    const QByteArray h = servidor.toUtf8(), b = p.banco.toUtf8(), u = p.usuario.toUtf8(), s = p.senha.toUtf8();
    if (!f.real_connect(m, h.constData(), u.constData(), s.constData(), b.isEmpty() ? nullptr : b.constData(),
                            static_cast<unsigned int>(porta), nullptr, 0)) {
        m_original = QString::fromUtf8(f.error(m));
        const QString erro = MensagemEmPortugues(f.errno_(m), m_original, servidor, porta, p.banco);
        f.close(m);
        throw Excecao(erro);
    }
    m_mysql = m;
}

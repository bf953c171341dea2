#include "platform/db/ConexaoMySQL.h"

#include "platform/base/BibliotecaSobDemanda.h"

#include <mysql.h>
#include <errmsg.h>
#include <mysqld_error.h>

#include <QDate>
#include <QFile>
#include <algorithm>
#include <cstring>

namespace {
// MariaDB's client, opened the first time the sales-force app's database is reached.
struct TBibliotecaMySQL {
    decltype(&::mysql_init) init;
    decltype(&::mysql_options) options;
    decltype(&::mysql_ssl_set) ssl_set;
    decltype(&::mysql_real_connect) real_connect;
    decltype(&::mysql_error) error;
    decltype(&::mysql_errno) errno_;
    decltype(&::mysql_close) close;
    decltype(&::mysql_real_query) real_query;
    decltype(&::mysql_get_ssl_cipher) ssl_cipher;
    decltype(&::mysql_num_fields) num_fields;
    decltype(&::mysql_fetch_fields) fetch_fields;
    decltype(&::mysql_free_result) free_result;
    decltype(&::mysql_stmt_init) stmt_init;
    decltype(&::mysql_stmt_prepare) stmt_prepare;
    decltype(&::mysql_stmt_param_count) stmt_param_count;
    decltype(&::mysql_stmt_bind_param) stmt_bind_param;
    decltype(&::mysql_stmt_execute) stmt_execute;
    decltype(&::mysql_stmt_result_metadata) stmt_result_metadata;
    decltype(&::mysql_stmt_store_result) stmt_store_result;
    decltype(&::mysql_stmt_bind_result) stmt_bind_result;
    decltype(&::mysql_stmt_fetch) stmt_fetch;
    decltype(&::mysql_stmt_fetch_column) stmt_fetch_column;
    decltype(&::mysql_stmt_affected_rows) stmt_affected_rows;
    decltype(&::mysql_stmt_insert_id) stmt_insert_id;
    decltype(&::mysql_stmt_errno) stmt_errno;
    decltype(&::mysql_stmt_error) stmt_error;
    decltype(&::mysql_stmt_close) stmt_close;
};

const TBibliotecaMySQL& MySQL() {
    static const TTabelaDaBiblioteca<TBibliotecaMySQL> aberta = TabelaDaBiblioteca<TBibliotecaMySQL>(
        "libmariadb.so.3", QStringLiteral("conectar ao banco MySQL do aplicativo de vendas"), QStringLiteral("libmariadb3"),
        [](TBibliotecaMySQL& f) {
            return std::vector{
                FuncaoDaBiblioteca("mysql_init", f.init), FuncaoDaBiblioteca("mysql_options", f.options),
                FuncaoDaBiblioteca("mysql_ssl_set", f.ssl_set), FuncaoDaBiblioteca("mysql_real_connect", f.real_connect),
                FuncaoDaBiblioteca("mysql_error", f.error), FuncaoDaBiblioteca("mysql_errno", f.errno_),
                FuncaoDaBiblioteca("mysql_close", f.close), FuncaoDaBiblioteca("mysql_real_query", f.real_query),
                FuncaoDaBiblioteca("mysql_get_ssl_cipher", f.ssl_cipher), FuncaoDaBiblioteca("mysql_num_fields", f.num_fields),
                FuncaoDaBiblioteca("mysql_fetch_fields", f.fetch_fields), FuncaoDaBiblioteca("mysql_free_result", f.free_result),
                FuncaoDaBiblioteca("mysql_stmt_init", f.stmt_init), FuncaoDaBiblioteca("mysql_stmt_prepare", f.stmt_prepare),
                FuncaoDaBiblioteca("mysql_stmt_param_count", f.stmt_param_count),
                FuncaoDaBiblioteca("mysql_stmt_bind_param", f.stmt_bind_param),
                FuncaoDaBiblioteca("mysql_stmt_execute", f.stmt_execute),
                FuncaoDaBiblioteca("mysql_stmt_result_metadata", f.stmt_result_metadata),
                FuncaoDaBiblioteca("mysql_stmt_store_result", f.stmt_store_result),
                FuncaoDaBiblioteca("mysql_stmt_bind_result", f.stmt_bind_result),
                FuncaoDaBiblioteca("mysql_stmt_fetch", f.stmt_fetch),
                FuncaoDaBiblioteca("mysql_stmt_fetch_column", f.stmt_fetch_column),
                FuncaoDaBiblioteca("mysql_stmt_affected_rows", f.stmt_affected_rows),
                FuncaoDaBiblioteca("mysql_stmt_insert_id", f.stmt_insert_id),
                FuncaoDaBiblioteca("mysql_stmt_errno", f.stmt_errno), FuncaoDaBiblioteca("mysql_stmt_error", f.stmt_error),
                FuncaoDaBiblioteca("mysql_stmt_close", f.stmt_close)};
        });
    QString erro;
    const TBibliotecaMySQL* f = aberta.Funcoes(&erro);
    if (!f) throw Excecao(erro);
    return *f;
}

// The server's and the client library's English text in the words of the
// shop, with the error's number for support (the original is kept apart).
QString MensagemEmPortugues(unsigned int codigo, const QString& original, const QString& servidor, int porta,
                            const QString& banco, bool conectando = true) {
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
    case ER_LOCK_WAIT_TIMEOUT:
    case ER_LOCK_DEADLOCK:
        texto = QStringLiteral("outro computador está gravando o mesmo registro; tente de novo em instantes");
        break;
    case ER_NO_SUCH_TABLE: texto = QStringLiteral("falta uma tabela no banco %1").arg(banco); break;
    case ER_BAD_FIELD_ERROR: texto = QStringLiteral("falta uma coluna numa tabela do banco %1").arg(banco); break;
    case ER_DUP_ENTRY: texto = QStringLiteral("o registro já existe no banco %1").arg(banco); break;
    case ER_DATA_TOO_LONG:
    case ER_WARN_DATA_OUT_OF_RANGE:
    case ER_TRUNCATED_WRONG_VALUE_FOR_FIELD:
    case ER_BAD_NULL_ERROR:
        texto = QStringLiteral("o banco %1 recusou um valor do registro").arg(banco);
        break;
    case CR_SSL_CONNECTION_ERROR: texto = QStringLiteral("a conexão cifrada (TLS) com o servidor falhou"); break;
    default:
        texto = conectando ? QStringLiteral("o servidor não aceitou a conexão")
                           : QStringLiteral("o servidor recusou o comando");
        break;
    }
    Q_UNUSED(original);
    return QStringLiteral("%1 [%2]").arg(texto).arg(codigo);
}
}

TConexaoMySQL::~TConexaoMySQL() { Fechar(); }

void TConexaoMySQL::Fechar() {
    if (m_mysql) MySQL().close(static_cast<MYSQL*>(m_mysql));
    m_mysql = nullptr;
    m_emTransacao = false;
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
    f.options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // With an authority file the server must speak TLS with a certificate it
    // signed for this host; without one, TLS whenever the server offers it
    // and a server without it is still reached in clear.
    const QByteArray ca = QFile::encodeName(p.arquivoCA.trimmed());
    if (!ca.isEmpty()) {
        const my_bool sim = 1;
        f.ssl_set(m, nullptr, nullptr, ca.constData(), nullptr, nullptr);
        f.options(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &sim);
        f.options(m, MYSQL_OPT_SSL_ENFORCE, &sim);
    } else {
        f.ssl_set(m, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    const QByteArray h = servidor.toUtf8(), b = p.banco.toUtf8(), u = p.usuario.toUtf8(), s = p.senha.toUtf8();
    if (!f.real_connect(m, h.constData(), u.constData(), s.constData(), b.isEmpty() ? nullptr : b.constData(),
                            static_cast<unsigned int>(porta), nullptr, 0)) {
        m_original = QString::fromUtf8(f.error(m));
        QString erro = MensagemEmPortugues(f.errno_(m), m_original, servidor, porta, p.banco);
        if (!ca.isEmpty() && f.errno_(m) == CR_SSL_CONNECTION_ERROR)
            erro = QString::fromUtf8("A conexão com o servidor %1 foi recusada: não foi possível confirmar a identidade dele pelo "
                                     "certificado da autoridade em %2 (o servidor não usa conexão cifrada ou apresenta um "
                                     "certificado de outra autoridade ou de outro endereço).")
                       .arg(servidor, p.arquivoCA.trimmed());
        f.close(m);
        throw Excecao(erro);
    }
    m_mysql = m;
    m_servidor = servidor;
    m_porta = porta;
    m_banco = p.banco;
    m_emTransacao = false;
}

QString TConexaoMySQL::Cifra() const {
    if (!m_mysql) return {};
    const char* c = MySQL().ssl_cipher(static_cast<MYSQL*>(m_mysql));
    return c ? QString::fromLatin1(c) : QString();
}

void* TConexaoMySQL::Sessao() {
    if (!m_mysql)
        throw EBancoMySQL(QStringLiteral("a conexão com o banco do aplicativo não está aberta"), CR_SERVER_GONE_ERROR, {});
    return m_mysql;
}

void TConexaoMySQL::Falhar(unsigned int codigo, const QString& original) {
    m_original = original;
    throw EBancoMySQL(MensagemEmPortugues(codigo, original, m_servidor, m_porta, m_banco, false), codigo, original);
}

void TConexaoMySQL::Direto(const char* sql) {
    const TBibliotecaMySQL& f = MySQL();
    MYSQL* m = static_cast<MYSQL*>(Sessao());
    if (f.real_query(m, sql, static_cast<unsigned long>(strlen(sql))) != 0)
        Falhar(f.errno_(m), QString::fromUtf8(f.error(m)));
}

void TConexaoMySQL::Iniciar() {
    Direto("START TRANSACTION");
    m_emTransacao = true;
}

void TConexaoMySQL::Confirmar() {
    Direto("COMMIT");
    m_emTransacao = false;
}

void TConexaoMySQL::Desfazer() {
    if (!m_mysql) return;
    try {
        Direto("ROLLBACK");
    } catch (const std::exception&) {
        // A connection that broke has already lost its transaction on the server.
    }
    m_emTransacao = false;
}

namespace {
// One prepared statement, closed however the call ends.
struct TComando {
    const TBibliotecaMySQL& f;
    MYSQL_STMT* stmt;
    ~TComando() {
        if (stmt) f.stmt_close(stmt);
    }
};

// The parameters' values as the library binds them; kept alive until execution.
struct TParametrosLigados {
    std::vector<MYSQL_BIND> binds;
    std::vector<QByteArray> textos;
    std::vector<long long> inteiros;
    std::vector<unsigned long> tamanhos;

    explicit TParametrosLigados(const QVariantList& valores)
        : binds(valores.size()), textos(valores.size()), inteiros(valores.size()), tamanhos(valores.size()) {
        for (qsizetype i = 0; i < valores.size(); ++i) {
            MYSQL_BIND& b = binds[i];
            std::memset(&b, 0, sizeof b);
            const QVariant& v = valores[i];
            if (v.isNull() || !v.isValid()) {
                b.buffer_type = MYSQL_TYPE_NULL;
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UInt:
                inteiros[i] = v.toLongLong();
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &inteiros[i];
                continue;
            case QMetaType::QDate: textos[i] = v.toDate().toString(Qt::ISODate).toUtf8(); break;
            default: textos[i] = v.toString().toUtf8(); break;
            }
            tamanhos[i] = static_cast<unsigned long>(textos[i].size());
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = textos[i].data();
            b.buffer_length = tamanhos[i];
            b.length = &tamanhos[i];
        }
    }
};
}  // namespace

TResultadoMySQL TConexaoMySQL::Consultar(const QString& sql, const QVariantList& parametros) {
    const TBibliotecaMySQL& f = MySQL();
    MYSQL* m = static_cast<MYSQL*>(Sessao());
    TComando c{f, f.stmt_init(m)};
    if (!c.stmt) Falhar(f.errno_(m), QString::fromUtf8(f.error(m)));
    const QByteArray texto = sql.toUtf8();
    auto falhaDoComando = [&] { Falhar(f.stmt_errno(c.stmt), QString::fromUtf8(f.stmt_error(c.stmt))); };
    if (f.stmt_prepare(c.stmt, texto.constData(), static_cast<unsigned long>(texto.size())) != 0) falhaDoComando();
    if (f.stmt_param_count(c.stmt) != static_cast<unsigned long>(parametros.size()))
        throw Excecao(QStringLiteral("Comando do banco do aplicativo com %1 parâmetro(s), %2 dado(s).")
                          .arg(f.stmt_param_count(c.stmt))
                          .arg(parametros.size()));
    TParametrosLigados ligados(parametros);
    if (!parametros.isEmpty() && f.stmt_bind_param(c.stmt, ligados.binds.data())) falhaDoComando();
    if (f.stmt_execute(c.stmt) != 0) falhaDoComando();
    TResultadoMySQL r;
    MYSQL_RES* meta = f.stmt_result_metadata(c.stmt);
    if (!meta) {
        m_ultimoCodigo = f.stmt_insert_id(c.stmt);
        r.linhas.clear();
        m_linhasAfetadas = f.stmt_affected_rows(c.stmt);
        return r;
    }
    const unsigned int n = f.num_fields(meta);
    const MYSQL_FIELD* campos = f.fetch_fields(meta);
    for (unsigned int i = 0; i < n; ++i) r.colunas << QString::fromUtf8(campos[i].name).toLower();
    f.free_result(meta);
    if (f.stmt_store_result(c.stmt) != 0) falhaDoComando();
    // Every column is read as text into a small buffer; a longer value is
    // fetched again with the room it needs.
    constexpr unsigned long kBuffer = 256;
    std::vector<MYSQL_BIND> saida(n);
    std::vector<std::vector<char>> buffers(n, std::vector<char>(kBuffer));
    std::vector<unsigned long> tamanhos(n);
    std::vector<my_bool> nulos(n), truncados(n);
    for (unsigned int i = 0; i < n; ++i) {
        std::memset(&saida[i], 0, sizeof saida[i]);
        saida[i].buffer_type = MYSQL_TYPE_STRING;
        saida[i].buffer = buffers[i].data();
        saida[i].buffer_length = kBuffer;
        saida[i].length = &tamanhos[i];
        saida[i].is_null = &nulos[i];
        saida[i].error = &truncados[i];
    }
    if (f.stmt_bind_result(c.stmt, saida.data())) falhaDoComando();
    for (;;) {
        const int estado = f.stmt_fetch(c.stmt);
        if (estado == MYSQL_NO_DATA) break;
        if (estado == 1) falhaDoComando();
        std::vector<TValorMySQL> linha(n);
        for (unsigned int i = 0; i < n; ++i) {
            if (nulos[i]) continue;
            if (tamanhos[i] <= kBuffer) {
                linha[i] = QString::fromUtf8(buffers[i].data(), static_cast<qsizetype>(tamanhos[i]));
                continue;
            }
            std::vector<char> maior(tamanhos[i]);
            MYSQL_BIND b;
            std::memset(&b, 0, sizeof b);
            unsigned long lido = 0;
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = maior.data();
            b.buffer_length = tamanhos[i];
            b.length = &lido;
            if (f.stmt_fetch_column(c.stmt, &b, i, 0) != 0) falhaDoComando();
            linha[i] = QString::fromUtf8(maior.data(), static_cast<qsizetype>(std::min(lido, tamanhos[i])));
        }
        r.linhas.push_back(std::move(linha));
    }
    return r;
}

quint64 TConexaoMySQL::Executar(const QString& sql, const QVariantList& parametros) {
    Consultar(sql, parametros);
    return m_linhasAfetadas;
}

QString TResultadoMySQL::Texto(size_t linha, const QString& coluna) const {
    const int c = Coluna(coluna);
    if (c < 0 || linha >= linhas.size() || !linhas[linha][c]) return {};
    return *linhas[linha][c];
}

bool TResultadoMySQL::Nulo(size_t linha, const QString& coluna) const {
    const int c = Coluna(coluna);
    return c < 0 || linha >= linhas.size() || !linhas[linha][c];
}

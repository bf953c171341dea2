#pragma once
// A connection to a MySQL or MariaDB server through the MariaDB client
// library: opening and closing, statements with bound parameters, rows read
// as text and explicit transactions. TLS is used whenever the server offers it,
// and the server's certificate is verified when an authority file is given.
#include "platform/base/Excecao.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

struct TParamsMySQL {
    QString servidor;     // host, "host:porta" or an IP
    int porta = 3306;
    QString banco, usuario, senha;
    int limiteSegundos = 8;
    // PEM file of the authorities the server's certificate must come from:
    // when given, the connection is TLS only and an unverified server is
    // refused; when empty, TLS is used if the server offers it, unverified.
    QString arquivoCA;
};

// A failure of the server or of the client library: the operator's text (with
// the error's number) as the message, the library's English text kept apart
// for the log.
class EBancoMySQL : public Excecao {
public:
    EBancoMySQL(const QString& mensagem, unsigned int codigo, const QString& original)
        : Excecao(mensagem), m_codigo(codigo), m_original(original) {}
    QString Classe() const override { return QStringLiteral("EBancoMySQL"); }
    unsigned int Codigo() const { return m_codigo; }
    const QString& Original() const { return m_original; }
    // Another connection held the row longer than the server waits (or a deadlock).
    bool EhEsperaPorTrava() const { return m_codigo == 1205 || m_codigo == 1213; }

private:
    unsigned int m_codigo;
    QString m_original;
};

// A value of a row: std::nullopt for SQL NULL, otherwise the server's text
// (numbers with a dot, dates as yyyy-MM-dd).
using TValorMySQL = std::optional<QString>;

struct TResultadoMySQL {
    QStringList colunas;   // names as the statement gives them, lower case
    std::vector<std::vector<TValorMySQL>> linhas;

    int Coluna(const QString& nome) const { return colunas.indexOf(nome.toLower()); }
    bool Vazio() const { return linhas.empty(); }
    // The text of a column of a row; "" for NULL (and for a column not read).
    QString Texto(size_t linha, const QString& coluna) const;
    bool Nulo(size_t linha, const QString& coluna) const;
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
    // The TLS cipher of the connection, empty when it runs in clear.
    QString Cifra() const;

    // Parameters are '?' in the text, bound in order: a null QVariant is NULL,
    // integers go as integers, a QDate as yyyy-MM-dd, anything else as its text
    // (a Decimal is passed as its ParaTexto()). Raise EBancoMySQL.
    TResultadoMySQL Consultar(const QString& sql, const QVariantList& parametros = {});
    // Rows the statement changed.
    quint64 Executar(const QString& sql, const QVariantList& parametros = {});
    // The key the last insert got from an AUTO_INCREMENT column.
    quint64 UltimoCodigo() const { return m_ultimoCodigo; }

    // Statements run each in its own transaction until Iniciar; Confirmar and
    // Desfazer end it (Desfazer never raises: it is called on failure paths).
    void Iniciar();
    void Confirmar();
    void Desfazer();
    bool EmTransacao() const { return m_emTransacao; }

private:
    void* Sessao();
    void Direto(const char* sql);
    [[noreturn]] void Falhar(unsigned int codigo, const QString& original);
    void* m_mysql = nullptr;
    QString m_original, m_servidor, m_banco;
    int m_porta = 0;
    quint64 m_ultimoCodigo = 0, m_linhasAfetadas = 0;
    bool m_emTransacao = false;
};

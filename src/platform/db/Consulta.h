#pragma once
// A parameterised statement. Named parameters (":NOME") are bound by value,
// never spliced into the text. Opening a query reads all its rows; a query
// whose transaction is not active runs in a transaction of its own that is
// committed at once (rolled back on failure). Statements come prepared from
// the connection's cache and go back to it. A query opened `SobDemanda`
// fetches its rows as they are read instead (lists, grids, exports).
#include "platform/base/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TConexao;
class TTransacao;
class TCacheComandos;
struct TFormaComando;
namespace Firebird { class IStatement; class IResultSet; class IMessageMetadata; }

class TParametro {
public:
    explicit TParametro(QString nome = {}) : m_nome(std::move(nome)) {}
    const QString& Nome() const { return m_nome; }
    TParametro& operator=(const QVariant& v) { m_valor = v; return *this; }
    void ComoTexto(const QString& v) { m_valor = v; }
    void ComoInteiro(qint64 v) { m_valor = v; }
    void ComoDecimal(const Decimal& v) { m_valor = QVariant::fromValue(v); }
    void ComoData(const QDate& v) { m_valor = v; }
    void ComoDataHora(const QDateTime& v) { m_valor = v; }
    void ComoBytes(const QByteArray& v) { m_valor = v; }
    void Nulo() { m_valor = QVariant(); }
    const QVariant& Valor() const { return m_valor; }

private:
    QString m_nome;
    QVariant m_valor;
};

class TCampo {
public:
    TCampo() = default;
    TCampo(QString nome, QVariant valor) : m_nome(std::move(nome)), m_valor(std::move(valor)) {}
    const QString& Nome() const { return m_nome; }
    bool EhNulo() const { return EhNulo(m_valor); }
    QString ComoTexto() const { return ComoTexto(m_valor); }
    qint64 ComoInt64() const { return ComoInt64(m_valor); }
    int ComoInteiro() const { return static_cast<int>(ComoInt64()); }
    Decimal ComoDecimal() const { return ComoDecimal(m_valor); }
    double ComoDouble() const;
    QDate ComoData() const;
    QDateTime ComoDataHora() const;
    QByteArray ComoBytes() const;
    const QVariant& Valor() const { return m_valor; }
    // The same conversions of a value read in place (TConsulta::Valor), for
    // a reader of many rows and fields that makes no field of each.
    static bool EhNulo(const QVariant& valor) { return valor.isNull() || !valor.isValid(); }
    static QString ComoTexto(const QVariant& valor);
    static qint64 ComoInt64(const QVariant& valor);
    static Decimal ComoDecimal(const QVariant& valor);

private:
    QString m_nome;
    QVariant m_valor;
};

class TConsulta {
public:
    // Without a transaction the connection's default one is used.
    explicit TConsulta(TConexao& conexao, TTransacao* transacao = nullptr);
    TConsulta(TConexao& conexao, const QString& sql, TTransacao* transacao = nullptr);
    ~TConsulta();
    // A copy takes the rows read, not the statement (nor an open cursor).
    TConsulta(const TConsulta& outra);
    TConsulta& operator=(const TConsulta& outra);
    TConsulta(TConsulta&& outra) noexcept;

    void DefinirSQL(const QString& sql);
    const QString& SQL() const { return m_sql; }
    // The parameter of that name (created on first use is an error: the name
    // must be in the statement).
    TParametro& Param(const QString& nome);
    const QList<TParametro>& Params() const { return m_params; }

    void Abrir();
    // Runs a statement; with RETURNING its row is available as a result.
    void Executar();
    void Fechar();
    // Prepares the statement on the connection and keeps it there for the
    // next query of the same text, without running it: nothing is read or
    // written. A statement already kept is left as it is.
    void Preparar();

    // Fetch rows as they are read, in packets of `Pacote`, instead of all of
    // them at Abrir. Without an active transaction the cursor runs in a
    // read-only transaction of its own, kept until its last row is read or
    // the query is closed.
    bool SobDemanda = false;
    int Pacote = 350;
    // Reads up to `n` more rows of an open cursor; how many were read.
    int LerMais(int n);
    // Whether the cursor may still have rows not read.
    bool TemMais() const { return m_cursor != nullptr; }

    bool Ativa() const { return m_ativa; }
    bool Eof() const;
    bool Vazia() const;
    // Rows read so far (all of them unless SobDemanda).
    int Linhas() const { return static_cast<int>(m_linhas.size()); }
    void Primeiro() { m_linha = 0; }
    void Proximo() { if (!Eof()) ++m_linha; }
    void IrPara(int linha) { m_linha = linha; }
    int LinhaAtual() const { return m_linha; }
    // A field of the current row by name (without case); raises when unknown.
    TCampo Campo(const QString& nome) const;
    TCampo Campo(int indice) const;
    // The value of a field of the current row by position, in place (null
    // past the last row); raises as Campo does when the query has no such
    // field. Converted by TCampo's functions of a value.
    const QVariant& Valor(int indice) const;
    // The position of a field by name (without case), -1 when unknown: a
    // reader of many fields finds the first once and takes the rest by position.
    int IndiceDoCampo(const QString& nome) const;
    QStringList NomesDosCampos() const { return m_nomes; }
    // Rows the last Executar inserted, updated or deleted, asked of the
    // engine on the first call (most callers never want it).
    int RegistrosAfetados() const;

    TConexao& Conexao() const { return m_conexao; }
    TTransacao* Transacao() const { return m_transacao; }
    void DefinirTransacao(TTransacao* t) { m_transacao = t; }

    // Splits ":NOME" parameters out of a statement ("?" in their place).
    // Quoted texts, quoted names and comments are left alone.
    static QString TrocarParametros(const QString& sql, QStringList& nomes);

    // Rows fetched so far from the server by this query (tests of streaming).
    qint64 LinhasBuscadas() const { return m_buscadas; }

private:
    void Rodar(bool abrir);
    void RodarRelendoConflito(bool abrir);
    void DevolverComando();
    void FecharCursor(bool confirmar);
    bool BuscarLinha();

    TConexao& m_conexao;
    TTransacao* m_transacao = nullptr;
    QString m_sql;
    QString m_sqlPosicional;
    QStringList m_ordem;       // parameter name of each "?", in order
    std::vector<int> m_posicaoNaOrdem;  // index in m_params of each "?"
    QList<TParametro> m_params;
    QStringList m_nomes;
    std::vector<QVariantList> m_linhas;
    int m_linha = 0;
    mutable int m_afetados = 0;  // -1: not asked yet
    bool m_ativa = false;
    qint64 m_buscadas = 0;

    // The prepared statement held since the last run (given back on the next
    // run, on Fechar and on destruction).
    std::shared_ptr<TCacheComandos> m_cache;
    Firebird::IStatement* m_comando = nullptr;
    QByteArray m_textoComando;
    quint64 m_geracao = 0;
    // The layout of the held statement's messages, kept with it in the cache.
    std::shared_ptr<TFormaComando> m_forma;
    // An open cursor of a query SobDemanda, with its output buffer and the
    // transaction it reads in.
    Firebird::IResultSet* m_cursor = nullptr;
    TTransacao* m_trCursor = nullptr;
    std::unique_ptr<TTransacao> m_trPropria;
};

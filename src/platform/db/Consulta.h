#pragma once
// A parameterised statement. Named parameters (":NOME") are bound by value,
// never spliced into the text. Opening a query reads all its rows; a query
// whose transaction is not active runs in a transaction of its own that is
// committed at once (rolled back on failure).
#include "platform/base/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TConexao;
class TTransacao;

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
    bool EhNulo() const { return m_valor.isNull() || !m_valor.isValid(); }
    QString ComoTexto() const;
    qint64 ComoInt64() const;
    int ComoInteiro() const { return static_cast<int>(ComoInt64()); }
    Decimal ComoDecimal() const;
    double ComoDouble() const;
    QDate ComoData() const;
    QDateTime ComoDataHora() const;
    QByteArray ComoBytes() const;
    const QVariant& Valor() const { return m_valor; }

private:
    QString m_nome;
    QVariant m_valor;
};

class TConsulta {
public:
    // Without a transaction the connection's default one is used.
    explicit TConsulta(TConexao& conexao, TTransacao* transacao = nullptr);
    TConsulta(TConexao& conexao, const QString& sql, TTransacao* transacao = nullptr);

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

    bool Ativa() const { return m_ativa; }
    bool Eof() const { return m_linha >= static_cast<int>(m_linhas.size()); }
    bool Vazia() const { return m_linhas.empty(); }
    int Linhas() const { return static_cast<int>(m_linhas.size()); }
    void Primeiro() { m_linha = 0; }
    void Proximo() { if (!Eof()) ++m_linha; }
    void IrPara(int linha) { m_linha = linha; }
    int LinhaAtual() const { return m_linha; }
    // A field of the current row by name (without case); raises when unknown.
    TCampo Campo(const QString& nome) const;
    TCampo Campo(int indice) const;
    QStringList NomesDosCampos() const { return m_nomes; }
    int RegistrosAfetados() const { return m_afetados; }

    TConexao& Conexao() const { return m_conexao; }
    TTransacao* Transacao() const { return m_transacao; }
    void DefinirTransacao(TTransacao* t) { m_transacao = t; }

    // Splits ":NOME" parameters out of a statement ("?" in their place).
    // Quoted texts, quoted names and comments are left alone.
    static QString TrocarParametros(const QString& sql, QStringList& nomes);

private:
    void Rodar(bool abrir);
    void RodarRelendoConflito(bool abrir);
    int IndiceDoCampo(const QString& nome) const;

    TConexao& m_conexao;
    TTransacao* m_transacao = nullptr;
    QString m_sql;
    QString m_sqlPosicional;
    QStringList m_ordem;       // parameter name of each "?", in order
    QList<TParametro> m_params;
    QStringList m_nomes;
    std::vector<QVariantList> m_linhas;
    int m_linha = 0;
    int m_afetados = 0;
    bool m_ativa = false;
};

#pragma once
// One database connection over Firebird's OO API. It stands in for the
// connection component the program was designed on: a parameter list, a
// default read-write transaction, events around connecting and on errors, and
// the engine's errors raised as EBancoDeDados.
#include "platform/db/ErroBanco.h"
#include "platform/db/ParametrosConexao.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Firebird { class IAttachment; class ITransaction; class IStatement; }
class TTransacao;
class TConexao;
// How a prepared statement's messages are laid out, read from the engine once
// and kept beside the statement (the data layer's own).
struct TFormaComando;

// The statements an attachment has prepared, by their text: a query takes one
// while it runs and gives it back, so a text is prepared once per attachment.
// Everything is dropped when the attachment changes (reconnection, close) and
// after DDL, which may change what a prepared text means. A query that is
// still holding a statement when the connection goes away gives it back to a
// cache that no longer keeps it.
class TCacheComandos {
public:
    static constexpr int Limite = 128;
    ~TCacheComandos();
    // A statement prepared on the current attachment for that text, or null,
    // with the layout of its messages kept with it (null when none was).
    Firebird::IStatement* Tomar(const QByteArray& texto, quint64& geracao, std::shared_ptr<TFormaComando>& forma);
    // Keeps it for the next use (or releases it when the attachment changed).
    void Devolver(const QByteArray& texto, Firebird::IStatement* comando, quint64 geracao,
                  std::shared_ptr<TFormaComando> forma = {});
    // Drops every statement; `liberar` frees them on the server first.
    void Esvaziar(bool liberar);
    quint64 Geracao() const { return m_geracao.load(); }
    int Tamanho() const;
    // How many statements were prepared since the connection was made (tests).
    std::atomic<qint64> Preparacoes{0};
    // Called after a statement was dropped to make room for another.
    std::function<void()> AoDespejar;

private:
    struct TItem {
        QByteArray texto;
        Firebird::IStatement* comando;
        quint64 uso;
        std::shared_ptr<TFormaComando> forma;
    };
    mutable std::mutex m_trava;
    std::vector<TItem> m_itens;
    quint64 m_relogio = 0;
    std::atomic<quint64> m_geracao{1};
};

// What to do after a failed reconnection attempt: the connection's own rule
// (Padrao), another attempt at once (Tentar) or give up (Falhar).
enum class TAcaoRecuperacao { Padrao, Tentar, Falhar };

// The recovery handler a connection asks during an automatic reconnection.
class IRecuperacaoConexao {
public:
    virtual ~IRecuperacaoConexao() = default;
    // An attempt failed; the handler may change the proposed action.
    virtual void AoFalharTentativa(TConexao& conexao, const std::exception& erro, TAcaoRecuperacao& acao) = 0;
    virtual void AoRestaurar(TConexao& conexao) = 0;
    virtual void AoPerder(TConexao& conexao) = 0;
};

class TConexao {
public:
    TConexao();
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    // "DriverID", "Server", "Port", "Database", "User_Name", "Password" (and
    // optionally "CharacterSet", default UTF8; "ConnectTimeout" in seconds).
    TParametrosConexao Params;

    void Conectar();
    // Releases the attachment; never raises (a dead connection is dropped).
    void Desconectar();
    bool Conectado() const;

    // The default read-write transaction of this connection.
    TTransacao& Transacao();
    // The read-only, read-committed transaction that a plain read runs in
    // while the default one is idle. It stays open between reads: starting a
    // transaction writes the database header at once (a synchronous write
    // with forced writes on), and read committed sees, at each statement,
    // what was committed before it. No cursor is left open in it.
    TTransacao& TransacaoDeLeitura();
    // Ends that transaction (it only read). The objects its reads used stay
    // in use by this attachment until it ends, as those of the statements
    // kept prepared do: a change of structure here or on another connection
    // would meet them. So it also ends when a read in it fails and when a
    // statement leaves the cache to make room: it holds no more than the
    // cache does.
    void EncerrarLeitura();

    // Creates a new database file (dialect 3, UTF8) from a parameter list.
    static void CriarBanco(const TParametrosConexao& params, int tamanhoDePagina = 16384);

    // Turns the database's forced writes on or off (the owner or SYSDBA
    // only) through an attachment of its own; the setting stays in the file.
    static void DefinirEscritaForcada(const TParametrosConexao& params, bool ligada);

    // The database's forced writes as this attachment's engine holds them
    // (the database information: no statement, no transaction).
    bool EscritaForcadaLigada();

    // Runs one statement without parameters in its own transaction (session
    // settings such as SET BIND, DDL), or in the given one.
    void ExecutarDireto(const QString& sql);
    void ExecutarDireto(const QString& sql, TTransacao& transacao);

    // Asks the engine to cancel the operation running on this connection
    // (callable from another thread). With `abortar` the client drops the
    // link at once, which frees a call blocked on a dead network.
    void CancelarOperacao(bool abortar = false);

    struct TEventos {
        std::function<void(TConexao&)> AntesDeConectar;
        std::function<void(TConexao&)> DepoisDeConectar;
        // Every engine error this connection raises passes here first (the
        // handler may rewrite its message).
        std::function<void(TConexao&, EBancoDeDados&)> AoErro;
        // Automatic reconnection: it gave up (lost) or it reconnected
        // (restored; an exception raised here leaves through the failed call).
        std::function<void(TConexao&)> AoPerder;
        std::function<void(TConexao&)> AoRestaurar;
    };
    TEventos Eventos;

    // Automatic reconnection: when a call finds the server gone, the
    // connection attaches again (asking Recuperacao after each failed
    // attempt) and then raises the call's error all the same.
    bool ReconexaoAutomatica = false;
    // Connect on use: a statement on a disconnected connection connects first.
    bool ConectarAoUsar = false;
    // The connection's own rule: this many attempts, waiting between them.
    int TentativasDeReconexao = 3;
    int EsperaEntreTentativasMs = 1000;
    std::shared_ptr<IRecuperacaoConexao> Recuperacao;
    // How many times an automatic reconnection restored this connection.
    int Reconexoes() const { return m_reconexoes; }
    bool Reconectando() const { return m_reconectando; }

    // Called before every attachment any connection of the process makes
    // (may raise to refuse it at once).
    static std::function<void(const TConexao&)> GuardaDeAnexo;

    // An attachment made ahead of time, offered to the next attach of this
    // connection once (after the guard): it answers with one made with
    // exactly these parameters, or null, and then the connection attaches
    // as usual.
    std::function<Firebird::IAttachment*(const TParametrosConexao&)> AnexoOferecido;
    // A new attachment with these parameters, outside any connection (raises
    // EBancoDeDados); with AssumirAnexo it becomes a connection's.
    static Firebird::IAttachment* NovoAnexo(const TParametrosConexao& params);
    // Makes a disconnected connection use that attachment, without its
    // events (the caller prepared it).
    void AssumirAnexo(Firebird::IAttachment* anexo);
    // The opposite: ends this connection's transactions and statements and
    // gives its attachment away, still attached; the connection is left
    // disconnected.
    Firebird::IAttachment* EntregarAnexo();
    // Detaches an attachment that no connection holds (null: nothing).
    static void Desanexar(Firebird::IAttachment* anexo);
    // How many attachments the process made through NovoAnexo (tests).
    static int AnexosFeitos();

    // Low level access for the rest of the data layer.
    Firebird::IAttachment* Anexo() const;
    // The attachment for a statement: connects first when ConectarAoUsar,
    // raises the closed-connection error when there is none.
    Firebird::IAttachment* AnexoEmUso();
    // Tells the error event, reconnects when the server went away (unless
    // `podeReconectar` is false) and raises the error.
    [[noreturn]] void Falhou(const EBancoDeDados& erro, bool podeReconectar = true);
    // Marks the attachment dead after a lost connection (the next Conectar rebuilds it).
    void DescartarAnexo();

    // Statements prepared on this connection (shared with the queries that
    // hold one, which may outlive an attachment).
    const std::shared_ptr<TCacheComandos>& Comandos() const { return m_comandos; }

    // Transactions bound to this connection (they register themselves).
    void Registrar(TTransacao* t);
    void Desregistrar(TTransacao* t);
    std::vector<TTransacao*> Transacoes() const;

private:
    void Anexar();
    void Reconectar();
    void EncerrarTransacoes();
    void Instalar(Firebird::IAttachment* anexo);

    Firebird::IAttachment* m_anexo = nullptr;
    mutable std::mutex m_trava;
    // Declared before m_transacao, which registers itself on construction.
    mutable std::mutex m_travaTransacoes;
    std::vector<TTransacao*> m_transacoes;
    std::unique_ptr<TTransacao> m_transacao;
    std::unique_ptr<TTransacao> m_leitura;
    std::shared_ptr<TCacheComandos> m_comandos = std::make_shared<TCacheComandos>();
    std::atomic<int> m_reconexoes{0};
    bool m_reconectando = false;
};

// The error the data layer raises for a statement on a closed connection.
EBancoDeDados ErroConexaoFechada();

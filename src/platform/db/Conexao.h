#pragma once
// One database connection over Firebird's OO API. It stands in for the
// connection component the program was designed on: a parameter list, a
// default read-write transaction, events around connecting and on errors, and
// the engine's errors raised as EBancoDeDados.
#include "platform/db/ErroBanco.h"
#include "platform/db/ParametrosConexao.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace Firebird { class IAttachment; class ITransaction; }
class TTransacao;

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

    // Creates a new database file (dialect 3, UTF8) from a parameter list.
    static void CriarBanco(const TParametrosConexao& params, int tamanhoDePagina = 16384);

    // Runs one statement without parameters in its own transaction (session
    // settings such as SET BIND, DDL).
    void ExecutarDireto(const QString& sql);

    // Asks the engine to cancel the operation running on this connection
    // (callable from another thread).
    void CancelarOperacao();

    struct TEventos {
        std::function<void(TConexao&)> AntesDeConectar;
        std::function<void(TConexao&)> DepoisDeConectar;
        // Every engine error this connection raises passes here first.
        std::function<void(TConexao&, const EBancoDeDados&)> AoErro;
    };
    TEventos Eventos;

    // Low level access for the rest of the data layer.
    Firebird::IAttachment* Anexo() const;
    // Turns an engine failure into EBancoDeDados, tells the error event and raises it.
    [[noreturn]] void Falhou(const EBancoDeDados& erro);
    // Marks the attachment dead after a lost connection (the next Conectar rebuilds it).
    void DescartarAnexo();

private:
    Firebird::IAttachment* m_anexo = nullptr;
    std::unique_ptr<TTransacao> m_transacao;
    mutable std::mutex m_trava;
};

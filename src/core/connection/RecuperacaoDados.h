#pragma once
// Recovery of the data module's connection after the network drops: the
// connection's events (refusing in advance while the server watch knows the
// server is silent, session preparation, lost and restored connections,
// rewriting engine errors into the operator's words), the recovery handler
// that stops waiting on a silent server, the release of a user-interface
// thread hung in a database call, and the hooks that plug all of it (and the
// server watch and the computer identity) into TDados.
#include "core/dialogs/Dialogo.h"
#include "platform/db/Conexao.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TDados;
class TConexaoPerdida;

// The recovery handler: on a silent server, a few immediate attempts and
// then give up, instead of the connection's own waits.
class TRecuperacaoSemEspera : public IRecuperacaoConexao {
public:
    // `semEspera` tells whether this run must not wait now (on the server
    // and the watch says the server is silent).
    explicit TRecuperacaoSemEspera(std::function<bool()> semEspera) : m_semEspera(std::move(semEspera)) {}
    void AoFalharTentativa(TConexao& conexao, const std::exception& erro, TAcaoRecuperacao& acao) override;
    void AoRestaurar(TConexao& conexao) override;
    void AoPerder(TConexao& conexao) override;
    bool Recuperando() const { return FRecuperando; }

private:
    std::function<bool()> m_semEspera;
    bool FRecuperando = false;
    bool FSemEspera = false;
    int FTentativas = 0;
    int FChamadas = 0;
    int64_t FChamadaEm = 0;
};

// The operator's text for a constraint failure a user can cause (a repeated
// login, a required field left empty, a record still in use): Portuguese,
// naming the field; empty for any other error.
QString TextoDaRestricao(const EBancoDeDados& erro);

// The operator's text when the server could not read or write the database
// file (its disk full, a failing disk): what was being written was not, what
// was written before stands; empty for any other error.
QString TextoDoDisco(const EBancoDeDados& erro);

class TRecuperacaoDados {
public:
    explicit TRecuperacaoDados(TDados& dados);
    // Puts the application's previous exception handler back when this one
    // is still the installed one.
    ~TRecuperacaoDados();
    // Installs AoFalharAplicacao as the application-wide exception handler,
    // keeping the one it replaces in FTratadorDoTema.
    void InstalarNaAplicacao();

    // Events of Conexao.
    void ConexaoBeforeConnect();
    void ConexaoAfterConnect();
    void ConexaoLost();
    void ConexaoRestored();
    void ConexaoError(EBancoDeDados& erro);

    QString TextoDaQueda() const;
    QString TextoConexaoFechada() const;
    // The operator's text for an exception; empty when there is none.
    QString TextoAmigavel(const std::exception& e) const;
    // The application-wide exception handler, ahead of the error hook.
    void AoFalharAplicacao(std::exception& e);
    // Frees the main connection from a call hung on a dead network (called
    // by the screen watcher's thread).
    bool SoltarConexao();
    // Every attachment of the process passes here first.
    void GuardarAnexo(const TConexao& conexao) const;

    std::shared_ptr<TConexaoPerdida> FQuedaConexao;
    std::shared_ptr<TRecuperacaoSemEspera> FRecuperacao;
    // The error hook that shows exceptions (the previous handler).
    std::function<void(const std::exception&)> FTratadorDoTema;
    // Run after an outage message was shown (the main window sets it).
    std::function<void()> AoAvisarQueda;

private:
    void TrocarTexto(Excecao& e, const QString& amigavel);
    void ConverterSenhas();
    void Publicar();
    bool NaCopia() const;

    TDados& m_dados;
    TTratadorAplicacao m_tratadorAnterior;
    bool m_instalado = false;
    std::shared_ptr<bool> m_vivo = std::make_shared<bool>(true);
    int64_t FQuedaAvisadaEm = 0;
    QString FTextoDoBanco;
    int64_t FTextoDoBancoEm = 0;
    int64_t m_recusaLogadaEm = 0;
    std::atomic<bool> m_publicada{false};
};

// Sets the data module's hooks to the recovery objects, the server watch and
// the computer identity. The start-up calls it before DataModuleCreate.
void InstalarRecuperacaoESentinela(TDados& dados);

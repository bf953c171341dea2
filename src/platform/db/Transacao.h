#pragma once
// A transaction of one connection with its options. Starting it again while
// active opens a nested level backed by a savepoint; Commit and Rollback at a
// nested level release or roll back to that savepoint.
#include <QString>
#include <functional>

namespace Firebird { class ITransaction; }
class TConexao;

// Seconds a writing transaction waits for a row another computer holds. Tills
// that sell the same product at once queue behind each other for the few
// milliseconds a sale takes; a wait this long means the other side is stuck,
// and the write fails with the engine's lock time-out (a lock conflict).
constexpr int kEsperaPorTravaSegundos = 10;

struct TOpcoesTransacao {
    enum class Isolamento { LeituraConfirmada, Instantaneo };
    Isolamento isolamento = Isolamento::LeituraConfirmada;
    bool somenteLeitura = false;
    // Wait on a lock held by another transaction; 0 seconds waits without
    // limit. Writers wait by default: failing at once (no wait) would make two
    // tills writing the same row refuse each other.
    bool esperarTrava = true;
    int limiteDeEspera = kEsperaPorTravaSegundos;

    // Read committed, read only: what TransacaoLeitura uses.
    static TOpcoesTransacao Leitura() {
        TOpcoesTransacao o;
        o.somenteLeitura = true;
        return o;
    }
};

class TTransacao {
public:
    TTransacao(TConexao& conexao, TOpcoesTransacao opcoes = {});
    ~TTransacao();
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

    void Iniciar();
    void Commit();
    void Rollback();
    // Commits keeping the transaction open (its context is kept).
    void CommitRetaining();
    bool Ativa() const { return m_tr != nullptr; }
    // 0 when inactive, 1 for the transaction itself, more for savepoints.
    int Nivel() const { return m_nivel; }

    TOpcoesTransacao Opcoes;
    TConexao& Conexao() const { return m_conexao; }
    Firebird::ITransaction* Handle() const { return m_tr; }
    // Drops the handle without talking to the server (after a lost connection).
    void Descartar();
    // Rolls back a transaction that only read, telling nobody of a failure
    // (the handle is then dropped) and never reconnecting.
    void EncerrarCalado();

private:
    void ExecutarNoNivel(const QString& sql);
    TConexao& m_conexao;
    Firebird::ITransaction* m_tr = nullptr;
    int m_nivel = 0;
};

// Rolls back when active; a failure of the rollback itself (a connection that
// is gone) is swallowed: the server drops the open transaction on its own.
void DesfazerEmSilencio(TTransacao& transacao);

// Runs `corpo` in a transaction of its own on the connection and commits it;
// on any failure rolls it back and lets the failure through.
void EmTransacaoPropria(TConexao& conexao, const std::function<void(TTransacao&)>& corpo,
                        TOpcoesTransacao opcoes = {});

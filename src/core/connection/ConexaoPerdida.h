#pragma once
// Looks after the data module's connection once the automatic reconnection
// gave up: releases what the dead connection left behind, and when the
// connection comes back checks it and rebuilds it whole when needed. The
// release and the check are queued on the user-interface thread, never run
// inside the failing call.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TConexao;
class TTransacao;

// Log callback: level 0 info, 1 warning, 2 error.
using TRegistroQueda = std::function<void(uint8_t nivel, const QString& evento, const QString& texto)>;

class TConexaoPerdida : public std::enable_shared_from_this<TConexaoPerdida> {
public:
    TConexaoPerdida(TConexao& conexao, std::vector<TTransacao*> transacoes, TRegistroQueda registrar);
    ~TConexaoPerdida();

    void AoPerder();
    void AoConectar();
    bool Perdida() const { return FPerdida; }
    // Run before the first new attempt after a loss (the data module brings
    // the parameters up to the configuration in force).
    std::function<void()> AntesDeVoltar;

    // The queued steps (public so a screenless run can drive them).
    void Liberar();
    void Conferir();
    void Refazer();

private:
    void Enfileirar(int atrasoMs, void (TConexaoPerdida::*passo)(), uint64_t geracao);
    QString SoltarTransacoes();

    TConexao* FConexao;
    std::vector<TTransacao*> FTransacoes;
    TRegistroQueda FRegistrar;
    bool FPerdida = false;
    bool FAutoConnect = false;
    bool FLiberada = false;
    bool FConferir = false;
    bool FCicloObrigatorio = false;
    bool FRefazendo = false;
    uint64_t m_geracaoLiberacao = 0;
};

#pragma once
// This program's presence rows on the server (SYNC_TERMINAL, SYNC_NO,
// SYNC_QUEDA), kept by the probe thread on its private connection after a
// round in which the server answered in time. No failure reaches the user.
#include "core/watch/SentinelaConexao.h"

#include "core/connection/ConfigConexao.h"

#include <deque>
#include <functional>
#include <memory>

class TConexao;
struct TNucleoSentinela;

class TPresencaTerminal {
public:
    explicit TPresencaTerminal(std::shared_ptr<TNucleoSentinela> nucleo);

    // The presence work of one healthy round, in its order.
    void AposRodadaSaudavel(TConexao& conexao, std::deque<TQuedaPendente>& pendentes);
    // Marks the row closed (program shut-down).
    void Fechar(TConexao& conexao);
    // The next healthy round beats the row (an outage just closed).
    void EsquecerBatida() { FUltimaBatida = 0; }
    // Clock drift measured by the probe (this computer minus the server, seconds).
    void DefinirRelogio(int diferencaS) {
        FRelogioDifS = diferencaS;
        FTemRelogio = true;
    }
    // Tri-state of the table check: -1 unknown, 0 absent, 1 present.
    int TemTabelas() const { return FTemTabelas; }
    // Told when the published-connection check promoted a new connection file.
    std::function<void(const TConfigConexao&)> AoPromoverConexao;

private:
    bool ConferirTabelas(TConexao& conexao, bool comUsuario);
    void Inscrever(TConexao& conexao);
    void Bater(TConexao& conexao);
    void GravarQuedas(TConexao& conexao, std::deque<TQuedaPendente>& pendentes);
    void Contar(TConexao& conexao);
    bool ConferirConexaoPublicada(TConexao& conexao, TConfigConexao& promovida);
    void AvisarUmaVez(const QString& texto);

    std::shared_ptr<TNucleoSentinela> m_nucleo;
    int64_t FPrimeiraBatida = 0;  // 0: no beat yet in this run
    int64_t FUltimaBatida = 0;
    int64_t FUltimaContagem = 0;
    int64_t FUltimaTabela = 0;
    int FTemTabelas = -1;
    bool FAvisouTabela = false;
    bool FAvisouGravacao = false;
    int FRelogioDifS = 0;
    bool FTemRelogio = false;
    bool FAvisouRelogio = false;
    bool FInscrito = false;
    int FTemConexaoLoja = -1;
    int64_t FUltimaConexaoLoja = 0;
    QString FConexaoNoPainel;
    QString FUltimoEventoConexao;
    QString m_erroConexaoLoja;
};

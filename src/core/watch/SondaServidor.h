#pragma once
// The probe of the server watch: every 2 seconds a round on a private
// connection (or only a knock on the port while the network is silent),
// whose outcome moves the watch's reading and, when healthy, keeps the
// presence rows.
#include "core/watch/PresencaTerminal.h"
#include "core/watch/SentinelaConexao.h"

#include <deque>
#include <functional>
#include <memory>

class TConexao;
struct TNucleoSentinela;

using TBaterNaPorta = std::function<TMotivoQueda(const QString& host, int porta, int prazoMs)>;

class TSondaServidor {
public:
    TSondaServidor(std::shared_ptr<TNucleoSentinela> nucleo, const QString& parametros, const QString& host, int porta,
                   TBaterNaPorta bater = &TSentinelaConexao::BaterNaPorta);
    ~TSondaServidor();

    // The loop, until stopped.
    void Executar();
    void Rodada();
    // Applies the outcome of a round (failures counted, whether the server
    // answered, error text, latency, start tick and time).
    void AplicarRodada(int falhas, bool respondeu, const QString& texto, qint64 latenciaMs, int64_t inicioTick,
                       const QDateTime& inicio);
    const std::deque<TQuedaPendente>& Pendentes() const { return FPendentes; }
    TPresencaTerminal& Presenca() { return m_presenca; }

private:
    // The shut-down let this probe go (NucleoSentinela.h).
    bool Abandonada() const;
    bool Conferir(QString& erro);
    void SoltarConexao();
    void ReleConfiguracao();
    void Publicar(std::function<void(TNucleoSentinela&)> mudar);

    std::shared_ptr<TNucleoSentinela> m_nucleo;
    TBaterNaPorta m_bater;
    QString FParametros;
    QString FHost;
    int FPorta = 0;
    std::unique_ptr<TConexao> FConexao;
    int FFalhas = 0;
    QDateTime FPrimeiraFalhaEm;
    int64_t FPrimeiraFalhaTick = 0;
    bool FEmQueda = false;
    QDateTime FQuedaEm;
    int64_t FQuedaTick = 0;
    TMotivoQueda FQuedaMotivo = TMotivoQueda::mqNenhum;
    QString FQuedaDetalhe;
    std::deque<TQuedaPendente> FPendentes;
    int64_t FUltimaReleitura = 0;
    QString FAvisouReleitura;
    TPresencaTerminal m_presenca;
};

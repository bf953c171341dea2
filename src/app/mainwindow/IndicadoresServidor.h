#pragma once
// The server and internet items of the status bar, and the two offers around
// a server outage: to continue on the local copy (a query-role computer
// working on the server) and to return to the server (a run on the copy that
// is not a remote back office). The copy's controller is reached through
// hooks whose default is "this computer keeps no copy".
#include "core/watch/SentinelaConexao.h"
#include "ui/kit/Tema.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

class TBarraStatus;

// How this run stands towards the local copy.
enum class TModoCopia { Servidor, CopiaCaixa, CopiaConsulta, Remoto };

struct TAparenciaStatus {
    bool Limpar = false;  // only text and hint cleared
    TCor Ponto = clNenhuma;
    TCor CorTexto = clNenhuma;
    QString Texto, Dica;
};

TAparenciaStatus AparenciaDoServidor(const TLeituraServidor& leitura, TModoCopia modo);
TAparenciaStatus AparenciaDaInternet(bool temInternet);
void AplicarAparencia(TBarraStatus& barra, const QString& id, const TAparenciaStatus& a);

struct TGanchosCopia {
    std::function<bool()> NaCopia = [] { return false; };
    // The copy's role letter ('C' cash register, 'Q' query), empty without a copy.
    std::function<QString()> PapelDaCopia = [] { return QString(); };
    std::function<bool()> SempreNaCopia = [] { return false; };
    // Whether this run may open on the copy; the refusal text otherwise.
    std::function<bool(QString& recusa)> PodeAbrirNaCopia = [](QString& recusa) {
        recusa = QStringLiteral("Este computador não guarda uma cópia do banco.");
        return false;
    };
    // Restarts the program on the copy (true) or on the server (false); false when it could not start.
    std::function<bool(bool naCopia)> Reabrir = [](bool) { return false; };
    // The server has answered for a minute and nothing waits to be carried up.
    std::function<bool()> PodeVoltarAoServidor = [] { return false; };
    std::function<void()> PedirVoltaAoServidor = [] {};
    // A remote back office reopens once on the server; false with the reason when it cannot.
    std::function<bool(QString& mensagem)> ReabrirPeloServidor = [](QString& mensagem) {
        mensagem = QStringLiteral("Este computador não guarda uma cópia do banco.");
        return false;
    };
    // The lost-connection notice of the data module no longer calls the offer.
    std::function<void()> LimparAvisoDeQueda = [] {};
};
// The hooks in force (the local-copy feature installs its own at start-up).
TGanchosCopia& GanchosCopia();
TModoCopia ModoCopiaAtual(const TGanchosCopia& g);

class TOfertasCopia {
public:
    static constexpr int64_t IntervaloOfertaMs = 1'000;
    static constexpr int64_t IntervaloVoltaMs = 15'000;
    static constexpr int64_t SilencioAposRecusaS = 10 * 60;

    TOfertasCopia(TGanchosCopia ganchos = GanchosCopia());

    // The window may ask now (visible, enabled, no other modal form).
    std::function<bool()> JanelaLivre = [] { return true; };
    // Reading of the watch at the moment of the question.
    std::function<TLeituraServidor()> LerServidor = [] { return TSentinelaConexao::Ler(); };
    std::function<bool()> SemResposta = [] { return TSentinelaConexao::SemResposta(); };

    void ReagirAoServidor(const TLeituraServidor& leitura);
    void OferecerCopia();
    bool OfertaArmada() const { return m_ofertaEm != 0; }
    bool VoltaArmada() const { return m_voltaEm != 0; }
    // Runs the offers due by the clock.
    void Pulsar();
    // Command of the remote back office's "Abrir pelo servidor" item.
    void AbrirPeloServidorClick();

private:
    bool NoSilencio(const QDateTime& recusa) const;
    void OfertaCopiaTimer();
    void VoltaDoServidorTimer();
    TGanchosCopia m_g;
    bool m_temTimerOferta = false;
    int64_t m_ofertaEm = 0;  // 0: disabled
    int64_t m_voltaEm = 0;   // 0: the return timer does not exist or is paused
    QDateTime m_ofertaRecusadaEm, m_voltaRecusadaEm;
    // A question (or what an answer started) is running: the waits inside it
    // keep the timers and the watch going, and none of them may ask again.
    bool m_perguntando = false;
};

// The status items "servidor" and "internet", following the server watch.
class TIndicadorServidor {
public:
    // Subscribes to the watch and shows the current reading at once.
    TIndicadorServidor(TBarraStatus* barra, TOfertasCopia* ofertas, TGanchosCopia ganchos = GanchosCopia());
    ~TIndicadorServidor();
    TIndicadorServidor(const TIndicadorServidor&) = delete;
    TIndicadorServidor& operator=(const TIndicadorServidor&) = delete;

    void MostrarServidor(const TLeituraServidor& leitura);
    void MostrarInternet(bool temInternet);

private:
    TBarraStatus* m_barra;
    TOfertasCopia* m_ofertas;
    TGanchosCopia m_g;
};

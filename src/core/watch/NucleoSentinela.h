#pragma once
// The shared state of the server watch (inside the watch and its tests).
// Everything is under `trava` except the two atomic ticks and the flags
// marked atomic; the lock is held only to copy values in or out.
#include "core/watch/SentinelaConexao.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class TConexao;

// An auto-reset or manual-reset event over a condition variable.
class TEvento {
public:
    explicit TEvento(bool manual) : m_manual(manual) {}
    void Sinalizar() {
        { std::lock_guard<std::mutex> t(m_trava); m_sinal = true; }
        m_cv.notify_all();
    }
    bool Sinalizado() {
        std::lock_guard<std::mutex> t(m_trava);
        return m_sinal;
    }
    // True when signalled within the time.
    bool Esperar(int ms) {
        std::unique_lock<std::mutex> t(m_trava);
        const bool ok = m_cv.wait_for(t, std::chrono::milliseconds(ms < 0 ? 0 : ms), [&] { return m_sinal; });
        if (ok && !m_manual) m_sinal = false;
        return ok;
    }

private:
    bool m_manual;
    bool m_sinal = false;
    std::mutex m_trava;
    std::condition_variable m_cv;
};

struct TNucleoSentinela {
    std::mutex trava;
    TLeituraServidor leitura;
    int falhasPublicadas = 0;
    QDateTime primeiraFalhaPublicada;
    int64_t rodadaTick = 0;  // 0: no round in progress
    QDateTime rodadaEm;
    QString host;
    int porta = 0;
    bool presencaSemServidor = false;  // set before the threads start

    QString computador, programa, versao, ip, noId, impressao, origem;
    int sessao = 0;
    int pid = 0;

    int usuarioId = 0;
    QString login;
    int empresaId = 0;
    bool usuarioMudou = false;

    QDateTime certVencimento;
    QString certOrigem;
    bool certPendente = false;

    int nfceEmpresa = 0;
    QString nfceSerie;
    int nfceNumero = 0;
    QDateTime nfceEm;
    bool nfcePendente = false;

    bool pararSonda = false;
    // The probe's private connection while it has one: the shut-down aborts
    // there a call a frozen server leaves hanging, so the probe ends in time.
    TConexao* conexaoDaSonda = nullptr;
    TSoltarConexao soltar;
    TLerCertificado leitorCertificado;

    TEvento despertar{false};
    TEvento parar{true};
    TEvento fechado{true};
    TEvento despertarVigia{false};
    // The probe's first round waits for the start-up's event loop (or the
    // deadline): its attach and presence writes would otherwise run beside the
    // start-up's own statements and slow the way to the login window.
    TEvento liberar{true};
    bool sondaComecou = false;    // the first round began
    bool sondaDispensada = false;  // the shut-down came first: the probe never runs
    TEvento vigiaSaiu{true};
    TEvento sondaSaiu{true};  // the probe's thread is leaving (its last touch of the program)
    std::atomic<bool> finalizando{false};
    std::atomic<bool> sondaTerminou{false};
    std::atomic<bool> vigiaTerminou{false};
    // Set when the shut-down let a probe go that did not end in time: from
    // then on it touches nothing but this state (no log, no engine call, its
    // connection left as it is), since the program's statics and the engine
    // client may already be gone when it wakes.
    std::atomic<bool> sondaAbandonada{false};

    std::atomic<int64_t> batimento{0};
    std::atomic<int64_t> ultimoSilencio{0};
};

// The watch's state in force (null before Iniciar or after Encerrar). Tests
// may install one to drive the probe without threads.
std::shared_ptr<TNucleoSentinela> NucleoSentinela();
void DefinirNucleoSentinela(std::shared_ptr<TNucleoSentinela> nucleo);

// How long the probe's first round waits for the start-up's event loop before
// it runs all the same (a start-up that never reaches its loop still writes
// its presence). Tests shorten it.
void DefinirPrazoDaPrimeiraRodada(int ms);

// Failures a round of that latency counts (0 up to 3000 ms).
int FalhasDaLatencia(qint64 latenciaMs);
// The reading as a reader sees it with a round in progress for `decorridoMs`.
TLeituraServidor LeituraComRodada(TLeituraServidor copia, int falhas, const QDateTime& primeiraFalha,
                                  qint64 decorridoMs, const QDateTime& rodadaEm);

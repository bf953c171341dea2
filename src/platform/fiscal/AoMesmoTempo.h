#pragma once
// Two pieces of one job on two threads, for the fiscal engine's longest
// steps (a note's schema check beside its signature).
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

// More than one processor for this process: only then may a thread spin
// while another works.
inline bool HaOutroProcessador() {
    static const bool varios = QThread::idealThreadCount() > 1;
    return varios;
}

// Spins until `pronto` or for a quarter of a millisecond, whichever comes
// first; true when `pronto`. Every few microseconds it gives its processor to
// any thread waiting there (the one it waits for, on a machine with few of
// them); with a single processor it does not spin.
template <class Pronto>
bool GirarAte(Pronto&& pronto) {
    if (!HaOutroProcessador()) return pronto();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::microseconds(250);
    for (int volta = 1; !pronto(); ++volta) {
        if (volta % 64 == 0) {
            if (std::chrono::steady_clock::now() > limite) return false;
            std::this_thread::yield();
        }
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    return true;
}

// A task offered to a free thread of the pool while the caller does its own
// share. Whoever comes to it first runs it: when no pool thread has taken it
// by the time the caller is done (a busy machine wakes threads late), the
// caller runs it itself rather than wait for one. Esperar returns once it ran
// (rethrowing what it threw); Abandonar drops it when not started and waits
// for it otherwise, and leaving the scope does the same, so what it reads and
// writes outlives it. `enquanto`, when given, runs on the pool's thread
// only, before it waits for the input (work of its own that follows the
// input as it is made); the caller that takes the task runs the task alone.
//
// A sleeping thread takes tens to hundreds of microseconds to wake, as long
// as a good part of the task. So, offered with `Entrada::Depois`, the task
// goes to the pool before what it reads exists and the wake-up overlaps the
// caller making it: a thread that takes it early waits (a short spin, then
// asleep) until Liberar says the input is ready, and is let go without
// running it when the caller abandons it first. And a caller that has to wait
// for the pool's thread spins as briefly before sleeping on it.
class TAoMesmoTempo {
public:
    enum class Entrada { Pronta, Depois };

    explicit TAoMesmoTempo(std::function<void()> tarefa, Entrada entrada = Entrada::Pronta,
                           std::function<void()> enquanto = {})
        : m_estado(std::make_shared<TEstado>()) {
        m_estado->tarefa = std::move(tarefa);
        m_estado->enquanto = std::move(enquanto);
        m_estado->entrada = entrada == Entrada::Pronta ? kPronta : kPendente;
        m_fim = m_estado->fim.get_future();
        QThreadPool::globalInstance()->tryStart([estado = m_estado] {
            if (estado->tomada.exchange(true)) return;
            try {
                if (estado->enquanto) estado->enquanto();
                if (estado->AguardarEntrada()) estado->tarefa();
                estado->fim.set_value();
            } catch (...) {
                estado->fim.set_exception(std::current_exception());
            }
            estado->feita.store(true, std::memory_order_release);
        });
    }
    ~TAoMesmoTempo() { Abandonar(); }
    TAoMesmoTempo(const TAoMesmoTempo&) = delete;
    TAoMesmoTempo& operator=(const TAoMesmoTempo&) = delete;

    // What the task reads is ready (and, from here on, left alone).
    void Liberar() { m_estado->Decidir(kPronta); }
    void Esperar() {
        Liberar();
        if (Tomar()) {
            m_estado->tarefa();
        } else if (m_fim.valid()) {
            GirarAte([&] { return m_estado->feita.load(std::memory_order_acquire); });
            m_fim.get();
        }
    }
    void Abandonar() {
        m_estado->Decidir(kAbandonada);
        if (!Tomar() && m_fim.valid()) m_fim.wait();
    }

private:
    static constexpr int kPendente = 0, kPronta = 1, kAbandonada = 2;

    // True when the caller got to the task first; from then on the pool's
    // copy does nothing and nobody waits on its promise.
    bool Tomar() {
        if (m_estado->tomada.exchange(true)) return false;
        m_fim = {};
        return true;
    }
    struct TEstado {
        std::atomic<bool> tomada{false};
        std::atomic<int> entrada{kPronta};
        std::atomic<bool> feita{false};
        std::function<void()> tarefa, enquanto;
        std::promise<void> fim;

        // The first word wins: ready, or abandoned before it was ready.
        void Decidir(int como) {
            int pendente = kPendente;
            if (entrada.compare_exchange_strong(pendente, como, std::memory_order_acq_rel)) entrada.notify_all();
        }
        // True when the input came; false when the caller left without it.
        bool AguardarEntrada() {
            if (!GirarAte([&] { return entrada.load(std::memory_order_acquire) != kPendente; }))
                entrada.wait(kPendente, std::memory_order_acquire);
            return entrada.load(std::memory_order_acquire) == kPronta;
        }
    };
    std::shared_ptr<TEstado> m_estado;
    std::future<void> m_fim;
};

// `aoLado` offered to the pool while the caller runs `aqui`; returns once both
// ran. When `aqui` throws, what it threw wins: `aoLado` is dropped (or waited
// for, when already running) and its outcome is never seen.
inline void FazerAoLado(std::function<void()> aoLado, const std::function<void()>& aqui) {
    TAoMesmoTempo lado(std::move(aoLado));
    aqui();
    lado.Esperar();
}

// `aoLado` offered to the pool before its input exists; `preparar` makes that
// input here (false: there is none, `aoLado` is let go unrun and so is
// `aqui`), then `aqui` runs here beside it. True once both ran. What `aoLado`
// throws wins over what `aqui` throws, and nothing returns or throws while
// either is still running. `enquanto`, when given, runs on the pool's thread
// while the input is made (see TAoMesmoTempo); it must return once
// `preparar` returned or threw.
inline bool PrepararEFazerAoLado(std::function<void()> aoLado, const std::function<bool()>& preparar,
                                 const std::function<void()>& aqui, std::function<void()> enquanto = {}) {
    TAoMesmoTempo lado(std::move(aoLado), TAoMesmoTempo::Entrada::Depois, std::move(enquanto));
    if (!preparar()) return false;
    lado.Liberar();
    try {
        aqui();
    } catch (...) {
        lado.Esperar();
        throw;
    }
    lado.Esperar();
    return true;
}

#pragma once
// Two pieces of one job on two threads, for the fiscal engine's longest
// steps (a note's schema check beside its signature).
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <future>
#include <memory>

// A task offered to a free thread of the pool while the caller does its own
// share. Whoever comes to it first runs it: when no pool thread has taken it
// by the time the caller is done (a busy machine wakes threads late), the
// caller runs it itself rather than wait for one. Esperar returns once it ran
// (rethrowing what it threw); Abandonar drops it when not started and waits
// for it otherwise, and leaving the scope does the same, so what it reads and
// writes outlives it.
class TAoMesmoTempo {
public:
    explicit TAoMesmoTempo(std::function<void()> tarefa) : m_estado(std::make_shared<TEstado>()) {
        m_estado->tarefa = std::move(tarefa);
        m_fim = m_estado->fim.get_future();
        QThreadPool::globalInstance()->tryStart([estado = m_estado] {
            if (estado->tomada.exchange(true)) return;
            try {
                estado->tarefa();
                estado->fim.set_value();
            } catch (...) {
                estado->fim.set_exception(std::current_exception());
            }
        });
    }
    ~TAoMesmoTempo() { Abandonar(); }
    void Esperar() {
        if (Tomar())
            m_estado->tarefa();
        else if (m_fim.valid())
            m_fim.get();
    }
    void Abandonar() {
        if (!Tomar() && m_fim.valid()) m_fim.wait();
    }

private:
    // True when the caller got to the task first; from then on the pool's
    // copy does nothing and nobody waits on its promise.
    bool Tomar() {
        if (m_estado->tomada.exchange(true)) return false;
        m_fim = {};
        return true;
    }
    struct TEstado {
        std::atomic<bool> tomada{false};
        std::function<void()> tarefa;
        std::promise<void> fim;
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

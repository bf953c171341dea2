#include "platform/fiscal/ResumoAoEscrever.h"

#include "platform/fiscal/AoMesmoTempo.h"

#include <algorithm>

namespace {
// A few microseconds of SHA-1: the longest a moving buffer waits for the
// thread reading it.
constexpr size_t kFatia = 16 * 1024;
}  // namespace

void TResumoAoEscrever::Comecar(const char* base, std::string inicio, size_t de) {
    // Published by the phase below; from here on the buffer only moves under the lock.
    m_base = base;
    m_inicio = std::move(inicio);
    m_resumido = de;
    m_escrito.store(de, std::memory_order_relaxed);
    Anunciar(kEscrevendo);
}

void TResumoAoEscrever::Terminar(const char* base, size_t ate) {
    {
        std::lock_guard<std::mutex> movendo(m_buffer);
        m_base = base;
    }
    m_ate = ate;
    Anunciar(kTerminado);
}

void TResumoAoEscrever::Resumir(size_t ate) {
    if (!m_inicio.empty()) {
        m_sha1.Somar(m_inicio);
        m_inicio.clear();
    }
    while (m_resumido < ate) {
        const size_t n = std::min(kFatia, ate - m_resumido);
        std::lock_guard<std::mutex> lendo(m_buffer);
        m_sha1.Somar({m_base + m_resumido, n});
        m_resumido += n;
    }
}

void TResumoAoEscrever::Entregar(int como) {
    m_dono.store(como, std::memory_order_release);
    m_dono.notify_all();
}

void TResumoAoEscrever::AcompanharAoLado() noexcept {
    // With one processor the writer would wait for this thread's spins.
    if (!HaOutroProcessador()) return;
    int livre = kLivre;
    if (!m_dono.compare_exchange_strong(livre, kAoLado, std::memory_order_acq_rel)) return;
    try {
        for (;;) {
            int fase = kAntes;
            size_t escrito = 0;
            const bool veio = GirarAte([&] {
                fase = m_fase.load(std::memory_order_acquire);
                escrito = m_escrito.load(std::memory_order_acquire);
                return fase > kEscrevendo || (fase == kEscrevendo && escrito > m_resumido);
            });
            // Stalled, or given up: what was digested stays for the caller.
            if (!veio || fase == kDesistido) return Entregar(kDevolvido);
            if (fase == kTerminado) {
                Resumir(m_ate);
                m_digest = m_sha1.Base64();
                return Entregar(kPronto);
            }
            Resumir(escrito);
        }
    } catch (...) {
        m_falhou = true;
        Entregar(kPronto);
    }
}

QByteArray TResumoAoEscrever::DigestValue() {
    int livre = kLivre;
    if (!m_dono.compare_exchange_strong(livre, kAqui, std::memory_order_acq_rel)) {
        if (!GirarAte([&] { return m_dono.load(std::memory_order_acquire) != kAoLado; }))
            m_dono.wait(kAoLado, std::memory_order_acquire);
        if (m_dono.load(std::memory_order_acquire) == kPronto) {
            if (m_falhou || m_digest.isEmpty()) AssinaturaXml::FalhaDoResumo();
            return m_digest;
        }
    }
    Resumir(m_ate);
    QByteArray r = m_sha1.Base64();
    if (r.isEmpty()) AssinaturaXml::FalhaDoResumo();
    return r;
}

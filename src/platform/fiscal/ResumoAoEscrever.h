#pragma once
// The SHA-1 of a note's signed element taken on a second thread while the
// text writer is still writing it. The digest is the first half of the
// signature, which waits for it before its RSA: digested as the text comes,
// it is ready a few microseconds after the text ends instead of tens.
//
// The writer says where the element's content starts, how far its bytes are
// final (they are never rewritten), when its buffer moves (held until it has
// moved, so the other thread never reads a freed buffer) and where the
// element ends. One thread digests: the one beside (AcompanharAoLado), when
// it comes before the text ends, or the caller (DigestValue) otherwise. The
// one beside hands what it has digested back to the caller when the writer
// stalls, rather than spin on a busy machine.
#include "platform/fiscal/Assinatura.h"

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <string>

class TResumoAoEscrever {
public:
    // The writer's side.
    // The element's content starts at `de` of the buffer at `base`;
    // `inicio` is its start tag in canonical form, digested first.
    void Comecar(const char* base, std::string inicio, size_t de);
    // The bytes before `ate` are final.
    void Escrito(size_t ate) { m_escrito.store(ate, std::memory_order_release); }
    // The buffer is about to move, and has moved to `base`.
    void Movendo() { m_buffer.lock(); }
    void Movido(const char* base) {
        m_base = base;
        m_buffer.unlock();
    }
    // The element ends before `ate` of the buffer at `base`.
    void Terminar(const char* base, size_t ate);
    // The text will not be signed: whoever digests stops.
    void Desistir() { Anunciar(kDesistido); }

    // On the thread beside, while the text is written: digests it as it
    // comes, until it ends, is given up or stalls. Never throws.
    void AcompanharAoLado() noexcept;
    // After Terminar: the element's digest in base64, waiting for the thread
    // beside while it digests, or digesting what is left.
    QByteArray DigestValue();

private:
    enum { kAntes, kEscrevendo, kTerminado, kDesistido };
    enum { kLivre, kAoLado, kAqui, kDevolvido, kPronto };
    void Anunciar(int fase) {
        m_fase.store(fase, std::memory_order_release);
    }
    // Digests up to `ate`, a slice at a time, so a moving buffer never
    // waits long.
    void Resumir(size_t ate);
    void Entregar(int como);

    std::atomic<int> m_fase{kAntes};
    std::atomic<int> m_dono{kLivre};
    std::atomic<size_t> m_escrito{0};
    std::mutex m_buffer;        // held while reading a slice, and while the buffer moves
    const char* m_base = nullptr;
    std::string m_inicio;
    size_t m_resumido = 0;      // the content is digested up to here
    size_t m_ate = 0;
    TSha1 m_sha1;
    bool m_falhou = false;
    QByteArray m_digest;
};

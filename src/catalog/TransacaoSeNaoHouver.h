#pragma once
// A transaction of our own on the shared connection unless the caller already
// has one open; then the caller's transaction is used and the caller commits
// or rolls back. Ours is rolled back when it is left without Confirmar.
#include "platform/db/Transacao.h"

class TTransacaoSeNaoHouver {
public:
    explicit TTransacaoSeNaoHouver(TTransacao& t) : m_t(t), m_propria(!t.Ativa()) {
        if (m_propria) m_t.Iniciar();
    }
    ~TTransacaoSeNaoHouver() {
        if (m_propria && m_t.Ativa()) DesfazerEmSilencio(m_t);
    }
    TTransacaoSeNaoHouver(const TTransacaoSeNaoHouver&) = delete;
    TTransacaoSeNaoHouver& operator=(const TTransacaoSeNaoHouver&) = delete;
    bool Propria() const { return m_propria; }
    void Confirmar() {
        if (m_propria) m_t.Commit();
    }

private:
    TTransacao& m_t;
    bool m_propria;
};

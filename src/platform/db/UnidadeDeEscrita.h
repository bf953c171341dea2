#pragma once
// A write that joins the transaction its caller holds open, or starts one of
// its own on it and commits it when done. Left without Confirmar, only a
// transaction it started is rolled back: the caller's stays for its owner.
#include "platform/db/Transacao.h"

class TUnidadeDeEscrita {
public:
    explicit TUnidadeDeEscrita(TTransacao& tr) : m_tr(tr), m_propria(!tr.Ativa()) {
        if (m_propria) m_tr.Iniciar();
    }
    ~TUnidadeDeEscrita() {
        if (m_propria && !m_feito) DesfazerEmSilencio(m_tr);
    }
    TUnidadeDeEscrita(const TUnidadeDeEscrita&) = delete;
    TUnidadeDeEscrita& operator=(const TUnidadeDeEscrita&) = delete;
    void Confirmar() {
        if (m_propria) m_tr.Commit();
        m_feito = true;
    }
    bool Propria() const { return m_propria; }

private:
    TTransacao& m_tr;
    bool m_propria;
    bool m_feito = false;
};

#pragma once
// A rule's refusal: the dialog's title and text and the field the screen
// focuses. Empty when the rule lets the action go on.
#include "platform/base/Excecao.h"

#include <QString>

struct TRecusa {
    QString Titulo;
    QString Mensagem;
    QString Campo;
    // Shown as an error (the global hook) instead of a warning.
    bool Erro = false;
    // The user answered "Não" to a question: nothing to show, and no going on.
    bool Interrompida = false;
    bool Vazia() const { return Mensagem.isEmpty() && !Interrompida; }
    static TRecusa Aviso(const QString& titulo, const QString& mensagem, const QString& campo = {}) {
        return TRecusa{titulo, mensagem, campo, false};
    }
    static TRecusa DeErro(const QString& mensagem) { return TRecusa{QString(), mensagem, QString(), true}; }
};

// A refusal raised from inside a write, so the write is undone.
class ERecusa : public Excecao {
public:
    explicit ERecusa(TRecusa recusa) : Excecao(recusa.Mensagem), m_recusa(std::move(recusa)) {}
    const TRecusa& Recusa() const { return m_recusa; }

private:
    TRecusa m_recusa;
};

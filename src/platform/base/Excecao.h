#pragma once
// Base of the program's own exceptions. A plain Excecao carries a Portuguese
// sentence for the user (a refusal of a rule); subclasses name their class so
// the error hook and the log can tell technical failures apart.
#include <QString>
#include <stdexcept>

class Excecao : public std::runtime_error {
public:
    explicit Excecao(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString& Mensagem() const { return m_mensagem; }
    // Replaces the message (the data layer rewrites engine errors into the
    // operator's words before they are shown).
    void TrocarMensagem(const QString& mensagem) {
        static_cast<std::runtime_error&>(*this) = std::runtime_error(mensagem.toStdString());
        m_mensagem = mensagem;
    }
    virtual QString Classe() const { return QStringLiteral("Exception"); }

private:
    QString m_mensagem;
};

// Class name and message of any exception, for log lines ("Classe: mensagem").
QString ClasseDaExcecao(const std::exception& e);
QString MensagemDaExcecao(const std::exception& e);

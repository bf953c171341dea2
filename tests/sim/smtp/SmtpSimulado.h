#pragma once
// A local SMTP sink on loopback (no TLS): accepts AUTH PLAIN/LOGIN and keeps
// every message with its sender, recipients and the credentials used.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

class TSmtpSimulado {
public:
    struct TMensagem {
        QString de, usuario, senha;
        QStringList para;
        QByteArray dados;   // headers and body as received
        QString Assunto() const;
    };
    TSmtpSimulado();
    ~TSmtpSimulado();
    int Porta() const { return m_porta; }
    QList<TMensagem> Mensagens() const;
    void RecusarSenha(bool recusar) { m_recusar = recusar; }

private:
    void Laco();
    void Atender(int fd);
    int m_socket = -1, m_porta = 0;
    std::atomic<bool> m_parar{false}, m_recusar{false};
    std::thread m_thread;
    mutable std::mutex m_trava;
    QList<TMensagem> m_mensagens;
};

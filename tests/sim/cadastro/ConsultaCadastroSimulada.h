#pragma once
// The company-registry and postal-code services simulated on loopback (plain
// HTTP, JSON answers), one request at a time on a thread of its own.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

class TConsultaCadastroSimulada {
public:
    TConsultaCadastroSimulada();
    ~TConsultaCadastroSimulada();
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_porta); }
    void Responder(const QString& caminho, const QByteArray& json, int status = 200);
    QStringList Pedidos() const;

private:
    void Atender(int fd);
    int m_escuta = -1, m_porta = 0;
    std::atomic<bool> m_parar{false};
    std::thread m_thread;
    mutable std::mutex m_trava;
    QHash<QString, QPair<int, QByteArray>> m_respostas;
    QStringList m_pedidos;
};

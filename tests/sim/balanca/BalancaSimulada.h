#pragma once
// A checkout scale on a pseudo-terminal: the program opens Porta() as its
// serial port; the scale answers each ENQ with the answer set (STX, the five
// characters, ETX), or keeps silent. It runs on its own thread, as a scale
// answers while the till waits.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

class TBalancaSimulada {
public:
    TBalancaSimulada();
    ~TBalancaSimulada();
    TBalancaSimulada(const TBalancaSimulada&) = delete;
    TBalancaSimulada& operator=(const TBalancaSimulada&) = delete;

    // The serial device the program opens ("/dev/pts/N").
    QString Porta() const { return m_porta; }
    // What the plate shows: "01234" (grams), "IIIII", "NNNNN", "SSSSS".
    void Mostrar(const QByteArray& corpo);
    // No answer at all: a scale switched off or on another port.
    void Calar();
    int Pedidos() const { return m_pedidos; }

private:
    void Rodar();
    int m_mestre = -1;
    int m_escravo = -1;
    QString m_porta;
    std::mutex m_trava;
    QByteArray m_corpo = "00000";
    bool m_calada = false;
    std::atomic<int> m_pedidos{0};
    std::atomic<bool> m_parar{false};
    std::thread m_fio;
};

#include "sim/balanca/BalancaSimulada.h"

#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

TBalancaSimulada::TBalancaSimulada() {
    char nome[128] = {};
    if (::openpty(&m_mestre, &m_escravo, nome, nullptr, nullptr) != 0) throw std::runtime_error("openpty falhou");
    // The master side speaks raw bytes, as the scale's cable does.
    termios t{};
    ::tcgetattr(m_escravo, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(m_escravo, TCSANOW, &t);
    m_porta = QString::fromLocal8Bit(nome);
    m_fio = std::thread([this] { Rodar(); });
}

TBalancaSimulada::~TBalancaSimulada() {
    m_parar = true;
    if (m_fio.joinable()) m_fio.join();
    ::close(m_escravo);
    ::close(m_mestre);
}

void TBalancaSimulada::Mostrar(const QByteArray& corpo) {
    std::lock_guard<std::mutex> g(m_trava);
    m_corpo = corpo;
    m_calada = false;
}

void TBalancaSimulada::Calar() {
    std::lock_guard<std::mutex> g(m_trava);
    m_calada = true;
}

void TBalancaSimulada::Rodar() {
    while (!m_parar) {
        pollfd p{m_mestre, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
        char bloco[64];
        const ssize_t n = ::read(m_mestre, bloco, sizeof bloco);
        for (ssize_t i = 0; i < n; ++i) {
            if (bloco[i] != 0x05) continue;
            ++m_pedidos;
            QByteArray resposta;
            {
                std::lock_guard<std::mutex> g(m_trava);
                if (m_calada) continue;
                resposta = QByteArray(1, 0x02) + m_corpo + QByteArray(1, 0x03);
            }
            ssize_t escrito = 0;
            while (escrito < resposta.size()) {
                const ssize_t w = ::write(m_mestre, resposta.constData() + escrito, size_t(resposta.size() - escrito));
                if (w <= 0) break;
                escrito += w;
            }
        }
    }
}

#include "sim/cadastro/ConsultaCadastroSimulada.h"

#include "support/EscutaLocal.h"

#include <sys/socket.h>
#include <unistd.h>

TConsultaCadastroSimulada::TConsultaCadastroSimulada() {
    m_escuta = AbrirEscutaLocal(8, m_porta);
    m_thread = std::thread([this] { AtenderAteParar(m_escuta, m_parar, [this](int fd) { Atender(fd); }); });
}

TConsultaCadastroSimulada::~TConsultaCadastroSimulada() {
    m_parar = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_escuta >= 0) ::close(m_escuta);
}

void TConsultaCadastroSimulada::Responder(const QString& caminho, const QByteArray& json, int status) {
    std::lock_guard<std::mutex> g(m_trava);
    m_respostas.insert(caminho, {status, json});
}

QStringList TConsultaCadastroSimulada::Pedidos() const {
    std::lock_guard<std::mutex> g(m_trava);
    return m_pedidos;
}

void TConsultaCadastroSimulada::Atender(int fd) {
    QByteArray pedido;
    char buf[4096];
    while (!pedido.contains("\r\n\r\n")) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        pedido.append(buf, static_cast<int>(n));
    }
    const QList<QByteArray> linha = pedido.left(pedido.indexOf("\r\n")).split(' ');
    const QString caminho = linha.size() > 1 ? QString::fromUtf8(linha[1]) : QString();
    QPair<int, QByteArray> r{404, QByteArrayLiteral("{\"message\":\"nao encontrado\"}")};
    {
        std::lock_guard<std::mutex> g(m_trava);
        m_pedidos << caminho;
        r = m_respostas.value(caminho, r);
    }
    const QByteArray resposta = "HTTP/1.1 " + QByteArray::number(r.first) +
                                " X\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                                QByteArray::number(r.second.size()) + "\r\nConnection: close\r\n\r\n" + r.second;
    ::send(fd, resposta.constData(), resposta.size(), MSG_NOSIGNAL);
}

#include "sim/produtos/ServicoWebSimulado.h"

#include "support/EscutaLocal.h"

#include <chrono>
#include <sys/socket.h>
#include <unistd.h>

TServicoWebSimulado::TServicoWebSimulado() {
    m_escuta = AbrirEscutaLocal(8, m_porta);
    m_thread = std::thread([this] { AtenderAteParar(m_escuta, m_parar, [this](int fd) { Atender(fd); }); });
}

TServicoWebSimulado::~TServicoWebSimulado() {
    m_parar = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_escuta >= 0) ::close(m_escuta);
}

void TServicoWebSimulado::Responder(const QByteArray& metodo, const QString& caminho, const TResposta& resposta) {
    std::lock_guard<std::mutex> g(m_trava);
    m_respostas.insert(QString::fromLatin1(metodo) + QLatin1Char(' ') + caminho, resposta);
}

QList<TServicoWebSimulado::TPedido> TServicoWebSimulado::Pedidos() const {
    std::lock_guard<std::mutex> g(m_trava);
    return m_pedidos;
}

int TServicoWebSimulado::Contar(const QString& caminho) const {
    int n = 0;
    for (const TPedido& p : Pedidos()) n += p.caminho == caminho;
    return n;
}

void TServicoWebSimulado::Atender(int fd) {
    QByteArray pedido;
    char buf[8192];
    auto receber = [&] {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0) pedido.append(buf, static_cast<int>(n));
        return n > 0;
    };
    while (!pedido.contains("\r\n\r\n"))
        if (!receber()) return;
    const int fimCabecalho = pedido.indexOf("\r\n\r\n");
    const QList<QByteArray> linhas = pedido.left(fimCabecalho).split('\n');
    TPedido p;
    const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
    p.metodo = primeira.value(0);
    const QString alvo = QString::fromUtf8(primeira.value(1));
    p.caminho = alvo.section(QLatin1Char('?'), 0, 0);
    p.consulta = alvo.section(QLatin1Char('?'), 1);
    for (int i = 1; i < linhas.size(); ++i) {
        const int dois = linhas[i].indexOf(':');
        if (dois > 0) p.cabecalhos.insert(linhas[i].left(dois).trimmed().toLower(), linhas[i].mid(dois + 1).trimmed());
    }
    const int tamanho = p.cabecalhos.value("content-length").toInt();
    while (pedido.size() - fimCabecalho - 4 < tamanho)
        if (!receber()) break;
    p.corpo = pedido.mid(fimCabecalho + 4, tamanho);
    TResposta r{404, QByteArrayLiteral("{\"message\":\"nao encontrado\"}")};
    {
        std::lock_guard<std::mutex> g(m_trava);
        m_pedidos << p;
        r = m_respostas.value(QString::fromLatin1(p.metodo) + QLatin1Char(' ') + p.caminho, r);
    }
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.atrasoMs);
    while (!m_parar && std::chrono::steady_clock::now() < fim) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (m_parar && r.atrasoMs > 0) return;
    const QByteArray resposta = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Type: " + r.tipo +
                                "\r\nContent-Length: " + QByteArray::number(r.corpo.size()) +
                                "\r\nConnection: close\r\n\r\n" + r.corpo;
    ::send(fd, resposta.constData(), resposta.size(), MSG_NOSIGNAL);
}

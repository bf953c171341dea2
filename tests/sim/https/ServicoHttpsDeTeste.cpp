#include "sim/https/ServicoHttpsDeTeste.h"

#include "platform/fiscal/CertificadosDeTeste.h"
#include "support/EscutaLocal.h"

#include <csignal>
#include <unistd.h>
#include <utility>

TServicoHttpsDeTeste::TServicoHttpsDeTeste(const QString& nomeCa, bool exigirCliente) {
    m_arquivoCa = CertificadosDeTeste::Gravar(m_pastaCa.filePath(nomeCa), CertificadosDeTeste::CaPem());
    m_ctx = HttpsDeTeste::CriarContexto(exigirCliente);
    m_socket = AbrirEscutaLocal(8, m_porta);
    ::signal(SIGPIPE, SIG_IGN);
}

TServicoHttpsDeTeste::~TServicoHttpsDeTeste() {
    Parar();
    ::close(m_socket);
    HttpsDeTeste::LiberarContexto(m_ctx);
}

void TServicoHttpsDeTeste::Iniciar() {
    m_thread = std::thread([this] { HttpsDeTeste::AtenderAteParar(m_socket, m_parar, m_ctx, [this](void* ssl) { Atender(ssl); }); });
}

void TServicoHttpsDeTeste::Parar() {
    m_parar = true;
    if (m_thread.joinable()) m_thread.join();
}

void TServicoHttpsDeTeste::AtrasarProxima(int ms) {
    std::lock_guard l(m_trava);
    m_atraso = ms;
}
void TServicoHttpsDeTeste::ResponderBruto(int http, const QByteArray& corpo) {
    std::lock_guard l(m_trava);
    m_httpBruto = http;
    m_bruto = corpo;
}
QList<TServicoHttpsDeTeste::TPedido> TServicoHttpsDeTeste::Pedidos() const {
    std::lock_guard l(m_trava);
    return m_pedidos;
}
int TServicoHttpsDeTeste::Contar(const QByteArray& metodo, const QString& prefixo) const {
    std::lock_guard l(m_trava);
    int n = 0;
    for (const TPedido& p : m_pedidos) n += p.metodo == metodo && p.caminho.startsWith(prefixo);
    return n;
}

void TServicoHttpsDeTeste::Atender(void* ssl) {
    TPedido p;
    if (!HttpsDeTeste::LerPedido(ssl, p)) return;
    int atraso = 0, http = 200;
    QByteArray corpo;
    {
        std::lock_guard l(m_trava);
        m_pedidos << p;
        if (m_httpBruto) {
            http = std::exchange(m_httpBruto, 0);
            corpo = std::exchange(m_bruto, {});
        } else {
            corpo = Responder(p, http);
        }
        atraso = std::exchange(m_atraso, 0);
    }
    for (int i = 0; i < atraso / 10 && !m_parar; ++i) usleep(10000);
    HttpsDeTeste::Responder(ssl, http, corpo, http >= 400 ? TipoDoErro() : QByteArray("application/json"));
}

#pragma once
// The HTTPS side shared by the simulated services that speak JSON over TLS on
// loopback: the server context with the test CA's server certificate (and,
// for mutual TLS, the demand for a client certificate of that CA), reading
// one request and writing its answer.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <atomic>
#include <functional>

namespace HttpsDeTeste {
struct TPedido {
    QByteArray metodo;
    QString caminho, consulta;  // the path as sent (escaped), the query string
    QHash<QByteArray, QByteArray> cabecalhos;  // names in lower case
    QByteArray corpo;
};

// An SSL_CTX* (as void*) serving the test server certificate; with
// `exigirCliente` a client without a certificate of the test CA is refused at
// the handshake.
void* CriarContexto(bool exigirCliente);
void LiberarContexto(void* ctx);

// Takes the clients of the listening socket one at a time until `parar`,
// each through the TLS handshake, and hands the SSL* connection to `atender`.
void AtenderAteParar(int escuta, const std::atomic<bool>& parar, void* ctx, const std::function<void(void* ssl)>& atender);

// Reads one request from the SSL* connection as sent: the head (request line
// and headers, without the blank line) and the body its Content-Length
// announces; false when the peer went away first.
bool LerBruto(void* ssl, QByteArray& cabecalho, QByteArray& corpo);
// Reads one request from the SSL* connection; false when the peer went away.
bool LerPedido(void* ssl, TPedido& pedido);
void Responder(void* ssl, int http, const QByteArray& corpo, const QByteArray& tipo = "application/json");
QByteArray TextoHttp(int http);
}  // namespace HttpsDeTeste

#pragma once
// The part every JSON service simulated over TLS on loopback shares: the
// listening socket and its thread, the test CA's file for the client to trust,
// the record of every request, and the answers a test can hold late or replace
// by a raw body. A service answers through `Responder`, called with the lock
// held; it starts serving with `Iniciar` (its own members ready by then) and
// its destructor calls `Parar` before those members go.
#include "sim/https/HttpsDeTeste.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>

class TServicoHttpsDeTeste {
public:
    using TPedido = HttpsDeTeste::TPedido;

    QString ArquivoCA() const { return m_arquivoCa; }
    // The next request is answered only after `ms` (the client may give up first).
    void AtrasarProxima(int ms);
    // The next request is answered with this raw body and HTTP status.
    void ResponderBruto(int http, const QByteArray& corpo);

    QList<TPedido> Pedidos() const;
    int Contar(const QByteArray& metodo, const QString& prefixo) const;

protected:
    // `nomeCa` names the CA file; with `exigirCliente` a client without a
    // certificate of the test CA is refused at the handshake.
    TServicoHttpsDeTeste(const QString& nomeCa, bool exigirCliente);
    virtual ~TServicoHttpsDeTeste();
    TServicoHttpsDeTeste(const TServicoHttpsDeTeste&) = delete;
    TServicoHttpsDeTeste& operator=(const TServicoHttpsDeTeste&) = delete;

    void Iniciar();
    void Parar();
    int Porta() const { return m_porta; }

    // The answer's body for a request (the lock is held); `http` starts at 200.
    virtual QByteArray Responder(const TPedido& p, int& http) = 0;
    // From inside Responder (the lock held): this answer leaves only after
    // `ms`, what it did already done (a reply lost on its way back).
    void AtrasarEstaResposta(int ms) { m_atraso = ms; }
    // The content type of an error answer (HTTP 400 and above).
    virtual QByteArray TipoDoErro() const { return "application/json"; }

    mutable std::mutex m_trava;

private:
    void Atender(void* ssl);

    QTemporaryDir m_pastaCa;
    QString m_arquivoCa;
    void* m_ctx = nullptr;
    int m_socket = -1, m_porta = 0;
    std::atomic<bool> m_parar{false};
    std::thread m_thread;
    QList<TPedido> m_pedidos;
    QByteArray m_bruto;
    int m_httpBruto = 0, m_atraso = 0;
};

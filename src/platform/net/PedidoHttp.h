#pragma once
// One blocking HTTP(S) request of the outside look-ups (product data by
// barcode, product photos, NCM suggestion). It runs its own event loop, so it
// may be called from a background thread; it never raises: a failure of the
// line comes back in `ErroDeRede`.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

struct TPedidoHttp {
    QUrl Url;
    QByteArray Metodo = "GET";  // "GET" or "POST" ("PUT" and "DELETE" too through libcurl)
    QByteArray Corpo;           // POST body
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
    int EsperaConexaoMs = 5000;  // until the first byte of the answer
    int EsperaLeituraMs = 10000; // with no byte arriving while the answer is read
    qint64 LimiteBytes = 0;      // answers larger than this are cut off (0: no limit)
    bool SoTls12 = false;        // https: TLS 1.2 only
    bool SeguirRedirecionamentos = false;  // through libcurl: up to 5, to https only
    // Through libcurl only: the CA file to trust (empty: the system's), and
    // the client certificate (PKCS#12 bytes and password) of mutual TLS.
    QString ArquivoCAs;
    QByteArray CertificadoPfx, SenhaPfx;
    QString ArquivoCertificadoPem, ArquivoChavePem;  // or a PEM certificate and its key
};

struct TRespostaHttp {
    int Status = 0;        // 0 when no HTTP answer came
    QByteArray Corpo;
    QString ErroDeRede;    // no connection, TLS, time-out, answer too large (empty otherwise)
    QString ClasseDoErro;  // the kind of failure, for the log
    bool Respondeu() const { return Status > 0 && ErroDeRede.isEmpty(); }
};

// Whether `url` is an https address on this computer itself (loopback): the
// only kind a service simulated here, with a CA of its own, may have.
bool EnderecoHttpsLocal(const QUrl& url);

// Only absolute http and https addresses are requested; anything else comes
// back as a failure without any connection.
TRespostaHttp ExecutarPedidoHttp(const TPedidoHttp& pedido);

// The same request on a thread of its own while the caller waits without
// handling any event: a caller on the screen's thread (inside a focus change,
// say) is never re-entered while the answer is on its way.
TRespostaHttp ExecutarPedidoHttpAparte(const TPedidoHttp& pedido);

// The same request through libcurl (any method, verified TLS, optional client
// certificate). Blocks the calling thread; never raises.
TRespostaHttp ExecutarPedidoCurl(const TPedidoHttp& pedido);

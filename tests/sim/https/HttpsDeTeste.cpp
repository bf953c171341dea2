#include "sim/https/HttpsDeTeste.h"

#include "platform/fiscal/CertificadosDeTeste.h"
#include "support/EscutaLocal.h"

#include <QList>
#include <openssl/pem.h>
#include <openssl/ssl.h>

namespace HttpsDeTeste {
namespace {
X509* LerCertificado(const QByteArray& pem) {
    BIO* b = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
    X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    return x;
}
}  // namespace

void* CriarContexto(bool exigirCliente) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    X509* x = LerCertificado(CertificadosDeTeste::ServidorCertPem());
    const QByteArray chave = CertificadosDeTeste::ServidorChavePem();
    BIO* b = BIO_new_mem_buf(chave.constData(), static_cast<int>(chave.size()));
    EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    SSL_CTX_use_certificate(ctx, x);
    SSL_CTX_use_PrivateKey(ctx, k);
    X509_free(x);
    EVP_PKEY_free(k);
    if (exigirCliente) {
        X509* ca = LerCertificado(CertificadosDeTeste::CaPem());
        X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx), ca);
        X509_free(ca);
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    }
    return ctx;
}

void LiberarContexto(void* ctx) { SSL_CTX_free(static_cast<SSL_CTX*>(ctx)); }

void AtenderAteParar(int escuta, const std::atomic<bool>& parar, void* ctx, const std::function<void(void* ssl)>& atender) {
    ::AtenderAteParar(escuta, parar, [&](int fd) {
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) atender(ssl);
        SSL_free(ssl);
    });
}

bool LerBruto(void* s, QByteArray& cabecalho, QByteArray& corpo) {
    SSL* ssl = static_cast<SSL*>(s);
    QByteArray req;
    char buf[16384];
    qsizetype fimCab = -1, tamanho = 0;
    for (;;) {
        const int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) return false;
        req.append(buf, n);
        if (fimCab < 0 && (fimCab = req.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray cab = req.left(fimCab).toLower();
            const qsizetype i = cab.indexOf("content-length:");
            tamanho = i < 0 ? 0 : cab.mid(i + 15, cab.indexOf("\r\n", i) - i - 15).trimmed().toLongLong();
        }
        if (fimCab >= 0 && req.size() >= fimCab + 4 + tamanho) break;
    }
    cabecalho = req.left(fimCab);
    corpo = req.mid(fimCab + 4, tamanho);
    return true;
}

bool LerPedido(void* s, TPedido& p) {
    QByteArray cabecalho;
    if (!LerBruto(s, cabecalho, p.corpo)) return false;
    const QList<QByteArray> linhas = cabecalho.split('\n');
    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
    p.metodo = inicio.value(0);
    const QByteArray alvo = inicio.value(1);
    const qsizetype q = alvo.indexOf('?');
    p.caminho = QString::fromLatin1(q < 0 ? alvo : alvo.left(q));
    p.consulta = q < 0 ? QString() : QString::fromLatin1(alvo.mid(q + 1));
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const qsizetype d = linhas[i].indexOf(':');
        if (d > 0) p.cabecalhos.insert(linhas[i].left(d).trimmed().toLower(), linhas[i].mid(d + 1).trimmed());
    }
    return true;
}

QByteArray TextoHttp(int http) {
    switch (http) {
    case 200: return "OK";
    case 201: return "Created";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 422: return "Unprocessable Entity";
    default: return "Error";
    }
}

void Responder(void* s, int http, const QByteArray& corpo, const QByteArray& tipo) {
    SSL* ssl = static_cast<SSL*>(s);
    const QByteArray resp = "HTTP/1.1 " + QByteArray::number(http) + ' ' + TextoHttp(http) + "\r\nContent-Type: " + tipo +
                            "\r\nContent-Length: " + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
    SSL_write(ssl, resp.constData(), static_cast<int>(resp.size()));
    SSL_shutdown(ssl);
}
}  // namespace HttpsDeTeste

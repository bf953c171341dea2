/*
 * Fetches small texts or files over HTTP and HTTPS, blocking the calling thread until the transfer
 * ends. BaixarTexto and BaixarArquivo open a destination and pass it to Seguir, which calls
 * Requisitar once per hop until an answer is not a redirect. Requisitar runs a local event loop;
 * its timers and handlers abort the reply and note the reason in TResultado. A stop by the
 * progress handler comes back as a result, while failed transfers raise Excecao. The extra
 * certificate authorities are shared by all clients under a mutex.
 */
#include "schema/update/ClienteAtualizacao.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "schema/update/Manifesto.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace {
QMutex g_travaCertificados;
QList<QSslCertificate> g_autoridadesExtras;

bool EhRedirecionamento(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
}

// Outcome of one request. The flags keep why the reply was aborted, since an abort by itself
// leaves the same cancelled error for each reason.
struct TClienteAtualizacao::TResultado {
    int status = 0;
    QString textoStatus;
    QString destino;  // Location of a redirect
    bool cancelado = false;
    bool demais = false;     // more bytes than allowed
    bool expirou = false;    // the answer did not end in time
};

void TClienteAtualizacao::DefinirAutoridadesExtras(const QList<QSslCertificate>& certificados) {
    QMutexLocker l(&g_travaCertificados);
    g_autoridadesExtras = certificados;
}

TClienteAtualizacao::TResultado TClienteAtualizacao::Requisitar(const QString& url, int limiteRespostaMs, qint64 limiteBytes,
                                                                QIODevice* destino, const TProgresso& progresso) {
    QNetworkAccessManager cliente;
    QNetworkRequest req{QUrl(url)};
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    req.setTransferTimeout(limiteRespostaMs);
    {
        QMutexLocker l(&g_travaCertificados);
        if (!g_autoridadesExtras.isEmpty()) {
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            ssl.addCaCertificates(g_autoridadesExtras);
            req.setSslConfiguration(ssl);
        }
    }
    std::unique_ptr<QNetworkReply> resp(cliente.get(req));
    QNetworkReply* r = resp.get();
    TResultado res;
    bool respondeu = false;
    QEventLoop laco;
    QTimer conexao;
    conexao.setSingleShot(true);
    // Stops a server that sends neither headers nor data within 15 seconds; after the first sign
    // of an answer this timer does nothing.
    QObject::connect(&conexao, &QTimer::timeout, r, [&] {
        if (!respondeu) r->abort();
    });
    conexao.start(LimiteConexaoMs);
    // The whole answer within its limit: the transfer limit alone restarts at every byte.
    QTimer resposta;
    resposta.setSingleShot(true);
    QObject::connect(&resposta, &QTimer::timeout, r, [&] {
        res.expirou = true;
        r->abort();
    });
    resposta.start(limiteRespostaMs);
    auto status = [r] { return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [&] { respondeu = true; });
    QObject::connect(r, &QNetworkReply::readyRead, r, [&] {
        respondeu = true;
        const QByteArray bloco = r->readAll();
        // Bodies of redirects and error answers are read and dropped, so `destino` is still empty
        // when Seguir reuses it for the next hop.
        if (status() != 200 || !destino) return;
        // Checked before writing, so the destination does not grow past the limit. With a limit of
        // 1,024 and 1,000 bytes written, a block of 24 passes and one of 25 aborts. A negative
        // limit turns the check off.
        if (limiteBytes >= 0 && destino->pos() + bloco.size() > limiteBytes) {
            res.demais = true;
            r->abort();
            return;
        }
        // A short write aborts a reply whose status is 200; the check of the reply's error after
        // the loop turns that into an Excecao.
        if (destino->write(bloco) != bloco.size()) {
            r->abort();
            return;
        }
        if (progresso) {
            const qint64 total = r->header(QNetworkRequest::ContentLengthHeader).isValid()
                                     ? r->header(QNetworkRequest::ContentLengthHeader).toLongLong()
                                     : -1;
            if (!progresso(destino->pos(), total)) {
                res.cancelado = true;
                r->abort();
            }
        }
    });
    QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, so entering the loop then
    // would block forever.
    if (!r->isFinished()) laco.exec();
    // The flags are tested before the reply's own error, which would only say that the operation
    // was cancelled.
    if (res.cancelado) return res;
    if (res.demais)
        throw Excecao(QStringLiteral("o servidor mandou mais do que os %1 bytes esperados").arg(limiteBytes));
    if (res.expirou)
        throw Excecao(QStringLiteral("o servidor não terminou de mandar em %1 segundos").arg(limiteRespostaMs / 1000.0));
    res.status = status();
    res.textoStatus = r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // No HTTP status arrived. A cancelled reply without any sign of an answer is reported as 15
    // seconds of silence; other cases carry Qt's own error text.
    if (res.status == 0) {
        throw Excecao(respondeu || r->error() != QNetworkReply::OperationCanceledError
                          ? r->errorString()
                          : QStringLiteral("o servidor não respondeu em %1 segundos").arg(LimiteConexaoMs / 1000));
    }
    // A body cut short after a good status is a failure, not a shorter file.
    if (res.status == 200 && r->error() != QNetworkReply::NoError) throw Excecao(r->errorString());
    if (EhRedirecionamento(res.status)) res.destino = QString::fromUtf8(r->rawHeader("Location"));
    return res;
}

TClienteAtualizacao::TResultado TClienteAtualizacao::Seguir(const QString& url, int limiteRespostaMs, qint64 limiteBytes,
                                                            QIODevice* destino, const TProgresso& progresso) {
    QString atual = url;
    for (int saltos = 0;; ++saltos) {
        // Tested on every hop, so a redirect target must be http or https too.
        if (!EhHttp(atual) && !EhHttps(atual))
            throw Excecao(QStringLiteral("Endereço de atualização inválido: ") + atual);
        TResultado res = Requisitar(atual, limiteRespostaMs, limiteBytes, destino, progresso);
        if (res.cancelado || !EhRedirecionamento(res.status)) {
            if (!res.cancelado && res.status != 200)
                throw Excecao(QStringLiteral("O servidor respondeu %1 (%2).").arg(res.status).arg(res.textoStatus));
            return res;
        }
        // The first five redirects are followed; a redirect in the sixth answer raises. Each
        // request gets the full time limit again.
        if (saltos >= MaximoRedirecionamentos)
            throw Excecao(QStringLiteral("O servidor de atualizações redirecionou demais."));
        QString proximo, erro;
        if (!ResolverRedirecionamento(atual, res.destino, proximo, erro)) throw Excecao(erro);
        LogPasso(QStringLiteral("Atualizacao"), QStringLiteral("redirecionado"), atual + QStringLiteral(" -> ") + proximo);
        atual = proximo;
    }
}

QByteArray TClienteAtualizacao::BaixarTexto(const QString& url, int limiteRespostaMs, qint64 limiteBytes) {
    QByteArray corpo;
    QBuffer buffer(&corpo);
    buffer.open(QIODevice::WriteOnly);
    Seguir(url, limiteRespostaMs, limiteBytes, &buffer, {});
    return corpo;
}

bool TClienteAtualizacao::BaixarArquivo(const QString& url, const QString& arquivo, int limiteRespostaMs, qint64 limiteBytes,
                                        const TProgresso& progresso) {
    QFile f(arquivo);
    // Empties an existing file. After a stop or a failure the part already written stays on disk,
    // so the caller must go by the result and not by the file's presence.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Excecao(f.errorString());
    const TResultado res = Seguir(url, limiteRespostaMs, limiteBytes, &f, progresso);
    f.close();
    return !res.cancelado;
}

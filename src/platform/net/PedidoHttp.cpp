/*
 * Makes Qt's asynchronous network calls behave as one blocking request by waiting in a local event
 * loop until the reply finishes. A timer and a size check can abort the reply, each leaving a flag
 * that later names the cause. `ExecutarPedidoHttpAparte` does the same work on a separate thread.
 */
#include "platform/net/PedidoHttp.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <memory>

bool EnderecoHttpsLocal(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && QHostAddress(url.host()).isLoopback();
}

TRespostaHttp ExecutarPedidoHttp(const TPedidoHttp& p) {
    TRespostaHttp r;
    const QString esquema = p.Url.scheme().toLower();
    if (!p.Url.isValid() || p.Url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https"))) {
        r.ErroDeRede = QStringLiteral("endereço inválido");
        r.ClasseDoErro = QStringLiteral("EEnderecoInvalido");
        return r;
    }
    QNetworkAccessManager rede;
    QNetworkRequest pedido(p.Url);
    // Redirects are followed except from https to http.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Counts time without any data moving, not the total, so a slow but steady download is not
    // cut.
    pedido.setTransferTimeout(p.EsperaLeituraMs);
    for (const auto& c : p.Cabecalhos) pedido.setRawHeader(c.first, c.second);
    if (p.SoTls12 && esquema == QLatin1String("https")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_2);
        pedido.setSslConfiguration(tls);
    }
    QNetworkReply* resposta = p.Metodo == "POST" ? rede.post(pedido, p.Corpo) : rede.get(pedido);
    QEventLoop espera;
    bool grandeDemais = false, semResposta = false;
    QTimer conexao;
    conexao.setSingleShot(true);
    QObject::connect(&conexao, &QTimer::timeout, &espera, [&] {
        // The flag is set before `abort`, which finishes the reply and so ends the wait.
        semResposta = true;
        resposta->abort();
    });
    // The first headers stop the connection timer; from then on only the transfer timeout watches
    // for silence.
    QObject::connect(resposta, &QNetworkReply::metaDataChanged, &conexao, &QTimer::stop);
    QObject::connect(resposta, &QNetworkReply::downloadProgress, &espera, [&](qint64 recebidos, qint64) {
        conexao.stop();
        // The flag keeps `abort` from being called again if more progress is signalled.
        if (p.LimiteBytes > 0 && recebidos > p.LimiteBytes && !grandeDemais) {
            grandeDemais = true;
            resposta->abort();
        }
    });
    QObject::connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    conexao.start(p.EsperaConexaoMs);
    // A reply that has already finished would not signal again and the loop would never end, hence
    // the test. User input is held back so that a click cannot start another action during the
    // wait.
    if (!resposta->isFinished()) espera.exec(QEventLoop::ExcludeUserInputEvents);
    r.Status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.Corpo = resposta->readAll();
    // Both aborts look like a cancelled operation to Qt, so the flags are consulted before the
    // reply's own error.
    if (grandeDemais) {
        r.ErroDeRede = QStringLiteral("resposta maior que %1 bytes").arg(p.LimiteBytes);
        r.ClasseDoErro = QStringLiteral("ERespostaGrande");
        r.Corpo.clear();
    } else if (semResposta) {
        r.ErroDeRede = QStringLiteral("sem resposta em %1 ms").arg(p.EsperaConexaoMs);
        r.ClasseDoErro = QStringLiteral("ETempoEsgotado");
        r.Status = 0;
    } else if (r.Status == 0 && resposta->error() != QNetworkReply::NoError) {
        // Qt reports a 404 as an error too, but it carries a status, so it skips this branch and
        // is returned with its body.
        r.ErroDeRede = resposta->errorString();
        r.ClasseDoErro = QStringLiteral("ENetworkError%1").arg(int(resposta->error()));
    }
    // Deleted here, before `rede`, its parent, goes out of scope.
    delete resposta;
    return r;
}

TRespostaHttp ExecutarPedidoHttpAparte(const TPedidoHttp& pedido) {
    TRespostaHttp r;
    // The lambda holds references to locals of this call, which is valid because `wait` blocks
    // until the thread ends. The request's event loop runs there, so no events of the calling
    // thread are handled in the meantime.
    std::unique_ptr<QThread> linha(QThread::create([&r, &pedido] { r = ExecutarPedidoHttp(pedido); }));
    linha->start();
    linha->wait();
    return r;
}

#pragma once
// The HTTP(S) client of the self-updater, on Qt Network: a new client per
// request, redirects followed by hand (at most 5, never from https down to
// http, never to another scheme), a 15-second connection limit and a
// response limit per request. Failures raise Excecao with the user text.
// Runs on the calling thread (a pool task), with a local event loop.
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <functional>

class TClienteAtualizacao {
public:
    // Bytes received and the announced total (-1 when unknown); false stops the transfer.
    using TProgresso = std::function<bool(qint64 recebidos, qint64 total)>;

    explicit TClienteAtualizacao(QString userAgent) : m_userAgent(std::move(userAgent)) {}

    // Each answer must end within `limiteRespostaMs` (a server that drips data
    // does not get longer) and bring at most `limiteBytes` bytes.
    QByteArray BaixarTexto(const QString& url, int limiteRespostaMs, qint64 limiteBytes);
    // Writes the body straight to `arquivo`. False when the progress handler stopped it.
    bool BaixarArquivo(const QString& url, const QString& arquivo, int limiteRespostaMs, qint64 limiteBytes,
                       const TProgresso& progresso);

    static constexpr int LimiteConexaoMs = 15'000;
    static constexpr int MaximoRedirecionamentos = 5;

    // Extra certificate authorities trusted besides the system's (an
    // installation with its own update server; the tests' loopback server).
    static void DefinirAutoridadesExtras(const QList<QSslCertificate>& certificados);

private:
    struct TResultado;
    // One request without following redirects.
    TResultado Requisitar(const QString& url, int limiteRespostaMs, qint64 limiteBytes, QIODevice* destino,
                          const TProgresso& progresso);
    // Follows redirects; returns the final result (status 200) or raises.
    TResultado Seguir(const QString& url, int limiteRespostaMs, qint64 limiteBytes, QIODevice* destino,
                      const TProgresso& progresso);
    QString m_userAgent;
};

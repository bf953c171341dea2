/*
 * Sends print jobs along two paths: a file goes to a CUPS queue by name, and raw bytes go to a TCP
 * port, a device or a file. Queue jobs first look the queue up and check its state, then submit.
 * Raw jobs are tried as a network address first, and only what does not parse as one is taken as a
 * path. Both paths report riIndisponivel when the destination could not be reached or used, and
 * riFalhou for other failures.
 */
#include "platform/os/Impressao.h"

#include "platform/os/BibliotecaCups.h"
#include "platform/os/Dispositivos.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
cups_dest_t* AcharFila(const TBibliotecaCups& cups, const QString& fila, int& n, cups_dest_t*& todos) {
    todos = nullptr;
    n = cups.GetDests2(CUPS_HTTP_DEFAULT, &todos);
    return cups.GetDest(fila.toUtf8().constData(), nullptr, n, todos);
}

// Connects within the deadline; -1 with `erro` on failure.
int Conectar(const QString& host, int porta, int prazoMs, QString& erro) {
    addrinfo dica{};
    // A name may resolve to IPv6 and IPv4 addresses; both kinds are asked for and tried in the
    // order returned.
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(porta).constData(), &dica, &lista) != 0 || !lista) {
        erro = QStringLiteral("endereço da impressora não encontrado: ") + host;
        return -1;
    }
    int s = -1;
    // Stops at the first address that connects. Each address gets the whole `prazoMs`, so two
    // silent ones at 3000 ms take about 6 seconds.
    for (addrinfo* a = lista; a && s < 0; a = a->ai_next) {
        s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) continue;
        // Non-blocking, so connect returns at once and the poll below sets the deadline instead of
        // the system's much longer one. The socket stays that way for EnviarBruto, which polls
        // before each send.
        fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
        int r = connect(s, a->ai_addr, a->ai_addrlen);
        if (r < 0 && errno == EINPROGRESS) {
            pollfd p{s, POLLOUT, 0};
            r = poll(&p, 1, prazoMs) == 1 ? 0 : -1;
            int falha = 0;
            socklen_t tam = sizeof falha;
            // A refused connection also wakes the poll; SO_ERROR tells it from an established one.
            if (r == 0 && (getsockopt(s, SOL_SOCKET, SO_ERROR, &falha, &tam) != 0 || falha != 0)) r = -1;
        }
        if (r < 0) {
            close(s);
            s = -1;
        }
    }
    freeaddrinfo(lista);
    if (s < 0) erro = QStringLiteral("a impressora %1:%2 não atendeu").arg(host).arg(porta);
    return s;
}
}

QString DispositivoDaFila(const QString& fila) {
    const TBibliotecaCups* cups = BibliotecaCups(nullptr);
    if (!cups) return {};
    int n = 0;
    cups_dest_t* todos = nullptr;
    cups_dest_t* d = AcharFila(*cups, fila, n, todos);
    const char* uri = d ? cups->GetOption("device-uri", d->num_options, d->options) : nullptr;
    // The URI text belongs to the destination list, so it is copied before the list is freed.
    const QString r = uri ? QString::fromUtf8(uri) : QString();
    cups->FreeDests(n, todos);
    return r;
}

TResultadoImpressao ImprimirNaFila(const QString& fila, const QString& arquivo, const QString& titulo,
                                   const QHash<QString, QString>& opcoes, QString& erro) {
    const TBibliotecaCups* cups = BibliotecaCups(&erro);
    if (!cups) return TResultadoImpressao::riIndisponivel;
    int n = 0;
    cups_dest_t* todos = nullptr;
    cups_dest_t* d = AcharFila(*cups, fila, n, todos);
    if (!d) {
        cups->FreeDests(n, todos);
        erro = QStringLiteral("a fila de impressão não existe neste computador");
        return TResultadoImpressao::riIndisponivel;
    }
    // A stopped queue (printer-state 5) or one not accepting jobs is the printer off or offline.
    const char* estado = cups->GetOption("printer-state", d->num_options, d->options);
    const char* aceita = cups->GetOption("printer-is-accepting-jobs", d->num_options, d->options);
    // A queue that does not report one of these attributes is not held back by it. The comparison
    // is done before FreeDests because both strings live in the list.
    const bool parada = (estado && QByteArray(estado) == "5") || (aceita && QByteArray(aceita) == "false");
    cups->FreeDests(n, todos);
    if (parada) {
        erro = QStringLiteral("a fila de impressão está parada");
        return TResultadoImpressao::riIndisponivel;
    }
    cups_option_t* op = nullptr;
    int nop = 0;
    // cupsAddOption returns the new count and may move the array, so both `nop` and `op` are
    // carried from one turn to the next.
    for (auto it = opcoes.constBegin(); it != opcoes.constEnd(); ++it)
        nop = cups->AddOption(it.key().toUtf8().constData(), it.value().toUtf8().constData(), nop, &op);
    const int trabalho = cups->PrintFile(fila.toUtf8().constData(), QFile::encodeName(arquivo).constData(), titulo.toUtf8().constData(), nop, op);
    cups->FreeOptions(nop, op);
    // cupsPrintFile returns the job number, or 0 on failure.
    if (trabalho > 0) return TResultadoImpressao::riEnviado;
    erro = QString::fromUtf8(cups->LastErrorString());
    const ipp_status_t s = cups->LastError();
    return s == IPP_STATUS_ERROR_NOT_FOUND || s == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS || s == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
               ? TResultadoImpressao::riIndisponivel
               : TResultadoImpressao::riFalhou;
}

bool EhDestinoDeRede(const QString& destino, QString& host, int& porta) {
    static const QRegularExpression rede(QStringLiteral(R"(^(?:tcp://|socket://)?([A-Za-z0-9_.\-]+|\[[0-9A-Fa-f:]+\]):(\d{1,5})/?$)"));
    const auto m = rede.match(destino.trimmed());
    if (!m.hasMatch()) return false;
    host = m.captured(1);
    // getaddrinfo takes an IPv6 address without brackets: "[::1]" becomes "::1".
    if (host.startsWith(QLatin1Char('['))) host = host.mid(1, host.size() - 2);
    porta = m.captured(2).toInt();
    // Five digits reach 99999, beyond the last TCP port.
    return porta > 0 && porta < 65536;
}

TResultadoImpressao EnviarBruto(const QString& destino, const QByteArray& dados, QString& erro, int prazoMs) {
    QString host;
    int porta = 0;
    if (EhDestinoDeRede(destino, host, porta)) {
        const int s = Conectar(host, porta, prazoMs, erro);
        if (s < 0) return TResultadoImpressao::riIndisponivel;
        qsizetype enviado = 0;
        // send may take only part of the data. `prazoMs` limits each wait for room, not the whole
        // transfer, so a slow printer that keeps receiving is not cut off.
        while (enviado < dados.size()) {
            pollfd p{s, POLLOUT, 0};
            if (poll(&p, 1, prazoMs) != 1) break;
            // MSG_NOSIGNAL makes a connection closed by the printer an error here instead of a
            // SIGPIPE that would end the program.
            const ssize_t n = send(s, dados.constData() + enviado, size_t(dados.size() - enviado), MSG_NOSIGNAL);
            if (n <= 0) break;
            enviado += n;
        }
        close(s);
        // Once connected, a shortfall is riFalhou: part of the job may already have reached the
        // printer.
        if (enviado == dados.size()) return TResultadoImpressao::riEnviado;
        erro = QStringLiteral("a impressora %1:%2 parou de receber").arg(host).arg(porta);
        return TResultadoImpressao::riFalhou;
    }
    QString caminho = destino.trimmed();
    if (caminho.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) caminho = QUrl(caminho).toLocalFile();
    caminho = CaminhoDaPorta(caminho);
    QFile f(caminho);
    // A device (/dev/usb/lp0) is written as it is; a file gets the job appended.
    if (!AbrirPortaParaEscrever(f, QIODevice::Unbuffered)) {
        erro = QStringLiteral("não foi possível abrir %1: %2").arg(caminho, f.errorString());
        return TResultadoImpressao::riIndisponivel;
    }
    // The file is unbuffered, so a device error shows in this count rather than later at close.
    if (f.write(dados) != dados.size()) {
        erro = QStringLiteral("a gravação em %1 parou: %2").arg(caminho, f.errorString());
        return TResultadoImpressao::riFalhou;
    }
    return TResultadoImpressao::riEnviado;
}

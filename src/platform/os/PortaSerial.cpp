/*
 * Drives a serial port: resolves its name, opens it, sets speed, framing and flow control, and
 * then writes and reads bytes under time limits. Abrir must succeed before Escrever or LerAte,
 * which throw on a closed port. The descriptor is non-blocking, so reads and writes return at once
 * and the waiting is done by poll, measured against a clock. Failures are raised as Excecao with
 * the errno turned into the operator's language.
 */
#include "platform/os/PortaSerial.h"

#include "platform/os/Dispositivos.h"

#include "platform/base/Excecao.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
// B0 marks a speed that is not supported. As a real termios output speed it means hanging up the
// line, so it must not reach cfsetospeed.
speed_t Velocidade(int bps) {
    switch (bps) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

// The system's reason in the operator's words (the C library speaks English).
QString TextoDoErro(int erro) {
    switch (erro) {
    case ENOENT: return QString::fromUtf8("a porta não existe neste computador");
    case EACCES:
    case EPERM: return QString::fromUtf8("sem permissão para usar a porta (o usuário precisa do grupo dialout)");
    case EBUSY: return QString::fromUtf8("a porta está em uso por outro programa");
    case ENODEV:
    case ENXIO:
    case EIO: return QString::fromUtf8("o aparelho não responde (desligado ou desconectado)");
    case ENOTTY: return QString::fromUtf8("o arquivo não é uma porta serial");
    // Any other errno is shown by its number.
    default: return QString::fromUtf8("erro %1 do sistema").arg(erro);
    }
}
}  // namespace

QString CaminhoDaPortaSerial(const QString& porta) {
    // COM1 and the bare device names are this computer's devices.
    QString nome = CaminhoDaPorta(porta);
    // A Windows name that names no port (COM0, COMX).
    if (nome.isEmpty() || nome.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) return {};
    // CaminhoDaPorta adds /dev/ to the name shapes it knows; another bare name, such as "serial0",
    // gets it here.
    if (!nome.startsWith(QLatin1Char('/'))) nome = QStringLiteral("/dev/") + nome;
    const QString limpo = QFileInfo(nome).absoluteFilePath();
    // "/tmp/x" fails the prefix. "/dev/../etc/x" is refused whether or not the path was
    // normalised: by the prefix if it was, by the "/../" test if not.
    if (!limpo.startsWith(QLatin1String("/dev/")) || limpo.contains(QLatin1String("/../"))) return {};
    return limpo;
}

bool AplicarConfigSerial(const TConfigPortaSerial& config, termios& t) {
    const speed_t v = Velocidade(config.Velocidade);
    // An unsupported speed leaves `t` untouched. Otherwise cfmakeraw runs first, because it sets 8
    // data bits and no parity and would undo the framing chosen below.
    if (v == B0) return false;
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, v);
    ::cfsetospeed(&t, v);
    // CLOCAL ignores the carrier line, which a simple cable may not connect; CREAD turns the
    // receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~CSIZE;
    switch (config.BitsDeDados) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
    }
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    // PARODD picks odd over even. With CMSPAR the parity bit is fixed instead: always 1 (mark)
    // with PARODD, always 0 (space) without it.
    switch (config.Paridade) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag |= PARENB; break;
    case 3: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 4: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    // termios has one or two stop bits; one and a half goes out as two.
    if (config.BitsDeParada > 0) t.c_cflag |= CSTOPB;
    else t.c_cflag &= ~CSTOPB;
    // cfmakeraw does not clear RTS/CTS, and a port can keep the settings of its last user, so flow
    // control is cleared before the configured kind is turned on.
    t.c_cflag &= ~CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (config.ControleDeFluxo == 1) t.c_iflag |= IXON | IXOFF;
    if (config.ControleDeFluxo == 2) t.c_cflag |= CRTSCTS;
    // DTR/DSR: termios has no DSR flow control; DTR stays raised while the
    // port is open, which is what such a device waits for.
    t.c_cc[VMIN] = 0;
    // With VMIN and VTIME both 0, read returns what is there without waiting; LerAte does the
    // waiting with poll.
    t.c_cc[VTIME] = 0;
    return true;
}

TPortaSerial::TPortaSerial(TConfigPortaSerial config) : m_config(std::move(config)) {}

TPortaSerial::~TPortaSerial() { Fechar(); }

void TPortaSerial::Abrir() {
    // Calling Abrir on an open port reopens it, without leaking the old descriptor.
    Fechar();
    m_caminho = CaminhoDaPortaSerial(m_config.Porta);
    if (m_caminho.isEmpty())
        throw Excecao(QString::fromUtf8("A porta serial \"%1\" não é uma porta deste computador.").arg(m_config.Porta));
    // O_NOCTTY keeps the port from becoming the process's controlling terminal. O_NONBLOCK keeps
    // the open from waiting for a carrier, and gives the EAGAIN on which the loops below rely.
    m_fd = ::open(m_caminho.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        // Saved at once, since building the message could change errno.
        const int erro = errno;
        throw Excecao(QString::fromUtf8("A porta serial %1 não abriu: %2.").arg(m_caminho, TextoDoErro(erro)));
    }
    try {
        Configurar();
    } catch (...) {
        // A port that opened but refused its settings is closed again, so Aberta() does not report
        // it as usable.
        Fechar();
        throw;
    }
}

void TPortaSerial::Configurar() {
    // Checked first so that the message can name the speed; AplicarConfigSerial, which refuses the
    // same speeds, then has nothing to report.
    if (Velocidade(m_config.Velocidade) == B0)
        throw Excecao(QString::fromUtf8("A velocidade de %1 bps não é aceita pela porta serial deste computador.")
                          .arg(m_config.Velocidade));
    termios t{};
    if (::tcgetattr(m_fd, &t) != 0)
        throw Excecao(QString::fromUtf8("A porta serial %1 não aceitou a configuração: %2.").arg(m_caminho, TextoDoErro(errno)));
    AplicarConfigSerial(m_config, t);
    if (::tcsetattr(m_fd, TCSANOW, &t) != 0)
        throw Excecao(QString::fromUtf8("A porta serial %1 não aceitou a configuração: %2.").arg(m_caminho, TextoDoErro(errno)));
}

void TPortaSerial::Fechar() {
    if (m_fd >= 0) ::close(m_fd);
    // Marks the port closed, so a repeated call, as from Abrir or the destructor, does not close a
    // descriptor number that may have been reused.
    m_fd = -1;
}

void TPortaSerial::DescartarEntrada() {
    // Only received bytes are dropped; output still queued goes on being sent.
    if (m_fd >= 0) ::tcflush(m_fd, TCIFLUSH);
}

void TPortaSerial::Escrever(const QByteArray& bytes) {
    if (m_fd < 0) throw Excecao(QString::fromUtf8("A porta serial não está aberta."));
    qsizetype feito = 0;
    QElapsedTimer relogio;
    relogio.start();
    while (feito < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n > 0) {
            feito += n;
            continue;
        }
        // EAGAIN means the output queue is full and EINTR that a signal came in; both are tried
        // again.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw Excecao(QString::fromUtf8("A porta serial %1 não enviou: %2.").arg(m_caminho, TextoDoErro(errno)));
        // The two seconds run from the start of the call but are looked at only when a write takes
        // nothing. The 50 ms poll below brings the loop back here to check them.
        if (relogio.elapsed() > 2000)
            throw Excecao(QString::fromUtf8("A porta serial %1 não enviou: o aparelho não recebe.").arg(m_caminho));
        pollfd p{m_fd, POLLOUT, 0};
        ::poll(&p, 1, 50);
    }
}

// `ms` covers the whole read, not each byte. The result includes `fim` when it came; after a
// time-out it holds the partial data or nothing, so the caller must check the last byte.
QByteArray TPortaSerial::LerAte(char fim, int ms) {
    if (m_fd < 0) throw Excecao(QString::fromUtf8("A porta serial não está aberta."));
    QByteArray lido;
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        // With `ms` at 500 and 120 ms gone, poll waits at most 380.
        const qint64 resta = ms - relogio.elapsed();
        if (resta <= 0) return lido;
        pollfd p{m_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(resta));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0)
            throw Excecao(QString::fromUtf8("A porta serial %1 não leu: %2.").arg(m_caminho, TextoDoErro(errno)));
        if (r == 0) return lido;
        char bloco[256];
        const ssize_t n = ::read(m_fd, bloco, sizeof bloco);
        // Nothing was there after all, or a signal came in: the time left is worked out again.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n < 0)
            throw Excecao(QString::fromUtf8("A porta serial %1 não leu: %2.").arg(m_caminho, TextoDoErro(errno)));
        if (n == 0) {
            // The other end hung up (a pseudo-terminal without its master): nothing more comes.
            if (p.revents & POLLHUP) return lido;
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) {
            lido.append(bloco[i]);
            if (bloco[i] == fim) return lido;
        }
    }
}

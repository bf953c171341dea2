#include "SmtpSimulado.h"

#include "support/EscutaLocal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

QString TSmtpSimulado::TMensagem::Assunto() const {
    for (const QByteArray& l : dados.split('\n')) {
        if (!l.startsWith("Subject:")) continue;
        QByteArray v = l.mid(8).trimmed();
        if (v.startsWith("=?UTF-8?B?") && v.endsWith("?=")) return QString::fromUtf8(QByteArray::fromBase64(v.mid(10, v.size() - 12)));
        return QString::fromUtf8(v);
    }
    return {};
}

TSmtpSimulado::TSmtpSimulado() {
    m_socket = AbrirEscutaLocal(4, m_porta);
    m_thread = std::thread([this] { Laco(); });
}

TSmtpSimulado::~TSmtpSimulado() {
    m_parar = true;
    if (m_thread.joinable()) m_thread.join();
    ::close(m_socket);
}

QList<TSmtpSimulado::TMensagem> TSmtpSimulado::Mensagens() const {
    std::lock_guard l(m_trava);
    return m_mensagens;
}

void TSmtpSimulado::Laco() {
    AtenderAteParar(m_socket, m_parar, [this](int c) { Atender(c); });
}

void TSmtpSimulado::Atender(int fd) {
    auto enviar = [&](const QByteArray& l) { ::send(fd, l.constData(), static_cast<size_t>(l.size()), MSG_NOSIGNAL); };
    QByteArray buffer;
    auto linha = [&](QByteArray& saida) {
        for (;;) {
            const qsizetype i = buffer.indexOf("\r\n");
            if (i >= 0) {
                saida = buffer.left(i);
                buffer.remove(0, i + 2);
                return true;
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0 || m_parar) return false;
            char b[4096];
            const ssize_t n = ::recv(fd, b, sizeof b, 0);
            if (n <= 0) return false;
            buffer.append(b, n);
        }
    };
    TMensagem m;
    enviar("220 sink ESMTP\r\n");
    QByteArray l;
    while (linha(l)) {
        const QByteArray cmd = l.left(4).toUpper();
        if (cmd == "EHLO" || cmd == "HELO") {
            enviar("250-sink\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n");
        } else if (l.toUpper().startsWith("AUTH PLAIN")) {
            QByteArray b64 = l.mid(10).trimmed();
            if (b64.isEmpty()) {
                enviar("334 \r\n");
                if (!linha(b64)) return;
            }
            const QList<QByteArray> partes = QByteArray::fromBase64(b64).split('\0');
            if (partes.size() >= 3) {
                m.usuario = QString::fromUtf8(partes[1]);
                m.senha = QString::fromUtf8(partes[2]);
            }
            enviar(m_recusar ? "535 5.7.8 Username and Password not accepted\r\n" : "235 2.7.0 Accepted\r\n");
        } else if (l.toUpper().startsWith("AUTH LOGIN")) {
            QByteArray u, s;
            enviar("334 VXNlcm5hbWU6\r\n");
            if (!linha(u)) return;
            enviar("334 UGFzc3dvcmQ6\r\n");
            if (!linha(s)) return;
            m.usuario = QString::fromUtf8(QByteArray::fromBase64(u));
            m.senha = QString::fromUtf8(QByteArray::fromBase64(s));
            enviar(m_recusar ? "535 5.7.8 Username and Password not accepted\r\n" : "235 2.7.0 Accepted\r\n");
        } else if (l.toUpper().startsWith("MAIL FROM:")) {
            m.de = QString::fromUtf8(l.mid(10)).remove('<').remove('>').trimmed();
            enviar("250 OK\r\n");
        } else if (l.toUpper().startsWith("RCPT TO:")) {
            m.para << QString::fromUtf8(l.mid(8)).remove('<').remove('>').trimmed();
            enviar("250 OK\r\n");
        } else if (cmd == "DATA") {
            enviar("354 go ahead\r\n");
            QByteArray d;
            while (linha(d) && d != ".") m.dados += d + "\r\n";
            {
                std::lock_guard t(m_trava);
                m_mensagens << m;
            }
            m.para.clear();
            enviar("250 OK queued\r\n");
        } else if (cmd == "QUIT") {
            enviar("221 bye\r\n");
            return;
        } else {
            enviar("250 OK\r\n");
        }
    }
}

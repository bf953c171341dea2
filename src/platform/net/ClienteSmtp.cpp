/*
 * Sends one message in a single blocking libcurl transfer: connection options, envelope
 * recipients, headers, then a MIME body with the text first and the attachments after it. A debug
 * callback keeps the server's latest reply, which is added to the error text when the transfer
 * fails. The lists and the MIME tree are lent to the handle, so they are released only after the
 * transfer ends.
 */
#include "platform/net/ClienteSmtp.h"
#include "platform/net/BibliotecaCurl.h"
#include "platform/net/ErroCurl.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

namespace {
struct TLeitura {
    QByteArray dados;
    qsizetype pos = 0;
};
size_t Ler(char* p, size_t t, size_t n, void* u) {
    auto* l = static_cast<TLeitura*>(u);
    const qsizetype k = qMin<qsizetype>(static_cast<qsizetype>(t * n), l->dados.size() - l->pos);
    memcpy(p, l->dados.constData() + l->pos, static_cast<size_t>(k));
    l->pos += k;
    return static_cast<size_t>(k);
}
// The server's last reply line, so the error names what the server said.
int Depurar(CURL*, curl_infotype tipo, char* dados, size_t n, void* u) {
    // Called for each piece of traffic; every reply line overwrites the one before, so the last
    // one stays. The data has no terminating zero, hence the explicit size.
    if (tipo == CURLINFO_HEADER_IN) *static_cast<QByteArray*>(u) = QByteArray(dados, static_cast<qsizetype>(n)).trimmed();
    return 0;
}
QByteArray Cabecalho(const QString& t) {
    // An encoded word keeps accented text within ASCII headers: "Olá" becomes
    // "=?UTF-8?B?T2zDoQ==?=". A line break in the text is encoded too, so it cannot start another
    // header.
    return "=?UTF-8?B?" + t.toUtf8().toBase64() + "?=";
}
}  // namespace

namespace ClienteSmtp {

bool Enviar(const TContaSmtp& conta, const TMensagemEmail& email, QString* erro) {
    QString semBiblioteca;
    const TBibliotecaCurl* f = BibliotecaCurl(&semBiblioteca);
    if (!f) {
        if (erro) *erro = semBiblioteca;
        return false;
    }
    CURL* c = f->easy_init();
    // SSL encrypts from the first byte through smtps. STARTTLS begins as plain smtp and is raised
    // to TLS below.
    const bool ssl = conta.seguranca == TContaSmtp::Seguranca::SSL;
    const QByteArray url = ((ssl ? "smtps://" : "smtp://") + conta.host.trimmed() + ':' + conta.porta.trimmed()).toUtf8();
    const QByteArray usuario = conta.usuario.toUtf8(), senha = conta.senha.toUtf8(),
                     de = ('<' + email.remetente + '>').toUtf8(), cas = conta.arquivoCAs.toUtf8();
    f->easy_setopt(c, CURLOPT_URL, url.constData());
    f->easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    f->easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    f->easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    // `CURLUSESSL_ALL` makes the transfer fail when the server will not start TLS, instead of
    // going on in clear text with the password.
    if (conta.seguranca == TContaSmtp::Seguranca::STARTTLS) f->easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!cas.isEmpty()) f->easy_setopt(c, CURLOPT_CAINFO, cas.constData());
    // The limit covers the whole transfer, connection and upload of attachments included, so large
    // files need a larger value.
    f->easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(conta.limiteMs));
    // Keeps libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    f->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    f->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_slist* rcpt = nullptr;
    QList<QByteArray> destinos;
    for (const QString& p : email.para) destinos << ('<' + p.trimmed() + '>').toUtf8();
    for (const QByteArray& d : destinos) rcpt = f->slist_append(rcpt, d.constData());
    // libcurl keeps the pointer and does not copy the list, so `rcpt` must stay alive until the
    // transfer is over.
    f->easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);

    // The message: headers, then a MIME body (text and attachments).
    QByteArray cab = "Date: " + QLocale::c().toString(QDateTime::currentDateTime(), "ddd, dd MMM yyyy HH:mm:ss t").toUtf8() +
                     "\r\nFrom: " + Cabecalho(email.nomeRemetente) + " <" + email.remetente.toUtf8() + ">\r\nTo: " +
                     email.para.join(", ").toUtf8() + "\r\nSubject: " + Cabecalho(email.assunto) +
                     "\r\nMessage-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@quintavera>\r\n";
    // Asks for the read receipt to be sent to the sender's own address.
    if (email.confirmarLeitura) cab += "Disposition-Notification-To: " + email.remetente.toUtf8() + "\r\n";
    curl_slist* cabecalhos = nullptr;
    // Splitting at "\n" and trimming drops the "\r" and the empty tail; libcurl puts the line
    // endings back when it sends.
    for (const QByteArray& l : cab.split('\n'))
        if (!l.trimmed().isEmpty()) cabecalhos = f->slist_append(cabecalhos, l.trimmed().constData());
    f->easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos);
    curl_mime* mime = f->mime_init(c);
    curl_mimepart* texto = f->mime_addpart(mime);
    const QByteArray corpo = email.corpo.toUtf8();
    f->mime_data(texto, corpo.constData(), static_cast<size_t>(corpo.size()));
    f->mime_type(texto, email.html ? "text/html; charset=utf-8" : "text/plain; charset=utf-8");
    // Quoted-printable keeps accented text in 7-bit characters and breaks long lines, which SMTP
    // limits.
    f->mime_encoder(texto, "quoted-printable");
    QList<QByteArray> nomes;
    for (const QString& a : email.anexos) {
        curl_mimepart* p = f->mime_addpart(mime);
        nomes << QFile::encodeName(a);
        f->mime_filedata(p, nomes.last().constData());
        f->mime_encoder(p, "base64");
        // A quote in a file name would end the quoted value early, so it becomes "_":
        // `nota"1".pdf` is announced as `nota_1_.pdf`.
        if (email.anexosEmLinha) {
            // A disposition of our own replaces the library's "attachment".
            const QByteArray disposicao =
                "Content-Disposition: inline; filename=\"" + QFileInfo(a).fileName().toUtf8().replace('"', '_') + '"';
            // The final 1 hands the list to the part, so `mime_free` releases it along with the
            // tree.
            f->mime_headers(p, f->slist_append(nullptr, disposicao.constData()), 1);
            if (a.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) f->mime_type(p, "application/pdf");
        }
    }
    f->easy_setopt(c, CURLOPT_MIMEPOST, mime);
    QByteArray ultimaResposta;
    f->easy_setopt(c, CURLOPT_DEBUGFUNCTION, Depurar);
    f->easy_setopt(c, CURLOPT_DEBUGDATA, &ultimaResposta);
    // The debug callback runs only in verbose mode; with it set, the trace goes there and not to
    // stderr.
    f->easy_setopt(c, CURLOPT_VERBOSE, 1L);
    const CURLcode r = f->easy_perform(c);
    // Built while the handle is still alive, since the response code is read from it. A refused
    // login reads as the reason with "(código 67)", then "(SMTP 535)" if that was the reply code,
    // then the server's line.
    if (r != CURLE_OK && erro) {
        char detalhe[CURL_ERROR_SIZE] = {0};
        *erro = TextoDoErroCurl(r);
        long resposta = 0;
        f->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &resposta);
        if (resposta) *erro += QStringLiteral(" (SMTP %1)").arg(resposta);
        if (!ultimaResposta.isEmpty()) *erro += QStringLiteral(": ") + QString::fromUtf8(ultimaResposta);
        Q_UNUSED(detalhe);
    }
    f->mime_free(mime);
    f->slist_free_all(cabecalhos);
    f->slist_free_all(rcpt);
    f->easy_cleanup(c);
    return r == CURLE_OK;
}
}  // namespace ClienteSmtp

/*
 * Runs one HTTP request through libcurl and blocks until it ends. The address and the library are
 * checked first, the request's fields become handle options, and `Receber` gathers the body under
 * a size limit. Failures come back in the reply as a text and a class name, with `Status` 0, so a
 * nonzero `Status` means the exchange completed.
 */
#include "platform/net/PedidoHttp.h"
#include "platform/net/BibliotecaCurl.h"
#include "platform/net/ErroCurl.h"


namespace {
// Shared between the transfer and its callback; `corpo` points into the reply being built, and a
// limit of 0 or less means no limit.
struct TRecepcao {
    QByteArray* corpo;
    qint64 limite;
    bool grandeDemais = false;
};

size_t Receber(char* p, size_t t, size_t n, void* dados) {
    auto* r = static_cast<TRecepcao*>(dados);
    // Tested before appending, so the body never passes the limit: with a limit of 1000 and 900
    // bytes held, a piece of 100 fits and one of 200 stops the transfer.
    if (r->limite > 0 && r->corpo->size() + static_cast<qint64>(t * n) > r->limite) {
        r->grandeDemais = true;
        return 0;  // libcurl stops with a write error
    }
    r->corpo->append(p, static_cast<qsizetype>(t * n));
    return t * n;
}

bool EnderecoAceito(const QUrl& u) {
    const QString esquema = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() && (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}
}  // namespace

TRespostaHttp ExecutarPedidoCurl(const TPedidoHttp& p) {
    TRespostaHttp r;
    if (!EnderecoAceito(p.Url)) {
        r.ErroDeRede = QStringLiteral("endereço inválido");
        r.ClasseDoErro = QStringLiteral("EEnderecoInvalido");
        return r;
    }
    // On failure the operator's text lands directly in the reply; only the class is left to fill
    // in.
    const TBibliotecaCurl* f = BibliotecaCurl(&r.ErroDeRede);
    if (!f) {
        r.ClasseDoErro = QStringLiteral("EBibliotecaAusente");
        return r;
    }
    CURL* c = f->easy_init();
    curl_slist* cab = nullptr;
    for (const auto& h : p.Cabecalhos) cab = f->slist_append(cab, (h.first + ": " + h.second).constData());
    // Without this libcurl would announce "Expect: 100-continue" and wait on bodies.
    cab = f->slist_append(cab, "Expect:");
    // A header with nothing after its colon, like the "Expect:" above, tells libcurl to leave that
    // header out.
    const QByteArray url = p.Url.toString(QUrl::FullyEncoded).toUtf8(), cas = p.ArquivoCAs.toUtf8();
    TRecepcao recepcao{&r.Corpo, p.LimiteBytes};
    f->easy_setopt(c, CURLOPT_URL, url.constData());
    // Sets only the verb on the request line; the options below decide whether a body goes with
    // it.
    f->easy_setopt(c, CURLOPT_CUSTOMREQUEST, p.Metodo.constData());
    // A DELETE without a body sends none. Other verbs take the body path even when it is empty.
    if (p.Metodo == "GET") f->easy_setopt(c, CURLOPT_HTTPGET, 1L);
    else if (p.Metodo != "DELETE" || !p.Corpo.isEmpty()) {
        // libcurl does not copy this body, so `p.Corpo` must stay unchanged until the transfer
        // ends. The explicit size lets it hold zero bytes.
        f->easy_setopt(c, CURLOPT_POSTFIELDS, p.Corpo.constData());
        f->easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(p.Corpo.size()));
    }
    f->easy_setopt(c, CURLOPT_HTTPHEADER, cab);
    f->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    f->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // above.
    f->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Sets the lowest version accepted, so a later one can still be negotiated.
    if (p.SoTls12) f->easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!cas.isEmpty()) f->easy_setopt(c, CURLOPT_CAINFO, cas.constData());
    curl_blob blob{const_cast<char*>(p.CertificadoPfx.constData()), static_cast<size_t>(p.CertificadoPfx.size()),
                   CURL_BLOB_COPY};
    // The PFX goes from memory, without a file, and takes precedence: the PEM paths are used only
    // when it is empty.
    if (!p.CertificadoPfx.isEmpty()) {
        f->easy_setopt(c, CURLOPT_SSLCERT_BLOB, &blob);
        f->easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
        f->easy_setopt(c, CURLOPT_KEYPASSWD, p.SenhaPfx.constData());
    }
    const QByteArray certPem = p.ArquivoCertificadoPem.toUtf8(), chavePem = p.ArquivoChavePem.toUtf8();
    if (p.CertificadoPfx.isEmpty() && !certPem.isEmpty()) {
        f->easy_setopt(c, CURLOPT_SSLCERT, certPem.constData());
        f->easy_setopt(c, CURLOPT_SSLCERTTYPE, "PEM");
        if (!chavePem.isEmpty()) f->easy_setopt(c, CURLOPT_SSLKEY, chavePem.constData());
    }
    // Without this a 3xx reply is returned as it came. With it, at most five hops are followed,
    // each to https only.
    if (p.SeguirRedirecionamentos) {
        f->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        f->easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
        f->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    }
    f->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    f->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(p.EsperaConexaoMs));
    // This clock includes the connection, so the two waits are added: 10000 and 30000 ms give
    // 40000 ms in all.
    f->easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(p.EsperaConexaoMs + p.EsperaLeituraMs));
    f->easy_setopt(c, CURLOPT_WRITEFUNCTION, Receber);
    f->easy_setopt(c, CURLOPT_WRITEDATA, &recepcao);
    const CURLcode e = f->easy_perform(c);
    long http = 0;
    f->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &http);
    f->slist_free_all(cab);
    f->easy_cleanup(c);
    r.Status = static_cast<int>(http);
    // Tested first because the refusal in `Receber` reaches here as a write error, which would
    // hide the real cause. The partial body is dropped.
    if (recepcao.grandeDemais) {
        r.ErroDeRede = QStringLiteral("resposta maior que %1 bytes").arg(p.LimiteBytes);
        r.ClasseDoErro = QStringLiteral("ERespostaGrande");
        r.Corpo.clear();
    } else if (e == CURLE_OPERATION_TIMEDOUT) {
        r.ErroDeRede = QStringLiteral("sem resposta em %1 ms").arg(p.EsperaConexaoMs + p.EsperaLeituraMs);
        r.ClasseDoErro = QStringLiteral("ETempoEsgotado");
    } else if (e != CURLE_OK) {
        r.ErroDeRede = TextoDoErroCurl(e);
        // Puts the number in the class, so a refused connection is "ECurl7".
        r.ClasseDoErro = QStringLiteral("ECurl%1").arg(static_cast<int>(e));
    }
    // Headers may have arrived before the failure, so a 200 already read is cleared.
    if (!r.ErroDeRede.isEmpty()) r.Status = 0;
    return r;
}

/*
 * Resolves an institution code and an environment to the addresses and token method that a PIX
 * client needs. Endereco copies the matching row of a constant table, then may replace its
 * addresses with those of a local simulator. DefinirHomologacaoLocal sets that simulator in state
 * kept for the whole process, so it affects the lookups made after it and not results already
 * returned.
 */
#include "checkout/ProvedoresPix.h"

#include "platform/net/PedidoHttp.h"

#include <QUrl>

namespace {
// One table row. `base` and `token` are indexed alike, 0 for production and 1 for homologation, so
// a new row must keep that order or it would send test traffic to production. An empty string in
// `token` marks a row with no token address.
struct TLinhaProvedor {
    int codigo;
    const char* base[2];   // production, homologation
    const char* token[2];
    TAutenticacaoPix autenticacao;
    const char* chaveApp;
};

// Shared by every row: Endereco fills it in even where the token is fixed.
constexpr const char* kEscopo = "cob.write cob.read pix.write pix.read";

// Addresses as each institution publishes them for its standard PIX API
// (developer portals, 2026); confirm them against the portal before a
// release that changes them.
const TLinhaProvedor kProvedores[] = {
    {0, {"https://api.bb.com.br/pix/v2", "https://api.hm.bb.com.br/pix/v2"},
     {"https://oauth.bb.com.br/oauth/token", "https://oauth.hm.bb.com.br/oauth/token"}, TAutenticacaoPix::OAuthBasico, "gw-dev-app-key"},
    {1, {"https://pix.api.efipay.com.br/v2", "https://pix-h.api.efipay.com.br/v2"},
     {"https://pix.api.efipay.com.br/oauth/token", "https://pix-h.api.efipay.com.br/oauth/token"}, TAutenticacaoPix::OAuthBasico, ""},
    {2, {"https://trust-pix.santander.com.br/api/v1", "https://trust-pix-h.santander.com.br/api/v1"},
     {"https://trust-pix.santander.com.br/oauth/token", "https://trust-pix-h.santander.com.br/oauth/token"}, TAutenticacaoPix::OAuthBasico, ""},
    {3, {"https://api.sicoob.com.br/pix/api/v2", "https://sandbox.sicoob.com.br/sicoob/sandbox/pix/api/v2"},
     {"https://auth.sicoob.com.br/auth/realms/cooperado/protocol/openid-connect/token",
      "https://auth.sicoob.com.br/auth/realms/cooperado/protocol/openid-connect/token"},
     TAutenticacaoPix::OAuthCliente, ""},
    {4, {"https://qrpix.bradesco.com.br/v2", "https://qrpix-h.bradesco.com.br/v2"},
     {"https://qrpix.bradesco.com.br/oauth/token", "https://qrpix-h.bradesco.com.br/oauth/token"}, TAutenticacaoPix::OAuthBasico, ""},
    // Production only, whatever the settings say: the institution has no
    // homologation for PIX (the configuration refuses the test environment).
    {6, {"https://api.mercadopago.com", "https://api.mercadopago.com"}, {"", ""}, TAutenticacaoPix::TokenFixo, ""},
    {7, {"https://secure.api.itau/pix_recebimentos/v2", "https://devportal.itau.com.br/sandboxapi/pix_recebimentos_ext_v2/v2"},
     {"https://sts.itau.com.br/api/oauth/token", "https://devportal.itau.com.br/api/jwt"}, TAutenticacaoPix::OAuthBasico, ""},
    {8, {"https://api-pix.sicredi.com.br/api/v2", "https://api-pix-h.sicredi.com.br/api/v2"},
     {"https://api-pix.sicredi.com.br/oauth/token", "https://api-pix-h.sicredi.com.br/oauth/token"}, TAutenticacaoPix::OAuthBasico, ""},
    {9, {"https://cdpj.partners.bancointer.com.br/pix/v2", "https://cdpj-sandbox.partners.uatinter.co/pix/v2"},
     {"https://cdpj.partners.bancointer.com.br/oauth/v2/token", "https://cdpj-sandbox.partners.uatinter.co/oauth/v2/token"},
     TAutenticacaoPix::OAuthBasico, ""},
    {10, {"https://baas-api.c6bank.info/v2/pix", "https://baas-api-sandbox.c6bank.info/v2/pix"},
     {"https://baas-api.c6bank.info/v1/auth/", "https://baas-api-sandbox.c6bank.info/v1/auth/"}, TAutenticacaoPix::OAuthBasico, ""},
    {11, {"https://api.banrisul.com.br/pix/api/v2", "https://api-h.banrisul.com.br/pix/api/v2"},
     {"https://api.banrisul.com.br/auth/oauth/v2/token", "https://api-h.banrisul.com.br/auth/oauth/v2/token"}, TAutenticacaoPix::OAuthBasico, ""},
    {12, {"https://pix.ailos.coop.br/api/v1", "https://pix-hml.ailos.coop.br/api/v1"},
     {"https://pix.ailos.coop.br/api/v1/token", "https://pix-hml.ailos.coop.br/api/v1/token"}, TAutenticacaoPix::OAuthBasico, ""},
    {13, {"https://secure.api.pagseguro.com/instant-payments", "https://secure.sandbox.api.pagseguro.com/instant-payments"},
     {"https://secure.api.pagseguro.com/pix/oauth2", "https://secure.sandbox.api.pagseguro.com/pix/oauth2"}, TAutenticacaoPix::OAuthBasico, ""},
    {14, {"https://api.cielo.com.br/pix/v2", "https://api-sandbox.cielo.com.br/pix/v2"},
     {"https://api.cielo.com.br/oauth/token", "https://api-sandbox.cielo.com.br/oauth/token"}, TAutenticacaoPix::OAuthBasico, ""},
    {15, {"https://api.shipay.com.br", "https://api-staging.shipay.com.br"}, {"", ""}, TAutenticacaoPix::TokenFixo, ""},
};

// The simulator's setting. An empty `base` means none is set, and Endereco tests that field alone.
struct TLocal {
    QString base, token, cas;
};
// The static is created on first use and shared by both functions of the namespace below.
// Returning a reference lets DefinirHomologacaoLocal assign to it directly.
TLocal& Local() {
    static TLocal l;
    return l;
}
}  // namespace

namespace ProvedoresPix {
TEnderecoPix Endereco(int codigo, bool producao) {
    // Conhecido starts false and turns true on a match. Code 5 has no row, so it comes back with
    // empty addresses and Conhecido false; the caller has to test that flag before using them.
    TEnderecoPix e;
    for (const TLinhaProvedor& l : kProvedores) {
        // The search goes on after a match, so codes must stay unique: with two rows of the same
        // code, the later one would overwrite the earlier.
        if (l.codigo != codigo) continue;
        const int i = producao ? 0 : 1;
        e.Base = QLatin1String(l.base[i]);
        e.UrlToken = QLatin1String(l.token[i]);
        e.Escopo = QLatin1String(kEscopo);
        e.Autenticacao = l.autenticacao;
        e.ParametroChaveApp = QLatin1String(l.chaveApp);
        e.Conhecido = true;
    }
    // Code 6 is excluded because both its columns hold the production address, so asking for
    // homologation still yields production. An unknown code stays unknown even with a simulator
    // set.
    if (e.Conhecido && !producao && codigo != 6 && !Local().base.isEmpty()) {
        // Only the addresses and the CA file change. Scope, authentication type and application
        // key parameter stay those of the institution's row, so each one is simulated with its own
        // way of authenticating.
        e.Base = Local().base;
        e.UrlToken = Local().token;
        e.ArquivoCAs = Local().cas;
    }
    return e;
}

bool DefinirHomologacaoLocal(const QString& base, const QString& arquivoCAs) {
    // Clearing empties all three strings together, so no token address or CA file outlives its
    // base, and Endereco goes back to the table.
    if (base.isEmpty()) {
        Local() = {};
        return true;
    }
    // Strict mode makes a malformed address invalid, where the tolerant default would try to
    // correct it.
    const QUrl url(base, QUrl::StrictMode);
    // Returns before Local() is assigned, so a refused address leaves the previous setting in
    // force.
    if (!EnderecoHttpsLocal(url)) return false;
    QUrl token = url;
    // Replaces the whole path and keeps scheme, host and port: port 8443 with path /api/v2 becomes
    // port 8443 with path /oauth/token.
    token.setPath(QStringLiteral("/oauth/token"));
    Local() = {base, token.toString(), arquivoCAs};
    return true;
}
}  // namespace ProvedoresPix

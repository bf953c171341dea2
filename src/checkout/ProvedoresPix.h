#pragma once
// Where each PIX institution keeps the standard PIX API and how its access
// token is obtained, as data: one row per institution code (the code of
// EMPRESA.API_PIX_BANCO and PIX_PSP_CONFIG). The charge, query and refund
// requests are the same for all (the central bank's API); what differs is
// the address, the token's address and scopes, whether the token comes
// from OAuth client credentials or is fixed, and extra parameters.
#include <QString>

enum class TAutenticacaoPix {
    OAuthBasico,   // client id and secret in Basic, grant client_credentials
    OAuthCliente,  // only the client id in the body (mutual TLS identifies the shop)
    TokenFixo,     // the access token of the settings is the bearer
};

struct TEnderecoPix {
    QString Base, UrlToken, Escopo;
    TAutenticacaoPix Autenticacao = TAutenticacaoPix::OAuthBasico;
    QString ParametroChaveApp;  // query parameter carrying the application key, when the institution asks one
    QString ArquivoCAs;         // empty: the system's CAs
    bool Conhecido = false;
};

namespace ProvedoresPix {
// The institution's addresses in production or in homologation. In
// homologation a provider simulated on this computer replaces every one of
// them when set (DefinirHomologacaoLocal).
TEnderecoPix Endereco(int codigo, bool producao);
// Points homologation at a provider on loopback ("https://127.0.0.1:port/api/v2",
// its token at "/oauth/token" of the same host); anything but a loopback
// https address is refused (false). An empty base removes it.
bool DefinirHomologacaoLocal(const QString& base, const QString& arquivoCAs);
}  // namespace ProvedoresPix

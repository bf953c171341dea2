#pragma once
// The credentials of the PIX institutions (PIX_PSP_CONFIG, one row per
// institution, shared by every company): which fields each institution uses,
// reading them (secrets opened from their protected form) and saving a row
// (secrets protected again).
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TDados;

struct TCredenciaisPix {
    int codigo = 0;
    QString chavePix, clientId, clientSecret, accessToken, developerKey;
    QString arqPfx, senhaPfx, arqCertificado, arqChavePrivada;
    QString expiracaoSeg = QStringLiteral("3600");
};

// Fields an institution uses.
struct TCamposPix {
    bool chave = true, cliente = true, token = false, developerKey = false, certificado = true, expiracao = true;
    QString rotuloClientId = QStringLiteral("Client ID:"), rotuloSecret = QStringLiteral("Client Secret:"),
            rotuloToken = QStringLiteral("Access Token:");
};

class TPixPSP {
public:
    // The static PIX: a fixed QR code of the company's own key.
    static constexpr int kPixEstatico = 5;
    explicit TPixPSP(TDados& dados) : m_dados(dados) {}
    // Names of the sixteen institutions as the financial page lists them (index = code).
    static QStringList Nomes();
    // The institution's name as the table keeps it ("BANCO DO BRASIL").
    static QString NomePSP(int codigo);
    static TCamposPix Campos(int codigo);
    static QString Dica(int codigo);
    // Empty when the minimal credentials of the institution are present; otherwise what is missing.
    static QString FaltaNaConfiguracao(const TCredenciaisPix& c);

    TCredenciaisPix Carregar(int codigo);
    // The stored credentials of an institution: empty when the minimal ones
    // are there, otherwise what is missing.
    QString FaltaNoQueEstaGravado(int codigo) { return FaltaNaConfiguracao(Carregar(codigo)); }
    // Refuses, with nothing written, an expiry that is not 1 to 604800 seconds
    // and a field longer than its column.
    void Gravar(const TCredenciaisPix& c);
    // The expiry as kept (empty: 3600); nothing when it is not a whole number
    // of seconds from 1 to 7 days.
    static std::optional<int> ExpiracaoDigitada(const QString& texto);
    // Why the credentials cannot be kept (`protegido` gives a secret's stored
    // form); empty when they can.
    static QString RecusaAoGravar(const TCredenciaisPix& c, const std::function<QString(const QString&)>& protegido);

private:
    QString ChaveDaEmpresa(int codigo, const QString& daLinha);
    TDados& m_dados;
};

#pragma once
// The one place where the program talks to the company's PIX provider: it
// binds the provider the company chose (credentials of PIX_PSP_CONFIG, older
// company columns as fallback), checks that they are complete, creates an
// immediate charge, reads its status, refunds a received PIX, lists what the
// provider received, and after a cancelled sale offers to refund its PIX.
// The charge, query and refund never raise: failures come back as text.
#include "checkout/ClientePix.h"
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <memory>

class TDados;
struct TCredenciaisPix;
struct TLinhaPix;

class TDmPix {
public:
    explicit TDmPix(TDados& dados) : d(dados) {}

    int ExpiracaoSeg() const { return FExpiracaoSeg; }
    int BancoAtual() const { return FBancoAtual; }

    // Makes `banco` the provider of the next operations; raises on failure
    // ("API PIX %d nao suportada pelo fluxo dinamico." for the static key and
    // unknown codes; Mercado Pago refuses the test environment).
    void ConfigurarPSP(int banco);
    // True when `msg` is empty: the first missing item's message otherwise.
    bool ConfiguracaoValida(int banco, QString& msg);

    bool CriarCobranca(const Decimal& valor, const QString& descricao, const QString& nomeDevedor, const QString& docDevedor,
                       QString& txid, QString& brcode, QString& erro);
    // `brcode` receives the charge's copy-and-paste code (to show a pending charge again).
    bool ConsultarCobranca(const QString& txid, QString& status, QString& e2eid, QString& erro, QString* brcode = nullptr);
    bool EstornarPix(const QString& e2eid, const Decimal& valor, const QString& idDevolucao, QString& erro);
    // What the provider received from `de` 00:00 to the last second of `ate`: first page of up to 100.
    bool ConsultarRecebidos(const QDate& de, const QDate& ate, QList<TPixRecebido>& pix, QString& erro);

    static QString NomePSP(int banco);
    // The code of a stored provider name; the company's provider when none matches.
    int CodigoPSPPorNome(const QString& nome);
    // The company's provider (EMPRESA.API_PIX_BANCO; null 0).
    int BancoDaEmpresa();

    // After a cancelled sale: offers to refund its concluded PIX and does it.
    // Shows its own dialogs; never raises.
    void OferecerDevolucaoVenda(int venda);
    void MarcarPixDevolvido(int codigoPix);
    // Refunds a concluded row at its own provider ("DEV" + its code) and marks
    // it 'DEVOLVIDA'; false with the provider's refusal. Raises when the
    // provider cannot be configured.
    bool DevolverLinha(const TLinhaPix& linha, QString& erro);

    // The refund id of a PIX row: "DEV" + its code.
    static QString IdDevolucao(int codigoPix) { return QStringLiteral("DEV%1").arg(codigoPix); }

private:
    // ConfigurarPSP, answering the credentials it bound (read once for the check that follows).
    TCredenciaisPix Vincular(int banco);
    bool Configurado(QString& erro) const;
    TDados& d;
    int FBancoAtual = -1;
    int FExpiracaoSeg = 3600;
    QString m_chavePix;
    std::unique_ptr<TClientePix> m_cliente;
};

// The shared module (created on first use).
TDmPix& DmPix(TDados& dados);
void DescartarDmPix();

// Lines of the PIX module's own log ("LogPIX").
void GravarLogPix(const QString& texto);

// A cancelled sale's refund offer of the till goes to the module.
void InstalarDevolucaoPixDoCancelamento(TDados& dados);

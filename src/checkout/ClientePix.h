#pragma once
// One client of the standard PIX API of an institution: the access token
// (OAuth client credentials, kept until it expires on the program's clock, or
// a fixed token), immediate charges (create, read), the PIX received in a
// period and the refund of a received PIX, over verified TLS with the
// shop's client certificate when it has one. Answers are capped; every
// failure comes back as Portuguese text (the institution's problem title and
// detail when it gave them). Tokens and secrets are never logged.
#include "checkout/ProvedoresPix.h"
#include "platform/base/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct TConexaoPix {
    TEnderecoPix Endereco;
    QString ClientId, ClientSecret, TokenFixo, ChaveApp;
    QByteArray Pfx, SenhaPfx;          // PKCS#12 of the shop's certificate, when it has one
    QString CertificadoPem, ChavePem;  // or a PEM certificate and its key
};

struct TCobrancaPedida {
    Decimal Valor;
    QString Chave, Solicitacao, NomeDevedor, DocDevedor;
    int ExpiracaoSeg = 3600;
};

struct TEstadoCobranca {
    QString TxId, Status, BRCode, Location, E2EId;
};

struct TPixRecebido {
    QString E2EId, TxId, Pagador;
    Decimal Valor;
    QDateTime Horario;
};

class TClientePix {
public:
    explicit TClientePix(TConexaoPix conexao) : m_c(std::move(conexao)) {}
    // POST /cob (the institution chooses the txid).
    bool CriarCobranca(const TCobrancaPedida& pedido, TEstadoCobranca& cobranca, QString& erro);
    // GET /cob/{txid}; the end-to-end id of the first payment listed, when paid.
    bool ConsultarCobranca(const QString& txid, TEstadoCobranca& cobranca, QString& erro);
    // PUT /pix/{e2eid}/devolucao/{id}; `status` is the refund's status text.
    bool SolicitarDevolucao(const QString& e2eid, const QString& id, const Decimal& valor, QString& status, QString& erro);
    // GET /pix of a period, one page.
    bool ConsultarRecebidos(const QDateTime& inicio, const QDateTime& fim, int pagina, int porPagina, QList<TPixRecebido>& pix,
                            QString& erro);

    // The request body of a charge (exposed for its rules: debtor, text limits, amount).
    static QByteArray CorpoCobranca(const TCobrancaPedida& pedido);

private:
    struct TResposta {
        int Status = 0;
        QByteArray Corpo;
        QString Erro;  // network or token failure
    };
    bool Token(QString& erro);
    TResposta Pedir(const QByteArray& metodo, const QString& caminho, const QString& consulta, const QByteArray& corpo);
    void AplicarTls(struct TPedidoHttp& p) const;
    static QString Problema(const TResposta& r, const QString& padrao);
    TConexaoPix m_c;
    QString m_token;
    QDateTime m_tokenVale;
};

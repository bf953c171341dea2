#pragma once
// A PIX provider simulated on loopback: the central bank's standard PIX API
// (immediate charges, received PIX, refunds) behind OAuth client credentials
// and mutual TLS, as strict as a real provider where the program depends on
// it: no client certificate of the test CA, no handshake; a wrong client id
// or secret, 401; no bearer token, 401; a charge without key, with an amount
// not written "0.00", an expiry not positive, a payer text over 140
// characters or a debtor without a valid document and name, 400 with the
// API's problem body. Each charge answers its status queries from a script
// (default: ATIVA until paid or removed); answers can be held late or
// replaced by a raw body; every request is recorded.
#include "sim/https/ServicoHttpsDeTeste.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

class TPspSimulado : public TServicoHttpsDeTeste {
public:
    struct TCobranca {
        QString txid, status = QStringLiteral("ATIVA"), e2eid, chave, valor, solicitacao;
        QJsonObject devedor;
        int expiracao = 0;
        std::deque<QString> roteiro;  // statuses answered by the next queries (the last one stays)
        bool semE2E = false;
    };
    struct TDevolucao {
        QString e2eid, id, valor, status;
    };

    TPspSimulado(const QString& clientId = QStringLiteral("cliente-pix"), const QString& secret = QStringLiteral("segredo-pix"));
    ~TPspSimulado() override;

    // The API root ("https://127.0.0.1:port/api/v2"), the token address and
    // the CA file to trust.
    QString Base() const;
    QString UrlToken() const;

    // Statuses the next created charges answer (each charge takes one script).
    void RoteirizarCobranca(const std::deque<QString>& statuses, bool semE2E = false);
    // The payer paid (or the receiver removed) a charge.
    void Pagar(const QString& txid);
    void Remover(const QString& txid);
    // The next refund is refused with a problem body.
    void RecusarProximaDevolucao();
    // A PIX received without a charge of this program (a payer who typed the key).
    void AdicionarRecebido(const QString& e2eid, const QString& valor, const QString& pagador);

    QList<TCobranca> Cobrancas() const;
    QList<TDevolucao> Devolucoes() const;
    int TokensEmitidos() const;

private:
    QByteArray Responder(const TPedido& p, int& http) override;
    QByteArray TipoDoErro() const override { return "application/problem+json"; }
    QByteArray Token(const TPedido& p, int& http);
    QByteArray CriarCobranca(const TPedido& p, int& http);
    QByteArray Devolver(const QString& e2eid, const QString& id, const TPedido& p, int& http);
    QByteArray Recebidos(const TPedido& p);
    QJsonObject Cobranca(const TCobranca& c) const;
    QJsonObject PixDe(const TCobranca& c) const;

    QString m_clientId, m_secret;
    QStringList m_tokens;
    std::deque<std::pair<std::deque<QString>, bool>> m_roteiros;
    QList<TCobranca> m_cobrancas;
    QList<TDevolucao> m_devolucoes;
    QList<QJsonObject> m_avulsos;
    int m_proxima = 0;
    bool m_recusarDevolucao = false;
};

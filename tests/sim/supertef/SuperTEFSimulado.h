#pragma once
// The SuperTEF card-payment service simulated on loopback over HTTPS (the
// test CA's server certificate). As strict as the real one where the
// program depends on it: the bearer token is required (401), the store's key
// must be the registered one (404), a payment must name a registered
// terminal, a positive amount and a known transaction type (422). Each
// payment answers its status queries from a script (default: requested once,
// then paid); a cancel is accepted only while the payment is still requested
// unless told to refuse. Answers can be held late or replaced by a raw body;
// every request is recorded.
#include "sim/https/ServicoHttpsDeTeste.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <deque>

class TSuperTEFSimulado : public TServicoHttpsDeTeste {
public:
    struct TPOSSimulado {
        int id = 0;
        QString nome;
        int status = 1;
    };
    struct TPagamentoSimulado {
        int id = 0;
        QJsonObject pedido;        // the creation body
        std::deque<int> roteiro;   // statuses answered by the next queries (the last one stays)
        int status = 1;
        QString mensagem = QStringLiteral("Solicitado");
        QString criadoEm;
    };

    explicit TSuperTEFSimulado(const QString& token = QStringLiteral("tok-123"),
                               const QString& chave = QStringLiteral("a b&c"));
    ~TSuperTEFSimulado() override;

    // The API root ("https://127.0.0.1:port/api") and the CA file to trust.
    QString Base() const;
    // The statement that points company 1 at this service with its token and
    // client key (`sufixo` after the address: a base written with slashes).
    QString SqlDaEmpresa(const QString& sufixo = {}) const {
        return QStringLiteral("update EMPRESA set SUPER_TEF_ATIVO = 1, SUPER_TEF_BASEURL = '%1%2', SUPER_TEF_TOKEN = 'tok-123', "
                              "SUPER_TEF_CLIENTKEY = 'a b&c' where CODIGO = 1")
            .arg(Base(), sufixo);
    }

    void DefinirPOS(const QList<TPOSSimulado>& pos);
    // Statuses the next created payments answer (each payment takes one script).
    void RoteirizarPagamento(const std::deque<int>& statuses);
    // The next creation is refused with 422 and this body.
    void RecusarProximaCriacao(const QByteArray& corpo);
    // The next payment is created, but its answer is lost on the way.
    void PerderProximaCriacao();
    void RecusarCancelamentos(bool recusar);
    // What the terminal did with a payment later (4 paid, 5 refused).
    void Decidir(int id, int status);
    // The n-th next status query (1 = the next one) answers HTTP 503.
    void FalharConsulta(int n);
    // Payments per page of the list.
    void DefinirPorPagina(int n);

    QList<TPagamentoSimulado> Pagamentos() const;

private:
    QByteArray Responder(const TPedido& p, int& http) override;
    QJsonObject Pagamento(const TPagamentoSimulado& p) const;

    QString m_token, m_chave;
    QList<TPOSSimulado> m_pos;
    std::deque<std::deque<int>> m_roteiros;
    QList<TPagamentoSimulado> m_pagamentos;
    QByteArray m_recusa;
    int m_falharConsulta = 0, m_porPagina = 20, m_proximoId = 5000;
    bool m_recusarCancelamento = false, m_perderCriacao = false;
};

#pragma once
// A bank's boleto web interface simulated on loopback, one of C6 Bank, Banco
// Inter, BTG Pactual, Cora or Asaas, each with its own paths and JSON, as
// strict as a real one where the program depends on it: without a client
// certificate of the test CA there is no handshake (Asaas: its API key in
// the "access_token" header, else 401); a token asked with a wrong client id
// or secret is refused with 401, a call without a live bearer token too; a
// boleto without document number, payer name, a CPF/CNPJ of 11 or 14 digits,
// a due date "yyyy-MM-dd" from today on, or a value above zero with at most
// two decimals is refused with the bank's error body (HTTP 400), and a second
// live boleto with the same document number is refused too. Inclusions and
// write-offs follow a script (confirm, reject, HTTP 500, answer lost after the
// bank did it); look-ups by document number answer what the bank holds. The
// bank's PDF is served at the link it returns (or an HTML page, on demand).
#include "platform/base/Decimal.h"
#include "sim/https/ServicoHttpsDeTeste.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QStringList>
#include <QList>
#include <QString>
#include <deque>

class TApiDoBancoSimulada : public TServicoHttpsDeTeste {
public:
    enum class TRoteiro { Confirmar, Rejeitar, Erro500, PerderResposta };
    struct TCobranca {
        QString id, seuNumero, nossoNumero, codigoBarras, linha, situacao = QStringLiteral("A_RECEBER"), documento, nome;
        Decimal valor;
        QDate vencimento;
    };

    // `tipo` the charging type ("cobBancoInter", …).
    explicit TApiDoBancoSimulada(const QString& tipo, const QString& clientId = QStringLiteral("cliente-banco"),
                                 const QString& secret = QStringLiteral("segredo-banco"),
                                 const QString& chaveApi = QStringLiteral("chave-asaas"));
    ~TApiDoBancoSimulada() override;

    QString Base() const;

    void RoteirizarInclusoes(std::deque<TRoteiro> roteiro);
    void RoteirizarBaixas(std::deque<TRoteiro> roteiro);
    // Answers lost are held this long (the client has given up by then).
    void DefinirAtrasoDaRespostaPerdida(int ms);
    void PdfEmHtml(bool html);
    // Every token issued so far stops being accepted.
    void ExpirarTokens();

    // The beneficiary's account as the bank holds it (its bar codes' free
    // field for Inter and C6); the test shop's by default.
    void DefinirContaDoCedente(const QString& agencia, const QString& carteira, const QString& cedente);

    QList<TCobranca> Cobrancas() const;
    int TokensEmitidos() const;
    // Requests that created a boleto (the bank's inclusion calls).
    int Inclusoes() const;

private:
    QByteArray Responder(const TPedido& p, int& http) override;
    QByteArray Token(const TPedido& p, int& http);
    bool Autorizado(const TPedido& p) const;
    QByteArray Incluir(const TPedido& p, int& http);
    QByteArray Baixar(const QString& id, int& http);
    QByteArray Listar(const QString& seuNumero) const;
    QByteArray Erro(int& http, int codigo, const QString& campo, const QString& mensagem) const;
    QJsonObject Descricao(const TCobranca& c) const;
    TRoteiro Proximo(std::deque<TRoteiro>& roteiro);
    QString CampoLivre(const QString& nossoNumero) const;

    QString m_tipo, m_clientId, m_secret, m_chaveApi;
    QStringList m_tokens;
    int m_emitidos = 0, m_inclusoes = 0, m_atrasoPerdida = 3000;
    bool m_pdfHtml = false;
    std::deque<TRoteiro> m_inclusoesRoteiro, m_baixasRoteiro;
    QList<TCobranca> m_cobrancas;
    QHash<QString, QString> m_clientes;
    QString m_agencia = QStringLiteral("1234"), m_carteira = QStringLiteral("1"), m_cedente = QStringLiteral("4455667");  // Asaas: cpfCnpj → customer id
};

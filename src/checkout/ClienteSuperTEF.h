#pragma once
// The client of the SuperTEF card-payment service: HTTPS with a JSON body and
// the store's bearer token. One operation per resource (clients, POS
// terminals, payments), each as records or as the parsed JSON answer. The
// TLS peer is always verified, answers are capped, and the store's key is
// escaped wherever it goes into an address, so a key holding "/", "?" or "&"
// cannot point a request at another resource.
#include "platform/base/Excecao.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The service could not be reached, answered 500 or more, or answered JSON
// that is not an object.
class ESuperTEF : public Excecao {
public:
    using Excecao::Excecao;
    QString Classe() const override { return QStringLiteral("ESuperTEF"); }
};

struct TCliente {
    bool Status = false;
    int Ativo = 0;
    QString CNPJ_CPF, NomeEmpresa, Contato;
    int LimitePOS = 0;
    QString SitefEmpresa, SitefCNPJ_CPF, SitefBanco, Chave;
    int SofthouseId = 0;
    QString UpdatedAt, CreatedAt;
    int Id = 0;
};

struct TPOS {
    int Status = 0;
    QString Banco, Chave;
    int ClienteId = 0;
    QString CreatedAt, UpdatedAt, DateAtivacao, DeletedAt;
    int Id = 0;
    QString Nome;
};

struct TPaymentOrder {
    int PosId = 0, InstallmentType = 0;
    QString TransactionType;
    int InstallmentCount = 0;
    double Amount = 0;
    QString OrderId, Description;
};

struct TPaymentData {
    int PosId = 0;
    QString IdPayment, CardholderName, Brand, NSU, AuthorizationCode, AuthorizationDateTime, AcquirerBanco, AcquirerCNPJ;
};

struct TPagamento {
    int PaymentUniqueid = 0;
    QString CreatedAt;
    int PaymentStatus = 0;
    QString PaymentMessage;
    TPaymentOrder PaymentOrder;
    TPaymentData PaymentData;
};

template <class T>
struct TListaSuperTEF {
    int Total = 0, PerPage = 0, CurrentPage = 0, LastPage = 0, ToPage = 0;
    QList<T> Data;
};
using TListaClientes = TListaSuperTEF<TCliente>;
using TListaPOS = TListaSuperTEF<TPOS>;
using TListaPagamentos = TListaSuperTEF<TPagamento>;

struct TExcluirPOSResponse {
    QString Message;
};
struct TRejeitarPagamentoResponse {
    bool Status = false;
    QString Message;
    TPagamento Data;
};

// Members of a request body, in the order they are sent.
using TCorpoSuperTEF = QList<QPair<QString, QJsonValue>>;

namespace SuperTEF {
// The store's token goes only to an https address: a base address of any
// other kind would send it across the network in the clear.
bool EnderecoSeguro(const QString& baseUrl);
// The CA of a card service simulated on this computer (empty drops it). It is
// trusted only for an https address on loopback: the shop's real service is
// always checked against the system's CAs.
void DefinirCALocal(const QString& arquivoCAs);
// The CA file a request to `url` trusts: `proprio` when set, else the local
// CA for an https address on loopback, else none (the system's).
QString ArquivoCAsPara(const QString& url, const QString& proprio);
// The escaping of keys and references in the service's addresses: blanks,
// reserved characters, "%", controls and anything beyond ASCII become "%XX".
QString Escapar(const QString& texto);
// JSON text of the members in order; characters below 32 or above 127 as \u escapes.
QByteArray CorpoJson(const TCorpoSuperTEF& membros);
// The payment list's resource, relative to the base address.
QString RecursoListaPagamentos(const QString& clienteChave, int posId, const QString& orderId, int pagina,
                               const QDate& dataInicial, const QDate& dataFinal);
// Reading rules of a field: text (empty when missing or null), integer (0
// when missing or not an integer), Boolean (true or the text "TRUE").
QString Texto(const QJsonObject& o, const QString& chave);
int Inteiro(const QJsonObject& o, const QString& chave);
bool Booleano(const QJsonObject& o, const QString& chave);
TCliente LerCliente(const QJsonObject& o);
TPOS LerPOS(const QJsonObject& o);
// Raises ESuperTEF when "payment_order" or "payment_data" is present but not an object.
TPagamento LerPagamento(const QJsonObject& o);
}  // namespace SuperTEF

class TDTSuperTEF {
public:
    QString BaseURL;
    QString Token;
    // The CA file trusted for the service (empty: the system's).
    QString ArquivoCAs;
    void SetToken(const QString& AToken) { Token = AToken; }

    std::optional<QJsonObject> CriarClienteJSON(int Ativo, const QString& CNPJ_CPF, const QString& NomeEmpresa,
                                                const QString& Contato, int LimitePOS, const QString& SitefEmpresa,
                                                const QString& SitefCNPJ_CPF, const QString& SitefBanco);
    std::optional<QJsonObject> ListarClientesJSON();
    std::optional<QJsonObject> DetalharClienteJSON(const QString& Chave);
    std::optional<QJsonObject> AtualizarClienteJSON(const QString& Chave, int Ativo, const QString& CNPJ_CPF,
                                                    const QString& NomeEmpresa, const QString& Contato, int LimitePOS,
                                                    const QString& SitefEmpresa, const QString& SitefCNPJ_CPF,
                                                    const QString& SitefBanco);
    std::optional<QJsonObject> CriarPOSJSON(const QString& ClienteChave, const QString& Nome);
    std::optional<QJsonObject> ListarPOSJSON(const QString& ClienteChave);
    std::optional<QJsonObject> DetalharPOSJSON(int APOSId);
    std::optional<QJsonObject> AtualizarPOSJSON(int APOSId, const QString& ClienteChave, const QString& Nome);
    std::optional<QJsonObject> ExcluirPOSJSON(int APOSId, const QString& ClienteChave);
    std::optional<QJsonObject> CriarPagamentoJSON(const QString& ClienteChave, int POSId, const QString& TransactionType,
                                                  int InstallmentCount, int InstallmentType, double Amount,
                                                  const QString& OrderID, const QString& Description);
    std::optional<QJsonObject> ListarPagamentosJSON(const QString& aClienteChave, int aPOSId, const QString& aOrderID,
                                                    int aPage, const QDate& aDataInicial, const QDate& aDataFinal);
    std::optional<QJsonObject> DetalharPagamentoJSON(int UniqueId);
    std::optional<QJsonObject> RejeitarPagamentoJSON(int UniqueId);

    TCliente DetalharCliente(const QString& Chave);
    TListaClientes ListarClientes();
    TListaPOS ListarPOS(const QString& ClienteChave);
    TPOS DetalharPOS(int APOSId);
    TExcluirPOSResponse ExcluirPOS(int APOSId, const QString& ClienteChave);
    TPagamento CriarPagamento(const QString& ClienteChave, int POSId, const QString& TransactionType,
                              int InstallmentCount, int InstallmentType, double Amount, const QString& OrderID,
                              const QString& Description);
    TListaPagamentos ListarPagamentos(const QString& aClienteChave, int aPOSId, const QString& aOrderID, int aPage,
                                      const QDate& aDataInicial, const QDate& aDataFinal);
    TPagamento DetalharPagamento(int UniqueId);
    TRejeitarPagamentoResponse RejeitarPagamento(int UniqueId);

    // The last resource requested (relative to the base address), for the log.
    QString UltimoRecurso() const { return m_ultimoRecurso; }

private:
    std::optional<QJsonObject> Chamar(const QByteArray& metodo, const QString& recurso,
                                      const std::optional<TCorpoSuperTEF>& corpo = std::nullopt);
    QString m_ultimoRecurso;
};

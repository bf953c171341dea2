#pragma once
// Two look-ups the till opens from its keys: a product's price while the
// cashier types or scans (Ctrl+L), and the card payments made through the
// card-payment service (Ctrl+T), brought up to date from the service when
// its client is installed.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TDados;
class TConsulta;

// The search text of the price look-up: a text whose first character is the
// scale-label prefix searches the label's product part (its first 6
// characters), anything else the whole text; both followed by "%".
QString TextoDaBuscaDePreco(const QString& texto, const QString& prefixoBalanca);
struct TPrecoEncontrado {
    QString Produto;  // code, " - " and description
    QString Preco;    // "R$ 1.234,56"
};
// The first of the company's products whose barcode, description or
// reference begins with the search text; none for a blank text.
std::optional<TPrecoEncontrado> BuscarPreco(TDados& dados, const QString& texto);

// The card-payment service's side of the query, installed by the card
// feature; without it the query shows what the payment lines hold.
class IConsultaSuperTEF {
public:
    virtual ~IConsultaSuperTEF() = default;
    // Writes the period's payments from the service into the payment lines.
    virtual void SincronizarPagamentosPeriodo(TDados& dados, const QDate& de, const QDate& ate) = 0;
    // The service's detail of one payment; raises when it cannot tell.
    virtual QJsonObject GetPaymentDetail(TDados& dados, qint64 idPagamento) = 0;
};
void DefinirConsultaSuperTEF(std::shared_ptr<IConsultaSuperTEF> servico);
IConsultaSuperTEF* ConsultaSuperTEF();

// "Debito", "Credito", "PIX", "Voucher" for '1' to '4', else the stored value.
QString TipoTEF(const QString& tipo);
const QStringList& FiltrosDeStatusSuperTEF();
// "Todas" and every brand of the lines with a service payment id, A to Z.
QStringList BandeirasSuperTEF(TDados& dados);
// The period's dates as typed ("dd/MM/yyyy"): raises on an invalid date or a
// final date before the initial one.
std::pair<QDate, QDate> PeriodoSuperTEF(const QString& de, const QString& ate);
// The payment lines made through the service in the period, of the brand and
// status chosen ("Todas"/"Todos": any), newest first: CODIGO, DATA, HORA,
// NSU, VALOR, BANDEIRA, TIPO, STATUS, ID_SUPERTEF and, hidden,
// CODIGOAUTORIZACAO, REDE, DONOCARTAO, PARCELAS.
void PrepararTransacoesSuperTEF(TDados& dados, const QDate& de, const QDate& ate, const QString& bandeira,
                                const QString& status, TConsulta& consulta);
struct TLinhaSuperTEF {
    qint64 Id = 0;
    QString Nsu, Bandeira, Tipo, Status, Autorizacao, Rede, Titular;
    Decimal Valor;
    int Parcelas = 0;
};
// The detail box: the summary of the row, then what the service told.
QString TextoDoDetalheSuperTEF(const std::optional<TLinhaSuperTEF>& linha, const std::optional<QJsonObject>& detalhe);

#pragma once
// The card-payment service (SuperTEF) as the rest of the program uses it: the
// company's settings, the store's client record and POS terminals, creating a
// payment, reading its status at least 4.5 s apart, cancelling one still
// waiting, saving an approved payment into its payment line, bringing a
// period's payments into the lines, and a one-line summary.
#include "checkout/ClienteSuperTEF.h"
#include "checkout/SuperTEFNoFechamento.h"
#include "platform/base/Decimal.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

class TDados;

class TDMSuperTEF {
public:
    explicit TDMSuperTEF(TDados& dados);

    TDTSuperTEF DTUniSuperTEF;
    TClienteTEF ClienteTEF;

    void RecarregarConfig();
    QString MotivoFalhaConfig();
    // Raises when the client record or its terminals cannot be read.
    void LoadClientTEF(TClienteTEF& cliente);
    bool LoadClientPOS();
    std::optional<QJsonObject> AddPagamento(int pos, int codigo, int tipoParcela, int parcelas, const Decimal& valor,
                                            const QString& pedido, const QString& descricao, bool imprimir);
    int AddPagamento_RetornaID(int pos, int codigo, int tipoParcela, int parcelas, const Decimal& valor,
                               const QString& pedido, const QString& descricao, bool imprimir);
    std::optional<QJsonObject> GetPaymentDetail(int PayUniqueID, bool AEsperarIntervalo);
    void AguardarIntervaloConsulta(int PayUniqueID);
    int GetPaymentStatus(int PayUniqueID);
    bool CancelarPagamentoSolicitado(int PayUniqueID);
    std::optional<QJsonObject> ListarPagamentosPeriodoJSON(const QDate& ADataInicial, const QDate& ADataFinal, int APage,
                                                           const QString& AOrderID, int APosID);
    int SincronizarPagamentosPeriodo(const QDate& ADataInicial, const QDate& ADataFinal);
    bool SalvarDadosTEF(int AUniqueIDPagamento, int AVendasMasterID, int AVendasFpgCodigo);
    QString ResumoPagamentoTEF(int PayUniqueID);
    // Today's and yesterday's payments of the order reference: one of this
    // value that no payment line holds, paid ones first; its id (-1: none)
    // and status. Raises when the service cannot be asked.
    int PagamentoDoPedido(const QString& pedido, const Decimal& valor, int& status, const QSet<int>& jaUsados = {});

    // The three settings present and the base address an https one.
    bool ConfigCompleta() const;
    QString UltimaFalhaConsulta() const { return FUltimaFalhaConsulta; }

    // The reading rule of the service's date-times ("2026-12-18T10:20:30.000Z").
    static QDateTime LerDataHora(const QJsonValue& v);

private:
    QString UrlDireta(const QString& caminho) const;
    QString CAs() const;
    void RegistrarFalha(int id, const QString& motivo);
    int GravarPagamento(const QJsonObject& p, int id, int venda, int linha);

    TDados& m_dados;
    QString FBaseURL, FToken, FKeyClient;
    QString FUltimaFalhaConsulta;
    QHash<int, qint64> FUltimaConsulta;
};

// The module of this run (created on first use, for the current company).
TDMSuperTEF& DMSuperTEF(TDados& dados);
// Drops it (the next use creates it anew; tests).
void DescartarDMSuperTEF();
// Gives the till's query of the service's payments this module.
void InstalarConsultaSuperTEF();

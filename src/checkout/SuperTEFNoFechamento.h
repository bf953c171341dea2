#pragma once
// What the charging of card lines needs from the card-payment service
// (SuperTEF): the store's client record with its POS terminals, the reason
// when the settings are incomplete, one payment run on a terminal, the saving
// of an approved payment into its line and the status of a payment created
// earlier (to settle a line whose charge was left undecided).
#include "platform/base/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QSet>
#include <QVector>
#include <functional>
#include <memory>

class TDados;

struct TPosDispositivo {
    int Id = 0;
    int Status = 0;  // 1: an active terminal
    QString Banco, Chave;
    int ClienteId = 0;
    QDateTime CreatedAt, UpdatedAt, DataAtivacao;
    QString Nome;
};

struct TClienteTEF {
    int Id = 0;
    bool Status = false;
    int Ativo = 0;
    QString Chave, CNPJ_CPF, NomeEmpresa, Contato;
    int LimitePOS = 0;
    QDateTime CreatedAt;
    QString SitefEmpresa, SitefCnpjCpf, SitefBanco;
    QVector<TPosDispositivo> POS;
};

// Status codes of a payment at the service.
namespace StatusSuperTEF {
constexpr int Solicitado = 1;
constexpr int Pago = 4;
constexpr int Cancelado = 5;
constexpr int NaoEncontrado = 999;
constexpr int SemResposta = -1;  // the service could not be asked
}

// One payment to run on a terminal.
struct TTransacaoSuperTEF {
    TClienteTEF Cliente;
    QString LinhaCliente;  // the customer line shown by the terminal picker
    Decimal Valor;
    int Codigo = 0;        // 1 debit, 2 credit, 3 PIX, 4 voucher, 0 other
    int TipoParcela = 1;
    int Parcelas = 1;
    QString Pedido, Descricao;
    int TetoSegundos = 180;
    // Called right before the payment is asked of the service, and with its id
    // as soon as the service created it, before any polling: whatever happens
    // next (an answer lost, the program closed), the line knows a payment may
    // exist for it.
    std::function<void()> AntesDeCriar;
    std::function<void(int id)> AoCriar;
};

class ISuperTEFNoFechamento {
public:
    virtual ~ISuperTEFNoFechamento() = default;
    virtual QString MotivoFalhaConfig(TDados& dados) = 0;
    // Empty record (no company name) when the settings are incomplete.
    virtual TClienteTEF LoadClientTEF(TDados& dados) = 0;
    // Runs the payment on a terminal and waits for its decision; the final
    // status, `id` the payment's id at the service (-1 when none was created).
    virtual int ExecutarTransacao(TDados& dados, const TTransacaoSuperTEF& t, int& id) = 0;
    // Writes the approved payment `id` into the line; true when written.
    virtual bool SalvarDadosTEF(TDados& dados, int id, int venda, int linha) = 0;
    // The payment's status now, asked once; StatusSuperTEF::SemResposta when
    // the service did not answer.
    virtual int ConsultarStatus(TDados& dados, int id) = 0;
    // Asks the service to drop a payment still waiting at the terminal.
    virtual bool CancelarPagamentoSolicitado(TDados& dados, int id) = 0;
    // A payment of the order reference for this value that no payment line
    // holds and that is not in `jaUsados` (the caller's own record of the
    // payments it took; the answer of this one's creation was lost): its id
    // and status, -1 when there is none. Raises when the service cannot be
    // asked.
    virtual int PagamentoDoPedido(TDados& dados, const QString& pedido, const Decimal& valor, int& status,
                                  const QSet<int>& jaUsados) = 0;
};

// Installed at start-up; none: SuperTEF lines are refused.
void DefinirSuperTEFNoFechamento(std::shared_ptr<ISuperTEFNoFechamento> superTef);
ISuperTEFNoFechamento* SuperTEFNoFechamento();

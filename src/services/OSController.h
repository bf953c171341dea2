#pragma once
// TOSController: the service-order rules every service-order screen calls.
// No instance and no state: each operation opens its own queries on the data
// module's shared connection. The status machine, stock, commission, billing
// and recurrence meet here, so a screen never writes an order's rows itself.
//
// Situation letters (OS_MASTER.SITUACAO, OS_STATUS.SITUACAO_ESPELHO): O quote,
// A open (also a null), F concluded, C cancelled, I invoiced. Item kinds
// (OS_DETALHE.TIPO): S service, P part, M material.
//
// Money and quantities are fixed-point decimals rounded half away from zero
// and compared with half a centavo of tolerance.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

class TDados;
class TTransacao;

// The situation letters.
namespace SituacaoOS {
inline const QString Orcamento = QStringLiteral("O");
inline const QString Aberta = QStringLiteral("A");
inline const QString Concluida = QStringLiteral("F");
inline const QString Cancelada = QStringLiteral("C");
inline const QString Faturada = QStringLiteral("I");
}

// One payment of a receipt taken in several parts of one form (a PIX split
// in several charges): its amount, its note and the kept charge it settles.
struct TParteRecebimentoOS {
    Decimal Valor;
    QString Obs;
    int CobrancaPendente = 0;
};

struct TResultadoTransicaoOS {
    bool Sucesso = false;
    bool FaltouSupervisor = false;  // refused only for want of a supervisor
    QString Mensagem;
};

struct TResultadoFaturamentoOS {
    bool Sucesso = false;
    QString Mensagem;
    int CodigoNFe = 0;
    int NumeroNFe = 0;
    QString SerieNFe;
    int ItensFaturados = 0;
    QString AvisoNaoFaturaveis;  // "- description\r\n" per line left out
    bool TemServicos = false;
};

// The services' NF-e of one order: one note per LC116 code.
struct TResultadoNFSeOS {
    bool Sucesso = false;
    QString Mensagem;
    int Emitidas = 0;
    int ComErro = 0;
    int Pendentes = 0;
    int SemResposta = 0;  // of those in error, a communication failure
};

class TOSController {
public:
    TOSController() = delete;

    // ---- numbering, history, statuses
    // The next order number, from the global counter row, committed at once.
    static int ProximoNumeroOS(TDados& d);
    // One history row in the connection's current transaction. Raises on a
    // database error, so the operation that records it rolls back with it.
    static void GravarEvento(TDados& d, int aOS, const QString& aTipo, const QString& aDescricao,
                             const QString& aStatusDe = {}, const QString& aStatusPara = {});
    // The five statuses and seven transitions of a new type (caller commits).
    static void SemearStatusPadrao(TDados& d, int aTipo);
    static QString EspelhoInicialDoTipo(TDados& d, int aTipo);
    static int TipoOSPadraoDaEmpresa(TDados& d);
    // Moves the order to the first active status of the type mirroring the
    // letter. On FaltouSupervisor the caller asks TFrmSupervisor::Autorizar
    // and, when granted, calls again with aSupervisorAutorizado true.
    static TResultadoTransicaoOS MudarStatusPorEspelho(TDados& d, int aOS, const QString& aEspelhoDestino,
                                                       bool aSupervisorAutorizado);

    // ---- stock, fiscal snapshot, deletion
    static bool ItemComEstoqueBaixado(TDados& d, int aItem);
    static void SnapshotFiscalItem(TDados& d, int aItem);
    static bool ExcluirOS(TDados& d, int aOS, QString& aMsg);
    // Deletes an order left blank by the editor and gives its number back.
    static bool ExcluirOSSeVazia(TDados& d, int aOS);

    // ---- technicians' commission and agenda
    static bool ComissaoPagaDaOS(TDados& d, int aOS);
    static bool LancarComissaoOS(TDados& d, int aOS, QString& oMsg);
    static bool EstornarComissaoAbertaOS(TDados& d, int aOS);
    static bool ConflitoAgenda(TDados& d, int aOS, int aTecnico, const QDate& aData, const QTime& aHora, QString& oMsg);

    // ---- checklist, extra fields, approximate taxes, billing state
    static int CarregarChecklistNaOS(TDados& d, int aOS);
    // Values of fields named SENHA_* are stored protected (Segredos.h).
    static void SalvarValorEAV(TDados& d, int aOS, int aCampo, const QString& aTipoDado, const QString& aValorTexto);
    // The value of an extra field as typed, a protected one deciphered.
    static QString ValorEAV(TDados& d, int aOS, int aCampo);
    static bool TributoAproximadoServico(TDados& d, const QString& aNbs, const QString& aLC116, Decimal& oFed,
                                         Decimal& oEst, Decimal& oMun);
    static void FlagsFaturamentoTipo(TDados& d, int aOS, bool& oNFe, bool& oNFSe);
    static bool OSTemItensNFe(TDados& d, int aOS);
    static int ServicosPendentesNFSe(TDados& d, int aOS);
    static bool FaturamentoPendente(TDados& d, int aOS);
    static bool FaturamentoCompleto(TDados& d, int aOS);

    // ---- the parts' NF-e
    static TResultadoFaturamentoOS FaturarPecasOS(TDados& d, int aOS);
    static QString SituacaoNFeDaOS(TDados& d, int aOS, int& oNFe, int& oNumero);
    static void LiberarNFeDaOS(TDados& d, int aOS, const QString& aDescSituacao);

    // ---- the services' NFS-e
    // Records the order's service lines without a live NFS-e as RPS notes and
    // transmits them; never opens a window nor asks.
    static TResultadoNFSeOS FaturarServicosOS(TDados& d, int aOS);

    // ---- money totals and item guards
    static Decimal TotalRecebidoOS(TDados& d, int aOS);
    static Decimal TotalParceladoOS(TDados& d, int aOS);
    static Decimal SaldoPendenteOS(TDados& d, int aOS);
    static bool PodeExcluirItemOS(TDados& d, int aOS, int aItem, QString& oMsg);
    static bool PodeReduzirItemOS(TDados& d, int aOS, int aItem, const Decimal& aNovoTotalItem, QString& oMsg);

    // ---- receiving and reversing an order's money
    // One payment taken at once: cash book, the operator's cash batch, the
    // payment row and, when aClienteCredito >= 1, that customer's credit use.
    // The order row is locked and the balance read again inside the write.
    // `oPagamento` (when given) gets the new OS_PAGAMENTO code.
    // `aCobrancaPendente` >= 1: the kept charge (OS_COBRANCA_PENDENTE) this
    // payment settles, removed in the same write (a charge already removed
    // by another run is refused: it was recorded there).
    static bool ReceberOS(TDados& d, int aOS, const Decimal& aValor, int aFormaPagamento, const QString& aObs,
                          int aClienteCredito, QString& oMsg, int* oPagamento = nullptr, int aCobrancaPendente = 0);
    // Several payments of one form in one write, the balance checked for
    // their sum: all recorded, or none. `oPagamentos` gets their codes.
    static bool ReceberOSEmPartes(TDados& d, int aOS, int aFormaPagamento, const QList<TParteRecebimentoOS>& aPartes,
                                  int aClienteCredito, QString& oMsg, QList<int>* oPagamentos = nullptr);
    // The whole pending balance as receivables, the last installment taking
    // what the rounding left.
    static bool GerarParcelasOS(TDados& d, int aOS, int aParcelas, const QDate& aPrimeiroVenc, int aIntervaloDias,
                                QString& oMsg);
    // Writes off the boletos, then reverses every active payment, gives the
    // credit back and cancels the unpaid installments in one write. `oMsg`
    // may hold a warning on success (installments sent in a remittance).
    static bool EstornarRecebimentosOS(TDados& d, int aOS, QString& oMsg);
    static bool EstornarPagamentoOS(TDados& d, int aPagamento, QString& oMsg);
    // Cancels an order: the move is checked first, the boletos written off,
    // then the money reversed and the status changed in one write. `oAviso`
    // as EstornarRecebimentosOS's warning.
    static TResultadoTransicaoOS CancelarOS(TDados& d, int aOS, bool aSupervisorAutorizado, QString& oAviso);

    // ---- messages to the customer
    // The active template of the event filled for the order; empty when there
    // is none or the order does not exist.
    static QString MontarMensagemOS(TDados& d, int aOS, const QString& aEvento);
    // Digits of the first phone with area code (10 digits or more): the
    // order's, then the customer's mobiles and phones; empty when none.
    static QString TelefoneClienteOS(TDados& d, int aOS);

    // ---- cloning and recurrence contracts
    static int ClonarOS(TDados& d, int aModelo, const QString& aDescricaoEvento, QString& oMsg);
    static bool GerarOSRecorrentes(TDados& d, int& oGeradas, QString& oMsg);

private:
    static void EscreverEstornoRecebimentosOS(TDados& d, int aOS);
    static bool DevolverNumeroOS(TDados& d, int aNumero);
    static void MovimentarEstoqueOS(TDados& d, int aOS, const QString& aEfeito);
    static void ApagarLinhasDaOS(TDados& d, int aOS, TTransacao& tr);
    // The commission payables rewritten / the unpaid ones removed, in the
    // connection's current transaction; raise on database errors.
    static Decimal EscreverComissaoOS(TDados& d, int aOS);
    static void ApagarComissaoAbertaOS(TDados& d, int aOS);
};

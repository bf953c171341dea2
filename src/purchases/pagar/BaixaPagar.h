#pragma once
// Paying payable titles: one payment of one title, one amount spread over a
// supplier's marked titles as a batch, and the reversal of a payment. Each is
// one write with the titles locked: the payment rows, their cash-book rows
// ('PA', money leaving an account) and the titles' recomputation commit
// together, so two computers cannot both pay one balance.
#include "platform/base/Decimal.h"
#include "purchases/pagar/TitulosPagar.h"
#include "registers/Recusa.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class TDados;

struct TTituloAPagar {
    int Codigo = 0, Fornecedor = 0, Empresa = 0, Compra = 0;
    QString Nome, Documento, Historico, Situacao;
    QDate Emissao, Vencimento, Pagamento;
    Decimal Valor, Juros, Desconto, Pago, Restante;
};
TTituloAPagar LerTituloAPagar(TDados& dados, int codigo);

// Recomputes the title from all its payment rows and the returns' abatement,
// inside the caller's write: 'T' when the balance to cents is 0.01 or less,
// else 'P'; DATA_PAGAMENTO = `data`.
void RecalcularTituloPagar(TDados& dados, int titulo, const QDate& data);

// ---------------------------------------------------------------- one title

struct TBaixaPagar {
    int Titulo = 0;
    int Plano = 0, Conta = 0, Forma = 1;
    QDate Data;
    Decimal ValorParcela, PercJuros, Juros, PercDesconto, Desconto, ValorPago;
    // "Saldo com Juros" and "Valor à Pagar", to cents half away from zero.
    Decimal SaldoComJuros() const;
    Decimal ValorAPagar() const;
    // The field exits: a rate gives its amount and an amount its rate (this
    // one raises when there is no balance to read it against).
    void JurosPelaTaxa();
    void JurosPeloValor();
    void DescontoPelaTaxa();
    void DescontoPeloValor();
};
// The whole balance paid today from the company's general cash account.
TBaixaPagar NovaBaixaPagar(TDados& dados, const TTituloAPagar& titulo, const QDate& hoje);
// "Digite o TIPO DE CONTA!" … "Digite o valor Pago!" in the window's order.
TRecusa ConferirBaixaPagar(const TBaixaPagar& baixa);
// Checks, then writes the payment, its cash row and the title in one write
// with the title locked; a title paid meanwhile by another computer is
// refused with its new balance (and `baixa.ValorParcela` takes it). The
// payment's code goes to `pagamento`; `antesDeGravar` runs with the lock held.
TRecusa BaixarTituloPagar(TDados& dados, TBaixaPagar& baixa, int* pagamento = nullptr,
                          const std::function<void()>& antesDeGravar = {});

// The settlement window's tip from the amount paid and the plan's description.
TDica DicaDaBaixaPagar(const TBaixaPagar& baixa, const QString& descricaoPlano);

// ---------------------------------------------------------------- batch

struct TTituloDoLotePagar {
    int Codigo = 0;
    QDate Emissao, Vencimento;
    QString Documento;
    Decimal Restante;
};
struct TLotePagar {
    int Codigo = 0;
    int Fornecedor = 0;
    QDate Data;
    int Plano = 0, Conta = 0, Forma = 0;
    Decimal Saldo, JurosPerc, JurosValor, TotalCJuros, DescontoPerc, DescontoValor, TotalFinal, TotalPago;
    QList<TTituloDoLotePagar> Titulos;  // oldest due date first, then code
    void JurosPelaTaxa();
    void JurosPeloValor();
    void DescontoPelaTaxa();
    void DescontoPeloValor();
    void Totalizar();
};
// The supplier's open titles that the logged user marked, and the batch's
// starting values; refused without a supplier, with one or none marked.
TRecusa PrepararLotePagar(TDados& dados, int fornecedor, const QDate& hoje, TLotePagar& lote);
TRecusa ConferirLotePagar(const TLotePagar& lote);

// One title's part of a batch.
struct TParcelaDoLotePagar {
    int Titulo = 0;
    Decimal Parcela, PercJuros, Juros, PercDesconto, Desconto, Pago;
};
// The spreading of the amount paid over the titles in order: each takes its
// whole balance while the money lasts; the one the money runs out on takes
// what is left plus the whole batch discount; titles after it get nothing.
QList<TParcelaDoLotePagar> DistribuirPagamento(const TLotePagar& lote);
// Checks, then writes the batch, its payments, the titles, their cash rows
// (dated as the batch) and clears the supplier's marks, in one write with the
// titles locked; refused when a title changed since the batch was prepared.
TRecusa BaixarLotePagar(TDados& dados, TLotePagar& lote, const std::function<void()>& antesDeGravar = {});

// ---------------------------------------------------------------- reversal

// Removes payment `pagamento` (0: none chosen) of `titulo` with its cash row
// and recomputes the title in one write: 'A' when nothing is paid any more,
// 'P' while something is paid and a balance owed; the payment date stays.
void EstornarPagamento(TDados& dados, int titulo, int pagamento);

struct TPagamentoDoTitulo {
    int Codigo = 0;
    QDate Data;
    Decimal Parcela, Juros, Desconto, Pago;
    QString Forma;
    int Cheque = 0;
};
// The "Parcelas pagas" tab: the title's payments, oldest first.
QList<TPagamentoDoTitulo> PagamentosDoTitulo(TDados& dados, int titulo);

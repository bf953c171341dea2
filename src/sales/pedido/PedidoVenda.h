#pragma once
// The back-office sales order ("Pedido de Venda") without its window: opening
// or resuming the user's open order ('X', TELA 'PVENDA'), its totals with
// discount and surcharge, its lines with the stock they take out, saving
// ('G'), the checks before the payment screen and what follows a payment.
//
// Every write here is one unit of work on the data module's connection: a
// line and its stock out (or its deletion and the stock back) commit together
// or not at all, and with negative stock blocked the balance is checked with
// the product's row locked, so two computers never both sell the last unit.
#include "fiscal/nfe/LancamentoRapidoNFe.h"
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <vector>

class TDados;

namespace PedidoVenda {
inline const QString kTela = QStringLiteral("PVENDA");
inline const QString kArea = QStringLiteral("PedidoVenda");

// The order row as the screen shows and edits it.
struct TPedido {
    int Codigo = 0;
    QDate DataEmissao;
    QTime Hora;
    int Cliente = 0;
    QString Nome;
    int Vendedor = 0;
    int Caixa = 0, Lote = 0;
    QString Situacao;
    QString Tipo;
    int Orcamento = 0, OrdemServico = 0;   // FKORCAMENTO, FK_OS (0 when none)
    Decimal Subtotal, Desconto, Percentual, Acrescimo, PercentualAcrescimo, Total;
    QString Observacoes;
    // From a service order or a quote: the discount stays what it came with.
    bool DeOrigem() const { return Orcamento > 0 || OrdemServico > 0; }
};
TPedido LerPedido(TDados& dados, int codigo);

// Opening: this computer's terminal row (false: "Terminal não cadastrado!"),
// which sets TDados.TerminalCaixa; the user's open register (false: none),
// which sets TDados.idCaixa and Lote.
bool ConferirTerminal(TDados& dados);
bool ConferirCaixaAberto(TDados& dados);

// Whether the unit price may be typed: always when EMPRESA.CAIXA_RAPIDO is
// 'N'; otherwise unless BLOQUEAR_PRECO is 'S'.
bool PrecoEditavel(TDados& dados, int empresa);

// The user's latest open order of the company ('X', TELA 'PVENDA'), 0 when none.
int BuscarPedidoAberto(TDados& dados, int empresa);
// A new open order for the logged user (consumer, seller, zero totals, TIPO
// 'V' only on a cash terminal); its code.
int InserirPedido(TDados& dados, int empresa);
// Resumes the latest open order (dates, time, register and shift brought up
// to now) or creates one; its code.
int VendaExiste(TDados& dados, int empresa);

// The totals card's fields left by the user ("Desconto %", "Desconto R$",
// "Acréscimo %", "Acréscimo R$"); each recomputes TOTAL.
void SairDescontoPercentual(TPedido& p);
void SairDescontoValor(TPedido& p);
void SairAcrescimoPercentual(TPedido& p);
void SairAcrescimoValor(TPedido& p);
// Typed money and percentages: refused (a Portuguese message) when negative,
// above what the columns hold, or a percentage above 100.
QString ConferirTotaisDigitados(const TPedido& p);

// The customer list for the typed name or document (PESSOA with CLI 'S';
// anywhere in the name with EMPRESA.PESQUISA_POR_PARTE 'S'), by name, at most
// `limite` rows; `AcharCliente` is its first row.
struct TClienteAchado {
    int Codigo = 0;
    QString Razao, Cnpj;
};
std::vector<TClienteAchado> ClientesDoNome(TDados& dados, const QString& texto, int limite = 50);
TClienteAchado AcharCliente(TDados& dados, const QString& texto);
// The sellers (code, name) for the seller lists.
std::vector<std::pair<int, QString>> Vendedores(TDados& dados);

// Stores what the screen edits on the header (customer, seller, notes,
// discount and surcharge); refused values raise with the message.
void GravarCabecalho(TDados& dados, const TPedido& p);
// SUBTOTAL from the lines and TOTAL from it, with the stored discount and
// surcharge (zeroed when there is no line; the discount of an order from a
// quote or service order kept).
void GravarTotaisDoPedido(TDados& dados, int venda);

// One line of the item grid.
struct TLinhaPedido {
    int Codigo = 0, Item = 0, Produto = 0, Grade = 0;
    QString Descricao, Unidade, OS;
    Decimal Qtd, Preco, Total;
};
std::vector<TLinhaPedido> ItensDoPedido(TDados& dados, int venda);

// Enters one line of `qtd` units at `preco`: the checks of the item entry,
// then the line and its stock out in one write; refused lines write nothing
// (the refusal's title and text come back). `Limpar` asks the screen to
// reset its entry fields.
// `comSaldoTravado` runs inside the write once the balance is locked (a
// second computer's attempt, in the tests of two computers).
TConferenciaLancamento LancarItem(TDados& dados, int venda, const TProdutoBuscaNFe& produto, const Decimal& qtd,
                                  const Decimal& preco, const std::function<void()>& comSaldoTravado = {});
// Deletes the line and gives its stock back (not for a service-order line,
// nor while the payment screen has the sale) in one write.
void ExcluirItem(TDados& dados, int venda, int linha);

// F2: no line refuses with "Digite os itens!"; otherwise the order becomes 'G'.
QString ConferirGravacao(TDados& dados, int venda);
void GravarPedido(TDados& dados, int venda);

// F3's checks before the payment screen, in order; empty when it may go on.
struct TRecusaPedido {
    QString Titulo, Texto;
    bool Erro = false;   // shown as an error (the order was finished elsewhere)
    bool Vazia() const { return Texto.isEmpty(); }
};
TRecusaPedido ConferirFinalizacao(TDados& dados, int venda);
// After a payment: on a cash terminal the order just paid, still 'X', is
// finished; then the user's next open order is resumed or created (its code).
int ProximoPedidoAposPagamento(TDados& dados, int venda, int empresa);

// Closing the screen: an order without lines is deleted unless its row is
// being edited (then it stays and is resumed next time); true when deleted.
bool FecharPedido(TDados& dados, int venda, bool emEdicao);
}  // namespace PedidoVenda

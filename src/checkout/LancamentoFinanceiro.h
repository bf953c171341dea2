#pragma once
// The money of a concluded sale: each payment line becomes the records its
// method's destination letter (FORMA_PAGAMENTO.GERACR) asks for — card rows
// in the cash book, receivable titles, a customer-account entry, a deposit,
// the exchange/voucher total — plus the sale's cash and change, the change on
// its first cash line, and the check that every line left its records.
#include "checkout/PagamentosVenda.h"
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TConsulta;
class TDados;

// One row of the cash book written by the sale's posting.
struct TLinhaLivroCaixa {
    QDate Emissao;
    QString Doc, TipoMovimento, Historico, ECartao;
    Decimal Entrada, Saida;
    int Plano = 0, Conta = 0, Cartao = 0, Forma = 0, Venda = 0;
    // The row's key when the caller numbered it already (several rows at
    // once); 0: numbered here.
    int Codigo = 0;
};
void InserirLinhaLivroCaixa(TDados& dados, const TLinhaLivroCaixa& linha);

// A card amount over `parcelas` (1 when not above 0): the installments and
// their fees (TAXA % of the value spread the same way), the last of each
// absorbing what the rounding left over.
struct TParcelaCartao {
    Decimal Valor, Taxa;
};
std::vector<TParcelaCartao> ParcelasDoCartao(const Decimal& valor, int parcelas, const Decimal& taxa);

// The windows the posting opens; until the screens exist the receivable
// titles are generated from the method's count and interval at once, and a
// deposit line gets no account (its line stays without records).
class IJanelasLancamento {
public:
    virtual ~IJanelasLancamento() = default;
    // The installments window for the line; true when concluded.
    virtual bool AbrirParcelas(TDados& dados, int venda, int forma, const QString& opcao, const Decimal& valor,
                               int cliente, int vendedor, int parcelas, int intervalo) = 0;
    // The deposit account chosen for the line; 0 when cancelled.
    virtual int ContaDoDeposito(TDados& dados, int venda, int forma, const QString& descricao, const Decimal& valor) = 0;
};
void DefinirJanelasLancamento(std::shared_ptr<IJanelasLancamento> janelas);
IJanelasLancamento& JanelasLancamento();

// The bank accounts a deposit may go to (CONTAS of TIPO "B"), by description.
struct TContaBancaria {
    int Codigo = 0;
    QString Descricao;
};
std::vector<TContaBancaria> ContasBancarias(TDados& dados);

// The sale and the company's settings the posting follows.
struct TVendaLancamento {
    int Codigo = 0, Cliente = 0, Vendedor = 0;
    Decimal Total;
};
struct TEmpresaLancamento {
    bool CartaoNoCaixa = false;
    int PlanoVenda = 0, PlanoTaxa = 0, CaixaGeral = 0;
};
// The EMPRESA columns of those settings, for a caller that reads them with
// its own, and the settings from its query's columns starting at `primeira`.
// `apelido`: the table's alias with its dot ("E."), for a read that joins EMPRESA.
QString ColunasEmpresaLancamento(const QString& apelido = {});
TEmpresaLancamento EmpresaLancamentoLida(const TConsulta& q, int primeira);

// Posts every payment line of the sale above 0. The exchange/voucher total is
// posted once for the sale. Raises on database errors; inside an enclosing
// write the caller lets such an error end that write, which undoes what was
// posted (the card's rows keep no savepoint of their own).
void LancarFinanceiro(TDados& dados, int venda);
// The same for a sale and company already read (the sale as it was just
// written). True when every line's records are known to be written as
// ConferirLancamentoFinanceiro checks them (titles generated while a
// TVendaTravadaSemTitulos held the sale), so that check need not read them
// back; false when only reading them can tell.
bool LancarFinanceiro(TDados& dados, const TVendaLancamento& venda, const TEmpresaLancamento& empresa);
// A payment line above 0 with its method's posting settings, as the posting
// reads them (texts trimmed, nulls as empty or 0). LinhaLancamentoLida takes
// them from a query's 13 columns starting at `primeira`, in the struct's order.
struct TLinhaLancamento {
    int Codigo = 0, Forma = 0;
    QString Tipo, GeraCR, Descricao;
    Decimal Valor, Troco, Taxa;
    int Parcelas = 0, Intervalo = 0, Dias = 0, ContaDestino = 0, Administradora = 0;
};
TLinhaLancamento LinhaLancamentoLida(const TConsulta& q, int primeira);
// The same posting for lines the caller read already, in the posting's order
// (by TIPO, then CODIGO).
bool LancarFinanceiro(TDados& dados, const TVendaLancamento& venda, const TEmpresaLancamento& empresa,
                      const std::vector<TLinhaLancamento>& linhas);
// DINHEIRO and TROCO of a sale from its lines' sums and the total it holds:
// the cash lines' sum and, when there is cash, what all the lines exceed the
// total by (below 0 when they fall short).
struct TDinheiroETroco {
    Decimal Dinheiro, Troco;
};
TDinheiroETroco DinheiroETroco(const TSomaPagamentos& soma);
// The sale's change (its TROCO, as written with DINHEIRO) on its first cash
// line, 0 on every other line.
void GravarTrocoNaLinhaDinheiro(TDados& dados, int venda, const Decimal& troco);
// The same with the first cash line above 0 told by the caller (0: none),
// asked only when there is change to keep.
void GravarTrocoNaLinhaDinheiro(TDados& dados, int venda, const Decimal& troco, const std::function<int()>& linhaDoDinheiro);
// Raises "Não foi gerado <method> [CONTAS RECEBER]" / "[FICHA CLIENTE]" for the
// first line whose records are missing; checks every line.
bool ConferirLancamentoFinanceiro(TDados& dados, int venda);
bool ConferirLancamentoFinanceiro(TDados& dados, int venda, const TEmpresaLancamento& empresa);

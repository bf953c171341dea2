#pragma once
// The purchase editor's rules: reading a purchase and its lines, a line typed
// by hand with its stock, grade and ledger row in one write, and "Finalizar":
// parcels, cost, sale price, state 'F' and who finalised it, all in one write.
#include "platform/base/Decimal.h"
#include "purchases/entrada/LinhaDoBanco.h"
#include "purchases/entrada/ParcelasCompra.h"
#include "registers/Recusa.h"

class TDados;

struct TItemCompra {
    int Id = 0;  // 0 while new
    int Compra = 0;
    int Produto = 0;
    int Grade = 0;
    QString Cfop, CstIcms;
    Decimal Qtd = Decimal::DeInteiro(1), VlUnitario, PrVenda;
    Decimal AliqIcms, AliqPis, AliqCof, AliqIpi, AliqSt;
};

struct TOpcoesFinalizacao {
    bool GerarFinanceiro = true;
    bool AtualizaPreco = true;
    // The parcels confirmed in the parcels window (used when GerarFinanceiro
    // and the total is above 0).
    TPlanoParcelas Plano;
};

struct TResultadoFinalizacao {
    int CustosAjustados = 0, FalhasDeCusto = 0;
    int PrecosAjustados = 0, FalhasDePreco = 0, SoCusto = 0;
    int Parcelas = 0;
    // Products of serial control with the expected count of this purchase.
    QList<QPair<int, int>> Series;
};

namespace LancamentoCompra {
TLinha Compra(TDados& dados, int compra);
QList<TLinha> Itens(TDados& dados, int compra);
// A new typed purchase of the company (state 'A'), its id.
int NovaCompra(TDados& dados, int fornecedor, const QString& numeroNota);
// "Quantidade maior que o permitido!" and the other checks of a typed line.
TRecusa ConferirItem(const TItemCompra& item);
TRecusa GravarItem(TDados& dados, TItemCompra& item);
void ExcluirItem(TDados& dados, int item);
// The access key typed on a typed purchase: cleaned to letters and digits,
// checked (check digit, state, month, digits from the 19th character on) and
// giving the model, series and number; refused "Chave da NFe é Inválida".
TRecusa DefinirChave(TDados& dados, int compra, const QString& digitada);
// The supplier of a typed open purchase: a registered person marked supplier.
TRecusa DefinirFornecedor(TDados& dados, int compra, int fornecedor);
// The header's freight, insurance, other expenses and discount of a typed
// purchase; TOTAL = SUBTOTAL + IPI + freight + expenses + insurance - discount.
struct TDespesasDoCabecalho {
    Decimal Frete, Seguro, Despesas, Desconto;
};
TRecusa DefinirDespesas(TDados& dados, int compra, const TDespesasDoCabecalho& despesas);
// "Gera Estoque" of a typed open purchase: chosen before its first line,
// which copies it (a line already in has moved its stock by the old choice).
TRecusa DefinirGeraEstoque(TDados& dados, int compra, bool gera);
// "Aplicar Margem": PR_VENDA = VL_UNITARIO plus the margin %, for one line (item > 0) or every line.
TRecusa AplicarMargem(TDados& dados, int compra, int item, const Decimal& margem);
// Lines whose product would stay without a sale price.
int ItensSemPrecoVenda(TDados& dados, int compra);
// Refusals with the editor's texts; otherwise the one write.
TRecusa Finalizar(TDados& dados, int compra, const TOpcoesFinalizacao& opcoes, TResultadoFinalizacao* resultado = nullptr);
}

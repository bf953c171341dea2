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
// Lines whose product would stay without a sale price.
int ItensSemPrecoVenda(TDados& dados, int compra);
// Refusals with the editor's texts; otherwise the one write.
TRecusa Finalizar(TDados& dados, int compra, const TOpcoesFinalizacao& opcoes, TResultadoFinalizacao* resultado = nullptr);
}

#pragma once
// The purchase editor's rules: reading a purchase and its lines, a line typed
// by hand with its stock, grade and ledger row in one write, and "Finalizar":
// parcels, cost, sale price, state 'F' and who finalised it, all in one write.
#include "platform/base/Decimal.h"
#include "purchases/entrada/LinhaDoBanco.h"
#include "purchases/entrada/ParcelasCompra.h"
#include "registers/Recusa.h"

#include <QDate>

class TDados;

struct TItemCompra {
    int Id = 0;  // 0 while new
    int Compra = 0;
    int Produto = 0;
    int Grade = 0;
    QString Cfop, CstIcms, CstPis, CstCof, CstIpi;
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

// The header of a typed purchase. The entry window opens a new purchase
// with no row (id -1) and holds its header here: nothing is written until
// the first line stores header and line together.
struct TDespesasDoCabecalho {
    Decimal Frete, Seguro, Despesas, Desconto;
};
// The header's tax totals: base and amount of ICMS, ST, IPI, PIS and COFINS.
// Every stored or deleted line sets them to the sums of the lines; on a
// typed purchase the operator may mend them as the note shows them.
struct TTotaisDaCompra {
    Decimal BaseIcms, Icms, BaseSt, St, BaseIpi, Ipi, BasePis, Pis, BaseCof, Cof;
};
// Column, line column summed, field caption and member of each total.
struct TColunaDoTotal {
    const char* Coluna;
    const char* SomaDasLinhas;
    const char* Rotulo;
    Decimal TTotaisDaCompra::*Membro;
};

struct TCabecalhoCompra {
    int Fornecedor = 0;
    QString NrNota, Serie, Modelo, Chave;
    QDate DtEmissao, DtEntrada;
    TDespesasDoCabecalho Despesas;
    TTotaisDaCompra Totais;  // a new purchase's come from its first line
    bool GeraEstoque = true;
};

namespace LancamentoCompra {
extern const TColunaDoTotal kColunasDosTotais[10];
TLinha Compra(TDados& dados, int compra);
QList<TLinha> Itens(TDados& dados, int compra);
// The header of a new typed purchase: issued and entered today, no expenses.
TCabecalhoCompra CabecalhoNovo();
// Each part of the header checked (and cleaned) into `cabecalho`; a refusal
// names its field and leaves `cabecalho` as it was.
// The supplier: a registered person marked supplier.
TRecusa ConferirFornecedor(TDados& dados, TCabecalhoCompra& cabecalho, int fornecedor);
// The access key, cleaned to letters and digits, checked (check digit,
// state, month, digits from the 19th character on) and giving the model,
// series and number; refused "Chave da NFe é Inválida". Blank clears it.
TRecusa ConferirChave(TCabecalhoCompra& cabecalho, const QString& digitada);
// Note number (digits, up to 9), series and model (letters and digits).
TRecusa ConferirNota(TCabecalhoCompra& cabecalho, const QString& numero, const QString& serie, const QString& modelo);
// Issue and entry dates: from 01/01/2000 to today, issued on or before the entry.
TRecusa ConferirDatas(TCabecalhoCompra& cabecalho, const QDate& emissao, const QDate& entrada);
// Freight, insurance, other expenses and discount: 0 to 999.999,00 each.
TRecusa ConferirDespesas(TCabecalhoCompra& cabecalho, const TDespesasDoCabecalho& despesas);
// The ten tax totals: 0 to 999.999.999,99 each; a refusal names the field.
TRecusa ConferirTotais(TCabecalhoCompra& cabecalho, const TTotaisDaCompra& totais);
TTotaisDaCompra TotaisDaCompra(const TLinha& compra);
// The seal of the entry window: "NOVO", "ALTERANDO", "FECHADA", "CANCELADA".
QString TextoDoSelo(const QString& status);
// A line of the product as it is chosen: its cost as the unit price, its
// PIS/COFINS situation (CSTE) and rates, its IPI situation. Produto 0 when
// there is no such product.
TItemCompra ItemDoProduto(TDados& dados, int produto);
// "Quantidade maior que o permitido!" and the other checks of a typed line.
TRecusa ConferirItem(const TItemCompra& item);
// A line of a typed purchase. For a purchase not stored yet (item.Compra
// 0 or less) `novo` is its header: the purchase gets its number and is
// stored with the line in one write (item.Compra then holds it).
TRecusa GravarItem(TDados& dados, TItemCompra& item, const TCabecalhoCompra* novo = nullptr);
// A line out of a typed open purchase: its stock and ledger undone, the totals again.
TRecusa ExcluirItem(TDados& dados, int item);
// The header parts of a typed open purchase, checked as above and stored at once.
TRecusa DefinirChave(TDados& dados, int compra, const QString& digitada);
TRecusa DefinirFornecedor(TDados& dados, int compra, int fornecedor);
TRecusa DefinirNota(TDados& dados, int compra, const QString& numero, const QString& serie, const QString& modelo);
TRecusa DefinirDatas(TDados& dados, int compra, const QDate& emissao, const QDate& entrada);
// TOTAL = SUBTOTAL + IPI + freight + expenses + insurance - discount.
TRecusa DefinirDespesas(TDados& dados, int compra, const TDespesasDoCabecalho& despesas);
// The tax totals as typed; TOTAL follows the IPI typed (the lines stay as they are).
TRecusa DefinirTotais(TDados& dados, int compra, const TTotaisDaCompra& totais);
// "Gera Estoque" of a typed open purchase: chosen before its first line,
// which copies it (a line already in has moved its stock by the old choice).
TRecusa DefinirGeraEstoque(TDados& dados, int compra, bool gera);
// "Aplicar Margem": PR_VENDA = VL_UNITARIO plus the margin %, for one line (item > 0) or every line.
TRecusa AplicarMargem(TDados& dados, int compra, int item, const Decimal& margem);
// Lines whose product would stay without a sale price.
int ItensSemPrecoVenda(TDados& dados, int compra);
// What "Finalizar" asks before anything else: lines, then the supplier.
TRecusa PodeFinalizar(TDados& dados, int compra);
// Refusals with the editor's texts; otherwise the one write.
TRecusa Finalizar(TDados& dados, int compra, const TOpcoesFinalizacao& opcoes, TResultadoFinalizacao* resultado = nullptr);
}

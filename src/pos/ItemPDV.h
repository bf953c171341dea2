#pragma once
// The one way a product becomes a line of the till's open sale. InsereItem
// checks the product and quantities in a fixed order, then either adds the
// quantity to an identical line (SomarNoItem) or inserts a new line; either
// write is one atomic write together with the stock it moves and, for a kit,
// the kit's component rows, so a line never exists without them.
#include "core/data/Autorizacao.h"
#include "platform/base/Decimal.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class TConsulta;
class TDados;
class TVendaPDV;
class TBuscaProdutoPDV;
struct TProdutoPDV;
struct TFatosDaVenda;

struct TAtributosProdutoPDV {
    bool Kit = false;           // COMPOSICAO 'S' and not manufactured
    bool Balanca = false;       // has a scale prefix
    bool ControlaLote = false;  // CONTROLA_LOTE 'S'
};

// Quantity and value limits of a sale line, as the line's fields check them.
void ValidarQtdDaLinha(const Decimal& qtd);
void ValidarValorDaLinha(const Decimal& valor);
// The texts of an item's write, built once: the new line with its guards
// (":CODIGO", ":FKVENDA", ... and, with `soSemLinhaParaSomar`, the line to
// join's ":V", ":P", ":OBS", ":PRECO_SOMA"), and the sale's totals
// recomputed from its lines (":CODIGO"). The till's benchmark runs the very
// same statements on the bare engine.
const QString& TextoDaNovaLinha(bool soSemLinhaParaSomar, bool promo);
const QString& TextoDosTotaisDaVenda();
// The sale's totals moved by what one line's write added (":VAL" gross,
// ":DESC" discount, ":TOT" net), only while the sale still holds the totals
// this till last wrote (":S0", ":D0", ":T0", ":A0"); ":CODIGO" the sale. With
// ":UNICA" 1 they are set to those values instead, only while the sale has
// no line but the new one (":LINHA").
const QString& TextoDosTotaisPorIncremento();

class TItemPDV {
public:
    TItemPDV(TVendaPDV& venda, TBuscaProdutoPDV& busca);

    enum class TDesfecho { Lancado, Somado, Abortado, Recusado, NaoLancado, Incerto };
    struct TResultado {
        TDesfecho Desfecho = TDesfecho::Abortado;
        int Linha = 0;  // VENDAS_DETALHE.CODIGO written or added to
    };

    // Item-entry state the product field fills before calling InsereItem.
    Decimal FTotalEtiquetaPreco;
    int FGrade = 0;           // size/colour row; -1 while the choice is open
    int FLoteProd = 0;
    QString vSerie = QStringLiteral("0");

    // Re-prices the sale's lines of a product by its wholesale band: the
    // price engine's re-check unless replaced.
    std::function<void(int venda, int produto, int cliente, const QString& origem)> ReconferirFaixaAtacado;

    TResultado InsereItem(const QString& Descricao, const QString& Observacao, const Decimal& Preco, const Decimal& Qtd,
                          const Decimal& Total);
    // The same with the values of the active tab's fields.
    TResultado InsereItemDosCampos();

    bool ValidarProdutoNaVenda(const Decimal& Qtd, const Decimal& Preco);
    bool ValidarComposicaoDoKit(int Produto);
    void RecalcularTotaisDaVenda(int Venda);
    // The same inside the caller's transaction (no commit).
    // The quote's or service order's discount put back on the sale after its
    // lines' sums were written.
    void ManterDescontoDaVenda(int Venda, const Decimal& Desconto);
    void GravarTotaisDaVenda(int Venda);
    // What one line's write added to the lines' sums (gross value, discount,
    // net total), moved into the sale's totals inside the caller's write. By
    // increment while the sale holds the totals this till last wrote and its
    // last line number (`ultimoItem`, after the write) is the one the till
    // knew, or the next for a new line: then they are the lines' sums and
    // stay so. A new line (`linhaNova`, its code; 0 for a line summed into)
    // that is the sale's only line gives the totals its own values.
    // Otherwise the full re-sum.
    void SomarNosTotaisDaVenda(int Venda, const Decimal& Valor, const Decimal& Desconto, const Decimal& Total,
                               int ultimoItem, int linhaNova);
    TAtributosProdutoPDV AtributosDoProduto(int Produto);
    bool ProdutoEhKit(int Produto) { return AtributosDoProduto(Produto).Kit; }
    int ItemParaSomar(int Venda, int Produto, const QString& Observacao, const Decimal& Preco);
    bool SomarNoItem(int Linha, int Produto, const Decimal& Qtd, const Decimal& Valor, const Decimal& Desconto);
    // Deletes a line of the sale: its stock (grid, batch and kit parts too)
    // goes back and the sale's totals follow, in one write; the deletion is
    // recorded in the till's audit trail ("EXCLUI_ITEM") with the operator,
    // the authorising supervisor and the reason. False when the line is gone.
    // With EXCLUI_PDV 'S' the supervisor's approval for it is required.
    bool ExcluirItem(int Linha, const TAutorizacao& Autorizacao, const QString& Motivo);
    // The item bar's one-unit changes of a line: one unit more (or less),
    // the line's discount spread over the new quantity, the stock moved, in
    // one write; the wholesale band re-applied and the totals recomputed.
    // False when refused (a sale with an NFC-e, a quantity of 1 to take from).
    bool SomarUmNaLinha(int Linha);
    bool TirarUmDaLinha(int Linha);
    bool TirarDoItem(int Linha, int Produto, const Decimal& Desconto, const Decimal& Valor, const Decimal& Qtd);
    // The price a line of the product is measured against: the wholesale
    // price when the quantity passes the wholesale band, else the sale price.
    Decimal PrecoDeReferencia(int Produto, const Decimal& Qtd);
    // Line discount by a new unit price: a price under the reference becomes
    // the line's discount (the line keeps the reference price), checked
    // against the product's and the company's maximum discount (above the
    // company's only with a supervisor's approval for it); a higher price is
    // charged as it is. One write with the sale's totals; raises the refusal.
    // The line's new value.
    Decimal AplicarPrecoNoItem(int Linha, const Decimal& NovoPreco, const TAutorizacao& Autorizacao = {});
    // The line charged at the new price with no discount nor surcharge; with
    // ALTERA_PRECO_ITEM_PDV 'S' the supervisor's approval for it is required.
    Decimal AlterarPrecoDaLinha(int Linha, const Decimal& NovoPreco, const TAutorizacao& Autorizacao = {});

private:
    // Nothing when the insert declined the line (see InsereItem).
    std::optional<TResultado> NovaLinha(const QString& Descricao, const QString& Observacao, const Decimal& Preco,
                                        const Decimal& Qtd, const Decimal& Total, const Decimal& totalEtiqueta,
                                        bool SoSemLinhaParaSomar);
    std::optional<TResultado> SomarNaLinhaDaVenda(const TProdutoPDV& p, const QString& Descricao,
                                                  const QString& Observacao, const Decimal& Preco, const Decimal& Qtd);
    // Raises the refusal of a sale that already has its NFC-e.
    void RecusarVendaComNFCe();
    void InsereComposicao(int Produto, int Linha, const Decimal& Qtd);
    void LimparCampos();
    bool EmpresaS(const QString& coluna);
    void ConferirCacheDaVenda();
    bool FaltamFatosDaVenda();
    void LembrarFatosDaVenda(const TFatosDaVenda& f);
    void LembrarAtributos(const TProdutoPDV& p);
    TDados& d;
    TVendaPDV& m_venda;
    TBuscaProdutoPDV& m_busca;
    QHash<int, TAtributosProdutoPDV> m_atributos;
    int m_atributosVenda = -1;
    // The company's flags, read once per sale like the product attributes.
    QHash<QString, bool> m_empresa;
    // Per sale: the sale was seen without an NFC-e, and the products this
    // till put in it (hints only: each write checks for itself).
    bool m_semNFCe = false;
    QSet<int> m_passados;
    // The sale's totals as this till last wrote them, equal to its lines'
    // sums at that moment, and its last line number then.
    struct TTotaisConhecidos {
        int Venda = 0;
        Decimal Subtotal, Desconto, Total, Acrescimo;
        int UltimoItem = 0;
    };
    std::optional<TTotaisConhecidos> m_totais;
    void LembrarTotais(int Venda, const TConsulta& q);
};

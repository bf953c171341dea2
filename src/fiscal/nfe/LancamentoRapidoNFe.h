#pragma once
// The NF-e editor's quick entry, without a screen: the product box's syntax
// ("3*cola" asks for 3 of what "cola" finds), the search of the company's
// active products by description or by code, the unit price for a quantity,
// the checks before a line goes in and the line it becomes.
#include "fiscal/nfe/ItemNFe.h"
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <vector>

class TDados;
class TNotaNFe;

// The product box read: the term searched, where it starts in the box, and
// the quantity typed before "*" (when there is a "*").
struct TTextoLancamento {
    QString Termo;
    int Posicao = 0;
    bool ComQuantidade = false;
    Decimal Quantidade;   // 1 when the number before "*" is missing or unreadable
};
TTextoLancamento LerTextoLancamento(const QString& caixa);
// Whether the term is all digits (searched by code, never while typing).
bool TermoNumerico(const QString& termo);

struct TConfigLancamentoNFe {
    bool PorParte = false;             // EMPRESA.PESQUISA_POR_PARTE 'S'
    bool SomenteComEstoque = false;    // EMPRESA.CHECA_ESTOQUE_FISCAL 'N'
    bool BloquearNegativo = false;     // EMPRESA.BLOQUEAR_ESTOQUE_NEGATIVO 'S'
    bool DescontoEmPromocao = false;   // EMPRESA.DESCONTO_PROD_PROMO 'S'
    QString PrefixoBalanca;            // VENDAS_PARAMETROS.PREFIXO_BALANCA
};
TConfigLancamentoNFe LerConfigLancamentoNFe(TDados& dados, int empresa);

// One row of the drop-down list.
struct TProdutoBuscaNFe {
    int CODIGO = 0;
    QString DESCRICAO, CODBARRA, REFERENCIA, UNIDADE, LOCALIZACAO, SERVICO;
    Decimal PR_VENDA, PRECO_ATACADO, QTD_ATACADO, QTD_ATUAL, QTD_FISCAL, E_MEDIO;
    Decimal PRECO_PROMO_VAREJO, PRECO_PROMO_ATACADO, DESCONTO;
    QDate INICIO_PROMOCAO, FIM_PROMOCAO;
    Decimal VIRTUAL_PRECO;   // the unit price for the quantity being typed
    // Today (the settable clock) within the promotion window; an empty start
    // is the earliest date, an empty end means no promotion.
    bool EmPromocao() const;
};

// How many rows a search brings at once: the list shows the first ones and
// the user narrows the term for the rest.
constexpr int kLinhasDaBuscaNFe = 20;

// By description (or the start of the reference), ordered by description.
std::vector<TProdutoBuscaNFe> PesquisarPorDescricao(TDados& dados, int empresa, const TConfigLancamentoNFe& cfg,
                                                    const QString& termo);
// By barcode, reference or code, ordered by barcode.
std::vector<TProdutoBuscaNFe> PesquisarPorCodigo(TDados& dados, int empresa, const TConfigLancamentoNFe& cfg,
                                                 const QString& termo);

// The unit price of `qtd` units for the note's customer: the customer's price
// table when it prices the product, else the price in force for the quantity.
Decimal PrecoParaQuantidade(TDados& dados, const TProdutoBuscaNFe& p, int cliente, const Decimal& qtd);
void CalcularPrecoVirtual(TDados& dados, std::vector<TProdutoBuscaNFe>& linhas, int cliente, const Decimal& qtd);
// The line total as the entry shows it: quantity × price to 2 places, ties to even.
Decimal TotalDoLancamento(const Decimal& qtd, const Decimal& preco);

// The outcome of the checks before a line goes in. `Limpar`: the entry is
// cleared (stock refusals and an absurd quantity); `Erro`: shown as an error,
// otherwise as a warning that keeps what was typed.
struct TConferenciaLancamento {
    bool Aceito = true;
    bool Limpar = false;
    bool Erro = false;
    QString Titulo, Texto;
};
TConferenciaLancamento ConferirLancamentoRapido(TDados& dados, const TConfigLancamentoNFe& cfg,
                                                const TProdutoBuscaNFe& p, int cliente, const Decimal& qtd,
                                                const Decimal& preco, bool devolucao);

// Appends the checked product to the note as a new line (posted and committed
// as the editor posts a line), with the first-expiring valid batch.
TLinhaNFe LancarItemRapido(TDados& dados, TNotaNFe& nota, const TProdutoBuscaNFe& p, const Decimal& qtd,
                           const Decimal& preco);

#pragma once
// The unit cost and the sale price of a staged line of a supplier's note:
// the note's cost per stock unit, its share of the note's freight,
// insurance, expenses and discount, the taxes that enter the cost, the bonus
// batches, then the price from the profit or the profit from the price.
// Works on rows in memory; the caller reads and stores them.
#include "purchases/entrada/Bonificacao.h"
#include "purchases/entrada/LinhaDoBanco.h"

#include <QHash>
#include <QSet>
#include <functional>

struct TContextoCusto {
    // Note-level amounts (XML_MASTER) and what the lines already carry.
    Decimal FreteNota, SeguroNota, DespesasNota, DescontoNota, SubTotalNota;
    Decimal SomaFrete, SomaSeguro, SomaDespesas, SomaDesconto, BaseRateio;
    bool ImpostosNoCusto = false;  // EMPRESA.NT_COMPRA_IMP_CUSTO = 'S'
    Decimal LucroPadrao;           // EMPRESA.LUCRO_PADRAO
    TModoCusteioBonificacao Modo = TModoCusteioBonificacao::mcDocumento;
    QHash<QString, Decimal> CustoLote;
    QSet<QString> LoteSoBrinde;
    int BonificacaoItens = 0;
    Decimal BonificacaoValor;
    // The linked product's MARGEM (0 when none).
    std::function<Decimal(int)> MargemDoCadastro;
};

// Modes: 0 the sale price changed, 1 a percentage, 2 the product or the note
// cost, 3 the units per package.
enum { kModoPreco = 0, kModoPercentual = 1, kModoProduto = 2, kModoFator = 3 };

QString ChaveDoLote(const TLinha& linha);
// The note's sums and the batch costs of the bonus rateio; `naoOneroso`
// tells a bonus CFOP.
TContextoCusto MontarContextoCusto(const TLinha& master, const QList<TLinha>& linhas, bool impostosNoCusto,
                                   const Decimal& lucroPadrao, TModoCusteioBonificacao modo,
                                   const std::function<bool(const QString&)>& naoOneroso);
void RecalcularLinha(TLinha& linha, const TContextoCusto& contexto, int modo);

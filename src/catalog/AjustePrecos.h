#pragma once
// "Ajuste de Preços": the prices of the active products in one grid. A row
// edited there writes only its price columns, so a sale or a stock movement
// of the product meanwhile is never erased; the sale price follows the
// purchase price, costs percentage and margin.
#include "platform/base/Decimal.h"

#include <QString>
#include <memory>

class TConsulta;
class TDados;

enum class TColunaBuscaPreco { Codigo = 0, Referencia = 1, CodBarra = 2, Descricao = 3 };

// The active products (CODIGO, REFERENCIA, CODBARRA, DESCRICAO, PR_CUSTO,
// PERC_CUSTO, PR_CUSTO2, MARGEM, PR_VENDA) by the search column, ordered by it.
std::unique_ptr<TConsulta> ConsultaAjustePrecos(TDados& dados, TColunaBuscaPreco coluna, const QString& busca);

struct TLinhaPreco {
    int Codigo = 0;
    Decimal PrCusto, PercCusto, PrCusto2, Margem, PrVenda;
};
// After a change of the purchase price, the costs percentage or the margin:
// the cost with its costs and the sale price by the margin. A value typed or
// computed beyond what a price column holds is refused (the text), the row
// left as it was.
QString RecalcularLinhaPreco(TLinhaPreco& l);
// Writes the row's price columns; `vendaAnterior` is the sale price when the
// edit began (a change stamps the product's price date). Refuses a purchase
// price above the sale price, nothing written.
QString GravarLinhaPreco(TDados& dados, const TLinhaPreco& l, const Decimal& vendaAnterior);

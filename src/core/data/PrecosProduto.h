#pragma once
// Writes a purchase makes on the products it brings in (last purchase, cost,
// sale price or margin, stock) and the history of previous sale prices.
#include "platform/base/Decimal.h"

#include <QString>

class TDados;
class TTransacao;

// Rounded first to 4 decimals and then to 2, half away from zero (cents of prices and costs).
Decimal ArredondarCentavos(const Decimal& valor);

// Updates the product after a purchase; false (product unchanged, logged) when
// it does not exist or the write failed.
bool AjustaPreco(TDados& dados, int produto, int compra, const Decimal& preco, const Decimal& venda,
                 bool bAjusteCompra, bool bAtualizaCusto);
// New purchase and full cost; the sale price stays and the margin follows.
bool AjustaCusto(TDados& dados, int produto, const Decimal& compra, const Decimal& custo);
// Adds to the stock of goods (services and kits that are not manufactured do
// not move stock). The caller commits.
void AtualizaEstoque(TDados& dados, const Decimal& Qtd, qint64 IdProduto);
// Keeps a previous sale price in the history (no commit), in `transacao` when
// given.
bool GravaUltimoPreco(TDados& dados, int IdProduto, const Decimal& UltimoPreco, TTransacao* transacao = nullptr);
bool DeletarUltimoPreco(TDados& dados, int IdProduto);
void AlteraDataPreco(TDados& dados, int Codigo);

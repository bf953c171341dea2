#pragma once
// The price in force: at which unit price a product enters a sale, a quote or
// an NF-e. Order of precedence for a line: the customer's price table (when it
// gives a price, nothing else applies), then the promotion window (promotion
// wholesale over promotion retail over list price), then the wholesale band,
// then the list price.
//
// One price table is kept in memory at a time, with the last customer asked
// for; LimparCacheTabelaPreco forgets both after any write that can change a
// table or a customer's table. Used from the user-interface thread only.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>

class TDados;
class TTransacao;

struct TPrecoDaTabela {
    bool Achou = false;
    Decimal Preco;
};

void LimparCacheTabelaPreco();
// True when the company uses price tables (EMPRESA.TABELA_PRECO = "S"); false on any failure.
bool UsaTabelaPreco(TDados& dados);
// The customer's active table of the active company, or 0.
int TabelaPrecoDoCliente(TDados& dados, int cliente);
void CarregarTabelaPreco(TDados& dados, int tabela);
TPrecoDaTabela PrecoPelaTabela(TDados& dados, int tabela, int produto, const Decimal& precoLista);
// `preco` starts as the list price; true (and the table's price) when the
// customer's table prices the product.
bool PrecoDoCliente(TDados& dados, int cliente, int produto, const Decimal& precoLista, Decimal& preco);
// The unit price in force today for the quantity (no database, not rounded).
// An empty date is the earliest possible date: an empty end date means no
// promotion.
Decimal PrecoVigente(const Decimal& precoLista, const Decimal& precoAtacado, const Decimal& qtdAtacado,
                     const Decimal& promoVarejo, const Decimal& promoAtacado, const QDate& inicioPromocao,
                     const QDate& fimPromocao, const Decimal& quantidade);
// The two re-pricings below write in the transaction the caller names: the
// one that holds the sale's lines (the till's, with lines it may not have
// committed yet), which they join under a savepoint and the caller commits
// (opened and committed here when it is not open); or none (nullptr), and
// then they are a unit of work of their own. They never join whatever happens
// to be pending on the shared connection.
//
// Re-prices the sale's lines by the customer's table; lines changed (0 on any failure).
int ReprecificarVendaPeloCliente(TDados& dados, int venda, int cliente, TTransacao* transacao);
// Re-applies the price in force for the product's total quantity in the sale
// to its lines without discount; lines changed (0 on any failure).
int ReconferirFaixaAtacado(TDados& dados, int venda, int produto, int cliente, const QString& areaDoLog,
                           TTransacao* transacao);

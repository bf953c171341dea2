#pragma once
// One product against every active price table of the company: the rows the
// product register shows on its price-table page, and the save of the
// product's own price in a table of per-product prices.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>

class TDados;

struct TPrecoPorTabela {
    int Tabela = 0;
    QString Nome;
    QString Modo;  // 'F' per-product prices; anything else a rate on everything
    Decimal Taxa;
    int Item = 0;  // the product's TABELA_PRECO_PROD_DETALHE row; 0 when none
    Decimal PrecoLista;
    // The product's price in the table: the row's VALOR when positive, else
    // the list price times FATOR when FATOR is positive, else 0.
    Decimal Valor;
    bool PorProduto() const { return Modo == QLatin1String("F"); }
};

// Numbers as the price-table screens show them: ",0.00" (thousands grouped,
// two decimals) and ",0.##" (up to two decimals).
QString DuasCasas(const Decimal& v);
QString AteDuasCasas(const Decimal& v);

// Ordered by table name; empty for a product code of 0 or less.
QList<TPrecoPorTabela> PrecosPorTabela(TDados& dados, int produto);

// "Como ela funciona" of a row.
QString ComoATabelaFunciona(const TPrecoPorTabela& linha);
// The refusal of typing a price in a table that works by a rate; empty for a
// table of per-product prices.
QString RecusaDePrecoNaTabela(const TPrecoPorTabela& linha);

// Saves the row's price for the product in a transaction of its own: a
// positive price updates (FATOR 0) or inserts the product's row; a cleared
// price deletes it; a new row with no price does nothing. Forgets the price
// tables kept in memory and logs the price. `linha.Item` follows the row
// (0 after a delete).
void GravarPrecoPorTabela(TDados& dados, int produto, TPrecoPorTabela& linha);

#pragma once
// Undoing the sale behind a cancelled NFC-e or CF-e: its goods back to stock
// (in one write), then its money. A refusal changes nothing; a money failure
// leaves the goods in stock and says so.
#include "platform/base/Decimal.h"

#include <QString>
#include <vector>

class TDados;

struct TItemEstorno {
    int Codigo = 0;   // VENDAS_DETALHE key
    int Produto = 0;
    int Grade = 0, Lote = 0, Serie = 0;   // 0 for none
    Decimal Qtd;
    bool DaOS = false;   // came from a service order: its stock is the order's
};

namespace DesfazerVenda {
bool VendaDaNotaExiste(TDados& dados, int venda);
// The sale's live items in ITEM order (a line cancelled during the sale never
// left stock, so it is not among them). Raises when an item was returned.
std::vector<TItemEstorno> CarregarItensEstorno(TDados& dados, int venda, const QString& origem);
void DevolverItensAoEstoque(TDados& dados, int venda, const QString& origem, const std::vector<TItemEstorno>& itens);
}

// `origem`: "NFC-e 123" or "CF-e 45", for the log and the messages.
void DesfazerVendaCancelada(TDados& dados, int venda, const QString& origem);

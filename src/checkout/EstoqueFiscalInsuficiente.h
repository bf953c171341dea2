#pragma once
// The sale's items whose product has less fiscal balance than the quantity
// sold: they block the NFC-e of a company that keeps a fiscal stock. The
// payment screen lists them in a window of its own before the warning.
#include "platform/base/Decimal.h"

#include <QString>
#include <memory>
#include <vector>

class TConexao;
class TDados;

struct TItemSemEstoqueFiscal {
    int Codigo = 0, Item = 0, Produto = 0;
    QString Descricao;
    Decimal Qtd, QtdFiscal, Preco, Total;
};
// In ITEM order; a product without a fiscal balance counts as 0.
std::vector<TItemSemEstoqueFiscal> ItensSemEstoqueFiscal(TConexao& conexao, int venda);

// The window that lists them; without one installed only the warning is shown.
class IJanelaEstoqueFiscalInsuficiente {
public:
    virtual ~IJanelaEstoqueFiscalInsuficiente() = default;
    virtual void Mostrar(TDados& dados, int venda, const std::vector<TItemSemEstoqueFiscal>& itens) = 0;
};
void DefinirJanelaEstoqueFiscalInsuficiente(std::shared_ptr<IJanelaEstoqueFiscalInsuficiente> janela);

// Shows the window for the sale when its list is not empty.
void MostrarEstoqueFiscalInsuficiente(TDados& dados, int venda);

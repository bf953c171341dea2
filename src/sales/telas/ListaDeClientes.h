#pragma once
// The kit's customer list under the name field of the order and quote
// editors, searching with the sales rules.
#include "sales/pedido/PedidoVenda.h"
#include "ui/kit/ListaDeClientesBS.h"

#include <optional>

class TDados;

class TListaDeClientes : public TListaDeClientesBS {
    Q_OBJECT
public:
    TListaDeClientes(TDados& dados, QLineEdit* campo, QWidget* janela, int altura = 0);
    std::optional<PedidoVenda::TClienteAchado> Escolhido() const;
};

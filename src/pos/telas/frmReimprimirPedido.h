#pragma once
// "Reimprimir Pedido (DAV)": the company's sales of a period that were not
// cancelled, and the chosen one's order receipt printed again on the roll.
#include "pos/telas/JanelaReimpressao.h"

class TfrmReimprimirPedido : public TJanelaReimpressao {
    Q_OBJECT
public:
    explicit TfrmReimprimirPedido(TDados& dados, QWidget* dono = nullptr);

protected:
    void PrepararLista(const QDate& de, const QDate& ate, TConsulta& consulta) override;
    void ImprimirCodigo(int codigo) override;
};

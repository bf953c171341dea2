#pragma once
// "Clientes e fornecedores": the NF-e editor's picker of the note's recipient
// among the active customers and suppliers, searched by code, name, trade
// name or tax id (tabs, F7 or a column title), chosen with Enter, F5 or a
// double click.
#include "registers/telas/FrmConsCliente.h"

class TfrmConsCliForNFe : public TfrmConsCliente {
    Q_OBJECT
public:
    explicit TfrmConsCliForNFe(TDados& dados, QWidget* dono = nullptr);
    // The chosen person's code; 0 when the window was left without a choice.
    int iCodigo() const { return Escolhido().Codigo; }
};

// Shows the picker modally; the chosen code, or 0.
int EscolherClienteOuFornecedorNFe(TDados& dados, QWidget* dono);

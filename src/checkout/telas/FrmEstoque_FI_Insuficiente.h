#pragma once
// "Produtos com Estoque Fiscal Insuficiente": the items of the sale that the
// NFC-e cannot carry because their product's fiscal balance is below the
// quantity sold. Read-only; Esc closes it.
#include "checkout/EstoqueFiscalInsuficiente.h"

#include <QDialog>

class QLabel;
class TGradeBS;
class TModeloConsulta;

class TfrmEstoque_FI_Insuficiente : public QDialog {
    Q_OBJECT
public:
    TfrmEstoque_FI_Insuficiente(const std::vector<TItemSemEstoqueFiscal>& itens, QWidget* dono = nullptr);

    TGradeBS* DBGridEh1 = nullptr;
    QLabel* lbRodape = nullptr;

private:
    TModeloConsulta* qryItem = nullptr;
};

// Installed at start-up: the payment screen's F4 shows the window.
void InstalarJanelaEstoqueFiscalInsuficiente();

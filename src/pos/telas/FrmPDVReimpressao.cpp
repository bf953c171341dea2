// The till's reprint commands: each opens its window modally over the till.
#include "pos/telas/FrmPDV.h"
#include "pos/telas/frmReimprimir.h"
#include "pos/telas/frmReimprimirPedido.h"
#include "pos/telas/FrmBuscaPreco.h"
#include "pos/telas/FrmConsultaTransacoesSuperTEF.h"

void TFrmPDV::btnReimprimirClick() {
    TfrmReimprimir janela(d, this);
    janela.exec();
}

void TFrmPDV::CtrlPReimprimirPedido1Click() {
    TfrmReimprimirPedido janela(d, this);
    janela.exec();
}

void TFrmPDV::btnBuscaPrecoClick() {
    TFrmBuscaPreco janela(d, this);
    janela.exec();
    FocarProduto();
}

// The card payments made through the card-payment service.
void TFrmPDV::btnTefClick() {
    TfrmConsultaTransacoesSuperTEF janela(d, this);
    janela.exec();
    FocarProduto();
}

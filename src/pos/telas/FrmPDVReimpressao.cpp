// The till's reprint commands: each opens its window modally over the till.
#include "pos/telas/FrmPDV.h"
#include "pos/telas/frmReimprimir.h"
#include "pos/telas/frmReimprimirPedido.h"

void TFrmPDV::btnReimprimirClick() {
    TfrmReimprimir janela(d, this);
    janela.exec();
}

void TFrmPDV::CtrlPReimprimirPedido1Click() {
    TfrmReimprimirPedido janela(d, this);
    janela.exec();
}

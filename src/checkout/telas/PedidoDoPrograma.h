#pragma once
// The payment screen's order outcome as the program installs it at start-up:
// the sale ends without a fiscal document and its order goes where the
// operator says — the receipt printer (the DAV, as many copies as the
// terminal asks), WhatsApp (through Falador's queue), or nowhere.
#include "checkout/PedidoNoFechamento.h"

class TPedidoDoPrograma : public IPedidoNoFechamento {
public:
    bool Disponivel(TDados& dados) override;
    bool Imprimir(TDados& dados, int venda) override;
};

void InstalarPedidoNoFechamento();
// The sale's documents by WhatsApp through Falador's queue (the NFC-e's receipt too).
void InstalarWhatsAppDaVenda();

// The sale's order by WhatsApp: the message queued for Falador to the number
// the operator confirms (the customer's mobile suggested), with the order's
// PDF attached ("nao foi possivel anexar" when it could not be made).
void EnviarPedidoPorWhatsApp(TDados& dados, int venda);
// The order as a PDF in the "PDF" folder ("Pedido 0057.pdf"), laid out for
// A4 or for the 80 mm roll; empty when it could not be made.
QString GerarPDFDoPedido(TDados& dados, int venda, bool bobina = false);

#pragma once
// The payment screen's F4 in the running program: the receipt question, the
// checks made before anything is built, the fiscal component of this
// computer configured for the company, the emission of the sale's NFC-e and
// what the operator is told, the drawer and the DANFCe.
#include "checkout/EmissaoNFCeNoFechamento.h"

class TEmissaoNFCeDoPrograma : public IEmissaoNFCeNoFechamento {
public:
    // `pastaCertificados` and `arquivoCAs` empty: the program's own.
    explicit TEmissaoNFCeDoPrograma(QString pastaCertificados = {}, QString arquivoCAs = {});
    bool Disponivel(TDados& dados) override;
    TDesfechoNFCe Emitir(TDados& dados, const TPedidoNFCeNoFechamento& pedido) override;

private:
    QString m_pastaCertificados, m_arquivoCAs;
};

enum class TDestinoDocumento;
// The same F4 on a SAT or MF-e terminal, once the receipt question and the
// payment check passed: the coupon of the device instead of the NFC-e.
TDesfechoNFCe EmitirCupomSAT(TDados& dados, const TPedidoNFCeNoFechamento& pedido, TDestinoDocumento destino);
// A coupon the device issued but the program did not store (a failed write,
// a killed program) is stored before anything else is sent: true when the
// sale was closed with it.
bool GuardarCupomRetidoDaVenda(TDados& dados, int venda);

// Drawer 1 of the receipt printer, when the terminal uses one.
void AbrirGavetaDoTerminal(TDados& dados);

// Installed at start-up so that the payment screen's F4 really emits.
void InstalarEmissaoNFCeNoFechamento();

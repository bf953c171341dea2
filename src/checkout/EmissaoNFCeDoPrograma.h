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

// Installed at start-up so that the payment screen's F4 really emits.
void InstalarEmissaoNFCeNoFechamento();

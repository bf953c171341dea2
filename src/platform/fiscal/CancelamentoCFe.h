#pragma once
// The cancellation of a SAT coupon as the device receives it (the CFeCanc
// data-entry layout): the key of the coupon to cancel, the software house and
// the application's signature, the register and the consumer's document.
#include <QByteArray>
#include <QString>

struct TCancelamentoCFe {
    QString chave;          // the 44 digits of the coupon to cancel
    QString ideCNPJ, signAC;
    int numeroCaixa = 0;
    QString destCNPJCPF;    // the consumer's document the coupon carried (may be empty)
};

QByteArray XmlDadosCancelamentoCFe(const TCancelamentoCFe& c);

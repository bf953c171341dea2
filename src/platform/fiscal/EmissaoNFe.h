#pragma once
// The way a note leaves the model: the access key, the XML, the check against
// the official schema (with the schema's own message), the signature and,
// for the NFC-e, the QR code.
#include "platform/fiscal/NFe.h"
#include "platform/fiscal/QrCodeNFCe.h"
#include "platform/fiscal/Xml.h"

class TCertificadoA1;

namespace EmissaoNFe {
struct TOpcoes {
    QString arquivoXsd;                 // nfe_v4.00.xsd of the package in force
    const QrCodeNFCe::TDados* qrCode = nullptr;   // NFC-e
    QString urlChave;                   // NFC-e: the state's address for looking up a key
    int idCSRT = 0;                     // technical responsible's CSRT id and code (a secret)
    QString csrt;
};
// hashCSRT of infRespTec: SHA-1 of the CSRT followed by the 44-digit key, in base64.
QString HashCSRT(const QString& csrt, const QString& chave);
// Fills the key when missing, builds, validates (ErroEsquema) and signs
// (ErroAssinatura); the NFC-e gets infNFeSupl. With a CSRT, infRespTec gets
// its id and hash; without one an id alone is dropped (the layout takes both
// or neither). Returns the signed document's UTF-8 text (with the XML
// declaration), as it goes to the authority.
QByteArray MontarAssinada(TNFe& nfe, const TCertificadoA1& certificado, const TOpcoes& opcoes);
// Whether the notes written as text are checked and signed on the caller's
// thread alone, as they are for a while after a handoff to the pool's thread
// stalled (see EmissaoNFe.cpp); `ocupada` false goes back to the pool at once.
void TomarMaquinaPorOcupada(bool ocupada);
bool MaquinaTomadaPorOcupada();
}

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
};
// Fills the key when missing, builds, validates (ErroEsquema) and signs
// (ErroAssinatura); the NFC-e gets infNFeSupl. Returns the signed document.
TDocXml MontarAssinada(TNFe& nfe, const TCertificadoA1& certificado, const TOpcoes& opcoes);
}

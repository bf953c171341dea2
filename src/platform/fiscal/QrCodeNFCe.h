#pragma once
// The NFC-e QR code: its text in version 2 (CSC hash) or 3 (no CSC online; a
// signature of the certificate offline), and its image through libqrencode.
#include "platform/fiscal/NFe.h"

#include <QImage>
#include <QString>

class TCertificadoA1;

namespace QrCodeNFCe {
struct TDados {
    int versao = 2;          // 2 or 3
    QString urlConsulta;     // the state's address, before "?p="
    QString idCSC, CSC;      // version 2
    QString digestValue;     // base64 DigestValue of the signed note (offline)
    const TCertificadoA1* certificado = nullptr;   // version 3 offline
};
// Text of the QR code of a note (the note's Id, tpAmb, tpEmis, dhEmi, vNF and dest).
QString Texto(const TNFe& nfe, const TDados& dados);
// Fills infNFeSupl (qrCode and urlChave).
void Preencher(TNFe& nfe, const TDados& dados, const QString& urlChave);
// Black modules on white, `escala` pixels per module, with a 4-module margin.
QImage Imagem(const QString& texto, int escala = 4);
// Empty when this computer can draw QR codes; otherwise the operator's text
// saying why not (the QR code library is missing).
QString MotivoSemImagem();
}

#pragma once
// The modules of a QR code (ISO/IEC 18004, model 2) through libqrencode,
// opened the first time a QR code is drawn: the smallest version that holds
// the text, the encoding modes chosen by the encoder.
#include <QByteArray>
#include <QString>
#include <vector>

enum class TNivelQrCode { L, M };

struct TMatrizQrCode {
    int lado = 0;                // modules per side, without a quiet zone; 0 when not drawn
    std::vector<bool> escuros;   // row by row from the top
    bool Escuro(int linha, int coluna) const { return escuros[static_cast<size_t>(linha) * lado + coluna]; }
};

// Empty (lado 0) when the library is missing or the text does not fit.
TMatrizQrCode MatrizQrCode(const QByteArray& texto, TNivelQrCode nivel);
// Empty when this computer can draw QR codes; otherwise the operator's text
// saying why not (the QR code library is missing).
QString MotivoSemQrCode();

#pragma once
// The printouts of a PIX at the till: the QR code to be paid (on the
// terminal's receipt printer, or as an 80 mm page for the system printer
// when the terminal has none) and the receipt of a PIX received.
#include <QString>
#include <QStringList>

class TDados;

struct TQrPixImpresso {
    QString Nome, Cnpj, Identificacao, Valor, Codigo;  // Identificacao: "Chave PIX: ..." or "TXID: ..."
};

// Raises when the printer cannot be reached.
void ImprimirQrPix(TDados& dados, const TQrPixImpresso& qr);
// Lines in the receipt printer's tags on this terminal's receipt printer;
// false when the terminal has none. Raises when the printer cannot be reached.
bool ImprimirNaBobina(TDados& dados, const QStringList& linhas);

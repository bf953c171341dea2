#pragma once
// The slip of a boleto drawn to PDF: the payer's receipt on top and the
// compensation slip below it, with the digitable line and the bar code in
// interleaved 2 of 5 as the banks read it, and the PIX QR code when the bank
// gave one.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace boleto {

struct TFichaBoleto {
    int Banco = 0;
    QString NomeBanco, Cedente, CedenteDocumento, AgenciaCodigo, NossoNumero, NumeroDocumento, Especie, Aceite,
        LocalPagamento, Instrucoes;
    QString Sacado, SacadoDocumento, SacadoEndereco;
    QDate Vencimento, DataDocumento, DataProcessamento;
    Decimal Valor;
    QString Linha, CodigoBarras;  // 47 and 44 digits
    QString PixCopiaECola;        // the bank's PIX code: drawn as a QR code beside the bar code
    QStringList Detalhes;         // lines of the detailed invoice, below the slip
    QByteArray Logo;              // the beneficiary's logo (an image file's bytes), on the payer's receipt
    bool Verso = false;           // a second page with the back side: payer and beneficiary
    QString CedenteEndereco;
};

// Writes the slip to `caminho`; raises when the file cannot be written, or
// when a PIX code cannot be drawn (the QR code library missing).
void DesenharBoletoPdf(const TFichaBoleto& ficha, const QString& caminho);

}  // namespace boleto

#pragma once
// The slip of a boleto drawn to PDF in one of the printed layouts: always the
// compensation slip, with the digitable line and the bar code in interleaved
// 2 of 5 as the banks read it and the PIX QR code when the bank gave one, and
// around it what the layout adds (the payer's receipt, a booklet's stub, an
// invoice, a delivery receipt, a service receipt) on the page it asks for.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace boleto {

// The printed layouts, in the order the configuration stores them (0..10).
enum class TLayoutBoleto {
    Padrao = 0,
    Carne = 1,
    Fatura = 2,
    PadraoEntrega = 3,
    ReciboTopo = 4,
    PadraoEntrega2 = 5,
    FaturaDetalhada = 6,
    Termica80mm = 7,
    PadraoPix = 8,
    PrestacaoServicos = 9,
    CarneA5 = 10,
};
constexpr int kUltimoLayoutBoleto = 10;

struct TFichaBoleto {
    TLayoutBoleto Layout = TLayoutBoleto::Padrao;
    int Banco = 0;
    QString NomeBanco, Cedente, CedenteDocumento, AgenciaCodigo, NossoNumero, NumeroDocumento, Especie, Aceite,
        LocalPagamento, Instrucoes;
    QString EspecieMoeda;  // the currency kind, as configured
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

#pragma once
// Issuing the boletos of receivable titles for a company that charges by
// CNAB file with a bank whose slip the engine draws: each title becomes a
// boleto with its number, its value (less the returns' abatement), its
// nosso número, bar code and digitable line, kept in the issued-boleto
// register and drawn as a PDF. The boleto reaches the bank in the next
// remittance.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QByteArray>
#include <QString>
#include <QStringList>

class TDados;
struct TConfigCobranca;

struct TBoletoEmitido {
    int Titulo = 0, NBoleto = 0, Codigo = 0;
    QString NossoNumero, Linha, CodigoBarras, Pdf;
    QString Pix;  // the bank's PIX code printed as a QR code (online with PIX)
    Decimal Valor;
    QDate Vencimento;
};

// What a slip prints of its payer and charge.
struct TSlipBoleto {
    int Codigo = 0, NBoleto = 0;
    QString Numero;  // the document number as printed (empty: NBoleto)
    QString Razao, Documento, Endereco;
    QDate Data, Vencimento;
    Decimal Valor;
    QStringList Detalhes;  // the detailed invoice's lines
    QByteArray Logo;       // the company's logo
    bool Verso = false;    // the back side printed too
};
// The slip drawn to `b.Pdf` (its folder created) for `b.Valor`: with the
// bank's bar code (`b.CodigoBarras` or `b.Linha`) when it registered the
// boleto, else the engine's for the configured bank. Fills the line and the
// bar code; raises when the bar code is not a valid one.
void DesenharBoleto(const TConfigCobranca& config, const TSlipBoleto& slip, TBoletoEmitido& b);

// The boletos of `titulos`, their PDF files written into `pastaPdf`. Raises
// with a Portuguese message (nothing written for the title refused). Titles
// live at the bank are asked about first (second copy or a new boleto); an
// empty list when the operator cancelled or nothing came out. `modulo` names
// the caller in the log ("Financeiro", "Fechamento").
QList<TBoletoEmitido> EmitirBoletos(TDados& dados, const QList<int>& titulos, const QString& pastaPdf,
                                    const QString& modulo = QStringLiteral("Financeiro"));
// The slips of boletos the bank has just registered for `titulos`, as the
// bank holds them (its PDF, or drawn from the kept registration once its bar
// code agrees), without asking about second copies. A title with nothing
// live at the bank, or whose slip does not come out, goes to `oRecusas` with
// the reason.
QList<TBoletoEmitido> ImprimirBoletosRegistrados(TDados& dados, const QList<int>& titulos, const QString& pastaPdf,
                                                 const QString& modulo, QStringList& oRecusas);
// The program's own folder for the slips ("Boleto/Pdf" beside the program).
QString PastaDosBoletos();

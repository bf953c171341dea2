#pragma once
// The boletos of an NF-e's invoice parcels (NFE_FATURA), charged without
// receivables: each parcel's slip numbered by its code in nine digits,
// registered online when the company registers online (kept as asked first,
// so a parcel is never registered twice: a parcel with a kept registration
// is resumed from it), drawn or downloaded as PDF into the month's folder
// under "Boleto", its path kept in the parcel and in the issued-boleto
// register. The write-off asks the bank before a parcel or its note goes.
#include <QList>
#include <QString>

class TDados;

struct TBoletoDaFatura {
    int Fatura = 0;
    QString Pdf;  // the file, or the bank's link when its PDF did not come
};

// The boletos of note `nfe`'s parcels without one (`fatura` > 0: that parcel
// only). Raises with the first refusal; the parcels done before it stay done.
QList<TBoletoDaFatura> GerarBoletosDaFatura(TDados& dados, int nfe, int fatura);
// The PDF (or link) of a parcel's boleto; raises when it has none.
QString PdfDoBoletoDaFatura(TDados& dados, int fatura);
// Writes off at the bank the registered boletos of the note's parcels (all
// when `fatura` < 1); `oBaixados` how many were.
bool BaixarBoletosDaFaturaNFe(TDados& dados, int nfe, const QString& doc, QString& oMsg, int& oBaixados, int fatura = 0);
// The folder of the parcels' PDFs ("Boleto" beside the program).
QString PastaDosBoletosDaFatura();

#pragma once
// The NFC-e and NF-e a company issued in a period, with the total of each
// kind and the grand total. A cancelled note is listed and marked, but its
// value no longer counts: it was never a sale.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <vector>

class TConexao;

struct TDocumentoEmitido {
    int Numero = 0;
    QString Chave;
    QDate Emissao;
    Decimal Total;
    bool Cancelado = false;
};

struct TDocumentosEmitidos {
    std::vector<TDocumentoEmitido> Nfce, Nfe;
    Decimal TotalNfce, TotalNfe;
    Decimal TotalGeral() const { return TotalNfce + TotalNfe; }
};

// Raises, in Portuguese, on a period out of order or out of range.
TDocumentosEmitidos LerDocumentosEmitidos(TConexao& conexao, int empresa, const QDate& ini, const QDate& fim);
// "######0.00" with the decimal comma.
QString TotalDosDocumentos(const Decimal& v);

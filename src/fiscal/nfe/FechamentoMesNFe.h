#pragma once
// The month's package to the accountant: the XML of the month's authorised
// and cancelled NF-e and a PDF list of the month's notes in one ZIP. It
// closes nothing, and it is refused while a note of the period is open, in
// contingency or in duplicity.
#include <QDate>
#include <QString>
#include <QStringList>

class TDados;

struct TFechamentoMesNFe {
    QString pastaMes;     // <NF-e folder>/<cnpj>/<yyyymm>/
    QString relatorio;    // "Lista NF-e Ref." + yyyymm + ".pdf" in the month folder
    QString pacote;       // <NF-e folder>/<cnpj>/<yyyymm>.zip
    QStringList arquivos; // what went into the package
};

namespace FechamentoMesNFe {
// The refusal for the user (empty when the period can be packed).
QString Recusa(TDados& dados, const QDate& inicio, const QDate& fim);
// Writes the month's XML files and list, and the package. Raises with the
// message for the user.
TFechamentoMesNFe Gerar(TDados& dados, const QDate& inicio, const QDate& fim, const QString& pastaNFe);
}

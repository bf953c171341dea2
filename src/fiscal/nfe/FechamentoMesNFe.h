#pragma once
// The month's package to the accountant: the XML of the month's authorised
// and cancelled NF-e and a PDF list of the month's notes in one ZIP. It
// closes nothing, and it is refused while a note of the period is open, in
// contingency or in duplicity.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TDados;

struct TFechamentoMesNFe {
    QString pastaMes;     // <NF-e folder>/<cnpj>/<yyyymm>/
    QString relatorio;    // "Lista NF-e Ref." + yyyymm + ".pdf" in the month folder
    QString pacote;       // <NF-e folder>/<cnpj>/<yyyymm>.zip
    QStringList arquivos; // what went into the package
    int danfeFalhas = 0;  // DANFE PDFs that could not be written
    QString danfeErro;    // the first of their errors
};

namespace FechamentoMesNFe {
// The refusal for the user (empty when the period can be packed).
QString Recusa(TDados& dados, const QDate& inicio, const QDate& fim);
// Where the month of `inicio` goes under the NF-e folder (nothing written).
TFechamentoMesNFe Caminhos(TDados& dados, const QDate& inicio, const QString& pastaNFe);
// The NF-e folder of the company (PATHENVIADA_NFE, the program's "NFe" when blank).
QString PastaNFe(TDados& dados);
// Writes the month's XML files, each note's DANFE PDF (a failure is counted,
// never stops the month), the list by its layout "RelNFE.fr3" (left out when
// the layout is missing) and the package. Raises with the message for the user.
TFechamentoMesNFe Gerar(TDados& dados, const QDate& inicio, const QDate& fim, const QString& pastaNFe,
                        const std::function<void(int feitas, int total)>& progresso = {});
// A new ZIP `pacote` (deflate) holding `arquivos` under their own names;
// raises with the message for the user.
void Compactar(const QString& pacote, const QStringList& arquivos);
// The list's layout name.
extern const char* const kLayoutRelNFe;
}

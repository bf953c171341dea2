#pragma once
// The printed forms of a note: the A4 DANFE of an NF-e and the consumer
// receipt of an NFC-e (DANFCe) as PDF through Qt, and the DANFCe as lines
// with tags for the thermal printer.
#include "platform/fiscal/NFe.h"

#include <QDateTime>
#include <QMarginsF>
#include <QString>
#include <QStringList>

struct TDadosImpressao {
    QString nProt;
    QDateTime dhRecbto;
    bool cancelada = false;
    QString sistema;       // system name printed at the foot
    QString logo;          // the company's logo file (LOGOMARCA); printed when it exists
    // Approximate taxes of the sale (federal, state, municipal), printed when given.
    TValor tribFederal, tribEstadual, tribMunicipal;
};

namespace Danfe {
// Raised (Excecao) when a stored document has no XML to print.
QString MensagemSemXml();
QStringList LinhasDanfce(const TNFe& nfe, const TDadosImpressao& dados, int colunas = 42);
// The DANFCe's page: width and margins in millimetres (the height follows the
// receipt). The default is the 80 mm roll.
struct TPaginaDanfce {
    double larguraMm = 80;
    QMarginsF margensMm{3, 3, 3, 3};
};
void PdfDanfce(const TNFe& nfe, const TDadosImpressao& dados, const QString& arquivo,
               const TPaginaDanfce& pagina = {});
void PdfDanfe(const TNFe& nfe, const TDadosImpressao& dados, const QString& arquivo);
// The simplified DANFE: the note's essential fields on a 100 x 150 mm page.
void PdfDanfeSimplificado(const TNFe& nfe, const TDadosImpressao& dados, const QString& arquivo);
// The printed correction letter of a registered event (its procEventoNFe:
// the signed event and the authority's answer), on an A4 page. Raises
// ErroXml when the document is no correction letter.
void PdfCartaCorrecao(const QByteArray& procEventoNFe, const QString& arquivo);
// The access key in groups of four, as printed.
QString ChaveFormatada(const QString& chave);
}

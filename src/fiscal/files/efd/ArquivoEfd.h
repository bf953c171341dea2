#pragma once
// What both EFD generations share: the one-row reads of the company and the
// accountant, the walk over a run's staged documents a page at a time, and
// the last step of a file (checked against its layout, then given the
// month's name, the previous file kept until the new one is in place).
#include "platform/db/Consulta.h"
#include "platform/fiscal/sped/LayoutEfd.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

class TDados;

namespace ArquivoEfd {
// A row read into a map of its fields (names in capitals).
struct TLinha {
    QHash<QString, QVariant> v;
    QString T(const char* c) const { return TCampo::ComoTexto(v.value(QString::fromLatin1(c))).trimmed(); }
    qint64 I(const char* c) const { return TCampo::ComoInt64(v.value(QString::fromLatin1(c))); }
};

// The first row of `sql`, whose one parameter is :C.
TLinha UmaLinha(TDados& dados, const QString& sql, int codigo);

// The header's documents in (IND_OPER, NUM_DOC) order, 500 at a time. The
// columns, by index: 0 CODIGO, 1 IND_OPER, 2 IND_EMIT, 3 FK_PARTICIPANTES,
// 4 COD_MOD, 5 COD_SIT, 6 SER, 7 NUM_DOC, 8 CHV_NFE, 9 DT_DOC, 10 DT_E_S,
// 11 VL_DOC, 12 VL_DESC, 13 VL_ABAT_NT, 14 VL_MERC, 15 IND_FRT, 16 VL_SEGURO,
// 17 VL_FRETE, 18 VL_OUT_DA, 19 VL_BC_ICMS, 20 VL_ICMS, 21 VL_BC_ICMS_ST,
// 22 VL_ICMS_ST, 23 VL_IPI, 24 VL_PIS, 25 VL_COFINS, 26 VL_PIS_ST, 27 VL_COFINS_ST.
void CadaDocumento(TDados& dados, int sped, const std::function<void(const TConsulta&)>& fazer);

// The series of a document, taken from its access key when the two differ.
QString SerieDoDocumento(const QString& serie, const QString& chave);

// Checks the finished working file `provisorio` against the layout and puts
// it under `caminho`. Throws TErroArquivoFiscal naming the faults; the
// previous file of the month then stays as it was.
void Publicar(TLayoutEfd layout, const QString& provisorio, const QString& caminho);
}

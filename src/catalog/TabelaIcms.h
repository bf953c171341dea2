#pragma once
// The interstate ICMS rate table: one row per state of origin, one rate per
// destination state (PI and TO kept in the columns P_I and T_O). The rows
// exist beforehand; the editor only changes rates.
#include "platform/base/Decimal.h"

#include <QString>
#include <QStringList>
#include <memory>

class TConsulta;
class TDados;

// The table's column of a destination state ("PI" -> "P_I"); empty when the
// text is not a state.
QString ColunaDaUF(const QString& uf);
// ORIGEM and the 27 rates, in the order of SiglasDasUFs, of the origins
// beginning with the text.
std::unique_ptr<TConsulta> ListarTabelaIcms(TDados& dados, const QString& origem);
// Writes one rate and commits; raises on an unknown state or origin.
void GravarAliquotaIcms(TDados& dados, const QString& origem, const QString& ufDestino, const Decimal& aliquota);
// The reference sheet of the tax codes ("Informações de ICMS").
QString TextoInformacoesIcms();

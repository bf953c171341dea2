#pragma once
// The state-registration query of a taxpayer at its state's tax authority.
// It needs the company's certificate and the fiscal engine, which sit above
// the people register: the fiscal screens install it at start-up, and
// without it the register says the registration was not asked.
#include <QString>
#include <functional>
#include <optional>

struct TInscricaoConsultada {
    QString regime;            // "NORMAL" or "SIMPLES"
    QString ie;                // digits and letters only
    bool habilitada = false;   // the registration is enabled
};
// Empty when answered (a registration in `achada`, or none when the document
// is no taxpayer in the state); otherwise the reason for the user.
using TConsultaIE = std::function<QString(const QString& documento, const QString& uf, std::optional<TInscricaoConsultada>& achada)>;
void DefinirConsultaIE(TConsultaIE consulta);
const TConsultaIE& ConsultaIEInstalada();

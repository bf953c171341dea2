#pragma once
// The serial number of the unit a till sells, for a product that controls
// serials: the available units to choose from, the check of a scanned serial
// and its registration at the till (after a supervisor authorised it).
#include <QString>
#include <memory>

class TConsulta;
class TDados;

namespace TSerieNoCaixa {
// The product's available units (CODIGO, NUMERO_SERIE, DATA_ENTRADA), by entry date then number.
std::unique_ptr<TConsulta> SeriesDisponiveis(TDados& dados, int produto);

struct TConferencia {
    int Codigo = 0;             // the unit chosen; 0 when refused
    QString Mensagem;           // the refusal shown under the field
    bool PodeCadastrar = false; // not registered: a supervisor may register it here
};
// A scanned or typed serial of the product; a refusal is logged.
TConferencia ConferirSerie(TDados& dados, int produto, const QString& numero);

// Registers the serial as available for the product (the supervisor who
// authorised it goes to the log) and returns its code.
int CadastrarNoCaixa(TDados& dados, int produto, const QString& numero, int supervisor);
}  // namespace TSerieNoCaixa

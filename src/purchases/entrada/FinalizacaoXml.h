#pragma once
// "Finalizar" of the staged note: the checks, the last corrections, the
// supplier's links learned, and the purchase draft ('A', LEUXML 'S') with its
// lines, their stock, grade and ledger rows, and the ICMS-ST retained on the
// products — all in one write, serialised per supplier so two computers
// finalising the same note make one purchase and move the stock once.
#include "registers/Recusa.h"

#include <QStringList>
#include <functional>

class TDados;

struct TFinalizacaoXml {
    int Compra = 0;
    TRecusa Recusa;
};

namespace FinalizacaoXml {
// Lines entering as closed packages (for the question before writing).
QStringList LinhasEmEmbalagem(TDados& dados);
// The checks and the write; `margemDaNota` the profit given for the note (0: none).
// `comATrava` runs while the supplier is held, `depoisDaConferencia` between
// the last check of the lines and the read the purchase is built from (tests
// play a second computer there).
TFinalizacaoXml Finalizar(TDados& dados, double margemDaNota = 0, const std::function<void()>& comATrava = {},
                          const std::function<void()>& depoisDaConferencia = {});
}

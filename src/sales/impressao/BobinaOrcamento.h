#pragma once
// The quote's text for the cash desk's receipt printer, with the printer's
// markup tags, as it is printed and kept in "orcamento.txt" beside the program.
#include <QStringList>

class TDados;

namespace BobinaOrcamento {
// The lines of the quote's receipt.
QStringList Texto(TDados& dados, int orcamento);
// Writes the text to "orcamento.txt" in the program folder (replacing it); its path.
QString Gravar(const QStringList& linhas);
}  // namespace BobinaOrcamento

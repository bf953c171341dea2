#pragma once
// The order's text for the cash desk's receipt printer (a document that is
// not fiscal), with the printer's markup tags, as it is printed and kept in
// "caixa.txt" beside the program.
#include <QStringList>

class TDados;

namespace BobinaPedido {
// The lines for the sale; `comEndereco` adds the customer's document and
// address. The width is the terminal's COLUNAS (42 when empty or not a
// number), the centred titles included.
QStringList Texto(TDados& dados, int venda, bool comEndereco);
// Writes the text to "caixa.txt" in the program folder (replacing it); its path.
QString Gravar(const QStringList& linhas);
}  // namespace BobinaPedido

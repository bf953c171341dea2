#pragma once
// Imports into the till's sale: the lists of the import window (sales that
// can come back to the till, closed quotes) and the imports themselves. A
// quote is claimed, copied and marked in one write, so two tills importing it
// at once never both copy it.
#include <QDate>
#include <QString>
#include <QStringList>

class TConsulta;
class TDados;
class TVendaPDV;

enum class TListaImportacao { Pedido = 0, Orcamento = 1, PreVenda = 4 };

// The list's rows (first field the document's number) for the number typed
// (a prefix: "12" lists 12, 120, 1234...) and the period. The sale list also
// gives SITUACAO, OBSERVACOES and NFCE (the number of the NFC-e that locks it).
// A number that is not up to 9 digits is refused.
void PrepararListaImportacao(TDados& dados, TListaImportacao lista, const QString& numero, const QDate& de,
                             const QDate& ate, TConsulta& consulta);
// The badge of a sale in the list ("CANCELADA", "NFCe EMITIDA", "FINALIZADA",
// "EM USO", "RESERVADA", "EM ESPERA", "GRAVADA"); empty for other situations.
QString SeloDaVenda(const QString& situacao, const QString& observacoes, int numeroNFCe);

// Copies the closed quote into the till's open sale (which must have no
// lines): the header, every line that may be sold, then the quote marked
// imported ('I'), in one write. Tells the operator how it went, naming every
// line left out; true when lines were copied. When no line could come, the
// write is undone: the sale stays as it was and the quote closed. A quote no longer closed ('F'), because another till
// took it meanwhile, is "not found" and nothing is copied.
bool ImportarOrcamento(TDados& dados, TVendaPDV& venda, int orcamento);
// Brings the sale back to the till as its open sale, its money undone in the
// same write. Raises the refusals of a cancelled sale, one locked by its
// NFC-e, and a finished sale of a shift already closed (a held or saved one
// of an earlier shift still comes back); true when it came back.
bool ImportarPedido(TDados& dados, TVendaPDV& venda, int pedido);
// Copies the closed pre-sale into the till's open sale (which must have no
// lines), claimed, copied and linked in one write; lines above the stock are
// cut to it when negative stock is blocked, and every line cut or left out
// is named. When no line could come, nothing changes.
bool ImportarPreVenda(TDados& dados, TVendaPDV& venda, int preVenda);

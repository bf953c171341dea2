#pragma once
// "Lote XML NF-e (Compra)": many supplier NF-e of a folder recorded at once
// as finished purchases, registering the suppliers and products they bring.
// Each file in a transaction of its own: a file that fails leaves nothing
// behind, so a later run imports it whole. No stock, cost, price or payable
// is touched.
#include <QString>
#include <QStringList>
#include <functional>

class TDados;
struct TRegrasDaLeitura;

struct TResultadoLote {
    int listados = 0;
    QStringList erros;   // "file|reason", one line each
    int Importados() const { return listados - static_cast<int>(erros.size()); }
};

namespace ImportacaoLoteCompra {
// The names (without folder) of the folder's files ending in "xml", in folder order.
QStringList ArquivosDaPasta(const QString& pasta);
// One file; raises with the reason for the "Erros" line. True when a
// purchase was written (false: another model, or a key already recorded).
bool ImportarArquivo(TDados& d, const QString& caminho, const TRegrasDaLeitura& regras);
// Every name of `nomes` in `pasta`; `aCada` after each file (the window repaints).
TResultadoLote Processar(TDados& d, const QString& pasta, const QStringList& nomes, const TRegrasDaLeitura& regras,
                         const std::function<void(int indice)>& aCada = {});
// The end message of a run (success or with failures).
QString Mensagem(const TResultadoLote& r);
// RemoverAcentos of the batch import: accented letters to their upper-case base.
QString RemoverAcentos(const QString& texto);
}

#pragma once
// The NFC-e XML batch import, without a window: each file of a folder read as
// an authorised NFC-e of this company and recorded with its items ('T'),
// finding or creating its customer and products. Only the company's own
// notes, signed and carrying the authority's protocol for their key, are
// taken; a note already cancelled here stays cancelled. Each file is one
// write: a file that fails leaves nothing behind. No stock, no money.
#include <QString>
#include <QStringList>
#include <functional>

class TDados;

namespace ImportacaoXmlNFCe {
// Accents off and upper case ("ç" becomes "Ç").
QString RemoverAcentos(const QString& texto);
// A CPF or CNPJ with its points, slash and dash; `tipo` "FÍSICA" or
// "JURÍDICA". Empty for any other length.
QString DocumentoFormatado(const QString& digitos, QString* tipo = nullptr);
// The file names of the folder matching "*.*xml", not recursive.
QStringList NomesDaPasta(const QString& pasta);

enum class TDesfechoArquivo { Importada, OutroModelo };
// One file; raises (Excecao) with the reason when it is refused or fails.
TDesfechoArquivo ImportarArquivo(TDados& dados, const QString& caminho);

struct TResumo {
    int importadas = 0, falhas = 0, outroModelo = 0;
    QStringList erros;   // "name|reason"
};
TResumo Importar(TDados& dados, const QString& pasta, const QStringList& nomes,
                 const std::function<void(int indice)>& progresso = {});
// What the window tells at the end: title, text, and whether it is a success.
QString MensagemFinal(const TResumo& r, QString& titulo, bool& sucesso);
}  // namespace ImportacaoXmlNFCe

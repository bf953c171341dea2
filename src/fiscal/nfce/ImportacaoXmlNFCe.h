#pragma once
// The XML batch imports of NFC-e and of sales NF-e, without a window: each
// file of a folder read as an authorised note of this company and recorded
// with its items (NFC-e 'T', NF-e '2'), finding or creating its customer and
// products. Only the company's own notes, signed and carrying the
// authority's protocol for their key, are taken; a note already cancelled
// here stays cancelled. Each file is one write: a file that fails leaves
// nothing behind. No stock, no money, no fiscal numbering.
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

enum class TLoteXml { NFCe, NFe };
enum class TDesfechoArquivo { Importada, OutroModelo };
// One file; raises (Excecao) with the reason when it is refused or fails.
TDesfechoArquivo ImportarArquivo(TDados& dados, const QString& caminho, TLoteXml lote = TLoteXml::NFCe);

struct TResumo {
    int importadas = 0, falhas = 0, outroModelo = 0;
    QStringList erros;   // "name|reason"
};
TResumo Importar(TDados& dados, const QString& pasta, const QStringList& nomes,
                 const std::function<void(int indice)>& progresso = {}, TLoteXml lote = TLoteXml::NFCe);
// What the window tells at the end: title, text, and whether it is a success.
QString MensagemFinal(const TResumo& r, QString& titulo, bool& sucesso, TLoteXml lote = TLoteXml::NFCe);
}  // namespace ImportacaoXmlNFCe

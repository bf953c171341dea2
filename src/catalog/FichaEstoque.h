#pragma once
// The stock card of one product: every document and manual record that moved
// its stock, in seven lists (XML purchases, manual entries, counter sales,
// NF-e, NFC-e, manual exits, losses), each with its one-line summary, and the
// header's totals. No running balance: each list counts and sums its own rows.
#include "platform/base/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <vector>

class TDados;

struct TListaFicha {
    QString Aba, Origem;
    QStringList Campos, Titulos;  // every field read; the titles of the shown ones (empty: hidden)
    std::vector<QVariantList> Linhas;
    int Coluna(const QString& campo) const { return Campos.indexOf(campo); }
    Decimal Soma(const QString& campo) const;
};

struct TFichaEstoque {
    int Produto = 0;
    QString Linha;  // "CODBARRA - DESCRICAO   ·   Estoque atual n"
    std::array<TListaFicha, 7> Listas;
    std::array<QString, 7> Resumos;
    Decimal Compras, Vendas, Perdas;              // quantities of the header cards
    Decimal TotalCompras, TotalVendas;            // money of the totals bar
};

// Reads the seven lists of the product. `nome` is the name line the caller
// gives ("CODBARRA - DESCRICAO"; empty or "Produto" to read it here).
TFichaEstoque LerFichaEstoque(TDados& dados, int produto, const QString& nome = {});

// The printed card's rows, list 0 first: ORIGEM, DATA, DOCUMENTO, PESSOA,
// OBS, ENTRADA, SAIDA, UNITARIO, TOTAL (texts trimmed; a number 0 or null
// leaves its cell empty).
const QStringList& CamposDoExtrato();
std::vector<QVariantList> ExtratoDaFicha(const TFichaEstoque& ficha);

// ",0.###" and "R$ ,0.00" in Brazilian Portuguese.
QString QuantidadeDaFicha(const Decimal& v);
QString DinheiroDaFicha(const Decimal& v);

// F6 of the card: the stored XML of the selected row's fiscal document and
// the situation and kind ("NFe" or "NFCe") to print it with. `lista` 0 is a
// purchase (read for the company), 3 an NF-e and 4 an NFC-e; the refusal
// message when there is nothing to show.
struct TDocumentoDaFicha {
    QString Xml, Situacao, Tipo, Recusa;
};
TDocumentoDaFicha DocumentoDaFicha(TDados& dados, int lista, int codigo);
// Prints a fiscal document from its XML; the program installs it at start-up.
// Unset, the card says the printing is not available yet.
using TImpressaoDaFicha = std::function<void(const QString& xml, const QString& situacao, const QString& tipo)>;
TImpressaoDaFicha& ImpressaoDaFicha();

#pragma once
// The exchange search: the customer brings a product but not the sale number;
// the product is found by code, barcode, description or reference, and the
// finalised sales of it in a period are listed so one can be imported into
// the sale return.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

class TDados;

namespace TrocaPDV {
struct TProduto {
    int Codigo = 0;
    QString Descricao, CodBarra, Referencia;
    Decimal Preco;
};
// Products whose CODIGO is the text read as a whole number, or whose barcode,
// description or reference contains it. Empty for an empty text.
QList<TProduto> PesquisarProdutos(TDados& dados, const QString& texto);

struct TVendaDoProduto {
    int Venda = 0;
    QDate Data;
    Decimal Qtd, Preco, Total;
    int Cliente = 0;
    QString NomeCliente;
};
// The finalised lines of finalised sales of `produto` issued between the two
// dates (both included) to a registered person. Raises with a Portuguese
// message for a period that does not read.
QList<TVendaDoProduto> Historico(TDados& dados, int produto, const QDate& inicio, const QDate& fim);
}  // namespace TrocaPDV

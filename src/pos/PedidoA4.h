#pragma once
// The A4 order (DAV) of a sale: what its page says above and below the items
// (title, date and salesperson, customer lines, totals, the receipt line) and
// the items' statement. The report builder of the screens lays it out.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class TConsulta;
class TDados;

struct TPedidoA4 {
    QString Titulo, Subtitulo;
    QStringList Informacoes;
    Decimal Subtotal, Desconto, Total;
    QString Assinatura;
};

// The sale's page, the customer's address and the payment text only when
// `comEndereco`; none when the sale does not exist. `hoje` dates the receipt line.
std::optional<TPedidoA4> LerPedidoA4(TDados& dados, int venda, bool comEndereco, const QDate& hoje);

// The items in item order: ITEM, ID_PRODUTO, DESCRICAO (the product with its
// size and colour, else its measures), UNIDADE, QTD, PRECO, VALOR_ITEM.
void PrepararItensPedidoA4(TDados& dados, int venda, TConsulta& consulta);

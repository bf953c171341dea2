#pragma once
// What the A4 order of a sale shows: the sale with its customer and
// salesperson, and its items with the size and colour or the measures in the
// description. Reads only.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

class TConsulta;
class TDados;

struct TVendaA4 {
    int Codigo = 0;
    QDate Emissao;
    QTime Hora;
    QString Vendedor, Cliente, Documento, Endereco, BairroCidade, Fone, Pagamento, Observacoes;
    Decimal Subtotal, Desconto, Total;
    // The company's city and state for the signature line ("PARAUAPEBAS-PA").
    QString Lugar;
};
// The sale of the current company; none when it does not exist.
std::optional<TVendaA4> LerVendaA4(TDados& dados, int venda);
// Its items in item order: ITEM, ID_PRODUTO, DESCRICAO, UNIDADE, QTD, PRECO, VALOR_ITEM.
void PrepararItensA4(TConsulta& consulta, int venda);

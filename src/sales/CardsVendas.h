#pragma once
// The home cards' figures of sales and quotes of the current company.
#include "platform/base/Decimal.h"

#include <QDate>

class TConexao;

// The month's sales: finished total and discounts, cancelled count, and the
// finished total of sales with an authorised NFC-e or NF-e (each sale once).
struct TCardVendas {
    Decimal Total, Desconto, Fiscal;
    int Canceladas = 0;
    Decimal NaoFiscal() const { return Total - Fiscal; }
};
TCardVendas LerCardVendas(TConexao& conexao, int empresa, const QDate& hoje);

// Quotes open, closed, and open past their validity.
struct TCardOrcamentos {
    int Abertos = 0, Fechados = 0, Vencidos = 0;
};
TCardOrcamentos LerCardOrcamentos(TConexao& conexao, int empresa, const QDate& hoje);

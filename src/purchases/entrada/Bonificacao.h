#pragma once
// Goods that come in without being paid for (bonus, gift, sample): which
// CFOPs say so, the company's way of costing them, and the unit cost of one
// product's batch over an invoice.
#include "platform/base/Decimal.h"

#include <QString>

class TConexao;

enum class TModoCusteioBonificacao { mcDocumento, mcIgnora, mcRateio };

// The CFOP row's NAO_ONEROSA when there is one, else the built-in x910/x911 list.
bool CfopNaoOneroso(TConexao* conexao, const QString& cfop);
TModoCusteioBonificacao ModoCusteioDaEmpresa(TConexao* conexao, int empresa);
QString DescricaoDoModoCusteio(TModoCusteioBonificacao modo);

struct TLoteBonificacao {
    Decimal QuantidadePaga, ValorPago, CustosPagos;
    Decimal QuantidadeRecebida, CustosRecebidos;
    bool TemBonificacao = false;
    // −1 when the cost stays as the document gives it.
    Decimal CustoUnitario(TModoCusteioBonificacao modo) const;
    bool SoBrinde() const;
};

#pragma once
// Reprints at the till: the NFC-e of a period printed again from their stored
// XML, and the roll receipt of an order (a sale without a fiscal document)
// built again. The lists and the receipt's text live here; the windows print.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class TConsulta;
class TDados;

// The notes issued in the period (inclusive) that were transmitted ('T') or
// issued offline in contingency ('O'), of every company, highest number
// first: CODIGO, NUMERO, DATA_EMISSAO, CLIENTE, TOTAL.
void PrepararNFCeParaReimprimir(TDados& dados, const QDate& de, const QDate& ate, TConsulta& consulta);

struct TNFCeParaReimprimir {
    int Codigo = 0, Numero = 0;
    QString Serie, Situacao, Xml;
    Decimal TribFederal, TribEstadual, TribMunicipal;
};
// The note by its code; none when it is gone.
std::optional<TNFCeParaReimprimir> LerNFCeParaReimprimir(TDados& dados, int codigo);

// The company's sales issued in the period (inclusive) that were not
// cancelled, newest number first: CODIGO, DATA_EMISSAO, CLIENTE, SITUACAO,
// TOTAL.
void PrepararVendasParaReimprimir(TDados& dados, const QDate& de, const QDate& ate, TConsulta& consulta);

// The receipt's width: this computer's VENDAS_TERMINAIS.COLUNAS when above
// 0, else 48.
int ColunasDaReimpressao(TDados& dados);
// The roll receipt of the sale's reprint, in the receipt printer's tags.
// Empty, after telling the operator why, for a sale of another company (or
// none), a cancelled one, or one without items. `agora` is the reprint's
// date and time.
QStringList TextoReimpressaoPedido(TDados& dados, int venda, int colunas, const QDateTime& agora);
// The same order (DAV) printed by the closing's order outcome: no reprint
// mark, the time of printing.
QStringList TextoDoPedido(TDados& dados, int venda, int colunas, const QDateTime& agora, bool reimpressao = false);
// The sale of the current company (none: empty) with its customer and
// salesperson, and the company's city (CIDADE_EMPRESA, UF_EMPRESA), as the
// order printouts read it.
void LerVendaDoPedido(TDados& dados, int venda, TConsulta& consulta);
// The roll receipt of the sale a receivable title came from ("NOTA No."),
// the customer's address when asked, the serial of each item and the
// customer's signature line; empty for a sale of another company (or none)
// or one without items. `agora` is the moment of printing.
QStringList TextoPedidoDoTitulo(TDados& dados, int venda, int colunas, bool comEndereco, const QDateTime& agora);

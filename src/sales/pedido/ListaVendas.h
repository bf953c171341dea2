#pragma once
// The sales list ("Lista de Vendas") without its window: the statement of the
// company's sales for a period, a situation card, a document tab and one
// column's search (every typed text bound as a parameter), the cards'
// counters, and cancelling a sale with its money and stock.
#include "platform/base/Decimal.h"
#include "sales/ContagemDasListas.h"

#include <QDate>
#include <QString>
#include <array>
#include <memory>

class TConsulta;
class TDados;

namespace ListaVendas {
inline const QString kArea = QStringLiteral("Vendas");

struct TFiltro {
    int Empresa = 0;
    QDate Inicio, Fim;
    int Situacao = 0;        // card: 0 TODAS, 1 ABERTAS, 2 GRAVADAS, 3 FECHADAS, 4 CANCELADAS
    int Documento = 0;       // tab: 0 Todos, 1 Sem nota, 2 Com nota
    QString Campo = QStringLiteral("CODIGO");  // search and order column
    bool Descendente = false;
    QString Texto;           // the search box
};
// The list, opened; fields CODIGO, SITUACAO, VIRTUAL_SITUACAO, DATA_EMISSAO,
// HORA, RAZAO, VIRTUAL_VENDEDOR, TOTAL, TIPO, VIRTUAL_TIPO, OBS, ID_CLIENTE.
std::unique_ptr<TConsulta> AbrirLista(TDados& dados, const TFiltro& f);

// The "Itens" page of a sale, by ITEM: CODIGO, ITEM, ID_PRODUTO, DESCRICAO_SL
// (the product's description, then " - " and the grade's size and colour, or
// else its MEDIDAS), UNIDADE, QTD, PRECO, VALOR_ITEM, VDESCONTO, TOTAL.
std::unique_ptr<TConsulta> AbrirItens(TDados& dados, int venda);
// The "Forma de Pagamento" page: the sale's VENDAS_FPG lines above 0, by
// CODIGO, with the method's description as VIRTUAL_FORMA.
std::unique_ptr<TConsulta> AbrirPagamentos(TDados& dados, int venda);

using TContadores = ContagemDasListas::TContadores;
// The cards over the same sales, without the card's own condition.
TContadores Contar(TDados& dados, const TFiltro& f);
QString TextoDaContagem(int card, int quantidade);
QString NomeDaSituacao(const QString& situacao);
unsigned CorDaSituacao(const QString& situacao);

// F3: only X and G may be changed; empty when it may.
QString RecusaDaAlteracao(const QString& situacao);

// The cancel refusals, in order ("Atenção" / the text); empty when the sale
// may be cancelled.
QString RecusaDoCancelamento(TDados& dados, int venda);
// Whether cancelling needs the supervisor (a finished sale).
bool CancelamentoPedeSupervisor(TDados& dados, int venda);
// Cancels the sale in one write: the checks again with the sale locked, its
// money undone, 'C', and the stock, grade rows, serials and kit components of
// its lines back; a refusal or a failure anywhere leaves all as it was
// (raised with the message).
void CancelarVenda(TDados& dados, int venda);
}  // namespace ListaVendas

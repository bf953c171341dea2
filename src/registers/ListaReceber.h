#pragma once
// The receivables console's rules: the list of the company's titles by card,
// customer, period and the search of the sorted column; the cards' counters
// from one query; the marks of the batch actions; deleting a title by hand.
#include "platform/base/Decimal.h"
#include "registers/Recusa.h"

#include <QDate>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

class TConsulta;
class TDados;

// The cards: 0 TODAS, 1 A VENCER, 2 VENCE HOJE, 3 VENCIDAS, 4 RECEBIDAS.
extern const QStringList kCartoesReceber;
extern const QStringList kCoresCartoesReceber;
// The grid's columns (captions) and the fields behind them.
extern const QStringList kTitulosReceber;
extern const QStringList kCamposReceber;

struct TFiltroReceber {
    int Empresa = 0;
    int Cliente = 0;  // 0: every customer
    int Cartao = 0;
    int Coluna = 1;   // the sorted grid column
    bool Decrescente = false;
    QString Busca;
    QDate Inicio, Fim;  // invalid: no bound
    bool PorParte = false;
    QDate Hoje;
};
// The list's statement: every field of kCamposReceber plus FK_VENDA, in the
// filter's order; typed values are parameters.
void PrepararListaReceber(TConsulta& consulta, const TFiltroReceber& filtro);

// The carnê's titles: the list's wholly open titles that are marked (the
// current one when none is marked), with the customer's name and the
// salesperson, by due date.
void PrepararCarne(TDados& dados, TConsulta& consulta, const TFiltroReceber& filtro, int atual);
// The products of the sale a title came from (none for a title without a sale):
// ITEM, ID_PRODUTO, DESCRICAO, QTD, UNIDADE, PRECO, TOTAL, in item order.
void PrepararProdutosDaVenda(TConsulta& consulta, int titulo);
// The company's note printed on every carnê (OBS_CARNE), trimmed.
QString ObservacaoDoCarne(TDados& dados, int empresa);

struct TContadoresReceber {
    int Quantidade[5] = {};
    Decimal Saldo[5], Recebido[5];
    bool Falhou = false;
};
// One query for the five cards, over the filter without its card.
TContadoresReceber ContadoresReceber(TDados& dados, const TFiltroReceber& filtro);

// The tag of "Situação": RECEBIDO, VENCIDO, PARCIAL or EM ABERTO.
QString SituacaoDoTitulo(const QString& situacao, const QDate& vencimento, const QDate& hoje);
// A title can be marked when it is not settled and has a balance.
bool PodeMarcar(const QString& situacao, const Decimal& saldo);
// Marks or unmarks one title for the user (committed at once).
void MarcarTitulo(TDados& dados, int titulo, bool marcar);
// The user's refusals before deleting a title by hand (receipts, a sale's, an NF-e's).
TRecusa PodeExcluirTitulo(TDados& dados, int titulo);
void ExcluirTitulo(TDados& dados, int titulo);

// Customers for the pickers: (code, trimmed name — the trade name when the
// name is empty — + " | " + the tax id when there is one), by that text.
// `papeis` is the condition on the roles ("CLI = 'S'", …), fixed by the caller.
QList<QPair<int, QString>> PessoasParaEscolha(TDados& dados, const QString& papeis);

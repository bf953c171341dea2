#pragma once
// The payables list's rules: the company's titles by card, supplier, period
// and the search of the sorted column (typed values bound as parameters); the
// five cards' counters from one query; the status tag; the batch marks; the
// deletion of a title typed by hand; the HTML report of the list.
#include "platform/base/Decimal.h"
#include "registers/Recusa.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TConsulta;
class TDados;

// The cards: 0 TODAS, 1 A VENCER, 2 VENCE HOJE, 3 VENCIDAS, 4 PAGAS.
extern const QStringList kCartoesPagar;
extern const QStringList kCoresCartoesPagar;
// The grid's columns (captions) and the fields behind them.
extern const QStringList kTitulosPagar;
extern const QStringList kCamposPagar;
constexpr int kCartaoPagas = 4;

struct TFiltroPagar {
    int Empresa = 0;
    int Fornecedor = 0;  // 0: every supplier
    int Cartao = 0;
    int Coluna = 1;  // the sorted grid column
    bool Decrescente = false;
    QString Busca;
    QDate Inicio, Fim;  // invalid: no bound
    bool PorParte = false;
    QDate Hoje;
};
// The list's statement: every field of kCamposPagar plus FK_COMPRA, FK_USUARIO
// and ATRASO, in the filter's order.
void PrepararListaPagar(TConsulta& consulta, const TFiltroPagar& filtro);

struct TContadoresPagar {
    int Quantidade[5] = {};
    Decimal Saldo[5], Pago[5];
    bool Falhou = false;
};
// One query for the five cards, over the filter without its card; zeros and
// a log line when it fails.
TContadoresPagar ContadoresPagar(TDados& dados, const TFiltroPagar& filtro);
// "1 título em a vencer", "3 títulos em todas".
QString TextoDaContagemPagar(int quantidade, int cartao);

// The status tag and its colour: QUITADO, VENCIDO, PARCIAL or EM ABERTO.
QString TextoDaSituacaoPagar(const QString& situacao, const QDate& vencimento, const QDate& hoje);
QString CorDoTextoDaSituacaoPagar(const QString& situacao, const QDate& vencimento, const QDate& hoje);

// Marks or unmarks one title for the logged user (committed at once); a
// title that cannot be marked (paid, no balance) is left as it is.
void MarcarTituloPagar(TDados& dados, int titulo, bool marcar);
// The purchase's titles and those with payments are not deleted here.
TRecusa PodeExcluirTituloPagar(TDados& dados, int titulo);
void ExcluirTituloPagar(TDados& dados, int titulo);

// The report's subtitle: card, period and supplier as the list shows them.
QString SubtituloDoRelatorioPagar(const TFiltroPagar& filtro, const QString& fornecedor);
// Opens "Contas a Pagar" for the list as filtered; false (after the warning)
// when the list is empty.
bool EmitirRelatorioPagar(TDados& dados, const TFiltroPagar& filtro, const QString& fornecedor);

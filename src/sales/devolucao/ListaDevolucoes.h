#pragma once
// The rows of the sale return list and of the purchase return list: the
// company's returns of a period, by state tab, searched by the column chosen
// and ordered by it; what those lists refuse before calling the controller.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <vector>

class TDados;

namespace ListaDevolucoes {
enum class TTipo { Venda, Compra };

struct TFiltro {
    int empresa = 0;
    QDate inicio, fim;
    int coluna = 0;          // the search and order column (the list's column index)
    bool decrescente = false;
    QString texto;           // the search text
    int aba = 0;             // 0 all, 1 open, 2 finalised
};

// The columns of each list, in order: the title the grid is laid out with,
// the plain caption every title gets back once a title is clicked (the search
// label names the column by it), and the width fraction.
struct TColuna {
    const char* titulo;
    const char* plano;
    double largura;
};
const std::vector<TColuna>& Colunas(TTipo tipo);

// One row per return: the shown columns, then SITUACAO and FK_NFE (null as 0).
struct TLinhas {
    std::vector<QVariantList> linhas;
    Decimal total;
};
// Raises with the user's message when the search text does not read for its
// column or the period is not a valid one (nothing is listed then).
TLinhas Ler(TDados& dados, TTipo tipo, const TFiltro& filtro);

// "Devolução FINALIZADA não pode ser alterada!" for a finalised return,
// empty otherwise (a cancelled one opens).
QString RecusaDaAlteracao(const QString& situacao);
// "Só é permitido a impressão de Devolução Fechada!" unless finalised.
QString RecusaDaImpressao(const QString& situacao);
// The search field's key filter: the code and origin columns take digits
// only, the total column digits and the comma, the others every character.
bool TeclaAceita(TTipo tipo, int coluna, QChar c);
// The return's NF-e, read afresh (0 when none).
int NFeDaDevolucao(TDados& dados, TTipo tipo, int devolucao);
}  // namespace ListaDevolucoes

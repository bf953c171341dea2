#pragma once
// The purchase list's query: the company's purchases of a period by entry
// date, of one state or all, and the search by supplier name or note number.
#include <QDate>
#include <QString>

#include "platform/base/Decimal.h"

class TConexao;
class TConsulta;

struct TFiltroCompras {
    int Empresa = 0;
    QDate Inicio, Fim;
    QString Busca;
    QString Situacao;  // "", "A", "F" or "C"
    // The list's sort column (0..7, in the columns' order) chosen by a title
    // click, -1 before any: newest entry first, the search by supplier or
    // note number, the period on the entry date.
    int Coluna = -1;
    bool Descendente = false;
};

// Columns: ID "Número", SITUACAO (text) "Situação", DTEMISSAO, DTENTRADA,
// NR_NOTA, FORNECEDOR (name), CHAVE, TOTAL; then ORIGEM ("XML"/"Digitada")
// and STATUS, not shown.
void PrepararListaCompras(TConsulta& consulta, const TFiltroCompras& filtro);
QString TextoDaSituacao(const QString& status);
// Columns the search box searches when sorted by them: the number (equal),
// the note number (starting with, digits only), the supplier and the access
// key (starting with) and the total (at least).
bool ColunaPesquisavel(int coluna);
// The period is on the entry date for the entry column (and before any
// sort), on the issue date for every other.
bool PeriodoPelaEntrada(const TFiltroCompras& filtro);

// The state cards (every state, the chosen one left out; an empty state is
// open) and the total of the listed purchases.
struct TContagemCompras {
    int abertas = 0, fechadas = 0, canceladas = 0;
    Decimal total;
};
TContagemCompras ContarCompras(TConexao& conexao, const TFiltroCompras& filtro);

#pragma once
// The purchase list's query: the company's purchases of a period by entry
// date, of one state or all, and the search by supplier name or note number.
#include <QDate>
#include <QString>

class TConsulta;

struct TFiltroCompras {
    int Empresa = 0;
    QDate Inicio, Fim;
    QString Busca;
    QString Situacao;  // "", "A", "F" or "C"
};

// Columns: ID, DTENTRADA, DTEMISSAO, NR_NOTA, FORNECEDOR (name), TOTAL,
// SITUACAO (text), ORIGEM ("XML"/"Digitada"), STATUS.
void PrepararListaCompras(TConsulta& consulta, const TFiltroCompras& filtro);
QString TextoDaSituacao(const QString& status);

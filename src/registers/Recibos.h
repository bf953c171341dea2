#pragma once
// Receipts handed over for money received outside a sale: the list, the
// editor's save, and the 80 mm text receipt in the receipt printer's tag
// language. A receipt moves no money: nothing here touches the cash book.
#include "platform/base/Decimal.h"
#include "registers/Recusa.h"

#include <QDate>
#include <QList>
#include <QStringList>

class TDados;

// The lines of the receipt's 80 mm text ("Bobina"), in order; empty when the
// receipt does not exist. `hoje` is the date printed beside the city.
QStringList LinhasDoReciboBobina(TDados& dados, int recibo, const QDate& hoje);

// The list: the current company's receipts by the search column (0 code equal
// to the number, 1 date within the period, 2 name starting with the text,
// 3 value at least the number), in the column's order.
struct TFiltroRecibos {
    int Empresa = 0;
    int Coluna = 0;
    QString Busca;
    QDate Inicio, Fim;
    bool Decrescente = false;
};
struct TReciboListado {
    int Codigo = 0;
    QDate Emissao;
    QString Nominal, Situacao;
    Decimal Valor;
    QString Extenso;  // ValorPorExtenso in upper case
};
QList<TReciboListado> ListarRecibos(TDados& dados, const TFiltroRecibos& filtro);

struct TReciboEditado {
    int Codigo = 0;  // 0 while new
    QDate Emissao;
    QString Nominal, Referente1, Referente2;
    Decimal Valor;
    QString Situacao;  // as read; a save leaves it 'A'
};
TReciboEditado NovoRecibo();
TReciboEditado LerRecibo(TDados& dados, int codigo);
// 'F' closed and 'C' cancelled need a supervisor to be altered.
bool ReciboPedeSupervisor(const QString& situacao);
// Checks the payer and the first reference line, then writes the receipt open
// ('A'); a new one takes its code and the current company.
TRecusa GravarRecibo(TDados& dados, TReciboEditado& recibo);
// Writes the 80 mm text to Recibo.txt in the program folder; its path (empty
// when the receipt does not exist).
QString GravarReciboBobina(TDados& dados, int recibo, const QDate& hoje);

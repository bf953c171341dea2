#pragma once
// The text rules of an order's roll receipt (a DAV, a sale handed over
// without a fiscal document): the width of the roll, the item table's header,
// each item's lines, its serial and its note. They only build text; the
// caller prints it.
#include "platform/base/Decimal.h"

#include <QString>
#include <QStringList>

// A column of the item line: title, width in characters, left-aligned or not.
struct TColuna {
    QString Titulo;
    int Largura = 0;
    bool Esquerda = false;
};

// The roll's width from a setting: the trimmed text as a number, 42 when it
// is not one; 31 or less gives 32.
int ColunasDaBobina(const QString& Texto);
// The item table's two header lines: "COD" and "DESCRICAO", then the column
// titles laid out for the width.
QStringList CabecalhoItensCupom(int Largura, bool ComDesconto);
// The code padded to 6 (never cut), a blank and the description cut to 45,
// wrapped to the width with continuation lines indented by 7.
QStringList LinhaItemCupom(const QString& Codigo, const QString& Descricao, int Largura);
// The item's column line: quantity, unit, unit price, discount (with the
// discount set) and total, amounts with a point and two decimals.
QString LinhasDoItem(const QString& Qtd, const QString& Und, int Largura, const Decimal& ValorUnitario,
                     const Decimal& Desconto, const Decimal& Total, bool ComDesconto);
// "     serie: " and the serial, wrapped (indent 12); nothing when empty.
QStringList LinhaSerieDoItem(const QString& Serie, int Largura);
// "       obs: " and the note cut to 44, wrapped (indent 12); nothing when empty.
QStringList LinhaObsDoItem(const QString& Obs, int Largura);
// The text centred in the width between asterisks; as it is when not shorter.
QString CentralizarEntreAsteriscos(const QString& Texto, int Largura);

#pragma once
// Receipts handed over for money received outside a sale: the 80 mm text
// receipt in the receipt printer's tag language.
#include <QDate>
#include <QStringList>

class TDados;

// The lines of the receipt's 80 mm text ("Bobina"), in order; empty when the
// receipt does not exist. `hoje` is the date printed beside the city.
QStringList LinhasDoReciboBobina(TDados& dados, int recibo, const QDate& hoje);

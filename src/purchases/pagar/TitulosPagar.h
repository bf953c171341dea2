#pragma once
// Payable titles (CPAGAR) typed by hand: the checks in the entry window's
// order, the title and its further monthly parcels in one write, the
// correction of an open title, and the entry window's tip.
#include "platform/base/Decimal.h"
#include "registers/Recusa.h"

#include <QDate>
#include <QList>
#include <QString>

class TDados;

struct TTituloPagar {
    int Codigo = 0;  // 0 while new
    QDate Emissao;
    QString Documento, Historico;
    int Empresa = 0;
    int Fornecedor = 0;
    QDate Vencimento;
    int Plano = 0;
    Decimal Valor;
    int Parcelas = 1;  // 1 to 1000, only for a new title
    // As read (an existing title).
    Decimal Pago;
    QString Situacao = QStringLiteral("A");
    int Compra = 0;  // a purchase's title keeps its value and supplier
};
// A new title of the logged company, emitted today, one parcel.
TTituloPagar NovoTituloPagar(TDados& dados);
TTituloPagar LerTituloPagar(TDados& dados, int codigo);
// Only an open title ('A') is corrected.
TRecusa PodeAlterarTituloPagar(const TTituloPagar& titulo);
// "Digite o FORNECEDOR!" … "Digite o VALOR!" in the window's order, then the
// limits of the columns and of the parcel counter.
TRecusa ConferirTituloPagar(const TTituloPagar& titulo);
// Checks, then writes the title and its further parcels (due on the first
// title's day in the months after, emitted today) in one write. A correction
// locks the title, is refused when it was settled meanwhile, and keeps the
// returns' abatement out of the balance. `titulo.Codigo` is set.
TRecusa GravarTituloPagar(TDados& dados, TTituloPagar& titulo);

// The entry window's tip: stripe colour, title line and text.
struct TDica {
    QString Cor, Titulo, Texto;
};
TDica DicaDoTituloPagar(const TTituloPagar& titulo, const QString& descricaoPlano);

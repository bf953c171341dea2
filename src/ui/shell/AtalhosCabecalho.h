// The header shortcuts of the side-bar layout: which screens they open, how
// wide each is and which of them fit the strip, with or without captions.
#pragma once
#include "ui/kit/Tema.h"

#include <QList>
#include <QRect>
#include <QString>
#include <functional>

struct TAtalhoCabecalho {
    const char* Controle;  // button of the classic header
    const char* Item;      // menu item (empty: "Sair")
    char16_t Glifo;
    TCor Cor;
    const char* Legenda;   // UTF-8, empty: none
};
// The 14 rows in order; the last one closes the window.
const QList<TAtalhoCabecalho>& AtalhosCabecalho();
// A 10-pixel separator comes before this row.
bool SeparadorAntes(int linha);

constexpr int ReservaDireitaCab = 94;
using TMedirTexto = std::function<int(const QString&)>;
int LarguraAtalhoCab(int linha, bool comLegenda, const TMedirTexto& medir);
// Sum over the rows that have a button of width + 2, plus 10 per separator.
int TotalAtalhosCab(const QList<int>& linhas, bool comLegenda, const TMedirTexto& medir);

struct TPosicaoAtalho {
    int Linha = 0;
    bool Visivel = false;
    QRect R;
};
struct TArranjoAtalhos {
    bool Compacto = false;
    QList<TPosicaoAtalho> Botoes;
};
// Places the buttons of `linhas` from x = `inicio` up to the strip's width
// less the bell's reserve; the compact form (no captions, 34 × 34) when the
// captioned row does not fit.
TArranjoAtalhos ArrumarAtalhosCabecalho(const QList<int>& linhas, int inicio, int larguraFaixa, int alturaFaixa,
                                        const TMedirTexto& medir);

#pragma once
// The measures that decide how the payment screen is arranged, apart from
// the widgets so that they can be checked at any window size.
#include <QList>
#include <QRect>
#include <functional>

// The payment-method cards in an area: two columns, rows as tall as the area
// allows between 42 and 72 pixels, 10 pixels between cards, each at most 235
// wide; the block centred across and, when it fits, down. When it does not
// fit, a vertical scroll bar (its width plus 2) comes off the width.
struct TArranjoCartoes {
    QList<QRect> Cartoes;  // card i at column i mod 2, row i div 2
    bool Rolagem = false;
    int Altura = 0;        // height of the block of cards
};
TArranjoCartoes ArranjoDosCartoes(int quantos, int largura, int altura, int larguraBarra);

// The width of each of "Concluir" and "Cancelar": 131, or half of what the
// footer leaves right of its left group when that is below 262, never below 86.
int LarguraConcluirCancelar(int larguraRodape, int direitaDoGrupoEsquerdo);

// The white part of the total card's received bar: the fraction of its width,
// at least 6 pixels when anything was received.
int LarguraRecebida(double progresso, int largura);

// The outcome card's blocks, spread by a spacing s = (top of the check box
// − 272 − d) ÷ 4 kept between 0 and 34, where d is 20 plus 22 per drawer line
// while "Pegue na gaveta" shows, else 0.
struct TPosicoesDesfecho {
    int Espaco = 0;
    int Titulo = 0, NumeroTit = 0, Numero = 0, TrocoTit = 0, Troco = 0, GavetaTit = 0, Gaveta = 0;
};
TPosicoesDesfecho PosicoesDoDesfecho(int topoDoCheck, int linhasDeGaveta, bool comGaveta);

// The receipt card: 54 % of the outcome page, between 300 and 520 pixels.
int LarguraDoCartaoCupom(int larguraPagina);
// The receipt preview's font: the largest of 11 to 20 pixels at which a line
// of 40 characters (`larguraDaLinha` at that size) plus the scroll bar and 10
// fits the card less 28; 11 when none does.
int FonteDoCupom(int larguraCartao, int larguraBarra, const std::function<int(int pixels)>& larguraDaLinha);

// The summary card: the subtotal on top; with any of its panels (discount,
// surcharge, bill split) showing, a separator at 36 and the first panel at 44,
// each 50 high and the next 54 lower, a separator in each gap, the card ending
// 12 below the last one; 44 high with none.
struct TArranjoResumo {
    QList<int> Topos;   // one per panel, -1 when hidden
    QList<int> Reguas;  // up to three separator lines
    int Altura = 44;
};
TArranjoResumo ArranjoDoResumo(const QList<bool>& visiveis);

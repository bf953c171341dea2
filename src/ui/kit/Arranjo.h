#pragma once
// Measures of action bars: where each button's body goes, which buttons join
// into blocks and which ones a narrow footer moves into the "Mais" menu.
// Plain functions over a list of button descriptions.
#include "ui/kit/Tema.h"

#include <QList>
#include <climits>

struct TItemBarra {
    int chaveGrupo = 0;     // group key in this bar
    int grupo = 0;          // the button's own Grupo
    int largura = 0;        // control width (body + 4 pixels each side)
    bool direita = false;   // laid out on the right side
    bool sair = false;      // exit button (never collapsed)
    bool recolhido = false;
    // Results
    int corpoX = 0;
    TLugarNoBloco lugar = lbSozinho;
};

constexpr int ChaveGrupoMais = INT_MAX - 1;
constexpr int ChaveGrupoSair = INT_MAX;

// Lays the buttons `seq` (indices into itens) from x; sets corpoX and, with
// groups, lugar. Returns the right edge of the last body.
int ArranjarSequencia(QList<TItemBarra>& itens, const QList<int>& seq, int x, bool comGrupos);
// Whole bar: in a footer the right side ends 12 pixels from the right edge.
void ArranjarBarra(QList<TItemBarra>& itens, int larguraCliente, bool comGrupos, bool rodape);
// Bodies plus gaps (8 inside a group, 22 between groups), collapsed ones left out.
int LarguraDaSequencia(const QList<TItemBarra>& itens, const QList<int>& seq);
// Whether the left side fits beside the right side (no "Mais" needed).
bool CabeNaBarra(const QList<TItemBarra>& itens, int larguraCliente);
// Collapses the last left-side buttons that do not fit (never the smallest
// group nor an exit button); `corpoMais` is the body width of "Mais".
// Returns whether "Mais" is needed.
bool RecolherExcedentes(QList<TItemBarra>& itens, int larguraCliente, int corpoMais);
// Body left of "Mais": 22 after the largest body right edge on the left side.
int PosicaoDoMais(const QList<TItemBarra>& itens);

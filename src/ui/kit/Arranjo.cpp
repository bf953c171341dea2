#include "ui/kit/Arranjo.h"

#include <algorithm>

int ArranjarSequencia(QList<TItemBarra>& itens, const QList<int>& seq, int x, bool comGrupos) {
    int fim = x;
    for (int k = 0; k < seq.size(); ++k) {
        TItemBarra& b = itens[seq[k]];
        const bool comAnterior = k > 0 && itens[seq[k - 1]].chaveGrupo == b.chaveGrupo;
        const bool comSeguinte = k + 1 < seq.size() && itens[seq[k + 1]].chaveGrupo == b.chaveGrupo;
        if (comGrupos)
            b.lugar = comAnterior ? (comSeguinte ? lbMeio : lbUltimo) : (comSeguinte ? lbPrimeiro : lbSozinho);
        b.corpoX = x;
        fim = x + b.largura - 8;
        x += b.largura;
        if (comGrupos && k + 1 < seq.size() && !comSeguinte) x += 14;
    }
    return fim;
}

void ArranjarBarra(QList<TItemBarra>& itens, int larguraCliente, bool comGrupos, bool rodape) {
    QList<int> esquerda, direita;
    for (int i = 0; i < itens.size(); ++i) (rodape && itens[i].direita ? direita : esquerda).append(i);
    ArranjarSequencia(itens, esquerda, 12, comGrupos);
    if (direita.isEmpty()) return;
    const int fim = ArranjarSequencia(itens, direita, 0, comGrupos);
    for (int i : direita) itens[i].corpoX += larguraCliente - fim - 12;
}

int LarguraDaSequencia(const QList<TItemBarra>& itens, const QList<int>& seq) {
    int total = 0;
    const TItemBarra* anterior = nullptr;
    for (int i : seq) {
        const TItemBarra& b = itens[i];
        if (b.recolhido) continue;
        if (anterior) total += anterior->chaveGrupo == b.chaveGrupo ? 8 : 22;
        total += b.largura - 8;
        anterior = &b;
    }
    return total;
}

namespace {
// Room for the left side: the client less the margins and the right side.
int EspacoDaEsquerda(const QList<TItemBarra>& itens, int larguraCliente, QList<int>& esquerda) {
    QList<int> direita;
    for (int i = 0; i < itens.size(); ++i) (itens[i].direita ? direita : esquerda).append(i);
    int espaco = larguraCliente - 24;
    if (!direita.isEmpty()) espaco -= LarguraDaSequencia(itens, direita) + 30;
    return espaco;
}
}

bool CabeNaBarra(const QList<TItemBarra>& itens, int larguraCliente) {
    QList<int> esquerda;
    const int espaco = EspacoDaEsquerda(itens, larguraCliente, esquerda);
    return esquerda.isEmpty() || espaco >= LarguraDaSequencia(itens, esquerda);
}

bool RecolherExcedentes(QList<TItemBarra>& itens, int larguraCliente, int corpoMais) {
    for (TItemBarra& i : itens) i.recolhido = false;
    if (CabeNaBarra(itens, larguraCliente)) return false;
    QList<int> esquerda;
    int espaco = EspacoDaEsquerda(itens, larguraCliente, esquerda);
    int menorGrupo = INT_MAX;
    for (int i : esquerda) menorGrupo = std::min(menorGrupo, itens[i].grupo);
    espaco -= corpoMais + 30;
    for (int k = esquerda.size() - 1; k >= 0; --k) {
        if (espaco >= LarguraDaSequencia(itens, esquerda)) break;
        TItemBarra& b = itens[esquerda[k]];
        if (b.grupo == menorGrupo) break;
        if (b.sair) continue;
        b.recolhido = true;
    }
    return std::any_of(esquerda.begin(), esquerda.end(), [&](int i) { return itens[i].recolhido; });
}

int PosicaoDoMais(const QList<TItemBarra>& itens) {
    int x = 12;
    for (const TItemBarra& b : itens)
        if (!b.direita && !b.recolhido) x = std::max(x, b.corpoX + b.largura - 8);
    return x + 22;
}

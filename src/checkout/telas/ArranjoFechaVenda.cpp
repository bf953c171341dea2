/*
 * Integer pixel arithmetic for the payment screen. Each function works only from the sizes, counts
 * and flags it is given and keeps no state, so the calls need no order. Limits are applied to the
 * computed sizes, which keeps a very small window from producing negative widths.
 */
#include "checkout/telas/ArranjoFechaVenda.h"

#include <algorithm>

namespace {
constexpr int kEspaco = 10;
constexpr int kAlturaMin = 42, kAlturaMax = 72, kLarguraMax = 235;
}

TArranjoCartoes ArranjoDosCartoes(int quantos, int largura, int altura, int larguraBarra) {
    TArranjoCartoes a;
    if (quantos <= 0) return a;
    const int linhas = (quantos + 1) / 2;
    // Three rows in a height of 300 give (300 - 20) / 3 = 93, cut to 72. In a height of 100 they
    // give 26, raised to 42, and the block of 3 * 42 + 20 = 146 then has to scroll.
    const int h = std::clamp((altura - kEspaco * (linhas - 1)) / linhas, kAlturaMin, kAlturaMax);
    a.Altura = linhas * h + kEspaco * (linhas - 1);
    a.Rolagem = a.Altura > altura;
    // Taken off before the cards are sized and centred, so both use the width that is really left.
    if (a.Rolagem) largura -= larguraBarra + 2;
    const int w = std::max(0, std::min((largura - kEspaco) / 2, kLarguraMax));
    const int colunas = std::min(quantos, 2);
    const int bloco = colunas * w + (colunas - 1) * kEspaco;
    const int x0 = std::max(0, (largura - bloco) / 2);
    const int y0 = a.Rolagem ? 0 : (altura - a.Altura) / 2;
    for (int i = 0; i < quantos; ++i)
        a.Cartoes << QRect(x0 + (i % 2) * (w + kEspaco), y0 + (i / 2) * (h + kEspaco), w, h);
    return a;
}

int LarguraConcluirCancelar(int larguraRodape, int direitaDoGrupoEsquerdo) {
    const int sobra = larguraRodape - 12 - direitaDoGrupoEsquerdo - 22;
    if (sobra >= 2 * 131) return 131;
    return std::max(86, sobra / 2);
}

int LarguraRecebida(double progresso, int largura) {
    if (progresso <= 0 || largura <= 0) return 0;
    return std::min(largura, std::max(6, int(progresso * largura + 0.5)));
}

TPosicoesDesfecho PosicoesDoDesfecho(int topoDoCheck, int linhasDeGaveta, bool comGaveta) {
    const int d = comGaveta ? 20 + 22 * linhasDeGaveta : 0;
    // With the check box at 420 and two drawer lines, d is 64 and s is 84 / 4 = 21; without the
    // drawer 148 / 4 = 37 is cut to 34.
    const int s = std::clamp((topoDoCheck - 272 - d) / 4, 0, 34);
    TPosicoesDesfecho p;
    p.Espaco = s;
    p.Titulo = s + 24;
    p.NumeroTit = 2 * s + 90;
    p.Numero = 2 * s + 108;
    p.TrocoTit = 3 * s + 164;
    p.Troco = 3 * s + 182;
    p.GavetaTit = 4 * s + 260;
    p.Gaveta = 4 * s + 280;
    return p;
}

int LarguraDoCartaoCupom(int larguraPagina) { return std::clamp(larguraPagina * 54 / 100, 300, 520); }

int FonteDoCupom(int larguraCartao, int larguraBarra, const std::function<int(int pixels)>& larguraDaLinha) {
    for (int px = 20; px >= 11; --px)
        if (larguraDaLinha(px) + larguraBarra + 10 <= larguraCartao - 28) return px;
    return 11;
}

TArranjoResumo ArranjoDoResumo(const QList<bool>& visiveis) {
    TArranjoResumo a;
    int topo = 44, ultimo = -1;
    for (const bool visivel : visiveis) {
        if (!visivel) {
            a.Topos << -1;
            continue;
        }
        // Shown, hidden, shown gives tops 44, -1, 98, separators 36, 96 and a height of 160: a
        // hidden panel takes no room but keeps its index.
        a.Reguas << (ultimo < 0 ? 36 : ultimo + 52);
        a.Topos << topo;
        ultimo = topo;
        topo += 54;
    }
    if (ultimo >= 0) a.Altura = ultimo + 50 + 12;
    return a;
}

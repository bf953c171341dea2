/*
 * Lays out a row in two passes: the first adds up fixed widths and weights, the second sizes and
 * moves fields and captions from left to right.
 */
#include "registers/telas/LinhaElastica.h"

#include <QWidget>
#include <algorithm>

void AjustarLinhaElastica(const QList<QWidget*>& legendas, const QList<QWidget*>& campos, const QList<int>& pesos,
                          int inicio, int margemDireita, int espaco) {
    if (campos.isEmpty() || legendas.size() != campos.size() || pesos.size() != campos.size()) return;
    if (!campos.first() || !campos.first()->parentWidget()) return;
    const QWidget* pai = campos.first()->parentWidget();
    const int largura = pai->contentsRect().width() > 50 ? pai->contentsRect().width() : pai->width();

    int n = 0, ponderados = 0, somaPesos = 0, fixos = 0;
    for (int i = 0; i < campos.size(); ++i) {
        if (!campos[i]) continue;
        ++n;
        if (pesos[i] > 0) {
            ++ponderados;
            somaPesos += pesos[i];
        } else {
            fixos += campos[i]->width();
        }
    }
    // Parent 800 wide, start 10, right margin 10, gap 10, one fixed field of 100, two weighted 2
    // and 1: 800 - 10 - 10 - 100 - 20 = 660, shared as 440 and 220. The floor of 60 per weighted
    // field lets a narrow row run past the margin.
    const int livre = std::max(largura - inicio - margemDireita - fixos - espaco * (n - 1), 60 * ponderados);

    int x = inicio, dados = 0, vistos = 0;
    for (int i = 0; i < campos.size(); ++i) {
        QWidget* campo = campos[i];
        if (!campo) continue;
        if (pesos[i] > 0) {
            // The last weighted field takes what is left, so the row ends on the margin.
            const int w = ++vistos == ponderados ? livre - dados : std::max(livre * pesos[i] / somaPesos, 60);
            dados += w;
            campo->resize(w, campo->height());
        }
        campo->move(x, campo->y());
        if (legendas[i]) legendas[i]->move(x, legendas[i]->y());
        x += campo->width() + espaco;
    }
}

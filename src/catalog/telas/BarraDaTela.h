#pragma once
// The footer bar of a window laid out top to bottom: the kit's button bar at
// its fixed height, so the window's layout keeps room for it.
#include "ui/kit/Painel.h"
#include "ui/kit/Tema.h"

inline TPainelBS* BarraDaTela(QWidget* pai) {
    auto* r = new TPainelBS(pai);
    r->SetCorFundo(clBranco);
    r->SetLinhaTopo(true);
    r->setFixedHeight(64);
    return r;
}

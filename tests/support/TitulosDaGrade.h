#pragma once
// What a list's title row really shows: the pixels of one column's title
// drawn near a colour, read from the header as painted (a title highlighted
// only in the model's data, never drawn, counts nothing).
#include "ui/grid/Grade.h"

#include <QApplication>
#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <cstdlib>

inline int PixelsDoTituloNaCor(TGradeBS* grade, int coluna, const QColor& cor) {
    QApplication::processEvents();
    QHeaderView* h = grade->horizontalHeader();
    const QImage imagem = h->viewport()->grab().toImage();
    const int x0 = h->sectionViewportPosition(coluna);
    int n = 0;
    for (int x = std::max(0, x0); x < std::min(imagem.width(), x0 + h->sectionSize(coluna)); ++x)
        for (int y = 0; y < imagem.height(); ++y) {
            const QColor p = imagem.pixelColor(x, y);
            if (std::abs(p.red() - cor.red()) + std::abs(p.green() - cor.green()) + std::abs(p.blue() - cor.blue()) < 60) ++n;
        }
    return n;
}

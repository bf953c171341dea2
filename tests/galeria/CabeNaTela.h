#pragma once
// The check every window of the gallery passes.
#include "ui/kit/Botao.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

// A window of the program fits the shop's 1366x768 screen: its smallest size
// is within it and, at the size the screen allows, every button outside a
// scrolling body lies wholly inside the window.
inline void CabeNaTela(QWidget* w, const QString& nome) {
    if (!w->isWindow()) return;
    const QSize tela(1366, 768);
    const QSize minimo = w->minimumSize().expandedTo(w->minimumSizeHint());
    EXPECT_LE(minimo.width(), tela.width()) << nome.toStdString();
    EXPECT_LE(minimo.height(), tela.height()) << nome.toStdString();
    const QSize antes = w->size();
    w->resize(antes.boundedTo(tela));
    QApplication::processEvents();
    const QRect janela = w->rect();
    for (QWidget* b : w->findChildren<QWidget*>()) {
        if (!qobject_cast<TBotaoBS*>(b) && !qobject_cast<QAbstractButton*>(b)) continue;
        if (!b->isVisibleTo(w) || b->size().isEmpty()) continue;
        bool rolando = false;
        for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget()) rolando |= qobject_cast<QAbstractScrollArea*>(p) != nullptr;
        if (rolando) continue;
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(janela.contains(r)) << nome.toStdString() << ": " << b->objectName().toStdString() << " fora da janela";
    }
    w->resize(antes);
}


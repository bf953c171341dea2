#pragma once
// Ends the typing in a cell of a grid, if any: with `confirmar` the text
// reaches the model, otherwise it is dropped.
#include "ui/grid/Grade.h"

#include <QAbstractItemDelegate>
#include <QApplication>

inline void EncerrarEdicaoDaGrade(TGradeBS* grade, bool confirmar = true) {
    if (!grade || !grade->Editando()) return;
    QWidget* editor = QApplication::focusWidget();
    if (!editor || !grade->isAncestorOf(editor)) return;
    // The view's own slots: the typed text reaches the model, then the editor closes.
    if (confirmar) QMetaObject::invokeMethod(grade, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(grade, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

#pragma once
// One row of captioned fields across their parent's width: fields without a
// weight keep their width, the others share what is left by weight.
#include <QList>

class QWidget;

// Captions and fields may hold null entries. Nothing happens when the three
// lists differ in length, are empty, or the first field or its parent is missing.
void AjustarLinhaElastica(const QList<QWidget*>& legendas, const QList<QWidget*>& campos, const QList<int>& pesos,
                          int inicio, int margemDireita, int espaco);

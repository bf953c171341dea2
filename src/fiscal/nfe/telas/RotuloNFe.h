#pragma once
// The small grey caption the NF-e editor puts above each of its fields.
#include "ui/kit/Tema.h"

#include <QLabel>

inline QLabel* RotuloDoCampoNFe(const QString& texto, QWidget* pai) {
    auto* r = new QLabel(texto, pai);
    r->setFont(FonteDoTexto(10, true));
    r->setStyleSheet(QStringLiteral("color: #6C757D;"));
    return r;
}

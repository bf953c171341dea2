#pragma once
// PDF pages on screen, through the program's PDF module: Qt's PDF engine (a
// browser's PDF library inside) lives only there, loaded the first time a
// screen shows a PDF.
#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

// The module's functions (its entries, by these names without "T").
struct TPaginasPdf {
    // The number of pages; -1 when the file cannot be read.
    int (*Paginas)(const QString& arquivo);
    // A page drawn on white within `caixa`, keeping its proportions; null when it cannot be read.
    QImage (*Pagina)(const QString& arquivo, int pagina, const QSize& caixa);
    // A view of every page, one under the other, each as wide as the view;
    // the document it shows is a child of `pai` too.
    QWidget* (*Vista)(const QString& arquivo, QWidget* pai);
};

// The module, opened once; null when it cannot be, with the operator's text in `erro`.
const TPaginasPdf* PaginasPdf(QString* erro);

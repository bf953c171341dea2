#pragma once
// Label stock drawn to PDF: a page holds a grid of labels (a roll holds one
// row a page). Every label model of the program places its labels through
// this and draws each label's content in millimetres of the label.
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

struct TGeometriaEtiquetas {
    double PaginaLarg = 0, PaginaAlt = 0;   // mm
    double MargemEsq = 0, MargemTopo = 0;   // mm
    double EtqLarg = 0, EtqAlt = 0;         // mm
    int Colunas = 1, Linhas = 1;            // labels a page: Colunas x Linhas
    double EspacoH = 0, EspacoV = 0;        // mm between columns and rows
};

// One row of `colunas` labels a page of that size, inside the margins (mm:
// left, top, right, bottom), `espaco` apart.
TGeometriaEtiquetas FaixaDeEtiquetas(double largura, double altura, const QMarginsF& margens, int colunas = 1,
                                     double espaco = 0);

// A label being drawn: its rectangle on the page and the points of a millimetre.
struct TEtiquetaNaFolha {
    QPainter& p;
    QRectF area;
    double mm = 1;
    // Text in a box of the label (mm from its top left), elided to fit, one line.
    void Texto(double x, double y, double w, double h, const QString& texto, double alturaMm, bool negrito = false,
               Qt::Alignment alin = Qt::AlignLeft | Qt::AlignVCenter) const;
    QRectF Caixa(double x, double y, double w, double h) const {
        return QRectF(area.left() + x * mm, area.top() + y * mm, w * mm, h * mm);
    }
    double Largura() const { return area.width() / mm; }
    double Altura() const { return area.height() / mm; }
};

// False with `erro` when some label carries a barcode (`comBarras`) and this
// computer cannot draw it: a sheet of labels without their barcodes is not
// printed as if it were whole.
bool BarrasDisponiveis(bool comBarras, QString& erro);
// Draws `quantas` labels into a new PDF file, in order, filling each page's
// grid row by row. False with `erro` when the file cannot be written.
bool DesenharEtiquetasEmPdf(const TGeometriaEtiquetas& g, int quantas,
                            const std::function<void(const TEtiquetaNaFolha&, int indice)>& desenhar,
                            const QString& arquivoPdf, QString& erro);

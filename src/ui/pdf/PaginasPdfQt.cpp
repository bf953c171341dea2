// The PDF module: pages read and drawn by Qt's PDF engine.
#include "ui/kit/PaginasPdf.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>

extern "C" Q_DECL_EXPORT int AreravPaginasPdf(const QString& arquivo) {
    QPdfDocument documento;
    return documento.load(arquivo) == QPdfDocument::Error::None ? documento.pageCount() : -1;
}

extern "C" Q_DECL_EXPORT QImage AreravPaginaPdf(const QString& arquivo, int pagina, const QSize& caixa) {
    QPdfDocument documento;
    if (documento.load(arquivo) != QPdfDocument::Error::None || pagina >= documento.pageCount()) return {};
    const QSize tamanho = documento.pagePointSize(pagina).scaled(QSizeF(caixa), Qt::KeepAspectRatio).toSize();
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(Qt::white);   // the label stock; the PDF page itself has no background
    QPainter p(&imagem);
    p.drawImage(0, 0, documento.render(pagina, tamanho));
    return imagem;
}

extern "C" Q_DECL_EXPORT QWidget* AreravVistaPdf(const QString& arquivo, QWidget* pai) {
    // The document belongs to the view's parent and comes first among its
    // children, so it goes after the view: a document destroyed under its
    // view still signals the half-destroyed view.
    auto* documento = new QPdfDocument(pai);
    documento->load(arquivo);
    auto* vista = new QPdfView(pai);
    vista->setDocument(documento);
    vista->setPageMode(QPdfView::PageMode::MultiPage);
    vista->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    return vista;
}

#include "fiscal/transport/PdfAuxiliarDFe.h"

#include "platform/base/Excecao.h"
#include "platform/fiscal/CodigoDeBarras.h"
#include "platform/fiscal/QrCodeNFCe.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

void GravarPdfAuxiliarDFe(const QStringList& linhas, const QString& chave, const QString& qr, const QString& arquivo,
                          const QString& documento) {
    QPdfWriter pdf(arquivo);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(150);
    QPainter p;
    if (!p.begin(&pdf)) throw Excecao(QStringLiteral("Não foi possível gravar o PDF do %1: %2").arg(documento, arquivo));
    const int largura = pdf.width(), margem = 60;
    QFont f = p.font();
    f.setPointSize(9);
    p.setFont(f);
    int y = margem;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("EMITIDO EM")) || l.startsWith(QStringLiteral("EMISSÃO EM"))) {
            QFont b = f;
            b.setBold(true);
            b.setPointSize(13);
            p.setFont(b);
            p.fillRect(QRect(margem, y - 8, largura - 2 * margem, 46), QColor(0xEE, 0xEE, 0xEE));
            p.drawText(QRect(margem, y - 8, largura - 2 * margem, 46), Qt::AlignCenter, l);
            p.setFont(f);
            y += 56;
            continue;
        }
        p.drawText(QRect(margem, y, largura - 2 * margem - 260, 30), Qt::AlignLeft | Qt::AlignVCenter, l);
        y += 32;
        if (l.startsWith(QLatin1String("Chave de acesso"))) {
            CodigoDeBarras::Desenhar(p, QRectF(margem, y, 700, 70), chave);
            y += 84;
        }
    }
    const QImage imagem = QrCodeNFCe::Imagem(qr.isEmpty() ? chave : qr, 4);
    if (!imagem.isNull()) p.drawImage(QRect(largura - margem - 240, margem, 240, 240), imagem);
    p.end();
}

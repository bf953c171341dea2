/*
 * Prints the QR code of a PIX charge, on the terminal's receipt printer when one is configured and
 * otherwise as a PDF page. ImprimirQrPix reads the terminal's settings once and uses them for both
 * routes. A false from NaBobina is what selects the PDF; an exception while sending is not caught
 * here, so it reaches the caller and does not start the second route.
 */
#include "checkout/telas/ImpressaoQrPix.h"

#include "core/data/Dados.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/fiscal/ImpressoraTermica.h"
#include "platform/fiscal/QrCodeNFCe.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {
// The printout's lines (receipt printer tags): company, key, amount, QR, code.
QStringList LinhasDoQr(const TQrPixImpresso& q) {
    // The PIX code goes out twice, as the QR to scan and as plain text to copy. The cut comes
    // last, or it would part the text from the QR.
    return {QStringLiteral("</ce><n>") + q.Nome + QStringLiteral("</n>"),
            QStringLiteral("</ce>CNPJ: ") + q.Cnpj,
            QStringLiteral("</ce>") + q.Identificacao,
            QStringLiteral("</ce><n>VALOR: ") + q.Valor + QStringLiteral("</n>"),
            QStringLiteral("<qrcode>") + q.Codigo + QStringLiteral("</qrcode>"),
            QStringLiteral("</ce>PIX Copia e Cola:"),
            q.Codigo,
            QString(),
            QStringLiteral("</corte_total>")};
}

// The same printout as an 80 mm page, for the system printer.
void DesenharPdfDoQr(const QString& arquivo, const TQrPixImpresso& q) {
    QPdfWriter pdf(arquivo);
    // Sizes below are in dots at 300 per inch: the 72 mm left between the margins are about 850
    // dots, and the 36 dot font is about 3 mm high.
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QSizeF(80, 150), QPageSize::Millimeter, QStringLiteral("Bobina 80 mm")));
    pdf.setPageMargins(QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
    QPainter p(&pdf);
    const int largura = p.viewport().width();
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(36);
    p.setFont(fonte);
    int y = 0;
    // Measures the wrapped text from y down, draws it in the measured box and moves y to 12 dots
    // under it. Wrapping anywhere is needed because the PIX code is one long run without spaces;
    // the 2000 is only room to measure in.
    const auto linha = [&](const QString& texto, bool negrito) {
        QFont f = fonte;
        f.setBold(negrito);
        p.setFont(f);
        const QRect caixa = p.boundingRect(QRect(0, y, largura, 2000), Qt::AlignHCenter | Qt::TextWrapAnywhere, texto);
        p.drawText(caixa, Qt::AlignHCenter | Qt::TextWrapAnywhere, texto);
        y = caixa.bottom() + 12;
    };
    linha(q.Nome, true);
    linha(QStringLiteral("CNPJ: ") + q.Cnpj, false);
    linha(q.Identificacao, false);
    linha(QStringLiteral("VALOR: ") + q.Valor, true);
    const QImage qr = QrCodeNFCe::Imagem(q.Codigo, 1);
    // Three quarters of the width, centred: with 850 dots the side is 637 and the left edge 106.
    // The image is stretched to that square whatever its own size.
    const int lado = largura * 3 / 4;
    p.drawImage(QRect((largura - lado) / 2, y, lado, lado), qr);
    y += lado + 12;
    linha(QStringLiteral("PIX Copia e Cola:"), false);
    linha(q.Codigo, false);
    // Finishes the document, so the file is complete before the caller shows or prints it.
    p.end();
}
TTerminalImpressao Terminal(TDados& d) { return ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, d.nometerminal); }

// False is returned before anything is sent, so the caller can take another route without printing
// twice.
bool NaBobina(const TTerminalImpressao& t, const QStringList& linhas) {
    const std::optional<TConfigImpressora> c = ImpressaoNFe::ConfiguraImpressora(t);
    if (!c) return false;
    ImpressoraTermica::Enviar(ImpressoraTermica::Bytes(linhas, *c), c->porta);
    return true;
}
}  // namespace

bool ImprimirNaBobina(TDados& d, const QStringList& linhas) { return NaBobina(Terminal(d), linhas); }

void ImprimirQrPix(TDados& d, const TQrPixImpresso& qr) {
    const TTerminalImpressao t = Terminal(d);
    if (NaBobina(t, LinhasDoQr(qr))) return;
    // The folder and the PDF in it are deleted when this function returns.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("QrCodePix.pdf"));
    DesenharPdfDoQr(pdf, qr);
    ImpressaoNFe::MostrarOuImprimirPdf(t, pdf);
}

/*
 * Draws both symbols as rectangles over a white background, leaving the light parts as gaps. The
 * view box is counted in modules and the requested width and height scale it, so coordinates stay
 * whole numbers. For the barcode the digits first become a list of symbol values with the check
 * symbol; that one list is then measured for the view box and drawn.
 */
#include "services/nfse/SimbolosSvg.h"

#include "platform/fiscal/CodigoDeBarras.h"
#include "platform/fiscal/MatrizQrCode.h"

#include <vector>

namespace SimbolosSvg {
namespace {
constexpr int kStartC = 105, kStop = 106, kZonaQuieta = 10;

std::vector<int> SimbolosDe(const QString& digitos) {
    // The check symbol weighs each pair by its position, counted from 1, on top of the start
    // value. "1234" gives 105 + 1 * 12 + 2 * 34 = 185, and 185 % 103 = 82, so the list is 105, 12,
    // 34, 82, 106.
    std::vector<int> simbolos{kStartC};
    int soma = kStartC;
    for (int i = 0, n = 1; i + 1 < digitos.size(); i += 2, ++n) {
        bool ok = false;
        int v = digitos.mid(i, 2).toInt(&ok);
        if (!ok || v < 0 || v > 99) v = 0;
        simbolos.push_back(v);
        soma += n * v;
    }
    simbolos.push_back(soma % 103);
    simbolos.push_back(kStop);
    return simbolos;
}

int LarguraEmModulos(const std::vector<int>& simbolos) {
    // The quiet zone counts once for each side. The sum must use the same patterns as the drawing,
    // or the bars would overrun the view box or leave it partly empty.
    int largura = 2 * kZonaQuieta;
    for (int s : simbolos)
        for (const char* p = CodigoDeBarras::PadraoCode128(s); *p; ++p) largura += *p - '0';
    return largura;
}

const QString kFundo = QStringLiteral("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>");
}  // namespace

QString GerarCode128C(const QString& aDigitos, int aLargura, int aAltura) {
    if (aDigitos.isEmpty() || aDigitos.size() % 2 != 0) return {};
    const std::vector<int> simbolos = SimbolosDe(aDigitos);
    QString svg;
    svg.reserve(64 * static_cast<int>(simbolos.size()) + 256);
    svg += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 100\" "
                          "preserveAspectRatio=\"none\" shape-rendering=\"crispEdges\">")
               .arg(aLargura)
               .arg(aAltura)
               .arg(LarguraEmModulos(simbolos));
    svg += kFundo;
    int x = kZonaQuieta;
    for (int s : simbolos) {
        // A pattern is a string of widths that alternate bar and space, and each symbol starts
        // again with a bar.
        bool barra = true;
        for (const char* p = CodigoDeBarras::PadraoCode128(s); *p; ++p, barra = !barra) {
            const int w = *p - '0';
            if (barra) svg += QStringLiteral("<rect x=\"%1\" y=\"0\" width=\"%2\" height=\"100\"/>").arg(x).arg(w);
            x += w;
        }
    }
    svg += QStringLiteral("</svg>");
    return svg;
}

QString GerarQrCodeSvg(const QString& aTexto, int aTamanho) {
    if (aTexto.trimmed().isEmpty()) return {};
    const TMatrizQrCode q = MatrizQrCode(aTexto.toUtf8(), TNivelQrCode::L);
    if (q.lado == 0) return {};
    constexpr int kMargem = 2;
    // A matrix of 25 modules gives a view box of 29; the drawing shifts each module by the margin.
    const int m = q.lado + 2 * kMargem;
    QString svg;
    svg.reserve(40 * q.lado * q.lado / 2 + 256);
    svg += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %2 %2\" "
                          "shape-rendering=\"crispEdges\">")
               .arg(aTamanho)
               .arg(m);
    svg += kFundo;
    for (int y = 0; y < q.lado; ++y)
        for (int x = 0; x < q.lado; ++x)
            if (q.Escuro(y, x))
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"1\" height=\"1\"/>").arg(x + kMargem).arg(y + kMargem);
    svg += QStringLiteral("</svg>");
    return svg;
}
}  // namespace SimbolosSvg

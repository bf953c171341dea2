// The DANFSE's bar code and QR code as SVG text: the symbol values and module
// counts, and the drawings read back by a real barcode reader.
#include "services/nfse/SimbolosSvg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using SimbolosSvg::GerarCode128C;
using SimbolosSvg::GerarQrCodeSvg;

namespace {
int Contar(const QString& svg, const QString& trecho) { return static_cast<int>(svg.count(trecho)); }

QString ViewBox(const QString& svg) {
    const auto m = QRegularExpression(QStringLiteral("viewBox=\"([^\"]*)\"")).match(svg);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The bars of the drawing (rects with an x), in order: {x, width}.
std::vector<std::pair<int, int>> Barras(const QString& svg) {
    std::vector<std::pair<int, int>> r;
    QRegularExpression re(QStringLiteral("<rect x=\"(\\d+)\" y=\"(\\d+)\" width=\"(\\d+)\""));
    for (auto it = re.globalMatch(svg); it.hasNext();) {
        const auto m = it.next();
        r.emplace_back(m.captured(1).toInt(), m.captured(3).toInt());
    }
    return r;
}

// Paints the dark rects of the SVG, `escala` pixels per unit, the way a
// browser would, and asks zbarimg what it reads ("" when nothing).
QString LerComLeitor(const QString& svg, int largura, int altura, int escala, const char* simbologia) {
    QImage img(largura * escala, altura * escala, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QRegularExpression re(QStringLiteral("<rect x=\"(\\d+)\" y=\"(\\d+)\" width=\"(\\d+)\" height=\"(\\d+)\"/>"));
    for (auto it = re.globalMatch(svg); it.hasNext();) {
        const auto m = it.next();
        p.fillRect(m.captured(1).toInt() * escala, m.captured(2).toInt() * escala, m.captured(3).toInt() * escala,
                   m.captured(4).toInt() * escala, Qt::black);
    }
    p.end();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("simbolo.png"));
    img.save(arquivo);
    QProcess z;
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                                         QStringLiteral("-S%1.enable").arg(QLatin1String(simbologia)), arquivo});
    z.waitForFinished(30000);
    QString lido = QString::fromUtf8(z.readAllStandardOutput());
    if (lido.endsWith(QLatin1Char('\n'))) lido.chop(1);   // the reader ends its line; blanks of the text stay
    return lido;
}

const QString kChave = QStringLiteral("15012345678000199000000000000012345678901234567890");
}  // namespace

TEST(SimbolosSvg, Code128DoPar00) {
    const QString svg = GerarCode128C(QStringLiteral("00"), 560, 38);
    // 105, 0, 2 (check: 105 + 0 mod 103), 106: 11 * 3 + 13 + 20 modules.
    EXPECT_EQ(ViewBox(svg), "0 0 66 100");
    EXPECT_TRUE(svg.startsWith(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"560\" height=\"38\" "
                                               "viewBox=\"0 0 66 100\" preserveAspectRatio=\"none\" "
                                               "shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" "
                                               "fill=\"#fff\"/><rect x=\"10\" y=\"0\" width=\"2\" height=\"100\"/>")))
        << svg.toStdString();
    EXPECT_TRUE(svg.endsWith(QStringLiteral("</svg>")));
    const auto barras = Barras(svg);
    ASSERT_EQ(barras.size(), 13u);   // three bars a symbol, four in the stop
    // Start C "211232", then value 0 "212222" from x 21, check 2 "222221" from 32, stop from 43.
    const std::vector<std::pair<int, int>> esperadas = {{10, 2}, {13, 1}, {16, 3}, {21, 2}, {24, 2}, {28, 2}, {32, 2},
                                                        {36, 2}, {40, 2}, {43, 2}, {48, 3}, {52, 1}, {54, 2}};
    EXPECT_EQ(barras, esperadas);
    EXPECT_FALSE(svg.contains(QLatin1Char('\n')));
}

TEST(SimbolosSvg, Code128RecusaOuZeraOQueNaoEPar) {
    EXPECT_EQ(GerarCode128C(QStringLiteral("123"), 560, 38), "");
    EXPECT_EQ(GerarCode128C(QString(), 560, 38), "");
    // "a1" is value 0 in the symbol and in the check: the same drawing as "00".
    EXPECT_EQ(GerarCode128C(QStringLiteral("a1"), 560, 38), GerarCode128C(QStringLiteral("00"), 560, 38));
}

TEST(SimbolosSvg, Code128DaChaveLidoPorUmLeitor) {
    const QString svg = GerarCode128C(kChave, 560, 38);
    EXPECT_EQ(ViewBox(svg), "0 0 330 100");   // 28 symbols
    EXPECT_EQ(Barras(svg).size(), 27u * 3 + 4);
    EXPECT_EQ(LerComLeitor(svg, 330, 100, 3, "code128"), kChave);
}

TEST(SimbolosSvg, QrCodeLidoDeVoltaComZonaQuieta) {
    const QString link = QStringLiteral("https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=") + kChave;
    const QString svg = GerarQrCodeSvg(link, 96);
    ASSERT_FALSE(svg.isEmpty());
    const QStringList vb = ViewBox(svg).split(QLatin1Char(' '));
    ASSERT_EQ(vb.size(), 4);
    const int m = vb[2].toInt();
    EXPECT_EQ(vb[3].toInt(), m);
    EXPECT_EQ((m - 4 - 17) % 4, 0) << m;   // a QR side is 17 + 4 × version; plus the 2-module margins
    EXPECT_TRUE(svg.startsWith(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\" "
                                               "viewBox=\"0 0 %1 %1\" shape-rendering=\"crispEdges\"><rect width=\"100%\" "
                                               "height=\"100%\" fill=\"#fff\"/><rect x=\"2\" y=\"2\" width=\"1\" height=\"1\"/>")
                                    .arg(m)));   // the finder's corner is the first dark module
    for (const auto& [x, w] : Barras(svg)) {
        EXPECT_GE(x, 2);
        EXPECT_LT(x, m - 2);
    }
    EXPECT_EQ(LerComLeitor(svg, m, m, 8, "qrcode"), link);
    // Level L: 30 letters fit version 2 (25 modules); level M would need version 3.
    const QString letras = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcd");
    EXPECT_EQ(ViewBox(GerarQrCodeSvg(letras, 96)), "0 0 29 29");
}

TEST(SimbolosSvg, QrCodeDeTextoEmBrancoFicaVazio) {
    EXPECT_EQ(GerarQrCodeSvg(QStringLiteral("   \t"), 96), "");
    EXPECT_EQ(GerarQrCodeSvg(QString(), 96), "");
    // A text with blanks around it is drawn untrimmed.
    const QString svg = GerarQrCodeSvg(QStringLiteral(" A "), 96);
    const int m = ViewBox(svg).split(QLatin1Char(' ')).value(2).toInt();
    EXPECT_EQ(m, 21 + 4);
    EXPECT_EQ(LerComLeitor(svg, m, m, 8, "qrcode").toStdString(), " A ");
}

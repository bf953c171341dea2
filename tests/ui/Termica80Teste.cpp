// Where this computer's 80 mm printer is, and a page turned into ESC/POS raster.
#include "support/Ambiente.h"
#include "ui/reports/Termica80.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Termica80, DestinoPelaPortaDoComputador) {
    QTemporaryDir dir;
    const QString dispositivo = dir.filePath("lp0");
    QFile(dispositivo).open(QIODevice::WriteOnly);
    const QStringList filas{"EPSON_TM_T20", "PDF"};
    auto uri = [](const QString& fila) { return fila == "PDF" ? QStringLiteral("cups-pdf:/") : QStringLiteral("usb://EPSON/TM-T20"); };
    const struct {
        QString porta;
        TDestinoTermica::TTipo tipo;
        QString nome;
        bool arquivo;
    } casos[] = {
        {"", TDestinoTermica::Nenhum, "", false},
        {"  EPSON_TM_T20 ", TDestinoTermica::Fila, "EPSON_TM_T20", false},
        {"RAW: epson_tm_t20", TDestinoTermica::Fila, "EPSON_TM_T20", false},
        {"PDF", TDestinoTermica::Fila, "PDF", true},
        {"192.168.0.50:9100", TDestinoTermica::Bruto, "192.168.0.50:9100", false},
        {dispositivo, TDestinoTermica::Bruto, dispositivo, false},
        {dir.filePath("nao-existe"), TDestinoTermica::Nenhum, "", false},
        {"COM1", TDestinoTermica::Nenhum, "", false},
    };
    for (const auto& c : casos) {
        const TDestinoTermica d = DestinoDaTermica(c.porta, filas, uri);
        EXPECT_EQ(d.Tipo, c.tipo) << c.porta.toStdString();
        EXPECT_EQ(d.Nome, c.nome) << c.porta.toStdString();
        EXPECT_EQ(d.GravaArquivo, c.arquivo) << c.porta.toStdString();
    }
}

TEST(Termica80, PaginaViraRasterEscPosComCorte) {
    const QImage img = ImagemDoHtmlTermica("<h2>Vendas do dia</h2><table><tr><td>Arroz</td><td>27,90</td></tr></table>");
    ASSERT_EQ(img.width(), PontosDaTermica80);
    ASSERT_GT(img.height(), 20);
    bool temTinta = false;
    for (int y = 0; y < img.height() && !temTinta; ++y)
        for (int x = 0; x < img.width() && !temTinta; ++x) temTinta = qGray(img.pixel(x, y)) < 128;
    EXPECT_TRUE(temTinta);

    QImage quadro(16, 300, QImage::Format_RGB32);
    quadro.fill(Qt::white);
    for (int y = 0; y < 300; ++y) quadro.setPixel(0, y, qRgb(0, 0, 0));
    const QByteArray b = EscPosDaImagem(quadro);
    EXPECT_TRUE(b.startsWith(QByteArray("\x1B\x40", 2)));
    // Three bands (128 + 128 + 44 lines) of two bytes per line.
    EXPECT_EQ(b.mid(2, 8), QByteArray("\x1D\x76\x30\x00\x02\x00\x80\x00", 8));
    EXPECT_EQ(uchar(b.at(10)), 0x80) << "o ponto preto na primeira coluna";
    EXPECT_EQ(uchar(b.at(11)), 0x00);
    EXPECT_EQ(b.count(QByteArray("\x1D\x76\x30", 3)), 3);
    EXPECT_TRUE(b.endsWith(QByteArray("\x1D\x56\x42\x00", 4)));
    EXPECT_EQ(b.size(), 2 + 3 * 8 + 300 * 2 + 3 + 4);
}

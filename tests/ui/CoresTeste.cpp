/*
 * Pins down the colour arithmetic of the interface kit and what is built on it: tone, mixing,
 * readable text colours, palette, and the colours of a button in each state. Expected values of
 * the basic functions are literal numbers, while the button tests mostly express theirs through
 * those functions, so an error in the arithmetic shows up in the first tests. The last test covers
 * text measuring and drawing, which depend on the installed fonts, and so compares with font
 * metrics instead of fixed sizes.
 */
#include "ui/kit/Acoes.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Tema.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

// One tone change: a positive percentage moves the colour towards black, a negative one towards
// white.
struct CasoTom {
    TCor cor;
    int percentual;
    TCor esperado;
};

TEST(Cores, AjustarTomDaCor) {
    // Each channel moves by the given share of its distance to black or white, and the fraction of
    // that step is dropped. With 20, 0x0D = 13 loses 2.6, cut to 2, and gives 11 = 0x0B. With -70,
    // 13 gains 70% of 242, cut to 169, and gives 182 = 0xB6. Rounding the result instead would
    // change these values.
    const CasoTom casos[] = {
        {0x0D6EFD, -70, 0xB6D3FE},   // the focus halo
        {0x0D6EFD, 20, 0x0B58CB},
        {0x0D6EFD, -68, 0xB1D0FE},   // soft shade of the primary style
        {0x0D6EFD, 0, 0x0D6EFD},
        {0x198754, 70, 0x08291A},    // a 70% tone darkens each channel by 70%
        {0xFFFFFF, 150, 0x000000},   // above 100 clamps at black
        {0x000000, -100, 0xFFFFFF},
        {0x808080, -150, 0xFFFFFF},
    };
    for (const CasoTom& c : casos)
        EXPECT_EQ(CorEmTexto(AjustarTomDaCor(c.cor, c.percentual)), CorEmTexto(c.esperado))
            << CorEmTexto(c.cor).toStdString() << " " << c.percentual;
    // The "no colour" value passes through unchanged; it must not be shaded as if it were a real
    // colour.
    EXPECT_EQ(AjustarTomDaCor(clNenhuma, 30), clNenhuma);
}

TEST(Cores, MisturarCores) {
    // The percentage is the weight of the first colour, and the fraction is dropped: for red, (33
    // * 65 + 255 * 35) / 100 = 110.7 becomes 110 = 0x6E.
    EXPECT_EQ(CorEmTexto(MisturarCores(0x212529, 0xFFFFFF, 65)), "#6E7173");
    EXPECT_EQ(MisturarCores(0x0D6EFD, 0xF8F9F9, 100), 0x0D6EFDu);
    EXPECT_EQ(MisturarCores(0x0D6EFD, 0xF8F9F9, 0), 0xF8F9F9u);
    // Disabled primary over the footer surface.
    EXPECT_EQ(CorEmTexto(MisturarCores(0x0D6EFD, 0xF8F9F9, 65)), "#5F9EFB");
}

// A background with the text colour expected from each of the two rules: sobre from
// CorDeTextoSobre, contraste from CorDeContraste.
struct CasoTexto {
    TCor fundo;
    TCor sobre;
    TCor contraste;
};

TEST(Cores, TextoSobreFundoEContraste) {
    const CasoTexto casos[] = {
        {0xB98900, clBranco, Neutro::TextoEscuro},   // the two rules disagree here
        {0xFFC107, Neutro::TextoEscuro, Neutro::TextoEscuro},
        {0x0DCAF0, Neutro::TextoEscuro, Neutro::TextoEscuro},
        {0x198754, clBranco, clBranco},
        {0x0D6EFD, clBranco, clBranco},
        {0xFFFFFF, Neutro::TextoEscuro, Neutro::TextoEscuro},
        {0x212529, clBranco, clBranco},
    };
    for (const CasoTexto& c : casos) {
        EXPECT_EQ(CorDeTextoSobre(c.fundo), c.sobre) << CorEmTexto(c.fundo).toStdString();
        EXPECT_EQ(CorDeContraste(c.fundo), c.contraste) << CorEmTexto(c.fundo).toStdString();
    }
}

TEST(Cores, PaletaEstilosEMatizes) {
    EXPECT_EQ(CorDaPaleta(cbNenhuma), clNenhuma);
    EXPECT_EQ(CorDaPaleta(cbSky), 0x127CAFu);
    EXPECT_EQ(CorDaPaleta(cbMidnight), 0x1E1D2Du);
    EXPECT_STREQ(InfoDaCor(cbTeal).nome, "teal");
    EXPECT_EQ(CorDoEstilo(ebAviso), 0xB98900u);
    EXPECT_EQ(CorDoEstilo(ebInfo), 0x0B7CA8u);
    EXPECT_EQ(CorDoEstilo(ebLaranja), 0xC84E10u);
    // The soft shade is the tone at -68, the same value as in the table of the tone test.
    EXPECT_EQ(CorEmTexto(CorSuaveDoEstilo(ebPrimario)), "#B1D0FE");
    // Hue in whole degrees, fraction dropped. Here green is the highest channel: 60 * (2 + (84 -
    // 25) / 110) = 152.2, so 152.
    EXPECT_EQ(MatizDaCor(0x198754), 152);
    EXPECT_EQ(MatizDaCor(0x12827D), 177);
    EXPECT_EQ(MatizDaCor(0x6C757D), 208);
    // A grey has no spread between its channels, so its hue is defined as 0.
    EXPECT_EQ(MatizDaCor(0x808080), 0);
    // Distance goes the short way round the circle: 20 degrees through 0, not 340.
    EXPECT_EQ(DistanciaDeMatiz(350, 10), 20);
}

TEST(CoresDoBotao, FormasPorTomEEstilo) {
    // A secondary button in the full tone is drawn as an outline unless the last argument is true;
    // that argument also fills a light button, as the primary case below shows.
    EXPECT_EQ(FormaDoBotao(tmCheio, ebSecundario, false), TFormaDoBotao::Contorno);
    EXPECT_EQ(FormaDoBotao(tmCheio, ebSecundario, true), TFormaDoBotao::Cheio);
    EXPECT_EQ(FormaDoBotao(tmClaro, ebSecundario, false), TFormaDoBotao::Claro);
    EXPECT_EQ(FormaDoBotao(tmClaro, ebPrimario, true), TFormaDoBotao::Cheio);
    EXPECT_EQ(FormaDoBotao(tmSuave, ebPrimario, false), TFormaDoBotao::Suave);
    EXPECT_EQ(FormaDoBotao(tmContorno, ebSucesso, false), TFormaDoBotao::Contorno);
}

TEST(CoresDoBotao, EstadosDeUmBotaoCheio) {
    TEntradaCoresBotao e;
    e.base = 0x0D6EFD;
    e.estilo = ebPrimario;
    TCoresBotao c = CoresDoBotao(e);
    EXPECT_EQ(c.borda, clNenhuma);
    EXPECT_EQ(c.face, 0x0D6EFDu);
    EXPECT_EQ(c.texto, clBranco);
    e.sobre = true;
    EXPECT_EQ(CoresDoBotao(e).face, AjustarTomDaCor(0x0D6EFD, 12));
    e.pressionado = true;
    // Both flags are set at this point, and pressed wins over hover: tone 20, not 12.
    EXPECT_EQ(CoresDoBotao(e).face, AjustarTomDaCor(0x0D6EFD, 20));
    // Disabled: hover and press change nothing, everything mixed 65/35 into the background.
    e.habilitado = false;
    c = CoresDoBotao(e);
    EXPECT_EQ(c.face, MisturarCores(0x0D6EFD, Neutro::Rodape, 65));
    EXPECT_EQ(c.texto, MisturarCores(clBranco, Neutro::Rodape, 65));
    // Clearing the flags must give the same face, which proves that they were ignored while the
    // button was disabled.
    e.sobre = e.pressionado = false;
    EXPECT_EQ(CoresDoBotao(e).face, c.face);
}

TEST(CoresDoBotao, ContornoClaroESuave) {
    // The tone is left at its default; the secondary style alone turns the button into an outline,
    // with no face and with border and text in the base colour.
    TEntradaCoresBotao e;
    e.base = 0x6C757D;
    e.estilo = ebSecundario;
    TCoresBotao c = CoresDoBotao(e);
    EXPECT_EQ(c.borda, 0x6C757Du);
    EXPECT_EQ(c.face, clNenhuma);
    EXPECT_EQ(c.texto, 0x6C757Du);
    e.foco = true;   // the focus alone does not fill an outline button
    EXPECT_EQ(CoresDoBotao(e).face, clNenhuma);
    e.sobre = true;
    // Hover fills the outline with its base colour, so the text has to change to white to remain
    // readable.
    EXPECT_EQ(CoresDoBotao(e).face, 0x6C757Du);
    EXPECT_EQ(CoresDoBotao(e).texto, clBranco);

    TEntradaCoresBotao claro;
    claro.tom = tmClaro;
    claro.base = 0x6C757D;
    c = CoresDoBotao(claro);
    EXPECT_EQ(c.borda, Neutro::Linha);
    EXPECT_EQ(c.face, Neutro::Linha);
    EXPECT_EQ(c.texto, Neutro::TextoEscuro);

    TEntradaCoresBotao suave;
    suave.tom = tmSuave;
    suave.base = 0x198754;
    c = CoresDoBotao(suave);
    // Border, face and text all derive from the one base colour: two lighter tones and a darker
    // one for the text.
    EXPECT_EQ(c.borda, AjustarTomDaCor(0x198754, -45));
    EXPECT_EQ(c.face, AjustarTomDaCor(0x198754, -68));
    EXPECT_EQ(c.texto, AjustarTomDaCor(0x198754, 60));
}

TEST(CoresDoBotao, AcaoCheiaUsaTextoDeContraste) {
    TEntradaCoresBotao e;
    // This is the background on which the two text rules disagree, so the effect of the flag is
    // visible; a blue base would give white both ways.
    e.base = 0xB98900;
    e.estilo = ebAviso;
    EXPECT_EQ(CoresDoBotao(e).texto, clBranco);
    e.padraoDaAcao = true;
    EXPECT_EQ(CoresDoBotao(e).texto, Neutro::TextoEscuro);
}

TEST(Texto, AlturaECentralizado) {
    const QFont f = FonteDoTexto(13);
    EXPECT_EQ(AlturaDoTexto(f, "", 200), 0);
    const int linha = AlturaDoTexto(f, "Uma linha", 400);
    const QFontMetrics fm(f);
    // The height is that of the wrapped text plus half the height of "Wg" as breathing space.
    // Empty text, above, takes no space at all.
    EXPECT_EQ(linha, fm.boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap, "Uma linha").height() +
                         fm.boundingRect("Wg").height() / 2);
    EXPECT_GT(AlturaDoTexto(f, QStringList(20, "palavra").join(' '), 100), 3 * linha);
    // Must outlive the painter that draws on it, so it is declared first.
    QImage img(200, 40, QImage::Format_ARGB32);
    QPainter p(&img);
    p.setFont(f);
    // The return value is the width of the drawn text, not of the rectangle.
    EXPECT_EQ(EscreverCentralizado(p, "Gravar", QRect(0, 0, 200, 40)), fm.horizontalAdvance("Gravar"));
    // Without the icon font every glyph takes its letter.
    EXPECT_EQ(GlifoOuAlternativa(QString(QChar(0xE711)), "X"), TemFonteDeIcones() ? QString(QChar(0xE711)) : "X");
}

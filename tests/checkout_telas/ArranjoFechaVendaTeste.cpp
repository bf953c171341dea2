// The measures that arrange the payment screen: the method cards in their
// area, the footer's two right buttons, the received bar, and the icon of
// each payment type in the program's icon font.
#include "checkout/telas/ArranjoFechaVenda.h"
#include "pos/telas/CartaoFormaPgto.h"
#include "ui/kit/Tema.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

TEST(ArranjoFechaVenda, CartoesEmDuasColunasCentradosOuComRolagem) {
    const struct {
        int quantos, largura, altura;
        bool rolagem;
        QRect primeiro, ultimo;
    } casos[] = {
        // Room to spare: 72 high, 235 wide, the block centred both ways.
        {4, 600, 300, false, QRect(60, 73, 235, 72), QRect(305, 155, 235, 72)},
        // An odd count: the last card alone on its row, in the first column.
        {3, 400, 400, false, QRect(0, 123, 195, 72), QRect(0, 205, 195, 72)},
        // Rows share the height down to 42 pixels...
        {6, 500, 200, false, QRect(10, 0, 235, 60), QRect(255, 140, 235, 60)},
        // ...below it the cards keep 42 and scroll, the bar's width off the width.
        {12, 500, 200, true, QRect(0, 0, 235, 42), QRect(245, 260, 235, 42)},
    };
    for (const auto& c : casos) {
        const TArranjoCartoes a = ArranjoDosCartoes(c.quantos, c.largura, c.altura, 17);
        ASSERT_EQ(a.Cartoes.size(), c.quantos);
        EXPECT_EQ(a.Rolagem, c.rolagem) << c.quantos;
        EXPECT_EQ(a.Cartoes.first(), c.primeiro) << c.quantos;
        EXPECT_EQ(a.Cartoes.last(), c.ultimo) << c.quantos;
    }
    EXPECT_TRUE(ArranjoDosCartoes(0, 500, 200, 17).Cartoes.isEmpty());
}

TEST(ArranjoFechaVenda, ConcluirECancelarEncolhemJuntosAteOitentaESeis) {
    EXPECT_EQ(LarguraConcluirCancelar(1024, 500), 131);
    EXPECT_EQ(LarguraConcluirCancelar(600, 304), 131);  // exactly 262 left
    EXPECT_EQ(LarguraConcluirCancelar(560, 300), 113);
    EXPECT_EQ(LarguraConcluirCancelar(400, 300), 86);
}

TEST(ArranjoFechaVenda, BarraDoRecebidoTemAoMenosSeisPixels) {
    EXPECT_EQ(LarguraRecebida(0, 254), 0);
    EXPECT_EQ(LarguraRecebida(0.01, 254), 6);
    EXPECT_EQ(LarguraRecebida(0.5, 254), 127);
    EXPECT_EQ(LarguraRecebida(1, 254), 254);
}

// Every payment type draws an icon the bundled font carries.
TEST(ArranjoFechaVenda, IconeDeCadaTipoDePagamentoEstaNaFonteDoPrograma) {
    const struct {
        const char* tipos;
        char32_t glifo;
    } casos[] = {{"Dd", 0xE1D7}, {"I", 0xED14}, {"ACE", 0xE8C7}, {"OPR", 0xE8EC},
                 {"BQX", 0xE825}, {"FV", 0xE77B}, {"T", 0xE719}, {"NZ", 0xE13C}};
    ASSERT_TRUE(TemFonteDeIcones());
    const QFontMetrics fonte(FonteDeIcones(20));
    for (const auto& c : casos) {
        for (const char t : QByteArray(c.tipos))
            EXPECT_EQ(GlifoDoTipo(QString(QLatin1Char(t))), QString(QChar(char16_t(c.glifo)))) << t;
        EXPECT_TRUE(fonte.inFontUcs4(c.glifo)) << std::hex << uint32_t(c.glifo);
    }
    EXPECT_EQ(GlifoDoTipo(QStringLiteral(" ")), QString(QChar(0xE719)));
}

// Fewer drawer lines leave more room: the blocks spread wider, up to 34.
TEST(ArranjoFechaVenda, DesfechoEspalhaOsBlocosPeloEspacoQueSobra) {
    const struct {
        int topo, linhas;
        bool gaveta;
        int espaco;
    } casos[] = {{500, 6, true, 19}, {500, 2, true, 34}, {500, 0, false, 34}, {300, 6, true, 0}, {400, 1, true, 21}};
    for (const auto& c : casos) EXPECT_EQ(PosicoesDoDesfecho(c.topo, c.linhas, c.gaveta).Espaco, c.espaco) << c.topo << c.linhas;
    const TPosicoesDesfecho p = PosicoesDoDesfecho(500, 6, true);
    EXPECT_EQ(QList<int>({p.Titulo, p.NumeroTit, p.Numero, p.TrocoTit, p.Troco, p.GavetaTit, p.Gaveta}),
              QList<int>({43, 128, 146, 221, 239, 336, 356}));
}

TEST(ArranjoFechaVenda, CupomNaMaiorFonteEmQueCabemQuarentaColunas) {
    EXPECT_EQ(LarguraDoCartaoCupom(1000), 520);
    EXPECT_EQ(LarguraDoCartaoCupom(800), 432);
    EXPECT_EQ(LarguraDoCartaoCupom(400), 300);
    const auto linha = [](int px) { return 24 * px; };  // 40 columns of 0.6 em
    EXPECT_EQ(FonteDoCupom(520, 15, linha), 19);
    EXPECT_EQ(FonteDoCupom(1000, 15, linha), 20);
    EXPECT_EQ(FonteDoCupom(300, 15, linha), 11) << "nenhuma cabe: fica a menor";
}

TEST(ArranjoFechaVenda, ResumoCresceComOsPaineisQueAparecem) {
    const TArranjoResumo nenhum = ArranjoDoResumo({false, false, false});
    EXPECT_EQ(nenhum.Altura, 44);
    EXPECT_TRUE(nenhum.Reguas.isEmpty()) << "so o subtotal, sem linhas";
    const TArranjoResumo todos = ArranjoDoResumo({true, true, true});
    EXPECT_EQ(todos.Topos, QList<int>({44, 98, 152}));
    EXPECT_EQ(todos.Reguas, QList<int>({36, 96, 150}));
    EXPECT_EQ(todos.Altura, 214);
    const TArranjoResumo divisao = ArranjoDoResumo({false, false, true});
    EXPECT_EQ(divisao.Topos, QList<int>({-1, -1, 44}));
    EXPECT_EQ(divisao.Reguas, QList<int>({36}));
    EXPECT_EQ(divisao.Altura, 106);
}

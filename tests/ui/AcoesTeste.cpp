#include "ui/kit/Acoes.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <gtest/gtest.h>

TEST(Acoes, TabelaTemNoventaEQuatroLinhasTodasCheiasMenosAUltima) {
    const auto& t = AcoesConhecidas();
    ASSERT_EQ(t.size(), 94);
    for (int i = 0; i < t.size() - 1; ++i) EXPECT_EQ(t[i].tom, tmCheio) << t[i].rotulo.toStdString();
    EXPECT_EQ(t.last().rotulo, "sem rotulo");
    EXPECT_EQ(t.last().tom, tmClaro);
}

struct CasoRotulo {
    const char* legenda;
    const char* dica;
    const char* rotulo;
};

TEST(Acoes, RotuloDaAcao) {
    const CasoRotulo casos[] = {
        {"F2 · Gravar", "", "Gravar"},
        {"  Salvar  ", "", "Salvar"},
        {"", "Excluir -- apaga o registro", "Excluir"},
        {"", "", "sem rotulo"},
        {"F12 · ", "Imprimir", "Imprimir"},
        // A dot beyond the 13th character is part of the label.
        {"Um texto longo · Gravar", "", "Um texto longo · Gravar"},
    };
    for (const CasoRotulo& c : casos)
        EXPECT_EQ(RotuloDaAcao(QString::fromUtf8(c.legenda), QString::fromUtf8(c.dica)), QString::fromUtf8(c.rotulo))
            << c.legenda;
}

struct CasoEstilo {
    const char* legenda;
    const char* dica;
    bool achou;
    TEstiloBotao estilo;
    TTomBotao tom;
};

TEST(Acoes, EstiloDaAcao) {
    const CasoEstilo casos[] = {
        {"F2 · Gravar", "", true, ebSucesso, tmCheio},
        {"ESC · Fechar", "", true, ebNeutro, tmCheio},
        {"esc · Cancelar", "", true, ebNeutro, tmCheio},
        {"", "Excluir", true, ebNeutro, tmClaro},   // an empty caption ignores its hint
        {"Fazer café", "", false, ebNeutro, tmCheio},
        {"F5 · cobrança", "", true, ebCiano, tmCheio},   // whole label, any case
        {"Cancelar", "", true, ebLaranja, tmCheio},
        {"Nova O.S", "", true, ebPrimario, tmCheio},
        {"Transmitir", "", true, ebRoxo, tmCheio},
        {"Gravar tudo", "", false, ebNeutro, tmCheio},
    };
    for (const CasoEstilo& c : casos) {
        const TEstiloDaAcao e = EstiloDaAcao(QString::fromUtf8(c.legenda), QString::fromUtf8(c.dica));
        EXPECT_EQ(e.achou, c.achou) << c.legenda;
        EXPECT_EQ(e.estilo, c.estilo) << c.legenda;
        EXPECT_EQ(e.tom, c.tom) << c.legenda;
    }
    EXPECT_EQ(CorDaAcaoDoRotulo("Fechar", ""), clNenhuma);
    EXPECT_EQ(CorDaAcaoDoRotulo("F2 · Gravar", ""), 0x198754u);
}

struct CasoDistintas {
    QList<TCor> acoes;
    QList<TCor> esperadas;
};

TEST(Acoes, CoresDistintasEntreVizinhos) {
    const TCor sucesso = 0x198754, primario = 0x0D6EFD, perigo = 0xDC3545, roxo = 0x9553DB;
    const CasoDistintas casos[] = {
        // "Gravar" beside "Salvar": teal (hue 177) is 25 degrees from the green, far
        // enough from used colours but too near the left neighbour; violet follows.
        {{sucesso, sucesso}, {sucesso, roxo}},
        {{primario, sucesso}, {primario, sucesso}},
        // The third green is last: no right neighbour keeps teal away.
        {{sucesso, sucesso, sucesso}, {sucesso, roxo, 0x12827D}},
        {{perigo, perigo}, {perigo, roxo}},
        // A colour outside the rule takes its darkened shade.
        {{0x123456, 0x123456}, {0x123456, AjustarTomDaCor(0x123456, 60)}},
    };
    for (const CasoDistintas& c : casos) {
        const QList<TCor> a = CoresDistintas(c.acoes);
        ASSERT_EQ(a.size(), c.esperadas.size());
        for (int i = 0; i < a.size(); ++i)
            EXPECT_EQ(CorEmTexto(a[i]), CorEmTexto(c.esperadas[i])) << "caso com " << c.acoes.size() << " posicao " << i;
    }
}

TEST(Acoes, CandidatasTerminamNaPropriaCorEscurecida) {
    const QList<TCor> c = CandidatasDe(0x0D6EFD);
    ASSERT_EQ(c.size(), 8);
    EXPECT_EQ(c.first(), 0x6F60EAu);
    EXPECT_EQ(c.last(), AjustarTomDaCor(0x0D6EFD, 60));
    for (TCor x : CandidatasDe(0x6C757D)) EXPECT_EQ(x, AjustarTomDaCor(0x6C757D, 60));
}

TEST(Acoes, FuncaoDaOLookPadrao) {
    EXPECT_EQ(EstiloDaFuncao(fnProcessar), ebRoxo);
    EXPECT_EQ(EstiloDaFuncao(fnImprimir), ebNeutro);
    EXPECT_EQ(TomDaFuncao(fnImprimir, false), tmClaro);
    EXPECT_EQ(TomDaFuncao(fnSair, true), tmContorno);
    EXPECT_EQ(TomDaFuncao(fnSair, false), tmCheio);
    EXPECT_EQ(EstiloDaFuncao(fnSair), ebPerigo);
}

TEST(BotaoDaAcao, LegendaDecideEstiloETom) {
    TPainelBS barra;
    barra.resize(800, 64);
    auto* gravar = CriarBotao(&barra, "F2 · Gravar", "", nullptr, tmClaro, ebSecundario);
    EXPECT_EQ(gravar->Estilo(), ebSucesso);
    EXPECT_EQ(gravar->Tom(), tmCheio);
    EXPECT_EQ(gravar->CorBase(), 0x198754u);
    EXPECT_EQ(gravar->CoresAtuais().texto, clBranco);
    auto* fechar = CriarBotao(&barra, "ESC · Fechar", "", nullptr, tmClaro, ebPrimario);
    EXPECT_EQ(fechar->Estilo(), ebNeutro);
    EXPECT_EQ(fechar->Tom(), tmCheio);
    auto* vazio = CriarBotao(&barra, "", "Excluir", nullptr, tmCheio, ebPrimario);
    EXPECT_EQ(vazio->Estilo(), ebNeutro);
    EXPECT_EQ(vazio->Tom(), tmClaro);
    auto* outro = CriarBotao(&barra, "Fazer café", "", nullptr, tmCheio, ebNeutro);
    EXPECT_EQ(outro->Estilo(), ebNeutro);
    EXPECT_EQ(outro->Tom(), tmCheio);
}

TEST(BotaoDaAcao, GravarAoLadoDeSalvarFicaRoxo) {
    TPainelBS barra;
    barra.resize(800, 64);
    auto* gravar = CriarBotao(&barra, "Gravar", "", nullptr, tmCheio, ebNeutro);
    auto* salvar = CriarBotao(&barra, "Salvar", "", nullptr, tmCheio, ebNeutro);
    ASSERT_LT(gravar->x(), salvar->x());
    EXPECT_EQ(CorEmTexto(gravar->CorBase()), "#198754");
    EXPECT_EQ(CorEmTexto(salvar->CorBase()), "#9553DB");
    // Hiding the left one gives the right one its own colour back.
    gravar->hide();
    EXPECT_EQ(CorEmTexto(salvar->CorBase()), "#198754");
    // A palette colour wins over everything.
    salvar->SetCor(cbPink);
    EXPECT_EQ(salvar->CorBase(), 0xCD388Du);
}

TEST(BotaoBS, MedidasDoCorpoENaturais) {
    EXPECT_EQ(CorpoDoBotao(100, 46, lbSozinho), QRect(QPoint(4, 4), QPoint(95, 41)));
    EXPECT_EQ(CorpoDoBotao(100, 46, lbMeio), QRect(QPoint(0, 4), QPoint(99, 41)));
    EXPECT_EQ(CorpoDoBotao(100, 46, lbPrimeiro).right(), 99);
    EXPECT_EQ(CorpoDoBotao(100, 46, lbUltimo).left(), 0);
    TBotaoBS b;
    b.SetGlifo(QString(QChar(0xE74D)));
    EXPECT_EQ(LarguraNatural(&b), 38);
    b.SetCaption("Gravar");
    // The bundled icon font is always there: the glyph takes its width and 6 more.
    ASSERT_TRUE(TemFonteDeIcones());
    const int glifo = QFontMetrics(FonteDeIcones(b.font().pixelSize() + 3)).horizontalAdvance(b.Glifo());
    EXPECT_EQ(LarguraNatural(&b), QFontMetrics(b.font()).horizontalAdvance("Gravar") + glifo + 30);
    b.SetGlifo({});
    EXPECT_EQ(LarguraNatural(&b), QFontMetrics(b.font()).horizontalAdvance("Gravar") + 24);
    b.PorCorpoEm(20, 10, 100);
    EXPECT_EQ(b.geometry(), QRect(16, 6, 108, 46));
}

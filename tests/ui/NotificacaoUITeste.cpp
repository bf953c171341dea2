/*
 * Checks how notifications reach the user: the bell's badge, the toasts' timing and movement, the
 * what's-new marks in the menu, and the way from a notification to a screen. That way goes through
 * the menu item's own action, so the user's permissions hold there too. The bell and the
 * notification sources are static state shared by the whole program, which is why tests that set
 * them also put them back before ending.
 */
#include "Roteiro.h"
#include "support/Ambiente.h"
#include "ui/kit/Botao.h"
#include "ui/notifications/AcaoDoMenu.h"
#include "ui/notifications/FormNovidades.h"
#include "ui/notifications/MenuNovidades.h"
#include "ui/notifications/NotificacaoUI.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {
// Fixed at 6 pixels per character, so the badge's shape can be worked out by hand.
int LarguraPorLetra(const QString& t) { return 6 * static_cast<int>(t.size()); }
}

TEST(SinoNotificacoes, SeloDoContador) {
    EXPECT_TRUE(SeloDoSino(0, 46, LarguraPorLetra).texto.isEmpty());
    const TSeloDoSino um = SeloDoSino(3, 46, LarguraPorLetra);   // 6 wide: circle
    EXPECT_EQ(um.texto, "3");
    EXPECT_FALSE(um.pilula);
    // Text plus 10 of padding gives 6 + 10 = 16, equal to the height, hence a circle. It stays 8
    // pixels from the bell's right edge.
    EXPECT_EQ(um.ret, QRect(46 - 8 - 16, 4, 16, 16));
    const TSeloDoSino muitos = SeloDoSino(120, 46, LarguraPorLetra);   // "99+" 18 + 10 = 28: pill
    EXPECT_EQ(muitos.texto, "99+");
    EXPECT_TRUE(muitos.pilula);
    // A QRect built from two points includes both corners, so this one is 29 by 17. Written with a
    // size of 28 by 16 it would not compare equal.
    EXPECT_EQ(muitos.ret, QRect(QPoint(46 - 28 - 8, 4), QPoint(46 - 8, 20)));
}

TEST(ToastsNotificacoes, ExpiracaoPorNivel) {
    const QDateTime t0(QDate(2026, 5, 4), QTime(10, 0));
    struct Caso {
        TNivelNotificacao nivel;
        bool fixa;
        int segundos;   // -1 never
    };
    const Caso casos[] = {{TNivelNotificacao::nvCritico, false, -1}, {TNivelNotificacao::nvInfo, true, -1},
                          {TNivelNotificacao::nvAviso, false, 22},   {TNivelNotificacao::nvInfo, false, 14},
                          {TNivelNotificacao::nvSucesso, false, 14}};
    for (const Caso& c : casos) {
        const TNotificacao n("X", c.nivel, "t", "d", "", "", c.fixa);
        // An invalid date means the toast never expires. That holds for a critical level as well
        // as for a fixed notification of any level.
        const QDateTime e = ExpiracaoDoToast(n, t0);
        if (c.segundos < 0) EXPECT_FALSE(e.isValid());
        else EXPECT_EQ(t0.secsTo(e), c.segundos);
    }
    EXPECT_EQ(t0.msecsTo(ExpiracaoAposMouse(t0)), 6000);
}

TEST(ToastsNotificacoes, PilhaEPassos) {
    // At most four toasts are on screen, however many are waiting.
    EXPECT_EQ(ToastsNaFila(7), 4);
    EXPECT_EQ(ToastsNaFila(2), 2);
    // Each top is the previous top plus that toast's height plus a gap of 10: 96 + 74 + 10 = 180,
    // then 180 + 120 + 10 = 310.
    EXPECT_EQ(ToposDaPilha(96, {74, 120, 74}), (QList<int>{96, 180, 310}));
    EXPECT_EQ(Aproximar(100, 102), 102);
    EXPECT_EQ(Aproximar(100, 98), 98);
    EXPECT_EQ(Aproximar(544, 100), 544 - 1 - 124);   // 444 * 0.28 = 124.32
    // The step is 1 plus 28% of the distance, rounded: 2.8 becomes 3, so 0 moves to 4. Within 2
    // pixels the value jumps to the target, which keeps the animation from overshooting it.
    EXPECT_EQ(Aproximar(0, 10), 4);
    // Always reaches the target.
    int x = 444;
    for (int i = 0; i < 100 && x != 0; ++i) x = Aproximar(x, 0);
    EXPECT_EQ(x, 0);
}

TEST(SinoNotificacoes, InstalaUmaVezNaBarra) {
    QWidget barra;
    barra.resize(800, 56);
    TNotificacaoUI::Instalar(&barra, &barra);
    ASSERT_TRUE(TNotificacaoUI::Instalada());
    TSinoNotificacoes* sino = TNotificacaoUI::Sino();
    // The bell is 46 wide and keeps 16 pixels from the right end, hence 62; it is centred in
    // height, (56 - 46) / 2 = 5.
    EXPECT_EQ(sino->geometry(), QRect(800 - 62, 5, 46, 46));
    TNotificacaoUI::Instalar(&barra, &barra);
    EXPECT_EQ(TNotificacaoUI::Sino(), sino);
    QWidget outra;
    outra.resize(300, 46);
    TNotificacaoUI::MoverPara(&outra);
    EXPECT_EQ(sino->parentWidget(), &outra);
    EXPECT_EQ(sino->geometry(), QRect(300 - 62, 0, 46, 46));
    // Laid out later (the header grows with the window), the bell keeps to the right end.
    outra.show();
    outra.resize(1200, 46);
    EXPECT_EQ(sino->geometry(), QRect(1200 - 62, 0, 46, 46));
    barra.resize(900, 56);
    EXPECT_EQ(sino->geometry(), QRect(1200 - 62, 0, 46, 46)) << "a casa antiga nao move mais o sino";
    sino->grab();   // paints without a list
    // Needed here because the installation is static and would otherwise still be in place for the
    // next test.
    TNotificacaoUI::Encerrar();
    EXPECT_FALSE(TNotificacaoUI::Instalada());
}

TEST(Novidades, SelosNoMenu) {
    TFontesNotificacoes f;
    f.versaoInstalada = [] { return QString("7.4.6"); };
    TCentralNotificacoes::DefinirFontes(f);
    QMenuBar barra;
    QMenu* rel = barra.addMenu("Relatórios");
    QAction* dre = rel->addAction("DRE");
    dre->setObjectName("MnRelDRE");
    QAction* dev = rel->addAction("Devoluções");
    dev->setObjectName("mnreldevolucao");
    rel->addSeparator();
    QAction* novidades = rel->addAction("Novidades desta versão");
    QAction* separador = rel->actions()[2];

    TMenuNovidades::Aplicar(&barra);
    TMenuNovidades::Aplicar(&barra);   // twice: unchanged
    // Qt shows what follows the tab in the shortcut column, so the mark leaves the item's name
    // readable. Applying twice must replace the mark, not append a second one.
    EXPECT_EQ(dre->text(), "DRE\tNOVO");
    EXPECT_EQ(dev->text(), "Devoluções");
    EXPECT_EQ(TMenuNovidades::TotalNovas(), 4);
    TMenuNovidades::AjustarItemDeNovidades(novidades);
    EXPECT_EQ(novidades->text(), "Novidades desta versão\t(4)");
    EXPECT_TRUE(novidades->isVisible());

    f.versaoInstalada = [] { return QString("7.4.9"); };
    TCentralNotificacoes::DefinirFontes(f);
    TMenuNovidades::Aplicar(&barra);
    // With nothing new in this version the item falls back to its lasting label. The what's-new
    // item then hides together with the separator above it, so no loose line is left at the end of
    // the menu.
    EXPECT_EQ(dre->text(), "DRE\tPainel");
    TMenuNovidades::AjustarItemDeNovidades(novidades);
    EXPECT_FALSE(novidades->isVisible());
    EXPECT_FALSE(separador->isVisible());
    TMenuNovidades::LimparSelos(&barra);
    EXPECT_EQ(dre->text(), "DRE");
    // The sources are static, so they are cleared to keep this version from reaching other tests.
    TCentralNotificacoes::DefinirFontes({});
}

namespace {
// A main form with two menu items, one without the user's permission.
struct FormComMenu {
    FormComMenu() {
        QMenu* m = barra.addMenu("Fiscal");
        nfce = m->addAction("NFC-e");
        nfce->setObjectName("MnNFCe");
        nfe = m->addAction("NF-e");
        nfe->setObjectName("MnNFe");
        nfe->setEnabled(false);
        QObject::connect(nfce, &QAction::triggered, [this] { ++aberturas; });
        QObject::connect(nfe, &QAction::triggered, [this] { ++aberturas; });
    }
    // Must stay declared before barra, which takes it as parent: members are destroyed in reverse
    // order, so the bar leaves first and the form doesn't delete a member.
    QWidget form;
    QMenuBar barra{&form};
    QAction* nfce;
    QAction* nfe;
    int aberturas = 0;
};
class AcaoDaNotificacao : public TesteComPasta {};
}

TEST_F(AcaoDaNotificacao, PassaPeloItemDoMenu) {
    FormComMenu f;
    Roteiro roteiro;
    // The name is given in lower case while the item is called MnNFCe: the lookup ignores case.
    AgirNaNotificacao(TNotificacao("NFCE_CONTINGENCIA", TNivelNotificacao::nvCritico, "t", "d", "Abrir NFC-e",
                                   "mnnfce", true),
                      &f.form);
    EXPECT_EQ(f.aberturas, 1);
    EXPECT_TRUE(roteiro.pedidos.isEmpty());
    // Without the permission: informs and opens nothing.
    AgirNaNotificacao(TNotificacao("NFE_ABERTA", TNivelNotificacao::nvAviso, "t", "d", "Abrir NF-e", "MnNFe", false),
                      &f.form);
    EXPECT_EQ(f.aberturas, 1);
    // Qt does nothing when a disabled action is triggered, so without this message the user's
    // click would seem to be lost.
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_EQ(roteiro.pedidos[0].titulo, "Notificações");
    EXPECT_EQ(roteiro.pedidos[0].mensagem, "Seu usuário não tem permissão para abrir esta tela.");
    // A name that is not a menu item only logs.
    AgirNaNotificacao(TNotificacao("X", TNivelNotificacao::nvInfo, "t", "d", "Abrir", "MnInexistente", false), &f.form);
    EXPECT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_FALSE(LinhasDoLog("Notificacoes").filter("X menu=MnInexistente").isEmpty());
    // The what's-new window opens a chosen feature the same way.
    AbrirNovidadeEscolhida("MnNFCe", &f.form);
    EXPECT_EQ(f.aberturas, 2);
    AbrirNovidadeEscolhida("MnNFe", &f.form);
    ASSERT_EQ(roteiro.pedidos.size(), 2);
    EXPECT_EQ(roteiro.pedidos[1].titulo, "Novidades");
}

TEST_F(AcaoDaNotificacao, JanelaDeNovidades) {
    EXPECT_EQ(AlturaDaListaDeNovidades(0), 120);
    EXPECT_EQ(AlturaDaListaDeNovidades(4), 4 * 134 + 32);
    TFontesNotificacoes fontes;
    fontes.versaoInstalada = [] { return QString("7.4.7"); };
    TCentralNotificacoes::DefinirFontes(fontes);
    FormComMenu f;
    {
        TFormNovidades form(&f.form);
        EXPECT_EQ(form.Titulo(), "Novidades da versão 7.4.7");
        ASSERT_EQ(form.Novas().size(), 4);
        // The window is never shown, so isVisible would be false for everything; isVisibleTo tells
        // whether the label would appear along with the form.
        EXPECT_FALSE(form.Vazio()->isVisibleTo(&form));
        // Four cards take 4 * 134 + 32 = 568; with 65 and 64 more that makes 697, above the limit
        // of 660.
        EXPECT_EQ(form.height(), 660);   // 568 + 65 + 64 capped
        const QList<TBotaoBS*> botoes = form.BotoesAbrir();
        ASSERT_EQ(botoes.size(), 4);
        emit botoes[2]->clicked();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // The window only records the chosen item's name and closes as accepted; opening the
        // screen is up to AbrirNovidadeEscolhida, which applies the permission check.
        EXPECT_EQ(form.Escolhido(), "MnCurvaABCPainel");
    }
    fontes.versaoInstalada = [] { return QString("8.0.0"); };
    TCentralNotificacoes::DefinirFontes(fontes);
    {
        TFormNovidades form(&f.form);
        EXPECT_TRUE(form.Novas().isEmpty());
        EXPECT_TRUE(form.Vazio()->isVisibleTo(&form));
        // The empty list keeps its minimum of 120, leaving room for the message.
        EXPECT_EQ(form.height(), 120 + 65 + 64);
    }
    TCentralNotificacoes::DefinirFontes({});
}

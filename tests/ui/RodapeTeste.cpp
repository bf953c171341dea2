/*
 * Checks how buttons are laid out in a footer and in a plain bar, and what happens to them when
 * the footer gets too narrow. The footer tests put real buttons on a shown form, let Arrumar, a
 * resize or the event queue place them, and then compare pixel positions. The horizontal checks
 * mostly use body edges, which lie inside the widget edges, so expected gaps read as drawn
 * distances. When space runs out, whole groups move into the menu of the "Mais" button and come
 * back once the form is wide again. The ArranjoDeBarra tests check the same spacing on bare
 * TItemBarra lists and on a plain panel.
 */
#include "ui/kit/Arranjo.h"
#include "ui/kit/Rodape.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
TBotaoBS* Botao(QWidget* pai, const QString& legenda, int grupo, TFuncaoBotao funcao, TEstiloBotao estilo) {
    auto* b = new TBotaoBS(pai);
    b->SetCaption(legenda);
    b->SetGrupo(grupo);
    b->SetFuncao(funcao);
    b->SetEstilo(estilo);
    b->SetLarguraAutomatica(true);
    return b;
}

// The body starts 4 pixels inside the widget on both sides, so a widget 108 wide has a body of
// 100. Two widgets that touch therefore have these edges 8 apart, which explains the 8s added and
// subtracted in the expected values below.
int CorpoEsq(const TBotaoBS* b) { return b->x() + 4; }
int CorpoDir(const TBotaoBS* b) { return b->x() + b->width() - 4; }

struct FormComRodape {
    QWidget form;
    TRodapeBS* rodape;
    // The form is shown because Qt holds back resize events for hidden widgets; without show() the
    // later form.resize calls would not reach the footer in time. The footer is a child of the
    // form and is freed with it.
    FormComRodape(int largura) {
        form.resize(largura, 300);
        rodape = new TRodapeBS(&form);
        form.show();
    }
};
}

TEST(Rodape, GruposBlocosESaidaADireita) {
    FormComRodape f(900);
    auto* gravar = Botao(f.rodape, "Gravar", 1, fnGravar, ebSucesso);
    auto* editar = Botao(f.rodape, "Editar", 1, fnEditar, ebAmarelo);
    auto* imprimir = Botao(f.rodape, "Imprimir", 2, fnImprimir, ebNeutro);
    auto* fechar = Botao(f.rodape, "Fechar", 0, fnSair, ebPerigo);
    f.rodape->Arrumar();
    QApplication::processEvents();

    EXPECT_EQ(f.rodape->geometry(), QRect(0, 300 - 64, 900, 64));
    // A body edge at 12 means the widget itself starts at x = 8.
    EXPECT_EQ(CorpoEsq(gravar), 12);
    EXPECT_EQ(gravar->width(), editar->width());   // one block, equal widths
    EXPECT_EQ(gravar->Lugar(), lbPrimeiro);
    EXPECT_EQ(editar->Lugar(), lbUltimo);
    EXPECT_EQ(editar->x(), gravar->x() + gravar->width());   // the bodies touch
    EXPECT_EQ(imprimir->Lugar(), lbSozinho);
    // 22 separates the bodies of different groups, which puts the widgets 14 apart. Inside group 1
    // the widgets touch.
    EXPECT_EQ(CorpoEsq(imprimir), CorpoDir(editar) + 22);
    EXPECT_EQ(fechar->Lugar(), lbSozinho);
    // The exit is placed from the right end: its body stops at 888 and its widget at 892, whatever
    // the other groups take up.
    EXPECT_EQ(CorpoDir(fechar), 900 - 12);
    EXPECT_EQ(fechar->Tom(), tmContorno);   // a coloured button exists
    EXPECT_EQ(fechar->y(), (64 - 46) / 2);
    EXPECT_EQ(f.rodape->BotaoMais(), nullptr);
}

TEST(Rodape, SoSaidaFicaCheia) {
    FormComRodape f(600);
    auto* fechar = Botao(f.rodape, "Fechar", 0, fnSair, ebPerigo);
    f.rodape->Arrumar();
    // With no coloured button next to it the exit keeps the full tone; the previous test shows it
    // turning to an outline beside others.
    EXPECT_EQ(fechar->Tom(), tmCheio);
    EXPECT_EQ(CorpoDir(fechar), 600 - 12);
}

TEST(Rodape, EstreitoRecolheUltimoGrupoNoMaisELargoDevolve) {
    FormComRodape f(1000);
    auto* novo = Botao(f.rodape, "Novo", 1, fnNovo, ebPrimario);
    auto* gravar = Botao(f.rodape, "Gravar", 1, fnGravar, ebSucesso);
    auto* imprimir = Botao(f.rodape, "Imprimir etiquetas", 2, fnImprimir, ebCiano);
    auto* excluir = Botao(f.rodape, "", 3, fnExcluir, ebPerigo);
    // With an empty caption the menu entry takes its text from the hint, cut at the spaced " -- ",
    // so "Excluir -- apaga o registro" is expected to give "Excluir".
    excluir->SetHint("Excluir -- apaga o registro");
    excluir->SetGlifo(QString(QChar(0xE74D)));
    excluir->SetLarguraExtra(120);
    auto* fechar = Botao(f.rodape, "Fechar", 0, fnSair, ebPerigo);
    f.rodape->Arrumar();
    EXPECT_EQ(f.rodape->BotaoMais(), nullptr);

    // Just wide enough for groups 1 and 2 beside "Mais" and the exit.
    TBotaoMais medida;
    // Built from measured widths because they depend on the font. 24 is the 12 pixel margin at
    // both ends, and each "- 8" turns a widget width into a body width. The final 10 is slack,
    // less than the 22 pixel gap group 3 would need before its body, so only that group has to go.
    const int larguraEstreita = 24 + (fechar->width() - 8) + 30 + LarguraNatural(&medida) + 30 +
                                (CorpoDir(gravar) - CorpoEsq(novo)) + 22 + (imprimir->width() - 8) + 10;
    // Arrumar is not called here: the resize alone must cause the new layout.
    f.form.resize(larguraEstreita, 300);
    QApplication::processEvents();
    TBotaoMais* mais = f.rodape->BotaoMais();
    ASSERT_NE(mais, nullptr);
    EXPECT_EQ(mais->objectName(), "btMaisAcoes");
    EXPECT_TRUE(mais->isVisibleTo(f.rodape));
    EXPECT_TRUE(excluir->Recolhido());
    EXPECT_FALSE(excluir->isVisibleTo(f.rodape));
    // A collapsed button is hidden but still available. This is what separates it from a button
    // the screen has hidden, which reports false in the next test.
    EXPECT_TRUE(excluir->Disponivel());
    EXPECT_FALSE(imprimir->Recolhido());
    EXPECT_EQ(CorpoEsq(mais), CorpoDir(imprimir) + 22);

    mais->MontarMenu();
    ASSERT_EQ(mais->Menu()->actions().size(), 1);
    EXPECT_EQ(mais->Menu()->actions()[0]->text(), "Excluir");
    EXPECT_EQ(mais->Menu()->actions()[0]->data().toString(), excluir->Glifo());

    // Much narrower: group 2 goes too, group 1 and the exit never do.
    f.form.resize(200, 300);
    QApplication::processEvents();
    EXPECT_TRUE(imprimir->Recolhido());
    EXPECT_TRUE(excluir->Recolhido());
    EXPECT_FALSE(novo->Recolhido());
    EXPECT_FALSE(gravar->Recolhido());
    EXPECT_FALSE(fechar->Recolhido());
    // The menu must be rebuilt, not extended: appending to the entry from the first call would
    // give three actions instead of two. Entries follow bar order, so group 2 comes before group
    // 3.
    mais->MontarMenu();
    ASSERT_EQ(mais->Menu()->actions().size(), 2);
    EXPECT_EQ(mais->Menu()->actions()[0]->text(), "Imprimir etiquetas");

    // Choosing an entry runs the collapsed button's click with it as sender.
    int cliques = 0;
    QObject::connect(imprimir, &TBotaoBS::clicked, [&] { ++cliques; });
    mais->Menu()->actions()[0]->trigger();
    // Events run before the count is read, so the click may come during trigger() or from the
    // queue.
    QApplication::processEvents();
    EXPECT_EQ(cliques, 1);

    f.form.resize(1000, 300);
    QApplication::processEvents();
    // The "Mais" button is hidden, not deleted, when everything fits again; the pointer taken
    // earlier is still in use here.
    EXPECT_FALSE(mais->isVisibleTo(f.rodape));
    EXPECT_FALSE(imprimir->Recolhido());
    EXPECT_TRUE(imprimir->isVisibleTo(f.rodape));
    EXPECT_TRUE(excluir->isVisibleTo(f.rodape));
}

TEST(Rodape, BotaoEscondidoPelaTelaNaoVoltaAoDesrecolher) {
    FormComRodape f(1000);
    Botao(f.rodape, "Novo", 1, fnNovo, ebPrimario);
    auto* a = Botao(f.rodape, "Imprimir", 2, fnImprimir, ebCiano);
    auto* b = Botao(f.rodape, "Alterar", 3, fnEditar, ebAmarelo);
    // Hidden by the caller before any layout, so widening must bring back a, which the footer
    // collapsed, and leave b alone.
    b->hide();
    f.rodape->Arrumar();
    f.form.resize(150, 300);
    QApplication::processEvents();
    EXPECT_TRUE(a->Recolhido());
    f.form.resize(1000, 300);
    QApplication::processEvents();
    EXPECT_TRUE(a->isVisibleTo(f.rodape));
    EXPECT_FALSE(b->isVisibleTo(f.rodape));
    EXPECT_FALSE(b->Disponivel());
}

TEST(Rodape, SemResponsivoNadaRecolhe) {
    FormComRodape f(1000);
    f.rodape->SetResponsivo(false);
    Botao(f.rodape, "Novo", 1, fnNovo, ebPrimario);
    auto* a = Botao(f.rodape, "Imprimir", 2, fnImprimir, ebCiano);
    f.form.resize(120, 300);
    QApplication::processEvents();
    EXPECT_FALSE(a->Recolhido());
    EXPECT_EQ(f.rodape->BotaoMais(), nullptr);
    // With collapsing off, the buttons keep their size and overflow the 120 pixel form.
    EXPECT_GT(CorpoDir(a), 120);   // runs past the edge
}

TEST(Rodape, DicaComHifensSemEspacosFicaInteira) {
    FormComRodape f(1000);
    Botao(f.rodape, "Novo", 1, fnNovo, ebPrimario);
    auto* x = Botao(f.rodape, "", 2, fnExcluir, ebPerigo);
    // Only a "--" with spaces around it splits a hint; this one has none and must reach the menu
    // whole.
    x->SetHint("Excluir--apaga");
    f.form.resize(90, 300);
    QApplication::processEvents();
    // BotaoMais() is null while nothing has collapsed, so the test must stop here before the
    // pointer is used.
    ASSERT_TRUE(x->Recolhido());
    f.rodape->BotaoMais()->MontarMenu();
    EXPECT_EQ(f.rodape->BotaoMais()->Menu()->actions()[0]->text(), "Excluir--apaga");
}

TEST(ArranjoDeBarra, LarguraDaSequenciaEBarraComum) {
    QList<TItemBarra> itens(3);
    itens[0].largura = 108, itens[0].chaveGrupo = 1;
    itens[1].largura = 108, itens[1].chaveGrupo = 1;
    itens[2].largura = 58, itens[2].chaveGrupo = 2;
    EXPECT_EQ(LarguraDaSequencia(itens, {0, 1, 2}), 100 + 8 + 100 + 22 + 50);
    // A collapsed item drops out along with its gap: the total falls from 280 to 172, and the
    // group gap of 22 now follows the first item.
    itens[1].recolhido = true;
    EXPECT_EQ(LarguraDaSequencia(itens, {0, 1, 2}), 100 + 22 + 50);
    // Outside a footer everything runs from 12, without groups 8 pixels apart.
    itens[1].recolhido = false;
    for (TItemBarra& i : itens) i.chaveGrupo = 0;
    // Outside a footer this flag has no effect: the third item follows the second at 228 instead
    // of moving to the right end of 500.
    itens[2].direita = true;
    ArranjarBarra(itens, 500, false, false);
    EXPECT_EQ(itens[0].corpoX, 12);
    EXPECT_EQ(itens[1].corpoX, 12 + 108);
    EXPECT_EQ(itens[2].corpoX, 12 + 216);
}

TEST(ArranjoDeBarra, BarraComumPoeSaidaPorUltimoSoNoRodape) {
    TPainelBS barra;
    barra.resize(700, 64);
    auto* sair = CriarBotaoDaFuncao(&barra, "Sair", "", nullptr, fnSair);
    auto* novo = CriarBotaoDaFuncao(&barra, "Novo", "", nullptr, fnNovo);
    // A plain bar keeps child order from x = 12.
    EXPECT_EQ(CorpoEsq(sair), 12);
    EXPECT_EQ(CorpoEsq(novo), CorpoDir(sair) + 8);
    EXPECT_EQ(sair->Tom(), tmCheio);   // "Sair" is in the action table
}

TEST(Rodape, BotoesNovosSaoArrumadosSemPedido) {
    FormComRodape f(800);
    // Created first and in group 0 like novo, yet it must end up on the right, so neither creation
    // order nor group number decides the exit's place.
    auto* fechar = Botao(f.rodape, "Fechar", 0, fnSair, ebPerigo);
    auto* novo = Botao(f.rodape, "Novo", 0, fnNovo, ebPrimario);
    QApplication::processEvents();
    EXPECT_EQ(CorpoEsq(novo), 12);
    EXPECT_EQ(CorpoDir(fechar), 800 - 12);
    EXPECT_EQ(fechar->Tom(), tmContorno);
}

/*
 * Checks the menu, tab strip, page stack and option rows of the UI kit in two layers. Free
 * functions that compute sizes, places and hit rows get plain numbers first, so a wrong pixel
 * shows up without a window. The widgets are then driven with real clicks and keys, to see that
 * strip and pages follow each other and that a menu choice runs only after the menu has closed.
 * The expected values are written as sums of their parts, such as padding, rows and gaps, so a
 * changed measure points at the term to update.
 */
#include "platform/base/Relogio.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Campos.h"
#include "ui/kit/MenuBS.h"
#include "ui/kit/Opcoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Stands in for font measuring at a fixed 10 pixels per character, so the expected widths don't
// depend on the fonts installed.
int Medir10(const QString& t) { return int(t.size()) * 10; }
TItemMenuBS Entrada(const QString& t, bool ligado = true) {
    TItemMenuBS i;
    i.Texto = t;
    i.Ligado = ligado;
    return i;
}
TItemMenuBS Separador() {
    TItemMenuBS s;
    s.Separador = true;
    return s;
}
}

TEST(MenuBS, MedidasELugar) {
    QList<TItemMenuBS> itens = {Entrada("Abrir"), Separador(), Entrada("Fechar")};
    // The longest text is only 60 pixels wide, so the minimum width of 160 wins. The height is 14
    // of padding, two rows of 32 and one separator of 9.
    EXPECT_EQ(MedidaDoMenu(itens, Medir10), QSize(160, 14 + 64 + 9));
    itens[0].Texto = QString(20, 'x');
    itens[0].Glifo = "G";
    // Past the minimum, the text's 200 pixels get 54 more around them; the 500-pixel text further
    // down is cut to the maximum of 420.
    EXPECT_EQ(MedidaDoMenu(itens, Medir10).width(), 200 + 24 + 30);
    itens[2].Texto = QString(50, 'x');
    EXPECT_EQ(MedidaDoMenu(itens, Medir10).width(), 420);

    const QRect tela(0, 0, 1920, 1040);
    // 25 entries (14 + 800 = 814 high) below a control near the bottom: more
    // room above, opens above shortened to that room.
    EXPECT_EQ(LugarDoMenu(100, 700, 740, false, {200, 814}, tela), QRect(100, 700 - 696 - 4, 200, 696));
    // With room below, the menu starts 4 pixels under the control: 140 + 4 = 144. The next case
    // asks for above and ends 4 pixels over it: 500 - 300 - 4 = 196.
    EXPECT_EQ(LugarDoMenu(100, 100, 140, false, {200, 300}, tela), QRect(100, 144, 200, 300));
    EXPECT_EQ(LugarDoMenu(100, 500, 540, true, {200, 300}, tela), QRect(100, 196, 200, 300));
    // At x = 1850 a 200-pixel menu would cross the right edge, so it is pushed left to 1920 - 200
    // = 1720.
    EXPECT_EQ(LugarDoMenu(1850, 100, 140, false, {200, 300}, tela).x(), 1720);
    // Too little room on both sides: not opened.
    EXPECT_TRUE(LugarDoMenu(100, 20, 1030, false, {200, 300}, QRect(0, 0, 1920, 1060)).isEmpty());
}

TEST(MenuBS, TeclasPulamSeparadoresEDesligados) {
    const QList<TItemMenuBS> itens = {Entrada("A"), Separador(), Entrada("B", false), Entrada("C")};
    // From entry 0 the search passes the separator at 1 and the disabled entry at 2. Starting at
    // -1 means nothing is highlighted yet, and a result of -1 means no entry can be chosen; the
    // search has to end in that case instead of wrapping forever.
    EXPECT_EQ(ProximaEntradaDoMenu(itens, 0, 1), 3);
    EXPECT_EQ(ProximaEntradaDoMenu(itens, 3, 1), 0);    // wraps
    EXPECT_EQ(ProximaEntradaDoMenu(itens, 0, -1), 3);
    EXPECT_EQ(ProximaEntradaDoMenu(itens, -1, 1), 0);
    EXPECT_EQ(ProximaEntradaDoMenu({Separador(), Entrada("x", false)}, -1, 1), -1);
    EXPECT_EQ(AlturaDasFilasDoMenu(itens), 12 + 96 + 9);
    EXPECT_EQ(FilaDoMenuEm(itens, 6 + 32 + 3, 0), -1);   // separator
    // The hit test does return the disabled entry 2; refusing it is left to the choice itself.
    // Rows start at 6, so entry 2 covers 47 to 78, after one row of 32 and a separator of 9.
    EXPECT_EQ(FilaDoMenuEm(itens, 6 + 32 + 9 + 1, 0), 2);
    EXPECT_EQ(FilaDoMenuEm(itens, 30, 20), 2);   // scrolled by 20
    // Row 3 starts at 79. Showing it whole in a 60-pixel view, with the 6 pixels of bottom
    // padding, takes a scroll of 79 - 60 + 38 = 57, which is also the end of the content (117 -
    // 60).
    EXPECT_EQ(DeslocParaVerFila(itens, 3, 0, 60), TopoDaFilaDoMenu(itens, 3) - 60 + 38);
    EXPECT_EQ(DeslocParaVerFila(itens, 0, 50, 60), 0);
}

TEST(MenuBS, EscolhaRodaDepoisDeFechar) {
    // FechouAgora depends on elapsed time, so the clock is frozen and moved by hand; otherwise a
    // slow run could change the answer. The clock is shared, so it is released at the end.
    Relogio::Congelar(QDateTime::currentDateTime(), 5'000'000);
    TMenuBS menu;
    menu.Separar();
    EXPECT_EQ(menu.Contagem(), 0);   // nothing to separate in an empty menu
    QObject dado;
    QObject* recebido = nullptr;
    int chamadas = 0;
    menu.Adicionar("Imprimir", [&](QObject* s) { recebido = s, ++chamadas; });
    menu.Separar();
    menu.Adicionar("Desligado", [&](QObject*) { ++chamadas; }, false);
    menu.Adicionar("Enviar", [&](QObject* s) { recebido = s, ++chamadas; }, true, {}, &dado);
    menu.AbrirEm(200, 200);
    ASSERT_TRUE(menu.Aberto());
    menu.Escolher(2);   // disabled: ignored
    menu.Escolher(1);   // separator: ignored
    EXPECT_TRUE(menu.Aberto());
    QTest::keyClick(menu.Janela(), Qt::Key_Down);
    QTest::keyClick(menu.Janela(), Qt::Key_Down);
    // The first Down lands on 0 and the second skips the separator and the disabled entry,
    // reaching 3.
    EXPECT_EQ(menu.Miolo()->Realce(), 3);
    QTest::keyClick(menu.Janela(), Qt::Key_Return);
    EXPECT_FALSE(menu.Aberto());
    EXPECT_TRUE(menu.FechouAgora());
    EXPECT_EQ(chamadas, 0);   // queued after the current message
    QApplication::processEvents();
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(recebido, &dado);
    Relogio::Avancar(300);
    EXPECT_FALSE(menu.FechouAgora());
    menu.AbrirEm(200, 200);
    menu.Escolher(0);
    QApplication::processEvents();
    EXPECT_EQ(recebido, &menu);   // no Dado: the menu is the sender
    Relogio::Soltar();
}

TEST(AbasBS, LarguraPontoEPageControl) {
    // The arguments are the tab widths, the left margin and the x asked for. Tab 0 covers 10 to 59
    // and tab 1 covers 60 to 119, so 120 is already outside; the margin itself counts as the first
    // tab.
    EXPECT_EQ(AbaNoPonto({50, 60}, 10, 0), 0);   // left of the first
    EXPECT_EQ(AbaNoPonto({50, 60}, 10, 59), 0);
    EXPECT_EQ(AbaNoPonto({50, 60}, 10, 60), 1);
    EXPECT_EQ(AbaNoPonto({50, 60}, 10, 120), -1);

    QWidget form;
    auto paginas = new QTabWidget(&form);
    for (const char* t : {"Geral", "Fiscal", "Estoque"}) paginas->addTab(new QWidget, t);
    auto abas = new TAbasBS(&form);
    abas->SetPageControl(paginas);
    form.show();
    EXPECT_EQ(abas->Itens(), (QStringList{"Geral", "Fiscal", "Estoque"}));
    // A widget in a window that isn't shown is never visible, so this proves something only
    // because form.show() ran before it.
    EXPECT_FALSE(paginas->tabBar()->isVisible());
    // An index past the last page is ignored, not clamped: the strip stays on 0 instead of going
    // to 2.
    abas->SetIndice(5);
    EXPECT_EQ(abas->Indice(), 0);
    const QList<int> l = abas->Larguras();
    QTest::mouseClick(abas, Qt::LeftButton, {}, QPoint(l[0] + l[1] + 5, 20));
    EXPECT_EQ(abas->Indice(), 2);
    EXPECT_EQ(paginas->currentIndex(), 2);
    EXPECT_EQ(abas->LarguraTotal(), l[0] + l[1] + l[2]);
    // The window shows a page by itself: the strip names it.
    paginas->setCurrentIndex(1);
    EXPECT_EQ(abas->Indice(), 1);
}

TEST(PilhaBS, FilasTeclasEPaginas) {
    // Rows are 34 high with a gap of 2, which gives the step of 36: the first one covers 8 to 41.
    EXPECT_EQ(FilaDaPilhaEm(8, false, 3), 0);
    EXPECT_EQ(FilaDaPilhaEm(8 + 34, false, 3), -1);   // the gap between rows
    // With the flag set the rows are counted from 32. So 105 falls in row 2, 141 is past the last
    // of three rows, and 20 is still above the first.
    EXPECT_EQ(FilaDaPilhaEm(32 + 36 * 2 + 1, true, 3), 2);
    EXPECT_EQ(FilaDaPilhaEm(32 + 36 * 3 + 1, true, 3), -1);
    EXPECT_EQ(FilaDaPilhaEm(20, true, 3), -1);

    QTabWidget paginas;
    for (const char* t : {"Empresa", "Vendas", "Fiscal"}) paginas.addTab(new QWidget, t);
    TPilhaBS pilha;
    pilha.SetItens({{"Empresa", "", cbPrimary, ""}, {"Vendas", "Regras do caixa", cbSuccess, "12"},
                    {"Fiscal", "", cbNenhuma, ""}});
    pilha.SetPageControl(&paginas);
    pilha.show();
    QTest::keyClick(&pilha, Qt::Key_End);
    EXPECT_EQ(pilha.Indice(), 2);
    EXPECT_EQ(paginas.currentIndex(), 2);
    QTest::keyClick(&pilha, Qt::Key_Up);
    EXPECT_EQ(pilha.Indice(), 1);
    QTest::keyClick(&pilha, Qt::Key_Home);
    EXPECT_EQ(pilha.Indice(), 0);
    pilha.SetItens({{"Só um", "", cbPrimary, ""}});
    EXPECT_EQ(pilha.Indice(), 0);
}

TEST(OpcaoBS, BuscaSemAcento) {
    // Case, accents and outer spaces are ignored on both sides, and a match in any one of the
    // three texts is enough. An empty search matches, so clearing the search box brings back the
    // rows.
    EXPECT_TRUE(CasaBusca("preco", "Preço de venda", "", ""));
    EXPECT_TRUE(CasaBusca(" PREÇO ", "Preco de venda", "", ""));
    EXPECT_TRUE(CasaBusca("balanca", "Etiqueta", "Código da balança", ""));
    EXPECT_TRUE(CasaBusca("nfce", "Contingência", "", "nfce offline"));
    EXPECT_TRUE(CasaBusca("", "x", "", ""));
    EXPECT_FALSE(CasaBusca("custo", "Preço de venda", "", ""));
}

TEST(OpcaoBS, ArranjoDaLinha) {
    // Check box without explanation: 17-pixel box, height max(L, 17) + 10.
    TArranjoOpcao a = ArranjoDaOpcao(TTipoControleOpcao::Marcar, 300, 16, 0, 0, 0);
    EXPECT_EQ(a.controle, QRect(0, 5, 17, 17));   // (16 - 17) div 2 truncates to 0
    EXPECT_EQ(a.altura, 27);
    EXPECT_EQ(ArranjoDaOpcao(TTipoControleOpcao::Nenhum, 300, 16, 30, 0, 0).altura, 30 + 16 + 11);
    // Field: under the title, at its own width when narrower than the row.
    a = ArranjoDaOpcao(TTipoControleOpcao::Campo, 300, 16, 0, 200, 42);
    // The field starts 8 pixels under the 16-pixel title, at 24. A control wider than the row,
    // like the 400-pixel one below, is narrowed to the row's 300.
    EXPECT_EQ(a.controle, QRect(0, 24, 200, 42));
    EXPECT_EQ(a.altura, 42 + 16 + 8 + 5);
    a = ArranjoDaOpcao(TTipoControleOpcao::Outro, 300, 16, 20, 400, 30);
    EXPECT_EQ(a.controle.width(), 300);
    EXPECT_EQ(a.altura, 30 + 16 + 8 + 20 + 8);
    EXPECT_EQ(RecuoDaOpcao(TTipoControleOpcao::Campo), 4);
}

TEST(GrupoOpcoesBS, OcupaDasLinhas) {
    // Two columns, Ocupa 1, 1, 2, 1: the first two share a row, the third is
    // alone, the fourth starts a new row.
    int altura = 0;
    const QList<QRect> r = ArranjarGrupoOpcoes({{1, 40}, {1, 50}, {2, 30}, {1, 20}}, 624, 2, 24, 8, altura);
    // Each column is (624 - 24) / 2 = 300 wide. The taller neighbour sets the row's height, so the
    // next row starts at 50 + 8 = 58; no gap is added after the last row.
    EXPECT_EQ(r[0], QRect(0, 0, 300, 40));
    EXPECT_EQ(r[1], QRect(324, 0, 300, 50));
    EXPECT_EQ(r[2], QRect(0, 58, 624, 30));
    EXPECT_EQ(r[3], QRect(0, 96, 300, 20));
    EXPECT_EQ(altura, 116);
    // Ocupa 0 and a child that is no option row take the whole row.
    const QList<QRect> s = ArranjarGrupoOpcoes({{0, 10}, {-1, 10}, {1, 10}}, 624, 3, 24, 8, altura);
    EXPECT_EQ(s[0].width(), 624);
    EXPECT_EQ(s[1], QRect(0, 18, 624, 10));
    EXPECT_EQ(altura, 46);
    const QList<QRect> c = ArranjarColunasIguais({40, 60, 50}, 620, 10, altura);
    // Three columns share 620 - 2 * 10 = 600, hence 200 each. Each keeps its own height, and only
    // the total takes the tallest.
    EXPECT_EQ(c[1], QRect(210, 0, 200, 60));
    EXPECT_EQ(c[2], QRect(420, 0, 200, 50));
    EXPECT_EQ(altura, 60);
}

TEST(GrupoOpcoesBS, ControlesNasLinhas) {
    TGrupoOpcoesBS grupo;
    grupo.resize(624, 100);
    auto marca = new TOpcaoBS(&grupo);
    marca->SetTitulo("Imprimir ao gravar");
    auto caixa = new QCheckBox(marca);
    auto campo = new TOpcaoBS(&grupo);
    campo->SetTitulo("Série");
    campo->SetOcupa(2);
    new TCampoLista(campo);
    grupo.show();
    QApplication::processEvents();
    // The row works out its kind from the child control created inside it; nothing here tells it
    // which kind it is.
    EXPECT_EQ(marca->TipoDoControle(), TTipoControleOpcao::Marcar);
    EXPECT_EQ(campo->TipoDoControle(), TTipoControleOpcao::Campo);
    EXPECT_EQ(campo->width(), 624);
    EXPECT_GT(campo->y(), marca->y());
    // x = 100 is well outside the 17-pixel box, so the toggle has to come from the row and not
    // from the check box itself.
    QTest::mouseClick(marca, Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_TRUE(caixa->isChecked());   // a click on the row toggles its box
    marca->setEnabled(false);
    EXPECT_FALSE(caixa->isEnabled());
}

// The side bar driven with the mouse and the keyboard over a small menu:
// search without accents, accordion, favourites, collapsing, badges and a
// menu command that raises.
#include "core/dialogs/Dialogo.h"
#include "support/Ambiente.h"
#include "ui/shell/Sidebar.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <memory>

namespace {
// A fixture with two menus and one top-level action without children. The side bar shows the real
// QActions, and tests read the effect of a click from acionados, from the bar's lines and from its
// callbacks.
class Sidebar : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        vendas = Menu("MnVendas", "Vendas");
        pdv = Item(vendas.get(), "MnPDV", "PDV");
        fechar = Item(vendas.get(), "MnFecharCaixa", "Fechar Caixa");
        // A submenu inside Vendas, so that one item sits two levels deep.
        precos = vendas->addMenu("Preços e Promoções");
        precos->menuAction()->setObjectName("MnVendaPrecos");
        promocoes = Item(precos, "Promoes1", "Pro&moção");
        financeiro = Menu("MnFinanceiro", "Financeiro");
        livro = Item(financeiro.get(), "MnLivroCaixa", "Livro Caixa");
        geral = Item(financeiro.get(), "MnCaixaGeral", "Caixa Geral");
        oculto = Item(financeiro.get(), "MnCaixaOculto", "Caixa Oculto");
        // Stays in the menu but must never get a line, in the tree, in search results or among
        // favourites.
        oculto->setVisible(false);
        caixinha = std::make_unique<QAction>(QString::fromUtf8("Caixa Rápida"));
        caixinha->setObjectName("MnCaixinha");
        s = std::make_unique<TSidebar>();
        s->DefinirIcone("MnFinanceiro", QString(QChar(0xF555)), 0xDC3545);
        s->resize(TSidebar::LarguraAberta, 700);
        s->Montar({vendas->menuAction(), financeiro->menuAction(), caixinha.get()});
        s->show();
        // Simulated mouse and keyboard input needs the window on screen. A failed ASSERT in SetUp
        // makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.get()));
    }
    std::unique_ptr<QMenu> Menu(const char* nome, const char* texto) {
        auto m = std::make_unique<QMenu>(QString::fromUtf8(texto));
        m->menuAction()->setObjectName(nome);
        return m;
    }
    QAction* Item(QMenu* m, const char* nome, const char* texto) {
        QAction* a = m->addAction(QString::fromUtf8(texto));
        a->setObjectName(nome);
        // This recorder is connected first, and Qt runs slots in connection order, so a name is
        // noted even if a slot added later by a test throws.
        QObject::connect(a, &QAction::triggered, [this, a] { acionados << a->objectName(); });
        return a;
    }
    // Clicks the middle of the line, away from the star. Line numbers shift when favourites or a
    // search change the list, so callers look them up again just before clicking.
    void Clicar(int linha) { QTest::mouseClick(s.get(), Qt::LeftButton, {}, s->RetanguloDaLinha(linha).center()); }
    // Prefers the category line of an action, which is the one carrying the open state, and falls
    // back to LinhaDe for ordinary items.
    int Linha(QAction* a) const {
        for (int i = 0; i < s->Linhas().size(); ++i)
            if (s->Linhas()[i].Menu == a && s->Linhas()[i].Tipo == TTipoLinha::tlCategoria) return i;
        return s->LinhaDe(a);
    }
    // Joins object name and category as "MnPDV|Vendas". A top-level item has an empty category and
    // ends in the bar, as in "MnCaixinha|".
    QStringList Resultados() const {
        QStringList r;
        for (const TLinhaMenu& l : s->Linhas()) r << l.Menu->objectName() + "|" + l.Sub;
        return r;
    }
    bool Aberta(QAction* a) const { return s->Linhas()[Linha(a)].Aberto; }

    // Members are destroyed in reverse order, so the side bar, declared after the menus and
    // caixinha, goes first, while the actions its lines point to still exist. Keep it below them.
    std::unique_ptr<QMenu> vendas, financeiro;
    QMenu* precos = nullptr;
    // Owned by their menus and set only in SetUp.
    QAction *pdv, *fechar, *promocoes, *livro, *geral, *oculto;
    std::unique_ptr<QAction> caixinha;
    std::unique_ptr<TSidebar> s;
    QStringList acionados;
};
}

TEST_F(Sidebar, BuscaListaPrimeiroOQueComecaDepoisOQueContemSemAcentoESemCaixa) {
    // Caixa Geral and Caixa Rápida begin with the text and come first; Fechar Caixa and Livro
    // Caixa only contain it. Caixa Oculto begins with it too but is hidden, so it is left out.
    s->Busca()->setText("cAiXa");
    EXPECT_TRUE(s->Filtrando());
    // Begins with it (a top-level item without sub-items has no category), then contains it.
    EXPECT_EQ(Resultados(), (QStringList{"MnCaixaGeral|Financeiro", "MnCaixinha|", "MnFecharCaixa|Vendas", "MnLivroCaixa|Financeiro"}));
    s->Busca()->setText("promocao");
    // The item lies in a submenu, yet the category shown is the top-level Vendas. The submenu's
    // own title holds "Promoções", which does not contain "promocao", so there is one result.
    EXPECT_EQ(Resultados(), QStringList{"Promoes1|Vendas"}) << "ç, ã e a marca de atalho nao atrapalham";
    s->Busca()->setText("xyz");
    EXPECT_TRUE(s->Linhas().isEmpty());
    s->Busca()->clear();
    EXPECT_FALSE(s->Filtrando());
    // Nine is three top-level entries, four under Vendas (the submenu and its item included) and
    // two under Financeiro. Lines of closed categories are counted too.
    EXPECT_EQ(s->Linhas().size(), 9) << "as linhas normais voltam (o item oculto nao entra)";
}

TEST_F(Sidebar, ClicarNumResultadoLimpaABuscaAbreACategoriaEMarcaAtivo) {
    s->Busca()->setText("livro");
    ASSERT_EQ(s->Linhas().size(), 1);
    Clicar(0);
    EXPECT_EQ(acionados, QStringList{"MnLivroCaixa"});
    EXPECT_TRUE(s->Busca()->text().isEmpty());
    EXPECT_FALSE(s->Filtrando());
    EXPECT_TRUE(Aberta(financeiro->menuAction()));
    EXPECT_EQ(s->Ativo(), livro);
    EXPECT_EQ(s->MenuAcionado(), nullptr) << "so durante o clique";

    // Enter in the box runs the first result.
    s->Busca()->setText("pdv");
    // Sent to the search box, not to the bar, since the box has to pass Enter on.
    QTest::keyClick(s->Busca(), Qt::Key_Return);
    EXPECT_EQ(acionados.last(), "MnPDV");
    EXPECT_TRUE(Aberta(vendas->menuAction()));
    EXPECT_FALSE(Aberta(financeiro->menuAction())) << "revelar fecha as outras categorias";
}

TEST_F(Sidebar, AbrirUmaCategoriaFechaAOutraEOsFavoritosFicam) {
    s->DefinirFavoritos({"MnLivroCaixa"});
    ASSERT_EQ(s->Linhas()[0].Rotulo, "Favoritos");
    Clicar(Linha(vendas->menuAction()));
    EXPECT_TRUE(Aberta(vendas->menuAction()));
    Clicar(Linha(financeiro->menuAction()));
    EXPECT_TRUE(Aberta(financeiro->menuAction()));
    EXPECT_FALSE(Aberta(vendas->menuAction()));
    EXPECT_TRUE(s->Linhas()[0].Aberto) << "a secao dos favoritos continua aberta";
    // A favourite marks its item in use without opening its category.
    Clicar(Linha(financeiro->menuAction()));
    ASSERT_FALSE(Aberta(financeiro->menuAction()));
    // The true argument picks the favourite's line; the other line of livro is inside the category
    // just closed.
    Clicar(s->LinhaDe(livro, true));
    EXPECT_EQ(acionados, QStringList{"MnLivroCaixa"});
    EXPECT_EQ(s->Ativo(), livro);
    EXPECT_FALSE(Aberta(financeiro->menuAction()));
}

TEST_F(Sidebar, EstrelaAvisaODonoEFavoritoOcultoNaoAparece) {
    QList<QPair<QString, bool>> avisos;
    // The callback gets the wanted new state, not the current one: true for an item that is not a
    // favourite, false for one that is. The bar does not change its own list; the owner must
    // answer with DefinirFavoritos.
    s->AoFavoritar = [&](QAction* a, bool ligar) { avisos << qMakePair(a->objectName(), ligar); };
    Clicar(Linha(financeiro->menuAction()));
    const int i = s->LinhaDe(geral);
    QTest::mouseClick(s.get(), Qt::LeftButton, {}, s->RetanguloDaEstrela(i).center());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0], qMakePair(QString("MnCaixaGeral"), true));
    EXPECT_TRUE(acionados.isEmpty()) << "a estrela nao abre a tela";
    EXPECT_TRUE(s->Favoritos().isEmpty()) << "quem guarda e o dono";
    // Lower case on purpose: favourites match object names without regard to case.
    s->DefinirFavoritos({"mncaixageral"});
    QTest::mouseClick(s.get(), Qt::LeftButton, {}, s->RetanguloDaEstrela(s->LinhaDe(geral)).center());
    EXPECT_EQ(avisos.last(), qMakePair(QString("MnCaixaGeral"), false));
    EXPECT_TRUE(Aberta(financeiro->menuAction())) << "as categorias abertas continuam abertas";

    // Only hidden or missing favourites: neither the heading nor its separator.
    s->DefinirFavoritos({"MnCaixaOculto", "MnNaoExiste"});
    for (const TLinhaMenu& l : s->Linhas()) EXPECT_FALSE(l.Fav);
}

TEST_F(Sidebar, RecolhidaUmaCategoriaAbreABarraEUmItemSemFilhosSoAbre) {
    int avisos = 0;
    // Called for both directions: once on collapsing, and again when a click opens the bar, which
    // makes 2.
    s->AoRecolher = [&] { ++avisos; };
    s->SetRecolhida(true);
    EXPECT_EQ(s->width(), TSidebar::LarguraRecolhida);
    EXPECT_EQ(avisos, 1);
    // While collapsed, only category lines stay visible; the others remain in the list with
    // Visivel false.
    for (const TLinhaMenu& l : s->Linhas()) EXPECT_EQ(l.Visivel, l.Tipo == TTipoLinha::tlCategoria);
    Clicar(Linha(caixinha.get()));
    EXPECT_FALSE(s->Recolhida());
    EXPECT_EQ(avisos, 2);
    EXPECT_TRUE(acionados.isEmpty()) << "so abriu a barra";
    s->SetRecolhida(true);
    // Here one click does two things, opening the bar and then the category, whereas the childless
    // item above only opened the bar and did not run.
    Clicar(Linha(vendas->menuAction()));
    EXPECT_FALSE(s->Recolhida());
    EXPECT_TRUE(Aberta(vendas->menuAction()));
    // The collapse button.
    QTest::mouseClick(s.get(), Qt::LeftButton, {}, s->RetanguloDoSanduiche().center());
    EXPECT_TRUE(s->Recolhida());
    // Ctrl+F's target opens the bar and takes the keyboard.
    s->FocarBusca();
    EXPECT_FALSE(s->Recolhida());
    EXPECT_TRUE(s->Busca()->isVisible());
}

TEST_F(Sidebar, PastilhasEContaEItemDesabilitado) {
    s->DefinirPastilha("MnNovo", "", 0xDC3545);
    EXPECT_TRUE(s->Pastilhas().isEmpty()) << "texto vazio num nome novo e ignorado";
    // Badge names ignore case as well: this one is set in lower case and removed below in mixed
    // case with an empty text.
    s->DefinirPastilha("mnlivrocaixa", "2", 0xDC3545);
    EXPECT_EQ(s->TextoDaPastilha(livro), "2");
    s->DefinirPastilha("MnLivroCaixa", "", 0xDC3545);
    EXPECT_EQ(s->TextoDaPastilha(livro), "");
    s->AplicarPastilhas({{"MnFinanceiro", "3", 0xB98900}});
    EXPECT_EQ(s->TextoDaPastilha(financeiro->menuAction()), "3");

    int contas = 0;
    s->AoConta = [&] { ++contas; };
    // The rectangle stays empty until DefinirConta names a user, so there is nothing to click
    // before that.
    EXPECT_TRUE(s->RetanguloDaConta().isEmpty()) << "sem usuario nao ha area da conta";
    s->DefinirConta("MARIA", "CAIXA-1");
    QTest::mouseClick(s.get(), Qt::LeftButton, {}, s->RetanguloDaConta().center());
    EXPECT_EQ(contas, 1);

    pdv->setEnabled(false);
    Clicar(Linha(vendas->menuAction()));
    Clicar(s->LinhaDe(pdv));
    EXPECT_TRUE(acionados.isEmpty()) << "item desabilitado nao roda";
    // A click on a disabled item must not mark it as in use either, and opening its category does
    // not set an active item.
    EXPECT_EQ(s->Ativo(), nullptr);
}

TEST_F(Sidebar, ComandoQueFalhaVaiAoLogEABarraContinua) {
    QObject::connect(fechar, &QAction::triggered, [] { throw std::runtime_error("falhou de proposito"); });
    QStringList mostradas;
    // The handler captures the local mostradas by reference, so the previous one has to be put
    // back before this function returns.
    const TTratadorAplicacao anterior =
        TrocarTratadorDaAplicacao([&](QObject*, std::exception& e) { mostradas << QString::fromUtf8(e.what()); });
    Clicar(Linha(vendas->menuAction()));
    Clicar(s->LinhaDe(fechar));
    TrocarTratadorDaAplicacao(anterior);
    EXPECT_EQ(mostradas, QStringList{"falhou de proposito"}) << "o operador ve a falha pelo tratador do programa";
    // The action being run must be cleared on the exception path too, not just after a normal
    // click.
    EXPECT_EQ(s->MenuAcionado(), nullptr);
    bool logou = false;
    // Both texts must be on the same log line, tying the error to the menu item that raised it.
    for (const QString& l : LinhasDoLog("Principal")) logou |= l.contains("menu lateral: Fechar Caixa") && l.contains("falhou de proposito");
    EXPECT_TRUE(logou);
    // A normal item must still run after the failure, with the category left open.
    Clicar(s->LinhaDe(pdv));
    EXPECT_EQ(acionados.last(), "MnPDV");
}

/*
 * Exercises the visual settings against a real migrated database: which home cards are hidden, the
 * side menu flags, the pinned menu entries, and the window that edits cards and menu together. The
 * fixture hands the preference code three callbacks, for connection, company and user, so a test
 * switches company or user by assigning a member and the next call sees it. Tests write through
 * the preference classes and then read the tables with plain SQL, or do the reverse, to check both
 * directions. The card settings need an explicit reload after such a change, while the menu flags
 * and favourites follow it at once.
 */
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "ui/notifications/BancoPreferencias.h"
#include "Roteiro.h"
#include "ui/notifications/ConfigVisual.h"
#include "ui/notifications/FormConfigVisual.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {
// Base of the database tests here. The callbacks capture this object, so they may stay registered
// only while the fixture is alive.
class PreferenciasNoBanco : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        // The connection must exist before the cards are reloaded below, because the reload
        // reaches the database through the callback that returns it.
        m_conexao = m_banco.Conectar();
        DefinirBancoDasPreferencias(
            {[this] { return m_conexao.get(); }, [this] { return m_empresa; }, [this] { return m_usuario; }});
        TConfigCards::Instancia().Recarregar();
    }
    void TearDown() override {
        // Unregistered before the connection is closed, so that no preference call can reach a
        // dead connection or a destroyed fixture.
        DefinirBancoDasPreferencias({});
        m_conexao.reset();
        TesteComPasta::TearDown();
    }
    void Sql(const QString& sql) { TConsulta(*m_conexao, sql).Executar(); }
    // Turns a result set into one string per row, fields joined by "|", so a whole table compares
    // with a list literal. A row of company 1, card NFCE and value N becomes "1|NFCE|N". Fields
    // are trimmed, so padding in the columns does not matter.
    QStringList Linhas(const QString& sql) {
        TConsulta q(*m_conexao, sql);
        q.Abrir();
        QStringList r;
        for (q.Primeiro(); !q.Eof(); q.Proximo()) {
            QStringList campos;
            for (int i = 0; i < q.NomesDosCampos().size(); ++i) campos << q.Campo(i).ComoTexto().trimmed();
            r << campos.join("|");
        }
        return r;
    }

    // Declared before the connection, so it is destroyed after it.
    TBancoMigrado m_banco;
    std::unique_ptr<TConexao> m_conexao;
    int m_empresa = 1;
    int m_usuario = 5;
};
}

TEST_F(PreferenciasNoBanco, CardsGuardamSoOsDesligadosPorEmpresa) {
    auto& cards = TConfigCards::Instancia();
    EXPECT_EQ(TConfigCards::Catalogo().size(), 12);
    EXPECT_TRUE(cards.Habilitado("nfce"));
    // Card names ignore case and are stored in upper case: the two calls, "nfce" and "NFCE", must
    // end in a single row.
    cards.Definir("nfce", false);
    cards.Definir("NFCE", false);
    EXPECT_EQ(Linhas("select FK_EMPRESA, ID, ATIVO from PAINEL_CARD_CONFIG"), QStringList{"1|NFCE|N"});
    EXPECT_FALSE(cards.Habilitado("NfCe"));
    // Enabling a card again keeps its row and turns N into S; the row is not deleted.
    cards.Definir("NFCE", true);
    EXPECT_EQ(Linhas("select FK_EMPRESA, ID, ATIVO from PAINEL_CARD_CONFIG"), QStringList{"1|NFCE|S"});
    EXPECT_TRUE(cards.Habilitado("NFCE"));
    // A lower-case 'n' hides the card; another company is untouched.
    Sql("insert into PAINEL_CARD_CONFIG (FK_EMPRESA, ID, ATIVO) values (1, 'PDV', 'n')");
    // The insert went straight to the table, behind the back of Definir, so the settings have to
    // be read again. The same holds after the change of company below.
    cards.Recarregar();
    EXPECT_FALSE(cards.Habilitado("PDV"));
    m_empresa = 2;
    cards.Recarregar();
    EXPECT_TRUE(cards.Habilitado("PDV"));
    // A failed write is logged and raised to the window.
    Sql("drop table PAINEL_CARD_CONFIG");
    EXPECT_ANY_THROW(cards.Definir("OS", false));
    EXPECT_FALSE(LinhasDoLog("Principal").filter("gravar config do card OS").isEmpty());
    // The failed write must leave the setting in use as it was, so the screen does not show a
    // choice that was not stored.
    EXPECT_TRUE(cards.Habilitado("OS"));
}

// The number of visible cards decides the form, not the total: 1 gives "card visível" even with 12
// in all, and 0 takes the plural.
TEST(SeloDosCards, SingularEPlural) {
    EXPECT_EQ(TextoDoSeloDeCards(1, 12), "1 de 12 card visível");
    EXPECT_EQ(TextoDoSeloDeCards(0, 12), "0 de 12 cards visíveis");
    EXPECT_EQ(TextoDoSeloDeCards(7, 12), "7 de 12 cards visíveis");
}

TEST_F(PreferenciasNoBanco, FlagsDoMenuLateral) {
    Sql("insert into EMPRESA (CODIGO) values (1)");
    // Clears whatever the insert left in these columns, so the reads below really meet nulls.
    Sql("update EMPRESA set MENU_LATERAL = null, MENU_LATERAL_ATALHOS = null, MENU_LATERAL_PASTILHAS = null, "
        "MENU_LATERAL_AUTO = null, MENU_LATERAL_RECOLHIDO = null");
    // Nulls give the defaults.
    EXPECT_FALSE(TConfigMenuLateral::Ligado());
    EXPECT_FALSE(TConfigMenuLateral::Recolhido());
    EXPECT_FALSE(TConfigMenuLateral::AutoRecolher());
    EXPECT_TRUE(TConfigMenuLateral::Atalhos());
    EXPECT_TRUE(TConfigMenuLateral::Pastilhas());
    TConfigMenuLateral::DefinirLigado(true);
    TConfigMenuLateral::DefinirPastilhas(false);
    TConfigMenuLateral::DefinirAutoRecolher(true);
    EXPECT_EQ(Linhas("select MENU_LATERAL, MENU_LATERAL_PASTILHAS, MENU_LATERAL_AUTO from EMPRESA where CODIGO = 1"),
              QStringList{"S|N|S"});
    EXPECT_TRUE(TConfigMenuLateral::Ligado());
    EXPECT_FALSE(TConfigMenuLateral::Pastilhas());
    // A value other than S reads as off.
    Sql("update EMPRESA set MENU_LATERAL_ATALHOS = 'x'");
    EXPECT_FALSE(TConfigMenuLateral::Atalhos());
    // Without a company: defaults, and nothing is written.
    m_empresa = 0;
    // No reload is needed here: the flags look up the current company on each call.
    EXPECT_FALSE(TConfigMenuLateral::Ligado());
    EXPECT_TRUE(TConfigMenuLateral::Pastilhas());
    TConfigMenuLateral::DefinirLigado(false);
    m_empresa = 1;
    // Still on, which proves that the DefinirLigado(false) made without a company did not reach
    // the row of company 1.
    EXPECT_TRUE(TConfigMenuLateral::Ligado());
}

TEST_F(PreferenciasNoBanco, FavoritosPorUsuario) {
    // The blanks around the name are dropped, otherwise the third call would pin a second entry.
    TMenuFavorito::Definir(" MnProdutos ", true);
    TMenuFavorito::Definir("MnNFCe", true);
    TMenuFavorito::Definir("MnProdutos", true);   // pinned again: moves to the end, one row
    EXPECT_EQ(TMenuFavorito::Lista(), (QStringList{"MnNFCe", "MnProdutos"}));
    // Pinning takes the next number after the highest: MnProdutos got 1, MnNFCe 2, and MnProdutos
    // then moved to 3. Number 1 is left free, so ORDEM gives the sequence but may have gaps.
    EXPECT_EQ(Linhas("select MENU, ORDEM from MENU_FAVORITO order by ORDEM"),
              (QStringList{"MnNFCe|2", "MnProdutos|3"}));
    // Another user of the same company has their own list.
    m_usuario = 6;
    EXPECT_TRUE(TMenuFavorito::Lista().isEmpty());
    TMenuFavorito::Definir("MnPDV", true);
    EXPECT_EQ(TMenuFavorito::Lista(), QStringList{"MnPDV"});
    m_usuario = 5;
    TMenuFavorito::Definir("MnNFCe", false);
    EXPECT_EQ(TMenuFavorito::Lista(), QStringList{"MnProdutos"});
    EXPECT_FALSE(LinhasDoLog("Principal").filter("favorito solto").isEmpty());
    // Blank names, no user or no company write nothing.
    TMenuFavorito::Definir("  ", true);
    m_usuario = 0;
    TMenuFavorito::Definir("MnOS", true);
    EXPECT_TRUE(TMenuFavorito::Lista().isEmpty());
    m_usuario = 5;
    m_empresa = 0;
    TMenuFavorito::Definir("MnOS", true);
    m_empresa = 1;
    // The two rows are MnProdutos of user 5 and MnPDV of user 6.
    EXPECT_EQ(Linhas("select count(*) from MENU_FAVORITO"), QStringList{"2"});
}

TEST(JanelaConfigVisual, LinhasEmDuasColunas) {
    const QList<QRect> l = LinhasDosCards(12, 708, 300);
    ASSERT_EQ(l.size(), 12);
    // 6 rows per column, columns 350 wide, rows (300 - 8) / 6 = 48 kept at 44.
    EXPECT_EQ(l[0], QRect(4, 4, 342, 44));
    // Cards fill the first column from top to bottom before the second starts: card 5 is the last
    // on the left, at y = 5 * 44 + 4 = 224, and card 6 opens the right column at x = 350 + 4.
    EXPECT_EQ(l[5], QRect(4, 44 * 5 + 4, 342, 44));
    EXPECT_EQ(l[6], QRect(354, 4, 342, 44));
    // Three cards need two rows per column, so card 2 starts the second column at x = 220 + 4,
    // with width 220 - 8 = 212.
    EXPECT_EQ(LinhasDosCards(3, 300, 100)[2], QRect(224, 4, 212, 44));   // narrow: columns 220 wide
}

TEST_F(PreferenciasNoBanco, JanelaGravaCardsEMenu) {
    Sql("insert into EMPRESA (CODIGO) values (1)");
    Roteiro roteiro;
    int aplicou = 0;
    // The user has no right to the NF-e menu.
    TfrmConfigVisual form(nullptr, [](const QString& menu) { return menu != "MnNFe"; }, [&] { ++aplicou; });
    ASSERT_EQ(form.Caixas().size(), 12);
    // The card without permission does not count as visible, hence 11.
    EXPECT_EQ(form.TextoSelo(), "11 de 12 cards visíveis");
    EXPECT_FALSE(form.Caixas()[10]->isEnabled());
    // Unchecking every permitted card asks; "Não" keeps the window and writes nothing.
    for (int i = 0; i < 12; ++i)
        if (i != 10) form.Caixas()[i]->click();
    EXPECT_EQ(form.TextoSelo(), "0 de 12 cards visíveis");
    // The answer is queued before Gravar, because the question is asked and answered inside that
    // call.
    roteiro.Responde(0);   // "Não"
    form.Gravar();
    ASSERT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_EQ(roteiro.pedidos[0].mensagem, "Nenhum card vai aparecer na tela inicial. Confirma?");
    EXPECT_EQ(aplicou, 0);
    EXPECT_EQ(Linhas("select count(*) from PAINEL_CARD_CONFIG"), QStringList{"0"});
    // One card back: singular count, saved without asking.
    form.Caixas()[4]->click();
    EXPECT_EQ(form.TextoSelo(), "1 de 12 card visível");
    // Choosing preview 1 turns the side menu on and unlocks its options; preview 0, at the end,
    // locks them again.
    form.EscolherPrevia(1);
    EXPECT_TRUE(form.CaixaAutoRecolher()->isEnabled());
    form.CaixaPastilhas()->setChecked(false);
    form.Gravar();
    // Still the one request from the first attempt, so this save asked nothing.
    EXPECT_EQ(roteiro.pedidos.size(), 1);
    EXPECT_EQ(aplicou, 1);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // 12 cards less the one checked and the one without permission: the blocked card is not stored
    // as hidden just because this user can't see it.
    EXPECT_EQ(Linhas("select count(*) from PAINEL_CARD_CONFIG where ATIVO = 'N'"), QStringList{"10"});
    EXPECT_TRUE(TConfigCards::Instancia().Habilitado("PRODUTOS"));
    EXPECT_TRUE(TConfigMenuLateral::Ligado());
    EXPECT_FALSE(TConfigMenuLateral::Pastilhas());
    form.EscolherPrevia(0);
    EXPECT_FALSE(form.CaixaAtalhos()->isEnabled());
}

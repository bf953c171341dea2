// The shell's registry: one row per menu item, each with what opens it.
#include "ui/shell/RegistroShell.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(RegistroShell, UmaLinhaPorItemEAChaveDoItemQuandoVazia) {
    TRegistroShell r;
    r.Modal("MnUsuarios", {}, [](const TContextoTela&) { return new QWidget; });
    r.Comando("MnTabelasCampos", [](const TContextoTela&) {});
    ASSERT_TRUE(r.Tem("MnUsuarios"));
    EXPECT_EQ(r.Achar("MnUsuarios")->permissao, "MnUsuarios");
    EXPECT_EQ(r.Achar("MnTabelasCampos")->forma, TFormaTela::Comando);
    EXPECT_EQ(r.Itens(), QStringList({"MnUsuarios", "MnTabelasCampos"}));
    EXPECT_FALSE(r.Tem("MnProdutos"));
}

TEST(RegistroShell, ItemRepetidoOuSemFabricaERecusado) {
    TRegistroShell r;
    r.Aba("MnContatos", "MnPessoas", [](const TContextoTela&) { return new QWidget; });
    EXPECT_THROW(r.Aba("MnContatos", "MnPessoas", [](const TContextoTela&) { return new QWidget; }), std::logic_error);
    EXPECT_THROW(r.Modal("MnProdutos", {}, {}), std::logic_error);
    EXPECT_THROW(r.Comando({}, [](const TContextoTela&) {}), std::logic_error);
    EXPECT_EQ(r.Itens(), QStringList({"MnContatos"}));
}

// A subsystem's report layout reaches the template loader through the registry.
TEST(RegistroShell, LayoutDoSubsistemaChegaAoCarregadorDeModelos) {
    TRegistroShell r;
    r.Layout("RelMarcaDoTeste.fr3", [] { return TDefinicaoLayout{"begin\nend.", {{"memTitulo", true, "Marcas"}}}; });
    EXPECT_THROW(r.Layout("relmarcadoteste.FR3", [] { return TDefinicaoLayout{}; }), std::logic_error);
    EXPECT_EQ(r.Layouts(), QStringList{"RelMarcaDoTeste.fr3"});
    EXPECT_FALSE(ExisteLayout("RelMarcaDoTeste.fr3"));
    r.InstalarLayouts();
    TRelatorioLayout rel;
    EXPECT_TRUE(CarregarFr3(rel, "RelMarcaDoTeste.fr3"));
    ASSERT_NE(rel.Objeto("memTitulo"), nullptr);
    EXPECT_EQ(rel.Objeto("memTitulo")->Texto, "Marcas");
    RemoverLayout("RelMarcaDoTeste.fr3");
}

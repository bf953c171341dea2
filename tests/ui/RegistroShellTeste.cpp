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

// The price tables through their windows, opened by the menu item: a table
// made, refused and saved; its products included, priced, filled and removed
// in the per-product window; and the next sale item priced from what was saved.
#include "catalog/BaseEstoque.h"
#include "catalog/PrecoVenda.h"
#include "catalog/telas/FrmTabelaPreco.h"
#include "catalog/telas/FrmTabelaPrecoItens.h"
#include "catalog/telas/RegistroCatalogo.h"
#include "core/data/ItensMenu.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/shell/RegistroShell.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TelasTabelaPreco : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        LimparCacheTabelaPreco();
        dados->idEmpresa = 1;
        dados->idUsuario = 1;
        Sql("update or insert into USUARIOS (CODIGO, LOGIN, ATIVO, SUPERVISOR) values (1, 'GERENTE', 'S', 'S') matching (CODIGO)");
        if (Texto("select count(*) from TELAS where TELA = 'MnTabelaPreco'") == "0")
            Sql("insert into TELAS (CODIGO, TELA, NOME) values ((select coalesce(max(CODIGO), 0) + 1 from TELAS), "
                "'MnTabelaPreco', 'MnTabelaPreco')");
        AjustaPermissoes(*dados);
        Produto(10, "0", "null", {"PR_VENDA=100"});
        Produto(11, "0", "null", {"PR_VENDA=0"});
        Sql("update PRODUTO set DESCRICAO = decode(CODIGO, 10, 'ARROZ', 'BRINDE')");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            if (p.forma == TPedidoDialogo::Forma::Valor) return TRespostaDialogo{1, valorDigitado};
            return TRespostaDialogo{p.botoes.size() > 1 && responderSim ? 1 : 0, {}};
        });
        RegistrarTelasCatalogo(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LimparCacheTabelaPreco();
        TesteEstoque::TearDown();
    }
    std::unique_ptr<TfrmTabelaPreco> Abrir() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnTabelaPreco);
        EXPECT_NE(t, nullptr) << "a tela se registra no menu";
        std::unique_ptr<TfrmTabelaPreco> f(
            qobject_cast<TfrmTabelaPreco*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnTabelaPreco, nullptr})));
        f->show();
        return f;
    }
    // Types into the price cell of a row of the per-product window and leaves it.
    static void DigitarPreco(TfrmTabelaPrecoItens& j, int linha, const QString& texto) {
        QAbstractItemModel* m = j.gradeItens->model();
        m->setData(m->index(linha, 2), texto, Qt::EditRole);
    }
    TRegistroShell registro;
    QStringList dialogos;
    bool responderSim = true;
    QString valorDigitado;
};

TEST_F(TelasTabelaPreco, NovaTabelaRecusadaSemNomeEGravadaComATaxa) {
    auto f = Abrir();
    EXPECT_EQ(f->lblRodape->text(), "nenhuma tabela cadastrada");
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_TRUE(f->Editando());
    EXPECT_TRUE(f->cardEditor->isVisible());
    EXPECT_FALSE(f->btNova->isVisible());
    EXPECT_TRUE(f->btGravar->isVisible());
    EXPECT_FALSE(f->grade->isEnabled());
    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Dê um nome à tabela."));
    QTest::keyClicks(f->edNome, "VIP");
    f->edTaxa->clear();
    QTest::keyClicks(f->edTaxa, "-1x0");  // the letter is not taken
    EXPECT_EQ(f->edTaxa->text(), "-10");
    EXPECT_EQ(f->lblEfeito->text(), QString::fromUtf8("DESCONTO de 10% no preço de cada item — produto de R$ 100,00 sai por "
                                                      "R$ 90,00 para os clientes desta tabela."));
    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_FALSE(f->Editando());
    EXPECT_EQ(Texto("select DESCRICAO || '|' || MODO || '|' || ACRESCIMO || '|' || ATIVO || '|' || FKEMPRESA from TABELA_PRECO"),
              "VIP|P|-10.00|S|1");
    EXPECT_EQ(f->lblRodape->text(), "1 tabela(s)");
    EXPECT_EQ(PrecoPelaTabela(*dados, f->Tabelas()[0].Codigo, 10, Decimal::DeInteiro(100)).Preco, Decimal::DeInteiro(90));

    // Leaving while editing asks first; "Não" keeps the edit open.
    QTest::keyClick(f.get(), Qt::Key_F3);
    ASSERT_TRUE(f->Editando());
    responderSim = false;
    f->reject();
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Confirmação / Há uma tabela sendo editada. Sair sem gravar?"));
    EXPECT_TRUE(f->Editando());
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->Editando());
}

TEST_F(TelasTabelaPreco, ProdutosDaTabelaIncluidosPrecificadosPreenchidosERetirados) {
    Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values (5, 'ATACADO', 1, 'S', 0, 'F')");
    auto f = Abrir();
    std::unique_ptr<TfrmTabelaPrecoItens> j;
    f->AbrirItens = [&](int tabela, const QString& nome) {
        j = std::make_unique<TfrmTabelaPrecoItens>(*dados, tabela, nome);
        j->show();
    };
    QTest::keyClick(f.get(), Qt::Key_F7);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->windowTitle(), QString::fromUtf8("Preços da tabela: ATACADO"));
    EXPECT_EQ(j->lblResumo->text(), QString::fromUtf8("nenhum produto com preço nesta tabela"));
    QTest::keyClicks(j->edtProcura, "ar");
    EXPECT_EQ(j->Produtos().size(), 2) << "duas letras nao procuram";
    QTest::keyClicks(j->edtProcura, "r");
    ASSERT_EQ(j->Produtos().size(), 1);
    QTest::keyClick(j.get(), Qt::Key_F2);
    ASSERT_EQ(j->Itens().size(), 1);
    EXPECT_EQ(j->Itens()[0].Valor, Decimal::DeInteiro(100)) << "entra pelo preco de lista";
    QTest::keyClick(j.get(), Qt::Key_F2);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / \"ARROZ\" já está nesta tabela."));
    EXPECT_EQ(Texto("select count(*) from TABELA_PRECO_PROD_DETALHE"), "1");

    DigitarPreco(*j, 0, QStringLiteral("0"));
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Falta preencher / Informe o Preço ou o Fator deste produto.")));
    EXPECT_EQ(Texto("select VALOR from TABELA_PRECO_PROD_DETALHE"), "100.00");
    DigitarPreco(*j, 0, QStringLiteral("87,5"));
    EXPECT_EQ(Texto("select VALOR from TABELA_PRECO_PROD_DETALHE"), "87.50");
    EXPECT_EQ(PrecoPelaTabela(*dados, 5, 10, Decimal::DeInteiro(100)).Preco.ParaTexto(), "87.50");

    valorDigitado = QStringLiteral("-100");
    QTest::keyClick(j.get(), Qt::Key_F6);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Não dá / Com -100% ou menos o produto sairia de graça. Informe um valor maior."));
    valorDigitado = QStringLiteral("-10");
    QTest::keyClick(j.get(), Qt::Key_F6);
    EXPECT_EQ(Texto("select VALOR || '|' || FATOR from TABELA_PRECO_PROD_DETALHE"), "90.00|0.0000");
    EXPECT_EQ(j->gradeItens->model()->index(0, 2).data().toString(), "90,00");
    EXPECT_EQ(PrecoPelaTabela(*dados, 5, 10, Decimal::DeInteiro(100)).Preco.ParaTexto(), "90.00");

    responderSim = false;
    QTest::keyClick(j.get(), Qt::Key_F4);
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Confirmação / Retirar \"ARROZ\" desta tabela?")));
    EXPECT_EQ(j->Itens().size(), 1) << "Nao: fica";
    responderSim = true;
    QTest::keyClick(j.get(), Qt::Key_F4);
    EXPECT_TRUE(j->Itens().isEmpty());
    EXPECT_EQ(Texto("select count(*) from TABELA_PRECO_PROD_DETALHE"), "0");
    EXPECT_FALSE(PrecoPelaTabela(*dados, 5, 10, Decimal::DeInteiro(100)).Achou);
}

// A table of a rate on everything opens the per-product window only after
// saying that those prices count only in the other mode; a table in editing
// and a company without tables do not open it.
TEST_F(TelasTabelaPreco, ProdutosSoDepoisDoAviso) {
    auto f = Abrir();
    int abertas = 0;
    f->AbrirItens = [&](int, const QString&) { ++abertas; };
    QTest::keyClick(f.get(), Qt::Key_F7);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Cadastre uma tabela primeiro (F2)."));
    Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values (6, 'VIP', 1, 'S', -5, 'P')");
    f->Listar();
    QTest::keyClick(f.get(), Qt::Key_F7);
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Atenção / Esta tabela funciona por % sobre tudo.")));
    EXPECT_EQ(abertas, 1);
    f->Alterar();
    f->Produtos();
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Grave a tabela antes de informar os preços dos produtos."));
    EXPECT_EQ(abertas, 1);
    dialogos.clear();
    TfrmTabelaPrecoItens::Abrir(*dados, 0, {});
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Falta preencher / Selecione uma tabela de preço primeiro.")});
}

TEST_F(TelasTabelaPreco, SemDireitoDeIncluirNaoCriaTabela) {
    Sql("update PEMISSOES set INCLUIR = 'N' where FKUSUARIO = 1");
    auto f = Abrir();
    EXPECT_FALSE(f->btNova->isVisible());
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_FALSE(f->Editando());
    EXPECT_TRUE(f->btAlterar->isVisible());
}
}  // namespace

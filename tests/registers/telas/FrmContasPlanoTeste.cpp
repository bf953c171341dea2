// The accounts and chart-of-accounts registers, opened from the program's
// registry and driven by their keys.
#include "TelaFinanceira.h"

#include "core/data/ItensMenu.h"
#include "registers/telas/FrmContas.h"
#include "registers/telas/FrmPlano.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
QString Coluna(TModeloConsulta* m, int coluna) {
    QStringList c;
    for (int l = 0; l < m->rowCount(); ++l) c << m->Valor(l, coluna).toString().trimmed();
    return c.join(',');
}

class TelaContas : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        Sql(QStringLiteral("delete from CONTAS"));
        for (const char* sql : {"insert into CONTAS (CODIGO, DESCRICAO, TIPO, SITUACAO) values (1, 'CAIXA GERAL', 'X', 'A')",
                                "insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'BANCO DO POVO', 'B')",
                                "insert into CONTAS (CODIGO, DESCRICAO, TIPO, SITUACAO) values (9, 'CAIXA 01', 'S', 'F')",
                                "insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (12, 'COFRE', 'C')"})
            Sql(QLatin1String(sql));
        dados->eSupervisor = true;
    }
    void TearDown() override {
        tela.reset();
        TelaFinanceira::TearDown();
    }
    void AbrirTela() {
        tela.reset(Abrir<TfrmContas>(ItemMenu::MnContas));
        ASSERT_TRUE(tela);
        tela->show();
    }
    std::unique_ptr<TfrmContas> tela;
};

TEST_F(TelaContas, ListaBuscaPelaColunaClicada) {
    AbrirTela();
    EXPECT_EQ(Coluna(tela->Modelo(), 0), QStringLiteral("1,3,9,12"));
    EXPECT_EQ(Coluna(tela->Modelo(), 3), QStringLiteral("ABERTO,,FECHADO,"));
    EXPECT_EQ(tela->lbBusca->text(), QString::fromUtf8("F6 | Localizar <<Código>>"));
    tela->EscolherColuna(0);
    EXPECT_EQ(Coluna(tela->Modelo(), 0), QStringLiteral("12,9,3,1"));

    // The code takes digits only and finds the code itself.
    QTest::keyClicks(tela->edBusca, QStringLiteral("x9"));
    EXPECT_EQ(tela->edBusca->text(), QStringLiteral("9"));
    EXPECT_EQ(Coluna(tela->Modelo(), 0), QStringLiteral("9"));

    tela->EscolherColuna(2);
    EXPECT_TRUE(tela->edBusca->text().isEmpty());
    EXPECT_EQ(tela->grade->Coluna(2)->Titulo(), QStringLiteral(">>Tipo"));
    tela->edBusca->setText(QStringLiteral("s"));
    EXPECT_EQ(Coluna(tela->Modelo(), 1), QStringLiteral("CAIXA 01"));

    // Letters inside a name find it only when the company searches by part.
    tela->EscolherColuna(1);
    tela->edBusca->setText(QStringLiteral("povo"));
    EXPECT_EQ(tela->Modelo()->rowCount(), 0);
    Sql(QStringLiteral("update EMPRESA set PESQUISA_POR_PARTE = 'S'"));
    AbrirTela();
    tela->EscolherColuna(1);
    tela->edBusca->setText(QStringLiteral("povo"));
    EXPECT_EQ(Coluna(tela->Modelo(), 0), QStringLiteral("3"));
}

TEST_F(TelaContas, CaixaGeralNaoSeAltera) {
    AbrirTela();
    ASSERT_EQ(tela->CodigoAtual(), 1);
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Erro / Não é permitido alterar o caixa geral!")});
    EXPECT_FALSE(tela->NoFormulario());
}

TEST_F(TelaContas, NovaContaPedeONomeEGravaSemTocarNoAtivo) {
    AbrirTela();
    QTest::keyClick(tela.get(), Qt::Key_F2);
    ASSERT_TRUE(tela->NoFormulario());
    EXPECT_EQ(tela->lbCodigo->text(), QString::fromUtf8("—"));
    tela->edNome->setText(QStringLiteral("   "));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Falta preencher / Digite o Descrição!")});
    EXPECT_TRUE(tela->NoFormulario());
    tela->edNome->clear();
    QTest::keyClicks(tela->edNome, QStringLiteral("banco novo"));
    EXPECT_EQ(tela->edNome->text(), QStringLiteral("BANCO NOVO"));
    tela->cbTipo->setCurrentIndex(tela->cbTipo->findText(QStringLiteral("BANCO")));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_FALSE(tela->NoFormulario());
    const QString nova = Texto(QStringLiteral("select CODIGO from CONTAS where DESCRICAO = 'BANCO NOVO'"));
    ASSERT_FALSE(nova.isEmpty());
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || '|' || EMPRESA || '|' || coalesce(ATIVO, 'nulo') from CONTAS where CODIGO = %1")
                        .arg(nova)),
              QStringLiteral("B|1|nulo"));
    EXPECT_EQ(tela->CodigoAtual(), nova.toInt());

    // Altered and the box unticked: the account is inactive. Esc leaves without saving.
    QTest::keyClick(tela.get(), Qt::Key_F3);
    ASSERT_TRUE(tela->NoFormulario());
    EXPECT_EQ(tela->edNome->text(), QStringLiteral("BANCO NOVO"));
    tela->ckAtivo->click();
    tela->ckAtivo->click();
    ASSERT_FALSE(tela->ckAtivo->isChecked());
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_EQ(Texto(QStringLiteral("select ATIVO from CONTAS where CODIGO = %1").arg(nova)), QStringLiteral("N"));
    QTest::keyClick(tela.get(), Qt::Key_F3);
    tela->edNome->setText(QStringLiteral("OUTRO"));
    QTest::keyClick(tela.get(), Qt::Key_Escape);
    EXPECT_FALSE(tela->NoFormulario());
    EXPECT_EQ(Texto(QStringLiteral("select DESCRICAO from CONTAS where CODIGO = %1").arg(nova)), QStringLiteral("BANCO NOVO"));
}

TEST_F(TelaContas, SemDireitoDeIncluirOF2NadaFaz) {
    dados->eSupervisor = false;
    Direitos(QStringLiteral("MnContas"), "N", "S", "N");
    AbrirTela();
    EXPECT_FALSE(tela->btNovo->isVisible());
    EXPECT_TRUE(tela->btAlterar->isVisible());
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_FALSE(tela->NoFormulario());
}

// ---------------------------------------------------------------- chart of accounts

class TelaPlano : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        dados->eSupervisor = true;
    }
    void TearDown() override {
        tela.reset();
        TelaFinanceira::TearDown();
    }
    void AbrirTela() {
        tela.reset(Abrir<TfrmPlano>(ItemMenu::MnPlanoContas));
        ASSERT_TRUE(tela);
        tela->show();
    }
    std::unique_ptr<TfrmPlano> tela;
};

TEST_F(TelaPlano, BuscaPorTipoListaSoOsDeCredito) {
    AbrirTela();
    const int todos = Texto(QStringLiteral("select count(*) from PLANO")).toInt();
    EXPECT_EQ(tela->Modelo()->rowCount(), todos);
    QTest::mouseClick(tela->grade->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(tela->grade->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(tela->Filtro().Coluna, 2);
    EXPECT_EQ(tela->lbBusca->text(), QStringLiteral("F6 | Localizar <<Tipo>>"));
    tela->edBusca->setText(QStringLiteral("c"));
    const int credito = Texto(QStringLiteral("select count(*) from PLANO where DC = 'C'")).toInt();
    ASSERT_GT(credito, 0);
    EXPECT_EQ(tela->Modelo()->rowCount(), credito);
    EXPECT_EQ(Coluna(tela->Modelo(), 2).split(QLatin1Char(',')).removeAll(QStringLiteral("C")), credito);
    tela->edBusca->clear();
    EXPECT_EQ(tela->Modelo()->rowCount(), todos);
}

TEST_F(TelaPlano, NomeSoDeEspacosRecusadoENovaContaComGrupo) {
    AbrirTela();
    QTest::keyClick(tela.get(), Qt::Key_F2);
    ASSERT_TRUE(tela->NoFormulario());
    tela->edNome->setText(QStringLiteral("    "));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Falta preencher / Digite o Descrição!")});
    EXPECT_TRUE(tela->NoFormulario());

    QTest::keyClicks(tela->edContaCompleta, QStringLiteral("30101000000012"));
    tela->edNome->setText(QStringLiteral("ALUGUEL DO DEPOSITO"));
    tela->cbTipo->setCurrentIndex(tela->cbTipo->findText(QString::fromUtf8("DÉBITO")));
    tela->cbGrupo->setCurrentIndex(tela->cbGrupo->findText(QStringLiteral("Despesa operacional")));
    tela->cbSubgrupo->setCurrentIndex(tela->cbSubgrupo->findText(QStringLiteral("Gerais")));
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_FALSE(tela->NoFormulario()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select coalesce(CONTA_COMPLETA, 'nula') || '|' || DC || '|' || coalesce(GRUPO_DRE, 'nulo') || '|' || coalesce(SUBGRUPO_DRE, 'nulo') from PLANO "
                                   "where DESCRICAO = 'ALUGUEL DO DEPOSITO'")),
              QStringLiteral("3.01.01.00.00.0001-2|D|DOP|GERAIS"));

    // Another group drops the subgroup.
    QTest::keyClick(tela.get(), Qt::Key_F3);
    ASSERT_EQ(tela->edNome->text(), QStringLiteral("ALUGUEL DO DEPOSITO"));
    tela->cbGrupo->setCurrentIndex(tela->cbGrupo->findText(QStringLiteral("Despesa financeira")));
    EXPECT_FALSE(tela->cbSubgrupo->isEnabled());
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_EQ(Texto(QStringLiteral("select GRUPO_DRE || '|' || coalesce(SUBGRUPO_DRE, 'nulo') from PLANO "
                                   "where DESCRICAO = 'ALUGUEL DO DEPOSITO'")),
              QStringLiteral("DFI|nulo"));
}

TEST_F(TelaPlano, SemIncluirOF2NadaFaz) {
    dados->eSupervisor = false;
    Direitos(QStringLiteral("MnPlanoContas"), "N", "N", "N");
    AbrirTela();
    QTest::keyClick(tela.get(), Qt::Key_F2);
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_FALSE(tela->NoFormulario());
}
}  // namespace

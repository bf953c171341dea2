#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "ui/grid/FormColunas.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(ColunasElasticas, ExemploDosPesos) {
    // 900 wide, 300 of fixed columns (widths plus one each), scroll bar shown, no indicator.
    const int disponivel = LarguraElasticaDisponivel(900, 904, true, 17, false);
    EXPECT_EQ(disponivel, 900);
    const QList<TColunaElastica> colunas = {
        {"CODIGO", true, 99}, {"DESCRICAO", true, 50}, {"UN", true, 99}, {"OBS", true, 50}, {"PRECO", true, 99}};
    const QList<int> l = LargurasElasticas(colunas, QStringLiteral("descricao=3; OBS=1"), disponivel);
    EXPECT_EQ(l, (QList<int>{-1, 448, -1, 150, -1}));
    // Pairs naming only hidden columns change nothing.
    const QList<TColunaElastica> ocultas = {{"CODIGO", true, 99}, {"OBS", false, 50}};
    EXPECT_EQ(LargurasElasticas(ocultas, "OBS=2", 900), (QList<int>{-1, -1}));
    // Narrow: at least 90 per weighted column shared, never under 60; a bad weight counts 1.
    const QList<TColunaElastica> estreito = {{"A", true, 500}, {"B", true, 10}, {"C", true, 10}};
    EXPECT_EQ(LargurasElasticas(estreito, "B=9;C=x", 300), (QList<int>{-1, 162, 60}));
    EXPECT_EQ(LarguraElasticaDisponivel(40, 400, false, 17, true), 400 - 17 - 12);
}

TEST(EscolhaDeColunas, Medidas) {
    const TMedidasEscolha m = MedidasDoEscolhedor(100, 9, 56, 17);
    EXPECT_EQ(m.colunas, 2);
    EXPECT_EQ(m.largura, 2 * 156 + 52 > 430 ? 2 * 156 + 52 : 430);
    EXPECT_EQ(MedidasDoEscolhedor(60, 4, 56, 17).largura, 430);
    const int r = (680 - (56 + 170) - 17) / 28;   // rows that fit
    EXPECT_EQ(MedidasDoEscolhedor(100, 3 * r, 56, 17).colunas, 3);
    EXPECT_EQ(MedidasDoEscolhedor(300, 100, 56, 17).largura, 1000);
    EXPECT_EQ(MedidasDoEscolhedor(100, 100, 56, 17).altura, 56 + 170 + r * 28 + 17 + 10);
    EXPECT_EQ(TextoDoContador(3, 2), "3 de 2 colunas visíveis");
}

namespace {
class GridColunasNoBanco : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        m_conexao = m_banco.Conectar();
        DefinirBancoDasGrades({[this] { return m_conexao.get(); }, [this] { return m_empresa; }});
        TGridColunas::Esquecer();
    }
    void TearDown() override {
        DefinirBancoDasGrades({});
        TGridColunas::Esquecer();
        TesteComPasta::TearDown();
    }
    // A product list: CODIGO, DESCRICAO, UN, CUSTO (hidden by design), CODBARRA.
    std::unique_ptr<TGradeBS> Grade() {
        auto g = std::make_unique<TGradeBS>();
        auto m = new TModeloConsulta(g.get());
        m->Definir({"CODIGO", "DESCRICAO", "UN", "CUSTO", "CODBARRA"}, {}, {});
        g->setModel(m);
        g->Coluna(1)->SetTitulo(QStringLiteral("Descrição"));
        g->Coluna(4)->SetTitulo(QString());
        g->Coluna(3)->SetVisivel(false);
        return g;
    }
    QMap<QString, QString> Linhas(int empresa) {
        TConsulta q(*m_conexao, "select CAMPO, VISIVEL from GRID_COLUNA_CONFIG where FK_EMPRESA = :E and GRID = 'PRODUTOS'");
        q.Param("E").ComoInteiro(empresa);
        q.Abrir();
        QMap<QString, QString> r;
        for (q.Primeiro(); !q.Eof(); q.Proximo()) r.insert(q.Campo(0).ComoTexto().trimmed(), q.Campo(1).ComoTexto());
        return r;
    }
    static QList<bool> Visiveis(const TGradeBS& g) {
        QList<bool> v;
        for (int i = 0; i < g.QtdColunas(); ++i) v.append(g.Coluna(i)->Visivel());
        return v;
    }
    TBancoMigrado m_banco;   // the whole schema, GRID_COLUNA_CONFIG included
    std::unique_ptr<TConexao> m_conexao;
    int m_empresa = 7;
};
}

TEST_F(GridColunasNoBanco, FecharOEscolhedorGravaPorEmpresaEAGradeLeDeNovo) {
    TGridColunas::DefinirRotulo("produtos", "codbarra", "Código de barras");
    auto g = Grade();
    TGridColunas::Aplicar(g.get(), "produtos");   // no rows yet: the design stays
    EXPECT_EQ(Visiveis(*g), (QList<bool>{true, true, true, false, true}));
    {
        TFormColunas form(g.get(), "produtos", "UN");
        form.show();
        TListaColunas* lista = form.Lista();
        ASSERT_EQ(lista->count(), 5);
        EXPECT_EQ(lista->item(4)->text(), "Código de barras");
        EXPECT_FALSE(lista->item(2)->flags() & Qt::ItemIsEnabled);   // blocked field
        EXPECT_EQ(form.TextoSelo(), "4 de 5 colunas visíveis");
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(1)).center());
        EXPECT_FALSE(g->Coluna(1)->Visivel());   // applied at once
        lista->Alternar(lista->item(3));
        EXPECT_TRUE(g->Coluna(3)->Visivel());
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    // Every column but the blocked one has a row, for this company only.
    const QMap<QString, QString> linhas = Linhas(7);
    EXPECT_EQ(linhas, (QMap<QString, QString>{{"CODIGO", "S"}, {"DESCRICAO", "N"}, {"CUSTO", "S"}, {"CODBARRA", "S"}}));
    EXPECT_TRUE(Linhas(8).isEmpty());

    auto outra = Grade();
    TGridColunas::Aplicar(outra.get(), "PRODUTOS");
    EXPECT_EQ(Visiveis(*outra), (QList<bool>{true, false, true, true, true}));
    m_empresa = 8;
    auto daOutraEmpresa = Grade();
    TGridColunas::Aplicar(daOutraEmpresa.get(), "PRODUTOS");
    EXPECT_EQ(Visiveis(*daOutraEmpresa), (QList<bool>{true, true, true, false, true}));
}

TEST_F(GridColunasNoBanco, UltimaColunaFiltroPadraoEValoresGravados) {
    auto g = Grade();
    TGridColunas::DefinirPadrao("PRODUTOS", "CODIGO; DESCRICAO");
    TGridColunas::Aplicar(g.get(), "PRODUTOS");
    TFormColunas form(g.get(), "PRODUTOS", "CUSTO");
    // Filtering by "cod" lists labels or field names that contain it.
    form.Busca()->setText(QStringLiteral("cod"));
    ASSERT_EQ(form.Lista()->count(), 2);
    EXPECT_EQ(form.TextoSelo(), "4 de 2 colunas visíveis");
    form.Busca()->clear();
    // Hiding every column is refused.
    for (int i : {0, 1, 2}) form.Lista()->Alternar(form.Lista()->item(i));
    EXPECT_TRUE(form.Aviso().isEmpty());
    form.Lista()->Alternar(form.Lista()->item(4));
    EXPECT_EQ(form.Aviso(), "Pelo menos uma coluna precisa ficar visível.");
    EXPECT_TRUE(g->Coluna(4)->Visivel());
    EXPECT_EQ(form.Lista()->item(4)->checkState(), Qt::Checked);   // the click was undone
    EXPECT_EQ(TGridColunas::QtdVisiveis(g.get()), 1);
    // "Marcar todas" skips blocked fields; "Padrão" returns the declared default.
    form.MarcarTodas();
    EXPECT_EQ(Visiveis(*g), (QList<bool>{true, true, true, false, true}));   // CUSTO is blocked
    form.VoltarAoPadrao();
    EXPECT_EQ(Visiveis(*g), (QList<bool>{true, true, false, false, false}));
    form.reject();
    EXPECT_FALSE(Linhas(7).contains("CUSTO"));
    EXPECT_EQ(Linhas(7).value("UN"), "N");

    // 'n' hides; anything else, null included, shows.
    ExecutarScript(*m_conexao, "update GRID_COLUNA_CONFIG set VISIVEL = 'n' where CAMPO = 'CODIGO';\n"
                               "update GRID_COLUNA_CONFIG set VISIVEL = null where CAMPO = 'UN';\n");
    auto nova = Grade();
    TGridColunas::Aplicar(nova.get(), "PRODUTOS");
    EXPECT_FALSE(nova->Coluna(0)->Visivel());
    EXPECT_TRUE(nova->Coluna(2)->Visivel());
}

TEST_F(GridColunasNoBanco, FalhaNaLeituraSoRegistra) {
    ExecutarScript(*m_conexao, "drop table GRID_COLUNA_CONFIG;");
    auto g = Grade();
    TGridColunas::Aplicar(g.get(), "PRODUTOS");
    EXPECT_EQ(Visiveis(*g), (QList<bool>{true, true, true, false, true}));
    const QStringList log = LinhasDoLog("Grid");
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("AVISO")) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("config de colunas indisponivel (PRODUTOS)")) << log[0].toStdString();
    EXPECT_THROW(TGridColunas::Gravar(g.get(), "PRODUTOS", {}), std::exception);
    EXPECT_EQ(LinhasDoLog("Grid").size(), 2);
}

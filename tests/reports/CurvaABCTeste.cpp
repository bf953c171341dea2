// The ABC curve over a real database: ranking and classes, idle stock,
// suggestion, alerts, caps of the payload and the size/colour detail.
#include "reports/abc/CurvaABC.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "reports/Json.h"
#include "reports/LojaDeRelatorios.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
class CurvaABC : public ::testing::Test, public TLojaDeRelatorios {
protected:
    CurvaABC() {
        Relogio::Congelar(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
        Empresa(1, 3);
    }
    ~CurvaABC() override { Relogio::Soltar(); }
    std::unique_ptr<TCurvaABC> Calcular(TBaseABC base = TBaseABC::baFaturamento, int empresa = 0, int grupo = 0, bool soEstoque = false) {
        auto a = std::make_unique<TCurvaABC>(*c);
        TFiltrosABC f;
        f.Empresa = empresa;
        f.Ini = QDate(2026, 11, 1);
        f.Fim = QDate(2026, 11, 30);
        f.Base = base;
        f.Grupo = grupo;
        f.SoEstoque = soEstoque;
        a->Calcular(f);
        return a;
    }
    static std::string Classes(const TCurvaABC& a) {
        QString s;
        for (const TItemABC& it : a.Itens()) s += it.Descricao + ':' + it.Classe + ' ';
        return s.trimmed().toStdString();
    }
    int venda = 0;
    void Vende(int produto, const QString& total, const QString& qtd = QStringLiteral("1"), int empresa = 1) {
        ++venda;
        Venda(venda, empresa, "2026-11-10", produto, qtd, total);
    }
};

TEST_F(CurvaABC, CortesDe80E95PoemQuemOsPassaNaClasseSeguinte) {
    struct Caso { QStringList valores; const char* classes; };
    const Caso casos[] = {
        {{"500"}, "P1:A"},
        {{"850", "100", "40", "10"}, "P1:A P2:B P3:C P4:C"},
        {{"50", "40", "10"}, "P1:A P2:B P3:C"},
        {{"40", "40", "15", "5"}, "P1:A P2:A P3:B P4:C"},
    };
    for (const Caso& k : casos) {
        Sql("DELETE FROM VENDAS_DETALHE");
        Sql("DELETE FROM VENDAS_MASTER");
        Sql("DELETE FROM PRODUTO");
        for (int i = 0; i < k.valores.size(); ++i) {
            Produto(i + 1, QStringLiteral("P%1").arg(i + 1), "1");
            Vende(i + 1, k.valores[i]);
        }
        auto a = Calcular();
        EXPECT_EQ(Classes(*a), k.classes);
        EXPECT_EQ(JsonNumero(a->Itens().last().Acumulado), "100");
    }
}

TEST_F(CurvaABC, EmpateVaiPelaDescricaoEParadosPeloCapital) {
    Produto(1, "b", "1");
    Produto(2, "B", "1");
    Produto(3, "A", "1");
    Vende(1, "10");
    Vende(2, "10");
    Vende(3, "10");
    Produto(4, "Z PARADO", "2", "10");   // capital 20
    Produto(5, "Y PARADO", "5", "10");   // capital 50
    Produto(6, "X PARADO", "5", "10");
    auto a = Calcular();
    EXPECT_EQ(Classes(*a), "A:A B:A b:C X PARADO:D Y PARADO:D Z PARADO:D");
}

TEST_F(CurvaABC, DevolvidoPorInteiroEVendaComPrejuizoNaMargemSaoD) {
    Produto(1, "DEVOLVIDO", "10");
    Produto(2, "NO PREJUIZO", "50");
    Produto(3, "BOM", "1");
    Vende(1, "30", "2");
    Devolucao(1, 1, "2026-11-20", 1, "2", "30");
    Vende(2, "40");
    Vende(3, "20");
    auto fat = Calcular();
    EXPECT_EQ(Classes(*fat), "NO PREJUIZO:A BOM:C DEVOLVIDO:D");
    EXPECT_EQ(fat->Negativos(), 1);
    EXPECT_EQ(fat->Itens().last().DiasSemVenda, 0);
    EXPECT_TRUE(fat->Json().contains("negativos:1,"));
    auto mrg = Calcular(TBaseABC::baMargem);
    EXPECT_EQ(Classes(*mrg), "BOM:A DEVOLVIDO:D NO PREJUIZO:D");
    EXPECT_EQ(mrg->Negativos(), 2);
    EXPECT_TRUE(mrg->Json().contains("{t:\"alto\",f:\"negativa\",n:1,v:10}"));
}

TEST_F(CurvaABC, PeriodoSemVendaDeixaTudoComEstoqueEmD) {
    Produto(1, "PARADO HA MUITO", "3", "4");
    Produto(2, "NUNCA VENDIDO", "1", "1");
    Produto(3, "SEM ESTOQUE", "1", "0");
    Venda(1, 1, "2026-06-01", 1, "1", "10");  // 192 days before today
    auto a = Calcular();
    EXPECT_EQ(Classes(*a), "PARADO HA MUITO:D NUNCA VENDIDO:D");
    EXPECT_EQ(a->Itens()[0].DiasSemVenda, 192);
    EXPECT_EQ(a->Itens()[1].DiasSemVenda, -1);
    const QString j = a->Json();
    EXPECT_TRUE(j.contains("sku:0,semGiro:2,cap:13,capTotal:13,skuTotal:2,capParado:13,cob:-1}"));
    EXPECT_TRUE(j.contains("pareto:[]"));
    EXPECT_TRUE(j.contains("{t:\"medio\",f:\"parado\",n:2,v:13}"));
}

// Idle products over more than one batch of the read of idle products: each
// gets its own description and stock, and the days since its own last sale
// (odd codes), or none (even codes); the one sold in the period is not idle
// and is not read twice.
TEST_F(CurvaABC, DiasSemVendaDeCadaParadoAlemDeUmLote) {
    Sql("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 403) DO BEGIN "
        "INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, QTD_ATUAL, QTD_MIN, ATIVO) "
        "VALUES (:I, 1, 'PARADO ' || LPAD(:I, 4, '0'), 1, 'UN', '2020-01-01', 1, :I, 0, 'S'); "
        "IF (MOD(I, 2) = 1) THEN BEGIN "
        "INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) "
        "VALUES (:I, DATEADD(-:I DAY TO DATE '2026-10-01'), 5, 'F', 1); "
        "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, SITUACAO) VALUES (:I, :I, :I, 1, 5, 'F'); END "
        "I = I + 1; END END");
    Produto(1000, "VENDIDO", "1", "1");
    Venda(5000, 1, "2026-11-10", 1000, "1", "50");
    auto a = Calcular();
    int parados = 0, vendidos = 0;
    QSet<int> vistos;
    for (const TItemABC& it : a->Itens()) {
        EXPECT_FALSE(vistos.contains(it.Codigo)) << it.Codigo;
        vistos.insert(it.Codigo);
        if (it.Codigo == 1000) {
            ++vendidos;
            EXPECT_EQ(it.DiasSemVenda, 0);
            continue;
        }
        ++parados;
        EXPECT_EQ(it.Descricao, QStringLiteral("PARADO %1").arg(it.Codigo, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(JsonNumero(it.Estoque), QString::number(it.Codigo));
        EXPECT_EQ(it.Classe, QLatin1Char('D'));
        const int esperado = it.Codigo % 2 ? static_cast<int>(QDate(2026, 10, 1).addDays(-it.Codigo).daysTo(QDate(2026, 12, 10))) : -1;
        EXPECT_EQ(it.DiasSemVenda, esperado) << it.Codigo;
    }
    EXPECT_EQ(parados, 403);
    EXPECT_EQ(vendidos, 1);
}

TEST_F(CurvaABC, SugestaoCobreOAlvoOuONecessarioInteiroENuncaAClasseC) {
    // 60 sold in 30 days: 2 a day, a need of 60 for the 30-day target.
    Produto(1, "COBRE 10 DIAS", "2", "20");
    Produto(2, "ABAIXO DO MINIMO", "0", "70", 1, 0, "100");
    Produto(3, "CLASSE C", "1", "0");
    Vende(1, "600", "60");
    Vende(2, "150", "60");
    Vende(3, "50", "60");
    auto a = Calcular();
    ASSERT_EQ(Classes(*a), "COBRE 10 DIAS:A ABAIXO DO MINIMO:B CLASSE C:C");
    EXPECT_EQ(JsonNumero(a->Cobertura(a->Itens()[0])), "10");
    EXPECT_EQ(JsonNumero(a->Sugestao(a->Itens()[0])), "40");
    EXPECT_EQ(JsonNumero(a->Cobertura(a->Itens()[1])), "35");
    EXPECT_EQ(JsonNumero(a->Sugestao(a->Itens()[1])), "60");
    EXPECT_TRUE(a->Sugestao(a->Itens()[2]).EhZero());
    const auto linhas = a->SugestaoCompra(-1);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].Fornecedor, "Sem fornecedor no cadastro");
    EXPECT_EQ(JsonNumero(linhas[0].Total), "80");
    // Both lack a supplier: one group, one of them without a cost.
    EXPECT_TRUE(a->Json().contains("compras:[{fc:0,f:\"Sem fornecedor no cadastro do produto\",n:2,nsc:1,t:80,it:["));
}

TEST_F(CurvaABC, PayloadLimitaItensEGraficoMasTotaisUsamTudo) {
    // 1300 products sold (the value falls with the code) and 400 idle with stock.
    Sql("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1700) DO BEGIN "
        "INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, QTD_ATUAL, QTD_MIN, ATIVO) "
        "VALUES (:I, 1, 'PRODUTO ' || LPAD(:I, 4, '0'), 1, 'UN', '2020-01-01', 1, IIF(:I > 1300, 1, 0), 0, 'S'); "
        "IF (I <= 1300) THEN BEGIN "
        "INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (:I, '2026-11-10', 2000 - :I, 'F', 1); "
        "INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, SITUACAO) VALUES (:I, :I, :I, 1, 2000 - :I, 'F'); END "
        "I = I + 1; END END");
    auto a = Calcular();
    const QString j = a->Json();
    EXPECT_TRUE(j.contains("mostrados:1500,total:1700}"));
    EXPECT_TRUE(j.contains(",sku:1300,semGiro:400,"));
    const int pareto = j.indexOf("pareto:["), fim = j.indexOf("],alertas:");
    EXPECT_EQ(j.mid(pareto, fim - pareto).count("{v:"), 120);
    EXPECT_TRUE(j.contains("{i:1200,d:\"PRODUTO 1200\""));
    EXPECT_FALSE(j.contains("{i:1201,"));
    EXPECT_TRUE(j.contains("{i:1600,"));
    EXPECT_FALSE(j.contains("{i:1601,"));
}

TEST_F(CurvaABC, EmpresaGrupoEEstoqueFiltramAsFontes) {
    Sql("UPDATE OR INSERT INTO GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) VALUES (1, 2, 'BEBIDAS', 'S') MATCHING (EMPRESA, CODIGO)");
    Produto(1, "DA LOJA 1", "1", "5");
    Produto(2, "DA LOJA 2", "1", "0");
    Produto(3, "BEBIDA", "1", "0", 2);
    Vende(1, "10");
    Vende(2, "20", "1", 2);
    Vende(3, "5");
    EXPECT_EQ(Classes(*Calcular(TBaseABC::baFaturamento, 1)), "DA LOJA 1:A BEBIDA:C");
    EXPECT_EQ(Classes(*Calcular(TBaseABC::baFaturamento, 0)), "DA LOJA 2:A DA LOJA 1:B BEBIDA:C");
    auto grupo = Calcular(TBaseABC::baFaturamento, 0, 2);
    EXPECT_EQ(Classes(*grupo), "BEBIDA:A");
    EXPECT_TRUE(grupo->Json().contains("grupos:[{c:2,n:\"BEBIDAS\"}]"));
    EXPECT_EQ(Classes(*Calcular(TBaseABC::baFaturamento, 0, 0, true)), "DA LOJA 1:A");
}

TEST_F(CurvaABC, GradeMostraOVendidoDeCadaTamanhoECorNoPeriodo) {
    Produto(1, "CAMISETA", "1", "3");
    Sql("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR, QTD) VALUES (1, 1, 'P', 'AZUL', 2)");
    Sql("INSERT INTO PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR, QTD) VALUES (2, 1, 'M', 'AZUL', 1)");
    Vende(1, "30", "2");
    Sql("UPDATE VENDAS_DETALHE SET FK_GRADE = 2");
    Venda(9, 1, "2026-10-01", 1, "1", "15");  // outside the period
    Sql("UPDATE VENDAS_DETALHE SET FK_GRADE = 1 WHERE CODIGO = 9");
    auto a = Calcular();
    TConsulta g = a->CarregarGrade(1);
    ASSERT_EQ(g.Linhas(), 2);
    EXPECT_EQ(g.Campo("TAMANHO").ComoTexto(), "M");
    EXPECT_EQ(JsonNumero(g.Campo("VENDIDO").ComoDecimal()), "2");
    g.Proximo();
    EXPECT_EQ(JsonNumero(g.Campo("VENDIDO").ComoDecimal()), "0");
    EXPECT_EQ(a->CarregarGrade(99).Linhas(), 0);
}
}  // namespace

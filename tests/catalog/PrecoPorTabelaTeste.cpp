// The product against every active price table of its company, and the save
// of its own price in a table of per-product prices.
#include "BaseEstoque.h"
#include "catalog/PrecoPorTabela.h"

#include <gtest/gtest.h>

namespace {
class PrecoPorTabela : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        Produto(5, "0", "null", {"PR_VENDA=10.00"});
        Sql("update or insert into EMPRESA (CODIGO, RAZAO) values (2, 'FILIAL') matching (CODIGO)");
        Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values "
            "(1, 'ATACADO', 1, 'S', 0, 'F')");
        Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values "
            "(2, 'VIP', 1, 'S', -5, 'P')");
        Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values "
            "(3, 'ANTIGA', 1, 'N', 0, 'F')");
        Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values "
            "(4, 'DA FILIAL', 2, 'S', 0, 'F')");
        Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values "
            "(5, 'BALCAO', 1, 'S', 12.5, null)");
        // The product in the wholesale table by a factor of 0.9.
        Sql("insert into TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR, FKEMPRESA) values "
            "(70, 1, 5, 0, 0.9, 1)");
        dados->idEmpresa = 1;
    }
    QString Detalhes() {
        return Texto("select list(FK_TAB_PRECO || ':' || VALOR || ':' || FATOR, ' ') from (select * from "
                     "TABELA_PRECO_PROD_DETALHE where FK_PRODUTO = 5 order by FK_TAB_PRECO, CODIGO)");
    }
};

TEST_F(PrecoPorTabela, AsTabelasAtivasDaEmpresaComOPrecoDoProduto) {
    const QList<TPrecoPorTabela> l = PrecosPorTabela(*dados, 5);
    ASSERT_EQ(l.size(), 3);
    struct Esperado {
        const char* nome;
        int item;
        const char* valor;
        const char* como;
    } esperado[] = {{"ATACADO", 70, "9.00", "preços por produto  --  digite ao lado"},
                    {"BALCAO", 0, "0", "taxa de +12,5%  --  sem preço por produto"},
                    {"VIP", 0, "0", "taxa de -5%  --  sem preço por produto"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l[i].Nome, esperado[i].nome);
        EXPECT_EQ(l[i].Item, esperado[i].item) << esperado[i].nome;
        EXPECT_EQ(l[i].Valor, Q(esperado[i].valor)) << esperado[i].nome;
        EXPECT_EQ(l[i].PrecoLista, Q("10"));
        EXPECT_EQ(ComoATabelaFunciona(l[i]), QString::fromUtf8(esperado[i].como));
    }
    EXPECT_EQ(RecusaDePrecoNaTabela(l[0]), QString());
    EXPECT_EQ(RecusaDePrecoNaTabela(l[2]),
              QString::fromUtf8("A tabela \"VIP\" trabalha por TAXA de -5% sobre o preço de lista, então ela calcula o "
                                "preço de todo produto sozinha.\r\n\r\nPara dar um preço próprio a este produto, use uma "
                                "tabela do tipo \"preços por produto\" -- ou mude o tipo dela em Financeiro > Tabela de "
                                "Preço."));
    EXPECT_TRUE(PrecosPorTabela(*dados, 0).isEmpty());
    dados->idEmpresa = 3;
    EXPECT_TRUE(PrecosPorTabela(*dados, 5).isEmpty());
}

// A typed price replaces the factor; a cleared price takes the product out
// of the table; a price in a table the product was not in adds its row, or
// takes the row another computer added meanwhile.
TEST_F(PrecoPorTabela, GravarAlteraRetiraEInclui) {
    Sql("update TABELA_PRECO set MODO = 'F' where CODIGO = 2");
    QList<TPrecoPorTabela> l = PrecosPorTabela(*dados, 5);
    TPrecoPorTabela atacado = l[0], vip = l[2];

    atacado.Valor = Q("8.50");
    GravarPrecoPorTabela(*dados, 5, atacado);
    EXPECT_EQ(atacado.Item, 70);
    EXPECT_EQ(Detalhes(), "1:8.50:0.0000");

    atacado.Valor = Decimal();
    GravarPrecoPorTabela(*dados, 5, atacado);
    EXPECT_EQ(atacado.Item, 0);
    EXPECT_EQ(Detalhes(), "");
    // Nothing typed where there is no row: nothing written.
    GravarPrecoPorTabela(*dados, 5, atacado);
    EXPECT_EQ(Detalhes(), "");

    vip.Valor = Q("9.10");
    GravarPrecoPorTabela(*dados, 5, vip);
    EXPECT_GT(vip.Item, 0);
    EXPECT_EQ(Detalhes(), "2:9.10:0.0000");
    EXPECT_EQ(Texto(QStringLiteral("select FKEMPRESA from TABELA_PRECO_PROD_DETALHE where CODIGO = %1").arg(vip.Item)), "1");

    // The wholesale row was added by another computer after this list was read.
    Sql("insert into TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR, FKEMPRESA) values "
        "(90, 1, 5, 7, 0, 1)");
    atacado.Valor = Q("7.70");
    GravarPrecoPorTabela(*dados, 5, atacado);
    EXPECT_EQ(atacado.Item, 90);
    EXPECT_EQ(Detalhes(), "1:7.70:0.0000 2:9.10:0.0000");
}
}  // namespace

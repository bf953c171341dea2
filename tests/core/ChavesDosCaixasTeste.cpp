// Keys of the rows that tills insert at once come from generators; the other
// tables keep MAX+1 over a descending index.
#include "core/DadosDeTeste.h"
#include "core/data/NumeracaoLocal.h"

#include <gtest/gtest.h>

namespace {
class ChavesDosCaixas : public TesteComDados {};

TEST_F(ChavesDosCaixas, TabelasDosCaixasNumeramPorGerador) {
    for (const char* tabela : {"VENDAS_MASTER", "VENDAS_DETALHE", "VENDAS_FPG", "VENDAS_COMPOSICAO", "CAIXA", "CRECEBER",
                               "PESSOA_CONTA", "ACERTA_ESTOQUE", "CONTAS_MOVIMENTO", "TABELA_PRECO_PROD_DETALHE"}) {
        const QString gerador = GeradorDaChave(QLatin1String(tabela), QStringLiteral("codigo"));
        ASSERT_FALSE(gerador.isEmpty()) << tabela;
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = '%1'").arg(gerador)), "1")
            << tabela;
        const int a = dados->Numerador(QLatin1String(tabela), QStringLiteral("CODIGO"), QStringLiteral("N"));
        const int b = dados->Numerador(QLatin1String(tabela), QStringLiteral("CODIGO"), QStringLiteral("N"));
        EXPECT_EQ(b, a + 1) << tabela << ": o gerador avanca mesmo sem linha gravada (MAX+1 repetiria)";
    }
    EXPECT_TRUE(GeradorDaChave(QStringLiteral("PRODUTO"), QStringLiteral("CODIGO")).isEmpty());
    EXPECT_TRUE(GeradorDaChave(QStringLiteral("VENDAS_MASTER"), QStringLiteral("ITEM")).isEmpty());
}

TEST_F(ChavesDosCaixas, GeradorAtrasadoPulaParaDepoisDoMaior) {
    Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (150, 'F', 1)");
    const int novo = dados->Numerador(QStringLiteral("VENDAS_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    EXPECT_EQ(novo, 151);
}

TEST_F(ChavesDosCaixas, DemaisTabelasTemIndiceDescendenteNaChave) {
    auto descendente = [&](const char* tabela) {
        return Texto(QStringLiteral("select count(*) from RDB$INDICES I join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = "
                                    "I.RDB$INDEX_NAME where I.RDB$RELATION_NAME = '%1' and I.RDB$INDEX_TYPE = 1 and "
                                    "S.RDB$FIELD_NAME = 'CODIGO'")
                         .arg(QLatin1String(tabela)));
    };
    EXPECT_EQ(descendente("PROD_ULTIMOS_PRECOS"), "1");
    EXPECT_EQ(descendente("VENDAS_MASTER"), "0") << "numerada por gerador";
    Sql("insert into PROD_ULTIMOS_PRECOS (CODIGO, FKPRODUTO, ULTIMO_PRECO) values (41, 1, 2)");
    EXPECT_EQ(dados->Numerador(QStringLiteral("PROD_ULTIMOS_PRECOS"), QStringLiteral("CODIGO"), QStringLiteral("N")), 42);
}
}  // namespace

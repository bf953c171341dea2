// Manufacture from composition: the product in, the inputs out in
// proportion, the note's checks, and the deletion that gives back what the
// manufacture's journal lines moved.
#include "catalog/BaseEstoque.h"
#include "catalog/Fabricacao.h"
#include "catalog/SaldoPelaMovimentacao.h"
#include "platform/base/Relogio.h"

#include <gtest/gtest.h>
#include <map>

namespace {
// Makes product 9 from two inputs and checks balances and journal lines after the manufacture and
// after its deletion. The fixture gives 0.5 of product 1 and 2 of product 2 to each unit, with the
// clock frozen at 15 June 2026. LancarFabricacao moves the stock and writes the journal lines;
// ApagarFabricacao reads those lines back to undo it. Formula gives the balance the movements
// explain, so the tests can compare it with the stored one.
class Fabricacao : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        Produto(1, "10");                                // input A
        Produto(2, "20");                                // input B
        Produto(9, "0", "null", {"COMPOSICAO='S'", "FABRICADO='S'"});
        Sql("update PRODUTO set DESCRICAO = 'PAO CASEIRO' where CODIGO = 9");
        Componente(1, "0.5");
        Componente(2, "2");
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteEstoque::TearDown();
    }
    void Componente(int insumo, const char* qtd) {
        Sql(QStringLiteral("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE) values (9, %1, %2)")
                .arg(insumo)
                .arg(QLatin1String(qtd)));
    }
    // The same code serves the note and its only item, so each call needs a code not used before.
    // Manufactures refer to the note by its number, not by this code.
    void Nota(int codigo, int numero, const char* situacao, int produto) {
        Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, SITUACAO, FKEMPRESA) values (%1, %2, '%3', 1)")
                .arg(codigo)
                .arg(numero)
                .arg(QLatin1String(situacao)));
        Sql(QStringLiteral("insert into NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD) values (%1, %1, %2, 1)").arg(codigo).arg(produto));
    }
    QString Formula(int produto) {
        TConsulta q(dados->Conexao, SqlMovimentosProduto());
        q.Param("produto").ComoInteiro(produto);
        q.Abrir();
        return q.Vazia() ? QStringLiteral("-") : QString::number(q.Campo(1).ComoDouble());
    }
};

TEST_F(Fabricacao, TresDeMeioADoisBEApagarDevolveOMesmoDepoisDeMudarAComposicao) {
    std::map<int, double> antes;  // what the movements left unexplained before
    // The inputs start with stock that no journal line explains, 10 and 20, so the difference is
    // kept and must be the same after the manufacture.
    for (int p : {1, 2, 9}) antes[p] = RealD(p) - Formula(p).toDouble();
    // Three units take 3 x 0.5 = 1.5 of product 1 and 3 x 2 = 6 of product 2, leaving 8.5 and 14.
    // That makes three journal lines, one for the product and one for each input.
    const int codigo = LancarFabricacao(*dados, {9, {}, 0, Q("3")});
    EXPECT_EQ(RealD(1), 8.5);
    EXPECT_EQ(RealD(2), 14);
    EXPECT_EQ(RealD(9), 3);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from ACERTA_ESTOQUE where FK_FABRICA = %1 and TRANSACAO = 'PRODUTO "
                                   "FABRICADO'").arg(codigo)),
              "3");
    EXPECT_EQ(Texto("select DESCRICAO || ' ' || QUANTIDADE from PRODUTO_FABRICADOS"), "PAO CASEIRO 3.0000");
    for (int p : {1, 2, 9})
        EXPECT_EQ(RealD(p) - Formula(p).toDouble(), antes[p]) << "as linhas da fabricacao explicam o que ela moveu em " << p;
    // The composition changes before the deletion. Worked out from the new one, the deletion would
    // return 3 x 7 = 21 of product 1 and nothing of product 2.
    Sql("update PRODUTO_COMPOSICAO set QUANTIDADE = 7 where ID_PRODUTO = 1");
    Sql("delete from PRODUTO_COMPOSICAO where ID_PRODUTO = 2");
    ApagarFabricacao(*dados, codigo);
    EXPECT_EQ(RealD(1), 10) << "volta o 1,5 que saiu, nao o da composicao nova";
    EXPECT_EQ(RealD(2), 20);
    EXPECT_EQ(RealD(9), 0);
    EXPECT_EQ(Texto("select count(*) from ACERTA_ESTOQUE"), "0");
    EXPECT_EQ(Texto("select count(*) from PRODUTO_FABRICADOS"), "0");
}

// The journal keeps three decimals: a finer quantity must move the balance by
// what the journal says, or the manufacture and its deletion leave a remainder.
TEST_F(Fabricacao, QuantidadeFinaMoveOSaldoComoODiarioEApagarZera) {
    Sql("delete from PRODUTO_COMPOSICAO where ID_PRODUTO = 2");
    // Neither 1.0005 nor the input's share, 0.50025, fits in three decimals, so both have to be
    // rounded before they move the balance.
    const int codigo = LancarFabricacao(*dados, {9, {}, 0, Q("1.0005")});
    EXPECT_EQ(RealD(9), Formula(9).toDouble()) << "a movimentacao explica o saldo do fabricado";
    EXPECT_EQ(RealD(1) - Formula(1).toDouble(), 10) << "e o do insumo";
    ApagarFabricacao(*dados, codigo);
    // Compared as text with all six decimals, so that even a tiny remainder shows.
    EXPECT_EQ(Real(9).toStdString(), "0.000000");
    EXPECT_EQ(Real(1).toStdString(), "10.000000");
}

TEST_F(Fabricacao, SemComposicaoSoOProdutoEntra) {
    Sql("delete from PRODUTO_COMPOSICAO");
    LancarFabricacao(*dados, {9, {}, 0, Q("2")});
    EXPECT_EQ(RealD(9), 2);
    EXPECT_EQ(Texto("select count(*) from ACERTA_ESTOQUE"), "1");
}

// Notes 100 and 102 do contain product 9, so they are refused for their status alone; note 101 has
// an accepted status but another product.
TEST_F(Fabricacao, RecusasNadaGravam) {
    Nota(1, 100, "7", 9);   // contingency
    Nota(2, 101, "2", 1);   // transmitted, another product
    Nota(3, 102, "3", 9);   // cancelled
    struct Caso {
        TFabricacao f;
        const char* msg;
    } casos[] = {
        {{0, {}, 0, Q("1")}, "Informe o Produto!"},
        {{777, {}, 0, Q("1")}, "Informe o Produto!"},
        {{9, {}, 0, Q("0")}, "Informe a quantidade do produto!"},
        {{9, {}, 0, Q("-2")}, "Informe a quantidade do produto!"},
        {{9, {}, 555, Q("1")}, "Nota não foi localizada!"},
        {{9, {}, 101, Q("1")}, "Produto não foi localizado na nota!"},
        {{9, {}, 100, Q("1")}, "Nota não foi transmitida!"},
        {{9, {}, 102, Q("1")}, "Nota não foi transmitida!"},
    };
    for (const Caso& c : casos) {
        // The check returns the message and the launch throws for the same input, so a caller that
        // skips the check still cannot record the manufacture.
        EXPECT_EQ(ConferirFabricacao(*dados, c.f).toStdString(), c.msg);
        EXPECT_THROW(LancarFabricacao(*dados, c.f), std::exception);
    }
    EXPECT_EQ(Texto("select count(*) from PRODUTO_FABRICADOS"), "0");
    EXPECT_EQ(RealD(1), 10);
    // The counterpart of the refusals: status 2 together with the right product passes with an
    // empty message.
    Nota(4, 103, "2", 9);
    EXPECT_TRUE(ConferirFabricacao(*dados, {9, {}, 103, Q("1")}).isEmpty());
}

TEST_F(Fabricacao, ListaPorCodigoOuDescricao) {
    LancarFabricacao(*dados, {9, {}, 0, Q("1")});
    Produto(8, "0", "null", {"FABRICADO='S'"});
    LancarFabricacao(*dados, {8, {}, 0, Q("1")});
    auto contar = [&](const char* busca) {
        // The manufactures carry the frozen date, 15 June, which is also the end of the range, so
        // the last day must be included.
        auto q = ConsultaFabricacoes(*dados, QLatin1String(busca), QDate(2026, 6, 1), QDate(2026, 6, 15));
        q->Abrir();
        return q->Linhas();
    };
    EXPECT_EQ(contar(""), 2);
    EXPECT_EQ(contar("9"), 1);
    EXPECT_EQ(contar("PAO"), 1);
    // By default the text must match the start of the description, so "PAO" finds "PAO CASEIRO"
    // and "CASEIRO" does not. PESQUISA_POR_PARTE lets it match anywhere.
    EXPECT_EQ(contar("CASEIRO"), 0);
    Sql("update EMPRESA set PESQUISA_POR_PARTE = 'S' where CODIGO = 1");
    EXPECT_EQ(contar("CASEIRO"), 1);
    // Products 8 and 9 are marked as manufactured; the two inputs are not and stay out of the
    // list.
    auto produtos = ProdutosFabricados(*dados, "");
    produtos->Abrir();
    EXPECT_EQ(produtos->Linhas(), 2);
}
}  // namespace

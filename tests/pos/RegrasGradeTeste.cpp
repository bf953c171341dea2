// The size/colour picker's rules: columns, title and subtitle, height, the
// stock pill, the counter's price and total, and the choice.
#include "BaseCaixa.h"
#include "pos/RegrasGrade.h"

#include <gtest/gtest.h>

namespace {
// Dereferences the result without testing it, so the text must be a valid number with a point as
// the decimal mark.
Decimal D(const char* v) { return *Decimal::Ler(QString::fromLatin1(v)); }
// Stands in for the measuring of text at 8 per character, so the layout does not depend on the
// fonts of the machine.
int Largura(const QString& t) { return 8 * t.size(); }
// Builds a variation of product 60 with price 10. A null qtd leaves Qtd as the type creates it,
// instead of reading a number from the text.
TVariacaoGrade V(int codigo, const QString& nome, const QString& tamanho, const QString& cor, const char* qtd,
                 const QString& produto = QStringLiteral("CAMISETA")) {
    TVariacaoGrade v;
    v.Codigo = codigo;
    v.FkProduto = 60;
    v.Descricao = nome;
    v.Tamanho = tamanho;
    v.Cor = cor;
    if (qtd) v.Qtd = D(qtd);
    v.Preco = D("10");
    v.ProdutoNome = produto;
    return v;
}
}

TEST(RegrasGrade, SoTamanhosMostramTamanhoEstoqueEPreco) {
    // The variations have sizes but neither names nor colours, so the name and colour columns
    // would be blank and are hidden.
    const TLayoutGrade l = MontarLayoutGrade({V(1, "", "P", "", "2"), V(2, "", "M", "", "5")}, Largura);
    EXPECT_FALSE(l.ColunaVariacao);
    EXPECT_TRUE(l.ColunaTamanho);
    EXPECT_FALSE(l.ColunaCor);
    EXPECT_TRUE(l.ColunaEstoque);
    EXPECT_EQ(l.Titulo, "CAMISETA");
    EXPECT_EQ(l.Subtitulo, QString::fromUtf8("Cód. 60  ·  2 variações"));
    EXPECT_EQ(l.Pesos, "TAMANHO=1");
    EXPECT_EQ(l.LarguraTamanho, 90);
    // Two variations take three heights of 34, so the window is 116 + 102 + 92 = 310, well under
    // the 2000 available.
    EXPECT_EQ(AlturaJanelaGrade(2, 0, 2000), 116 + 3 * 34 + 92);
}

TEST(RegrasGrade, NomesIguaisSomemENomesSemTamanhoNemCorAparecem) {
    // The names differ only in case and count as equal. A column repeating the same name tells
    // nothing, and the size already separates the rows.
    TLayoutGrade l = MontarLayoutGrade({V(1, "Azul", "P", "", "1"), V(2, "AZUL", "M", "", "1")}, Largura);
    EXPECT_FALSE(l.ColunaVariacao);
    EXPECT_EQ(l.Titulo, "CAMISETA");
    l = MontarLayoutGrade({V(1, "Azul", "P", "", "1", ""), V(2, "AZUL", "M", "", "1", "")}, Largura);
    EXPECT_EQ(l.Titulo, "Azul") << "sem nome do produto, o nome comum";
    l = MontarLayoutGrade({V(1, "Lisa", "", "", "1"), V(2, "Lisa", "", "", "0")}, Largura);
    // The names are equal here too, but without size or colour they are all there is to show, so
    // the column stays.
    EXPECT_TRUE(l.ColunaVariacao);
    EXPECT_EQ(l.Subtitulo, QString::fromUtf8("Cód. 60  ·  2 variações  ·  1 esgotada"));
}

namespace {
// Gives the test the base with a folder, as it reads the log back.
class GradeComLog : public TesteComPasta {};
}

TEST_F(GradeComLog, LinhasSemIdentificacaoAvisamUmaVez) {
    const TLayoutGrade l = MontarLayoutGrade({V(1, "", "", "", "0"), V(2, "", "", "", "0")}, Largura);
    EXPECT_TRUE(l.ColunaVariacao);
    EXPECT_TRUE(l.SemIdentificacao);
    EXPECT_EQ(l.Subtitulo, QString::fromUtf8("Cód. 60  ·  2 variações  ·  2 esgotadas  ·  sem nome, tamanho ou cor cadastrados"));
    // Two rows lack identification, yet the warning is written once for the grid and not once per
    // row.
    EXPECT_EQ(LinhasDoLog("PDV").filter(QString::fromUtf8("grade sem identificação da variação")).size(), 1);
}

TEST(RegrasGrade, SemVariacoesNaoDeixaSelecionarESairDaZero) {
    const TLayoutGrade l = MontarLayoutGrade({}, Largura);
    EXPECT_FALSE(l.PodeSelecionar);
    EXPECT_EQ(l.Subtitulo, QString::fromUtf8("nenhuma variação cadastrada para este produto"));
    EXPECT_TRUE(l.MensagemVazia.startsWith(QString::fromUtf8("Este produto está marcado para venda por grade")));
    TEscolhaGrade escolha;
    // Choosing nothing, a null pointer, leaves the id at 0, the value that means no variation.
    escolha.Escolher(nullptr);
    EXPECT_EQ(escolha.idGrade, 0);
    const TVariacaoGrade v = V(7, "", "G", "", "1");
    escolha.Escolher(&v);
    EXPECT_EQ(escolha.idGrade, 7);
    // Leaving clears the choice made just before, so an abandoned window does not hand over
    // variation 7.
    escolha.Sair();
    EXPECT_EQ(escolha.idGrade, 0);
}

TEST(RegrasGrade, PilulaDeEstoqueEPrecoNoCaixa) {
    EXPECT_EQ(PilulaEstoque(D("2.5")).Texto, "2,5");
    // A stock of 2.5 is already low and 12 is good; zero shows a word in place of the number.
    EXPECT_EQ(PilulaEstoque(D("2.5")).Nivel, TNivelEstoque::Baixo);
    EXPECT_EQ(PilulaEstoque(D("0")).Texto, "Esgotado");
    EXPECT_EQ(PilulaEstoque(D("0")).Vermelho, 220);
    EXPECT_EQ(PilulaEstoque(D("12")).Texto, "12");
    EXPECT_EQ(PilulaEstoque(D("12")).Nivel, TNivelEstoque::Bom);
    EXPECT_EQ(PilulaEstoque(D("1234")).Texto, "1.234");
    EXPECT_EQ(PrecoDaVariacao(D("10"), "3").Total, "30,00");
    EXPECT_EQ(PrecoDaVariacao(D("1250"), "2").Preco, "1.250,00");
    EXPECT_EQ(PrecoDaVariacao(D("1250"), "2").Total, "2.500,00");
    // A quantity that is not a number counts as one, so the total equals the price.
    EXPECT_EQ(PrecoDaVariacao(D("10"), "x").Total, "10,00");
    // Forty variations would need 116 + 41 * 34 + 92 = 1602, so the height is capped at 690. With
    // just 600 available it drops to 560, which leaves 40 free.
    EXPECT_EQ(AlturaJanelaGrade(40, 0, 2000), 690);
    EXPECT_EQ(AlturaJanelaGrade(40, 0, 600), 560);
}

namespace {
class GradeNoCaixa : public TesteCaixa {};
}

TEST_F(GradeNoCaixa, VariacoesDoBancoEPrecoDaEscolhida) {
    Produto(60, "40", "10", {"GRADE='S'"});
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR, QTD, PRECO) values (602, 60, 'M', 'AZUL', 4, 45)");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR, QTD, PRECO) values (601, 60, 'G', 'AZUL', 1, 0)");
    const QVector<TVariacaoGrade> linhas = CarregarVariacoes(*dados, 60);
    ASSERT_EQ(linhas.size(), 2);
    // Variation 601 comes first although it was inserted second, so the order does not follow the
    // inserts.
    EXPECT_EQ(linhas[0].Codigo, 601);
    EXPECT_EQ(linhas[0].ProdutoNome.trimmed(), "PRODUTO 60");
    venda->VendaExiste();
    venda->Campos.Preco = "40,00";
    // Variation 601 has price 0, which counts as no price of its own, so the product's 40,00
    // stays.
    AplicarPrecoDaGrade(*venda, 601, D("2"));
    EXPECT_EQ(venda->Campos.Preco, "40,00") << "sem preco na grade, nada muda";
    // Variation 602 has a price, which replaces the product's and redoes the total: 45 * 3 = 135.
    AplicarPrecoDaGrade(*venda, 602, D("3"));
    EXPECT_EQ(venda->Campos.Preco, "45,00");
    EXPECT_EQ(venda->Campos.Total, "135,00");
}

// What the product list does besides searching: duplicating a product, the
// copy of the catalogue to another company, and the e-commerce export file.
#include "catalog/BaseEstoque.h"
#include "catalog/CadastroProduto.h"
#include "catalog/ExportacaoEcommerce.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
class AcoesLista : public TesteEstoque {};

TEST_F(AcoesLista, DuplicarCopiaSemCodigoDeBarrasNemEstoque) {
    Produto(5, "12", "3", {"CODBARRA='7891000100103'", "PR_VENDA=9.90", "REFERENCIA='5'"});
    const TProdutoEmEdicao p = DuplicarProduto(*dados, 5);
    EXPECT_TRUE(p.Novo);
    EXPECT_EQ(p.Codigo(), 6);
    EXPECT_EQ(p.Texto("DESCRICAO"), "P5");
    EXPECT_EQ(p.Valor("PR_VENDA"), Q("9.90"));
    EXPECT_EQ(p.Texto("CODBARRA"), "");
    EXPECT_EQ(p.Valor("QTD_ATUAL"), Q("0"));
    EXPECT_TRUE(p.Campos.value("QTD_FISCAL").isNull());
    EXPECT_EQ(p.Texto("REFERENCIA"), "");  // the source's own code is not its copy's reference
}

// Company 2 gets company 1's products with zero cost, price and stock; its own
// products are not copied again, and a barcode it already has is left out.
TEST_F(AcoesLista, ClonarCopiaSoAEmpresaDeOrigemSemCodigoDeBarrasRepetido) {
    Sql("update or insert into EMPRESA (CODIGO, RAZAO) values (2, 'FILIAL') matching (CODIGO)");
    Produto(1, "5", "null", {"CODBARRA='7891000100103'", "PR_VENDA=4.00", "PR_CUSTO=2.00"});
    Produto(2, "5", "null", {"CODBARRA='7891000100202'"});
    Produto(3, "5", "null", {"CODBARRA='SEM GTIN'"});
    Produto(4, "5", "null", {"CODBARRA='7891000100103'"});  // same barcode as product 1 in the source
    Produto(10, "1", "null", {"CODBARRA='7891000100202'"});
    Sql("update PRODUTO set EMPRESA = 2 where CODIGO = 10");
    EXPECT_EQ(ClonarCatalogo(*dados, 1, 2), 2);
    EXPECT_EQ(Texto("select list(DESCRICAO || '/' || CODBARRA || '/' || PR_VENDA || '/' || PR_CUSTO || '/' || "
                    "cast(QTD_ATUAL as integer), ' ') from (select * from PRODUTO where EMPRESA = 2 and CODIGO <> 10 "
                    "order by CODIGO)"),
              "P1/7891000100103/0.00/0.00/0 P3/SEM GTIN/0.00/0.00/0");
    EXPECT_EQ(Texto("select count(*) from PRODUTO where EMPRESA = 1"), "4");
    // Run again: nothing more to copy by barcode, the product without one comes again.
    EXPECT_EQ(Texto("select count(*) - count(distinct CODBARRA) from PRODUTO where EMPRESA = 2 and CODBARRA <> 'SEM GTIN'"),
              "0");
}

TEST_F(AcoesLista, ExportacaoEcommerceSoDaEmpresaComNomeDeDoisDigitos) {
    const QString pasta = QDir::tempPath() + QStringLiteral("/ecommerce_teste_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(pasta);
    Sql(QStringLiteral("update EMPRESA set PASTA_MAGENTO = '%1' where CODIGO = 1").arg(pasta));
    const QDateTime agora(QDate(2026, 1, 11), QTime(9, 5));
    // Nothing marked: no file.
    EXPECT_FALSE(ExportarEcommerce(*dados, 1, TOpcaoExportacao::Saldo, agora).Gerado);
    Produto(1, "7", "null", {"INTERNET='S'", "CODBARRA='7891000100103'", "PR_VENDA=1234.5"});
    Produto(2, "0", "null", {"INTERNET='S'", "GRADE='S'"});
    Produto(3, "9", "null", {"INTERNET='N'", "CODBARRA='7891000100301'"});
    Produto(4, "9", "null", {"INTERNET='S'", "CODBARRA='7891000100400'"});
    Sql("update PRODUTO set EMPRESA = 2 where CODIGO = 4");
    for (int i = 1; i <= 3; ++i)
        Sql(QStringLiteral("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, CODBARRAS, QTD, PRECO) values (%1, 2, "
                           "'041000000%1', %1, 2.5)").arg(i));
    const TResultadoExportacao r = ExportarEcommerce(*dados, 1, TOpcaoExportacao::Saldo, agora);
    ASSERT_TRUE(r.Gerado);
    EXPECT_EQ(r.Itens, 4);
    EXPECT_EQ(r.Arquivo, pasta + "/11010905.txt");
    EXPECT_NE(NomeDoArquivoEcommerce(pasta, QDateTime(QDate(2026, 11, 1), QTime(9, 5))), r.Arquivo);
    QFile f(r.Arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()),
              "EstoqueSimples;sku;Estoquesimples\r\n1;7891000100103;7.00\r\n1;0410000001;1.00\r\n1;0410000002;2.00\r\n"
              "1;0410000003;3.00\r\n");
    f.close();
    const TResultadoExportacao precos = ExportarEcommerce(*dados, 1, TOpcaoExportacao::Precos, agora);
    QFile g(precos.Arquivo);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(g.readAll()).split("\r\n").mid(0, 2).join('|'),
              "Produto;Preco;Precosimples|7891000100103;1234.50");
    QDir(pasta).removeRecursively();
}
}  // namespace

// The product chooser's search and its hint line.
#include "catalog/PesquisaProduto.h"
namespace {
TEST_F(AcoesLista, PesquisaDoEscolhedorDeProdutos) {
    for (int i = 1; i <= 3; ++i) Produto(i, "1", "null", {QStringLiteral("CODBARRA='78910001001%1'").arg(i)});
    Sql("update PRODUTO set ATIVO = 'N' where CODIGO = 3");
    struct Caso {
        int campo;
        const char* texto;
        bool soAtivos;
        int linhas;
        const char* dica;
    } casos[] = {
        {2, "", false, 3, "Primeiros 3 produtos. Digite para pesquisar."},
        {0, "2", false, 1, "1 produto(s)."},
        {0, "AB", false, 0, "O código aceita só números. Para procurar por texto, use Descrição."},
        {0, "-5", false, 0, "Nenhum produto encontrado."},
        {1, "7891000100", true, 2, "2 produto(s)."},
        {2, "P", false, 3, "3 produto(s)."},
        {2, "Q'", false, 0, "Nenhum produto encontrado."},
    };
    for (const Caso& c : casos) {
        TFiltroPesquisaProduto f;
        f.Campo = c.campo;
        f.Texto = QString::fromLatin1(c.texto);
        f.SoAtivos = c.soAtivos;
        TConsulta q(dados->Conexao);
        EXPECT_EQ(PesquisarProdutos(*dados, f, q), QString::fromUtf8(c.dica)) << c.texto;
        EXPECT_EQ(q.Ativa() ? q.Linhas() : 0, c.linhas) << c.texto;
    }
}
}  // namespace

// Labels queued from the list: the cash price and the installment value, and
// no division when the installments are zero.
#include "catalog/FilaEtiquetas.h"
namespace {
TEST_F(AcoesLista, EtiquetasNaFilaComParcelasEZeroParcelas) {
    FilaDeEtiquetas().Tomar();
    Produto(1, "4", "null", {"PR_VENDA=100.00", "CODBARRA='7891000100103'"});
    for (const char* desconto : {"5", "-5"}) {
        Sql(QStringLiteral("update EMPRESA set DESC_AVISTA_ETIQUETAS = %1 where CODIGO = 1").arg(desconto));
        EXPECT_EQ(EnfileirarEtiquetasDoProduto(*dados, 1, 3, 2), QString());
        const QList<TLinhaEtiqueta> linhas = FilaDeEtiquetas().Tomar();
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas[0].PrecoVista, Q("95"));
        EXPECT_EQ(linhas[0].ValorParcela, Q("33.333"));
        EXPECT_EQ(linhas[1].CodBarra, "7891000100103");
    }
    EXPECT_EQ(EnfileirarEtiquetasDoProduto(*dados, 1, 0, 1), QString());
    EXPECT_EQ(FilaDeEtiquetas().Tomar().value(0).ValorParcela, Q("0"));
    EXPECT_EQ(EnfileirarEtiquetasDoProduto(*dados, 1, 2, 0), QString());
    EXPECT_EQ(FilaDeEtiquetas().Tamanho(), 0);
    EXPECT_EQ(EnfileirarEtiquetasDoProduto(*dados, 1, 2, 10000), "Quantidade Invalida !");
    EXPECT_EQ(EnfileirarEtiquetasDoProduto(*dados, 1, 100, 1), "Parcela Invalida!");
    EXPECT_EQ(FilaDeEtiquetas().Tamanho(), 0);
}
}  // namespace

// Duplicate checks and the guarded deletion of a product on a migrated database.
#include "catalog/ProdutoRepository.h"
#include "core/DadosDeTeste.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

namespace {

// Runs product deletion and the duplicate checks against a real test database, so foreign keys and
// row locks take part in the outcome. A deletion is given the code and the description the user
// saw, and it either removes the product with its price history and stock adjustments or leaves
// all of them in place. The tests create a product with that history, attempt the deletion and
// then count the rows that remain.
class ProdutoRepositoryTeste : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        // The products below belong to company 1. Matching on CODIGO makes this work whether or
        // not the migrated database already has that company.
        Sql("update or insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA TESTE') matching (CODIGO)");
    }
    // A null QString for the description is written as SQL NULL, while an empty one would become
    // an empty text.
    void Produto(int codigo, const QString& descricao, const QString& codBarra = QStringLiteral("SEM GTIN")) {
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, CODBARRA, GRUPO, DT_CADASTRO) "
                           "values (%1, 1, %2, '%3', 1, '2020-01-01')")
                .arg(codigo)
                .arg(descricao.isNull() ? QStringLiteral("null") : "'" + descricao + "'", codBarra));
    }
    // Three previous prices and two stock adjustments.
    void Historico(int codigo) {
        // Codes are the product code times ten plus i, so product 10 gets 101 to 103 and product
        // 11 gets 111 to 113, without clashes between products. The two counts differ on purpose:
        // swapped counters would show up in the results.
        for (int i = 1; i <= 3; ++i)
            Sql(QStringLiteral("insert into PROD_ULTIMOS_PRECOS (CODIGO, FKPRODUTO) values (%1, %2)").arg(codigo * 10 + i).arg(codigo));
        for (int i = 1; i <= 2; ++i)
            Sql(QStringLiteral("insert into ACERTA_ESTOQUE (CODIGO, FKPRODUTO) values (%1, %2)").arg(codigo * 10 + i).arg(codigo));
    }
    // Table and column names go into the text of the query, since SQL parameters can only stand
    // for values.
    int Conta(const QString& tabela, const QString& coluna, int codigo) {
        return Valor(QStringLiteral("select count(*) from %1 where %2 = %3").arg(tabela, coluna).arg(codigo)).toInt();
    }
    bool Existe(int codigo) { return Conta(QStringLiteral("PRODUTO"), QStringLiteral("CODIGO"), codigo) == 1; }
};

// A successful deletion leaves both the notice and the error empty; the screen learns the outcome
// from Apagado.
TEST_F(ProdutoRepositoryTeste, ApagaComHistoricoEAjustesENomeiaAsContasNoLog) {
    Produto(10, QStringLiteral("CANETA AZUL"));
    Historico(10);
    const TDesfechoExclusao d = ExcluirProdutoDoCadastro(dados->Conexao, 10, QStringLiteral("CANETA AZUL"));
    EXPECT_TRUE(d.Apagado);
    EXPECT_TRUE(d.Aviso.isEmpty());
    EXPECT_TRUE(d.Erro.isEmpty());
    EXPECT_FALSE(Existe(10));
    EXPECT_EQ(Conta("PROD_ULTIMOS_PRECOS", "FKPRODUTO", 10), 0);
    EXPECT_EQ(Conta("ACERTA_ESTOQUE", "FKPRODUTO", 10), 0);
    const QString log = LinhasDoLog(QStringLiteral("Produtos")).join('\n');
    // The counts in the log are the remaining trace of the history rows, which are gone from the
    // database by now.
    EXPECT_TRUE(log.contains(QStringLiteral("10 | historico de preco 3 | ajustes de estoque 2"))) << qPrintable(log);
}

// Calls the deletion one level below the one that writes the messages, where the outcome is a
// number, 0 for deleted, and the row counts come back in the result.
TEST_F(ProdutoRepositoryTeste, ContaAsLinhasApagadas) {
    Produto(11, QStringLiteral("LAPIS"));
    Historico(11);
    TResultadoExclusao r;
    ApagarProduto(dados->Conexao, 11, QStringLiteral("LAPIS"), r);
    EXPECT_EQ(r.Situacao, 0);
    EXPECT_EQ(r.HistoricoPrecos, 3);
    EXPECT_EQ(r.AjustesEstoque, 2);
}

// A product held by a document stays whole, and the user reads which document holds it.
struct CasoRecusa {
    // Also becomes the last part of the test's name, where GoogleTest accepts only letters, digits
    // and underscores, hence "tabela_preco".
    const char* nome;
    const char* preparo;  // %1 = the product code
    // Goes in the middle of the notice, after the colon. It holds accented letters and is
    // therefore read as UTF-8.
    const char* motivo;
};

// Joins the database fixture with the parameter interface, so that one test body runs once for
// each kind of document.
class RecusaPorMovimento : public ProdutoRepositoryTeste, public ::testing::WithParamInterface<CasoRecusa> {};

// The product is given history as well as a document. If the history were deleted first and the
// refusal came afterwards without undoing it, the counts at the end would no longer be 3 and 2.
TEST_P(RecusaPorMovimento, NadaSaiEOMotivoENomeado) {
    const CasoRecusa& caso = GetParam();
    Produto(20, QStringLiteral("ARROZ 5KG"));
    Historico(20);
    // Each preparation runs as one statement. The price table case needs a parent row first, so it
    // wraps its two inserts in an execute block.
    Sql(QString::fromLatin1(caso.preparo).arg(20));
    const TDesfechoExclusao d = ExcluirProdutoDoCadastro(dados->Conexao, 20, QStringLiteral("ARROZ 5KG"));
    EXPECT_FALSE(d.Apagado);
    // A refusal is an expected outcome and arrives as a notice; Erro has to stay empty.
    EXPECT_TRUE(d.Erro.isEmpty()) << qPrintable(d.Erro);
    EXPECT_EQ(d.Aviso, QStringLiteral("O produto 20 não pode ser excluído: %1.\r\n"
                                      "Nada foi apagado. Para tirá-lo da lista de produtos ativos, "
                                      "desmarque Ativo no cadastro dele.")
                           .arg(QString::fromUtf8(caso.motivo)));
    EXPECT_TRUE(Existe(20));
    EXPECT_EQ(Conta("PROD_ULTIMOS_PRECOS", "FKPRODUTO", 20), 3);
    EXPECT_EQ(Conta("ACERTA_ESTOQUE", "FKPRODUTO", 20), 2);
}

// Each case becomes a test of its own, such as
// Documentos/RecusaPorMovimento.NadaSaiEOMotivoENomeado/venda. To cover another kind of document,
// add the insert that ties it to the product and the reason the user should read.
INSTANTIATE_TEST_SUITE_P(
    Documentos, RecusaPorMovimento,
    ::testing::Values(
        CasoRecusa{"venda", "insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO) values (1, 1, %1)",
                   "ele tem venda registrada"},
        CasoRecusa{"nfe", "insert into NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO) values (1, 1, %1)", "ele está em NF-e"},
        CasoRecusa{"nfce", "insert into NFCE_DETALHE (CODIGO, ID_PRODUTO) values (1, %1)", "ele está em NFC-e"},
        CasoRecusa{"compra",
                   "insert into COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, CFOP, FK_PRODUTO, CST_ICM) "
                   "values (1, 1, 1, 1, '1102', %1, '000')",
                   "ele tem compra registrada"},
        CasoRecusa{"os", "insert into OS_DETALHE (CODIGO, FK_PRODUTO) values (1, %1)", "ele está em ordem de serviço"},
        CasoRecusa{"tabela_preco",
                   "execute block as begin "
                   "insert into TABELA_PRECO (CODIGO) values (1); "
                   "insert into TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO) values (1, 1, %1); end",
                   "ele tem preço em tabela de preço (aba Tab. Preço do cadastro)"}),
    [](const ::testing::TestParamInfo<CasoRecusa>& i) { return std::string(i.param.nome); });

// Product 30 was never inserted, which looks the same to the deletion as one that another terminal
// has just removed.
TEST_F(ProdutoRepositoryTeste, OutroTerminalJaApagou) {
    const TDesfechoExclusao d = ExcluirProdutoDoCadastro(dados->Conexao, 30, QStringLiteral("SUMIU"));
    EXPECT_FALSE(d.Apagado);
    EXPECT_EQ(d.Aviso, QStringLiteral("O produto 30 já tinha sido excluído em outro terminal."));
}

TEST_F(ProdutoRepositoryTeste, RenomeadoDepoisQueAListaAbriuFica) {
    Produto(31, QStringLiteral("FEIJAO NOVO"));
    Historico(31);
    // The description is the one the list showed when it opened, while the database now holds
    // FEIJAO NOVO. The mismatch stops the deletion, so a user cannot remove a product that is no
    // longer the one they chose.
    const TDesfechoExclusao d = ExcluirProdutoDoCadastro(dados->Conexao, 31, QStringLiteral("FEIJAO"));
    EXPECT_FALSE(d.Apagado);
    EXPECT_TRUE(d.Aviso.startsWith(QStringLiteral("O produto 31 foi alterado em outro terminal depois que a lista abriu.")));
    EXPECT_TRUE(Existe(31));
    EXPECT_EQ(Conta("PROD_ULTIMOS_PRECOS", "FKPRODUTO", 31), 3);
}

// Another terminal holds the product row (a sale moving its stock, not yet
// committed): the deletion says so at once and takes nothing.
TEST_F(ProdutoRepositoryTeste, LinhaPresaEmOutroTerminalERecusadaSemEsperar) {
    Produto(33, QStringLiteral("OLEO"));
    Historico(33);
    // The lock has to belong to another connection, as it would with a second terminal.
    auto outro = banco->Conectar();
    TTransacao tr(*outro);
    tr.Iniciar();
    // An update that is not yet committed holds the row until its transaction ends.
    TConsulta(*outro, QStringLiteral("update PRODUTO set QTD_ATUAL = 5 where CODIGO = 33"), &tr).Executar();
    // The lock is released only by the rollback on the next line, in this same thread. A deletion
    // that waited for it without a limit would never return and the test would hang.
    const TDesfechoExclusao d = ExcluirProdutoDoCadastro(dados->Conexao, 33, QStringLiteral("OLEO"));
    tr.Rollback();
    EXPECT_FALSE(d.Apagado);
    EXPECT_EQ(d.Aviso, QStringLiteral("Outro terminal está usando o produto 33 neste momento.\r\n"
                                      "Nada foi apagado: tente de novo em instantes."));
    EXPECT_TRUE(Existe(33));
    EXPECT_EQ(Conta("ACERTA_ESTOQUE", "FKPRODUTO", 33), 2);
}

TEST_F(ProdutoRepositoryTeste, ConflitosDeCodigoDeBarrasEDescricao) {
    Produto(40, QStringLiteral("SABAO"), QStringLiteral("7891000100103"));
    Produto(41, QStringLiteral("sabao"), QStringLiteral("7891000100110"));
    struct {
        const char* codBarra;
        // The code of the product being edited, which is left out of the search; "0" stands for a
        // new product that has no code yet.
        const char* proprio;
        bool existe;
        const char* codigo;
    } casos[] = {
        {"7891000100103", "40", false, ""},    // only the product itself carries it
        {"7891000100103", "0", true, "40"},    // a new product
        {"7891000100103", "41", true, "40"},
        {" 7891000100103", "0", false, ""},    // exact text, no trimming
        {"7891000100999", "0", false, ""},
    };
    for (const auto& c : casos) {
        // A new result for each case, so that a conflict found earlier cannot pass for one found
        // now.
        TProdutoConflito k;
        ConflitoCodBarra(dados->Conexao, QString::fromLatin1(c.codBarra), QString::fromLatin1(c.proprio), k);
        EXPECT_EQ(k.Existe, c.existe) << c.codBarra << " / " << c.proprio;
        EXPECT_EQ(k.Codigo, QString::fromLatin1(c.codigo)) << c.codBarra << " / " << c.proprio;
    }
    TProdutoConflito k;
    // Product 41 is asking, so the conflict is product 40, whose description is the same text.
    ConflitoDescricao(dados->Conexao, QStringLiteral("SABAO"), QStringLiteral("41"), k);
    EXPECT_TRUE(k.Existe);
    EXPECT_EQ(k.Descricao, QStringLiteral("SABAO"));
    // The result still holds the conflict from the call above, so this also checks that a search
    // without a match sets Existe back to false.
    ConflitoDescricao(dados->Conexao, QStringLiteral("SABAO"), QStringLiteral("40"), k);
    EXPECT_FALSE(k.Existe);  // no case folding: "sabao" is another text
}

TEST(TabelaDaViolacao, LeOTextoEntreAsAspas) {
    // The constraint name comes first and is quoted too, so the table has to be taken from the
    // quotes that follow "on table" and not from the first pair.
    EXPECT_EQ(TabelaDaViolacao(QStringLiteral("violation of FOREIGN KEY constraint \"FK_X\" on table \"VENDAS_DETALHE\"\n"
                                              "-Foreign key references are present for the record")),
              QStringLiteral("VENDAS_DETALHE"));
    EXPECT_EQ(TabelaDaViolacao(QStringLiteral("on table \"\"")), QString());
    EXPECT_EQ(TabelaDaViolacao(QStringLiteral("lock conflict")), QString());
    // A table without a reason of its own, and a message from which no table could be read, both
    // fall back to the same general sentence, so the user gets a reason in either case.
    EXPECT_EQ(MotivoDaRecusa(QStringLiteral("PRODUTO_XYZ")), QStringLiteral("ele tem movimentação ou cadastro ligado a ele"));
    EXPECT_EQ(MotivoDaRecusa(QString()), QStringLiteral("ele tem movimentação ou cadastro ligado a ele"));
}

}  // namespace

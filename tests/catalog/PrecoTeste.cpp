// The price in force, the customer's price table, re-pricing a sale, and the
// sale price from cost and margin.
#include "catalog/BaseEstoque.h"
#include "catalog/CadastroProduto.h"
#include "catalog/PrecificadorProduto.h"
#include "catalog/PrecoVenda.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "platform/db/Transacao.h"

#include <functional>

#include <gtest/gtest.h>

namespace {
// The text has to be a valid number, because the result of Ler is dereferenced without a check.
// The number of decimals in the literal is kept, so D("10") and D("10.00") give different texts in
// ParaTexto.
Decimal D(const char* v) { return *Decimal::Ler(QString::fromLatin1(v)); }

// Percentages are whole numbers, not fractions: 10.00 plus 10 % is 11.00, and 11.00 with a margin
// of 50 is 16.50. A zero base has no percentage to compute and yields 0.00 instead of dividing by
// zero, and a price below cost gives a margin of 0.00, not a negative one.
TEST(Precificador, CustoEMargem) {
    EXPECT_EQ(AplicarPercentual(D("10.00"), D("10")).ParaTexto(), "11.00");
    EXPECT_EQ(PrecoPelaMargem(D("11.00"), D("50")).ParaTexto(), "16.50");
    EXPECT_EQ(PercentualSobre(D("10.00"), D("12.00")).ParaTexto(), "20.00");
    EXPECT_EQ(PercentualSobre(D("0"), D("12.00")).ParaTexto(), "0.00");
    EXPECT_EQ(MargemDoPreco(D("11.00"), D("9.00")).ParaTexto(), "0.00") << "preco abaixo do custo";
    EXPECT_EQ(MargemDoPreco(D("0"), D("9.00")).ParaTexto(), "0.00");
    // 0.25 less half is exactly 0.125, a tie at two decimals. Rounding half to even or truncating
    // would both give 0.12, so this value tells the rounding rules apart.
    EXPECT_EQ(AplicarPercentual(D("0.25"), D("-50")).ParaTexto(), "0.13") << "0,125 arredonda para longe do zero";
}

// Fixture for prices that depend on the day and on the customer. It freezes the clock, makes
// company 1 use price tables and registers three customers: 11 on table 1, 12 on table 2 and 13 on
// none. The tests pick the rule they exercise by the customer code they pass.
class Preco : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        // The promotion dates in the tests are built around this day, so they hold whatever day
        // the suite runs.
        Relogio::Congelar(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        // The price tables are kept in a cache that outlives a single test. It is emptied here and
        // in TearDown so that no test answers from the tables of another one.
        LimparCacheTabelaPreco();
        Sql("update EMPRESA set TABELA_PRECO = 'S' where CODIGO = 1");
        // Mode P applies one rate to the list price for the whole table: -10 turns 100.00 into
        // 90.00.
        Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values (1, 'MENOS 10', 1, 'S', -10, 'P')");
        // Mode F takes the price from a detail row for the product, so the table's own rate stays
        // at 0 and a product without a row gets no table price.
        Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values (2, 'POR PRODUTO', 1, 'S', 0, 'F')");
        Pessoa(11, "1");
        Pessoa(12, "2");
        Pessoa(13, "null");
    }
    // The cache and the clock are process-wide state, so they are put back before the base fixture
    // takes down its own.
    void TearDown() override {
        LimparCacheTabelaPreco();
        Relogio::Soltar();
        TesteEstoque::TearDown();
    }
    // The table goes into the SQL as raw text, not as a quoted value, which is why passing "null"
    // stores a real NULL and leaves the customer without a table.
    void Pessoa(int codigo, const char* tabela) {
        Sql(QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, FANTASIA, ENDERECO, NUMERO, BAIRRO, "
                           "CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, "
                           "TABELA_PRECO_PESSOA) values (1, %1, 'FISICA', '', '', 'CLIENTE %1', 'RUA', '1', 'CENTRO', "
                           "1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S', %2)")
                .arg(codigo)
                .arg(QLatin1String(tabela)));
    }
    // Returns the price that PrecoDoCliente wrote and, when achou is given, whether a table
    // decided it. Both are needed because a customer without a table still gets the list price
    // back, so the price alone does not tell the two cases apart.
    Decimal DoCliente(int cliente, int produto, const char* lista, bool* achou = nullptr) {
        Decimal preco;
        const bool a = PrecoDoCliente(*dados, cliente, produto, D(lista), preco);
        if (achou) *achou = a;
        return preco;
    }
};

TEST_F(Preco, TabelaDoCliente) {
    Produto(1, "0");
    Produto(2, "0");
    Produto(3, "0");
    // With VALOR at 0 the factor decides: 10.00 times 1.5 is 15.00.
    Sql("insert into TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR) values (1, 2, 1, 0, 1.5)");
    // A filled VALOR wins over the factor: the answer is 12.00, where the factor of 2 would have
    // given 20.00.
    Sql("insert into TABELA_PRECO_PROD_DETALHE (CODIGO, FK_TAB_PRECO, FK_PRODUTO, VALOR, FATOR) values (2, 2, 2, 12, 2)");
    bool achou = false;
    EXPECT_EQ(DoCliente(11, 1, "100.00", &achou).ParaTexto(), "90.00");
    EXPECT_TRUE(achou);
    EXPECT_EQ(DoCliente(12, 1, "10.00", &achou).ParaTexto(), "15.00");
    EXPECT_EQ(DoCliente(12, 2, "10.00", &achou).ParaTexto(), "12.00");
    EXPECT_EQ(DoCliente(12, 3, "10.00", &achou).ParaTexto(), "10.00");
    EXPECT_FALSE(achou) << "produto fora da tabela fica no preco normal";
    EXPECT_EQ(DoCliente(13, 1, "10.00", &achou).ParaTexto(), "10.00");
    EXPECT_FALSE(achou);

    // A rate of -100 would take 100.00 down to zero. Such a table counts as not found and leaves a
    // line in the log, so an item is not sold for nothing because of a mistyped rate.
    Sql("update TABELA_PRECO set ACRESCIMO = -100 where CODIGO = 1");
    // The rate was changed by plain SQL, which the cache knows nothing about, so it has to be
    // emptied before the new rate is asked for.
    LimparCacheTabelaPreco();
    DoCliente(11, 1, "100.00", &achou);
    EXPECT_FALSE(achou) << "taxa que zera o preco e ignorada";
    EXPECT_TRUE(LinhasDoLog("TabelaPreco").join('\n').contains("taxa da tabela zeraria o preco - ignorada"));

    Sql("update EMPRESA set TABELA_PRECO = 'N' where CODIGO = 1");
    LimparCacheTabelaPreco();
    // Customer 12 still points to table 2, but the company's switch comes first and 0 stands for
    // no table.
    EXPECT_EQ(TabelaPrecoDoCliente(*dados, 12), 0) << "empresa que nao usa tabela";
}

// Pins the order in which the rules apply. A running promotion comes first, then the wholesale
// price from its quantity on, then the list price. Both limits are inclusive: 6 units reach a
// threshold of 6, and a promotion that ends today still runs today.
TEST_F(Preco, PrecoVigente) {
    const QDate hoje(2026, 6, 15), ontem = hoje.addDays(-1), amanha = hoje.addDays(1);
    struct Caso {
        const char* nome;
        // A promotional price of 0 means none was set. With dates that run but both prices at 0,
        // even 9 units pay the list price of 10 and not the wholesale price of 8.
        const char *lista, *atacado, *qtdAtacado, *promoVarejo, *promoAtacado;
        // An empty date is a null QDate, and the two ends are not treated alike: without an end
        // there is no promotion, while without a start it is already running as long as the end
        // has not passed.
        QDate inicio, fim;
        const char *qtd, *esperado;
    } casos[] = {
        {"lista", "10", "8", "6", "0", "0", {}, {}, "1", "10"},
        {"exatamente na faixa de atacado", "10", "8", "6", "0", "0", {}, {}, "6", "8"},
        {"promocao de ontem a hoje", "10", "8", "6", "9", "7", ontem, hoje, "1", "9"},
        {"promocao no atacado", "10", "8", "6", "9", "7", ontem, hoje, "6", "7"},
        {"promocao que acabou ontem", "10", "8", "6", "9", "7", ontem.addDays(-3), ontem, "1", "10"},
        {"promocao sem precos ignora o atacado", "10", "8", "6", "0", "0", ontem, amanha, "9", "10"},
        {"sem data de fim nao ha promocao", "10", "8", "6", "9", "7", ontem, {}, "1", "10"},
        {"sem inicio com fim futuro vale", "10", "8", "6", "9", "7", {}, amanha, "1", "9"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PrecoVigente(D(c.lista), D(c.atacado), D(c.qtdAtacado), D(c.promoVarejo), D(c.promoAtacado), c.inicio,
                               c.fim, D(c.qtd)),
                  D(c.esperado))
            << c.nome;
}

// Re-pricing has to be repeatable, because the customer of an open sale may be set more than once.
// The rate is applied to PR_VENDA, the line's list price, and not to PRECO, which the first pass
// has already lowered.
TEST_F(Preco, ReprecificarDuasVezesNaoMudaNada) {
    Produto(1, "0");
    Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, DESCONTO, ACRESCIMO) values (80, 'A', 1, 1, 0)");
    // The line is 3 x 100 = 300 less its own discount of 2, hence 298.
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, PRECO, PR_VENDA, VDESCONTO, VALOR_ITEM, TOTAL) "
        "values (1, 80, 1, 3, 100, 100, 2, 300, 298)");
    EXPECT_EQ(ReprecificarVendaPeloCliente(*dados, 80, 11, nullptr), 1);
    // The line discount is an amount and survives the new price: 3 x 90 = 270, less 2 is 268.
    EXPECT_EQ(Texto("select PRECO || '|' || VALOR_ITEM || '|' || TOTAL from VENDAS_DETALHE"), "90.00|270.00|268.00");
    // SUBTOTAL adds up VALOR_ITEM, and TOTAL takes off the sale's own discount of 1: 270 - 1 =
    // 269.
    EXPECT_EQ(Texto("select SUBTOTAL || '|' || TOTAL from VENDAS_MASTER"), "270.00|269.00");
    // The return value counts the lines whose price changed. Had the second pass started from
    // PRECO, it would have returned 1 and left 81.00.
    EXPECT_EQ(ReprecificarVendaPeloCliente(*dados, 80, 11, nullptr), 0) << "a tabela se aplica ao preco de lista da linha";
    EXPECT_EQ(Texto("select PRECO from VENDAS_DETALHE"), "90.00");
}

// The wholesale threshold is checked against the sum of the product's lines in the sale, not line
// by line, and it works both ways: every line goes down when the sum reaches it and back up when
// it falls short.
TEST_F(Preco, FaixaDeAtacadoVoltaQuandoAQuantidadeCai) {
    Produto(5, "0", "null", {"PR_VENDA=10", "PRECO_ATACADO=8", "QTD_ATACADO=6"});
    Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (81, 'A', 1)");
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, PRECO) values (1, 81, 5, 4, 10)");
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, PRECO) values (2, 81, 5, 2, 10)");
    // Neither line reaches 6 alone, but 4 + 2 does, so both change. Customer 13 has no price table
    // that could interfere.
    EXPECT_EQ(ReconferirFaixaAtacado(*dados, 81, 5, 13, "PDV", nullptr), 2);
    EXPECT_EQ(Texto("select list(PRECO, ',') from VENDAS_DETALHE"), "8.00,8.00");
    Sql("update VENDAS_DETALHE set QTD = 1 where CODIGO = 2");
    // The sum is now 4 + 1 = 5, and the untouched line of 4 has to return to 10.00 as well.
    EXPECT_EQ(ReconferirFaixaAtacado(*dados, 81, 5, 13, "PDV", nullptr), 2);
    EXPECT_EQ(Texto("select list(PRECO, ',') from VENDAS_DETALHE"), "10.00,10.00");
    Sql("update PRODUTO set PREFIXO_BALANCA = '2' where CODIGO = 5");
    Sql("update VENDAS_DETALHE set QTD = 9 where CODIGO = 2");
    // The sum is 4 + 9 = 13, well past the threshold, and still no line changes once the product
    // has a scale prefix.
    EXPECT_EQ(ReconferirFaixaAtacado(*dados, 81, 5, 13, "PDV", nullptr), 0) << "produto de balanca nao tem faixa";
}

// What is committed, read in a transaction of its own.
QString Confirmado(TDados& d, const QString& sql) {
    TTransacao tr(d.Conexao, TOpcoesTransacao::Leitura());
    TConsulta q(d.Conexao, sql, &tr);
    q.Abrir();
    // A query without rows gives an empty text. The trim removes padding, so that the result can
    // be compared with a plain literal.
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

// The till's transaction holds a line it has not committed yet: the
// re-pricing named with that transaction sees the line, prices it inside it
// and commits nothing; the till's own rollback takes the line and the new
// price away together.
TEST_F(Preco, ReprecificacoesEntramNaTransacaoDoCaixa) {
    Produto(5, "0", "null", {"PR_VENDA=10", "PRECO_ATACADO=8", "QTD_ATACADO=6"});
    // This sale and its line of 4 units are committed before the rounds begin, and both rounds
    // start from them.
    Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (82, 'A', 1)");
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, PRECO, PR_VENDA, VALOR_ITEM, TOTAL) "
        "values (1, 82, 5, 4, 10, 10, 40, 40)");
    struct Caso {
        const char* nome;
        // Takes the till's transaction as an argument, since each round opens a new one and the
        // lambda cannot capture it beforehand.
        std::function<int(TTransacao&)> reprecificar;
        // The prices seen from inside the transaction, in line order. The customer's table takes
        // 10 % off the list price of 10, giving 9.00, even though the quantity would reach the
        // wholesale price of 8.00.
        const char* precosDentro;
    } casos[] = {
        {"tabela do cliente", [&](TTransacao& t) { return ReprecificarVendaPeloCliente(*dados, 82, 11, &t); }, "9.00,9.00"},
        {"faixa de atacado", [&](TTransacao& t) { return ReconferirFaixaAtacado(*dados, 82, 5, 13, "PDV", &t); },
         "8.00,8.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparCacheTabelaPreco();
        TTransacao caixa(dados->Conexao);
        caixa.Iniciar();
        // Naming &caixa keeps this second line of 2 units pending in the till's transaction,
        // invisible to other transactions.
        TConsulta(dados->Conexao,
                  "insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, PRECO, PR_VENDA, VALOR_ITEM, TOTAL) "
                  "values (2, 82, 5, 2, 10, 10, 20, 20)",
                  &caixa)
            .Executar();
        // Seeing the pending line is what makes the wholesale case work: 4 + 2 reaches the
        // threshold of 6, while the committed 4 units alone would leave the price as it was and
        // return 0.
        EXPECT_EQ(c.reprecificar(caixa), 2) << "a linha ainda nao confirmada do caixa conta";
        ASSERT_TRUE(caixa.Ativa()) << "quem confirma e o caixa";
        // The inner query sorts by CODIGO because list() by itself promises no order.
        TConsulta dentro(dados->Conexao, "select list(PRECO, ',') from (select PRECO from VENDAS_DETALHE where FKVENDA = 82 "
                                         "order by CODIGO)",
                         &caixa);
        dentro.Abrir();
        EXPECT_EQ(dentro.Campo(0).ComoTexto(), c.precosDentro);
        // The cursor lives in the till's transaction, so it is closed before that transaction
        // ends.
        dentro.Fechar();
        // Seen from outside there is still one line at the old price: neither the new line nor the
        // new prices have been committed.
        EXPECT_EQ(Confirmado(*dados, "select list(PRECO, ',') from VENDAS_DETALHE where FKVENDA = 82"), "10.00");
        caixa.Rollback();
        // Exactly one line at 10.00 is left, which is also the state the next round relies on.
        EXPECT_EQ(Confirmado(*dados, "select count(*) || '|' || list(PRECO) from VENDAS_DETALHE where FKVENDA = 82"),
                  "1|10.00");
    }
}

// Named with no transaction, each re-pricing is a unit of work of its own:
// committed at once, and another window's work pending on the shared
// connection is neither committed with it nor lost.
TEST_F(Preco, ReprecificacoesSemTransacaoNaoEntramNaPendenteDeOutraJanela) {
    Produto(5, "0", "null", {"PR_VENDA=10", "PRECO_ATACADO=8", "QTD_ATACADO=6"});
    Produto(6, "0");
    Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (83, 'A', 1)");
    // Six units on one line reach the threshold without help from another line, so one changed
    // line is expected.
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, PRECO, PR_VENDA, VALOR_ITEM, TOTAL) "
        "values (1, 83, 5, 6, 10, 10, 60, 60)");
    struct Caso {
        const char* nome;
        std::function<int()> reprecificar;
        const char* preco;
    } casos[] = {
        {"faixa de atacado", [&] { return ReconferirFaixaAtacado(*dados, 83, 5, 13, "PDV", nullptr); }, "8.00"},
        {"tabela do cliente", [&] { return ReprecificarVendaPeloCliente(*dados, 83, 11, nullptr); }, "9.00"},
    };
    // Numbers the rounds so that each pending description is a text of its own and cannot be
    // mistaken for one left by the round before.
    int rodada = 0;
    // The second round starts from the 8.00 committed by the first and still arrives at 9.00,
    // because the 10 % comes off the list price of 10. Taken off 8.00 it would be 7.20.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pendente = QStringLiteral("PENDENTE %1").arg(++rodada);
        dados->Transacao.Iniciar();
        // No transaction is named here, so the update joins the connection's shared one. It plays
        // the part of the other window's unfinished work.
        TConsulta(dados->Conexao, QStringLiteral("update PRODUTO set DESCRICAO = '%1' where CODIGO = 6").arg(pendente)).Executar();
        EXPECT_EQ(c.reprecificar(), 1);
        EXPECT_EQ(Confirmado(*dados, "select PRECO from VENDAS_DETALHE where CODIGO = 1"), c.preco);
        // A re-pricing that committed or rolled back the shared transaction would have ended it,
        // and the reads below depend on it being open.
        ASSERT_TRUE(dados->Transacao.Ativa());
        TConsulta daOutra(dados->Conexao, "select DESCRICAO from PRODUTO where CODIGO = 6", &dados->Transacao);
        daOutra.Abrir();
        EXPECT_EQ(daOutra.Campo(0).ComoTexto().trimmed(), pendente) << "a outra janela perdeu o que fez";
        daOutra.Fechar();
        dados->Transacao.Rollback();
        // Rolling back the other window's work must not take the new price with it, which proves
        // that the price was committed separately.
        EXPECT_EQ(Confirmado(*dados, "select PRECO from VENDAS_DETALHE where CODIGO = 1"), c.preco);
        EXPECT_NE(Confirmado(*dados, "select DESCRICAO from PRODUTO where CODIGO = 6"), pendente);
    }
}
}  // namespace

namespace {
// The values are filled in by position: purchase price, cost percentage, cost, margin and sale
// price. The last member starts as a default Decimal.
TPrecosDoProduto Precos(const char* compra, const char* custos, const char* custo, const char* margem, const char* venda) {
    return TPrecosDoProduto{D(compra), D(custos), D(custo), D(margem), D(venda), Decimal()};
}
// Joins the texts rather than the values so that the decimals show which fields were written. An
// untouched percentage stays "10", while a recomputed one reads "20.00".
QString Colunas(const TPrecosDoProduto& p) {
    return QStringList{p.PrCusto.ParaTexto(), p.PercCusto.ParaTexto(), p.PrCusto2.ParaTexto(), p.Margem.ParaTexto(),
                       p.PrVenda.ParaTexto()}
        .join(" | ");
}
}

TEST(PrecosDoCadastro, RecalcularAoSairDoCampo) {
    struct Caso {
        const char* nome;
        // Recomputed in place, which is why the loop below takes each case by non-const reference.
        TPrecosDoProduto antes;
        TCampoPreco campo;
        const char* depois;
    } casos[] = {
        {"compra 10, custos 10 %, margem 50 %", Precos("10.00", "10", "0", "50", "0"), TCampoPreco::PrCusto,
         "10.00 | 10 | 11.00 | 50 | 16.50"},
        {"custos mudados", Precos("10.00", "20", "11.00", "50", "16.50"), TCampoPreco::PercCusto,
         "10.00 | 20 | 12.00 | 50 | 18.00"},
        {"custo 12 digitado sobre compra 10", Precos("10.00", "10", "12.00", "50", "16.50"), TCampoPreco::PrCusto2,
         "10.00 | 20.00 | 12.00 | 50 | 18.00"},
        {"margem mudada", Precos("10.00", "10", "11.00", "100", "16.50"), TCampoPreco::Margem,
         "10.00 | 10 | 11.00 | 100 | 22.00"},
        {"venda abaixo do custo", Precos("10.00", "10", "11.00", "50", "9.00"), TCampoPreco::PrVenda,
         "10.00 | 10 | 11.00 | 0.00 | 9.00"},
        {"atacado refaz a margem", Precos("10.00", "10", "11.00", "0", "13.20"), TCampoPreco::PrecoAtacado,
         "10.00 | 10 | 11.00 | 20.00 | 13.20"},
        {"compra 0 nao muda nada", Precos("0", "10", "7.00", "50", "9.00"), TCampoPreco::PrCusto,
         "0 | 10 | 7.00 | 50 | 9.00"},
        {"compra 0, custo digitado", Precos("0", "10", "7.00", "50", "9.00"), TCampoPreco::PrCusto2,
         "0 | 10 | 7.00 | 50 | 9.00"},
        {"custo 0, venda digitada", Precos("0", "0", "0", "50", "9.00"), TCampoPreco::PrVenda, "0 | 0 | 0 | 50 | 9.00"},
    };
    for (Caso& c : casos) {
        RecalcularAoSairDoCampo(c.antes, c.campo);
        EXPECT_EQ(Colunas(c.antes), c.depois) << c.nome;
    }
    TPrecosDoProduto p = Precos("0", "10", "7.00", "50", "9.00");
    // Starts different from the purchase price, so that the change to 0 can be seen. This field is
    // updated even in the case where the others are left alone.
    p.PrCustoAnterior = D("3");
    RecalcularAoSairDoCampo(p, TCampoPreco::PrCusto);
    EXPECT_EQ(p.PrCustoAnterior.ParaTexto(), "0") << "a compra anterior acompanha a compra mesmo em 0";
}

// The register's save keeps a cost typed on the screen that really differs
// from the computed one, with the percentage that gives it, and logs it.
TEST_F(Preco, GravarMantemOCustoDigitadoNaTela) {
    // The stored prices agree with each other: 10.00 plus 10 % is 11.00, plus 50 % is 16.50. Only
    // the cost typed below breaks that agreement.
    Produto(5, "0", "null", {"PR_CUSTO=10.00", "PERC_CUSTO=10", "PR_CUSTO2=11.00", "MARGEM=50", "PR_VENDA=16.50",
                             "CODBARRA='SEM GTIN'", "UNIDADE='UN'"});
    LojaComTributacao(dados->Conexao);
    ComTributacao(5);
    TProdutoEmEdicao p = LerProduto(*dados, 5);
    p.Definir("PR_CUSTO2", QVariant::fromValue(D("12.00")));
    ASSERT_TRUE(GravarProduto(*dados, p));
    // The percentage is derived again from the kept cost: (12 - 10) / 10 is 20 %.
    EXPECT_EQ(Texto("select PR_CUSTO2 || '|' || PERC_CUSTO from PRODUTO where CODIGO = 5"), "12.00|20.00");
    EXPECT_TRUE(LinhasDoLog("Produtos").join('\n').contains("custo da tela mantido no gravar"));
    // A purchase price changed without touching the cost: the cost follows it.
    p.Definir("PR_CUSTO", QVariant::fromValue(D("20.00")));
    ASSERT_TRUE(GravarProduto(*dados, p));
    // The 20 % from the first save is now the one in force: 20.00 plus 20 % is 24.00. The old 10 %
    // would have given 22.00, and keeping the typed cost would have left 12.00.
    EXPECT_EQ(Texto("select PR_CUSTO2 from PRODUTO where CODIGO = 5"), "24.00");
}

// A history that refuses the previous price: the error is shown and the
// product is saved all the same.
TEST_F(Preco, HistoricoQueRecusaMostraAFalhaEOGravarSegue) {
    Produto(5, "0", "null", {"PR_VENDA=5.00", "CODBARRA='SEM GTIN'", "UNIDADE='UN'"});
    LojaComTributacao(dados->Conexao);
    ComTributacao(5);
    // The exception has to exist before the trigger that raises it. Together they make every
    // insert into the price history fail inside the database.
    Sql("create exception EX_TESTE_HISTORICO 'historico indisponivel'");
    Sql("create trigger TESTE_HISTORICO for PROD_ULTIMOS_PRECOS before insert as begin exception EX_TESTE_HISTORICO; end");
    QStringList dialogos;
    // Collects each dialog as text and answers at once, so that the save does not wait for a user.
    // The lambda refers to the local list, so the presenter is removed again before the test ends.
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        dialogos << p.titulo + " | " + p.mensagem;
        return TRespostaDialogo{0, {}};
    });
    TProdutoEmEdicao p = LerProduto(*dados, 5);
    // Going from 5.00 to 7.00 is what makes the save try to record the previous price.
    p.Definir("PR_VENDA", QVariant::fromValue(D("7.00")));
    EXPECT_TRUE(GravarProduto(*dados, p));
    DefinirApresentadorDialogo({});
    EXPECT_EQ(dialogos, QStringList{"Falha | Falha ao gravar último preço"});
    EXPECT_EQ(Texto("select count(*) from PROD_ULTIMOS_PRECOS"), "0");
    EXPECT_EQ(Texto("select PR_VENDA from PRODUTO where CODIGO = 5"), "7.00") << "o produto ainda grava";
}

// Adding items to the till's open sale: the guards, summing into a line, the
// new line with its stock movement and a kit's component rows, all in one
// write.
#include "BaseCaixa.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"

#include <gtest/gtest.h>

namespace {
// Fixture for the item tests. Product 10 starts at price 5.00 with a balance of 100 and a barcode,
// so a test that sells two units of it expects Saldo(10) to be 98.
class ItemCaixa : public TesteCaixa {
protected:
    void SetUp() override {
        TesteCaixa::SetUp();
        Produto(10, "5.00", "100", {"CODBARRA='7891000100103'"});
        // The sale has to exist before a test body runs, because the queries below filter by its
        // code. A fatal assertion in SetUp makes gtest skip the body, so no test runs against sale
        // 0.
        venda->VendaExiste();
        ASSERT_GT(venda->Codigo(), 0);
    }
    // Flattens the open sale into one string: eight columns parted by a blank, lines parted by " ;
    // ", in ITEM order. One comparison then checks the number of lines, their order and their
    // values.
    QString Linhas() {
        TConsulta q(dados->Conexao, QStringLiteral("select ID_PRODUTO, QTD, PRECO, VALOR_ITEM, TOTAL, coalesce(FK_GRADE, 0), "
                                                   "coalesce(FK_LOTE, 0), COD_BARRA from VENDAS_DETALHE where FKVENDA = :V "
                                                   "order by ITEM"));
        q.Param("V") = venda->Codigo();
        q.Abrir();
        QStringList r;
        for (q.Primeiro(); !q.Eof(); q.Proximo()) {
            QStringList c;
            // Trimming drops any padding, so a line without a barcode ends in an empty eighth
            // field. The blank before that field stays, which is why expected strings show "0 0  ;
            // " in the middle and "0 0 " at the end.
            for (int i = 0; i < 8; ++i) c << q.Campo(i).ComoTexto().trimmed();
            r << c.join(' ');
        }
        return r.join(" ; ");
    }
    // Turns on the refusal of negative stock for company 1. A test that needs it calls it before
    // passing items; without it a balance may go below zero, as the 9999 test shows.
    void Bloquear() { Sql("update EMPRESA set BLOQUEAR_ESTOQUE_NEGATIVO = 'S' where CODIGO = 1"); }
};
// Reads a literal written with a decimal point and dereferences the result unchecked, so it is for
// valid constants only. The till's own fields take a comma instead, as in "4,99".
Decimal D(const char* v) { return *Decimal::Ler(QString::fromLatin1(v)); }
}

TEST_F(ItemCaixa, MesmoCodigoDuasVezesViraUmaLinhaDeQuantidade2EBaixaDois) {
    EXPECT_EQ(Passar("7891000100103").Desfecho, TItemPDV::TDesfecho::Lancado);
    const auto r = Passar("7891000100103");
    EXPECT_EQ(r.Desfecho, TItemPDV::TDesfecho::Somado);
    EXPECT_EQ(Linhas(), "10 2.000 5.00 10.00 10.00 0 0 7891000100103");
    EXPECT_DOUBLE_EQ(Saldo(10), 98);
    // Two units at 5.00 give 10.00 gross and 10.00 net, and with no discount the percentage is
    // 0.00. The master row has to follow a summed line just as it follows a new one.
    EXPECT_EQ(Texto(QStringLiteral("select SUBTOTAL || '/' || TOTAL || '/' || PERCENTUAL from VENDAS_MASTER where CODIGO = %1")
                        .arg(venda->Codigo())),
              "10.00/10.00/0.00");
    // Once an item is in, the entry fields go back to their defaults, an empty product and
    // quantity 1, so the next code read does not inherit the previous quantity.
    EXPECT_EQ(venda->Campos.Produto, "");
    EXPECT_EQ(venda->Campos.Qtd, "1");
}

// Same product three times, yet three lines: the second differs in price (4,99 against 5.00) and
// the third has the original price but carries a note.
TEST_F(ItemCaixa, PrecoDiferenteOuObservacaoOuEtiquetaFazemLinhaNova) {
    Passar("10");
    Passar("10", "1", "4,99");
    EXPECT_EQ(LinhasDaVenda(), 2);
    // A note on the counter tab never sums.
    busca->CarregarProdutoPorCodigo(10);
    // InsereItem is called directly here, so the test loads the product and fills the quantity and
    // price fields itself. The arguments repeat the same values as decimals.
    venda->Campos.Qtd = "1";
    venda->Campos.Preco = "5,00";
    item->InsereItem("10", "SEM CEBOLA", D("5.00"), D("1"), D("5.00"));
    EXPECT_EQ(LinhasDaVenda(), 3);
    // Three lines of one unit each take the balance from 100 to 97; splitting the lines does not
    // change the stock movement.
    EXPECT_DOUBLE_EQ(Saldo(10), 97);
}

// The quantity limit is inclusive: 9999 enters, 9999.001 does not, and neither does zero. A bad
// typed quantity ends in a dialog and Abortado, while a sum that would pass the limit throws.
TEST_F(ItemCaixa, QuantidadeAte9999EntraEAcimaNao) {
    EXPECT_EQ(Passar("10", "9999").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Passar("10", "9999,001").Desfecho, TItemPDV::TDesfecho::Abortado);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Produto está com a quantidade inválida"));
    // An aborted entry also puts the quantity field back to 1, so the rejected number is not used
    // for the next product.
    EXPECT_EQ(venda->Campos.Qtd, "1");
    EXPECT_EQ(Passar("10", "0").Desfecho, TItemPDV::TDesfecho::Abortado);
    // Summing past the line's limit is refused and nothing moves.
    try {
        // Product and price match the existing line, so this unit would join it and make 9999 + 1
        // = 10000. The ADD_FAILURE after it is reached only if nothing was thrown.
        Passar("10", "1");
        ADD_FAILURE() << "a linha passaria de 9999";
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "Quantidade maior que o permitido!!");
    }
    // The line is as it was before the refused sum: 9999 x 5.00 = 49995.00.
    EXPECT_EQ(Linhas(), "10 9999.000 5.00 49995.00 49995.00 0 0 7891000100103");
    // The balance is 100 - 9999 = -9899. It may go negative because this test does not call
    // Bloquear.
    EXPECT_DOUBLE_EQ(Saldo(10), 100 - 9999);
    // The same limits checked on the validators alone, at the edge: 9999 passes and one thousandth
    // more throws. The line's value has its own limit, and 999999.01 is above it.
    EXPECT_NO_THROW(ValidarQtdDaLinha(D("9999")));
    EXPECT_THROW(ValidarQtdDaLinha(D("9999.001")), Excecao);
    EXPECT_THROW(ValidarValorDaLinha(D("999999.01")), Excecao);
}

// A product with serial control sells one unit per line, judged after rounding to three decimals:
// 1.0004 becomes 1.000 and enters, while 1.001 stays above one and is refused.
TEST_F(ItemCaixa, SerieAceita1v0004ERecusa1v001) {
    Produto(20, "900", "5", {"SERIAL='S'"});
    Sql("insert into PRODUTO_SERIAL (CODIGO, ID_PRODUTO, NUMERO_SERIE, SITUACAO) values (5, 20, 'SN-5', 'D')");
    // "0" stands for no serial chosen, which is enough for the refusal even though a serial is
    // available in the table.
    item->vSerie = "0";
    EXPECT_EQ(Passar("20").Desfecho, TItemPDV::TDesfecho::Recusado);
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Número de série / Este produto controla")));
    item->vSerie = "5";
    EXPECT_EQ(Passar("20", "1,001").Desfecho, TItemPDV::TDesfecho::Recusado);
    // A refusal also clears the chosen serial, so it has to be set again before each new attempt;
    // otherwise the next pass would fail for lack of a serial and not for the reason under test.
    EXPECT_EQ(item->vSerie, "0");
    item->vSerie = "5";
    EXPECT_EQ(Passar("20", "1,0004").Desfecho, TItemPDV::TDesfecho::Lancado);
    // The line stores the CODIGO of the PRODUTO_SERIAL row, 5, and not the printed number SN-5.
    EXPECT_EQ(Valor("select ID_SERIAL from VENDAS_DETALHE where ID_PRODUTO = 20").toInt(), 5);
    EXPECT_EQ(item->vSerie, "0");
    // The same serial again: the database refuses it and the cashier is told why.
    item->vSerie = "5";
    EXPECT_EQ(Passar("20", "1").Desfecho, TItemPDV::TDesfecho::Recusado);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Número de série / Esta série não está disponível: outra venda já a "
                                                 "levou, ou ela não é deste produto. Escolha outra série."));
    EXPECT_EQ(Valor("select count(*) from VENDAS_DETALHE where ID_PRODUTO = 20").toInt(), 1);
    // The line keeps 1.000 (three decimals), and the stock moves by that.
    EXPECT_DOUBLE_EQ(Saldo(20), 4);
}

// Two different refusals apply under the block. Product 21 has 2 and is asked for 3, which is
// insufficient; product 23 is already at -1, which is reported as negative stock. The service, at
// -5, is let through.
TEST_F(ItemCaixa, EstoqueNegativoBloqueadoRecusaMasServicoPassa) {
    Bloquear();
    Produto(21, "3", "2");
    Produto(22, "3", "-5", {"SERVICO='S'"});
    Produto(23, "3", "-1");
    try {
        Passar("21", "3");
        ADD_FAILURE();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "Estoque insuficiente!");
    }
    // The fields are reset even though the call left by an exception, so the refused quantity 3
    // does not stay on the till.
    EXPECT_EQ(venda->Campos.Qtd, "1") << "os campos sao limpos";
    try {
        Passar("23", "1");
        ADD_FAILURE();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "Estoque Negativo!");
    }
    EXPECT_EQ(Passar("22", "1").Desfecho, TItemPDV::TDesfecho::Lancado);
    // Selling exactly what is left is allowed: 2 - 2 = 0 is not negative.
    EXPECT_EQ(Passar("21", "2").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(LinhasDaVenda(), 2);
}

// A note already tied to the sale closes it to new items. The message names both the sale and the
// note's number, 321, which comes from the row inserted here, and neither a line nor a stock
// movement is left behind.
TEST_F(ItemCaixa, VendaComNFCeAutorizadaRecusaItem) {
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, SITUACAO, FKEMPRESA, MODELO, NUMERO, FK_VENDA) values (1, 'T', 1, "
                       "'65', 321, %1)")
            .arg(venda->Codigo()));
    try {
        Passar("10");
        ADD_FAILURE();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Erro ao inserir item no PDV: Operação não permitida! Já existe uma NFC-e "
                                                  "gerada para esta venda.\r\nVenda Nº: %1\r\nNFC-e Número: 321")
                                    .arg(venda->Codigo()));
    }
    EXPECT_EQ(LinhasDaVenda(), 0);
    EXPECT_DOUBLE_EQ(Saldo(10), 100);
}

// The first item of a sale learns whether a note holds the sale from the
// product's own read. A note issued after that read and before the item's
// write (another terminal, in the middle of the item) is refused by the write,
// with the same message, and nothing is written; a note issued before the read
// is refused before anything else is checked, even an item the stock would
// refuse too.
TEST_F(ItemCaixa, NFCeEmitidaEntreALeituraDoProdutoEAGravacaoRecusaOItem) {
    Bloquear();
    // With a balance of zero and the block on, product 12 would be refused for stock too. In the
    // second case the expected message is still the note's, which proves that check comes first.
    Produto(12, "4.00", "0");
    const struct {
        const char* nome;
        const char* codigo;
        bool notaAntesDaLeitura;
    } casos[] = {
        {"nota depois da leitura", "10", false},
        {"nota antes da leitura, sem estoque", "12", true},
    };
    int numero = 400;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh sale per case, because the first item is what makes the till look for a note,
        // and because the note from the previous case belongs to the previous sale.
        venda->ConcluirEAbrirProximaVenda();
        ++numero;
        const auto emitir = [&] {
            // QString::arg replaces every occurrence of the lowest marker, so the first call fills
            // both CODIGO and NUMERO with the same number, and the second fills the sale. The
            // first case thus issues note 401 and the second 402.
            Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, SITUACAO, FKEMPRESA, MODELO, NUMERO, FK_VENDA) values (%1, "
                               "'T', 1, '65', %1, %2)")
                    .arg(numero)
                    .arg(venda->Codigo()));
        };
        if (c.notaAntesDaLeitura) emitir();
        QString ajustado;
        bool viaEmbalagem = false;
        // Reading the product and writing the item are done as two separate calls so that a note
        // can be slipped in between them, as another terminal would.
        ASSERT_TRUE(busca->LocalizarProdutoPorEntrada(c.codigo, c.codigo, ajustado, viaEmbalagem));
        if (!c.notaAntesDaLeitura) emitir();
        venda->Campos.Produto = ajustado;
        venda->Campos.Qtd = "1";
        venda->Campos.Preco = "5,00";
        try {
            item->InsereItemDosCampos();
            ADD_FAILURE();
        } catch (const Excecao& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Erro ao inserir item no PDV: Operação não permitida! Já existe uma NFC-e "
                                                      "gerada para esta venda.\r\nVenda Nº: %1\r\nNFC-e Número: %2")
                                        .arg(venda->Codigo())
                                        .arg(numero));
        }
        EXPECT_EQ(LinhasDaVenda(), 0);
    }
    EXPECT_DOUBLE_EQ(Saldo(10), 100);
}

// The till asks for the sale's NFC-e once per sale; a note another terminal
// emits while the sale is on this till is refused by the write itself, for
// the line summed into and for a new one alike.
TEST_F(ItemCaixa, NFCeEmitidaComAVendaNoCaixaRecusaOsItensSeguintes) {
    Produto(11, "4.00", "100");
    ASSERT_EQ(Passar("10").Desfecho, TItemPDV::TDesfecho::Lancado);
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, SITUACAO, FKEMPRESA, MODELO, NUMERO, FK_VENDA) values (1, 'T', 1, "
                       "'65', 322, %1)")
            .arg(venda->Codigo()));
    // Product 10 already has a line at the same price, so it takes the summing path; product 11
    // has none and takes the path of a new line. Both must hit the same refusal.
    for (const char* codigo : {"10", "11"}) {
        try {
            Passar(QString::fromLatin1(codigo));
            ADD_FAILURE() << codigo;
        } catch (const Excecao& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Erro ao inserir item no PDV: Operação não permitida! Já existe uma "
                                                      "NFC-e gerada para esta venda.\r\nVenda Nº: %1\r\nNFC-e Número: 322")
                                        .arg(venda->Codigo()))
                << codigo;
        }
    }
    // The line entered before the note keeps its single unit, and product 11 leaves no trace, so
    // the refused writes left nothing half done.
    EXPECT_EQ(Linhas(), "10 1.000 5.00 5.00 5.00 0 0 7891000100103");
    EXPECT_DOUBLE_EQ(Saldo(10), 99);
    EXPECT_DOUBLE_EQ(Saldo(11), 100);
}

// A product another till put in the same sale (two terminals on one table)
// joins that line here too, though this till never passed it.
TEST_F(ItemCaixa, ProdutoQueOutroCaixaLancouSomaNaMesmaLinha) {
    // A second TItemPDV over the same sale plays the other till. The item object of the fixture
    // did not enter that line itself, so the Somado further down shows that the line is found
    // although another object wrote it.
    TItemPDV outroCaixa(*venda, *busca);
    QString ajustado;
    bool viaEmbalagem = false;
    ASSERT_TRUE(busca->LocalizarProdutoPorEntrada("10", "10", ajustado, viaEmbalagem));
    venda->Campos.Produto = ajustado;
    venda->Campos.Qtd = "1";
    venda->Campos.Preco = "5,00";
    ASSERT_EQ(outroCaixa.InsereItemDosCampos().Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Passar("10").Desfecho, TItemPDV::TDesfecho::Somado);
    EXPECT_EQ(Linhas(), "10 2.000 5.00 10.00 10.00 0 0 7891000100103");
    EXPECT_DOUBLE_EQ(Saldo(10), 98);
}

// The sale's totals follow its lines: gross, discounts, net plus the sale's
// surcharge, and the discount's share of the gross rounded half away from
// zero to two places.
TEST_F(ItemCaixa, TotaisDaVendaSeguemAsLinhasEOAcrescimo) {
    // How the percentages come out: 0.10 of 3.00 is 3.333, so 3.33; 0.20 of 3.00 is 6.667, so
    // 6.67; 0.01 of 8.00 is exactly 0.125 and goes up to 0.13. A sale with no lines gives 0.00 and
    // must not divide by zero. The surcharge enters the total, 15.00 + 1.50 = 16.50, but not the
    // subtotal.
    struct {
        const char* linhas;  // VALOR_ITEM:VDESCONTO ...
        const char* acrescimo;
        const char* esperado;  // SUBTOTAL/DESCONTO/TOTAL/PERCENTUAL
    } casos[] = {
        {"", "0", "0.00/0.00/0.00/0.00"},
        {"3.00:0.10", "0", "3.00/0.10/2.90/3.33"},
        {"1.50:0.10 1.50:0.10", "0", "3.00/0.20/2.80/6.67"},
        {"8.00:0.01", "0", "8.00/0.01/7.99/0.13"},
        {"10.00:0 5.00:0", "1.50", "15.00/0.00/16.50/0.00"},
    };
    for (const auto& c : casos) {
        // The cases share one sale, so the previous lines are removed and the surcharge is set
        // again, even to 0, before the next set goes in.
        Sql(QStringLiteral("delete from VENDAS_DETALHE where FKVENDA = %1").arg(venda->Codigo()));
        Sql(QStringLiteral("update VENDAS_MASTER set ACRESCIMO = %1 where CODIGO = %2").arg(c.acrescimo).arg(venda->Codigo()));
        int n = 0;
        // Skipping empty parts turns the empty string into no lines at all; a plain split would
        // yield one empty entry and v[1] would be out of range.
        for (const QString& l : QString::fromLatin1(c.linhas).split(' ', Qt::SkipEmptyParts)) {
            const QStringList v = l.split(':');
            // The unit price doubles as the line's value because the quantity is 1, and the
            // database works out TOTAL as value minus discount. The marker %3 appears three times
            // and is filled by one argument.
            Sql(QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, VDESCONTO, TOTAL, "
                               "SITUACAO) values (%1, 10, %2, 1, %3, %3, %4, %3 - %4, 'X')")
                    .arg(venda->Codigo())
                    .arg(++n)
                    .arg(v[0], v[1]));
        }
        // Lines inserted by plain SQL do not go through the item code, so the totals have to be
        // asked for explicitly and committed before they are read back.
        item->GravarTotaisDaVenda(venda->Codigo());
        dados->Transacao.Commit();
        EXPECT_EQ(Texto(QStringLiteral("select SUBTOTAL || '/' || DESCONTO || '/' || TOTAL || '/' || PERCENTUAL from "
                                       "VENDAS_MASTER where CODIGO = %1")
                            .arg(venda->Codigo())),
                  c.esperado)
            << c.linhas;
    }
}

// Component quantities are the recipe times the kits sold: 3 kits take 3 x 2 = 6 of product 31 and
// 3 x 0.5 = 1.5 of product 32, and one more kit takes 2 and 0.5.
TEST_F(ItemCaixa, KitGravaComponentesNaMesmaEscritaDaLinha) {
    Produto(30, "50", "10", {"COMPOSICAO='S'"});
    Produto(31, "1", "100");
    Produto(32, "1", "100");
    Sql("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE) values (30, 31, 2)");
    Sql("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE) values (30, 32, 0.5)");
    EXPECT_EQ(Passar("30", "3").Desfecho, TItemPDV::TDesfecho::Lancado);
    // Same kit at the same price, but it gets a line of its own, so the component rows tied to the
    // first line stay as they were written.
    EXPECT_EQ(Passar("30", "1").Desfecho, TItemPDV::TDesfecho::Lancado) << "kit nunca soma";
    // The rows are sorted in the inner select so that the list comes out by line and then by
    // component, a stable text to compare.
    EXPECT_EQ(Texto(QStringLiteral("select list(c.ID_PRODUTO || ':' || c.QTD, ' ') from (select c.ID_PRODUTO, c.QTD from "
                                   "VENDAS_COMPOSICAO c join VENDAS_DETALHE d on d.CODIGO = c.FK_VENDA_DETALHE where "
                                   "d.FKVENDA = %1 order by d.ITEM, c.ID_PRODUTO) c")
                        .arg(venda->Codigo())),
              "31:6.000 32:1.500 31:2.000 32:0.500");
    // Both kit lines move the components' stock: 6 + 2 = 8 leaves 92 of product 31, and 1.5 + 0.5
    // = 2 leaves 98 of product 32.
    EXPECT_DOUBLE_EQ(Saldo(31), 92);
    EXPECT_DOUBLE_EQ(Saldo(32), 98);
}

// The kit's own balance of 10 covers the 3 asked for; it is the component that falls short, with 3
// x 2 = 6 needed and 5 in stock. This refusal is a dialog and a Recusado result, not an exception.
TEST_F(ItemCaixa, KitSemComponenteBastanteRecusaComEstoqueBloqueado) {
    Bloquear();
    Produto(30, "50", "10", {"COMPOSICAO='S'"});
    Produto(31, "1", "5");
    Sql("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE) values (30, 31, 2)");
    EXPECT_EQ(Passar("30", "3").Desfecho, TItemPDV::TDesfecho::Recusado);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Estoque insuficiente do componente \"PRODUTO 31\" para montar o kit."));
    EXPECT_EQ(LinhasDaVenda(), 0);
}

TEST_F(ItemCaixa, EmbalagemMultiplicaAQuantidadeEDaOValorDaEmbalagem) {
    Produto(55, "3.00", "500");
    Sql("insert into EMBALAGEM (CODIGO, AUXILIAR, FK_CODPRO, QUANTIDADE, EAN_TRIBUTAVEL, ATIVO, PRECO) values (1, 'DZ', 55, "
        "12, 'S', 'S', 30.00)");
    QString ajustado;
    bool viaEmbalagem = false;
    // The typed text has a multiplier and a package code. Each package holds 12 units, so 6
    // packages of product 55 are rewritten as 72*55, the form with the product's own code.
    ASSERT_TRUE(busca->LocalizarProdutoPorEntrada("DZ", "6*DZ", ajustado, viaEmbalagem));
    EXPECT_EQ(ajustado, "72*55");
    EXPECT_TRUE(viaEmbalagem);
    EXPECT_EQ(busca->Embalagem().Preco.ParaTexto(), "30.00");
    // Lower case finds the package too. The quantity argument is empty because it comes from the
    // text: 2 x 12 = 24 units, and at 2.50 each that makes 60.00. The line keeps the package code
    // DZ as its barcode.
    EXPECT_EQ(Passar("2*dz", "", "2,50").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Linhas(), "55 24.000 2.50 60.00 60.00 0 0 DZ");
    EXPECT_EQ(Passar("2*DZ", "", "2,50").Desfecho, TItemPDV::TDesfecho::Lancado) << "embalagem nao soma";
    // Two entries of 24 units bring the balance from 500 to 452.
    EXPECT_DOUBLE_EQ(Saldo(55), 452);
    // The package found by the lookup is dropped once the item is in, so it does not cling to the
    // next product.
    EXPECT_TRUE(busca->Embalagem().Vazia());
}

TEST_F(ItemCaixa, EtiquetaPelosPrefixosDaBalancaOMaiorVenceEEmpateFicaComOMenorCodigo) {
    Produto(40, "20.00", "50", {"PREFIXO_BALANCA='200012'", "UNIDADE='KG'"});
    Produto(41, "20.00", "50", {"PREFIXO_BALANCA='2000123'", "UNIDADE='KG'"});
    Produto(42, "20.00", "50", {"CODBARRA='2000123012507'"});
    // Both prefixes match the label, but 2000123 is longer than 200012, so product 41 wins.
    ASSERT_TRUE(busca->LocalizarPorPrefixoBalanca("2000123012507"));
    EXPECT_EQ(busca->Produto()->Codigo, 41);
    // Now both products share the same prefix; length no longer decides and the lower code, 40, is
    // taken.
    Sql("update PRODUTO set PREFIXO_BALANCA = '200012' where CODIGO = 41");
    ASSERT_TRUE(busca->LocalizarPorPrefixoBalanca("2000123012507"));
    EXPECT_EQ(busca->Produto()->Codigo, 40);
    // With no prefix left, the one possible match is product 42, whose barcode equals the whole
    // label. It must not be found, because a label is not looked up as a barcode.
    Sql("update PRODUTO set PREFIXO_BALANCA = null where CODIGO in (40, 41)");
    QString ajustado;
    bool viaEmbalagem = false;
    EXPECT_FALSE(busca->LocalizarProdutoPorEntrada("2000123012507", "2000123012507", ajustado, viaEmbalagem))
        << "uma etiqueta so e procurada pelos prefixos";
}

TEST_F(ItemCaixa, ItemDeBalancaNuncaSomaEOTotalDaEtiquetaVale) {
    Produto(40, "12.00", "50", {"PREFIXO_BALANCA='2001'", "UNIDADE='KG'"});
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(busca->CarregarProdutoPorCodigo(40));
        // The label's total is set before every insertion because InsereItem uses it up and leaves
        // it at zero, as checked below. A total left over would otherwise price the next item.
        item->FTotalEtiquetaPreco = D("15.00");
        venda->Campos.Qtd = "1,250";
        venda->Campos.Preco = "12,00";
        EXPECT_EQ(item->InsereItem("2001230015007", "", D("12.00"), D("1.250"), D("15.00")).Desfecho,
                  TItemPDV::TDesfecho::Lancado);
        EXPECT_TRUE(item->FTotalEtiquetaPreco.EhZero());
    }
    // Two identical weighings, 1.250 x 12.00 = 15.00, stay as two lines. The barcode column is
    // empty: the label's digits are not stored as the product's code.
    EXPECT_EQ(Linhas(), "40 1.250 12.00 15.00 15.00 0 0  ; 40 1.250 12.00 15.00 15.00 0 0 ");
}

// A product sold by a scale label never joins a line, even entered by its
// code with no label's total: each weighing is a line of its own.
TEST_F(ItemCaixa, ProdutoDeBalancaPeloCodigoNaoSomaNaLinha) {
    Produto(40, "12.00", "50", {"PREFIXO_BALANCA='2001'", "UNIDADE='KG'"});
    // Product and price are the same in both entries and no label total is involved, so the scale
    // prefix alone is what keeps the lines apart.
    EXPECT_EQ(Passar("40", "1", "12,00").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Passar("40", "1", "12,00").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Passar("10").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Passar("10").Desfecho, TItemPDV::TDesfecho::Somado) << "a product without a prefix still joins its line";
    EXPECT_EQ(Linhas(), "40 1.000 12.00 12.00 12.00 0 0  ; 40 1.000 12.00 12.00 12.00 0 0  ; 10 2.000 5.00 10.00 10.00 0 0 "
                        "7891000100103");
}

TEST_F(ItemCaixa, NaTelaDePagamentoNadaEntraENenhumEstoqueMexe) {
    Passar("10");
    // From here on the till is on the payment screen, where passing an item is refused outright.
    dados->tela = QStringLiteral("FPG");
    EXPECT_EQ(Passar("10").Desfecho, TItemPDV::TDesfecho::Recusado);
    const int linha = Valor(QStringLiteral("select CODIGO from VENDAS_DETALHE where FKVENDA = %1").arg(venda->Codigo())).toInt();
    // SomarNoItem is called directly to reach past that refusal. The line goes from 1 to 3 units
    // and from 5.00 to 15.00, while the balance stays at the 99 left by the first item.
    item->SomarNoItem(linha, 10, D("2"), D("10.00"), Decimal());
    EXPECT_DOUBLE_EQ(Saldo(10), 99);
    EXPECT_EQ(Linhas(), "10 3.000 5.00 15.00 15.00 0 0 7891000100103");
}

TEST_F(ItemCaixa, CodigoDaLinhaJaUsadoPorOutroProgramaEntraComCodigoNovo) {
    // An increment of 0 reads the generator without advancing it, so adding 1 gives the code the
    // next line would receive.
    const int tomado = Valor("select gen_id(GEN_VENDAS_DETALHE_ID, 0) + 1 from RDB$DATABASE").toInt();
    // The row that takes the code belongs to a different sale, so it does not show up among this
    // sale's lines.
    Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD, SITUACAO) values (%1, %2, 10, 50, "
                       "1, 'F')")
            .arg(tomado)
            .arg(venda->Codigo() + 1000));
    // Puts the generator back to one below the taken code, so that the next value drawn is certain
    // to collide.
    Sql(QStringLiteral("set generator GEN_VENDAS_DETALHE_ID to %1").arg(tomado - 1));
    const auto r = Passar("10");
    EXPECT_EQ(r.Desfecho, TItemPDV::TDesfecho::Lancado);
    // The item survives the collision: it gets a higher code, one log entry tells of it, and the
    // stock is moved once, from 100 to 99, not once per attempt.
    EXPECT_GT(r.Linha, tomado);
    EXPECT_EQ(LinhasDoLog("PDV").filter("codigo do item ja usado por outro programa").size(), 1);
    EXPECT_DOUBLE_EQ(Saldo(10), 99);
}

TEST_F(ItemCaixa, GradeExigidaNoCaixaBaixaAGradeEOProximoSemGradeNaoLeva) {
    Produto(60, "40", "10", {"GRADE='S'"});
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, QTD, PRECO) values (601, 60, 'M', 4, 40)");
    // Zero means no grade was chosen, and a product with grade control is refused until one is.
    item->FGrade = 0;
    EXPECT_EQ(Passar("60").Desfecho, TItemPDV::TDesfecho::Recusado);
    EXPECT_TRUE(dialogos.last().startsWith("Falta preencher / "));
    item->FGrade = 601;
    EXPECT_EQ(Passar("60").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Passar("10").Desfecho, TItemPDV::TDesfecho::Lancado);
    // The second line has 0 in the grade column although FGrade was set to 601 just before: the
    // choice is spent on the item that needed it.
    EXPECT_EQ(Linhas(), "60 1.000 40.00 40.00 40.00 601 0  ; 10 1.000 5.00 5.00 5.00 0 0 7891000100103");
    // The grade keeps a balance of its own, 4 - 1 = 3.
    EXPECT_EQ(Texto("select QTD from PRODUTO_GRADE where CODIGO = 601").toDouble(), 3);
}

TEST_F(ItemCaixa, DescontosAlemDoPermitidoSaoRecusados) {
    const QDate hoje = Relogio::Agora().date();
    // The promotion runs from yesterday to today, so the test also fixes that the last day still
    // counts as being in promotion.
    Produto(70, "10.00", "50",
            {QStringLiteral("INICIO_PROMOCAO='%1'").arg(hoje.addDays(-1).toString(Qt::ISODate)),
             QStringLiteral("FIM_PROMOCAO='%1'").arg(hoje.toString(Qt::ISODate))});
    Produto(71, "10.00", "50", {"DESCONTO=10"});
    EXPECT_EQ(Passar("70", "1", "9,50").Desfecho, TItemPDV::TDesfecho::Recusado);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Não é permitido descontos para produtos em promoção!"));
    // With a limit of 10% on a price of 10.00, the lowest price allowed is 9.00. 8,99 is a cent
    // below it and is refused; 9,00 sits exactly on the limit and enters.
    EXPECT_EQ(Passar("71", "1", "8,99").Desfecho, TItemPDV::TDesfecho::Recusado);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Desconto máximo para este produto é de10%"));
    EXPECT_EQ(Passar("71", "1", "9,00").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Valor("select EMPROMO from VENDAS_DETALHE where ID_PRODUTO = 71").toBool(), false);
    // At its full price a product in promotion enters normally, and the line is marked as
    // promotional; the mark follows the promotion's dates, not a discount.
    EXPECT_EQ(Passar("70", "1", "10,00").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Valor("select EMPROMO from VENDAS_DETALHE where ID_PRODUTO = 70").toBool(), true);
}

// The company's maximum discount is a rule of the till, not only of its
// window: above it an operator who is not a supervisor is refused and the line
// keeps its price; a supervisor at the till, or one who authorised the
// discount, gives it.
TEST_F(ItemCaixa, DescontoAcimaDoMaximoDaEmpresaSoComSupervisor) {
    Sql("update EMPRESA set DESCONTO_MAXIMO = 5 where CODIGO = 1");
    struct TCaso {
        const char* nome;
        bool supervisor, autorizou;
        Decimal novo;
        const char* linha;   // PRECO|VDESCONTO|PDESCONTO|TOTAL
        const char* recusa;
    } casos[] = {
        {"5% do operador", false, false, Decimal(1900, 2), "20.00|1.00|5.00|19.00", ""},
        {"6% do operador", false, false, Decimal(1880, 2), "20.00|0.00|0.00|20.00", "Desconto excede o máximo da empresa."},
        {"6% do supervisor no caixa", true, false, Decimal(1880, 2), "20.00|1.20|6.00|18.80", ""},
        {"6% autorizado pelo supervisor", false, true, Decimal(1880, 2), "20.00|1.20|6.00|18.80", ""},
        {"preco negativo, mesmo autorizado", false, true, Decimal(-500, 2), "20.00|0.00|0.00|20.00",
         "Desconto não pode ser maior que o valor do produto."},
    };
    int produto = 90;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new product for each case, so that looking the line up by product finds exactly one
        // and no earlier discount is on it.
        Produto(++produto, "20.00", "50");
        ASSERT_EQ(Passar(QString::number(produto)).Desfecho, TItemPDV::TDesfecho::Lancado);
        const int linha = Valor(QStringLiteral("select CODIGO from VENDAS_DETALHE where ID_PRODUTO = %1").arg(produto)).toInt();
        dados->eSupervisor = c.supervisor;
        // The till's window hands the rule the logged supervisor's own approval,
        // or the one a supervisor's password issued; an operator brings none.
        const TAcaoSupervisionada acao = TAcaoSupervisionada::DescontoAcimaDoMaximo;
        const TAutorizacao deOutro = AutorizacaoDe(9, acao);
        const TAutorizacao autorizacao =
            c.supervisor ? TAutorizacaoSupervisor::DoUsuarioLogado(dados->Conexao, 9, QStringLiteral("SUPERVISOR9"), acao,
                                                                   QStringLiteral("desconto"))
            : c.autorizou ? deOutro
                          : TAutorizacao();
        // Stays empty when nothing is thrown, which lets a single comparison cover both accepted
        // and refused cases.
        QString recusa;
        try {
            item->AplicarPrecoNoItem(linha, c.novo, autorizacao);
        } catch (const std::exception& e) {
            recusa = MensagemDaExcecao(e);
        }
        EXPECT_EQ(recusa, QString::fromUtf8(c.recusa));
        EXPECT_EQ(Texto(QStringLiteral("select PRECO || '|' || VDESCONTO || '|' || coalesce(PDESCONTO, 0) || '|' || TOTAL from "
                                       "VENDAS_DETALHE where CODIGO = %1").arg(linha)),
                  c.linha);
    }
    dados->eSupervisor = false;
}

// Having lots that are all expired is different from having none: product 80, with an expired lot,
// is refused, while product 81, with no lot registered, enters with lot 0.
TEST_F(ItemCaixa, LoteVencidoRecusaESemLoteEntraSemLote) {
    Produto(80, "10", "50", {"CONTROLA_LOTE='S'"});
    Produto(81, "10", "50", {"CONTROLA_LOTE='S'"});
    Sql("insert into ESTOQUE_LOTE (CODIGO, FK_PRODUTO, NUMERO_LOTE, DT_VALIDADE, QTD, ATIVO) values (1, 80, 'A1', "
        "'2001-01-01', 5, 'S')");
    EXPECT_EQ(Passar("80").Desfecho, TItemPDV::TDesfecho::Recusado);
    EXPECT_TRUE(dialogos.last().contains(QString::fromUtf8("controla lote, mas não há")));
    EXPECT_EQ(Passar("81").Desfecho, TItemPDV::TDesfecho::Lancado);
    Sql("insert into ESTOQUE_LOTE (CODIGO, FK_PRODUTO, NUMERO_LOTE, DT_VALIDADE, QTD, ATIVO) values (2, 80, 'A2', "
        "'2999-01-01', 5, 'S')");
    // With a valid lot beside the expired one, the line takes lot 2 and that lot's balance falls
    // from 5 to 4.
    EXPECT_EQ(Passar("80").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Linhas(), "81 1.000 10.00 10.00 10.00 0 0  ; 80 1.000 10.00 10.00 10.00 0 2 ");
    EXPECT_EQ(Texto("select QTD from ESTOQUE_LOTE where CODIGO = 2").toDouble(), 4);
}

// The price engine decides the line's price: a promotion in force, and the
// wholesale band reached by summing the same product, re-pricing the line and
// the sale's totals.
TEST_F(ItemCaixa, PrecoEmVigorDaPromocaoEFaixaDeAtacadoAoSomar) {
    Produto(20, "10.00", "100", {"PRECO_ATACADO=8", "QTD_ATACADO=3"});
    Produto(21, "10.00", "100", {"PRECO_PROMO_VAREJO=7", "INICIO_PROMOCAO=current_date - 1", "FIM_PROMOCAO=current_date + 1"});
    Produto(22, "10.00", "100", {"PRECO_PROMO_VAREJO=7", "INICIO_PROMOCAO=current_date - 9", "FIM_PROMOCAO=current_date - 1"});
    EXPECT_EQ(Passar("21").Desfecho, TItemPDV::TDesfecho::Lancado);
    EXPECT_EQ(Passar("22").Desfecho, TItemPDV::TDesfecho::Lancado);
    // The third unit reaches QTD_ATACADO, and the wholesale price applies to the whole line, not
    // just to that unit: 3 x 8.00 = 24.00.
    for (int i = 0; i < 3; ++i) Passar("20");
    EXPECT_EQ(Linhas().toStdString(), "21 1.000 7.00 7.00 7.00 0 0  ; 22 1.000 10.00 10.00 10.00 0 0  ; 20 3.000 8.00 24.00 24.00 0 0 ");
    // 7.00 in promotion, 10.00 for the product whose promotion ended yesterday and 24.00 at
    // wholesale add up to 41.00, so re-pricing the line also reached the sale's total.
    EXPECT_EQ(Texto(QStringLiteral("select TOTAL from VENDAS_MASTER where CODIGO = %1").arg(venda->Codigo())), "41.00");
}

// What an entry finds, in the till's order: the package with that code (the
// oldest active one, and only when it leads to an active product of the
// company with a quantity), then a product's barcode, then a product's code.
// A barcode is what the till reads most: each case where a package takes
// the code, or where the barcode leads nowhere, must still end where the
// full order says.
struct TCasoDeEntrada {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores, as gtest requires.
    const char* nome;
    // SQL run in order after the common products are created, so a case can change those products
    // as well as add packages.
    QStringList preparo;
    const char* entrada;
    int produto;  // 0: nothing found
    bool viaEmbalagem;
};

// gtest finds this by argument lookup and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const TCasoDeEntrada& c, std::ostream* os) { *os << c.nome; }

// Adds the parameter to the existing fixture, keeping product 10 and the open sale. It is a
// separate class because the plain tests on ItemCaixa take no parameter.
class EntradaDoCaixa : public ItemCaixa, public ::testing::WithParamInterface<TCasoDeEntrada> {};

TEST_P(EntradaDoCaixa, AchaNaOrdemEmbalagemCodigoDeBarrasCodigo) {
    Produto(55, "3.00", "500");
    Produto(56, "4.00", "500");
    // Moves product 56 to another company, so that cases can point a package or a barcode at a
    // product this till must not sell.
    Sql("update PRODUTO set EMPRESA = 2 where CODIGO = 56");
    Produto(1003, "2.00", "500");  // no barcode
    for (const QString& sql : GetParam().preparo) Sql(sql);
    QString ajustado;
    bool viaEmbalagem = false;
    const bool achou = busca->LocalizarProdutoPorEntrada(GetParam().entrada, GetParam().entrada, ajustado, viaEmbalagem);
    ASSERT_EQ(achou, GetParam().produto > 0);
    // Nothing was found and that was expected, so there is no product to look at in the checks
    // below.
    if (!achou) return;
    EXPECT_EQ(busca->Produto()->Codigo, GetParam().produto);
    EXPECT_EQ(viaEmbalagem, GetParam().viaEmbalagem);
    // The package must be loaded exactly when the entry went through one; a package that was
    // considered and rejected must not stay behind.
    EXPECT_EQ(busca->Embalagem().Vazia(), !GetParam().viaEmbalagem);
}

// Cases append one row of values: (1, '7891000100103', 55, 6, 'S', 'S', 15) is package 1, leading
// to product 55 with 6 units, active, at 15.
const QString kEmbalagemDoCodigo =
    QStringLiteral("insert into EMBALAGEM (CODIGO, AUXILIAR, FK_CODPRO, QUANTIDADE, EAN_TRIBUTAVEL, ATIVO, PRECO) values ");

// Oldest means the lowest CODIGO, not the first inserted: one case inserts package 2 before
// package 1 and still expects 1 to win. If the oldest leads to another company's product, the next
// package is not tried and the search goes on to the barcode, giving product 10. The code 1003
// serves both as a product's code and, in some cases, as product 10's barcode, which shows that
// the barcode wins while product 10 is active and gives way when it is not.
INSTANTIATE_TEST_SUITE_P(
    Casos, EntradaDoCaixa,
    ::testing::Values(
        TCasoDeEntrada{"CodigoDeBarras", {}, "7891000100103", 10, false},
        TCasoDeEntrada{"EmbalagemComOMesmoCodigoVence", {kEmbalagemDoCodigo + "(1, '7891000100103', 55, 6, 'S', 'S', 15)"},
                       "7891000100103", 55, true},
        TCasoDeEntrada{"EmbalagemSemCaixaAlta", {kEmbalagemDoCodigo + "(1, ' 7891000100103x ', 55, 6, 'S', 'S', 15)"},
                       "7891000100103X", 55, true},
        TCasoDeEntrada{"EmbalagemDeProdutoInativoNaoVence",
                       {kEmbalagemDoCodigo + "(1, '7891000100103', 55, 6, 'S', 'S', 15)",
                        "update PRODUTO set ATIVO = 'N' where CODIGO = 55"},
                       "7891000100103", 10, false},
        TCasoDeEntrada{"EmbalagemDeOutraEmpresaNaoVence", {kEmbalagemDoCodigo + "(1, '7891000100103', 56, 6, 'S', 'S', 15)"},
                       "7891000100103", 10, false},
        TCasoDeEntrada{"EmbalagemSemQuantidadeNaoVence", {kEmbalagemDoCodigo + "(1, '7891000100103', 55, 0, 'S', 'S', 15)"},
                       "7891000100103", 10, false},
        TCasoDeEntrada{"EmbalagemInativaNaoVence", {kEmbalagemDoCodigo + "(1, '7891000100103', 55, 6, 'S', 'N', 15)"},
                       "7891000100103", 10, false},
        TCasoDeEntrada{"SoAMaisAntigaDasAtivasConta",
                       {kEmbalagemDoCodigo + "(1, '7891000100103', 56, 6, 'S', 'S', 15)",
                        kEmbalagemDoCodigo + "(2, '7891000100103', 55, 6, 'S', 'S', 15)"},
                       "7891000100103", 10, false},
        TCasoDeEntrada{"AMaisAntigaVenceAMaisNova",
                       {kEmbalagemDoCodigo + "(2, '7891000100103', 56, 6, 'S', 'S', 15)",
                        kEmbalagemDoCodigo + "(1, '7891000100103', 55, 6, 'S', 'S', 15)"},
                       "7891000100103", 55, true},
        TCasoDeEntrada{"CodigoDeBarrasDeProdutoInativoCaiNoCodigo",
                       {"update PRODUTO set ATIVO = 'N' where CODIGO = 10",
                        "update PRODUTO set CODBARRA = '1003' where CODIGO = 10"},
                       "1003", 1003, false},
        TCasoDeEntrada{"CodigoDeBarrasVenceOCodigo", {"update PRODUTO set CODBARRA = '1003' where CODIGO = 10"}, "1003", 10,
                       false},
        TCasoDeEntrada{"CodigoDoProduto", {}, "1003", 1003, false},
        TCasoDeEntrada{"EmbalagemVenceOCodigo", {kEmbalagemDoCodigo + "(1, '1003', 55, 6, 'S', 'S', 15)"}, "1003", 55, true},
        TCasoDeEntrada{"CodigoDeBarrasDeOutraEmpresaNaoAcha", {"update PRODUTO set CODBARRA = '999777' where CODIGO = 56"},
                       "999777", 0, false},
        TCasoDeEntrada{"CodigoLongoDemaisParaEmbalagemAindaEBarra",
                       {"update PRODUTO set CODBARRA = '12345678901234567' where CODIGO = 10"}, "12345678901234567", 10,
                       false},
        TCasoDeEntrada{"NadaComEsseCodigo", {}, "7890000000000", 0, false}),
    [](const auto& info) { return std::string(info.param.nome); });

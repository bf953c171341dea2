// The NF-e editor's work on a real database: lines posted as they are typed,
// the save (spreading, taxes, totals, stock) as one write checked first, and
// the two stock regimes.
#include "fiscal/nfe/LojaNFe.h"
#include "fiscal/nfe/FaturaNFe.h"
#include "fiscal/nfe/DuplicacaoNFe.h"
#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/nfe/RegrasItemNFe.h"
#include "support/Filho.h"
#include "support/LojaNoServidor.h"

#include <QProcess>
#include <QSet>
#include <cstdio>

#include <gtest/gtest.h>

namespace {
// Gives each test an open exit note, 900, without lines, and helpers that post lines through the
// same calls in the same order. Results are read back with SQL, so the tests check the stored rows
// and not the values held by the note object.
class NotaNFe : public TesteLojaNFe {
protected:
    void SetUp() override {
        TesteLojaNFe::SetUp();
        Sql("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA, ID_CLIENTE, CFOP, SITUACAO, FINALIDADE, "
            "MOVIMENTO, DESCONTO, FRETE, SEGURO, OUTROS) values (900, 0, '1', 1, 5, 5102, '1', '0', 'S', 0, 0, 0, 0)");
    }
    // A line typed: product, quantity, posted.
    TLinhaNFe Lancar(TNotaNFe& nota, int produto, const char* qtd) {
        // NovaLinha comes first, because it refuses a note without a valid nature or customer. The
        // product then supplies the price that TOTAL is computed from.
        TLinhaNFe l = nota.NovaLinha();
        nota.TrocarProduto(l, produto);
        l.QTD = Q(qtd);
        l.TOTAL = TotalDaLinhaNFe(l.QTD, l.PRECO);
        // The empty edit says that the line has no earlier state whose stock would have to be
        // compared.
        nota.GravarLinha(l, TEdicaoLinhaNFe{});
        return l;
    }
    void MudarQuantidade(TNotaNFe& nota, TLinhaNFe& l, const char* qtd) {
        // The state must be taken before the quantity changes, since the stock moves by the
        // difference: from 3 to 5 the per-line regime takes 2 more.
        const TEdicaoLinhaNFe antes = EdicaoDaLinha(l);
        l.QTD = Q(qtd);
        l.TOTAL = TotalDaLinhaNFe(l.QTD, l.PRECO);
        nota.GravarLinha(l, antes);
    }
    QString Coluna(const char* coluna, int linha) {
        return Texto(QStringLiteral("select %1 from NFE_DETALHE where CODIGO = %2").arg(QLatin1String(coluna)).arg(linha));
    }
    QString Registro() {
        // Joins the recorded movements as product:quantity, for example "1:7.0000". The coalesce
        // turns the null of an empty list into an empty string, so tests can compare with "".
        return Texto("select coalesce(list(ID_PRODUTO || ':' || QTD, ' '), '') from NFE_ESTOQUE_BAIXADO where FKNFE = 900");
    }
};
} // namespace

TEST_F(NotaNFe, LinhaGravadaComImpostosETotaisENCMForaDoIBPTAvisaDepois) {
    TNotaNFe nota(*dados, 900);
    const TLinhaNFe l = Lancar(nota, 1, "2");
    // 2 x 10.00 = 20.00, and 18% of that is 3.60.
    EXPECT_EQ(Coluna("VALOR_ICMS", l.CODIGO), "3.60");
    EXPECT_EQ(Texto("select TOTAL || '|' || TOTALICMS from NFE_MASTER where CODIGO = 900"), "20.00|3.60");
    EXPECT_EQ(Coluna("ITEM", l.CODIGO), "1");

    // Changed after the first line was posted, so only the second one meets the unknown NCM.
    Sql("update PRODUTO set NCM = '99999999' where CODIGO = 2");
    // The warning arrives as an exception thrown after the line was written. The checks below
    // therefore expect two lines and a total of 20.00 + 10.00.
    try {
        Lancar(nota, 2, "1");
        FAIL() << "o NCM fora da tabela IBPT deve ser avisado";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "O NCM \"99999999\" do produto 2 - \"\" não está na tabela IBPT. Confira o NCM no cadastro do produto "
                  "ou importe a tabela IBPT.");
    }
    EXPECT_EQ(Texto("select count(*) from NFE_DETALHE where FKNFE = 900"), "2") << "a linha fica gravada";
    EXPECT_EQ(Texto("select TOTAL from NFE_MASTER where CODIGO = 900"), "30.00");
}

TEST_F(NotaNFe, LancarSemNaturezaOuClienteERecusado) {
    Sql("update NFE_MASTER set CFOP = 9999 where CODIGO = 900");
    TNotaNFe nota(*dados, 900);
    EXPECT_THROW(nota.NovaLinha(), std::exception);
    Sql("update NFE_MASTER set CFOP = 5102, ID_CLIENTE = null where CODIGO = 900");
    // The note object keeps the header it read when opened, so a change made by SQL is not seen
    // until it reloads.
    nota.Recarregar();
    try {
        nota.NovaLinha();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Cliente não encontrado!");
    }
}

// Header discount 1.00 over three lines of 10.00: the line created last takes
// the cent the rounding left, and the header total follows.
TEST_F(NotaNFe, GravarEspalhaODescontoEAtualizaOsTotais) {
    TNotaNFe nota(*dados, 900);
    std::vector<TLinhaNFe> linhas;
    for (int i = 0; i < 3; ++i) linhas.push_back(Lancar(nota, 1, "1"));
    nota.Cabecalho().DESCONTO = Q("1");
    // Stores the discount in the header; the shares of the lines are not written until Gravar.
    nota.GravarCabecalho();
    nota.Gravar();
    // 1.00 over three equal lines gives 0.33 each, or 0.99 in all; the missing cent makes the last
    // share 0.34.
    EXPECT_EQ(Coluna("DESCONTO", linhas[0].CODIGO), "0.33");
    EXPECT_EQ(Coluna("DESCONTO", linhas[1].CODIGO), "0.33");
    EXPECT_EQ(Coluna("DESCONTO", linhas[2].CODIGO), "0.34");
    // 10.00 less the share of 0.34.
    EXPECT_EQ(Coluna("BASE_ICMS", linhas[2].CODIGO), "9.66") << "o ICMS sai do valor com a parte do desconto";
    // 10.5% of 10.00, so the approximate tax is taken before the discount. The state part below
    // adds 18% of each line: 3 x 1.80 = 5.40.
    EXPECT_EQ(Coluna("TRIB_FED", linhas[0].CODIGO), "1.05") << "tributos aproximados no Gravar";
    EXPECT_EQ(Texto("select TOTAL || '|' || TRIB_EST from NFE_MASTER where CODIGO = 900"), "29.00|5.40");
}

// The save is one write: a failure on the third line leaves every line with
// the shares of the previous save and the stock where it was.
TEST_F(NotaNFe, FalhaNoMeioDoGravarNaoDeixaNadaPelaMetade) {
    // The trigger lets the lines be posted, as their discount is still zero, and fires when Gravar
    // writes the share of item 3. A discount of 3.00 gives 1.00 to each line, so a save that was
    // not one transaction could leave the first two changed.
    Sql("CREATE EXCEPTION EX_TESTE_NFE 'falha de teste'");
    Sql("CREATE TRIGGER TESTE_FALHA_NFE FOR NFE_DETALHE BEFORE UPDATE AS BEGIN IF (NEW.ITEM = 3 AND NEW.DESCONTO > 0) "
        "THEN EXCEPTION EX_TESTE_NFE; END");
    TNotaNFe nota(*dados, 900);
    std::vector<TLinhaNFe> linhas;
    for (int i = 0; i < 3; ++i) linhas.push_back(Lancar(nota, 1, "1"));
    nota.Cabecalho().DESCONTO = Q("3");
    nota.GravarCabecalho();
    EXPECT_THROW(nota.Gravar(), std::exception);
    for (const auto& l : linhas) EXPECT_EQ(Coluna("DESCONTO", l.CODIGO), "0.00");
    EXPECT_EQ(RealD(1), 100) << "o estoque nao se moveu";
    EXPECT_EQ(Registro(), "");
    // The failed save must also close its transaction, or the next write would run inside it.
    EXPECT_FALSE(dados->Transacao.Ativa());
}

TEST_F(NotaNFe, GravarComNCMForaDoIBPTNaoEscreveNada) {
    TNotaNFe nota(*dados, 900);
    const TLinhaNFe l = Lancar(nota, 1, "1");
    nota.Cabecalho().DESCONTO = Q("1");
    nota.GravarCabecalho();
    // Emptied after the line was posted, so the failure comes from Gravar and not from the
    // posting.
    Sql("delete from IBPT");
    EXPECT_THROW(nota.Gravar(), std::exception);
    // The header already holds the discount of 1.00 from GravarCabecalho; what must stay untouched
    // is the share of the line.
    EXPECT_EQ(Coluna("DESCONTO", l.CODIGO), "0.00");
    EXPECT_EQ(RealD(1), 100);
}

TEST_F(NotaNFe, CFOPInternoParaClienteDeOutroEstadoNaoGrava) {
    // Moves the customer to MG while the note keeps 5102, an in-state nature. Posting the line is
    // accepted, and the conflict is found by Gravar before it spreads the discount or moves stock.
    Cliente(5, "MG");
    TNotaNFe nota(*dados, 900);
    const TLinhaNFe l = Lancar(nota, 1, "1");
    nota.Cabecalho().DESCONTO = Q("1");
    nota.GravarCabecalho();
    try {
        nota.Gravar();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("CFOP 5102")) << e.what();
    }
    EXPECT_EQ(Coluna("DESCONTO", l.CODIGO), "0.00");
    EXPECT_EQ(RealD(1), 100);
}

// Save regime: each save moves the difference to what earlier saves took.
TEST_F(NotaNFe, RegimeDaGravacaoMoveADiferenca) {
    // The balance goes 100, 95, 93, 100: the second save takes only the 2 units added since the
    // first, and the save after the deletion returns the 7 on record.
    TNotaNFe nota(*dados, 900);
    TLinhaNFe l = Lancar(nota, 1, "5");
    EXPECT_EQ(RealD(1), 100) << "nada se move enquanto a nota e digitada";
    nota.Gravar();
    EXPECT_EQ(RealD(1), 95);
    MudarQuantidade(nota, l, "7");
    nota.Gravar();
    EXPECT_EQ(RealD(1), 93);
    EXPECT_EQ(Registro(), "1:7.0000");
    ASSERT_TRUE(nota.ExcluirLinha(l.CODIGO));
    nota.Gravar();
    EXPECT_EQ(RealD(1), 100);
    EXPECT_EQ(Registro(), "");
}

// The record keeps the sign of what moved: turning a saved exit note into an
// entry and deleting its line puts the balance back where it began.
TEST_F(NotaNFe, MovimentoTrocadoDepoisDeGravarNaoDobraADevolucao) {
    TNotaNFe nota(*dados, 900);
    TLinhaNFe l = Lancar(nota, 1, "5");
    nota.Gravar();
    EXPECT_EQ(RealD(1), 95);
    nota.Cabecalho().MOVIMENTO = QStringLiteral("E");
    nota.GravarCabecalho();
    nota.Gravar();
    // The record says 5 went out and the note now brings 5 in, so this save moves 10 units, from
    // 95 to 105. Deleting the line then takes out the 5 that came in.
    EXPECT_EQ(RealD(1), 105) << "agora a nota e de entrada: os 5 entram";
    ASSERT_TRUE(nota.ExcluirLinha(l.CODIGO));
    nota.Gravar();
    EXPECT_EQ(RealD(1), 100);
    EXPECT_EQ(Registro(), "");
}

TEST_F(NotaNFe, RegimePorLinhaMoveAoLancarEDevolveAoExcluir) {
    // Set before the note is opened, so the whole test runs in the per-line regime.
    Sql("update VENDAS_PARAMETROS set GERA_FI_ES = 'S' where EMPRESA = 1");
    TNotaNFe nota(*dados, 900);
    TLinhaNFe l = Lancar(nota, 1, "3");
    EXPECT_EQ(RealD(1), 97);
    EXPECT_EQ(Coluna("GERA_ES", l.CODIGO), "S");
    MudarQuantidade(nota, l, "5");
    EXPECT_EQ(RealD(1), 95);
    // A change of product gives the old one back and takes from the new.
    const TEdicaoLinhaNFe antes = EdicaoDaLinha(l);
    nota.TrocarProduto(l, 2);
    l.QTD = Q("5");
    l.TOTAL = TotalDaLinhaNFe(l.QTD, l.PRECO);
    nota.GravarLinha(l, antes);
    EXPECT_EQ(RealD(1), 100);
    EXPECT_EQ(RealD(2), 95);
    nota.Gravar();
    EXPECT_EQ(RealD(2), 95) << "o Gravar nao move no regime por linha";
    ASSERT_TRUE(nota.ExcluirLinha(l.CODIGO));
    EXPECT_EQ(RealD(2), 100);
}

// In the per-line regime the lines moved stock in the note's direction of the
// time: turning the note around moves them to the new direction at once, so
// an edit or a deletion afterwards puts the balance where it must be.
TEST_F(NotaNFe, RegimePorLinhaComMovimentoTrocadoVoltaAoSaldoDoInicio) {
    Sql("update VENDAS_PARAMETROS set GERA_FI_ES = 'S' where EMPRESA = 1");
    TNotaNFe nota(*dados, 900);
    TLinhaNFe l = Lancar(nota, 1, "3");
    EXPECT_EQ(RealD(1), 97);
    nota.Cabecalho().MOVIMENTO = QStringLiteral("E");
    // Saving the header is enough to move the lines: the 3 that went out return and 3 more come
    // in, from 97 to 103. The edit to 5 then adds 2, and the deletion removes 5.
    nota.GravarCabecalho();
    EXPECT_EQ(RealD(1), 103) << "a nota agora e de entrada: os 3 entram";
    MudarQuantidade(nota, l, "5");
    EXPECT_EQ(RealD(1), 105);
    ASSERT_TRUE(nota.ExcluirLinha(l.CODIGO));
    EXPECT_EQ(RealD(1), 100);
}

// A copied line took no stock in the per-line regime: deleting it gives
// nothing back, and typing over it takes its whole quantity.
TEST_F(NotaNFe, RegimePorLinhaLinhaCopiadaNaoDevolveOQueNaoTirou) {
    Sql("update VENDAS_PARAMETROS set GERA_FI_ES = 'S' where EMPRESA = 1");
    TNotaNFe nota(*dados, 900);
    Lancar(nota, 1, "3");
    EXPECT_EQ(RealD(1), 97);
    Sql("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, FKEMPRESA, ID_CLIENTE, CFOP, SITUACAO, FINALIDADE, MOVIMENTO, "
        "DESCONTO, FRETE, SEGURO, OUTROS) values (901, 1, '1', 1, 5, 5102, '1', '0', 'S', 0, 0, 0, 0)");
    // Copied lines are written with GERA_ES 'N', the mark that they have not moved stock.
    DuplicacaoNFe::CopiarItensDaNota(*dados, 900, 901);
    TNotaNFe copia(*dados, 901);
    ASSERT_EQ(copia.Linhas().size(), 1u);
    TLinhaNFe l = copia.Linhas()[0];
    EXPECT_EQ(Coluna("GERA_ES", l.CODIGO), "N");
    // The edit passes 3 as the old quantity, yet 5 leave the stock and not 2, because the copied
    // line had taken none. The line is now like any posted one, so deleting it returns the 5.
    MudarQuantidade(copia, l, "5");
    EXPECT_EQ(RealD(1), 92) << "a linha copiada tira os 5 ao ser gravada";
    ASSERT_TRUE(copia.ExcluirLinha(l.CODIGO));
    EXPECT_EQ(RealD(1), 97);
    // A second copy, this time deleted without an edit: the balance must stay at 97.
    DuplicacaoNFe::CopiarItensDaNota(*dados, 900, 901);
    copia.Recarregar();
    ASSERT_TRUE(copia.ExcluirLinha(copia.Linhas()[0].CODIGO));
    EXPECT_EQ(RealD(1), 97) << "a copia nao devolve o que nao tirou";
    // Nor does the whole copy when it is deleted or cancelled.
    DuplicacaoNFe::CopiarItensDaNota(*dados, 900, 901);
    // Giving back a whole note follows the same mark: 901 returns nothing, while 900 returns the 3
    // units of its own line.
    TDMEstoque estoque(*dados);
    estoque.EstornarItensNFe(estoque.ItensNFeParaEstorno(901), "S", 0);
    EXPECT_EQ(RealD(1), 97);
    estoque.EstornarItensNFe(estoque.ItensNFeParaEstorno(900), "S", 0);
    EXPECT_EQ(RealD(1), 100) << "a nota de origem devolve o que tirou";
}

// The register keeps codes of up to 20 characters; the document's barcode
// is a GTIN of at most 14 digits, so a longer code goes as "SEM GTIN"
// instead of stopping the line with the engine's truncation error.
TEST_F(NotaNFe, CodigoDeBarrasMaiorQueUmGTINVaiSemGTIN) {
    // Exactly 20 characters, the longest code the register holds.
    Sql("update PRODUTO set CODBARRA = 'INTERNO-1234567890AB' where CODIGO = 1");
    TNotaNFe nota(*dados, 900);
    const TLinhaNFe l = Lancar(nota, 1, "1");
    EXPECT_EQ(Coluna("COD_BARRA", l.CODIGO), "SEM GTIN");
    // Fourteen digits, the longest GTIN, must pass unchanged.
    Sql("update PRODUTO set CODBARRA = '17890000000018' where CODIGO = 2");
    EXPECT_EQ(Coluna("COD_BARRA", Lancar(nota, 2, "1").CODIGO), "17890000000018");
}

TEST(ValorDoCabecalhoNFe, TextoDigitadoLidoOuRecusado) {
    // In each row either valor or erro is filled. If a text that should be refused were accepted,
    // its value would be compared with "" and the test would fail. Fourteen nines are still read
    // and exceed the limit of 13 digits, while 23 nines cannot be read as a number and get the
    // other message.
    const struct {
        const char *texto, *valor, *erro;
    } casos[] = {
        {"12,50", "12.50", ""},
        {"1.234,56", "1234.56", ""},
        {"", "0.00", ""},
        {"abc", "", "O frete: \"abc\" não é um número."},
        {"-5", "", "O frete não pode ser negativo."},
        {"99999999999999", "", "O frete vai até 9.999.999.999.999."},
        {"99999999999999999999999", "", "O frete: \"99999999999999999999999\" não é um número."},
    };
    for (const auto& c : casos) {
        try {
            const Decimal v = ValorDoCabecalhoNFe(QString::fromUtf8(c.texto), QStringLiteral("O frete"));
            EXPECT_EQ(v.ParaTexto(), c.valor) << c.texto;
            EXPECT_STREQ(c.erro, "") << c.texto;
        } catch (const std::exception& e) {
            EXPECT_EQ(MensagemDaExcecao(e), QString::fromUtf8(c.erro)) << c.texto;
        }
    }
}

// A negative value or a discount beyond the products never reaches the
// note: the header keeps what it had and the lines keep their shares.
TEST_F(NotaNFe, ValoresDoCabecalhoForaDaRegraNaoGravamNada) {
    TNotaNFe nota(*dados, 900);
    TLinhaNFe l = Lancar(nota, 1, "10");
    const QString antes = Texto("select SUBTOTAL || '|' || DESCONTO || '|' || FRETE || '|' || TOTAL from NFE_MASTER "
                                "where CODIGO = 900");
    ASSERT_EQ(antes, "100.00|0.00|0.00|100.00");
    // Decimal takes the digits and the scale: -500 with 2 is -5.00, and 15000 with 2 is 150.00.
    nota.Cabecalho().FRETE = Decimal(-500, 2);
    EXPECT_THROW(nota.GravarCabecalho(), std::exception);
    // Back to zero, so that the next refusal comes from the discount alone.
    nota.Cabecalho().FRETE = Decimal(0, 2);
    nota.Cabecalho().DESCONTO = Decimal(15000, 2);
    try {
        nota.GravarCabecalho();
        ADD_FAILURE() << "desconto maior que os produtos gravado";
    } catch (const std::exception& e) {
        EXPECT_TRUE(MensagemDaExcecao(e).startsWith("O desconto da nota (R$ 150,00) passa do valor dos produtos (R$ 100,00)"))
            << MensagemDaExcecao(e).toStdString();
    }
    // The refused discount is still in the header in memory, so Gravar has to check it again and
    // not rely on the earlier refusal.
    EXPECT_THROW(nota.Gravar(), std::exception);
    EXPECT_EQ(Texto("select SUBTOTAL || '|' || DESCONTO || '|' || FRETE || '|' || TOTAL from NFE_MASTER where CODIGO = 900"),
              antes);
    EXPECT_EQ(Coluna("DESCONTO", l.CODIGO), "0.00");
    // The limit is inclusive: a discount equal to the 100.00 of products is accepted and leaves a
    // total of zero.
    nota.Cabecalho().DESCONTO = Decimal(10000, 2);
    nota.GravarCabecalho();
    nota.Gravar();
    EXPECT_EQ(Texto("select TOTAL from NFE_MASTER where CODIGO = 900"), "0.00") << "o desconto de todo o valor passa";
}

TEST_F(NotaNFe, ExcluirRenumeraENotaFechadaNaoExclui) {
    TNotaNFe nota(*dados, 900);
    std::vector<TLinhaNFe> linhas;
    for (int i = 0; i < 3; ++i) linhas.push_back(Lancar(nota, 1, "1"));
    ASSERT_TRUE(nota.ExcluirLinha(linhas[1].CODIGO));
    // The middle line went away, so the third one moves up from item 3 to item 2 and the sequence
    // has no gap.
    EXPECT_EQ(Coluna("ITEM", linhas[2].CODIGO), "2");
    Sql("update NFE_MASTER set SITUACAO = '2' where CODIGO = 900");
    nota.Recarregar();
    // A note that is no longer open is refused with false and not with an exception, and its two
    // lines stay.
    EXPECT_FALSE(nota.ExcluirLinha(linhas[0].CODIGO));
    EXPECT_EQ(Texto("select count(*) from NFE_DETALHE where FKNFE = 900"), "2");
}

// What an entry note brought in is recorded as a negative quantity: giving
// the note's stock back (cancellation, deletion) takes it out again.
TEST_F(NotaNFe, NotaDeEntradaDevolvidaTiraOQueEntrou) {
    Sql("update NFE_MASTER set MOVIMENTO = 'E' where CODIGO = 900");
    TNotaNFe nota(*dados, 900);
    Lancar(nota, 1, "4");
    nota.Gravar();
    EXPECT_EQ(RealD(1), 104);
    // The sign gives the direction: 4 units came in, so the record holds -4, and the reversal
    // subtracts them and empties it.
    EXPECT_EQ(Registro(), "1:-4.0000");
    TDMEstoque estoque(*dados);
    estoque.EstornarItensNFe(estoque.ItensNFeParaEstorno(900), "E", 0);
    EXPECT_EQ(RealD(1), 100);
    EXPECT_EQ(Registro(), "");
}

// ---------------------------------------------------------------- numbering

namespace {
// Returns the query and not the number; callers pass it to Texto.
QString Contador() {
    return QStringLiteral("select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = '55' and SERIE = '1' and FKEMPRESA = 1");
}
} // namespace

// A new note shows a provisional number and has no row yet. Posting the first line saves the
// header, and that is when the number is taken from the counter.
TEST_F(NotaNFe, PrimeiroItemNumeraANotaNova) {
    TNotaNFe nota = TNotaNFe::Nova(*dados, 1);
    EXPECT_EQ(nota.Cabecalho().NUMERO, 1) << "numero provisorio";
    nota.Cabecalho().ID_CLIENTE = 5;
    nota.Cabecalho().CFOP = 5102;
    Lancar(nota, 1, "2");
    EXPECT_FALSE(nota.Inserindo());
    EXPECT_EQ(Texto(QStringLiteral("select NUMERO || '|' || SERIE || '|' || MODELO from NFE_MASTER where CODIGO = %1")
                        .arg(nota.Cabecalho().CODIGO)),
              "1|1|55");
    EXPECT_EQ(Texto(Contador()), "1");
}

// The counter lagging behind 11 notes written by other means: nothing is
// written and the message names the 11 numbers.
TEST_F(NotaNFe, OnzeNumerosOcupadosNaoGravamNada) {
    // With the counter at 0, the numbers 1 to 11 are the next to be tried, and the loop below
    // gives each of them to another note.
    Sql("update or insert into CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) values (1, '55', '1', 0) "
        "matching (FKEMPRESA, MODELO, SERIE)");
    for (int n = 1; n <= 11; ++n)
        Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO) values (%1, %2, "
                           "'1', '55', 1, '2')").arg(1000 + n).arg(n));
    TNotaNFe nota = TNotaNFe::Nova(*dados, 1);
    nota.Cabecalho().ID_CLIENTE = 5;
    try {
        nota.GravarCabecalho();
        // Caught by its own type, so any other failure of the save escapes and fails the test.
        FAIL();
    } catch (const ENumeracaoAtrasada& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  "A NF-e não foi gravada: os 11 números seguintes da série 1 (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11) já "
                  "pertencem a outras notas.\n\nAjuste o Número inicial da NF-e em Configurações > Central de "
                  "Configurações > Documentos fiscais > NF-e e grave de novo.");
    }
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_MASTER where CODIGO = %1").arg(nota.Cabecalho().CODIGO)), "0");
}

// A first save that fails after taking its number gives it back while it is
// the top of the series: the next note takes the same number.
TEST_F(NotaNFe, PrimeiraGravacaoQueFalhaDevolveONumero) {
    // Makes the insert fail after number 1 has been taken, which is the moment when the number
    // could be lost.
    Sql("CREATE EXCEPTION EX_TESTE_NFE 'falha de teste'");
    Sql("CREATE TRIGGER TESTE_FALHA_NFE FOR NFE_MASTER BEFORE INSERT AS BEGIN IF (NEW.NUMERO = 1) THEN EXCEPTION "
        "EX_TESTE_NFE; END");
    TNotaNFe nota = TNotaNFe::Nova(*dados, 1);
    nota.Cabecalho().ID_CLIENTE = 5;
    EXPECT_THROW(nota.GravarCabecalho(), std::exception);
    EXPECT_EQ(Texto(Contador()), "0") << "o numero voltou ao contador";
    // The note must still count as new, because the retry below uses the same object and has to
    // insert the row.
    EXPECT_TRUE(nota.Inserindo());
    Sql("DROP TRIGGER TESTE_FALHA_NFE");
    nota.GravarCabecalho();
    EXPECT_EQ(nota.Cabecalho().NUMERO, 1);
}

TEST_F(NotaNFe, NumeroInicialDaEmpresa) {
    Sql("update EMPRESA set USAR_NUMERO_INICIAL = 'S', N_INICIAL_NFE = 50, NFE_SERIE = 1 where CODIGO = 1");
    TNotaNFe nota = TNotaNFe::Nova(*dados, 1);
    EXPECT_EQ(nota.Cabecalho().NUMERO, 50);
    nota.Cabecalho().ID_CLIENTE = 5;
    nota.GravarCabecalho();
    EXPECT_EQ(nota.Cabecalho().NUMERO, 50);
    // The initial number serves once: the save that uses it switches the option off.
    EXPECT_EQ(Texto("select USAR_NUMERO_INICIAL from EMPRESA where CODIGO = 1"), "N");
    Sql("update EMPRESA set USAR_NUMERO_INICIAL = 'S' where CODIGO = 1");
    TNotaNFe outra = TNotaNFe::Nova(*dados, 1);
    outra.Cabecalho().ID_CLIENTE = 5;
    // The option is on again but 50 already belongs to a note. The refusal must leave both the
    // option and the counter as they were, which the two checks below confirm.
    EXPECT_THROW(outra.GravarCabecalho(), std::exception) << "o numero inicial ja existe na serie";
    EXPECT_EQ(Texto("select USAR_NUMERO_INICIAL from EMPRESA where CODIGO = 1"), "S");
    EXPECT_EQ(Texto(Contador()), "50");
}

// ---------------------------------------------------------------- two terminals

namespace {
// Ten new notes saved by one terminal; prints each number it received.
void SalvarNotasNovas(TDados& d, int quantas, QList<int>* numeros) {
    // Saves headers without lines, which is enough to take a number. The list may be null, as in
    // the child process, where the printed lines are the result. Flushing after each one keeps the
    // output from staying in the buffer of the process.
    for (int i = 0; i < quantas; ++i) {
        TNotaNFe nota = TNotaNFe::Nova(d, 1);
        nota.Cabecalho().ID_CLIENTE = 5;
        nota.GravarCabecalho();
        if (numeros) numeros->append(nota.Cabecalho().NUMERO);
        std::printf("NUMERO %d\n", nota.Cabecalho().NUMERO);
        std::fflush(stdout);
    }
}
} // namespace

// Body of the second terminal, run as a separate process. It receives the database through an
// environment variable and prints PRONTO once connected, so that the parent does not begin saving
// before it can compete.
FILHO_DE_TESTE(OutroEditorNFe) {
    TDados d;
    d.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_NFE_BANCO"));
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    std::printf("PRONTO\n");
    std::fflush(stdout);
    SalvarNotasNovas(d, 10, nullptr);
    return 0;
}

TEST(NotaNFeDoisTerminais, NotasNovasDaMesmaSerieTemNumerosDistintos) {
    // Two processes work on the same database, so it is served by a Firebird server.
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    ExecutarNoServidor(p, "update or insert into EMPRESA (CODIGO, RAZAO, UF) values (1, 'LOJA', 'SP') matching (CODIGO)");
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;

    QProcess outro;
    IniciarFilho(outro, "OutroEditorNFe", {{"ARERAV_NFE_BANCO", p.ComoTexto()}});
    ASSERT_TRUE(outro.waitForStarted());
    // May already hold numbers printed right after PRONTO, so the text is kept and the rest is
    // appended once the child has finished.
    QString saida;
    while (!saida.contains("PRONTO") && outro.waitForReadyRead(60000)) saida += QString::fromUtf8(outro.readAllStandardOutput());
    QList<int> todos;
    SalvarNotasNovas(d, 10, &todos);
    ASSERT_TRUE(outro.waitForFinished(180000));
    saida += QString::fromUtf8(outro.readAllStandardOutput());
    for (const QString& l : saida.split('\n'))
        if (l.startsWith("NUMERO ")) todos << l.mid(7).toInt();
    ASSERT_EQ(todos.size(), 20);
    const QSet<int> unicos(todos.begin(), todos.end());
    EXPECT_EQ(unicos.size(), 20);
    // Distinct numbers are not enough: 1 to 20 must all be present, so no number was taken and
    // then lost in a dispute between the terminals.
    for (int n = 1; n <= 20; ++n) EXPECT_TRUE(unicos.contains(n)) << "numero " << n << " queimado";
    EXPECT_EQ(Valor(p, "select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = '55' and SERIE = '1'"), "20");
}

// ---------------------------------------------------------------- invoice

TEST(FaturaNFe, CemEmTresParcelas) {
    const QDate hoje(2026, 6, 15);
    // 100.00 / 3 is cut to 33.33, and the last installment takes the remaining cent. The due dates
    // are 30 days apart, so the third falls on day 90.
    const auto p = CalcularParcelasNFe(*Decimal::Ler("100.00"), 3, hoje);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].VALOR.ParaTexto(), "33.33");
    EXPECT_EQ(p[1].VALOR.ParaTexto(), "33.33");
    EXPECT_EQ(p[2].VALOR.ParaTexto(), "33.34");
    EXPECT_EQ(p[0].NUMERO, "001");
    EXPECT_EQ(p[2].DATA_VENCIMENTO, hoje.addDays(90));
}

namespace {
// Turns note 900 into one paid in installments. Its number, 123, becomes the prefix of the
// receivables' documents, such as 123/01.
class FaturaDaNota : public NotaNFe {
protected:
    void SetUp() override {
        NotaNFe::SetUp();
        Sql("update NFE_MASTER set INDPAG = 1, NUMERO = 123 where CODIGO = 900");
    }
    void TearDown() override {
        // The boleto service is global, so one installed by a test must not reach the next.
        DefinirBoletosNFe(nullptr);
        NotaNFe::TearDown();
    }
    QString Parcelas() {
        // The inner select sets the order, since list() by itself does not promise one.
        return Texto("select list(NUMERO || '=' || VALOR || '@' || DATA_VENCIMENTO, ' ') from (select * from NFE_FATURA "
                     "where FKNFE = 900 order by NUMERO)");
    }
    QString Receber() {
        return Texto("select list(DOC || '=' || VALOR || '@' || DTVENCIMENTO || ':' || SITUACAO, ' ') from (select * from "
                     "CRECEBER where FK_NFE = 900 order by DOC)");
    }
};
} // namespace

TEST_F(FaturaDaNota, ParcelasEContasAReceberSomamONota) {
    TNotaNFe nota(*dados, 900);
    Lancar(nota, 1, "10");
    const QDate hoje = QDate::currentDate();
    auto d = [&](int dias) { return hoje.addDays(dias).toString(Qt::ISODate); };
    // Called with true, the generation writes the receivables along with the installments. An
    // empty result means that there was nothing to warn about.
    EXPECT_TRUE(GerarParcelasNFe(*dados, nota, 3, true, hoje).empty());
    EXPECT_EQ(Parcelas(), QStringLiteral("001=33.33@%1 002=33.33@%2 003=33.34@%3").arg(d(30), d(60), d(90)));
    EXPECT_EQ(Receber(), QStringLiteral("123/01=33.33@%1:A 123/02=33.33@%2:A 123/03=33.34@%3:A").arg(d(30), d(60), d(90)));
    EXPECT_EQ(Texto("select count(distinct CODIGO) from CRECEBER where FK_NFE = 900"), "3");

    // A settled receivable stops a new generation.
    Sql("update CRECEBER set SITUACAO = 'Q' where DOC = '123/01'");
    const auto avisos = GerarParcelasNFe(*dados, nota, 2, true, hoje);
    // The refusal comes back as a notice and not as an exception, and the three installments stay
    // where two had been asked for.
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].mensagem, "Existem parcelas com situação alterada!");
    EXPECT_EQ(Texto("select count(*) from NFE_FATURA where FKNFE = 900"), "3");
}

TEST_F(FaturaDaNota, ContagemZeroEAVistaNaoMexem) {
    TNotaNFe nota(*dados, 900);
    Lancar(nota, 1, "10");
    // The starting point: two installments that none of the attempts below may change.
    GerarParcelasNFe(*dados, nota, 2, false, QDate::currentDate());
    EXPECT_THROW(GerarParcelasNFe(*dados, nota, 0, false, QDate::currentDate()), std::exception);
    EXPECT_THROW(GerarParcelasNFe(*dados, nota, 121, false, QDate::currentDate()), std::exception);
    EXPECT_EQ(Texto("select count(*) from NFE_FATURA where FKNFE = 900"), "2");
    // Transmitted: its invoice stays the one the authority has.
    Sql("update NFE_MASTER set SITUACAO = '2' where CODIGO = 900");
    nota.Recarregar();
    EXPECT_THROW(GerarParcelasNFe(*dados, nota, 3, false, QDate::currentDate()), Excecao);
    EXPECT_EQ(Texto("select count(*) from NFE_FATURA where FKNFE = 900"), "2");
    // Reopened first, so that the last case depends on the payment type alone. With INDPAG 0 the
    // call does nothing and does not throw.
    Sql("update NFE_MASTER set SITUACAO = '1' where CODIGO = 900");
    Sql("update NFE_MASTER set INDPAG = 0 where CODIGO = 900");
    nota.Recarregar();
    GerarParcelasNFe(*dados, nota, 5, false, QDate::currentDate());
    EXPECT_EQ(Texto("select count(*) from NFE_FATURA where FKNFE = 900"), "2");
}

// A bank that refuses to write off the old boletos keeps the installments.
TEST_F(FaturaDaNota, BoletoNaoBaixadoMantemAsParcelas) {
    // Stands in for a bank that refuses: the write-off fails for 1 boleto and gives a reason,
    // which must appear at the start of the notice.
    struct TBancoRecusa : IBoletosNFe {
        bool Existe() const override { return true; }
        TBaixa BaixarBoletosDaFaturaNFe(int, const QString&, int) override { return {false, 1, "banco fora do ar"}; }
    };
    TNotaNFe nota(*dados, 900);
    Lancar(nota, 1, "10");
    GerarParcelasNFe(*dados, nota, 2, false, QDate::currentDate());
    // Installed after the first generation, so the refusal meets installments that already exist.
    // The count at the end must be the old 2 and not the 4 asked for.
    DefinirBoletosNFe(std::make_shared<TBancoRecusa>());
    const auto avisos = GerarParcelasNFe(*dados, nota, 4, false, QDate::currentDate());
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].titulo, "Parcelas não refeitas");
    EXPECT_TRUE(avisos[0].mensagem.startsWith("banco fora do ar\n\nO boleto de 1 parcela(s)"));
    EXPECT_EQ(Texto("select count(*) from NFE_FATURA where FKNFE = 900"), "2");
}

// Stock movements on a migrated database: axes, directions, kits, services,
// grid rows, batches and the NF-e stock-out records with their reversal.
#include "catalog/BaseEstoque.h"
#include "core/data/ExcecoesDados.h"
#include "platform/base/Relogio.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {
// Drives TDMEstoque with small hand-made products and reads the balances, batches, grid rows and
// journal lines back through SQL. The fixture freezes the clock at 15 June 2026, 9:00, so that
// batch expiry and journal dates give the same result on any day. A derived fixture adds the
// company settings and the note that the reversal tests start from. The locking tests hold a
// product row through a second connection, and two of them release it from a thread while the
// movement waits.
class Estoque : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    }
    // Undoes the set-up in reverse order. The clock must be released, or later tests in the same
    // process would still see the frozen date.
    void TearDown() override {
        Relogio::Soltar();
        TesteEstoque::TearDown();
    }
    // The quantity goes into the SQL as written, so it must be a valid number literal with a
    // decimal point.
    void Kit(int kit, int componente, const char* quantidade) {
        Sql(QStringLiteral("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE) values (%1, %2, %3)")
                .arg(kit)
                .arg(componente)
                .arg(QLatin1String(quantidade)));
    }
    // Expiry and active flag are pasted in as raw SQL, so the caller brings the quotes:
    // "'2026-07-01'" for a date, "null" for none. Without the last argument the batch is active.
    void Lote(int codigo, int produto, const QString& qtd, const QString& validade, const QString& ativo = "'S'") {
        Sql(QStringLiteral("insert into ESTOQUE_LOTE (CODIGO, FK_PRODUTO, QTD, DT_VALIDADE, ATIVO) values (%1, %2, %3, %4, %5)")
                .arg(codigo)
                .arg(produto)
                .arg(qtd, validade, ativo));
    }
    QString Lote(int codigo) { return Texto(QStringLiteral("select QTD from ESTOQUE_LOTE where CODIGO = %1").arg(codigo)); }
    // Joining text with a null gives null in SQL, so a missing price is shown as "-" to keep the
    // quantity readable.
    QString Grade(int codigo) {
        return Texto(QStringLiteral("select QTD || '|' || coalesce(PRECO, '-') from PRODUTO_GRADE where CODIGO = %1").arg(codigo));
    }
};

// Four kits take 4 x 2 = 8 of product 1 and 4 x 3 = 12 of product 2, leaving 92 and 88. The two
// calls share the work: AtualizaEstoque leaves this kit's own balance alone, and
// AtualizaComposicao moves the components.
TEST_F(Estoque, KitDeDoisAETresBVendidoQuatroVezes) {
    Produto(1, "100");
    Produto(2, "100");
    Produto(10, "50", "null", {"COMPOSICAO='S'", "FABRICADO='N'"});
    Kit(10, 1, "2");
    Kit(10, 2, "3");
    TDMEstoque e = Modulo();
    e.AtualizaEstoque(10, Q("4"), Decimal(), "S", "R", false);
    e.AtualizaComposicao(10, Q("4"), Decimal(), "S", "R", false);
    EXPECT_EQ(RealD(1), 92);
    EXPECT_EQ(RealD(2), 88);
    EXPECT_EQ(RealD(10), 50) << "um kit que nao e fabricado nunca tem saldo proprio";
}

// The same pair of calls has the opposite effect on a manufactured kit: its own balance goes from
// 5 to 4 and the component stays at 100, as it was used up when the kit was made.
TEST_F(Estoque, KitFabricadoMoveComoProdutoEOsComponentesFicam) {
    Produto(1, "100");
    Produto(11, "5", "null", {"COMPOSICAO='S'", "FABRICADO='S'"});
    Kit(11, 1, "2");
    TDMEstoque e = Modulo();
    e.AtualizaEstoque(11, Q("1"), Decimal(), "S", "R", false);
    e.AtualizaComposicao(11, Q("1"), Decimal(), "S", "R", false);
    EXPECT_EQ(RealD(11), 4);
    EXPECT_EQ(RealD(1), 100);
}

// What moves is the new quantity minus the previous one, and a negative difference turns the
// direction round. Editing an entry from 10 to 4 gives -6, which leaves as 6: 100 becomes 94. The
// last case shows the order of the steps: 0 - 2 is negative, so even the unknown direction "X"
// becomes an entry of 2.
TEST_F(Estoque, DirecaoEixoEQuantidadeAnterior) {
    struct Caso {
        const char* nome;
        const char* qtd;
        const char* anterior;
        const char* movimento;
        const char* tipo;
        double real;
        double fiscal;
    } casos[] = {
        {"editar de 10 para 4 com entrada tira 6", "4", "10", "E", "R", 94, 50},
        {"editar de 4 para 10 com saida tira 6", "10", "4", "S", "R", 94, 50},
        {"entrada simples soma", "3", "0", "E", "R", 103, 50},
        {"saida fiscal", "2.5", "0", "S", "F", 100, 47.5},
        {"quantidade zero nada muda", "0", "0", "S", "R", 100, 50},
        {"direcao desconhecida nada move", "5", "0", "X", "R", 100, 50},
        {"eixo desconhecido nada move", "5", "0", "S", "Z", 100, 50},
        {"direcao desconhecida com diferenca negativa vira entrada", "0", "2", "X", "R", 102, 50},
    };
    int codigo = 100;
    for (const Caso& c : casos) {
        // Each case gets a product of its own, from 101 up, so no case starts from a balance
        // another one left.
        ++codigo;
        Produto(codigo, "100", "50");
        Modulo().AtualizaEstoque(codigo, Q(c.qtd), Q(c.anterior), c.movimento, c.tipo, false);
        EXPECT_EQ(RealD(codigo), c.real) << c.nome;
        EXPECT_EQ(Fiscal(codigo).toDouble(), c.fiscal) << c.nome;
    }
}

TEST_F(Estoque, ServicoNaoMove) {
    Produto(3, "7", "null", {"SERVICO='S'"});
    Modulo().AtualizaEstoque(3, Q("2"), Decimal(), "S", "R", false);
    EXPECT_EQ(RealD(3), 7);
}

// In SQL null plus 2 is still null, so the first entry leaves no trace. Once the balance has been
// started at zero, the second entry gives 0 + 2 = 2; the first is not recovered.
TEST_F(Estoque, SaldoFiscalNuloSoComecaPeloIniciar) {
    Produto(4, "10");
    TDMEstoque e = Modulo();
    e.AtualizaEstoque(4, Q("2"), Decimal(), "E", "F", false);
    EXPECT_EQ(Fiscal(4), QString()) << "a conta no banco deixa o nulo nulo";
    e.IniciarSaldoFiscal(4);
    e.AtualizaEstoque(4, Q("2"), Decimal(), "E", "F", false);
    EXPECT_EQ(Fiscal(4).toDouble(), 2);
    EXPECT_TRUE(LinhasDoLog("Estoque").join('\n').contains("saldo fiscal iniciado em zero"));
}

// With true the movement joins the open transaction and the rollback takes it away. With false it
// confirms that transaction, including anything the caller had already done in it.
TEST_F(Estoque, SemCommitFicaNaTransacaoDeQuemChamou) {
    Produto(5, "10");
    dados->Transacao.Iniciar();
    Modulo().AtualizaEstoque(5, Q("1"), Decimal(), "S", "R", true);
    EXPECT_EQ(RealD(5), 10) << "outra conexao ainda nao ve a baixa";
    dados->Transacao.Rollback();
    EXPECT_EQ(RealD(5), 10);
    dados->Transacao.Iniciar();
    Modulo().AtualizaEstoque(5, Q("1"), Decimal(), "S", "R", false);
    EXPECT_FALSE(dados->Transacao.Ativa()) << "sem aSemCommit a transacao e confirmada";
    EXPECT_EQ(RealD(5), 9);
}

// The steps build on each other: the grid row goes 5 - 2 = 3 and then only changes price, while
// the batch goes 3 - 5 = -2 and then -2 + 4 = 2.
TEST_F(Estoque, GradeELote) {
    Produto(6, "10");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, QTD, PRECO) values (61, 6, 5, 9.90)");
    Lote(71, 6, "3", "null");
    TDMEstoque e = Modulo();
    e.AtualizaGrade(6, 61, Q("2"), "S", Decimal(), false);
    EXPECT_EQ(Grade(61), "3.000|9.90") << "preco zero deixa o preco";
    e.AtualizaGrade(6, 61, Q("0"), "X", Q("12.50"), false);
    EXPECT_EQ(Grade(61), "3.000|12.50") << "preco positivo grava mesmo sem mover";
    // A grid code of 0 means no grid row, so nothing changes; the batch call with code 0 below
    // behaves the same way.
    e.AtualizaGrade(6, 0, Q("2"), "S", Decimal(), false);
    EXPECT_EQ(Grade(61), "3.000|12.50");
    e.AtualizaLote(6, 71, Q("5"), "S", false);
    EXPECT_EQ(Lote(71), "-2.000") << "o lote pode ficar negativo";
    e.MoverLoteComoEstoque(6, 71, Q("4"));
    // MoverLoteComoEstoque takes a signed quantity instead of a direction: a positive one adds to
    // the batch.
    EXPECT_EQ(Lote(71), "2.000");
    // A quantity this close to zero must leave the batch as it was.
    e.MoverLoteComoEstoque(6, 71, Q("-0.0000001"));
    e.AtualizaLote(6, 0, Q("1"), "S", false);
    EXPECT_EQ(Lote(71), "2.000");
}

// Retired and empty batches are passed over even without an expiry date. Of the rest, 202 has no
// date and comes first; once it is emptied, 203 (20 June) goes before 201 (1 July).
TEST_F(Estoque, LoteFEFO) {
    Produto(20, "0", "null", {"CONTROLA_LOTE='S'"});
    Lote(201, 20, "5", "'2026-07-01'");
    Lote(202, 20, "5", "null");
    Lote(203, 20, "5", "'2026-06-20'");
    Lote(204, 20, "5", "null", "'N'");  // retired
    Lote(205, 20, "0", "null");         // empty
    TDMEstoque e = Modulo();
    EXPECT_EQ(e.LoteFEFO(20, true), 202) << "o lote sem validade vem primeiro";
    Sql("update ESTOQUE_LOTE set QTD = 0 where CODIGO = 202");
    EXPECT_EQ(e.LoteFEFO(20, true), 203);

    // Both dates lie before the frozen 15 June, so the filter for valid batches leaves none and
    // the answer is 0. Without it the earlier date, 1 May, wins.
    Produto(21, "0", "null", {"CONTROLA_LOTE='S'"});
    Lote(211, 21, "5", "'2026-06-01'");
    Lote(212, 21, "5", "'2026-05-01'");
    EXPECT_EQ(e.LoteFEFO(21, true), 0) << "so vencidos: nenhum valido";
    EXPECT_EQ(e.LoteFEFO(21, false), 212) << "sem o filtro, o que vence primeiro";

    // The batch has stock and no expiry date, so only the missing CONTROLA_LOTE flag explains the
    // 0.
    Produto(22, "0");
    Lote(221, 22, "5", "null");
    EXPECT_EQ(e.LoteFEFO(22, false), 0) << "produto que nao controla lote";
}

TEST_F(Estoque, EstoqueFiscalDaNota) {
    Produto(30, "0", "10");
    Produto(31, "0", "10");
    Sql("insert into NFE_MASTER (CODIGO, SITUACAO) values (900, '2')");
    Sql("insert into NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD) values (1, 900, 30, 2)");
    Sql("insert into NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD) values (2, 900, 31, 3)");
    TDMEstoque e = Modulo();
    // The last argument says whether the company keeps a fiscal balance. With "N" nothing moves;
    // with "S" the note's items leave the fiscal balance, 10 - 2 = 8 and 10 - 3 = 7, and the real
    // one stays at 0.
    e.AtualizaEstoqueFiscal("NFE", 900, "S", "N");
    EXPECT_EQ(Fiscal(30).toDouble(), 10) << "empresa sem saldo fiscal";
    e.AtualizaEstoqueFiscal("NFE", 900, "S", "S");
    EXPECT_EQ(Fiscal(30).toDouble(), 8);
    EXPECT_EQ(Fiscal(31).toDouble(), 7);
    EXPECT_EQ(RealD(30), 0);
}

TEST_F(Estoque, ProdutoFabricadoNoDiario) {
    Produto(40, "0");
    // The date in the expected line comes from the frozen clock, and the 12 ends up in FK_FABRICA,
    // which ties the line to its manufacture.
    Modulo().InsereProdutoFabricado(40, "E", Q("3"), Decimal(), "PRODUTO FABRICADO", 12);
    EXPECT_EQ(Texto("select FKPRODUTO || '|' || E_S || '|' || QTD_A || '|' || QTD_F || '|' || TRANSACAO || '|' || "
                    "FK_FABRICA || '|' || DATA from ACERTA_ESTOQUE"),
              "40|E|3.000|0.000|PRODUTO FABRICADO|12|2026-06-15");
    EXPECT_EQ(RealD(40), 0) << "o diario nao move saldo";
}

TEST(ItemNFeComEstoqueDaOrigem, SoVendaEmNotaQueNaoMove) {
    // Spaces around the flags are ignored. Of the four pairs only "S" followed by "N" holds; two
    // empty flags give false.
    EXPECT_TRUE(ItemNFeComEstoqueDaOrigem(" S ", "N "));
    EXPECT_FALSE(ItemNFeComEstoqueDaOrigem("S", "S"));
    EXPECT_FALSE(ItemNFeComEstoqueDaOrigem("N", "N"));
    EXPECT_FALSE(ItemNFeComEstoqueDaOrigem("", ""));
}

// ---------------------------------------------------------------- NF-e reversal

class EstornoNFe : public Estoque {
protected:
    // Turns on stock withdrawal by NF-e and starts with GERA_FI_ES at 'N', where the reversal
    // works from the record of what was withdrawn. The test for the other regime switches it to
    // 'S' itself.
    void SetUp() override {
        Estoque::SetUp();
        Sql("update EMPRESA set BAIXAR_ESTOQUE_NFE = 'S' where CODIGO = 1");
        Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, GERA_FI_ES) values (1, 'N') matching (EMPRESA)");
        Sql("insert into NFE_MASTER (CODIGO, SITUACAO) values (500, '2')");
    }
};

TEST_F(EstornoNFe, RegimeDaGravacaoDevolveProdutoGradeComponentesELote) {
    Produto(1, "10");
    Produto(2, "10", "null", {"CONTROLA_LOTE='S'"});
    Produto(3, "10");
    Produto(12, "0", "null", {"COMPOSICAO='S'"});
    Kit(12, 3, "2");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, QTD) values (81, 1, 4)");
    Lote(7, 2, "1", "null");
    TDMEstoque e = Modulo();
    dados->Transacao.Iniciar();
    // In these items the first three values are product, grid row and quantity, and the last is
    // the batch. Product 9 is never created; its quantity is so close to zero that the item is
    // dropped before it matters.
    e.GravarBaixadoNFe(500, {{1, 81, Q("3"), {}, {}, 500, 0}, {12, 0, Q("1"), {}, {}, 500, 0}, {9, 0, Q("0.0000001"), {}, {}, 500, 0}});
    e.GravarLotesBaixadosNFe(500, {{2, 0, Q("2"), {}, {}, 500, 7}, {2, 0, Q("2"), {}, {}, 500, 0}});
    // The record is confirmed here so that no transaction is open when the reversal starts, which
    // lets the last check show that the reversal closes the one it opens.
    dados->Transacao.Commit();
    const TItensEstornoNFe itens = e.ItensNFeParaEstorno(500);
    ASSERT_EQ(itens.size(), 3u) << "quantidade quase zero e lote 0 nao entram no registro";

    // Product 1 goes 10 + 3 = 13 and its grid row 4 + 3 = 7. One kit gives back 2 of product 3,
    // for 12, and the batch goes 1 + 2 = 3.
    e.EstornarItensNFe(itens, "S", 0);
    EXPECT_EQ(RealD(1), 13);
    EXPECT_EQ(Grade(81), "7.000|-");
    EXPECT_EQ(RealD(3), 12) << "componentes do kit voltam";
    EXPECT_EQ(RealD(2), 10) << "o produto do lote fica: so o lote volta";
    EXPECT_EQ(Lote(7), "3.000");
    // The record is removed along with the return, as it now describes stock that is back in
    // place.
    EXPECT_EQ(Texto("select count(*) from NFE_ESTOQUE_BAIXADO where FKNFE = 500"), "0");
    EXPECT_EQ(Texto("select count(*) from NFE_LOTE_BAIXADO where FKNFE = 500"), "0");
    EXPECT_FALSE(dados->Transacao.Ativa()) << "a transacao aberta pelo estorno e confirmada";
}

TEST_F(EstornoNFe, NotaDeVendaNaoDevolve) {
    Produto(1, "10");
    // The last argument is 77 here and 0 in the other reversal tests. A non-zero value makes the
    // reversal leave the stock alone, although the item and the direction are the same as
    // elsewhere.
    Modulo().EstornarItensNFe({{1, 0, Q("3"), {}, {}, 500, 0}}, "S", 77);
    EXPECT_EQ(RealD(1), 10);
}

TEST_F(EstornoNFe, FalhaNoTerceiroItemDesfazSoOEstorno) {
    for (int p : {1, 2, 3}) Produto(p, "10");
    Produto(4, "10");
    // The third product's update fails in the database.
    Sql("CREATE EXCEPTION EX_TESTE_ESTORNO 'falha de teste'");
    // The trigger fails only when the balance of product 3 really changes, so creating the product
    // and writing the record go through and the error comes in the middle of the reversal.
    Sql("CREATE TRIGGER TESTE_FALHA_ESTORNO FOR PRODUTO BEFORE UPDATE AS BEGIN IF (NEW.CODIGO = 3 AND "
        "NEW.QTD_ATUAL <> OLD.QTD_ATUAL) THEN EXCEPTION EX_TESTE_ESTORNO; END");
    TDMEstoque e = Modulo();
    dados->Transacao.Iniciar();
    e.GravarBaixadoNFe(500, {{1, 0, Q("1"), {}, {}, 500, 0}, {2, 0, Q("1"), {}, {}, 500, 0}, {3, 0, Q("1"), {}, {}, 500, 0}});
    dados->Transacao.Commit();

    dados->Transacao.Iniciar();
    e.AtualizaEstoque(4, Q("5"), Decimal(), "S", "R", true);  // the caller's earlier work
    // The error must reach the caller, but only the reversal's own steps may be undone. The
    // withdrawal of 5 made just before, in the same transaction, has to survive the commit below.
    EXPECT_THROW(e.EstornarItensNFe(e.ItensNFeParaEstorno(500), "S", 0), std::exception);
    ASSERT_TRUE(dados->Transacao.Ativa()) << "a transacao de quem chamou continua aberta";
    dados->Transacao.Commit();
    EXPECT_EQ(RealD(1), 10);
    EXPECT_EQ(RealD(2), 10);
    EXPECT_EQ(RealD(4), 5) << "o trabalho anterior de quem chamou ficou";
    EXPECT_EQ(Texto("select count(*) from NFE_ESTOQUE_BAIXADO where FKNFE = 500"), "3") << "o registro ainda guarda a baixa";
    const QString log = LinhasDoLog("NFe").join('\n');
    // The log names the products that did not get their stock back, including those whose return
    // had worked before the failure undid it.
    EXPECT_TRUE(log.contains("| NAO devolvido | produto 1 grade 0 lote 0 qtd 1.0000")) << log.toStdString();
}

TEST_F(EstornoNFe, RegimeGeraFiEsPulaItensDeOutroDocumento) {
    Sql("update VENDAS_PARAMETROS set GERA_FI_ES = 'S' where EMPRESA = 1");
    Produto(1, "10");
    Produto(2, "10");
    Sql("insert into NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, EVENDA) values (1, 500, 1, 2, 'N')");
    Sql("insert into NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, QTD, EVENDA) values (2, 500, 2, 4, 'S')");
    TDMEstoque e = Modulo();
    // No withdrawal was recorded in this test, so the two items come from the note's own detail
    // rows. Both are returned here; the choice between them is made later, in EstornarItensNFe.
    const TItensEstornoNFe itens = e.ItensNFeParaEstorno(500);
    ASSERT_EQ(itens.size(), 2u);
    // The direction is accepted in lower case and with spaces. Product 1 gets its 2 back, 10 + 2 =
    // 12, while product 2 is skipped because its EVENDA is 'S'.
    e.EstornarItensNFe(itens, " s", 0);
    EXPECT_EQ(RealD(1), 12);
    EXPECT_EQ(RealD(2), 10);
    EXPECT_TRUE(LinhasDoLog("NFe").join('\n').contains("1 de 2 item(ns) devolvido(s)"));
    // An unknown direction moved nothing when the note was saved, so the reversal must return
    // nothing either, and it says so in the log.
    e.EstornarItensNFe(itens, "X", 0);
    EXPECT_EQ(RealD(1), 12);
    EXPECT_TRUE(LinhasDoLog("NFe").join('\n').contains("MOVIMENTO \"X\" -- o BeforePost nao moveu estoque"));
}

// ---------------------------------------------------------------- many tills

// A till that holds the product's row makes the other wait, not fail; both
// movements count.
TEST_F(Estoque, OutroCaixaSegurandoALinhaEsperaENaoPerde) {
    Produto(50, "100");
    auto outro = banco->Conectar();
    TTransacao tr(*outro);
    tr.Iniciar();
    // The uncommitted update keeps the row locked until the thread commits 400 ms later.
    TConsulta(*outro, "update PRODUTO set QTD_ATUAL = QTD_ATUAL - 1 where CODIGO = 50", &tr).Executar();
    std::thread solta([&] {
        QThread::msleep(400);
        tr.Commit();
    });
    try {
        Modulo().AtualizaEstoque(50, Q("1"), Decimal(), "S", "R", false);
    } catch (const std::exception& e) {
        ADD_FAILURE() << MensagemDaExcecao(e).toStdString();
    }
    // The join makes sure the other till's commit is done before the balance is read: 100 - 1 - 1
    // = 98.
    solta.join();
    EXPECT_EQ(RealD(50), 98);
}

// On the local copy the program that keeps it in step may hold a row longer
// than the wait: the movement is tried again instead of failing.
TEST_F(Estoque, NaCopiaLinhaPresaRefazABaixa) {
    Produto(53, "100");
    dados->ParametrosDoServidor = "Server=outro";  // this run works on the copy
    // The row is held for 1.5 seconds, longer than this limit, so the first attempt has to give up
    // and only a later one can succeed.
    dados->Transacao.Opcoes.limiteDeEspera = 1;
    auto outro = banco->Conectar();
    TTransacao tr(*outro);
    tr.Iniciar();
    // Writing the same value back locks the row without changing the balance, so the 99 expected
    // below comes from the single withdrawal, applied once even though it was tried more than
    // once.
    TConsulta(*outro, "update PRODUTO set QTD_ATUAL = QTD_ATUAL where CODIGO = 53", &tr).Executar();
    std::thread solta([&] {
        QThread::msleep(1500);
        tr.Commit();
    });
    try {
        Modulo().AtualizaEstoque(53, Q("1"), Decimal(), "S", "R", false);
    } catch (const std::exception& e) {
        ADD_FAILURE() << MensagemDaExcecao(e).toStdString();
    }
    solta.join();
    EXPECT_EQ(RealD(53), 99);
    EXPECT_TRUE(LinhasDoLog("Estoque").join('\n').contains("baixa refeita: linha presa na copia"));
}

TEST_F(Estoque, TravaQueNaoSoltaChegaComoConflitoENadaGrava) {
    Produto(51, "100");
    Produto(52, "100");
    auto outro = banco->Conectar();
    TTransacao tr(*outro);
    tr.Iniciar();
    // No thread releases this lock: it is held until the rollback after the attempt, so waiting
    // cannot help.
    TConsulta(*outro, "update PRODUTO set QTD_ATUAL = QTD_ATUAL where CODIGO = 52", &tr).Executar();
    // A short limit makes the conflict come quickly instead of holding up the test run.
    dados->Transacao.Opcoes.limiteDeEspera = 1;
    try {
        // Product 51 is free and its withdrawal goes through before 52 meets the lock. Both calls
        // leave the commit to GravarAtomico, which is why the first can still be undone.
        dados->GravarAtomico("venda de teste", [&] {
            Modulo().AtualizaEstoque(51, Q("1"), Decimal(), "S", "R", true);
            Modulo().AtualizaEstoque(52, Q("1"), Decimal(), "S", "R", true);
        });
        FAIL() << "a gravacao devia esbarrar na trava";
    } catch (const EConflitoDeGravacao& e) {
        EXPECT_EQ(MensagemDaExcecao(e), "Outro computador está gravando estes mesmos dados neste instante e não os "
                                        "liberou a tempo. Nada foi gravado: tente de novo em alguns segundos.");
    }
    tr.Rollback();
    EXPECT_EQ(RealD(51), 100) << "a parte que passou foi desfeita junto";
    EXPECT_EQ(RealD(52), 100);
    EXPECT_TRUE(LinhasDoLog("Estoque").join('\n').contains("gravacao esperou demais por outro terminal"));
}
}  // namespace

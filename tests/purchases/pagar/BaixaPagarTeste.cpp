// Paying payables: one payment with its 'PA' cash row and the title's state,
// the batch's spreading over the user's marked titles in one write, the
// reversal with its cash row, and two computers paying one title at once.
#include "platform/db/Conexao.h"
#include "purchases/pagar/BaixaPagar.h"
#include "purchases/pagar/PagarDeTeste.h"
#include "support/Banco.h"
#include "support/OutroComputador.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Makes payments, batches and reversals, then reads CPAGAR, CPPAGAMENTO and CAIXA back as joined
// text, so one comparison covers a whole row. A payment carries the balance it was prepared from
// and is refused if the title has changed since, so each one starts from a fresh reading. A batch
// is prepared from the user's marks, filled in by the caller and then written. A refusal comes
// back as a TRecusa, empty on success, while a database failure arrives as an exception. The last
// test runs a second process against a database server.
Decimal D(const char* texto) { return *Decimal::Ler(QLatin1String(texto)); }

class BaixaPagar : public Pagar {
protected:
    // Reads the title again on every call, so call it after the previous payment is written. The
    // plan is filled in because a payment without one is refused; the account and the form of
    // payment already come from NovaBaixaPagar. The amount paid is left to the test.
    TBaixaPagar Baixa(int titulo) {
        TBaixaPagar b = NovaBaixaPagar(*dados, LerTituloAPagar(*dados, titulo), Hoje());
        b.Plano = 8;
        return b;
    }
    // Gives state, paid, interest, discount and remaining: "P|60.00|0.00|0.00|40.00" is a title
    // with 60 paid and 40 still owed. In SQL a single null would make the whole text null, so
    // these columns must all hold values.
    QString Titulo(int codigo) {
        return Texto(QStringLiteral("select SITUACAO || '|' || VLPAGO || '|' || JUROS || '|' || DESCONTO || '|' || VL_RESTANTE "
                                    "from CPAGAR where CODIGO = %1")
                         .arg(codigo));
    }
    // Money in less money out of account 3, so a payment of 100 gives -100.00. The inner coalesces
    // keep a row with one empty side in the sum; the outer one turns an empty table into 0.
    QString SaldoDaConta() {
        return Texto(QStringLiteral("select coalesce(sum(coalesce(ENTRADA, 0) - coalesce(SAIDA, 0)), 0) from CAIXA where FKCONTA = 3"));
    }
    // Writes the mark straight to the table so that a test can mark a title as some other user.
    void Marcar(int titulo, int usuario) {
        Sql(QStringLiteral("update CPAGAR set FLAG = 'S', FK_USUARIO = %1 where CODIGO = %2").arg(usuario).arg(titulo));
    }
};

TEST_F(BaixaPagar, UmCentavoAbaixoQuitaDoisDeixamParcial) {
    // With 99.99 paid of 100.00 the title is settled, though the missing cent stays in the
    // remaining balance. At 99.98 two cents are missing and it stays partly paid.
    struct {
        const char* pago;
        const char* titulo;
    } casos[] = {{"99.99", "T|99.99|0.00|0.00|0.01"}, {"99.98", "P|99.98|0.00|0.00|0.02"}, {"100.00", "T|100.00|0.00|0.00|0.00"}};
    int codigo = 10;
    for (const auto& c : casos) {
        // The code is raised before use, so the three titles are 11, 12 and 13.
        Sql(SqlTituloPagar(++codigo, "100.00", "2026-04-10"));
        TBaixaPagar b = Baixa(codigo);
        b.ValorPago = D(c.pago);
        int pagamento = 0;
        // The payment's number comes back through the pointer and is what finds its cash row
        // below.
        ASSERT_TRUE(BaixarTituloPagar(*dados, b, &pagamento).Vazia()) << c.pago;
        EXPECT_EQ(Titulo(codigo), QLatin1String(c.titulo));
        // DOC joins title and payment number, and HISTORICO holds the supplier's name. ENTRADA
        // must be 0.00 and not null, or the joined text would be null.
        EXPECT_EQ(Texto(QStringLiteral("select TIPO_MOVIMENTO || '|' || DOC || '|' || SAIDA || '|' || ENTRADA || '|' || HISTORICO "
                                       "|| '|' || FKCONTA || '|' || FKPLANO || '|' || FPG || '|' || EMPRESA from CAIXA where FKPAGAR = %1")
                            .arg(pagamento)),
                  QStringLiteral("PA|PAG.%1/%2|%3|0.00|DISTRIBUIDORA SUL|3|8|1|1").arg(codigo).arg(pagamento).arg(QLatin1String(c.pago)));
    }
    EXPECT_EQ(Texto(QStringLiteral("select cast(DATA_PAGAMENTO as varchar(10)) from CPAGAR where CODIGO = 11")),
              QStringLiteral("2026-04-20"));
}

TEST_F(BaixaPagar, JurosEDescontoPelaTaxaEPeloValor) {
    Sql(SqlTituloPagar(10, "200.00", "2026-04-10"));
    TBaixaPagar b = Baixa(10);
    // Setting a rate does not change its amount; the conversion call does. Here 2.5% of 200.00
    // gives 5.00.
    b.PercJuros = D("2.5");
    b.JurosPelaTaxa();
    EXPECT_EQ(b.Juros, D("5.00"));
    // The other direction: 3.00 out of 200.00 gives 1.50%.
    b.Desconto = D("3.00");
    b.DescontoPeloValor();
    EXPECT_EQ(b.PercDesconto, D("1.50"));
    // The instalment plus interest less discount: 200.00 + 5.00 - 3.00. Paying exactly this leaves
    // nothing owed, and VLPAGO records the full 202.00, interest included.
    EXPECT_EQ(b.ValorAPagar(), D("202.00"));
    b.ValorPago = D("202.00");
    ASSERT_TRUE(BaixarTituloPagar(*dados, b).Vazia());
    EXPECT_EQ(Titulo(10), QStringLiteral("T|202.00|5.00|3.00|0.00"));
    EXPECT_EQ(Texto(QStringLiteral("select PERC_JUROS || '|' || PERC_DESCONTO || '|' || VALOR_PARCELA || '|' || FK_FORMA_PGTO from "
                                   "CPPAGAMENTO")),
              QStringLiteral("2.50|1.50|200.00|1"));
    // No title was loaded here, so there is no value to take a percentage of, and the conversion
    // throws.
    TBaixaPagar semSaldo;
    EXPECT_ANY_THROW(semSaldo.JurosPeloValor());
}

TEST_F(BaixaPagar, ConferenciasNaOrdemDaJanela) {
    Sql(SqlTituloPagar(10, "100.00", "2026-04-10"));
    // Several cases break two rules at once, so the message shows which check comes first. An
    // empty plan wins over an empty date, an empty date over an excessive amount, and an excessive
    // amount over a missing account.
    struct {
        std::function<void(TBaixaPagar&)> estragar;
        const char* mensagem;
    } casos[] = {
        {[](TBaixaPagar& b) { b.Plano = 0; b.Data = QDate(); }, "Digite o TIPO DE CONTA!"},
        {[](TBaixaPagar& b) { b.Data = QDate(); b.ValorPago = D("500"); }, "Digite DATA DE  PAGAMENTO!"},
        {[](TBaixaPagar& b) { b.Data = QDate(1800, 1, 1); }, "A data vai de 01/01/1900 a 31/12/2100."},
        {[](TBaixaPagar& b) { b.ValorPago = D("-1"); }, "Juros, desconto e valor pago vão de 0,00 a 999.999.999,00."},
        {[](TBaixaPagar& b) { b.ValorPago = D("100.01"); b.Conta = 0; }, "VALOR PAGO não pode ser maior que valor da conta!"},
        {[](TBaixaPagar& b) { b.ValorPago = D("10"); b.Conta = 0; }, "Configure a conta caixa no cadastro de empresa!"},
        {[](TBaixaPagar& b) { b.ValorPago = Decimal(); }, "Digite o valor Pago!"},
    };
    for (const auto& c : casos) {
        // Each case begins with a payment of 50 that would be accepted, so the refusal comes only
        // from what estragar changes.
        TBaixaPagar b = Baixa(10);
        b.ValorPago = D("50");
        c.estragar(b);
        EXPECT_EQ(BaixarTituloPagar(*dados, b).Mensagem, QString::fromUtf8(c.mensagem));
    }
    // No refused case may leave a payment behind; one that did would also change the balance the
    // next case reads.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CPPAGAMENTO")), QStringLiteral("0"));
    // A title with nothing owed is settled with nothing paid: no cash row.
    Sql(QStringLiteral("update CPAGAR set VL_RESTANTE = 0, DESCONTO = 100 where CODIGO = 10"));
    // Read after the update, so the payment carries a balance of zero. Paying nothing is then
    // accepted, while the same zero was refused above with 100.00 owed.
    TBaixaPagar zero = Baixa(10);
    EXPECT_TRUE(BaixarTituloPagar(*dados, zero).Vazia());
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA")), QStringLiteral("0"));
}

TEST_F(BaixaPagar, PagamentoCaixaETituloNumaGravacaoSo) {
    Sql(SqlTituloPagar(10, "100.00", "2026-04-10"));
    Sql(QStringLiteral("create exception EX_TESTE 'caixa recusado'"));
    // Refuses any insert into CAIXA, so the write fails inside the database. The exception has to
    // exist before the trigger can name it.
    Sql(QStringLiteral("create trigger TRG_TESTE for CAIXA before insert as begin exception EX_TESTE; end"));
    TBaixaPagar b = Baixa(10);
    b.ValorPago = D("40.00");
    try {
        BaixarTituloPagar(*dados, b);
        // FAIL leaves the test, so the checks after the block run only when the payment did throw.
        FAIL() << "a baixa nao falhou";
    } catch (const std::exception& e) {
        // Only the start is compared, because the database's own text follows the carriage return.
        EXPECT_TRUE(MensagemDaExcecao(e).startsWith(QStringLiteral("Erro ao Baixar parcela!\r"))) << MensagemDaExcecao(e).toStdString();
    }
    // The payment row and the title's new state must be undone together with the refused cash row.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CPPAGAMENTO")), QStringLiteral("0"));
    EXPECT_EQ(Titulo(10), QStringLiteral("A|0.00|0.00|0.00|100.00"));
}

// The expected lists have one entry per row, separated by commas. A title the money does not reach
// has no payment entry but still shows its state, so three titles may give two payments and
// "T,P,A".
struct TCasoLote {
    const char* nome;
    int titulos;
    const char* juros;
    const char* descontoPerc;
    const char* pago;
    const char* pagamentos;  // VALOR_PARCELA/JUROS/DESCONTO/VALOR_RECEBIDO per title, oldest first
    const char* situacoes;
};

TEST_F(BaixaPagar, LoteEspalhaDoMaisAntigoAoMaisNovo) {
    // In "com juros", 160.00 is 10.00 of interest and 150.00 of principal, which covers 100.00 and
    // 50.00. The interest follows that split, 6.67 and 3.33, so the payments are 106.67 and 53.33.
    // In "com desconto", 5% takes 5.00 off each title and two payments of 95.00 settle both.
    const TCasoLote casos[] = {
        {"sem juros", 3, "0", "0", "150.00", "100.00/0.00/0.00/100.00,50.00/0.00/0.00/50.00", "T,P,A"},
        {"com juros", 3, "10.00", "0", "160.00", "100.00/6.67/0.00/106.67,50.00/3.33/0.00/53.33", "T,P,A"},
        {"com desconto", 2, "0", "5.00", "190.00", "100.00/0.00/5.00/95.00,100.00/0.00/5.00/95.00", "T,T"},
    };
    for (const TCasoLote& c : casos) {
        // The tables are emptied for each case, cash and payment rows before the titles they refer
        // to.
        for (const char* t : {"CAIXA", "CPPAGAMENTO", "CPPAGAMENTO_LOTE", "CPAGAR"}) Sql(QStringLiteral("delete from %1").arg(t));
        // Keys against the due dates: the oldest due date is paid first.
        for (int i = 0; i < c.titulos; ++i) {
            // Titles 30, 29 and 28 fall due on the 10th, 11th and 12th. The temporary byte array
            // lives until the statement ends, so its pointer holds during the call.
            Sql(SqlTituloPagar(30 - i, "100.00", QStringLiteral("2026-04-%1").arg(10 + i).toLatin1().constData()));
            Marcar(30 - i, 1);
        }
        TLotePagar l;
        ASSERT_TRUE(PrepararLotePagar(*dados, 60, Hoje(), l).Vazia()) << c.nome;
        EXPECT_EQ(l.Saldo, Decimal::DeInteiro(100 * c.titulos));
        // Filled in after the preparation, which is what sets up the batch with its titles and
        // balance.
        l.Plano = 8;
        l.Conta = 3;
        l.Forma = 1;
        l.Data = QDate(2026, 4, 18);
        // Interest is entered as an amount and discount as a rate, so each needs its own
        // conversion before the batch is written.
        l.JurosValor = D(c.juros);
        l.JurosPeloValor();
        l.DescontoPerc = D(c.descontoPerc);
        l.DescontoPelaTaxa();
        l.TotalPago = D(c.pago);
        ASSERT_TRUE(BaixarLotePagar(*dados, l).Vazia()) << c.nome;
        // Keys run against the due dates here, so descending keys list the oldest title first.
        EXPECT_EQ(Texto(QStringLiteral("select list(P, ',') from (select VALOR_PARCELA || '/' || JUROS || '/' || DESCONTO || '/' "
                                       "|| VALOR_RECEBIDO P from CPPAGAMENTO order by FKPAGAR desc)")),
                  QLatin1String(c.pagamentos))
            << c.nome;
        EXPECT_EQ(Texto(QStringLiteral("select list(SITUACAO, ',') from (select SITUACAO from CPAGAR order by CODIGO desc)")),
                  QLatin1String(c.situacoes))
            << c.nome;
        // The cash rows carry the batch's date and sum to the money paid.
        EXPECT_EQ(Texto(QStringLiteral("select list(distinct EMISSAO) || '|' || sum(SAIDA) from CAIXA where TIPO_MOVIMENTO = 'PA'")),
                  QStringLiteral("2026-04-18|") + QLatin1String(c.pago))
            << c.nome;
        // The marks are cleared on every title of the batch, even on one that received no money.
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from CPAGAR where FLAG = 'S'")), QStringLiteral("0")) << c.nome;
    }
    // The percentage is stored as the single payment stores it.
    EXPECT_EQ(Texto(QStringLiteral("select list(distinct PERC_DESCONTO) from CPPAGAMENTO")), QStringLiteral("5.00"));
    // Only the last case is left in the table: 5% of 200.00 is 10.00, leaving 190.00 to pay.
    EXPECT_EQ(Texto(QStringLiteral("select DESCONTO_PERC || '|' || DESCONTO_VALOR || '|' || TOTAL_FINAL || '|' || FK_USUARIO from "
                                   "CPPAGAMENTO_LOTE")),
              QStringLiteral("5.00|10.00|190.00|1"));
}

TEST_F(BaixaPagar, LoteSoComAsMarcasDoUsuarioERecusas) {
    TLotePagar l;
    EXPECT_EQ(PrepararLotePagar(*dados, 0, Hoje(), l).Mensagem, QStringLiteral("Selecione o fornecedor!"));
    Sql(SqlTituloPagar(10, "100.00", "2026-04-10"));
    Sql(SqlTituloPagar(11, "100.00", "2026-04-11"));
    Sql(SqlTituloPagar(12, "100.00", "2026-04-12"));
    // Three open titles of this supplier exist, but none is marked yet.
    EXPECT_EQ(PrepararLotePagar(*dados, 60, Hoje(), l).Titulo, QStringLiteral("Nada marcado"));
    Marcar(10, 1);
    Marcar(11, 2);  // another user's mark
    // Two titles are marked, but only title 10 by user 1, so the batch would hold a single one.
    EXPECT_EQ(PrepararLotePagar(*dados, 60, Hoje(), l).Mensagem,
              QString::fromUtf8("Não é possivel fazer baixa em lote para apenas um registro!\nFaça a baixa individual!"));
    Marcar(12, 1);
    ASSERT_TRUE(PrepararLotePagar(*dados, 60, Hoje(), l).Vazia());
    // Title 11 stays out because its mark belongs to user 2. The size is asserted before the list
    // is indexed.
    ASSERT_EQ(l.Titulos.size(), 2);
    EXPECT_EQ(l.Titulos[0].Codigo, 10);
    EXPECT_EQ(l.Titulos[1].Codigo, 12);
    l.Plano = 8;
    l.Conta = 3;
    l.Forma = 1;
    // The balance is 200.00, so one cent more is refused, and 5.00 would not even cover interest
    // of 10.00. A negative amount gets the range message, not the one for a missing amount.
    struct {
        const char* pago;
        const char* juros;
        const char* mensagem;
    } recusas[] = {{"200.01", "0", "Valor Pago não pode ser maior que Valor à Pagar!"},
                   {"5.00", "10.00", "Valor Pago não pode ser menor que o Juros!"},
                   {"0", "0", "Informe o Valor Pago!"},
                   {"-3", "0", "Juros, desconto e valor pago vão de 0,00 a 999.999.999,00."}};
    for (const auto& r : recusas) {
        // Works on a copy, so one refusal's amounts do not reach the next and l stays as prepared
        // for the steps below.
        TLotePagar x = l;
        x.JurosValor = D(r.juros);
        // Interest assigned directly reaches the batch's totals only through this call.
        x.Totalizar();
        x.TotalPago = D(r.pago);
        EXPECT_EQ(BaixarLotePagar(*dados, x).Mensagem, QString::fromUtf8(r.mensagem)) << r.pago;
    }
    TLotePagar semPlano = l;
    semPlano.Plano = 0;
    EXPECT_EQ(ConferirLotePagar(semPlano).Mensagem, QStringLiteral("Preencha Plano de Contas"));
    // A title paid on another computer since the batch was prepared: nothing written.
    Sql(QStringLiteral("update CPAGAR set VL_RESTANTE = 60, SITUACAO = 'P' where CODIGO = 12"));
    // The batch still believes title 12 owes 100.00, so 200.00 fits its own totals. The refusal
    // has to come from comparing with the stored balance of 60.00, and title 10 must not be paid
    // either.
    l.TotalPago = D("200.00");
    EXPECT_TRUE(BaixarLotePagar(*dados, l).Mensagem.contains(QString::fromUtf8("O título 12 recebeu outro pagamento")));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CPPAGAMENTO_LOTE")), QStringLiteral("0"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CPPAGAMENTO")), QStringLiteral("0"));
}

TEST_F(BaixaPagar, EstornoLevaOCaixaJuntoERecalcula) {
    Sql(SqlTituloPagar(10, "100.00", "2026-04-10"));
    TBaixaPagar b = Baixa(10);
    b.ValorPago = D("100.00");
    int unico = 0;
    ASSERT_TRUE(BaixarTituloPagar(*dados, b, &unico).Vazia());
    EXPECT_EQ(SaldoDaConta(), QStringLiteral("-100.00"));
    EstornarPagamento(*dados, 10, unico);
    EXPECT_EQ(Titulo(10), QStringLiteral("A|0.00|0.00|0.00|100.00"));
    EXPECT_EQ(SaldoDaConta(), QStringLiteral("0.00"));
    // Reopening the title does not clear its payment date, so a filled DATA_PAGAMENTO does not
    // mean that it is paid.
    EXPECT_EQ(Texto(QStringLiteral("select cast(DATA_PAGAMENTO as varchar(10)) from CPAGAR where CODIGO = 10")),
              QStringLiteral("2026-04-20"));
    // One of two payments of a paid title: partly paid again.
    int primeiro = 0, segundo = 0;
    TBaixaPagar b1 = Baixa(10);
    b1.ValorPago = D("60.00");
    ASSERT_TRUE(BaixarTituloPagar(*dados, b1, &primeiro).Vazia());
    // Prepared after the first payment is written, so it carries the remaining 40.00; prepared
    // earlier, it would hold an outdated balance.
    TBaixaPagar b2 = Baixa(10);
    b2.ValorPago = D("40.00");
    ASSERT_TRUE(BaixarTituloPagar(*dados, b2, &segundo).Vazia());
    EXPECT_EQ(Titulo(10), QStringLiteral("T|100.00|0.00|0.00|0.00"));
    // Only the second payment is undone: its 40.00 is owed again and the first 60.00 stays paid.
    EstornarPagamento(*dados, 10, segundo);
    EXPECT_EQ(Titulo(10), QStringLiteral("P|60.00|0.00|0.00|40.00"));
    EXPECT_EQ(SaldoDaConta(), QStringLiteral("-60.00"));
    ASSERT_EQ(PagamentosDoTitulo(*dados, 10).size(), 1);
    // No payment chosen: the title is only recomputed (with a return's abatement).
    Sql(QStringLiteral("insert into DEVOLUCA_COMPRA_M (CODIGO, SITUACAO) values (1, 'F')"));
    Sql(QStringLiteral("insert into DEVOLUCAO_ABATIMENTO (CODIGO, ORIGEM, FK_DEVOLUCAO, FK_TITULO, VALOR) values (1, 'C', 1, 10, 15)"));
    // Zero stands for no payment. The title becomes 100.00 less 60.00 paid less the 15.00
    // abatement, which is 25.00, and the abatement shows in the discount column.
    EstornarPagamento(*dados, 10, 0);
    EXPECT_EQ(Titulo(10), QStringLiteral("P|60.00|0.00|15.00|25.00"));
}

// ---------------------------------------------------------------- two computers

FILHO_DE_TESTE(OutroComputadorPagaOTitulo) {
    // Runs in a process of its own with its own connection, as a second computer would, and tries
    // to pay title 10 in full.
    TDados d;
    ConectarOutroComputador(d);
    TBaixaPagar b = NovaBaixaPagar(d, LerTituloAPagar(d, 10), QDate(2026, 4, 20));
    b.Plano = 8;
    b.ValorPago = b.ValorParcela;
    const TRecusa r = BaixarTituloPagar(d, b);
    // The printed line is how the result gets back to the parent test, which searches the output
    // for the refusal.
    ImprimirResultado(r.Vazia() ? QStringLiteral("PAGOU") : r.Mensagem);
    return 0;
}

TEST(DoisComputadoresPagamUmTitulo, AoMesmoTempoUmPagamentoFica) {
    // Declared before the connection, so it is destroyed after it and the server outlives its
    // client.
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const QString& sql : SqlDaLojaDoPagar()) ExecutarNoServidor(p, sql);
    ExecutarNoServidor(p, SqlTituloPagar(10, "100.00", "2026-04-10"));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    // There is no fixture here to open a session, so company and user are set by hand.
    d.idEmpresa = 1;
    d.idUsuario = 1;
    // The balance is read before the other process starts, so both payments are prepared from the
    // same 100.00.
    TBaixaPagar b = NovaBaixaPagar(d, LerTituloAPagar(d, 10), QDate(2026, 4, 20));
    b.Plano = 8;
    b.ValorPago = D("100.00");
    // Declared outside the callback because the process goes on running after the callback has
    // returned.
    QProcess outro;
    // The other computer read the same balance and pays while this one holds the title.
    const TRecusa r = BaixarTituloPagar(d, b, nullptr, [&] {
        // Only starts the process. Waiting for its result here could block both sides, since it
        // needs the title this payment is holding.
        IniciarOutroComputador(outro, QStringLiteral("OutroComputadorPagaOTitulo"), p);
    });
    // Collected once this payment has returned and the title is free again for the other side.
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(r.Vazia()) << r.Mensagem.toStdString();
    EXPECT_TRUE(saida.contains(QString::fromUtf8("RESULTADO Este título recebeu outro pagamento"))) << saida.toStdString();
    // One payment row and 100.00 in cash: the refused side left nothing in either table.
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from CPPAGAMENTO")), QStringLiteral("1"));
    EXPECT_EQ(Valor(p, QStringLiteral("select sum(SAIDA) from CAIXA")), QStringLiteral("100.00"));
}
}  // namespace

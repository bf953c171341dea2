// Receivables typed and received by hand: monthly repetitions, boleto
// numbers, the settlement of one title and of a batch, the ageing bands and
// the dunning pieces, on a migrated database; two computers settling one title
// at once on a real server.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "registers/ListaReceber.h"
#include "registers/Receber.h"
#include "support/Banco.h"
#include "support/OutroComputador.h"
#include "registers/PessoaDeTeste.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {
// Drives the receivables functions from typing a title to settling it, and checks most outcomes by
// SQL on the tables they write. Date and text calculations run without a database, most other
// tests use a seeded fixture with the clock frozen on 20/04/2026, and the last ones start a
// Firebird server and a second process. A settlement takes two steps: a proposal is built from the
// stored title or the marked titles, and after the test has filled in plan and amount, the write
// either returns a refusal or changes title, receipt and cash together.
Decimal D(const char* texto) { return *Decimal::Ler(QLatin1String(texto)); }

// VencimentosRepetidos returns the due dates after the first one: repetir counts the typed title
// too, so 5 gives four dates and 1 gives none. Each month is worked out from the original day, not
// from the previous date: 31/01 becomes 28/02 and then 31/03, where chaining would stick at 28/03.
TEST(VencimentosRepetidos, MesesCurtosFevereiroEViradaDoAno) {
    struct Caso {
        QDate vencimento;
        int repetir;
        QStringList esperados;
    };
    const QList<Caso> casos = {
        {QDate(2027, 1, 31), 5, {"28/02/2027", "31/03/2027", "30/04/2027", "31/05/2027"}},
        {QDate(2028, 1, 29), 3, {"28/02/2028", "29/03/2028"}},  // a leap year still takes the 28th
        {QDate(2026, 12, 15), 3, {"15/01/2027", "15/02/2027"}},
        {QDate(2026, 8, 31), 2, {"30/09/2026"}},
        {QDate(2026, 5, 10), 1, {}},
    };
    for (const Caso& c : casos) {
        QStringList obtidos;
        for (const QDate& v : VencimentosRepetidos(c.vencimento, c.repetir)) obtidos << v.toString(QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(obtidos, c.esperados) << c.vencimento.toString().toStdString();
    }
}

TEST(PedacosDaMensagem, LinhasInteirasDentroDoLimite) {
    QString texto = QStringLiteral("Olá! Constam parcelas em atraso no seu cadastro:");
    // A line adds 25 characters with its break, so 20 of them plus the heading of 48 make 548.
    // That is above the limit of 280 and forces at least one cut.
    for (int i = 1; i <= 20; ++i) texto += QStringLiteral("\r\n%1/01/2026  R$ 1.234,56").arg(i, 2, 10, QLatin1Char('0'));
    const QStringList pedacos = PedacosDaMensagem(texto);
    ASSERT_GT(pedacos.size(), 1);
    EXPECT_EQ(pedacos.join(QStringLiteral("\r\n")), texto);  // nothing lost, every cut on a line break
    for (const QString& p : pedacos) {
        EXPECT_LE(p.size(), 280);
        // The break at a cut is left out of both pieces. That is why joining them with a break
        // gives the text back unchanged.
        EXPECT_FALSE(p.startsWith(QStringLiteral("\r\n")));
    }
    // A line longer than the limit closes the piece under way and is cut in 280s.
    const QString longa(600, QLatin1Char('x'));
    const QStringList cortados = PedacosDaMensagem(QStringLiteral("cabeça\r\n") + longa + QStringLiteral("\r\nfim"));
    ASSERT_EQ(cortados.size(), 4);
    EXPECT_EQ(cortados[0], QStringLiteral("cabeça"));
    EXPECT_EQ(cortados[1].size(), 280);
    EXPECT_EQ(cortados[2].size(), 280);
    // The 600 characters split into 280, 280 and 40. The last 40 do not close their piece: the
    // next line still fits, at 40 + 2 + 3 = 45 characters.
    EXPECT_EQ(cortados[3], QString(40, QLatin1Char('x')) + QStringLiteral("\r\nfim"));
    EXPECT_EQ(PedacosDaMensagem(QStringLiteral("curta")), QStringList{QStringLiteral("curta")});
}

// The sender and the number check are passed in as functions, so the loop runs without WhatsApp or
// a database. A customer who cannot be reached must not stop those after him: BETO is skipped
// before the sender is called, and CAIO still gets his turn.
TEST(CobrarAtrasados, SemNumeroEFaladorFechadoNaoParamOsOutros) {
    QList<TDevedor> devedores = {{1, QStringLiteral("ANA"), QStringLiteral("11999990001"), QStringLiteral("a")},
                                 {2, QStringLiteral("BETO"), QString(), QStringLiteral("b")},
                                 {3, QStringLiteral("CAIO"), QStringLiteral("11999990003"), QStringLiteral("c")}};
    QStringList enviados;
    const TResumoCobranca r = CobrarAtrasados(
        devedores, 0,
        [&](const TDevedor& d, const QString& pedaco, QString& erro) {
            enviados << d.Fantasia + QLatin1Char(':') + pedaco;
            // The result 2 makes the customer count in ComErro, and the text put in erro ends up
            // in his note. The 1 returned for ANA counts in NaFila.
            if (d.Cliente == 3) {
                erro = QStringLiteral("fila cheia");
                return 2;
            }
            return 1;
        },
        [](const QString& fone) { return !fone.isEmpty(); });
    EXPECT_EQ(enviados, (QStringList{QStringLiteral("ANA:a"), QStringLiteral("CAIO:c")}));
    EXPECT_EQ(r.NaFila, 1);
    EXPECT_EQ(r.SemNumero, 1);
    EXPECT_EQ(r.ComErro, 1);
    EXPECT_EQ(r.Titulo, QString::fromUtf8("Cobrança na fila, com ressalvas"));
    EXPECT_EQ(r.Mensagem, QStringLiteral("1 de 3 cliente(s) com a cobrança na fila do WhatsApp."));
    // The note about the Falador comes first, then one note for each customer with a problem, in
    // the order of the list. ANA was queued and gets none of her own.
    ASSERT_EQ(r.Notas.size(), 3);
    EXPECT_TRUE(r.Notas[0].startsWith(QString::fromUtf8("O Falador não está aberto")));
    EXPECT_EQ(r.Notas[1], QString::fromUtf8("BETO: sem WhatsApp válido no cadastro"));
    EXPECT_EQ(r.Notas[2], QStringLiteral("CAIO: fila cheia"));
    // With nobody to charge neither function is needed, so both can be passed empty.
    EXPECT_EQ(CobrarAtrasados({}, 0, {}, {}).Titulo, QStringLiteral("Nada para cobrar"));
}

// Seeds the company, cash account and customer that the settlements need, and gives the tests
// shortcuts to insert a title, read its state and build a settlement that is ready to write.
class Receber : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        // The frozen day is also the default due date in Titulo and the settlement date in Baixa,
        // so a title inserted with the defaults is not late. The clock is reached through static
        // calls, so TearDown has to release it or later tests would run on this date.
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        // Interest and grace are zero, so no interest is proposed unless a test changes EMPRESA.
        // Account 3 is the company's general cash account, and 77 is the plan under which the
        // payment fee is posted.
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA, ID_CAIXA_GERAL, JUROS_DIA, CARENCIA_JUROS, "
                           "ID_PLANO_TAXA_CARTAO) values (1, 'LOJA', 'LOJA', 3, 0, 0, 77)"));
        Sql(QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'CAIXA GERAL', 'C')"));
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        // Without a fee a receipt makes a single cash row, which lets the tests count and add up
        // CAIXA directly. The fee test inserts a payment method of its own.
        Sql(QStringLiteral("update FORMA_PAGAMENTO set TAXA = 0"));
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    // Writes an open title straight into the table, past the checks of manual entry. Nothing has
    // been received yet, so VL_RESTANTE starts equal to VALOR. Flag S marks the title for a batch
    // or for dunning.
    void Titulo(int codigo, const char* valor, const char* vencimento = "2026-04-20", const char* flag = "N",
                int empresa = 1) {
        // QString::arg fills the lowest markers first: the code goes into both places of %1, the
        // three texts into %2 to %4, and the company into %5 last, although %5 stands in the
        // middle of the statement.
        Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, FKCLIENTE, SITUACAO, VRECEBIDO, JUROS, DESCONTO, "
                           "VL_RESTANTE, DTVENCIMENTO, DATA, DOC, FLAG) values (%1, %2, %5, 50, 'A', 0, 0, 0, %2, '%3', "
                           "'2026-03-01', 'D%1', '%4')")
                .arg(codigo)
                .arg(QLatin1String(valor), QLatin1String(vencimento), QLatin1String(flag))
                .arg(empresa));
    }
    // Gives state, amount received and balance in one text, such as P|99.98|0.02. In these tests A
    // is open, P partly received and T settled. A null in one of the columns would make the whole
    // concatenation null.
    QString Estado(int titulo) {
        return Texto(QStringLiteral("select SITUACAO || '|' || VRECEBIDO || '|' || VL_RESTANTE from CRECEBER where CODIGO = %1")
                         .arg(titulo));
    }
    // Reads the title at the moment of the call, so it must have been inserted already, and
    // changes made to EMPRESA before the call count in the proposal. The account is not set here:
    // it comes from NovaBaixa.
    TBaixa Baixa(int titulo, const char* recebido) {
        TBaixa b = NovaBaixa(*dados, LerTituloAReceber(*dados, titulo), QDate(2026, 4, 20));
        b.Plano = 5;
        b.ValorRecebido = D(recebido);
        return b;
    }
};

TEST_F(Receber, TituloManualComRepeticoesNumaGravacaoEBoletoSoNoTipoB) {
    TTituloManual t = NovoTituloManual(*dados);
    t.Cliente = 50;
    t.Documento = QStringLiteral("nf 10");
    t.Valor = D("120.00");
    t.Vencimento = QDate(2027, 1, 31);
    t.Repetir = 5;
    // The typed title is the first of the five, so four are added to it. All are saved with the
    // document in capitals: nf 10 becomes NF 10.
    ASSERT_TRUE(GravarTituloManual(*dados, t).Vazia());
    // coalesce shows a missing boleto number as 0, since a null would blank that title's whole
    // entry. The ordered subselect makes list() join the titles by due date.
    EXPECT_EQ(Texto(QStringLiteral("select list(DTVENCIMENTO || ':' || coalesce(NBOLETO, 0) || ':' || DOC, ' ') from "
                                   "(select * from CRECEBER order by DTVENCIMENTO)")),
              QStringLiteral("2027-01-31:0:NF 10 2027-02-28:0:NF 10 2027-03-31:0:NF 10 2027-04-30:0:NF 10 "
                             "2027-05-31:0:NF 10"));
    EXPECT_EQ(Texto(QStringLiteral("select list(distinct TIPO) from CRECEBER")), QStringLiteral("T"));

    TTituloManual b = NovoTituloManual(*dados);
    b.Cliente = 50;
    b.Documento = QStringLiteral("B1");
    b.Valor = D("10.00");
    b.Vencimento = QDate(2027, 1, 10);
    b.Tipo = QStringLiteral("B");
    ASSERT_TRUE(GravarTituloManual(*dados, b).Vazia());
    // The save puts the new code into b.Codigo, which is how this title is found among the five
    // above.
    EXPECT_GT(Valor(QStringLiteral("select NBOLETO from CRECEBER where CODIGO = %1").arg(b.Codigo)).toInt(), 0);
}

// A repetition that fails leaves no title at all.
TEST_F(Receber, RepeticaoQueFalhaNaoDeixaNenhumTitulo) {
    // The four due dates are 31/01, 28/02, 31/03 and 30/04. The trigger refuses the third, so the
    // failure falls in the middle of the series and not on the typed title itself.
    Sql(QStringLiteral("create exception E_TESTE_REPETICAO 'repeticao recusada'"));
    Sql(QStringLiteral("create trigger T_TESTE_REPETICAO for CRECEBER before insert as begin "
                       "if (new.DTVENCIMENTO = '2028-03-31') then exception E_TESTE_REPETICAO; end"));
    TTituloManual f = NovoTituloManual(*dados);
    f.Cliente = 50;
    f.Documento = QStringLiteral("F");
    f.Valor = D("1.00");
    f.Vencimento = QDate(2028, 1, 31);
    f.Repetir = 4;
    EXPECT_ANY_THROW(GravarTituloManual(*dados, f));
    // The caller's title must go back without a code as well, because a code kept here would name
    // a row that does not exist.
    EXPECT_EQ(f.Codigo, 0);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRECEBER where DOC = 'F'")).toInt(), 0);
}

TEST_F(Receber, ConferenciasDoTituloManual) {
    struct Caso {
        int cliente;
        const char* doc;
        QDate vencimento;
        const char* valor;
        int repetir;
        const char* mensagem;
    };
    const QDate v(2026, 5, 1);
    // Each row spoils one field of an otherwise good title. A document made of a blank counts as
    // empty, QDate() is a date left open, zero and negative values share one message, and 1001 is
    // the first count above the limit.
    const QList<Caso> casos = {{0, "X", v, "1", 1, "Digite o Cliente!"},
                               {50, " ", v, "1", 1, "Digite o Documento!"},
                               {50, "X", QDate(), "1", 1, "Digite a data de vencimento!"},
                               {50, "X", v, "0", 1, "Digite o Valor!"},
                               {50, "X", v, "-5", 1, "Digite o Valor!"},
                               {50, "X", v, "1", 1001, "Repetir por aceita de 1 a 1000."}};
    for (const Caso& c : casos) {
        TTituloManual t = NovoTituloManual(*dados);
        t.Cliente = c.cliente;
        t.Documento = QLatin1String(c.doc);
        t.Vencimento = c.vencimento;
        t.Valor = D(c.valor);
        t.Repetir = c.repetir;
        EXPECT_EQ(GravarTituloManual(*dados, t).Mensagem, QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRECEBER")).toInt(), 0);
    // A partly received title is not altered.
    Titulo(9, "10.00");
    // Only the state changes: the balance is still the full 10.00, so P alone has to be enough for
    // the refusal.
    Sql(QStringLiteral("update CRECEBER set SITUACAO = 'P' where CODIGO = 9"));
    EXPECT_FALSE(PodeAlterarTitulo(LerTituloManual(*dados, 9)).Vazia());
}

// The tolerance is one cent: 100.00 - 99.99 leaves 0.01 and the title becomes T, while 100.00 -
// 99.98 leaves 0.02 and it stays P. The cent remains in VL_RESTANTE, so code that reads a T title
// cannot assume a balance of zero.
TEST_F(Receber, UmCentavoAMenosQuitaDoisDeixamParcial) {
    Titulo(1, "100.00");
    Titulo(2, "100.00");
    TBaixa b1 = Baixa(1, "99.99");
    TBaixa b2 = Baixa(2, "99.98");
    ASSERT_TRUE(BaixarTitulo(*dados, b1).Vazia());
    ASSERT_TRUE(BaixarTitulo(*dados, b2).Vazia());
    EXPECT_EQ(Estado(1), QStringLiteral("T|99.99|0.01"));
    EXPECT_EQ(Estado(2), QStringLiteral("P|99.98|0.02"));
    // The cash rows carry the money received, not the value of the title, so the tolerated cent
    // never reaches CAIXA.
    EXPECT_EQ(Texto(QStringLiteral("select list(DOC || ':' || TIPO_MOVIMENTO || ':' || ENTRADA, ' ') from "
                                   "(select * from CAIXA order by CODIGO)")),
              QStringLiteral("REC.1/1:RE:99.99 REC.2/2:RE:99.98"));
}

TEST_F(Receber, JurosPropostosDepoisDaCarencia) {
    Sql(QStringLiteral("update EMPRESA set JUROS_DIA = 0.33, CARENCIA_JUROS = 15"));
    Titulo(1, "100.00", "2026-03-31");  // 20 days late
    Titulo(2, "100.00", "2026-04-10");  // 10 days late, within the grace
    const TBaixa atrasado = NovaBaixa(*dados, LerTituloAReceber(*dados, 1), QDate(2026, 4, 20));
    // Once the grace of 15 days is over, all the days late count: 20 x 0.33 = 6.60 percent, which
    // is 6.60 on 100.00. Counting only the 5 days beyond the grace would give 1.65.
    EXPECT_EQ(atrasado.PercJuros, D("6.60"));
    EXPECT_EQ(atrasado.Juros, D("6.60"));
    EXPECT_EQ(atrasado.ValorAReceber(), D("106.60"));
    // Ten days are within the grace, so the proposed rate is zero and not 3.30.
    EXPECT_TRUE(NovaBaixa(*dados, LerTituloAReceber(*dados, 2), QDate(2026, 4, 20)).PercJuros.EhZero());
    EXPECT_EQ(DiasDeAtraso(*dados, QDate(2026, 3, 31), QDate(2026, 4, 20)), 20);
}

TEST_F(Receber, TaxaDaFormaGravaATarifaNoCaixa) {
    Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, TAXA) values (90, 'CARTAO', 'C', 2.5)"));
    Titulo(1, "100.00");
    TBaixa b = Baixa(1, "100.00");
    b.Forma = 90;
    // BaixarTitulo hands back the code of the receipt through this optional pointer. The query
    // below finds the cash rows by it, in the column FKRECEBER of CAIXA.
    int recebimento = 0;
    ASSERT_TRUE(BaixarTitulo(*dados, b, &recebimento).Vazia());
    // The fee does not reduce the incoming row. The full 100.00 goes in under plan 5, and 2.5
    // percent of it, 2.50, goes out in a second row under plan 77 from the company's record.
    EXPECT_EQ(Texto(QStringLiteral("select list(TIPO_MOVIMENTO || ':' || ENTRADA || ':' || SAIDA || ':' || FKPLANO || ':' || "
                                   "HISTORICO, '|') from (select * from CAIXA where FKRECEBER = %1 order by CODIGO)")
                        .arg(recebimento)),
              QString::fromUtf8("RE:100.00:0.00:5:MARIA|RE:0.00:2.50:77:MARIA - TAXA CARTÃO"));
}

TEST_F(Receber, ConferenciasDaBaixa) {
    Titulo(1, "100.00");
    struct Caso {
        int plano, conta;
        QDate data;
        const char* recebido;
        const char* mensagem;
    };
    const QDate hoje(2026, 4, 20);
    // Plan 5, account 3 and today are the good values, and each row spoils one thing. The amount
    // 100.01 is a single cent above the balance. No case writes anything, so the same open title
    // serves them all.
    const QList<Caso> casos = {{0, 3, hoje, "1", "Digite PLANO DE CONTAS!"},
                               {5, 0, hoje, "1", "Configure a conta caixa no cadastro de empresa!"},
                               {5, 3, QDate(), "1", "Digite DATA DE  PAGAMENTO!"},
                               {5, 3, hoje, "100.01", "VALOR RECEBIDO não pode ser maior que valor da conta!"},
                               {5, 3, hoje, "0", "Digite o valor Recebido!"},
                               {5, 3, hoje, "-1", "Valores negativos não são aceitos na baixa."}};
    for (const Caso& c : casos) {
        TBaixa b = Baixa(1, c.recebido);
        b.Plano = c.plano;
        b.Conta = c.conta;
        b.Data = c.data;
        EXPECT_EQ(BaixarTitulo(*dados, b).Mensagem, QString::fromUtf8(c.mensagem));
    }
    // Interest beyond any real title, paid in full, is still refused.
    TBaixa enorme = Baixa(1, "10000000000000100.00");
    // The amount received is exactly the balance of 100.00 plus this interest, so it is not more
    // than what is due. Only the upper limit is left to refuse it.
    enorme.Juros = D("10000000000000000.00");
    EXPECT_EQ(BaixarTitulo(*dados, enorme).Mensagem, QString::fromUtf8("Juros, desconto e valor recebido vão até 999.999.999,00."));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRRECEBIMENTO")).toInt(), 0);
    // A title whose balance is 0 with the discount settles with nothing received and no cash row.
    TBaixa zero = Baixa(1, "0");
    // The discount takes the whole 100.00, so nothing is due and zero received is accepted. The
    // same zero was refused above, while the balance was still open.
    zero.Desconto = D("100.00");
    ASSERT_TRUE(BaixarTitulo(*dados, zero).Vazia());
    EXPECT_EQ(Estado(1).left(1), QStringLiteral("T"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CAIXA")).toInt(), 0);
}

// A failing cash row leaves neither the receipt nor the title changed.
TEST_F(Receber, FalhaNoCaixaDesfazORecebimento) {
    // The trigger makes the database itself fail, so the error comes out as an exception and not
    // as a returned TRecusa. The cash row belongs to the same write as the receipt and the title,
    // and all of it has to be undone.
    Sql(QStringLiteral("create exception E_TESTE_CAIXA 'caixa travado'"));
    Sql(QStringLiteral("create trigger T_TESTE_CAIXA for CAIXA before insert as begin exception E_TESTE_CAIXA; end"));
    Titulo(1, "100.00");
    TBaixa b = Baixa(1, "100.00");
    EXPECT_ANY_THROW(BaixarTitulo(*dados, b));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRRECEBIMENTO")).toInt(), 0);
    EXPECT_EQ(Estado(1), QStringLiteral("A|0.00|100.00"));
}

TEST_F(Receber, LoteCobreNaOrdemDoVencimentoEOUltimoFicaParcial) {
    // Codes out of due order: the batch follows the due dates.
    Titulo(7, "80.00", "2026-04-12", "S");
    Titulo(5, "100.00", "2026-04-01", "S");
    Titulo(6, "50.00", "2026-04-05", "S");
    Titulo(8, "30.00", "2026-04-05", "N");  // not marked
    TLote l;
    ASSERT_TRUE(PrepararLote(*dados, 50, QDate(2026, 4, 20), l).Vazia());
    // 80.00 + 100.00 + 50.00 = 230.00. Title 8 belongs to the same customer and is late too, but
    // without the mark it stays out.
    EXPECT_EQ(l.Saldo, D("230.00"));
    l.Plano = 5;
    l.Conta = 3;
    l.Forma = 1;
    // The 180.00 pays title 5 (100.00) and title 6 (50.00) in full, and the 30.00 left goes to
    // title 7, which keeps a balance of 50.00. By order of code, title 7 would have been paid in
    // full instead.
    l.TotalRecebido = D("180.00");
    ASSERT_TRUE(BaixarLote(*dados, l).Vazia());
    EXPECT_EQ(Estado(5), QStringLiteral("T|100.00|0.00"));
    EXPECT_EQ(Estado(6), QStringLiteral("T|50.00|0.00"));
    EXPECT_EQ(Estado(7), QStringLiteral("P|30.00|50.00"));
    EXPECT_EQ(Estado(8), QStringLiteral("A|0.00|30.00"));
    // A batch writes one receipt and one cash row for each title it reaches, not a single row for
    // the total.
    EXPECT_EQ(Texto(QStringLiteral("select sum(ENTRADA) || '|' || count(*) from CAIXA where TIPO_MOVIMENTO = 'RE'")),
              QStringLiteral("180.00|3"));
    // The mark is cleared on the partly paid title as well, so title 7 does not enter the next
    // batch unless it is marked again.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRECEBER where FLAG = 'S'")).toInt(), 0);
    // BaixarLote puts the code of the new batch into l.Codigo, and each of the three receipts
    // points to it through FKLOTE.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRRECEBIMENTO where FKLOTE = %1").arg(l.Codigo)).toInt(), 3);
}

// Shares of interest and discount are cut to three decimals: the last receipt
// takes the rest, so the cash rows hold exactly the money paid.
TEST_F(Receber, LoteComJurosEDescontoFechaNoValorPago) {
    Sql(QStringLiteral("update EMPRESA set JUROS_DIA = 0.1"));
    // The titles are 10, 9 and 7 days late, at 0.1 percent a day. That gives 0.3333, 0.29997 and
    // 0.23338, cut to 0.333, 0.299 and 0.233. The sum of 0.865 rounds to the 0.87 expected below.
    Titulo(1, "33.33", "2026-04-10", "S");
    Titulo(2, "33.33", "2026-04-11", "S");
    Titulo(3, "33.34", "2026-04-13", "S");
    TLote l;
    ASSERT_TRUE(PrepararLote(*dados, 50, QDate(2026, 4, 20), l).Vazia());
    EXPECT_TRUE(l.JurosPelaRegra);
    EXPECT_EQ(l.JurosValor, D("0.87"));  // 0.333 + 0.299 + 0.233, each cut, then to cents
    l.DescontoValor = D("1.00");
    // The order matters: the discount is set first, this call works it into the batch, and
    // TotalFinal is read last as the amount paid.
    l.DescontoPeloValor();
    l.Plano = 5;
    l.Conta = 3;
    l.Forma = 1;
    l.TotalRecebido = l.TotalFinal;
    ASSERT_TRUE(BaixarLote(*dados, l).Vazia());
    EXPECT_EQ(Texto(QStringLiteral("select sum(ENTRADA) from CAIXA")), l.TotalRecebido.Arredondado(2).ParaTexto());
    // The shares written to the receipts must add up to the batch's own interest and discount, not
    // just to the money received. Shares rounded one by one could miss them by a cent.
    EXPECT_EQ(Texto(QStringLiteral("select sum(VALOR_RECEBIDO) || '|' || sum(JUROS) || '|' || sum(DESCONTO) from CRRECEBIMENTO")),
              QStringLiteral("%1|0.87|1.00").arg(l.TotalRecebido.Arredondado(2).ParaTexto()));
    EXPECT_EQ(Texto(QStringLiteral("select list(distinct SITUACAO) from CRECEBER")), QStringLiteral("T"));
}

TEST_F(Receber, ConferenciasDoLote) {
    TLote l;
    EXPECT_EQ(PrepararLote(*dados, 0, QDate(2026, 4, 20), l).Mensagem, QStringLiteral("Selecione o Cliente!"));
    // Customer 50 exists but has no marked title yet. The next steps add one title, which is still
    // too few for a batch, and then a second, which makes it valid.
    EXPECT_EQ(PrepararLote(*dados, 50, QDate(2026, 4, 20), l).Titulo, QStringLiteral("Nada marcado"));
    Titulo(1, "10.00", "2026-04-10", "S");
    EXPECT_TRUE(PrepararLote(*dados, 50, QDate(2026, 4, 20), l).Mensagem.startsWith(
        QString::fromUtf8("Não é possivel fazer baixa em lote para apenas um registro!")));
    Titulo(2, "10.00", "2026-04-10", "S");
    ASSERT_TRUE(PrepararLote(*dados, 50, QDate(2026, 4, 20), l).Vazia());
    struct Caso {
        int plano, conta, forma;
        const char* recebido;
        const char* juros;
        const char* mensagem;
    };
    // The two titles are worth 20.00 together, so 20.01 is one cent too much. In the last row the
    // amount received grows along with the interest, which leaves the upper limit as the reason to
    // refuse.
    const QList<Caso> casos = {{0, 3, 1, "1", "0", "Preencha Plano de Contas"},
                               {5, 0, 1, "1", "0", "Preencha Contas"},
                               {5, 3, 0, "1", "0", "Preencha Forma de Pagamento"},
                               {5, 3, 1, "20.01", "0", "Valor Recebido não pode ser maior que Valor à Receber!"},
                               {5, 3, 1, "1", "2", "Valor Recebido não pode ser menor que o Juros!"},
                               {5, 3, 1, "0", "0", "Informe o valor Pago!"},
                               {5, 3, 1, "10000000000000020.00", "10000000000000000.00",
                                "Juros, desconto e valor recebido vão até 999.999.999,00."}};
    for (const Caso& c : casos) {
        // Each case spoils a copy, so the prepared batch stays good for the next one.
        TLote t = l;
        t.Plano = c.plano;
        t.Conta = c.conta;
        t.Forma = c.forma;
        t.TotalRecebido = D(c.recebido);
        // The interest is set without calling Totalizar, so BaixarLote has to judge the fields as
        // it finds them.
        t.JurosValor = D(c.juros);
        EXPECT_EQ(BaixarLote(*dados, t).Mensagem, QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRRECEBIMENTO_LOTE")).toInt(), 0);
}

// Dates outside what a shop posts on are refused in Portuguese before any
// write: a settlement on 31/12/9999 or in year 100, a batch without a date, a
// due date whose repetitions would pass 2099; and a batch discount above the
// balance says so instead of speaking of negative values.
TEST_F(Receber, DatasForaDaJanelaEDescontoGrandeDemais) {
    Titulo(1, "100.00", "2026-04-10", "S");
    Titulo(2, "10.00", "2026-04-10", "S");
    // Both are valid dates for QDate, so a check for validity alone would let them through. The
    // range itself has to be tested.
    for (const QDate& data : {QDate(9999, 12, 31), QDate(100, 1, 1)}) {
        TBaixa b = Baixa(1, "100.00");
        b.Data = data;
        EXPECT_EQ(BaixarTitulo(*dados, b).Mensagem, QString::fromUtf8("A data do recebimento vai de 01/01/1900 a 31/12/2099."))
            << data.toString().toStdString();
    }
    TLote l;
    ASSERT_TRUE(PrepararLote(*dados, 50, QDate(2026, 4, 20), l).Vazia());
    l.Plano = 5;
    l.Conta = 3;
    l.Forma = 1;
    l.TotalRecebido = l.TotalFinal;
    struct Caso { QDate data; const char* desconto; const char* mensagem; };
    const QList<Caso> casos = {{QDate(), "0", "Digite a data do recebimento!"},
                               {QDate(9999, 12, 31), "0", "A data do recebimento vai de 01/01/1900 a 31/12/2099."},
                               {QDate(2026, 4, 20), "110.01", "O desconto não pode ser maior que o saldo com juros."}};
    for (const Caso& c : casos) {
        TLote t = l;
        t.Data = c.data;
        t.DescontoValor = D(c.desconto);
        // Totalizar must run after the discount is set and before TotalFinal is copied. The amount
        // received then matches the total, and only the date or the discount remains to be
        // refused. The discount of 110.01 is one cent above the balance of 100.00 + 10.00.
        t.Totalizar();
        t.TotalRecebido = t.TotalFinal;
        EXPECT_EQ(BaixarLote(*dados, t).Mensagem, QString::fromUtf8(c.mensagem));
    }
    TTituloManual t = NovoTituloManual(*dados);
    t.Cliente = 50;
    t.Documento = QStringLiteral("X");
    t.Valor = D("10.00");
    t.Vencimento = QDate(9999, 12, 31);
    t.Repetir = 3;
    EXPECT_EQ(GravarTituloManual(*dados, t).Mensagem, QString::fromUtf8("O vencimento vai de 01/01/1900 a 31/12/2099."));
    // The first date is inside the range this time. With Repetir 3 the others would be 30/12/2099
    // and 30/01/2100, and the last one passes the limit.
    t.Vencimento = QDate(2099, 11, 30);
    EXPECT_TRUE(GravarTituloManual(*dados, t).Mensagem.startsWith(QString::fromUtf8("As repetições passariam de 31/12/2099.")));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRRECEBIMENTO")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CAIXA")).toInt(), 0);
    // The two titles left are those inserted at the start, so neither manual entry was saved.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CRECEBER")).toInt(), 2);
}

// The due dates sit on the edges of the bands: a title due today is not late, one day late falls
// in Faixa1, 90 days still in Faixa3 and 91 days in Faixa4.
TEST_F(Receber, PosicaoPorFaixaDeAtraso) {
    Sql(SqlPessoa(60, QStringLiteral("JOSE")));
    Titulo(1, "10.00", "2026-04-20");  // today
    Titulo(2, "20.00", "2026-04-19");  // yesterday
    Titulo(3, "30.00", "2026-01-20");  // 90 days ago
    Titulo(4, "40.00", "2026-01-19");  // 91 days ago
    Titulo(5, "99.00", "2026-01-19", "N", 2);  // another company
    // What counts is the balance of 5, not the value of 500. A title without a due date must still
    // be counted, or the customer would disappear from the list.
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, FKCLIENTE, SITUACAO, VL_RESTANTE) "
                       "values (6, 500, 1, 60, 'P', 5)"));  // partly received, no due date
    // This one is long past due but settled, so JOSE has one title and not two.
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, FKCLIENTE, SITUACAO, VL_RESTANTE, DTVENCIMENTO) "
                       "values (7, 70, 1, 60, 'T', 0, '2026-01-01')"));
    const QList<TPosicaoCliente> p = PosicaoDeRecebiveis(*dados, 1, QDate(2026, 4, 20));
    ASSERT_EQ(p.size(), 2);
    // JOSE would come first by name, so the list is not alphabetical. MARIA has the larger total.
    EXPECT_EQ(p[0].Nome, QStringLiteral("MARIA"));
    EXPECT_EQ(p[0].Titulos, 4);
    EXPECT_EQ(p[0].AVencer, D("10.00"));
    EXPECT_EQ(p[0].Faixa1, D("20.00"));
    EXPECT_TRUE(p[0].Faixa2.EhZero());
    EXPECT_EQ(p[0].Faixa3, D("30.00"));
    EXPECT_EQ(p[0].Faixa4, D("40.00"));
    // 10.00 + 20.00 + 30.00 + 40.00 = 100.00. The 99.00 owed to the other company is left out.
    EXPECT_EQ(p[0].Total, D("100.00"));
    EXPECT_EQ(p[1].Nome, QStringLiteral("JOSE"));
    EXPECT_EQ(p[1].Titulos, 1);
    EXPECT_EQ(p[1].Total, D("5.00"));
    EXPECT_TRUE(PosicaoDeRecebiveis(*dados, 3, QDate(2026, 4, 20)).isEmpty());
}

TEST_F(Receber, CobrancaSoDasParcelasMarcadasVencidasEComSaldo) {
    Sql(QStringLiteral("update PESSOA set WHATSAPP = '11999990001' where CODIGO = 50"));
    Titulo(1, "10.00", "2026-04-01", "S");
    Titulo(2, "20.00", "2026-03-01", "S");
    Titulo(3, "30.00", "2026-04-02", "N");  // not marked
    Titulo(4, "40.00", "2026-04-20", "S");  // due today
    // A customer of 0 takes everyone, while a code such as the 51 below narrows the search to that
    // customer.
    const QList<TDevedor> d = DevedoresACobrar(*dados, 0, QDate(2026, 4, 20));
    // Both late titles of the customer go into one message, listed by due date and not by code:
    // title 2 of 01/03 comes before title 1 of 01/04.
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d[0].WhatsApp, QStringLiteral("11999990001"));
    EXPECT_EQ(d[0].Texto, QString::fromUtf8("Olá! Constam parcelas em atraso no seu cadastro:\r\n01/03/2026  R$ 20,00\r\n"
                                            "01/04/2026  R$ 10,00"));
    EXPECT_TRUE(DevedoresACobrar(*dados, 51, QDate(2026, 4, 20)).isEmpty());
}

// ---------------------------------------------------------------- two computers


TBaixa BaixaTotal(TDados& d) {
    // Both computers call this, each with its own connection, and each works from the balance it
    // read itself. The real date is used here because the title is due on the server's
    // current_date.
    TBaixa b = NovaBaixa(d, LerTituloAReceber(d, 1), QDate::currentDate());
    b.Plano = 5;
    b.ValorRecebido = b.ValorAReceber();
    return b;
}

// The second computer: settles title 1 in full; prints its answer.
FILHO_DE_TESTE(OutroComputadorBaixa) {
    TDados d;
    ConectarOutroComputador(d);
    TBaixa b = BaixaTotal(d);
    const TRecusa r = BaixarTitulo(d, b);
    // The printed text is how the answer gets back to the test that started this process. A
    // refusal is printed word for word so the message can be checked.
    ImprimirResultado(r.Vazia() ? QStringLiteral("BAIXADO") : r.Mensagem);
    return 0;
}

TEST(DuasBaixas, AoMesmoTempoUmRecebimento) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const char* sql : {"insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL) values (1, 'LOJA', 3)",
                            "insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'CAIXA GERAL', 'C')",
                            "insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, SITUACAO, VRECEBIDO, JUROS, DESCONTO, "
                            "VL_RESTANTE, DTVENCIMENTO) values (1, 100, 1, 'A', 0, 0, 0, 100, current_date)"})
        ExecutarNoServidor(p, QLatin1String(sql));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QProcess outro;
    // The proposal is read before the lock is taken, as it is when a user fills in the form.
    TBaixa minha = BaixaTotal(d);
    // With this title locked, the other computer starts its own settlement.
    const TRecusa r = BaixarTitulo(d, minha, nullptr, [&] {
        // BaixarTitulo calls this inside its own write. The other process still reads the title as
        // open, because this write is not committed, and finds the changed balance when its turn
        // comes. Started after the commit, it would see a settled title from the beginning.
        IniciarOutroComputador(outro, QStringLiteral("OutroComputadorBaixa"), p);
    });
    // The other process must have ended before the tables are counted, or a second receipt could
    // still arrive after the check.
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(r.Vazia()) << r.Mensagem.toStdString();
    EXPECT_TRUE(saida.contains(QString::fromUtf8("RESULTADO Este título recebeu outro pagamento enquanto esta baixa era "
                                                 "feita: o saldo agora é R$ 0,00")))
        << saida.toStdString();
    // One receipt of 100.00 shows that the refused settlement left nothing. Had both gone through,
    // this would read 2|200.00.
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || sum(VALOR_RECEBIDO) from CRRECEBIMENTO")),
              QStringLiteral("1|100.00"));
    EXPECT_EQ(Valor(p, QStringLiteral("select sum(ENTRADA) from CAIXA")), QStringLiteral("100.00"));
}

// What the other computer printed; it may have ended already (it had no
// lock to wait for).
QString SaidaDoQueJaPodeTerAcabado(QProcess& outro) {
    // waitForFinished returns false for a process that has already ended, so the state is asked
    // first. Otherwise a quick child would be reported as a failure.
    if (outro.state() != QProcess::NotRunning) EXPECT_TRUE(outro.waitForFinished(60000));
    return QString::fromUtf8(outro.readAllStandardOutput());
}

// The title passed the delete's checks; while this computer asks for the
// supervisor, another one settles it. The delete looks again in its own write
// and refuses: the receipt and its cash row keep their title.
TEST(ExcluirTitulo, BaixadoNoOutroComputadorDuranteOSupervisor) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const char* sql : {"insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL) values (1, 'LOJA', 3)",
                            "insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'CAIXA GERAL', 'C')",
                            "insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, SITUACAO, VRECEBIDO, JUROS, DESCONTO, "
                            "VL_RESTANTE, DTVENCIMENTO) values (1, 100, 1, 'A', 0, 0, 0, 100, current_date)"})
        ExecutarNoServidor(p, QLatin1String(sql));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    // This is the check made before the supervisor is asked for, and it has to pass. It shows that
    // the later refusal comes from ExcluirTitulo and not from here.
    ASSERT_TRUE(PodeExcluirTitulo(d, 1).Vazia());
    QProcess outro;
    IniciarOutroComputador(outro, QStringLiteral("OutroComputadorBaixa"), p);
    // The other settlement must be finished and committed before the delete is tried. Without this
    // wait the delete could find the title still open.
    const QString saida = SaidaDoQueJaPodeTerAcabado(outro);
    ASSERT_TRUE(saida.contains(QStringLiteral("RESULTADO BAIXADO"))) << saida.toStdString();
    // ExcluirTitulo reports its refusal by throwing, unlike PodeExcluirTitulo, which returns one.
    // Reaching the line after the call therefore means the title was deleted.
    try {
        ExcluirTitulo(d, 1);
        ADD_FAILURE() << "o titulo baixado no outro computador foi excluido";
    } catch (const std::exception& e) {
        EXPECT_EQ(MensagemDaExcecao(e), QString::fromUtf8("Não é possivel excluir conta baixada!"));
    }
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || sum(VALOR_RECEBIDO) from CRRECEBIMENTO where FKRECEBER = 1")),
              QStringLiteral("1|100.00"));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from CRECEBER where CODIGO = 1")), QStringLiteral("1"));
    EXPECT_EQ(Valor(p, QStringLiteral("select sum(ENTRADA) from CAIXA")), QStringLiteral("100.00"));
}

// Titles 1 (100.00) and 2 (50.00) of customer 50, both marked, paid in full.
TLote LoteInteiro(TDados& d) {
    TLote l;
    const TRecusa r = PrepararLote(d, 50, QDate::currentDate(), l);
    // The fatal assertions of GoogleTest work only in functions that return void, and the child
    // process calls this one too. An exception stops both when the batch cannot be prepared.
    if (!r.Vazia()) throw std::runtime_error(r.Mensagem.toStdString());
    l.Plano = 5;
    l.Conta = 3;
    l.Forma = 1;
    l.TotalRecebido = l.TotalFinal;
    return l;
}

// The second computer: settles the same marked titles in a batch.
FILHO_DE_TESTE(OutroComputadorBaixaLote) {
    TDados d;
    ConectarOutroComputador(d);
    // The batch has to be prepared while the first computer's write is still open. After its
    // commit the marks are gone, and PrepararLote would refuse for lack of titles instead of
    // letting BaixarLote meet the change.
    TLote l = LoteInteiro(d);
    const TRecusa r = BaixarLote(d, l);
    ImprimirResultado(r.Vazia() ? QStringLiteral("BAIXADO") : r.Mensagem);
    return 0;
}

TEST(DuasBaixas, EmLoteAoMesmoTempoUmLote) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    // Both titles are due today, with no interest and no fee, so the batch is worth exactly 150.00
    // and the cash rows must add up to the same.
    for (const QString& sql :
         {QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, ID_CAIXA_GERAL, JUROS_DIA, CARENCIA_JUROS) values (1, 'LOJA', 3, 0, 0)"),
          QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, TIPO) values (3, 'CAIXA GERAL', 'C')"), SqlPessoa(50, QStringLiteral("MARIA")),
          QStringLiteral("update FORMA_PAGAMENTO set TAXA = 0"),
          QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, FKCLIENTE, SITUACAO, VRECEBIDO, JUROS, DESCONTO, "
                         "VL_RESTANTE, DTVENCIMENTO, FLAG) values (1, 100, 1, 50, 'A', 0, 0, 0, 100, current_date, 'S')"),
          QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, FKCLIENTE, SITUACAO, VRECEBIDO, JUROS, DESCONTO, "
                         "VL_RESTANTE, DTVENCIMENTO, FLAG) values (2, 50, 1, 50, 'A', 0, 0, 0, 50, current_date, 'S')")})
        ExecutarNoServidor(p, sql);
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QProcess outro;
    TLote meu = LoteInteiro(d);
    // With the titles locked, the other computer starts its own batch.
    const TRecusa r = BaixarLote(d, meu, [&] {
        // Starting the child from inside BaixarLote makes the two batches overlap: this one
        // already holds the titles, and the other prepares its own from the rows as they were.
        IniciarOutroComputador(outro, QStringLiteral("OutroComputadorBaixaLote"), p);
    });
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(r.Vazia()) << r.Mensagem.toStdString();
    EXPECT_TRUE(saida.contains(QString::fromUtf8("RESULTADO Os títulos deste lote mudaram em outro computador")))
        << saida.toStdString();
    // One batch code over two receipts, 100.00 + 50.00. If both batches had gone through, it would
    // read 2|4|300.00.
    EXPECT_EQ(Valor(p, QStringLiteral("select count(distinct FKLOTE) || '|' || count(*) || '|' || sum(VALOR_RECEBIDO) from "
                                      "CRRECEBIMENTO")),
              QStringLiteral("1|2|150.00"));
    // The refused batch must not leave its header row behind without receipts.
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from CRRECEBIMENTO_LOTE")), QStringLiteral("1"));
    EXPECT_EQ(Valor(p, QStringLiteral("select sum(ENTRADA) from CAIXA")), QStringLiteral("150.00"));
}
}  // namespace

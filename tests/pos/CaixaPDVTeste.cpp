// Opening a cash register at the till: the claim, the opening movement and the
// change fund in one write; two terminals choosing the same register at once;
// a failure half-way leaving nothing claimed.
#include "BaseCaixa.h"
#include "support/LojaNoServidor.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "pos/CaixaPDV.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"
#include "support/Filho.h"
#include "platform/db/Script.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// Each case starts from four known registers and one company row, so the cases can check list
// sizes, positions and whole-table counts without filtering.
class AberturaDoCaixa : public TesteCaixa {
protected:
    void SetUp() override {
        TesteCaixa::SetUp();
        // The terminal starts with no register and no lot, so a later lot above zero, or an
        // idCaixa still at zero after a failure, can only come from the call under test.
        dados->idCaixa = 0;
        dados->Lote = 0;
        // These two values come back in the cash-book row of an opening: 7 as FKPLANO and 1 as
        // FKCONTA.
        Sql("update EMPRESA set ID_PLANO_ABERTURA = 7, ID_CAIXA_GERAL = 1 where CODIGO = 1");
        // Only the registers of these cases (a new database brings its own).
        Sql("delete from CONTAS");
        // The four rows cover the ways a register can stand: closed with 'F' (2), closed with a
        // null SITUACAO (3), inactive (4) and already open (5). Only 2 and 3 may be offered.
        Sql("insert into CONTAS (CODIGO, DESCRICAO, TIPO, SITUACAO, ATIVO) values (2, 'CAIXA 2', 'S', 'F', 'S')");
        Sql("insert into CONTAS (CODIGO, DESCRICAO, TIPO, SITUACAO, ATIVO) values (3, 'A CAIXA FRENTE', 'S', null, 'S')");
        Sql("insert into CONTAS (CODIGO, DESCRICAO, TIPO, SITUACAO, ATIVO) values (4, 'CAIXA INATIVO', 'S', null, 'N')");
        Sql("insert into CONTAS (CODIGO, DESCRICAO, TIPO, SITUACAO, ATIVO) values (5, 'CAIXA OCUPADO', 'S', 'A', 'S')");
    }
    // Takes the entry from the same list an operator would choose from, so it must be called while
    // the register is still closed and active. One that is not listed comes back with the
    // description "?".
    TCaixaParaAbrir Caixa(int codigo) {
        for (const TCaixaParaAbrir& c : CaixasParaAbrir(*dados))
            if (c.Codigo == codigo) return c;
        return {codigo, QStringLiteral("?")};
    }
};
}

TEST_F(AberturaDoCaixa, ListaOsCaixasFechadosEAtivosEPreSelecionaOCaixa2) {
    // Register 3 comes before register 2 although its code is higher and it was inserted later:
    // the rows follow the description, "A CAIXA FRENTE" before "CAIXA 2".
    const QList<TCaixaParaAbrir> caixas = CaixasParaAbrir(*dados);
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_EQ(caixas[0].Descricao, "A CAIXA FRENTE");
    EXPECT_EQ(caixas[1].Descricao, "CAIXA 2");
    // The result is a position in the list, not a register code: register 2 stands in the second
    // row, hence 1. Without a register 2 the first row (0) is chosen, and an empty list gives -1.
    EXPECT_EQ(CaixaPreSelecionado(caixas), 1) << "o caixa 2 mesmo fora da primeira linha";
    EXPECT_EQ(CaixaPreSelecionado({{9, "X"}, {8, "Y"}}), 0);
    EXPECT_EQ(CaixaPreSelecionado({}), -1);
}

TEST_F(AberturaDoCaixa, FundoDeTrocoComVirgulaGravaOMovimentoEOLivroCaixaNumaSoGravacao) {
    ASSERT_EQ(AbrirCaixaPDV(*dados, Caixa(2), QStringLiteral("150,00")), TAberturaCaixa::Aberto);
    // The opening picks the lot and leaves it in dados. The expected texts below are built from
    // it, which ties the three tables to one lot.
    const int lote = dados->Lote;
    EXPECT_GT(lote, 0);
    EXPECT_EQ(dados->idCaixa, 2);
    // The columns are joined into one text because in SQL a null operand makes the whole
    // concatenation null, so a single column left unfilled fails the comparison. With lot 12 the
    // text would be "A|12|1|T".
    EXPECT_EQ(Texto("select SITUACAO || '|' || LOTE || '|' || ID_USUARIO || '|' || iif(DATA_ABERTURA = current_date, 'T', 'F') from "
                    "CONTAS where CODIGO = 2"),
              QStringLiteral("A|%1|1|T").arg(lote));
    // On the register's side the fund comes in: ENTRADA 150.00, with FKVENDA 0 because no sale is
    // behind it. The trailing space of "ABERTURA DE CAIXA " is part of the stored text.
    EXPECT_EQ(Texto("select HISTORICO || '|' || ENTRADA || '|' || SAIDA || '|' || FKVENDA || '|' || LOTE || '|' || "
                    "ID_CONTA_CAIXA from CONTAS_MOVIMENTO"),
              QStringLiteral("ABERTURA DE CAIXA |150.00|0.00|0|%1|2").arg(lote));
    // The cash book shows the other side of the same money: 150.00 goes out (SAIDA) of account 1,
    // the company's general cash. DOC is "ABRE." followed by the lot, and FPG must match the code
    // buscafpg finds for "D".
    EXPECT_EQ(Texto("select DOC || '|' || HISTORICO || '|' || ENTRADA || '|' || SAIDA || '|' || FKPLANO || '|' || FKCONTA "
                    "|| '|' || FPG || '|' || TIPO_MOVIMENTO from CAIXA"),
              QStringLiteral("ABRE.%1|ABERTURA DE CAIXA -CAIXA 2|0.00|150.00|7|1|%2|VA").arg(lote).arg(buscafpg(*dados, "D")));
    EXPECT_EQ(LinhasDoLog("PDV").filter(QStringLiteral("caixa aberto")).size(), 1);
    // The log carries the parsed amount with a decimal point, 150.00, not the text "150,00" as it
    // was typed.
    EXPECT_TRUE(LinhasDoLog("PDV").filter(QStringLiteral("caixa aberto")).first().contains(
        QStringLiteral("caixa 2 | lote %1 | fundo de troco 150.00 | usuario 1").arg(lote)));
}

TEST_F(AberturaDoCaixa, FundoZeroSoReivindicaEGravaOMovimentoSemPlanoDeContas) {
    Sql("update EMPRESA set ID_PLANO_ABERTURA = null where CODIGO = 1");
    // An empty fund counts as zero. No cash-book row is then written, so the missing account plan
    // does not stop the opening.
    ASSERT_EQ(AbrirCaixaPDV(*dados, Caixa(3), QString()), TAberturaCaixa::Aberto);
    EXPECT_EQ(Texto("select SITUACAO from CONTAS where CODIGO = 3"), "A");
    // The opening movement is written even for a zero fund; only the CAIXA row is left out.
    EXPECT_EQ(Texto("select ENTRADA from CONTAS_MOVIMENTO"), "0.00");
    EXPECT_EQ(Valor("select count(*) from CAIXA").toInt(), 0);
}

TEST_F(AberturaDoCaixa, FundoSemPlanoDeContasRecusaAntesDeGravar) {
    Sql("update EMPRESA set ID_PLANO_ABERTURA = null where CODIGO = 1");
    try {
        // The only differences from the zero-fund case that matter are the amount and the outcome:
        // as soon as money moves, the cash-book row needs its plan, so the call must throw.
        AbrirCaixaPDV(*dados, Caixa(2), QStringLiteral("10,00"));
        FAIL() << "abriu sem o plano de contas";
    } catch (const std::exception& e) {
        EXPECT_EQ(MensagemDaExcecao(e),
                  QString::fromUtf8("Erro ao abrir caixa!\rInforme o plano de contas da abertura de caixa em Configurações > "
                                    "Central de Configurações > Financeiro > Planos de contas e caixa."));
    }
    // A null SITUACAO also means closed, so coalesce lets both forms compare as "F".
    EXPECT_EQ(Texto("select coalesce(SITUACAO, 'F') from CONTAS where CODIGO = 2"), "F");
    EXPECT_EQ(Valor("select count(*) from CONTAS_MOVIMENTO").toInt(), 0);
}

// A negative fund, or one of more digits than the register's sums hold, is
// refused before the register is claimed, in Portuguese (the longest one
// reached the engine, whose English came back).
TEST_F(AberturaDoCaixa, FundoNegativoOuDeDigitosDemaisRecusadoSemReivindicar) {
    // The second value is one cent above the highest fund accepted, 999.999.999,99; the third has
    // 17 digits. The same register serves all three, so a claim left by one refusal would show in
    // the checks that follow it.
    for (const char* fundo : {"-50,00", "1000000000,00", "99999999999999999"}) {
        try {
            AbrirCaixaPDV(*dados, Caixa(2), QLatin1String(fundo));
            ADD_FAILURE() << "abriu com o fundo " << fundo;
        } catch (const std::exception& e) {
            EXPECT_EQ(MensagemDaExcecao(e), QString::fromUtf8("Erro ao abrir caixa!\rO fundo de troco vai de R$ 0,00 a R$ "
                                                              "999.999.999,99: confira o valor digitado."))
                << fundo;
        }
        EXPECT_EQ(Texto("select coalesce(SITUACAO, 'F') from CONTAS where CODIGO = 2"), "F") << fundo;
        // Counts cannot be negative, so a sum of zero proves that both tables are empty.
        EXPECT_EQ(Valor("select count(*) from CONTAS_MOVIMENTO").toInt() + Valor("select count(*) from CAIXA").toInt(), 0);
    }
    // The upper limit itself is accepted, and the register can still be opened after three
    // refusals.
    EXPECT_EQ(AbrirCaixaPDV(*dados, Caixa(2), QStringLiteral("999999999,99")), TAberturaCaixa::Aberto);
}

// The cash-book row fails after the claim and the movement were written: the
// register stays closed and no movement is left.
TEST_F(AberturaDoCaixa, FalhaNoMeioDaAberturaNaoDeixaCaixaReivindicado) {
    // The trigger fires on the insert into CAIXA, so the fund below has to be above zero: a zero
    // fund writes no such row and would never reach the failure.
    Sql("create exception TESTE_LIVRO_FALHOU 'livro caixa recusou'");
    Sql("create trigger TESTE_FALHA_LIVRO for CAIXA before insert as begin exception TESTE_LIVRO_FALHOU; end");
    EXPECT_THROW(AbrirCaixaPDV(*dados, Caixa(2), QStringLiteral("50,00")), std::exception);
    // State, lot and user are all part of the claim, so all three must be back at their starting
    // values, not just SITUACAO.
    EXPECT_EQ(Texto("select coalesce(SITUACAO, 'F') || '|' || coalesce(LOTE, 0) || '|' || coalesce(ID_USUARIO, 0) from "
                    "CONTAS where CODIGO = 2"),
              "F|0|0");
    EXPECT_EQ(Valor("select count(*) from CONTAS_MOVIMENTO").toInt(), 0);
    // The terminal's own memory must agree with the database: an idCaixa of 2 here would let it go
    // on as if the register were open.
    EXPECT_EQ(dados->idCaixa, 0);
    EXPECT_EQ(LinhasDoLog("PDV").filter(QStringLiteral("falha ao abrir o caixa")).size(), 1);
    // And the register can be opened once the cause is gone.
    Sql("drop trigger TESTE_FALHA_LIVRO");
    EXPECT_EQ(AbrirCaixaPDV(*dados, Caixa(2), QStringLiteral("50,00")), TAberturaCaixa::Aberto);
}

TEST_F(AberturaDoCaixa, CaixaJaAbertoDepoisDaListaDaOAvisoENaoGrava) {
    // The entry is read before the update below, as when a list stays on screen while another
    // terminal acts. Read afterwards, register 2 would no longer be listed.
    const TCaixaParaAbrir caixa = Caixa(2);
    Sql("update CONTAS set SITUACAO = 'A', LOTE = 99, ID_USUARIO = 2 where CODIGO = 2");
    // Losing the register to someone else is an expected outcome, told by the return value and a
    // notice, unlike the failures above, which throw.
    EXPECT_EQ(AbrirCaixaPDV(*dados, caixa, QStringLiteral("10,00")), TAberturaCaixa::Indisponivel);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos.first(), "Falta preencher / Este caixa NAO esta mais disponivel (acabou de ser aberto em outro "
                                "terminal).\r\nEscolha outro caixa.");
    // Lot 99 and user 2 belong to the terminal that came first. A claim that wrote without
    // checking the register's current state would replace them.
    EXPECT_EQ(Texto("select LOTE || '|' || ID_USUARIO from CONTAS where CODIGO = 2"), "99|2");
    EXPECT_EQ(Valor("select count(*) from CONTAS_MOVIMENTO").toInt(), 0);
    EXPECT_EQ(LinhasDoLog("PDV").filter(QStringLiteral("abertura de caixa recusada")).size(), 1);
}

TEST_F(AberturaDoCaixa, ContaAbertaDoOperadorECaixaDeOutroDia) {
    // Register 5 is open but has no user, so it does not count as operator 1's.
    EXPECT_FALSE(TemContaAberta(*dados, 1).has_value());
    ASSERT_EQ(AbrirCaixaPDV(*dados, Caixa(3), QStringLiteral("0")), TAberturaCaixa::Aberto);
    const std::optional<TContaCaixa> conta = TemContaAberta(*dados, 1);
    ASSERT_TRUE(conta.has_value());
    EXPECT_EQ(conta->Codigo, 3);
    EXPECT_EQ(conta->Lote, dados->Lote);
    // The day is passed in, so the day after the opening can be tested without touching the clock:
    // the same account is of today for the first call and of another day for the second.
    EXPECT_FALSE(CaixaDeOutroDia(*conta, QDate::currentDate()));
    EXPECT_TRUE(CaixaDeOutroDia(*conta, QDate::currentDate().addDays(1)));
}

// ---------------------------------------------------------------- two terminals, one register

namespace {
// The disputed registers are codes 100 to 111. The set-up, both terminals and the final counts
// share this number and must stay in step.
constexpr int kCaixasNaDisputa = 12;

// One terminal, run as a second process: tries to open every disputed
// register in turn; prints how many it opened and the notices it was shown.
FILHO_DE_TESTE(TerminalQueAbreCaixa) {
    // A separate process shares no memory with the test, so its connection, user and starting
    // instant arrive through environment variables.
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CAIXA_BANCO"));
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = qEnvironmentVariableIntValue("ARERAV_CAIXA_USUARIO");
    // Both terminals start at the same instant, so their claims meet.
    const qint64 inicio = qEnvironmentVariable("ARERAV_CAIXA_INICIO").toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < inicio) QThread::msleep(1);
    QStringList avisos;
    // The notices are collected instead of shown, so no dialog waits for an operator in the child
    // process.
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        avisos << p.titulo + QStringLiteral(" / ") + p.mensagem;
        return TRespostaDialogo{};
    });
    int abertos = 0, recusados = 0, erros = 0;
    for (int i = 0; i < kCaixasNaDisputa; ++i) {
        try {
            // The entry is built by hand rather than taken from the list: a register the other
            // terminal has just opened would be missing there, and the losing attempt would never
            // be made.
            const TCaixaParaAbrir caixa{100 + i, QStringLiteral("CAIXA %1").arg(100 + i)};
            if (AbrirCaixaPDV(dados, caixa, QStringLiteral("10,00")) == TAberturaCaixa::Aberto) ++abertos;
            else ++recusados;
        } catch (const std::exception& e) {
            // Errors are counted apart from refusals. A lock conflict that came out as an
            // exception instead of the notice lands here and fails the parent's check for zero
            // errors.
            ++erros;
            avisos << MensagemDaExcecao(e);
        }
    }
    avisos.removeDuplicates();
    std::printf("ABERTOS %d RECUSADOS %d ERROS %d\n", abertos, recusados, erros);
    // A notice contains line breaks, while the parent reads the output line by line;
    // percent-encoding keeps each notice on one line.
    for (const QString& a : avisos) std::printf("AVISO %s\n", a.toUtf8().toPercentEncoding().constData());
    std::fflush(stdout);
    return 0;
}
}

TEST(DoisTerminaisNoMesmoCaixa, OSegundoRecebeOAvisoENenhumCaixaFicaAbertoDuasVezes) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    {
        // The block closes this connection before the terminals start, so only their two sessions
        // compete for the registers.
        TConexao c;
        c.Params = p;
        c.Conectar();
        TConsulta(c, "update or insert into EMPRESA (CODIGO, RAZAO, ID_PLANO_ABERTURA, ID_CAIXA_GERAL) values (1, 'LOJA', 7, "
                     "1) matching (CODIGO)")
            .Executar();
        for (int i = 0; i < kCaixasNaDisputa; ++i)
            TConsulta(c, QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, TIPO, SITUACAO, ATIVO) values (%1, "
                                        "'CAIXA %1', 'S', 'F', 'S')")
                             .arg(100 + i))
                .Executar();
        // The opening movement is written slowly, so each claim is held while
        // the other terminal's claim of the same register waits on it.
        ExecutarScript(c, "set term ^ ;\n"
                   "create trigger TESTE_MOVIMENTO_LENTO for CONTAS_MOVIMENTO before insert as\n"
                   "  declare variable t0 timestamp;\n"
                   "begin\n"
                   "  t0 = cast('NOW' as timestamp);\n"
                   "  while (datediff(millisecond from t0 to cast('NOW' as timestamp)) < 150) do t0 = t0;\n"
                   "end^\n"
                   "set term ; ^\n");
        c.Desconectar();
    }
    // Both processes get the same instant, three seconds ahead, which leaves them time to start
    // and connect before either makes its first claim.
    const QString inicio = QString::number(QDateTime::currentMSecsSinceEpoch() + 3000);
    QProcess terminais[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test program runs itself again; this variable names the body the new process
        // executes instead of the tests.
        env.insert(VariavelDoFilho(), QStringLiteral("TerminalQueAbreCaixa"));
        env.insert(QStringLiteral("ARERAV_CAIXA_BANCO"), p.ComoTexto());
        // The terminals work as users 1 and 2, so the final query can tell whose claim and whose
        // movement it finds.
        env.insert(QStringLiteral("ARERAV_CAIXA_USUARIO"), QString::number(i + 1));
        env.insert(QStringLiteral("ARERAV_CAIXA_INICIO"), inicio);
        terminais[i].setProcessEnvironment(env);
        // Only the error output is passed through to the console. Standard output stays captured,
        // since the result lines are parsed from it.
        terminais[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    // Both are started before either is waited for; starting and waiting in one loop would run
    // them one after the other, with no dispute.
    for (QProcess& t : terminais) t.start(QCoreApplication::applicationFilePath(), {});
    int abertos = 0, recusados = 0;
    QStringList avisos;
    for (QProcess& t : terminais) {
        ASSERT_TRUE(t.waitForFinished(120000));
        const QString saida = QString::fromUtf8(t.readAllStandardOutput());
        // The error count starts at -1, so a child that ended without printing its result line
        // fails the check for zero.
        int a = 0, r = 0, e = -1;
        for (const QString& linha : saida.split('\n')) {
            if (linha.startsWith("ABERTOS ")) {
                const QStringList n = linha.split(' ');
                // "ABERTOS 7 RECUSADOS 5 ERROS 0" splits into six words, with the numbers at
                // positions 1, 3 and 5.
                a = n[1].toInt(), r = n[3].toInt(), e = n[5].toInt();
            } else if (linha.startsWith("AVISO ")) {
                avisos << QString::fromUtf8(QByteArray::fromPercentEncoding(linha.mid(6).toUtf8()));
            }
        }
        EXPECT_EQ(e, 0) << saida.toStdString();
        abertos += a;
        recusados += r;
    }
    // Each register opened exactly once; every losing attempt got the notice.
    EXPECT_EQ(abertos, kCaixasNaDisputa);
    // Two terminals with 12 attempts each make 24: 12 openings and 12 refusals. These totals do
    // not say which register went to whom; the queries below do.
    EXPECT_EQ(recusados, kCaixasNaDisputa);
    avisos.removeDuplicates();
    // After duplicates are dropped across both terminals, a single text must remain. The message
    // of an exception would show up here as a second entry.
    EXPECT_EQ(avisos, QStringList{"Falta preencher / Este caixa NAO esta mais disponivel (acabou de ser aberto em outro "
                                  "terminal).\r\nEscolha outro caixa."});
    TConexao c;
    c.Params = p;
    c.Conectar();
    // Twelve rows, twelve lots and twelve registers together mean one movement per register and no
    // lot used twice.
    TConsulta q(c, "select count(*), count(distinct LOTE), count(distinct ID_CONTA_CAIXA) from CONTAS_MOVIMENTO");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), kCaixasNaDisputa) << "um movimento de abertura por caixa";
    EXPECT_EQ(q.Campo(1).ComoInteiro(), kCaixasNaDisputa);
    EXPECT_EQ(q.Campo(2).ComoInteiro(), kCaixasNaDisputa);
    // Matching on lot and user as well as register leaves out a register claimed by one terminal
    // whose movement was written by the other.
    TConsulta k(c, "select count(*) from CONTAS C where C.SITUACAO = 'A' and exists (select 1 from CONTAS_MOVIMENTO M "
                   "where M.ID_CONTA_CAIXA = C.CODIGO and M.LOTE = C.LOTE and M.ID_USUARIO = C.ID_USUARIO)");
    k.Abrir();
    EXPECT_EQ(k.Campo(0).ComoInteiro(), kCaixasNaDisputa) << "o caixa reivindicado tem a abertura de quem o abriu";
    c.Desconectar();
}

// The window opens the register the way of the screen that showed it: from
// the back office (sale order "PVENDA", service-order payment "OS") the same
// writes without the till's log lines; a screen of neither kind opens nothing.
TEST_F(AberturaDoCaixa, AberturaPelaTelaQueMostrouAJanela) {
    const struct {
        const char* tela;
        bool abre;
        int linhasDoCaixa;  // "caixa aberto" log lines
    } casos[] = {{"PVENDA", true, 0}, {"OS", true, 0}, {"PDV", true, 1}, {"FPG", false, 0}};
    for (const auto& c : casos) {
        // The previous case may have left register 2 open, and Caixa(2) finds it only while it is
        // closed.
        Sql("update CONTAS set SITUACAO = 'F', LOTE = 0, ID_USUARIO = null where CODIGO = 2");
        Sql("delete from CONTAS_MOVIMENTO");
        Sql("delete from CAIXA");
        dados->tela = QLatin1String(c.tela);
        // The log keeps growing over the four cases, so each one is measured by the lines it adds.
        const qsizetype antes = LinhasDoLog("PDV").filter(QStringLiteral("caixa aberto")).size();
        // A screen that opens no register gives an empty result, which is neither a refusal nor an
        // error.
        const std::optional<TAberturaCaixa> r = AbrirCaixaPelaTela(*dados, Caixa(2), QStringLiteral("150,00"));
        EXPECT_EQ(r.has_value(), c.abre) << c.tela;
        EXPECT_EQ(Texto("select SITUACAO from CONTAS where CODIGO = 2"), c.abre ? "A" : "F") << c.tela;
        // One text checks both the number of rows and their sum. The sum over no rows is null, so
        // coalesce turns it into the zero expected when nothing was opened.
        EXPECT_EQ(Texto("select count(*) || '/' || coalesce(sum(ENTRADA), 0) from CONTAS_MOVIMENTO"),
                  c.abre ? "1/150.00" : "0/0.00")
            << c.tela;
        EXPECT_EQ(Texto("select count(*) || '/' || coalesce(sum(SAIDA), 0) from CAIXA"), c.abre ? "1/150.00" : "0/0.00")
            << c.tela;
        EXPECT_EQ(LinhasDoLog("PDV").filter(QStringLiteral("caixa aberto")).size(), antes + c.linhasDoCaixa) << c.tela;
    }
}

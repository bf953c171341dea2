// The printed ABC curve over real databases: the stored share decides the
// class, every company means no company condition, and two computers
// printing at once each read back their own ranking.
#include "reports/abc/CurvaABCClassica.h"
#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "reports/LojaDeRelatorios.h"
#include "platform/db/Script.h"
#include "support/OutroComputador.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {
const QDate Ini(2026, 11, 1), Fim(2026, 11, 30);

// "product:percent:class" of a run, in the read-back order.
QString Ranking(TCurvaABCClassica& curva) {
    TConsulta q = curva.Ler();
    QStringList r;
    // Field 0 is the product, 4 the running percentage and 5 the class.
    for (; !q.Eof(); q.Proximo())
        r << QStringLiteral("%1:%2:%3").arg(q.Campo(0).ComoTexto(), q.Campo(4).ComoTexto(), q.Campo(5).ComoTexto());
    return r.join(QLatin1Char(','));
}

// Two companies and three products. The second company has a high code so that a limited code
// range would show up as missing sales.
class CurvaClassica : public ::testing::Test, public TLojaDeRelatorios {
protected:
    CurvaClassica() {
        Empresa(1, 3);
        Empresa(2000, 3, QStringLiteral("OUTRA"));
        for (int i = 1; i <= 3; ++i) Produto(i, QStringLiteral("PRODUTO %1").arg(i), "1");
    }
    // One sale for each pair, numbered upwards from primeira, so two calls in the same database
    // need ranges that do not meet.
    void Vendas(const QList<std::pair<int, const char*>>& linhas, int empresa = 1, int primeira = 1) {
        int n = primeira;
        for (const auto& [produto, total] : linhas) Venda(n++, empresa, QStringLiteral("2026-11-10"), produto, "1", total);
    }
};

TEST_F(CurvaClassica, AClasseSaiDoPercentualGuardado) {
    struct Caso { QList<std::pair<int, const char*>> vendas; const char* esperado; };
    // The percentage is the running sum over the net total, and the class comes from that sum:
    // 80.00 is still A, 95.00 is still B and 100.00 is C. In the last case the net total is 90 +
    // 20 - 10 = 100, so the sum goes 90, 110, 100.
    const Caso casos[] = {
        {{{1, "50"}}, "1:100.00:C"},                                             // one product: C, not A
        {{{1, "85"}, {2, "10"}, {3, "5"}}, "1:85.00:B,2:95.00:B,3:100.00:C"},    // a first product of 85 %: B
        {{{1, "80004"}, {2, "19996"}}, "1:80.00:A,2:100.00:C"},                  // 80.004 % stored as 80.00: A
        {{{1, "90"}, {2, "20"}, {3, "-10"}}, "1:90.00:B,2:110.00:C,3:100.00:C"},  // a return comes last and lowers the sum
    };
    int primeira = 1;
    for (const Caso& caso : casos) {
        // The sales of the case before would otherwise add to this ranking.
        Sql("DELETE FROM VENDAS_DETALHE");
        Sql("DELETE FROM VENDAS_MASTER");
        Vendas(caso.vendas, 1, primeira);
        primeira += 10;
        TCurvaABCClassica curva(*c);
        curva.Gerar(1, Ini, Fim);
        EXPECT_EQ(Ranking(curva), QString::fromLatin1(caso.esperado));
    }
}

TEST_F(CurvaClassica, TodasAsEmpresasSemFaixaDeCodigoESemVendaNadaGrava) {
    Vendas({{1, "30"}}, 1, 1);
    Vendas({{2, "70"}}, 2000, 2);  // a code above the old 0-1000 range
    Venda(3, 1, QStringLiteral("2026-11-10"), 3, "1", "500", "0", "0", "C");  // cancelled: left out
    TCurvaABCClassica todas(*c);
    // Company 0 means all of them: 70 of 100 is 70.00 and A, then 100.00 and C. The cancelled 500
    // would have come first had it counted.
    todas.Gerar(0, Ini, Fim);
    EXPECT_EQ(Ranking(todas), QStringLiteral("2:70.00:A,1:100.00:C"));
    TCurvaABCClassica nada(*c);
    nada.Gerar(1, QDate(2020, 1, 1), QDate(2020, 1, 31));
    EXPECT_EQ(nada.Linhas(), 0);
    // An empty run still has an identity of its own, so it cannot be taken for the other one.
    EXPECT_NE(nada.Execucao(), todas.Execucao());
    todas.Descartar();
    // Discarding one run empties the table, so the run without sales left no rows in it.
    EXPECT_EQ(ValorConfirmado(*c, "SELECT COUNT(*) FROM CURVA_ABC"), "0");
    // The flag chooses between the period in words and the word for everything. The dates are
    // ignored when it is false.
    EXPECT_EQ(ParametroDaCurvaClassica(true, Ini, Fim), QStringLiteral("PERÍODO DE 01/11/2026 ATÉ 30/11/2026"));
    EXPECT_EQ(ParametroDaCurvaClassica(false, Ini, Fim), QStringLiteral("TODOS"));
}

// Each computer prints its company's curve twenty times and checks every
// read-back against its own ranking.
int ImprimirVinteVezes(TDados& d, int empresa, const QString& esperado) {
    int certas = 0;
    for (int i = 0; i < 20; ++i) {
        // A new object each round, so each round is a run of its own.
        TCurvaABCClassica curva(d.Conexao);
        curva.Gerar(empresa, Ini, Fim);
        // Counted, not asserted, because the function also runs in the child process, which
        // reports back through its output.
        if (Ranking(curva) == esperado) ++certas;
        // Takes this run's rows out of the shared table, which the parent test later expects to
        // find empty.
        curva.Descartar();
    }
    return certas;
}
// The two rankings put the products in opposite order and have different shares, so rows of the
// other company's run could not pass unnoticed.
const char* const RankingDa1 = "1:60.00:A,2:100.00:C";
const char* const RankingDa2 = "2:75.00:A,1:100.00:C";

// Runs in a separate process started by the test below. An exception is printed as the result, so
// the parent sees its text in place of the count.
FILHO_DE_TESTE(OutroComputadorImprimeACurvaABC) {
    TDados d;
    ConectarOutroComputador(d);
    try {
        ImprimirResultado(QStringLiteral("CERTAS %1").arg(ImprimirVinteVezes(d, 2, QString::fromLatin1(RankingDa2))));
    } catch (const std::exception& e) {
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}

TEST(CurvaClassicaDoisComputadores, CadaEmpresaImprimeOProprioRanking) {
    // A server is needed because two processes use the same database at once.
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    ExecutarNoServidor(p, "INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (1, 'UM', 'UM', 3)");
    ExecutarNoServidor(p, "INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (2, 'DOIS', 'DOIS', 3)");
    for (int i = 1; i <= 2; ++i)
        ExecutarNoServidor(p, QStringLiteral("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, ATIVO) "
                                             "VALUES (%1, 1, 'P%1', 1, 'UN', '2020-01-01', 1, 'S')").arg(i));
    // Sale, company, product and total. Company 1 sells 60 and 40, company 2 sells 75 and 25, so
    // each total is 100 and the amounts read as percentages.
    const std::tuple<int, int, int, const char*> vendas[] = {{1, 1, 1, "60"}, {2, 1, 2, "40"}, {3, 2, 2, "75"}, {4, 2, 1, "25"}};
    for (const auto& [codigo, empresa, produto, total] : vendas) {
        ExecutarNoServidor(p, QStringLiteral("INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) "
                                             "VALUES (%1, '2026-11-10', '2026-11-10', %2, 'F', %3)").arg(codigo).arg(total).arg(empresa));
        ExecutarNoServidor(p, QStringLiteral("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, SITUACAO) "
                                             "VALUES (%1, %1, %2, 1, %3, 'F')").arg(codigo).arg(produto).arg(total));
    }
    QProcess outro;
    // The name must match the child declared above. The database and the port reach it through the
    // environment.
    IniciarFilho(outro, QStringLiteral("OutroComputadorImprimeACurvaABC"),
                 {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                  {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))}});
    ASSERT_TRUE(outro.waitForStarted(30000));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    // The other process was started before this, so the two sets of twenty prints can overlap on
    // the same table.
    EXPECT_EQ(ImprimirVinteVezes(d, 1, QString::fromLatin1(RankingDa1)), 20);
    const QString dele = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(dele.contains(QStringLiteral("RESULTADO CERTAS 20"))) << dele.toStdString();
    // Both sides discarded their runs.
    EXPECT_EQ(Valor(p, QStringLiteral("SELECT COUNT(*) FROM CURVA_ABC")), QStringLiteral("0"));
}

FILHO_DE_TESTE(ComputadorMortoAoGravarACurvaABC) {
    TDados d;
    ConectarOutroComputador(d);
    try {
        TCurvaABCClassica curva(d.Conexao);
        curva.Gerar(2, Ini, Fim);
        // Printed after Gerar has returned, so its absence from the output shows that the run did
        // not finish.
        ImprimirResultado(QStringLiteral("GRAVOU"));
    } catch (const std::exception& e) {
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}

// A computer killed while it writes its ranking: nothing of its run stays,
// and the next print, of any computer, reads its own ranking whole.
TEST(CurvaClassicaMortaNaGravacao, NadaFicaDaExecucaoInterrompida) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    ExecutarNoServidor(p, "INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (1, 'UM', 'UM', 3)");
    ExecutarNoServidor(p, "INSERT INTO EMPRESA (CODIGO, RAZAO, FANTASIA, CRT) VALUES (2, 'DOIS', 'DOIS', 3)");
    for (int i = 1; i <= 2; ++i)
        ExecutarNoServidor(p, QStringLiteral("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, ATIVO) "
                                             "VALUES (%1, 1, 'P%1', 1, 'UN', '2020-01-01', 1, 'S')").arg(i));
    const std::tuple<int, int, int, const char*> vendas[] = {{1, 1, 1, "60"}, {2, 1, 2, "40"}, {3, 2, 2, "75"}, {4, 2, 1, "25"}};
    for (const auto& [codigo, empresa, produto, total] : vendas) {
        ExecutarNoServidor(p, QStringLiteral("INSERT INTO VENDAS_MASTER (CODIGO, DATA_EMISSAO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) "
                                             "VALUES (%1, '2026-11-10', '2026-11-10', %2, 'F', %3)").arg(codigo).arg(total).arg(empresa));
        ExecutarNoServidor(p, QStringLiteral("INSERT INTO VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL, SITUACAO) "
                                             "VALUES (%1, %1, %2, 1, %3, 'F')").arg(codigo).arg(produto).arg(total));
    }
    // The second row of a run waits three seconds in the server, so the kill lands between its rows.
    {
        // A short connection of its own to create the trigger, closed before the child starts.
        TConexao c;
        c.Params = p;
        c.Conectar();
        // Product 1 is the second row of company 2's ranking, after product 2 with 75. The loop
        // reads the clock again through 'NOW' on each pass, so it really holds the insert for
        // three seconds.
        ExecutarScript(c, QStringLiteral("set term ^ ;\n"
                                         "create trigger TESTE_CURVA_ABC_LENTA for CURVA_ABC before insert as\n"
                                         "  declare variable t0 timestamp;\n"
                                         "begin\n"
                                         "  if (new.ID_PRODUTO = 1) then begin\n"
                                         "    t0 = cast('NOW' as timestamp);\n"
                                         "    while (datediff(millisecond from t0 to cast('NOW' as timestamp)) < 3000) do t0 = t0;\n"
                                         "  end\n"
                                         "end^\n"
                                         "set term ; ^\ncommit;\n"));
        c.Desconectar();
    }
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("ComputadorMortoAoGravarACurvaABC"),
                 {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                  {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))}});
    ASSERT_TRUE(outro.waitForStarted(30000));
    // Looks in the server's monitoring tables for a running insert into CURVA_ABC. Its own
    // connection is excluded because the text of this query contains the same words.
    const QString dentro = QStringLiteral("select count(*) from MON$STATEMENTS S join MON$ATTACHMENTS A on A.MON$ATTACHMENT_ID = "
                                          "S.MON$ATTACHMENT_ID where S.MON$STATE = 1 and A.MON$ATTACHMENT_ID <> "
                                          "current_connection and S.MON$SQL_TEXT containing 'INSERT INTO CURVA_ABC'");
    QElapsedTimer relogio;
    relogio.start();
    // Ends when the insert is seen, when the child stops or after thirty seconds. Asking every 50
    // ms leaves ample time inside the three-second wait.
    while (relogio.elapsed() < 30000 && outro.state() == QProcess::Running && Valor(p, dentro) == QLatin1String("0"))
        QThread::msleep(50);
    // Asked once more, because the loop also ends on a timeout or a dead child. In those cases the
    // test stops here and shows what the child printed.
    ASSERT_EQ(Valor(p, dentro), QStringLiteral("1")) << QString::fromUtf8(outro.readAllStandardOutput()).toStdString();
    ::kill(static_cast<pid_t>(outro.processId()), SIGKILL);
    // SIGKILL gives the child no chance to clean up, so whatever undoes its rows has to happen in
    // the server.
    outro.waitForFinished(10000);
    EXPECT_FALSE(QString::fromUtf8(outro.readAllStandardOutput()).contains(QStringLiteral("GRAVOU")));
    relogio.restart();
    // The server may notice the lost connection a little later. The table is read after no other
    // remote connection is left, with the same thirty-second limit.
    while (relogio.elapsed() < 30000 && Valor(p, QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                                                "current_connection and MON$REMOTE_PROTOCOL is not null")) != "0")
        QThread::msleep(100);
    // The killed run's first row went with it: the table holds nothing.
    EXPECT_EQ(Valor(p, QStringLiteral("SELECT COUNT(*) FROM CURVA_ABC")), QStringLiteral("0"));
    // Without this the print below would also wait three seconds at product 1.
    ExecutarNoServidor(p, "DROP TRIGGER TESTE_CURVA_ABC_LENTA");
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    TCurvaABCClassica curva(d.Conexao);
    // Prints the company whose run was killed, although idEmpresa is 1: the argument decides. The
    // full ranking shows that the broken run left nothing to mix in.
    curva.Gerar(2, Ini, Fim);
    EXPECT_EQ(Ranking(curva), QString::fromLatin1(RankingDa2));
    curva.Descartar();
    EXPECT_EQ(Valor(p, QStringLiteral("SELECT COUNT(*) FROM CURVA_ABC")), QStringLiteral("0"));
}
}  // namespace

// The sale return editor's line store on a real server on loopback: two
// terminals storing lines of two open returns of the same sale line at once,
// together above the quantity sold, and a terminal killed in the middle of a
// store. The line, the return's total and the sale line's returned quantity
// go together or not at all.
#include "core/data/Dados.h"
#include "platform/db/Script.h"
#include "registers/PessoaDeTeste.h"
#include "sales/devolucao/EditorDevolucaoVenda.h"
#include "support/OutroComputador.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
#include <ostream>

namespace {
// Sale 7 sold 3 of its line 107; returns 3 and 4 are open, each with a line
// of it at 0 (lines 30 and 40).
void PrepararLoja(const TParametrosConexao& p) {
    for (const QString& sql :
         {QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF) values (1, 'LOJA', 'PA')"), SqlPessoa(50, QStringLiteral("MARIA")),
          QStringLiteral("insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S')"),
          QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO) values (1, 1, "
                         "'CAMISA', 1, '2026-01-01', 10, 'N')"),
          QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (7, 'F', 1, 50)"),
          QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, QTD_DEVOLVIDA) values (107, "
                         "7, 1, 1, 3, 10, 30, 0)"),
          QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, SITUACAO, FKEMPRESA, TOTAL) values (3, 7, 50, 'A', "
                         "1, 0)"),
          QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, SITUACAO, FKEMPRESA, TOTAL) values (4, 7, 50, 'A', "
                         "1, 0)"),
          QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, "
                         "PRECO, TOTAL) values (30, 3, 1, 1, 107, 3, 0, 10, 0)"),
          QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, "
                         "PRECO, TOTAL) values (40, 4, 1, 1, 107, 3, 0, 10, 0)")})
        ExecutarNoServidor(p, sql);
}

// What a store must leave together: each line's quantity, each return's
// total and the sale line's returned quantity.
QString Estado(const TParametrosConexao& p) {
    return Valor(p, QStringLiteral("select (select list(CODIGO || '=' || cast(QTD as integer), ',') from (select CODIGO, QTD from "
                                   "DEVOLUCAO_DETALHE order by CODIGO)) || '|' || (select list(CODIGO || '=' || TOTAL, ',') from "
                                   "(select CODIGO, TOTAL from DEVOLUCAO_MASTER order by CODIGO)) || '|' || (select cast(QTD_DEVOLVIDA "
                                   "as integer) from VENDAS_DETALHE) from RDB$DATABASE"));
}

int GravarLinhaComoFilho(int linha) {
    TDados d;
    ConectarOutroComputador(d);
    try {
        EditorDevolucaoVenda::TEditor(d).GravarLinha(linha, QStringLiteral("2"), QStringLiteral("REVENDA"));
        ImprimirResultado(QStringLiteral("GRAVOU"));
    } catch (const std::exception& e) {
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}
}  // namespace

FILHO_DE_TESTE(TerminalGravaALinha30) { return GravarLinhaComoFilho(30); }
FILHO_DE_TESTE(TerminalGravaALinha40) { return GravarLinhaComoFilho(40); }

namespace {
TEST(DoisTerminaisGravamLinhasDaMesmaVenda, JuntasAcimaDoVendidoUmaERecusadaSemNadaPelaMetade) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    PrepararLoja(p);
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    QProcess a, b;
    // Both terminals start while the sale line is held here: each stores its
    // line and waits on the sale line; released, one goes through.
    d.GravarAtomico(QStringLiteral("segura o item da venda"), [&] {
        TConsulta(d.Conexao, QStringLiteral("update VENDAS_DETALHE set QTD_DEVOLVIDA = QTD_DEVOLVIDA where CODIGO = 107")).Executar();
        IniciarOutroComputador(a, QStringLiteral("TerminalGravaALinha30"), p);
        IniciarOutroComputador(b, QStringLiteral("TerminalGravaALinha40"), p);
    });
    const QString saidaA = SaidaDoOutroComputador(a), saidaB = SaidaDoOutroComputador(b);
    const QString saidas = saidaA + saidaB;
    EXPECT_EQ(saidas.count(QStringLiteral("RESULTADO GRAVOU")), 1) << saidas.toStdString();
    EXPECT_EQ(saidas.count(QStringLiteral("RESULTADO ")), 2) << saidas.toStdString();
    const bool ganhouA = saidaA.contains(QStringLiteral("RESULTADO GRAVOU"));
    EXPECT_EQ(Estado(p), ganhouA ? QStringLiteral("30=2,40=0|3=20.00,4=0.00|2") : QStringLiteral("30=0,40=2|3=0.00,4=20.00|2"));
    d.Conexao.Desconectar();
}

FILHO_DE_TESTE(TerminalMortoNaGravacaoDaLinha) { return GravarLinhaComoFilho(30); }

// A terminal killed while its store waits in the sale line's recomputation:
// the line and the total it had already written go with it.
TEST(TerminalMortoNaGravacaoDaLinha, NadaFicaPelaMetade) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    PrepararLoja(p);
    {
        TConexao c;
        c.Params = p;
        c.Conectar();
        ExecutarScript(c, QStringLiteral("set term ^ ;\n"
                                         "create trigger TESTE_VENDAS_DETALHE_LENTO for VENDAS_DETALHE before update as\n"
                                         "  declare variable t0 timestamp;\n"
                                         "begin\n"
                                         "  t0 = cast('NOW' as timestamp);\n"
                                         "  while (datediff(millisecond from t0 to cast('NOW' as timestamp)) < 3000) do t0 = t0;\n"
                                         "end^\n"
                                         "set term ; ^\ncommit;\n"));
        c.Desconectar();
    }
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("TerminalMortoNaGravacaoDaLinha"),
                 {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                  {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))}});
    ASSERT_TRUE(outro.waitForStarted(30000));
    // Killed once its store is inside the sale line's update.
    const QString dentro = QStringLiteral("select count(*) from MON$STATEMENTS S join MON$ATTACHMENTS A on A.MON$ATTACHMENT_ID = "
                                          "S.MON$ATTACHMENT_ID where S.MON$STATE = 1 and A.MON$ATTACHMENT_ID <> "
                                          "current_connection and S.MON$SQL_TEXT containing 'VENDAS_DETALHE V set'");
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 30000 && outro.state() == QProcess::Running && Valor(p, dentro) == QLatin1String("0"))
        QThread::msleep(50);
    ASSERT_EQ(Valor(p, dentro), QStringLiteral("1")) << QString::fromUtf8(outro.readAllStandardOutput()).toStdString();
    ::kill(static_cast<pid_t>(outro.processId()), SIGKILL);
    outro.waitForFinished(10000);
    // The server notices the dead terminal once its statement ends and undoes its write.
    relogio.restart();
    while (relogio.elapsed() < 30000 && Valor(p, QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                                                "current_connection and MON$REMOTE_PROTOCOL is not null")) != "0")
        QThread::msleep(100);
    EXPECT_EQ(Estado(p), QStringLiteral("30=0,40=0|3=0.00,4=0.00|0"));
}
}  // namespace

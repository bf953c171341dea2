// Two processes of this computer on one database file (the embedded engine in
// SuperClassic mode): the row lock of SCHEMA_MIGRACAO_LOCK serialises them.
#include "Fixtures.h"
#include "support/Filho.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

// The second terminal, run as a child process of the test below: one pass on
// the database and book named by the environment; "ESPERANDO" on the standard
// output once it waits for the lock, then its run log.
FILHO_DE_TESTE(OutroTerminal) {
    const QString arquivo = qEnvironmentVariable("ARERAV_TERMINAL_BANCO");
    TConexao con;
    con.Params.Definir("Database", arquivo);
    con.Params.Definir("User_Name", "SYSDBA");
    con.Params.Definir("Password", SenhaDeTeste());
    con.Conectar();
    bool avisou = false;
    TObservadorMigracao obs;
    obs.AoPasso = [&](int passo, int, const QString&) {
        if (passo != 0 || avisou) return;
        avisou = true;
        std::printf("ESPERANDO\n");
        std::fflush(stdout);
    };
    TAmbienteMigracao amb(con);
    amb.Livro = LerTexto(qEnvironmentVariable("ARERAV_TERMINAL_LIVRO")).toUtf8();
    amb.Observador = &obs;
    TfrmExecute e(amb);
    for (const QString& l : e.Registro()) std::printf("REGISTRO %s\n", l.toUtf8().constData());
    std::printf("APLICADAS %d\n", e.AplicadasOk());
    std::fflush(stdout);
    return 0;
}

TEST(DoisProcessos, UmAplicaOOutroEsperaENaoAchaNada) {
    TBancoTemporario banco;
    auto con = banco.Conectar();
    CriarEsquemaBaseSeVazio(*con, BaseDeTeste());
    const QString livro = ArquivoDaFonte("tests/fixtures/esquema/livro_basico.sql");

    QProcess outro;
    QString saida;
    TObservadorMigracao obs;
    obs.AoPasso = [&](int passo, int, const QString&) {
        if (passo != 1) return;
        // This process holds the lock now: start the other one and go on only once it waits.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ARERAV_TERMINAL_BANCO", banco.Arquivo());
        env.insert("ARERAV_TERMINAL_LIVRO", livro);
        env.insert(VariavelDoFilho(), "OutroTerminal");
        outro.setProcessEnvironment(env);
        outro.start(QCoreApplication::applicationFilePath(), {});
        while (!saida.contains("ESPERANDO") && outro.waitForReadyRead(60000))
            saida += QString::fromUtf8(outro.readAllStandardOutput());
    };
    TAmbienteMigracao amb(*con);
    amb.Livro = LerTexto(livro).toUtf8();
    amb.Observador = &obs;
    std::unique_ptr<TfrmExecute> a = std::make_unique<TfrmExecute>(amb);
    ASSERT_TRUE(outro.waitForFinished(120000));
    saida += QString::fromUtf8(outro.readAllStandardOutput());

    EXPECT_EQ(a->AplicadasOk(), 4);
    EXPECT_TRUE(saida.contains("ESPERANDO")) << saida.toStdString();
    EXPECT_TRUE(saida.contains("INFO - Outro terminal esta atualizando o banco - aguardando"));
    EXPECT_TRUE(saida.contains("INFO - O outro terminal ja aplicou tudo - nada a fazer aqui"));
    EXPECT_TRUE(saida.contains("APLICADAS 0"));
    EXPECT_EQ(Valor(*con, "select max(TENTATIVAS) || '/' || count(*) from SCHEMA_MIGRACAO").toString(), "1/4");
}

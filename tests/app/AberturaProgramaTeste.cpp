// The whole program on a new, empty database file: the schema is created,
// the company register opens, and when it is left without a company the
// program ends.
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/Banco.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

class AberturaPrograma : public TesteComPasta {};

TEST_F(AberturaPrograma, BancoNovoSemEmpresaAbreOCadastroDaEmpresaETermina) {
    TBancoTemporario banco;
    GravarTexto(NaPasta("Banco.ini"), "[BD]\nIP=\nPath=" + banco.Arquivo() + "\nUSER=SYSDBA\n");
    QDir().mkpath(NaPasta("run"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUINTAVERA_PASTA", Pasta());
    env.insert("QUINTAVERA_ROTEIRO_DIALOGOS", NaPasta("dialogos.jsonl"));
    env.insert("QUINTAVERA_ROTEIRO_JANELAS", "frmEmpresa");
    env.insert("XDG_RUNTIME_DIR", NaPasta("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(ExecutavelQuintavera(), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(p.waitForFinished(240000)) << "o programa nao terminou sozinho";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    QList<QJsonObject> dialogos;
    for (const QString& linha : LerTexto(NaPasta("dialogos.jsonl")).split('\n', Qt::SkipEmptyParts))
        dialogos << QJsonDocument::fromJson(linha.toUtf8()).object();
    // The register, left with Esc (which asks before leaving), then the end.
    ASSERT_EQ(dialogos.size(), 3) << LerTexto(NaPasta("dialogos.jsonl")).toStdString();
    EXPECT_EQ(dialogos[0]["tipo"].toString(), "janela");
    EXPECT_EQ(dialogos[0]["titulo"].toString(), "Dados da Empresa");
    EXPECT_EQ(dialogos[1]["mensagem"].toString(), "Deseja Sair da Tela?");
    EXPECT_EQ(dialogos[2]["titulo"].toString(), "Nada encontrado");
    EXPECT_EQ(dialogos[2]["mensagem"].toString(), "Não existe empresa cadastrada, sistema será finalizado!");
    // The schema was created and brought up to date on the way.
    auto c = banco.Conectar();
    TConsulta q(*c, "SELECT COUNT(*) FROM SCHEMA_MIGRACAO WHERE SITUACAO = 'O'");
    q.Abrir();
    EXPECT_GT(q.Campo(0).ComoInteiro(), 0);
    TConsulta u(*c, "SELECT COUNT(*) FROM USUARIOS");
    u.Abrir();
    EXPECT_EQ(u.Campo(0).ComoInteiro(), 0);
}

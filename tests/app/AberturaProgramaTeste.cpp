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

class AberturaPrograma : public TesteComPasta {
protected:
    // The program on `banco` until it ends by itself (the company register
    // left without a company), with `extra` added to its environment.
    void RodarAteOFim(const TBancoTemporario& banco, const QProcessEnvironment& extra = {}) {
        GravarTexto(NaPasta("Banco.ini"), "[BD]\nIP=\nPath=" + banco.Arquivo() + "\nUSER=SYSDBA\n");
        QDir().mkpath(NaPasta("run"));
        QProcessEnvironment env = AmbienteDoProgramaAteAEmpresa(Pasta());
        env.insert(extra);
        p.setProcessEnvironment(env);
        p.start(ExecutavelQuintavera(), {});
        ASSERT_TRUE(p.waitForStarted(10000));
        ASSERT_TRUE(p.waitForFinished(240000)) << "o programa nao terminou sozinho";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
    QProcess p;
};

TEST_F(AberturaPrograma, BancoNovoSemEmpresaAbreOCadastroDaEmpresaETermina) {
    TBancoTemporario banco;
    RodarAteOFim(banco);
    if (HasFatalFailure()) return;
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

// The engine's look for the text converter library, at its first attach,
// searches for no ICU name the system does not have: from the engine's load
// on, the loader's own record of the program's searches (the whole run, the
// schema created on the way) holds no ICU name (the ICU of the process, found
// by the executable's own needs before, is never searched for again).
TEST_F(AberturaPrograma, MotorNaoProcuraVersoesDoIcuQueOSistemaNaoTem) {
    TBancoTemporario banco;
    QProcessEnvironment carregador;
    carregador.insert("LD_DEBUG", "libs");
    carregador.insert("LD_DEBUG_OUTPUT", NaPasta("carregador"));
    RodarAteOFim(banco, carregador);
    if (HasFatalFailure()) return;
    const QStringList registros = QDir(Pasta()).entryList({"carregador.*"}, QDir::Files);
    ASSERT_EQ(registros.size(), 1) << registros.join(' ').toStdString();
    const QString registro = LerTexto(NaPasta(registros[0]));
    const qsizetype motor = registro.indexOf("libEngine12.so");
    ASSERT_GE(motor, 0) << "o motor nao foi carregado";
    QStringList buscas;
    for (const QString& linha : registro.mid(motor).split('\n'))
        if (linha.contains("find library=libicu")) buscas << linha.trimmed();
    EXPECT_TRUE(buscas.isEmpty()) << buscas.size() << " buscas, a primeira: " << buscas.value(0).toStdString();
}

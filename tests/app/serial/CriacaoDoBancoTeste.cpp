// The first creation of a new database by the real program: killed at
// several moments and started again, and two programs (two computers) opening
// one new database at once, on the embedded engine and on a server.
#include "platform/db/Consulta.h"
#include "schema/migrations/CriacaoInicial.h"
#include "schema/migrations/EsquemaEmbutido.h"
#include "schema/migrations/LivroMigracoes.h"
#include "support/Ambiente.h"
#include "support/Banco.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <functional>

namespace {
int Contar(TConexao& c, const QString& sql) {
    TConsulta q(c, sql);
    q.Abrir();
    return q.Campo(0).ComoInteiro();
}

int MigracoesDoLivro() { return static_cast<int>(SepararMigracoes(LinhasDoLivro(*LivroEmbutido())).size()); }

class CriacaoDoBanco : public TesteComPasta {
protected:
    // One computer: its own program folder and run folder, the same database.
    QString Computador(const QString& nome, const QString& bancoIni) {
        const QString pasta = NaPasta(nome) + '/';
        QDir().mkpath(pasta + "run");
        GravarTexto(pasta + "Banco.ini", bancoIni);
        return pasta;
    }
    std::unique_ptr<QProcess> Iniciar(const QString& pasta) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(AmbienteDoProgramaAteAEmpresa(pasta));
        p->start(ExecutavelQuintavera(), {});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    // Two computers started at once on the same new database, each run to its end.
    void DoisAoMesmoTempo(const QString& bancoIni, const QString& um, const QString& outro) {
        const QString a = Computador(um, bancoIni);
        const QString b = Computador(outro, bancoIni);
        auto pa = Iniciar(a);
        auto pb = Iniciar(b);
        TerminouBem(*pa, a);
        TerminouBem(*pb, b);
    }
    // A run that went to its end on a database without a company: it opened
    // the company register and, left without one, ended by itself, with no crash.
    void TerminouBem(QProcess& p, const QString& pasta) {
        if (!p.waitForFinished(240000)) {
            QString logs;
            for (const QFileInfo& f : QDir(pasta + "logs/" + QDate::currentDate().toString("yyyy-MM-dd")).entryInfoList(QDir::Files))
                logs += "== " + f.fileName() + "\n" + LerTexto(f.filePath()) + "\n";
            p.kill();
            p.waitForFinished(10000);
            FAIL() << "o programa nao terminou sozinho\n" << logs.toStdString();
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QStringList linhas = LerTexto(pasta + "dialogos.jsonl").split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(linhas.size(), 3) << linhas.join('\n').toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(linhas[0].toUtf8()).object()["titulo"].toString(), "Dados da Empresa");
        EXPECT_EQ(QJsonDocument::fromJson(linhas[2].toUtf8()).object()["titulo"].toString(), "Nada encontrado");
    }
    // The complete schema, every migration applied once, forced writes on.
    void Completo(TConexao& c, int tentativasMaximas) {
        EXPECT_EQ(EtapaDaCriacao(c), TEtapaCriacao::Concluida);
        EXPECT_EQ(Contar(c, "select count(*) from SCHEMA_MIGRACAO_LOCK where ID = 0"), 0);
        EXPECT_EQ(Contar(c, "select count(*) from SCHEMA_MIGRACAO where SITUACAO = 'O'"), MigracoesDoLivro());
        EXPECT_EQ(Contar(c, "select count(*) from SCHEMA_MIGRACAO where SITUACAO <> 'O'"), 0);
        EXPECT_LE(Contar(c, "select max(TENTATIVAS) from SCHEMA_MIGRACAO"), tentativasMaximas);
        EXPECT_EQ(Contar(c, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME in ('PRODUTO', 'VENDAS_DETALHE', 'SYNC_LOG')"), 3);
        EXPECT_EQ(Contar(c, "select count(*) from VEICULO_TIPO"), 6);
        EXPECT_EQ(Contar(c, "select count(*) from PESSOA where CODIGO = 1 and RAZAO = 'CONSUMIDOR FINAL'"), 1);
        EXPECT_EQ(Contar(c, "select count(*) from PESSOA"), 1);
        EXPECT_GT(Contar(c, "select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME starting with 'SLG_'"), 0);
        EXPECT_EQ(Contar(c, "select MON$FORCED_WRITES from MON$DATABASE"), 1);
    }
};
}

// Each run is killed when the creation reached another point (polled from a
// connection of the test), then the last run goes to its end. The database is
// on a server: a program killed while it has a file open in-process can leave
// the engine's shared lock table held, which hangs the test's own connection
// on this computer; through a server the killed program is a client that went
// away mid-creation, the fault under test.
TEST_F(CriacaoDoBanco, MortoEmVariosMomentosOProximoInicioTerminaACriacao) {
    TServidorFirebird servidor;
    const TParametrosConexao p = servidor.CriarBanco(QStringLiteral("loja.fdb"));
    const QString pasta = Computador("caixa", QStringLiteral("[BD]\nIP=127.0.0.1\nPORT=%1\nPath=%2\nUSER=SYSDBA\nPASS=%3\n")
                                                  .arg(servidor.Porta())
                                                  .arg(p.Valor("Database"), SenhaDeTeste()));
    auto conectar = [&] {
        auto c = std::make_unique<TConexao>();
        c->Params = p;
        c->Conectar();
        return c;
    };
    auto olhar = conectar();
    auto jornal = [&] {
        return Contar(*olhar, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'SCHEMA_MIGRACAO'") == 0
                   ? -1
                   : Contar(*olhar, "select count(*) from SCHEMA_MIGRACAO");
    };
    const int total = MigracoesDoLivro();
    const std::vector<std::pair<const char*, std::function<bool()>>> momentos = {
        {"logo ao abrir", [] { return true; }},
        {"com o diario criado", [&] { return jornal() >= 0; }},
        {"com a estrutura base", [&] { return EtapaDaCriacao(*olhar) == TEtapaCriacao::DadosIniciais; }},
        {"no comeco do livro", [&] { return jornal() >= 3; }},
        {"no meio do livro", [&] { return jornal() >= total / 2; }},
        {"no fim do livro", [&] { return jornal() >= total - 2; }},
    };
    int cortadas = 0;
    for (const auto& [nome, chegou] : momentos) {
        auto p = Iniciar(pasta);
        QElapsedTimer t;
        t.start();
        while (p->state() == QProcess::Running && !chegou() && t.elapsed() < 120000) QThread::msleep(5);
        if (p->state() != QProcess::Running) {
            p->waitForFinished(10000);
            break;  // the creation ended before this moment came
        }
        p->kill();  // SIGKILL
        p->waitForFinished(10000);
        QFile::remove(pasta + "dialogos.jsonl");
        if (CriacaoPorConcluir(*olhar)) ++cortadas;
    }
    EXPECT_GE(cortadas, 4) << "as mortes nao pegaram a criacao no meio";
    olhar.reset();
    QFile::remove(pasta + "dialogos.jsonl");
    auto ultimo = Iniciar(pasta);
    TerminouBem(*ultimo, pasta);
    auto c = conectar();
    Completo(*c, static_cast<int>(momentos.size()) + 1);
}

TEST_F(CriacaoDoBanco, DoisComputadoresAbremOMesmoBancoNovoNoMotorEmbutido) {
    TBancoTemporario banco;
    const QString ini = "[BD]\nIP=\nPath=" + banco.Arquivo() + "\nUSER=SYSDBA\n";
    DoisAoMesmoTempo(ini, "caixa1", "caixa2");
    auto c = banco.Conectar();
    Completo(*c, 1);  // one of them applied each migration, the other found nothing to do
}

TEST_F(CriacaoDoBanco, DoisComputadoresAbremOMesmoBancoNovoNumServidor) {
    TServidorFirebird servidor;
    const TParametrosConexao p = servidor.CriarBanco(QStringLiteral("loja.fdb"));
    const QString ini = QStringLiteral("[BD]\nIP=127.0.0.1\nPORT=%1\nPath=%2\nUSER=SYSDBA\nPASS=%3\n")
                            .arg(servidor.Porta())
                            .arg(p.Valor("Database"), SenhaDeTeste());
    DoisAoMesmoTempo(ini, "balcao", "escritorio");
    TConexao c;
    c.Params = p;
    c.Conectar();
    Completo(c, 1);
}

// A program alone with a new database on a server on this computer creates
// it with forced writes off. Killed half-way, the file is left without them
// and the creation unfinished; the next start finishes it and turns them on,
// so no shop data is ever written without them. The creation is watched by
// the file's size, not by a connection: a connection of the test would be
// another process attached, and forced writes would stay on.
TEST_F(CriacaoDoBanco, SozinhoNumServidorCriaSemEscritaForcadaELigaAoTerminar) {
    TServidorFirebird servidor;
    const TParametrosConexao p = servidor.CriarBanco(QStringLiteral("loja.fdb"));
    const QString arquivo = p.Valor("Database");
    const QString pasta = Computador("caixa", QStringLiteral("[BD]\nIP=127.0.0.1\nPORT=%1\nPath=%2\nUSER=SYSDBA\nPASS=%3\n")
                                                  .arg(servidor.Porta())
                                                  .arg(arquivo, SenhaDeTeste()));
    const qint64 vazio = QFileInfo(arquivo).size();
    auto primeiro = Iniciar(pasta);
    QElapsedTimer t;
    t.start();
    while (primeiro->state() == QProcess::Running && QFileInfo(arquivo).size() < vazio * 3 && t.elapsed() < 120000)
        QThread::msleep(2);
    ASSERT_EQ(primeiro->state(), QProcess::Running) << "a criacao terminou antes do corte";
    primeiro->kill();  // SIGKILL
    primeiro->waitForFinished(10000);
    {
        TConexao c;
        c.Params = p;
        c.Conectar();
        ASSERT_TRUE(CriacaoPorConcluir(c)) << "o corte chegou depois do fim da criacao";
        EXPECT_EQ(Contar(c, "select MON$FORCED_WRITES from MON$DATABASE"), 0)
            << "sozinho num servidor deste computador, a criacao corre sem escrita forcada";
    }
    QFile::remove(pasta + "dialogos.jsonl");
    auto segundo = Iniciar(pasta);
    TerminouBem(*segundo, pasta);
    TConexao c;
    c.Params = p;
    c.Conectar();
    Completo(c, 2);
}

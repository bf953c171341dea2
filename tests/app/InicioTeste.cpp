// The program as a whole process: the hand-off to Falador, the single
// instance and the start-up diagnosis, each run of the built executable.
#include "core/connection/InstanciaUnica.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"
#include "support/CifraDeTeste.h"
#include "support/Proxy.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

namespace {
struct Execucao {
    int codigo = -1;
    QByteArray saida;
    QList<QJsonObject> dialogos;
};

class Programa : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        QDir().mkpath(NaPasta("run"));
    }

    QProcessEnvironment Ambiente() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUINTAVERA_PASTA", Pasta());
        env.insert("QUINTAVERA_ROTEIRO_DIALOGOS", NaPasta("dialogos.jsonl"));
        env.insert("XDG_RUNTIME_DIR", NaPasta("run"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    Execucao Rodar(const QString& programa, const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(Ambiente());
        p.start(programa, args);
        EXPECT_TRUE(p.waitForStarted(10000));
        EXPECT_TRUE(p.waitForFinished(60000)) << "o programa nao terminou sozinho";
        Execucao e;
        e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        e.saida = p.readAllStandardOutput();
        for (const QString& linha : LerTexto(NaPasta("dialogos.jsonl")).split('\n', Qt::SkipEmptyParts))
            e.dialogos << QJsonDocument::fromJson(linha.toUtf8()).object();
        return e;
    }

    // Runs the hand-off as a child of a stand-in Falador in the program folder.
    Execucao RodarPeloFalador() const {
        const QString falador = NaPasta("Falador/Falador");
        QDir().mkpath(NaPasta("Falador"));
        QFile::remove(falador);
        EXPECT_TRUE(QFile::copy("/bin/dash", falador));
        QFile(falador).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        return Rodar(falador, {"-c", "\"$0\" conexao-falador; exit $?", ExecutavelQuintavera()});
    }

    void GravarConexao(const QString& nome, const QByteArray& chave, const QString& id) const {
        GravarBytes(NaPasta(nome), MontarArquivoConexao(chave, TextoDeConexao(id, "srv", "/dados/loja.fdb")));
    }
};
}

TEST_F(Programa, EntregaRecusadaQuandoOPaiNaoEOFalador) {
    GravarConexao("Conexao.dat", ChaveDeDesenvolvimento(), "A");
    const Execucao e = Rodar(ExecutavelQuintavera(), {"/CONEXAO-FALADOR"});
    EXPECT_EQ(e.codigo, 3);
    EXPECT_TRUE(e.saida.isEmpty());
    const QStringList log = LinhasDoLog("Conexao");
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("[AVISO]"));
    EXPECT_TRUE(log[0].contains("| conexao para o Falador recusada | pedida por \"")) << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith("Falador/Falador recebe")) << log[0].toStdString();
}

TEST_F(Programa, EntregaAoFaladorPorSituacaoDaPasta) {
    struct Caso {
        const char* nome;
        bool dat;
        QByteArray chaveDat;
        bool novo;
        QByteArray chaveNovo;
        int codigo;
        QString saida;
    };
    const QString vigente = "[vigente]\r\nId=A\r\nDriverID=FB\r\nServer=srv\r\nPort=3050\r\n"
                            "Database=/dados/loja.fdb\r\nUser_Name=SYSDBA\r\nPassword=segredo\r\n";
    const QString pendente = "[pendente]\r\nId=B\r\nDriverID=FB\r\nServer=srv\r\nPort=3050\r\n"
                             "Database=/dados/loja.fdb\r\nUser_Name=SYSDBA\r\nPassword=segredo\r\n";
    const Caso casos[] = {
        {"so Banco.ini", false, {}, false, {}, 2, ""},
        {"vigente valido e novo de outra chave", true, ChaveDeDesenvolvimento(), true, OutraChave(), 0, vigente},
        {"vigente e novo validos", true, ChaveDeDesenvolvimento(), true, ChaveDeDesenvolvimento(), 0, vigente + pendente},
    };
    for (const Caso& c : casos) {
        QFile::remove(NaPasta("Conexao.dat"));
        QFile::remove(NaPasta("Conexao.novo"));
        GravarTexto(NaPasta("Banco.ini"), "[BD]\nIP=srv\nPath=/dados/loja.fdb\n");
        if (c.dat) GravarConexao("Conexao.dat", c.chaveDat, "A");
        if (c.novo) GravarConexao("Conexao.novo", c.chaveNovo, "B");
        const Execucao e = RodarPeloFalador();
        EXPECT_EQ(e.codigo, c.codigo) << c.nome;
        EXPECT_EQ(QString::fromUtf8(e.saida), c.saida) << c.nome;
    }
}

TEST_F(Programa, EntregaDeArquivoDeOutraChaveExplicaESai4) {
    GravarConexao("Conexao.dat", OutraChave(), "A");
    const Execucao e = RodarPeloFalador();
    EXPECT_EQ(e.codigo, 4);
    const QString saida = QString::fromUtf8(e.saida);
    EXPECT_TRUE(saida.startsWith("O Conexao.dat desta pasta foi gravado com outra chave (")) << saida.toStdString();
    EXPECT_EQ(saida.count("\r\n"), 1);
    EXPECT_TRUE(LerTexto(ArquivoDeLog("Conexao")).contains("o Conexao.dat nao abre: O Conexao.dat desta pasta"));
}

TEST_F(Programa, SegundaInstanciaAvisaETermina) {
    qputenv("XDG_RUNTIME_DIR", NaPasta("run").toLocal8Bit());
    TInstanciaUnica primeira;
    ASSERT_TRUE(primeira.Adquirir("quintavera"));
    const Execucao e = Rodar(ExecutavelQuintavera(), {});
    EXPECT_EQ(e.codigo, 0);
    ASSERT_EQ(e.dialogos.size(), 1);
    EXPECT_EQ(e.dialogos[0]["mensagem"].toString(), "O sistema já está em execução.");
    // Another executable name is a separate instance.
    TInstanciaUnica outra;
    EXPECT_TRUE(outra.Adquirir("outro-programa"));
    TInstanciaUnica mesma;
    EXPECT_FALSE(mesma.Adquirir("quintavera"));
}

TEST_F(Programa, FalhaDeConexaoMostraODiagnosticoETerminaSemJanela) {
    const int portaFechada = PortaLivre();
    struct Caso {
        QString bancoIni;
        QString trecho;
    };
    const Caso casos[] = {
        {"[BD]\nPath=" + NaPasta("nao-existe.fdb") + "\n", "Este computador não tem o banco \""},
        {QString("[BD]\nIP=127.0.0.1\nPORT=%1\nPath=/dados/loja.fdb\n").arg(portaFechada),
         QString("O Firebird não está rodando neste computador (porta %1)").arg(portaFechada)},
        {"", "Não achei o Banco.ini nem o Conexao.dat na pasta do sistema."},
    };
    for (const Caso& c : casos) {
        QFile::remove(NaPasta("dialogos.jsonl"));
        QFile::remove(NaPasta("Banco.ini"));
        if (!c.bancoIni.isEmpty()) GravarTexto(NaPasta("Banco.ini"), c.bancoIni);
        const Execucao e = Rodar(ExecutavelQuintavera(), {});
        EXPECT_EQ(e.codigo, 0);
        ASSERT_FALSE(e.dialogos.isEmpty()) << c.trecho.toStdString();
        const QJsonObject falha = e.dialogos.last();
        EXPECT_EQ(falha["titulo"].toString(), "Falha");
        const QString msg = falha["mensagem"].toString();
        EXPECT_TRUE(msg.contains(c.trecho)) << msg.toStdString();
        EXPECT_TRUE(msg.contains("Não foi possível conectar na base de dados!")) << msg.toStdString();
    }
    EXPECT_TRUE(LerTexto(ArquivoDeLog("Banco")).contains("| falha ao conectar | servidor="));
}

TEST_F(Programa, ConexaoDatDeOutraChaveMostraAExplicacao) {
    GravarConexao("Conexao.dat", OutraChave(), "A");
    const Execucao e = Rodar(ExecutavelQuintavera(), {});
    EXPECT_EQ(e.codigo, 0);
    ASSERT_EQ(e.dialogos.size(), 1);
    EXPECT_EQ(e.dialogos[0]["titulo"].toString(), "Falha");
    EXPECT_TRUE(e.dialogos[0]["mensagem"].toString().startsWith("O Conexao.dat desta pasta foi gravado com outra chave"));
}

TEST_F(Programa, TerminaEmOrdemQuandoOSistemaPede) {
    TBancoTemporario banco;
    GravarTexto(NaPasta("Banco.ini"), "[BD]\nPath=" + banco.Arquivo() + "\nPASS=" + SenhaDeTeste() + "\n");
    QProcess p;
    p.setProcessEnvironment(Ambiente());
    p.start(ExecutavelQuintavera(), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Waits until the start-up reached its main loop (its session line is logged).
    // The first creation of the schema can take long on a busy machine: wait for
    // the condition (up to two minutes), never a fixed time.
    bool pronto = false;
    for (int i = 0; i < 2400 && !(pronto = LerTexto(ArquivoDeLog("Banco")).contains("sessao preparada")); ++i) QThread::msleep(50);
    ASSERT_TRUE(pronto) << "a abertura nao chegou ao laco principal";
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(20000)) << "o programa ignorou o pedido de termino";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

TEST_F(Programa, SemSaidaParaAInternetAvisaEContinua) {
    // A network namespace of its own has no route out: the system's own check
    // says there is no internet, and the start-up warns and goes on.
    if (QProcess::execute("unshare", {"-n", "true"}) != 0) GTEST_SKIP() << "sem permissao para isolar a rede";
    GravarTexto(NaPasta("Banco.ini"), "[BD]\nPath=" + NaPasta("nao-existe.fdb") + "\n");
    const Execucao e = Rodar("unshare", {"-n", ExecutavelQuintavera()});
    ASSERT_GE(e.dialogos.size(), 2);
    EXPECT_EQ(e.dialogos[0]["titulo"].toString(), "Atenção");
    EXPECT_EQ(e.dialogos[0]["mensagem"].toString(), "Verifique sua conexão com a Internet !");
    EXPECT_EQ(e.dialogos.last()["titulo"].toString(), "Falha");
}

// ---------------------------------------------------------------- errors at the opening

namespace {
// Every dialog the run showed is Portuguese: none carries the engine's English text.
void SemTextoDoMotor(const QList<QJsonObject>& dialogos) {
    for (const QJsonObject& d : dialogos)
        for (const char* ingles : {"Table unknown", "Dynamic SQL", "unsuccessful", "database file appears corrupt",
                                   "Error reading data", "connection shutdown", "Unable to complete network"})
            EXPECT_FALSE(d["mensagem"].toString().contains(ingles, Qt::CaseInsensitive)) << d["mensagem"].toString().toStdString();
}

// A database of an older program: tables of its own and none of this program's.
void BancoDeOutroPrograma(TBancoTemporario& banco) {
    auto c = banco.Conectar();
    TConsulta(*c, "create table CADASTRO_ANTIGO (CODIGO integer)").Executar();
}
}

// A database left incomplete: the update fails (its screen answers the
// scripted dialog), then the first read of a missing table stops the opening
// with a Portuguese dialog and its log line, never an uncaught exception.
TEST_F(Programa, BancoIncompletoTerminaComDialogoEmPortugues) {
    TBancoTemporario banco;
    BancoDeOutroPrograma(banco);
    GravarTexto(NaPasta("Banco.ini"), "[BD]\nPath=" + banco.Arquivo() + "\nUSER=SYSDBA\n");
    const Execucao e = Rodar(ExecutavelQuintavera(), {});
    EXPECT_EQ(e.codigo, 1) << "a abertura nao terminou em ordem";
    ASSERT_GE(e.dialogos.size(), 2);
    EXPECT_EQ(e.dialogos.first()["titulo"].toString(), "Atualização incompleta");
    EXPECT_TRUE(e.dialogos.first()["mensagem"].toString().contains(" com erro  ·  "));
    const QJsonObject falha = e.dialogos.last();
    EXPECT_EQ(falha["titulo"].toString(), "Falha");
    EXPECT_TRUE(falha["mensagem"].toString().startsWith("O banco de dados respondeu com um erro durante a abertura"))
        << falha["mensagem"].toString().toStdString();
    SemTextoDoMotor(e.dialogos);
    const QString log = LerTexto(ArquivoDeLog("Sistema"));
    EXPECT_TRUE(log.contains("| falha na abertura | EDatabaseError")) << log.toStdString();
}

// A damaged database file (the page that points at the company table's rows
// carries a wrong type): the engine opens the file, the first read of that
// table fails, and the run ends in order with a Portuguese dialog and its log line.
TEST_F(Programa, BancoDanificadoTerminaComDialogoEmPortugues) {
    TBancoMigrado banco;
    qint64 pagina = 0, tamanho = 0;
    {
        auto c = banco.Conectar();
        TConsulta q(*c, "select p.rdb$page_number, (select mon$page_size from mon$database) from rdb$pages p "
                        "join rdb$relations r on r.rdb$relation_id = p.rdb$relation_id "
                        "where r.rdb$relation_name = 'EMPRESA' and p.rdb$page_type = 4");
        q.Abrir();
        ASSERT_FALSE(q.Vazia());
        pagina = q.Campo(0).ComoInteiro();
        tamanho = q.Campo(1).ComoInteiro();
    }
    QFile f(banco.Arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(pagina * tamanho));
    f.write(QByteArray(1, '\xA5'));
    f.close();
    GravarTexto(NaPasta("Banco.ini"), "[BD]\nPath=" + banco.Arquivo() + "\nUSER=SYSDBA\n");
    const Execucao e = Rodar(ExecutavelQuintavera(), {});
    EXPECT_EQ(e.codigo, 1) << "a abertura nao terminou em ordem";
    ASSERT_FALSE(e.dialogos.isEmpty());
    EXPECT_EQ(e.dialogos.last()["titulo"].toString(), "Falha");
    EXPECT_TRUE(e.dialogos.last()["mensagem"].toString().contains("ele pode estar incompleto (uma atualização "
                                                                  "interrompida) ou danificado"));
    SemTextoDoMotor(e.dialogos);
    const QString log = LerTexto(ArquivoDeLog("Sistema"));
    EXPECT_TRUE(log.contains("| falha na abertura | EDatabaseError: database file appears corrupt")) << log.toStdString();
}

// The update's failed screen ends on a termination signal like every other
// window (a run without the dialog script, as on a shop's computer).
TEST_F(Programa, TelaDeAtualizacaoFalhaTerminaPeloSinal) {
    TBancoTemporario banco;
    BancoDeOutroPrograma(banco);
    GravarTexto(NaPasta("Banco.ini"), "[BD]\nPath=" + banco.Arquivo() + "\nUSER=SYSDBA\n");
    QProcessEnvironment env = Ambiente();
    env.remove("QUINTAVERA_ROTEIRO_DIALOGOS");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(ExecutavelQuintavera(), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Waits for the failed screen (its log line).
    for (int i = 0; i < 1200 && !LerTexto(ArquivoDeLog("Acesso")).contains("na atualizacao do banco"); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(LerTexto(ArquivoDeLog("Acesso")).contains("na atualizacao do banco"));
    QThread::msleep(300);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(20000)) << "a tela de atualizacao ignorou o pedido de termino";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

// A program folder whose logs cannot be written: said once at the opening
// (a dialog, and one line on the standard error), not at every log line.
TEST_F(Programa, LogQueNaoGravaEDitoUmaVez) {
    GravarTexto(NaPasta("logs"), "um arquivo no lugar da pasta");
    GravarTexto(NaPasta("Banco.ini"), "[BD]\nPath=" + NaPasta("nao-existe.fdb") + "\n");
    QProcess p;
    p.setProcessEnvironment(Ambiente());
    p.start(ExecutavelQuintavera(), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString erro = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(erro.count("O log do sistema não pode ser gravado"), 1) << erro.toStdString();
    QList<QJsonObject> dialogos;
    for (const QString& linha : LerTexto(NaPasta("dialogos.jsonl")).split('\n', Qt::SkipEmptyParts))
        dialogos << QJsonDocument::fromJson(linha.toUtf8()).object();
    ASSERT_GE(dialogos.size(), 2);
    EXPECT_EQ(dialogos[0]["titulo"].toString(), "Atenção");
    EXPECT_TRUE(dialogos[0]["mensagem"].toString().startsWith("O log do sistema não pode ser gravado em " + NaPasta("logs/")));
    EXPECT_EQ(dialogos.last()["titulo"].toString(), "Falha");  // and the run goes on to its own end
}

// The server goes away in the middle of the opening (each answer slowed down
// by the line, so the loss lands among the start-up's reads): the run ends in
// order, the operator told in Portuguese through the dialog routines.
TEST_F(Programa, ServidorCaiNaAberturaTerminaComDialogoEmPortugues) {
    TServidorFirebird servidor;
    const QString loja = servidor.Pasta() + "/loja.fdb";
    ASSERT_TRUE(QFile::copy(TBancoMigrado::Modelo(), loja));
    QFile(loja).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    servidor.Iniciar();
    TProxyTcp linha(servidor.Porta());
    linha.DefinirAtraso(40);
    GravarTexto(NaPasta("Banco.ini"), QString("[BD]\nIP=127.0.0.1\nPORT=%1\nPath=%2\nUSER=SYSDBA\nPASS=%3\n")
                                          .arg(linha.Porta())
                                          .arg(loja, SenhaDeTeste()));
    QProcess p;
    p.setProcessEnvironment(Ambiente());
    p.start(ExecutavelQuintavera(), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    for (int i = 0; i < 1200 && !LerTexto(ArquivoDeLog("Banco")).contains("sessao preparada"); ++i) QThread::msleep(25);
    servidor.Matar();
    ASSERT_TRUE(p.waitForFinished(120000)) << "o programa nao terminou sozinho";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "o programa caiu";
    QList<QJsonObject> dialogos;
    for (const QString& l : LerTexto(NaPasta("dialogos.jsonl")).split('\n', Qt::SkipEmptyParts))
        dialogos << QJsonDocument::fromJson(l.toUtf8()).object();
    ASSERT_FALSE(dialogos.isEmpty());
    SemTextoDoMotor(dialogos);
    // Whichever read met the loss: the last word is the lost connection, in Portuguese.
    EXPECT_EQ(dialogos.last()["titulo"].toString(), "Falha");
    EXPECT_TRUE(dialogos.last()["mensagem"].toString().contains("conexão")) << dialogos.last()["mensagem"].toString().toStdString();
}

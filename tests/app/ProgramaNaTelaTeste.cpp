// The whole program on a real X display (a private Xvfb), the operator's keys
// typed through the X test extension: the login is entered like a person
// would, and then the server goes away under the logged-in program.
#include "access/SenhaUsuario.h"
#include "core/log/Log.h"
#include "core/watch/SentinelaConexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"
#include "support/TelaVirtual.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <functional>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

namespace {
class ProgramaNaTela : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        QDir().mkpath(NaPasta("run"));
        if (!tela.Iniciar()) GTEST_SKIP() << "sem Xvfb/xdotool";
    }
    void TearDown() override {
        if (programa.state() != QProcess::NotRunning) {
            programa.kill();
            programa.waitForFinished(10000);
        }
        TesteComPasta::TearDown();
    }

    // A shop database on a loopback server: one company and the user ANA.
    void PrepararLoja() {
        TBancoMigrado banco;
        {
            auto c = banco.Conectar();
            TConsulta(*c, "INSERT INTO EMPRESA (CODIGO, FANTASIA, RAZAO) VALUES (1, 'LOJA', 'LOJA LTDA')").Executar();
            TConsulta q(*c, "INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, SUPERVISOR, ATIVO, SENHA_CASO) "
                            "VALUES (10, 'ANA', :S, 'N', 'S', 'S')");
            q.Param("S") = QString("abc123");  // an older plain form: the start-up converts it
            q.Executar();
        }
        loja = servidor.Pasta() + "/loja.fdb";
        ASSERT_TRUE(QFile::copy(banco.Arquivo(), loja));
        QFile(loja).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        servidor.Iniciar();
        GravarTexto(NaPasta("Banco.ini"), QString("[BD]\nIP=127.0.0.1\nPORT=%1\nPath=%2\nUSER=SYSDBA\nPASS=%3\n")
                                              .arg(servidor.Porta())
                                              .arg(loja, SenhaDeTeste()));
    }

    // Without the dialog script every dialog is a real window waiting for a key.
    void Abrir(bool comRoteiro = true, const QStringList& argumentos = {}, const QString& respostas = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!respostas.isEmpty()) env.insert("QUINTAVERA_RESPOSTAS_DIALOGOS", respostas);
        env.insert("QUINTAVERA_PASTA", Pasta());
        if (comRoteiro) env.insert("QUINTAVERA_ROTEIRO_DIALOGOS", NaPasta("dialogos.jsonl"));
        env.insert("XDG_RUNTIME_DIR", NaPasta("run"));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", tela.Display());
        programa.setProcessEnvironment(env);
        programa.start(ExecutavelQuintavera(), argumentos);
        ASSERT_TRUE(programa.waitForStarted(10000));
    }

    bool EsperarNoLog(const QString& area, const QString& texto, int ms = 60000) const {
        for (int i = 0; i < ms / 50; ++i) {
            if (LerTexto(ArquivoDeLog(area)).contains(texto)) return true;
            QThread::msleep(50);
        }
        return false;
    }

    // Everything a failure on the screen needs to be understood afterwards:
    // the windows, the program's state, its dialogs and today's logs.
    std::string Situacao() const {
        QString t = tela.Descrever() + "\nprograma: ";
        t += programa.state() == QProcess::NotRunning
                 ? QString("terminou com %1 (%2)").arg(programa.exitCode()).arg(programa.exitStatus() == QProcess::NormalExit ? "normal" : "queda")
                 : QString("rodando");
        t += "\ndialogos:\n" + LerTexto(NaPasta("dialogos.jsonl"));
        const QFileInfo hoje(ArquivoDeLog("Banco"));
        for (const QFileInfo& f : QDir(hoje.absolutePath()).entryInfoList({"*.log"}, QDir::Files, QDir::Name))
            t += "\n== " + f.fileName() + "\n" + LerTexto(f.absoluteFilePath());
        return t.toStdString();
    }

    QList<QJsonObject> Dialogos() const {
        QList<QJsonObject> d;
        for (const QString& l : LerTexto(NaPasta("dialogos.jsonl")).split('\n', Qt::SkipEmptyParts))
            d << QJsonDocument::fromJson(l.toUtf8()).object();
        return d;
    }

    // A till whose shop server is away: its copy of the database, served on
    // loopback by `servidor` as the copy's engine, last received the server
    // `horas` ago; SUP is the supervisor with the password "sup123".
    void PrepararCaixaNaCopia(int horas) {
        QDir().mkpath(NaPasta("Copia"));
        const QString copia = NaPasta("Copia/COPIA.FDB");
        ASSERT_TRUE(QFile::copy(TBancoMigrado::Modelo(), copia));
        QFile(copia).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        servidor.Iniciar();
        auto c = ConectarNaCopia();
        TConsulta sup(*c, "INSERT INTO USUARIOS (CODIGO, LOGIN, SENHA, SUPERVISOR, ATIVO, SENHA_CASO) "
                          "VALUES (20, 'SUP', :S, 'S', 'S', 'S')");
        sup.Param("S") = uSenhaUsuario::FormaArmazenada("sup123");
        sup.Executar();
        ExecutarScript(*c, "INSERT INTO EMPRESA (CODIGO, FANTASIA, RAZAO) VALUES (1, 'LOJA', 'LOJA LTDA');\n"
                           "COMMIT;\n"
                           "CREATE TABLE SYNC_LOCAL_ESTADO (ID INTEGER NOT NULL PRIMARY KEY, ESTADO CHAR(1), VERSAO INTEGER, "
                           "PEDIDO CHAR(1), PEDIDO_EM TIMESTAMP, PEDIDO_POR VARCHAR(100));\n"
                           "CREATE TABLE SYNC_LOCAL_TX (SEQ BIGINT NOT NULL PRIMARY KEY, ESTADO CHAR(1), ERRO VARCHAR(200));\n"
                           "CREATE TABLE SYNC_LOCAL_RESERVA (TABELA VARCHAR(31) NOT NULL, INICIO BIGINT NOT NULL, FIM BIGINT, "
                           "PROXIMO BIGINT, PRIMARY KEY (TABELA, INICIO));\n"
                           "COMMIT;\n"
                           "INSERT INTO SYNC_LOCAL_ESTADO (ID, ESTADO, VERSAO) VALUES (1, 'M', 2);\n"
                           "COMMIT;\n");
        GravarTexto(NaPasta("Copia/copia.ini"),
                    "[Copia]\r\nPAPEL=C\r\nATUALIZADA_EM=" +
                        QDateTime::currentDateTime().addSecs(-3600 * horas).toString(Qt::ISODate) + "\r\n");
        GravarTexto(NaPasta("Banco.ini"), QString("[BD]\nIP=127.0.0.1\nPORT=%1\nPath=/loja.fdb\nUSER=SYSDBA\nPASS=%2\n"
                                                  "[COPIA]\nPORTA=%3\n")
                                              .arg(PortaLivre())
                                              .arg(SenhaDeTeste())
                                              .arg(servidor.Porta()));
    }
    std::unique_ptr<TConexao> ConectarNaCopia() const {
        auto c = std::make_unique<TConexao>();
        c->Params.Definir("DriverID", "FB");
        c->Params.Definir("Server", "127.0.0.1");
        c->Params.Definir("Port", QString::number(servidor.Porta()));
        c->Params.Definir("Database", NaPasta("Copia/COPIA.FDB"));
        c->Params.Definir("User_Name", "SYSDBA");
        c->Params.Definir("Password", SenhaDeTeste());
        c->Conectar();
        return c;
    }
    QString EstadoDaCopia(const char* coluna) const {
        auto c = ConectarNaCopia();
        TConsulta q(*c, QString("SELECT %1 FROM SYNC_LOCAL_ESTADO WHERE ID = 1").arg(coluna));
        q.Abrir();
        return q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto().trimmed();
    }

    TTelaVirtual tela;
    TServidorFirebird servidor;
    QString loja;
    QProcess programa;
};
}

// The operator types the login on the real window; the server then dies under
// the logged-in program: the engine's English text never reaches a dialog, the
// loss is logged, and the program still ends in order when the system asks.
TEST_F(ProgramaNaTela, LoginDigitadoEServidorQueCaiDepois) {
    PrepararLoja();
    Abrir();
    ASSERT_TRUE(EsperarNoLog("Banco", "sessao preparada"));
    ASSERT_TRUE(tela.EsperarJanelaComFoco()) << "nenhuma janela na tela\n" << Situacao();
    ASSERT_TRUE(tela.Xdotool({"type", "--delay", "40", "ANA"}));
    ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
    ASSERT_TRUE(tela.Xdotool({"type", "--delay", "40", "abc123"}));
    ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
    ASSERT_TRUE(EsperarNoLog("Acesso", "| Login | usuario ANA")) << LerTexto(ArquivoDeLog("Acesso")).toStdString();
    ASSERT_TRUE(EsperarNoLog("Acesso", "abertura completa"));

    servidor.Matar();
    ASSERT_TRUE(EsperarNoLog("Conexao", "servidor sem resposta"));
    EXPECT_EQ(programa.state(), QProcess::Running) << "o programa terminou com a queda";
    programa.terminate();
    ASSERT_TRUE(programa.waitForFinished(30000)) << "o programa ignorou o pedido de termino";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    for (const QJsonObject& d : Dialogos()) {
        const QString m = d["mensagem"].toString();
        EXPECT_FALSE(m.contains("Unable to complete") || m.contains("Error reading")) << m.toStdString();
    }
}

// The server dies under the login window and the operator presses Enter on
// it twice: the lost connection escapes to the application-wide handler, which
// shows the outage once and logs the repeat within 5 s instead of showing it.
TEST_F(ProgramaNaTela, DuasQuedasSeguidasNoLoginMostramUmAvisoSo) {
    PrepararLoja();
    Abrir();
    ASSERT_TRUE(EsperarNoLog("Banco", "sessao preparada"));
    ASSERT_TRUE(tela.EsperarJanelaComFoco()) << "nenhuma janela na tela\n" << Situacao();
    servidor.Matar();
    ASSERT_TRUE(tela.Xdotool({"type", "--delay", "40", "ANA"}));
    ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
    ASSERT_TRUE(tela.Xdotool({"type", "--delay", "40", "abc123"}));
    ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
    ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
    ASSERT_TRUE(EsperarNoLog("Sistema", "aviso da queda repetido, nao mostrado"))
        << LerTexto(ArquivoDeLog("Sistema")).toStdString();
    EXPECT_TRUE(LerTexto(ArquivoDeLog("Sistema")).contains("| excecao nao tratada | EDatabaseError: O sistema perdeu a conexão"));
    int avisos = 0;
    for (const QJsonObject& d : Dialogos()) {
        const QString m = d["mensagem"].toString();
        EXPECT_FALSE(m.contains("Unable to complete") || m.contains("Error reading")) << m.toStdString();
        if (m.startsWith("O sistema perdeu a conexão com o servidor")) {
            ++avisos;
            EXPECT_EQ(d["titulo"].toString(), "Falha");
        }
    }
    EXPECT_EQ(avisos, 1) << LerTexto(NaPasta("dialogos.jsonl")).toStdString();
    ASSERT_EQ(programa.state(), QProcess::Running) << "a queda terminou o programa";
    // After the notice the login window is still the operator's: the system's
    // request to end is still obeyed.
    programa.terminate();
    ASSERT_TRUE(programa.waitForFinished(30000)) << "o programa ignorou o pedido de termino depois do aviso";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
}

// Two programs on one loopback server see each other's presence: the real
// program writes its row while its login window waits for the user (its
// probe's first round comes with that window's loop), and a second watch on
// the same server counts both computers connected. The login left with Esc
// ends the program at once, its row closed on the way out.
TEST_F(ProgramaNaTela, PresencaDuranteOLoginEFechadaAoSairPeloEsc) {
    PrepararLoja();
    const TParametrosConexao p = servidor.ParametrosDe(loja);
    qint64 pid = 0;
    const auto linhas = [&](const char* onde) {
        TConexao c;
        c.Params = p;
        c.Conectar();
        TConsulta q(c, QString("select count(*) from SYNC_TERMINAL where PROGRAMA = 'quintavera' and PID = %1 and %2")
                           .arg(pid)
                           .arg(onde));
        q.Abrir();
        return q.Campo(0).ComoInt64();
    };
    const auto aguardar = [](const std::function<bool()>& condicao) {
        for (int i = 0; i < 1200; ++i) {
            if (condicao()) return true;
            QCoreApplication::processEvents();
            QThread::msleep(50);
        }
        return false;
    };
    Abrir(false);
    pid = programa.processId();
    ASSERT_TRUE(tela.EsperarJanelaComFoco()) << "nenhuma janela na tela\n" << Situacao();
    ASSERT_TRUE(aguardar([&] { return linhas("ENCERRADO_EM is null") == 1; })) << "o programa nao marcou presenca no login";
    TSentinelaConexao::Iniciar(p.ComoTexto(), "OUTRO-PC", "quintavera", "1", "127.0.0.1");
    struct TEncerrar {
        ~TEncerrar() { TSentinelaConexao::Encerrar(); }
    } encerrar;
    EXPECT_TRUE(aguardar([] { return TSentinelaConexao::Ler().Conectados == 2; }))
        << "conectados: " << TSentinelaConexao::Ler().Conectados;
    ASSERT_TRUE(tela.Xdotool({"key", "Escape"}));
    ASSERT_TRUE(programa.waitForFinished(30000)) << "o login deixado com Esc nao fechou o programa";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);
    EXPECT_EQ(linhas("ENCERRADO_EM is not null"), 1);
}

// The shop's server process freezes (SIGSTOP) under the logged-in program,
// its watch waiting on the server's answer, or its screen stuck in a
// statement: the program asked to end then ends cleanly, every time, with no
// thread left to write after its end.
TEST_F(ProgramaNaTela, ServidorCongeladoNaoDerrubaOProgramaQueTermina) {
    PrepararLoja();
    const TParametrosConexao p = servidor.ParametrosDe(loja);
    const qint64 pidServidor = servidor.Pid();
    ASSERT_GT(pidServidor, 0);
    struct TVolta {
        qint64 pid;
        ~TVolta() { ::kill(pid, SIGCONT); }
    } volta{pidServidor};
    const auto presente = [&](qint64 pid) {
        for (int i = 0; i < 600; ++i) {
            TConexao c;
            c.Params = p;
            c.Conectar();
            TConsulta q(c, QString("select count(*) from SYNC_TERMINAL where PROGRAMA = 'quintavera' and PID = %1 "
                                   "and ENCERRADO_EM is null")
                               .arg(pid));
            q.Abrir();
            if (q.Campo(0).ComoInt64() == 1) return true;
            QThread::msleep(50);
        }
        return false;
    };
    for (int vez = 1; vez <= 10; ++vez) {
        SCOPED_TRACE(vez);
        QFile::remove(ArquivoDeLog("Acesso"));
        QFile::remove(ArquivoDeLog("Notificacoes"));
        Abrir(false);
        ASSERT_TRUE(tela.EsperarJanelaComFoco()) << "nenhuma janela na tela\n" << Situacao();
        ASSERT_TRUE(tela.Xdotool({"type", "--delay", "40", "ANA"}));
        ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
        ASSERT_TRUE(tela.Xdotool({"type", "--delay", "40", "abc123"}));
        ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
        ASSERT_TRUE(EsperarNoLog("Acesso", "abertura completa")) << Situacao();
        if (vez % 2 == 0) {
            // The program idle at its main window: the bell's first reading, on
            // the screen's own connection, is done before the server freezes.
            ASSERT_TRUE(EsperarNoLog("Notificacoes", "avaliar (fim)")) << Situacao();
            // The watch's probe holds its own connection now: its next round waits on the frozen server.
            ASSERT_TRUE(presente(programa.processId())) << Situacao();
        }
        // Otherwise the server freezes as the main window opens: the screen
        // sticks in the bell's first reading, before the watch's first beat.
        ASSERT_EQ(::kill(pidServidor, SIGSTOP), 0);
        QThread::msleep(3000);
        programa.terminate();
        const bool terminou = programa.waitForFinished(60000);
        ::kill(pidServidor, SIGCONT);
        ASSERT_TRUE(terminou) << "o programa nao terminou com o servidor congelado\n" << Situacao();
        ASSERT_EQ(programa.exitStatus(), QProcess::NormalExit) << Situacao();
        ASSERT_EQ(programa.exitCode(), 0) << Situacao();
    }
}

// A shop's computer (no dialog script) asked to end by the system, on the
// login window and on the main window: nobody is there to answer a question,
// so the program ends in order on its own.
TEST_F(ProgramaNaTela, SemOperadorTerminaPeloSinalNoLoginENaJanelaPrincipal) {
    struct Caso {
        const char* nome;
        bool entrar;
    };
    for (const Caso c : {Caso{"login", false}, Caso{"janela principal", true}}) {
        SCOPED_TRACE(c.nome);
        if (loja.isEmpty()) PrepararLoja();
        QFile::remove(ArquivoDeLog("Acesso"));
        Abrir(false);
        ASSERT_TRUE(EsperarNoLog("Banco", "sessao preparada"));
        ASSERT_TRUE(tela.EsperarJanelaComFoco()) << "nenhuma janela na tela\n" << Situacao();
        if (c.entrar) {
            ASSERT_TRUE(tela.Xdotool({"type", "--delay", "40", "ANA"}));
            ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
            ASSERT_TRUE(tela.Xdotool({"type", "--delay", "40", "abc123"}));
            ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
            ASSERT_TRUE(EsperarNoLog("Acesso", "abertura completa")) << LerTexto(ArquivoDeLog("Acesso")).toStdString();
        }
        programa.terminate();
        ASSERT_TRUE(programa.waitForFinished(30000)) << "o programa ignorou o pedido de termino";
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa.exitCode(), 0);
    }
}

// A till started on its copy with the shop server away, the copy last
// received the server 30 hours ago: the running program asks a supervisor in
// its own window. Refused, the till does not open on the copy and nothing is
// asked of the synchronizer; authorised, the copy is armed for selling.
TEST_F(ProgramaNaTela, CaixaNaCopiaVelhaSemOServidorPedeOSupervisor) {
    PrepararCaixaNaCopia(30);
    const QString janela = "Autorização do supervisor";

    Abrir(true, {"/local"});
    ASSERT_TRUE(EsperarNoLog("Sincronizador", "pede o supervisor")) << LerTexto(ArquivoDeLog("Sincronizador")).toStdString();
    ASSERT_TRUE(tela.EsperarJanelaComFoco(janela)) << "a janela do supervisor nao apareceu\n" << Situacao();
    ASSERT_TRUE(tela.Xdotool({"key", "Escape"}));
    ASSERT_TRUE(programa.waitForFinished(30000)) << "recusado o supervisor, o caixa nao fechou";
    bool disse = false;
    for (const QJsonObject& d : Dialogos())
        disse |= d["titulo"].toString() == "Sem o servidor" &&
                 d["mensagem"].toString().contains("há mais de 24 horas sem receber o servidor");
    EXPECT_TRUE(disse) << LerTexto(NaPasta("dialogos.jsonl")).toStdString();
    EXPECT_TRUE(EstadoDaCopia("PEDIDO").isEmpty()) << "sem o supervisor, a copia nao e pedida";

    QFile::remove(NaPasta("dialogos.jsonl"));
    Abrir(true, {"/local"});
    ASSERT_TRUE(tela.EsperarJanelaComFoco(janela)) << "a janela do supervisor nao apareceu\n" << Situacao();
    ASSERT_TRUE(tela.Xdotool({"type", "--delay", "40", "sup123"}));
    ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
    // The synchronizer's part: the copy asked for is armed.
    for (int i = 0; i < 600 && EstadoDaCopia("PEDIDO") != "L"; ++i) QThread::msleep(50);
    ASSERT_EQ(EstadoDaCopia("PEDIDO"), "L") << LerTexto(ArquivoDeLog("Sincronizador")).toStdString()
                                            << LerTexto(ArquivoDeLog("Supervisor")).toStdString();
    ExecutarScript(*ConectarNaCopia(), "UPDATE SYNC_LOCAL_ESTADO SET ESTADO = 'L' WHERE ID = 1;\nCOMMIT;\n");
    EXPECT_TRUE(EsperarNoLog("Sincronizador", "| copia armada |")) << LerTexto(ArquivoDeLog("Sincronizador")).toStdString();
    programa.terminate();
    ASSERT_TRUE(programa.waitForFinished(30000));
}

// A consult computer logged in on the server, with its copy beside it: the
// server dies and the running main window offers to go on by the copy; the
// operator prefers to wait, and the program stays on the server.
TEST_F(ProgramaNaTela, QuedaNaJanelaPrincipalOfereceACopiaDeConsulta) {
    PrepararLoja();
    QDir().mkpath(NaPasta("Copia"));
    GravarTexto(NaPasta("Copia/COPIA.FDB"), "x");
    GravarTexto(NaPasta("Copia/copia.ini"),
                "[Copia]\r\nPAPEL=Q\r\nATUALIZADA_EM=" + QDateTime::currentDateTime().toString(Qt::ISODate) + "\r\n");
    // Every question answered with its first button: "Esperar o servidor" for the offer.
    Abrir(true, {}, QStringList(40, "0").join(','));
    ASSERT_TRUE(EsperarNoLog("Banco", "sessao preparada"));
    ASSERT_TRUE(tela.EsperarJanelaComFoco()) << "nenhuma janela na tela\n" << Situacao();
    ASSERT_TRUE(tela.Xdotool({"type", "--delay", "40", "ANA"}));
    ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
    ASSERT_TRUE(tela.Xdotool({"type", "--delay", "40", "abc123"}));
    ASSERT_TRUE(tela.Xdotool({"key", "Return"}));
    ASSERT_TRUE(EsperarNoLog("Acesso", "abertura completa")) << LerTexto(ArquivoDeLog("Acesso")).toStdString();

    servidor.Matar();
    ASSERT_TRUE(EsperarNoLog("Principal", "| oferta da copia na queda | o servidor parou de responder"))
        << LerTexto(ArquivoDeLog("Principal")).toStdString();
    ASSERT_TRUE(EsperarNoLog("Principal", "| oferta da copia na queda | o operador preferiu esperar o servidor"));
    bool ofereceu = false;
    for (const QJsonObject& d : Dialogos())
        ofereceu |= d["titulo"].toString() == "Sem o servidor" && d["mensagem"].toString().startsWith("O servidor parou de responder") &&
                    d["resposta"].toInt() == 0;
    EXPECT_TRUE(ofereceu) << LerTexto(NaPasta("dialogos.jsonl")).toStdString();
    EXPECT_EQ(programa.state(), QProcess::Running) << "esperando o servidor, o programa segue aberto";
    programa.terminate();
    ASSERT_TRUE(programa.waitForFinished(30000));
}

// The local-mode decision from switches and the copy's files, the restarts it
// leads to, and the old-copy rule.
#include "schema/CopiaLocal.h"

#include "core/watch/SentinelaConexao.h"

namespace {
const QString kRemoto = QStringLiteral("[Copia]\r\nPAPEL=Q\r\nESTADO=OK\r\nPERFIL=Quintavera\r\n");
// Describes a copy that a given program left armed. The two-argument arg() fills both places in
// one pass, so a percent sign in the program name is not taken for a placeholder.
QString ArmadaPor(const QString& programa, const QString& papel = QStringLiteral("C")) {
    return QStringLiteral("[Copia]\r\nPAPEL=%1\r\nESTADO=OK\r\nPERFIL=CAIXA\r\n[ModoLocal]\r\nESTADO=L\r\nPROGRAMA=%2\r\n")
        .arg(papel, programa);
}
// The armed state is tied to an executable's file name, so the cases use that of the running test
// program instead of a fixed one.
QString Exe() { return QFileInfo(PastaDoPrograma::Executavel()).fileName(); }

// The first fields set the scene and the last four are the expected answers. An empty Papel goes
// with a run that does not open on the copy.
struct TCasoDecisao {
    const char* Nome;
    QString CopiaIni;
    bool TemCopia;
    QStringList Argumentos;
    bool Registrar;
    bool Ativo, Sempre, Armada;
    const char* Papel;
};
}

class DecisaoDoModoLocal : public ComModoLocal {};

// A complete copy of role Q opens by itself; one still being built needs the local switch and then
// does not count as permanent. Role C opens by the switch or when this same program armed it,
// whatever the case of the name. /servidor wins over both, and nothing opens for a program that
// was not registered. Switches take "/" or "-" in either case but must match whole: "/localx" and
// a bare "local" are ignored.
TEST_F(DecisaoDoModoLocal, TabelaDeChavesEPapeis) {
    const QList<TCasoDecisao> casos = {
        {"sem copia", {}, false, {}, true, false, false, false, ""},
        {"remoto completo", kRemoto, true, {}, true, true, true, false, "Q"},
        {"remoto com /servidor", kRemoto, true, {"/SERVIDOR"}, true, false, false, false, ""},
        {"remoto nao registrado", kRemoto, true, {}, false, false, false, false, ""},
        {"consulta ainda montando", "[Copia]\r\nPAPEL=Q\r\nESTADO=MONTANDO\r\nPERFIL=QUINTAVERA\r\n", true, {}, true, false,
         false, false, ""},
        {"consulta montando com -Local", "[Copia]\r\nPAPEL=q\r\nESTADO=MONTANDO\r\nPERFIL=QUINTAVERA\r\n", true, {"-Local"},
         true, true, false, false, "Q"},
        {"/local num caixa", "[Copia]\r\nPAPEL=C\r\n", true, {"/local"}, true, true, false, false, "C"},
        {"armada por este programa", ArmadaPor(Exe()), true, {}, true, true, false, true, "C"},
        {"armada por este, nome em maiusculas", ArmadaPor(Exe().toUpper()), true, {}, true, true, false, true, "C"},
        {"armada pelo PDV", ArmadaPor("PDV.exe"), true, {}, true, false, false, false, ""},
        {"armada sem o arquivo da copia", ArmadaPor(Exe()), false, {}, true, false, false, false, ""},
        {"armada com /servidor e fechar caixa", ArmadaPor(Exe()), true, {"/servidor", "/fecharcaixa=3"}, true, false, false,
         false, ""},
        {"chave parecida nao vale", ArmadaPor("PDV.exe"), true, {"/localx", "local"}, true, false, false, false, ""},
    };
    for (const TCasoDecisao& c : casos) {
        SCOPED_TRACE(c.Nome);
        // The decision is remembered between calls, so each row starts by clearing it.
        TModoLocal::Reiniciar();
        // Both files are removed because some rows create neither or just one; a leftover from the
        // previous row would decide for them.
        QFile::remove(Copia("copia.ini"));
        QFile::remove(Copia("COPIA.FDB"));
        if (!c.CopiaIni.isEmpty()) GravarCopiaIni(c.CopiaIni);
        if (c.TemCopia) CriarArquivoDaCopia();
        if (c.Registrar) TModoLocal::RegistrarPrograma(c.Argumentos);
        // Decidir has to run before the questions below, which report the decision it made.
        EXPECT_EQ(TModoLocal::Decidir(), c.Ativo);
        EXPECT_EQ(TModoLocal::Ativo(), c.Ativo);
        EXPECT_EQ(TModoLocal::SempreNaCopia(), c.Sempre);
        EXPECT_EQ(TModoLocal::ArmadaPorEstePrograma(), c.Armada);
        // The numbering list follows the role of the copy the run opened on.
        EXPECT_EQ(IndiceDaTabelaLocal(QStringLiteral("VENDAS_MASTER")) >= 0, QLatin1String(c.Papel) != QLatin1String("Q"));
    }
}

TEST_F(DecisaoDoModoLocal, PapelDaCopiaECaixaSemServidor) {
    // The role is trimmed and raised to capitals, so " c " reads as "C". An unknown letter gives
    // an empty role, and so does a missing database file, even when the ini says C. A role C with
    // a PERFIL of the consult kind keeps its role but is not a till without a server.
    struct {
        QString ini;
        bool temCopia;
        QString papel;
        bool caixa;
    } casos[] = {
        {"[Copia]\r\nPAPEL= c \r\n", true, "C", true},
        {"[Copia]\r\nPAPEL=C\r\nPERFIL=QUINTAVERA\r\n", true, "C", false},
        {"[Copia]\r\nPAPEL=Q\r\nPERFIL=QUINTAVERA\r\n", true, "Q", false},
        {"[Copia]\r\nPAPEL=N\r\n", true, "", false},
        {"[Copia]\r\nPAPEL=C\r\n", false, "", false},
    };
    // Registered once for all rows: the answers follow the files as they change, with no Decidir
    // in between.
    TModoLocal::RegistrarPrograma({});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ini.toStdString());
        GravarCopiaIni(c.ini);
        // The ini is overwritten in each row, but the database file has to be deleted for the last
        // row, which expects it to be absent.
        QFile::remove(Copia("COPIA.FDB"));
        if (c.temCopia) CriarArquivoDaCopia();
        EXPECT_EQ(TModoLocal::PapelDaCopia(), c.papel);
        EXPECT_EQ(TModoLocal::EhCaixaSemServidor(), c.caixa);
    }
}

TEST_F(DecisaoDoModoLocal, NumeroDoCaixaAFecharSoForaDaCopia) {
    // The switch is read without regard to case, and a blank before the number is accepted.
    TModoLocal::RegistrarPrograma({"/servidor", "-FecharCaixa= 12"});
    EXPECT_EQ(TModoLocal::CaixaAFechar(), 12);
    TModoLocal::RegistrarPrograma({"/fecharcaixa=abc"});
    // Text that is not a number gives 0, the same answer as having no till to close.
    EXPECT_EQ(TModoLocal::CaixaAFechar(), 0);
    // Together with /local the number is dropped: 4 was passed and 0 comes back.
    TModoLocal::RegistrarPrograma({"/local", "/fecharcaixa=4"});
    TModoLocal::Decidir();
    EXPECT_EQ(TModoLocal::CaixaAFechar(), 0);
}

TEST_F(DecisaoDoModoLocal, ReaberturasLevamAsChavesCertasComoListaDeArgumentos) {
    const QString pastaComEspaco = QStringLiteral("/tmp/minha loja");
    // Two of these arguments steer the mode and two do not. Each reopening drops the old steering
    // switches, keeps the others in their order and adds its own at the end.
    TModoLocal::RegistrarPrograma({"/local", pastaComEspaco, "/fecharcaixa=3", "-debug"});
    // false reopens on the server and true on the copy. The end of the process is counted here
    // instead of carried out, which lets four reopenings follow one another.
    ASSERT_TRUE(TModoLocal::Reabrir(false));
    ASSERT_TRUE(TModoLocal::Reabrir(true));
    ASSERT_TRUE(TModoLocal::ReabrirParaFecharCaixa(7));
    ASSERT_TRUE(TModoLocal::VoltarACopia());
    ASSERT_EQ(reaberturas.size(), 4);
    EXPECT_EQ(reaberturas[0].Programa, PastaDoPrograma::Executavel());
    // One argument per item: the folder with a blank stays one argument, never re-split by a shell.
    EXPECT_EQ(reaberturas[0].Argumentos, QStringList({pastaComEspaco, "-debug", "/servidor"}));
    EXPECT_EQ(reaberturas[1].Argumentos, QStringList({pastaComEspaco, "-debug", "/local"}));
    EXPECT_EQ(reaberturas[2].Argumentos, QStringList({pastaComEspaco, "-debug", "/servidor", "/fecharcaixa=7"}));
    // Going back to the copy adds no switch at all: the new run decides from the copy's files, as
    // any normal start does.
    EXPECT_EQ(reaberturas[3].Argumentos, QStringList({pastaComEspaco, "-debug"}));
    EXPECT_EQ(liberadas, 4);  // the single-instance lock goes before each start
    EXPECT_EQ(terminados, 4);
    EXPECT_EQ(vigias, 4);     // server answering: a normal end guarded by the watchdog
    const QStringList log = LinhasDoLog(QStringLiteral("Sincronizador"));
    EXPECT_EQ(log.filter(QStringLiteral("reabrindo no servidor para fechar o caixa")).size(), 1);
    // Two matches, because the line for closing the till begins with the same text and then adds
    // /fecharcaixa=7. The quotes belong to the log line and not to the argument.
    EXPECT_EQ(log.filter(QStringLiteral("\"/tmp/minha loja\" -debug /servidor")).size(), 2);
}

TEST_F(DecisaoDoModoLocal, ReaberturaQueNaoIniciaFicaNoProcessoENoLog) {
    // Makes the start of the new process fail. The lock has already been released by then, so it
    // must be taken again while this process lives on.
    iniciarDeixa = false;
    TModoLocal::RegistrarPrograma({});
    EXPECT_FALSE(TModoLocal::Reabrir(true));
    // The counters are read here, before the calls below try to reopen again and could raise them.
    EXPECT_EQ(terminados, 0);
    EXPECT_EQ(liberadas, 1);
    EXPECT_EQ(retomadas, 1);  // the run goes on holding its single-instance lock
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Sincronizador")).filter(QStringLiteral("a reabertura falhou")).size(), 1);
    QString msg;
    // The state of the server picks the message: when it is connected the failed start is
    // reported, and without it the user is told that the server does not answer.
    leitura.Estado = TEstadoServidor::esConectado;
    EXPECT_FALSE(TModoLocal::ReabrirPeloServidor(msg));
    EXPECT_EQ(msg, QStringLiteral("O sistema não conseguiu abrir de novo pelo servidor. Feche e abra o sistema."));
    leitura.Estado = TEstadoServidor::esSemServidor;
    EXPECT_FALSE(TModoLocal::ReabrirPeloServidor(msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("O servidor não responde agora")));
}

class IdadeDaCopia : public ComModoLocal {};

TEST_F(IdadeDaCopia, CopiaVelhaPedeOSupervisorSalvoNaConsulta) {
    // Points at a port where no server was started, so the copy cannot be brought up to date and
    // its age has to be judged.
    GravarTexto(NaPasta("Banco.ini"), QStringLiteral("[BD]\r\nIP=127.0.0.1\r\nPORT=%1\r\nPath=/x.fdb\r\n").arg(PortaLivre()));
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\nCRIADA_EM=2026-05-01T10:00:00\r\nATUALIZADA_EM=2026-05-03T04:00:00\r\n"));
    QDateTime ref;
    // Counts from ATUALIZADA_EM and not from CRIADA_EM: 3 May 04:00 to 4 May 10:00 is 30 hours,
    // while the creation date would give 72.
    EXPECT_DOUBLE_EQ(TModoLocal::IdadeDaCopia(ref), 30.0);
    EXPECT_EQ(ref, QDateTime(QDate(2026, 5, 3), QTime(4, 0)));

    QStringList pedidos;
    bool autoriza = false;
    // autoriza is captured by reference, so setting it to true further down changes the
    // supervisor's answer without a new handler.
    TModoLocal::Ambiente().AutorizarSupervisor = [&](const QString& motivo) {
        pedidos << motivo;
        return autoriza;
    };
    QString msg;
    // 30 hours is past the limit of 24, so the supervisor is asked, and the refusal comes back as
    // false plus a text for the user.
    EXPECT_FALSE(TModoLocal::ConferirIdadeDaCopia({}, msg));
    EXPECT_EQ(msg, QStringLiteral("A cópia deste computador está há mais de 24 horas sem receber o servidor, e vender por ela pede o supervisor."));
    ASSERT_EQ(pedidos.size(), 1);
    // The supervisor is told the moment of the last update, written with the day first.
    EXPECT_TRUE(pedidos[0].contains(QStringLiteral("03/05/2026 às 04:00")));
    autoriza = true;
    msg.clear();
    EXPECT_TRUE(TModoLocal::ConferirIdadeDaCopia({}, msg));

    // A copy only 20 hours old needs nobody.
    Relogio::Congelar(QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
    // Emptied so that the check below proves no new question was asked. From 3 May 04:00 to
    // midnight is 20 hours.
    pedidos.clear();
    EXPECT_TRUE(TModoLocal::ConferirIdadeDaCopia({}, msg));
    EXPECT_TRUE(pedidos.isEmpty());

    // On a consult copy the old copy opens without asking.
    Relogio::Congelar(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=Q\r\nATUALIZADA_EM=2026-05-03T04:00:00\r\n"));
    CriarArquivoDaCopia();
    // This ini carries no ESTADO or PERFIL that would open the copy by itself, so the switch does
    // it. The role has to be in force before the age is checked.
    TModoLocal::RegistrarPrograma({"/local"});
    ASSERT_TRUE(TModoLocal::Decidir());
    EXPECT_TRUE(TModoLocal::ConferirIdadeDaCopia({}, msg));
    EXPECT_TRUE(pedidos.isEmpty());
}

// Nobody installed a way to ask a supervisor: the old copy does not open.
TEST_F(IdadeDaCopia, SemQuemPecaOSupervisorCopiaVelhaNaoAbre) {
    GravarTexto(NaPasta("Banco.ini"), QStringLiteral("[BD]\r\nIP=127.0.0.1\r\nPORT=%1\r\nPath=/x.fdb\r\n").arg(PortaLivre()));
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\nATUALIZADA_EM=2026-05-03T04:00:00\r\n"));
    TModoLocal::Ambiente().AutorizarSupervisor = {};
    QString msg;
    // Having nobody to ask ends like a refusal, with the same message.
    EXPECT_FALSE(TModoLocal::ConferirIdadeDaCopia({}, msg));
    EXPECT_EQ(msg, QStringLiteral("A cópia deste computador está há mais de 24 horas sem receber o servidor, e vender por ela pede o supervisor."));
}

// A date nobody can read is not a young copy: the supervisor is asked, and the
// log says which formats the date must be written in.
TEST_F(IdadeDaCopia, DataIlegivelContaComoCopiaVelha) {
    GravarTexto(NaPasta("Banco.ini"), QStringLiteral("[BD]\r\nIP=127.0.0.1\r\nPORT=%1\r\nPath=/x.fdb\r\n").arg(PortaLivre()));
    // CRIADA_EM is readable and recent on purpose: if it stood in for the unreadable date, the
    // copy would pass as young.
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\nCRIADA_EM=2026-05-04T09:00:00\r\nATUALIZADA_EM=03-05-2026 04h\r\n"));
    QDateTime ref;
    EXPECT_GT(TModoLocal::IdadeDaCopia(ref), 24.0);
    // The reference date stays invalid, so a caller cannot show it as a real moment; the age alone
    // says "old".
    EXPECT_FALSE(ref.isValid());
    const QStringList log = LinhasDoLog(QStringLiteral("Sincronizador"));
    EXPECT_EQ(log.filter(QStringLiteral("ATUALIZADA_EM = \"03-05-2026 04h\" nao e uma data (yyyy-mm-ddThh:nn:ss ou dd/mm/yyyy hh:nn:ss)")).size(), 1)
        << log.join('\n').toStdString();
    QStringList pedidos;
    TModoLocal::Ambiente().AutorizarSupervisor = [&](const QString& motivo) {
        pedidos << motivo;
        return false;
    };
    QString msg;
    EXPECT_FALSE(TModoLocal::ConferirIdadeDaCopia({}, msg));
    EXPECT_EQ(pedidos.size(), 1);
    // Without any date the age is unknown and the copy opens as before.
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\n"));
    // -1 stands for an unknown age. The handler installed above would answer false, so the true on
    // the next line shows that its permission was not needed.
    EXPECT_EQ(TModoLocal::IdadeDaCopia(ref), -1);
    EXPECT_TRUE(TModoLocal::ConferirIdadeDaCopia({}, msg));
}

TEST_F(IdadeDaCopia, ComOServidorNoArEsperaOSincronizadorPorEmDia) {
    TServidorFirebird servidor;
    GravarTexto(NaPasta("Banco.ini"),
                QStringLiteral("[BD]\r\nIP=127.0.0.1\r\nPORT=%1\r\nPath=/x.fdb\r\n").arg(servidor.Porta()));
    // 48 hours old at the start, so the check would ask the supervisor unless the copy is
    // refreshed while it waits.
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\nATUALIZADA_EM=2026-05-02T10:00:00\r\n"));
    bool pediu = false;
    // This handler would grant permission, so the success alone proves little; it is the untouched
    // flag that shows nobody was asked.
    TModoLocal::Ambiente().AutorizarSupervisor = [&](const QString&) { return pediu = true; };
    QStringList avisos;
    // The synchronizer brings the copy up to date after a few seconds.
    aoEsperar = [&] {
        // esperado holds the milliseconds waited so far. At 3000 the ini gets a date one minute
        // before the test's present, which ends the wait.
        if (esperado >= 3000)
            GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\nATUALIZADA_EM=2026-05-04T09:59:00\r\n"));
    };
    QString msg;
    EXPECT_TRUE(TModoLocal::ConferirIdadeDaCopia([&](const QString& t) { avisos << t; }, msg));
    EXPECT_FALSE(pediu);
    // The wait stops at the first look that finds a fresh copy, not at the end of a fixed period.
    EXPECT_EQ(esperado, 3000);
    EXPECT_TRUE(avisos.contains(QStringLiteral("Atualizando a cópia deste computador com o servidor... (2 s)")));
    // The closing empty notice clears the progress text from the screen.
    EXPECT_EQ(avisos.last(), QString());
}

TEST_F(DecisaoDoModoLocal, ReaberturaComOServidorMudoTerminaNaHora) {
    TModoLocal::RegistrarPrograma({"/servidor"});
    // With a silent server a normal end could hang, so the process is ended at once and no
    // watchdog is started.
    semResposta = true;
    ASSERT_TRUE(TModoLocal::Reabrir(true));
    EXPECT_EQ(terminadosJa, 1);
    EXPECT_EQ(vigias, 0);
    // The earlier /servidor is removed, not merely followed by /local; since /servidor wins,
    // keeping it would undo the request.
    EXPECT_EQ(reaberturas[0].Argumentos, QStringList({"/local"}));
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Sincronizador")).filter(QStringLiteral("reabrir na copia: o processo termina sem")).size(), 1);
}

// Whether a new executable may replace this one is only an answer: a queue that
// cannot be read keeps the running executable and never raises into the caller.
TEST_F(DecisaoDoModoLocal, TrocaDoExecutavelComFilaIlegivelRecusaSemLevantar) {
    GravarCopiaIni(kRemoto);
    CriarArquivoDaCopia();
    TModoLocal::RegistrarPrograma({});
    ASSERT_TRUE(TModoLocal::Decidir());
    // Confirms that the run is permanently on the copy before the queue is put to the test.
    ASSERT_TRUE(TModoLocal::SempreNaCopia());
    TBancoMigrado banco;  // a database without the synchronizer's tables
    TConexao copia;
    copia.Params = banco.Parametros();
    copia.Conectar();
    // The server has been connected for two minutes. The reason checked below therefore has to
    // come from the queue and not from the connection.
    leitura.Estado = TEstadoServidor::esConectado;
    leitura.Desde = Relogio::Agora().addSecs(-120);
    QString motivo;
    // Starts as true so that the check for false proves the call returned an answer; had it
    // raised, the value would still be true.
    bool pode = true;
    EXPECT_NO_THROW(pode = TModoLocal::PodeTrocarExecutavel(&copia, 1000, motivo));
    EXPECT_FALSE(pode);
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("nao deu para conferir a fila da copia"))) << motivo.toStdString();
    copia.Desconectar();
}

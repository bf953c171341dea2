// Arming the copy and going back to the server, against a real copy engine
// (a loopback server serving Copia/COPIA.FDB) and a real shop server that the
// tests stop and start. The test plays the synchronizer inside the waits.
#include "schema/CopiaLocal.h"

#include "core/connection/ConfigConexao.h"
#include "core/data/Dados.h"
#include "schema/localcopy/GanchosModoLocal.h"
#include "core/dialogs/Dialogo.h"

namespace {
// Keeps two Firebird servers apart: motor serves the copy and servidor serves the shop database. A
// test can therefore stop the shop server while the copy still answers. The accumulated wait in
// esperado, the aoEsperar hook and the leitura reading are inherited, and the tests steer the
// waits through them.
class ArmarEVoltar : public ComModoLocal {
protected:
    // Describes one shop database twice, as connection parameters and as INI text in bancoIni.
    // Keep the two in step: a start-up test compares the Database the data module ends up with to
    // the one in parametrosServidor.
    void SetUp() override {
        ComModoLocal::SetUp();
        const QString loja = servidor.Pasta() + QStringLiteral("/loja.fdb");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // shop database that was not copied.
        ASSERT_TRUE(QFile::copy(TBancoMigrado::Modelo(), loja));
        // QFile::copy carries the source's permissions over, so owner write is set here
        // explicitly; the server needs to open the file for writing.
        QFile(loja).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        parametrosServidor.Definir(QStringLiteral("DriverID"), QStringLiteral("FB"));
        parametrosServidor.Definir(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        parametrosServidor.Definir(QStringLiteral("Port"), QString::number(servidor.Porta()));
        parametrosServidor.Definir(QStringLiteral("Database"), loja);
        parametrosServidor.Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
        parametrosServidor.Definir(QStringLiteral("Password"), SenhaDeTeste());
        // The port fills %1 first. The two-string arg then fills %2 and %3 in a single pass, so a
        // percent sign in the path cannot be mistaken for a placeholder.
        bancoIni = QStringLiteral("[BD]\r\nIP=127.0.0.1\r\nPORT=%1\r\nPath=%2\r\nUSER=SYSDBA\r\nPASS=%3\r\n")
                       .arg(servidor.Porta())
                       .arg(loja, SenhaDeTeste());
    }
    // The configuration in force outlives a test unless it is dropped, and the next fixture has
    // another port and folder.
    void TearDown() override {
        EsquecerConfigVigente();
        ComModoLocal::TearDown();
    }
    // The copy armed at the request of this executable, as the synchronizer leaves it.
    void ArmadaPorEste(const QString& estado = QStringLiteral("L")) {
        // The row in the copy takes the state asked for, and the INI names this executable under
        // PROGRAMA. No argument is registered, so Decidir has to settle on the copy from what is
        // stored, not from a /local switch. A failed ASSERT in here leaves just this helper; the
        // calling test goes on.
        MontarCopia(motor, estado);
        GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\nPERFIL=CAIXA\r\nESTADO=OK\r\n[ModoLocal]\r\nESTADO=L\r\nPROGRAMA=") +
                       QFileInfo(PastaDoPrograma::Executavel()).fileName() + QStringLiteral("\r\n"));
        TModoLocal::RegistrarPrograma({});
        ASSERT_TRUE(TModoLocal::Decidir());
        ASSERT_TRUE(TModoLocal::ArmadaPorEstePrograma());
    }
    // True means the start goes to the server, false that it stays on the copy. The texts shown
    // during the wait are collected in avisos in the order they arrive.
    bool Voltar() { return TModoLocal::VoltarNaAbertura(parametrosServidor.ComoTexto(), [this](const QString& t) { avisos << t; }); }
    QStringList Log() const { return LinhasDoLog(QStringLiteral("Sincronizador")); }

    TServidorFirebird motor;
    TServidorFirebird servidor;
    TParametrosConexao parametrosServidor;
    QStringList avisos;
};
}

// Tries the same start twice with one row waiting in the queue. With the server down it gives up
// and stays on the copy; with the server up it waits for the row to leave 'P' and then goes back.
TEST_F(ArmarEVoltar, NaAberturaSoVoltaComOServidorNoArEAFilaVazia) {
    ArmadaPorEste();
    ExecutarNaCopia(QStringLiteral("insert into SYNC_LOCAL_TX (SEQ, ESTADO) values (1, 'P')"));

    servidor.Parar();
    EXPECT_FALSE(Voltar());
    EXPECT_EQ(Log().filter(QStringLiteral("o servidor nao responde na rede: o caixa abre na copia")).size(), 1);
    EXPECT_TRUE(TModoLocal::Ativo());

    servidor.Iniciar();
    // The synchronizer carries the waiting transaction up after 2 s.
    aoEsperar = [&] {
        // Compares with the exact total, so the wait loop's steps have to land on 2000 ms. A step
        // that jumped over it would leave the row at 'P' until the wait ran out, and Voltar would
        // return false.
        if (esperado == 2000) ExecutarNaCopia(QStringLiteral("update SYNC_LOCAL_TX set ESTADO = 'S'"));
    };
    EXPECT_TRUE(Voltar());
    EXPECT_EQ(esperado, 2000);
    EXPECT_FALSE(TModoLocal::Ativo());
    // Going back leaves the request 'E' in the copy's state row, where the synchronizer can read
    // it.
    EXPECT_EQ(ValorNaCopia(QStringLiteral("select PEDIDO from SYNC_LOCAL_ESTADO where ID = 1")).toString(), QStringLiteral("E"));
    EXPECT_TRUE(avisos.contains(
        QStringLiteral("O servidor está no ar. Levando para ele o que o caixa vendeu sem ele (1)... (1 s)")));
    // The last notice is an empty text, which lets the caller take the waiting message down.
    EXPECT_EQ(avisos.last(), QString());
    EXPECT_EQ(Log().filter(QStringLiteral("1 gravacao(oes) por subir: esperando o Sincronizador")).size(), 1);
}

// Goes through three reasons to stay on the copy, one at a time: a queue that does not move, a
// parked row, and a sale in progress. The data of one step is changed or removed before the next,
// so each log line has a single cause.
TEST_F(ArmarEVoltar, NaAberturaFicaNaCopiaComFilaParadaOuVendaEmAndamento) {
    ArmadaPorEste();
    ExecutarNaCopia(QStringLiteral("insert into SYNC_LOCAL_TX (SEQ, ESTADO) values (1, 'P')"));
    EXPECT_FALSE(Voltar());  // the queue never empties: 15 s, then the copy
    // aoEsperar is not set here, so nothing carries the row up and the wait runs to its full 15 s.
    EXPECT_EQ(esperado, 15000);
    EXPECT_EQ(Log().filter(QStringLiteral("ainda 1 por subir em 15 s")).size(), 1);

    // A row in state 'C' waits for the manager, and time alone does not solve that. Voltar
    // therefore refuses at once, with no wait at all.
    ExecutarNaCopia(QStringLiteral("update SYNC_LOCAL_TX set ESTADO = 'C'"));
    // The counter adds up over calls. Without this reset the 15000 ms of the first attempt would
    // still be in it.
    esperado = 0;
    EXPECT_FALSE(Voltar());
    EXPECT_EQ(esperado, 0);
    EXPECT_EQ(Log().filter(QStringLiteral("1 gravacao(oes) estacionada(s) esperando o gerente")).size(), 1);

    // The queue has to be empty first, or the parked row would again be the reason for the refusal
    // and the sale would not be looked at.
    ExecutarNaCopia(QStringLiteral("delete from SYNC_LOCAL_TX"));
    ExecutarNaCopia(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (2000000001, 'X', 1)"));
    // The item's product is not what this rule looks at.
    ExecutarNaCopia(QStringLiteral("alter table VENDAS_DETALHE drop constraint FK_VENDAS_DETALHE_PRODUTO"));
    ExecutarNaCopia(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO) values (2005000001, 2000000001, 1)"));
    EXPECT_FALSE(Voltar());
    EXPECT_EQ(Log().filter(QStringLiteral("ha venda com item em andamento na copia")).size(), 1);
    EXPECT_TRUE(TModoLocal::Ativo());
    // PEDIDO is still null after three refusals: staying on the copy writes no request. The
    // coalesce turns the null into a text that can be compared.
    EXPECT_EQ(ValorNaCopia(QStringLiteral("select coalesce(PEDIDO, '-') from SYNC_LOCAL_ESTADO where ID = 1")).toString(),
              QStringLiteral("-"));
}

// Follows the handshake through the state row: Armar writes its request, the simulated
// synchronizer answers by setting ESTADO to 'L', and Armar returns once it sees that.
TEST_F(ArmarEVoltar, ArmarPedeAoSincronizadorEEsperaOEstado) {
    MontarCopia(motor, QStringLiteral("M"));
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\n"));
    TModoLocal::RegistrarPrograma({"/local"});
    ASSERT_TRUE(TModoLocal::Decidir());
    auto copia = ConectarNaCopia();
    aoEsperar = [&] {
        // The WHERE clause matches after Armar has written PEDIDO = 'L'. If the request were
        // missing, no row would change and the arming would run into its time limit.
        if (esperado == 900) ExecutarNaCopia(QStringLiteral("update SYNC_LOCAL_ESTADO set ESTADO = 'L' where PEDIDO = 'L'"));
    };
    QString msg;
    QStringList textos;
    EXPECT_TRUE(TModoLocal::Armar(*copia, [&](const QString& t) { textos << t; }, msg)) << msg.toStdString();
    EXPECT_EQ(textos.first(), QStringLiteral("Preparando a cópia deste caixa para vender sem o servidor... (0 s)"));
    // The request also records the program that made it, by file name without the folder; the same
    // form is used for PROGRAMA in the INI.
    EXPECT_EQ(ValorNaCopia(QStringLiteral("select PEDIDO_POR from SYNC_LOCAL_ESTADO where ID = 1")).toString(),
              QFileInfo(PastaDoPrograma::Executavel()).fileName());
    EXPECT_EQ(Log().filter(QStringLiteral("em 900 ms")).size(), 1);
    // The address of the caller's connection is what the local mode holds on to, so the connection
    // has to outlive that use.
    EXPECT_EQ(TModoLocal::ConexaoDaCopia(), copia.get());

    // Already armed: reused at once.
    esperado = 0;
    // An empty notice function is accepted. The state is already 'L', so there is nothing to ask
    // for and no time is spent.
    EXPECT_TRUE(TModoLocal::Armar(*copia, {}, msg));
    EXPECT_EQ(esperado, 0);
}

// Covers two ways to fail: a copy of version 1 is refused on the spot, and a version 2 copy whose
// state does not change is given up after 45 s.
TEST_F(ArmarEVoltar, ArmarRecusaSincronizadorAntigoEDesisteEm45s) {
    MontarCopia(motor, QStringLiteral("M"), 1);
    TModoLocal::RegistrarPrograma({"/local"});
    TModoLocal::Decidir();
    auto copia = ConectarNaCopia();
    QString msg;
    // The version is checked before anything is written, which the still null PEDIDO below
    // confirms.
    EXPECT_FALSE(TModoLocal::Armar(*copia, {}, msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("O Sincronizador deste computador ainda não leva de volta")));
    EXPECT_EQ(ValorNaCopia(QStringLiteral("select coalesce(PEDIDO, '-') from SYNC_LOCAL_ESTADO")).toString(), QStringLiteral("-"));

    ExecutarNaCopia(QStringLiteral("update SYNC_LOCAL_ESTADO set VERSAO = 2"));
    msg.clear();
    EXPECT_FALSE(TModoLocal::Armar(*copia, {}, msg));
    // Compared with "at least" because the wait goes in steps, and the last one may carry the
    // total past 45000 ms.
    EXPECT_GE(esperado, 45000);
    EXPECT_EQ(msg, QStringLiteral("O Sincronizador não preparou a cópia em 45 segundos. Confira se ele está aberto (o ícone "
                                  "ao lado do relógio do Windows) e abra o caixa de novo."));
}

// Shows the order of the conditions for going back during use: the server answers, it has done so
// for a minute, and the queue is empty. The waiting row is there from the start, so each message
// tells which condition was tested first.
TEST_F(ArmarEVoltar, VoltaDuranteOUsoEsperaUmMinutoEAFila) {
    MontarCopia(motor);
    TModoLocal::RegistrarPrograma({"/local"});
    TModoLocal::Decidir();
    auto copia = ConectarNaCopia();
    ExecutarNaCopia(QStringLiteral("insert into SYNC_LOCAL_TX (SEQ, ESTADO) values (1, 'P')"));
    QString msg;
    leitura.Estado = TEstadoServidor::esSemServidor;
    EXPECT_FALSE(TModoLocal::PodeVoltarAoServidor(copia.get(), msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("O servidor ainda não responde.")));
    leitura.Estado = TEstadoServidor::esConectado;
    // 20 s of the required 60 have passed, so the message has to state the 40 s that remain.
    leitura.Desde = Relogio::Agora().addSecs(-20);
    EXPECT_FALSE(TModoLocal::PodeVoltarAoServidor(copia.get(), msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("O servidor voltou há 20 s.")) && msg.contains(QStringLiteral("faltam 40 s")))
        << msg.toStdString();
    // One second past the minute: the time condition now holds and the refusal moves on to the row
    // in the queue.
    leitura.Desde = Relogio::Agora().addSecs(-61);
    EXPECT_FALSE(TModoLocal::PodeVoltarAoServidor(copia.get(), msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Ainda há 1 gravação(ões)")));
    ExecutarNaCopia(QStringLiteral("delete from SYNC_LOCAL_TX"));
    EXPECT_TRUE(TModoLocal::PodeVoltarAoServidor(copia.get(), msg));
    // After an outage a new executable never replaces the running one.
    EXPECT_FALSE(TModoLocal::PodeTrocarExecutavel(copia.get(), 1000, msg));
}

// Starts the data module twice within one process, first with the server stopped and then with it
// back, and checks which database it opens.
TEST_F(ArmarEVoltar, PartidaDoModuloDeDadosAbreNaCopiaComOServidorParado) {
    ArmadaPorEste();
    // Drops the decision ArmadaPorEste has already taken, so DataModuleCreate has to reach it anew
    // from the copy's files.
    TModoLocal::Reiniciar();
    servidor.Parar();
    {
        TDados dados;
        int encerrou = 0;
        InstalarModoLocal(dados, {});
        // Counts the call instead of ending the test process. It is assigned after
        // InstalarModoLocal, so that this version is the one in force when the module starts.
        dados.Ganchos.EncerrarJa = [&] { ++encerrou; };
        dados.DataModuleCreate();
        ASSERT_FALSE(dados.vFechaPrograma);
        EXPECT_EQ(encerrou, 0);
        EXPECT_TRUE(dados.NaCopia());
        EXPECT_TRUE(dados.IsGlobalOffline);
        EXPECT_EQ(QFileInfo(dados.Conexao.Params.Valor(QStringLiteral("Database"))).fileName(), QStringLiteral("COPIA.FDB"));
        // New codes on the copy come from its ranges.
        EXPECT_EQ(dados.Numerador(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N")), 2'025'000'001);
        // Closes the connection to the copy before the second start takes over.
        dados.Conexao.Desconectar();
    }
    // With the server back and nothing to carry up, the next start opens on the server.
    servidor.Iniciar();
    // The decision, the numbering policy and the configuration in force are shared by the whole
    // process and survive the first TDados. Resetting the three imitates a new process; otherwise
    // the second start would run on what the first left behind.
    TModoLocal::Reiniciar();
    PoliticaNumeracaoLocal() = TPoliticaNumeracaoLocal{};
    EsquecerConfigVigente();
    TDados dados;
    InstalarModoLocal(dados, {});
    dados.DataModuleCreate();
    ASSERT_FALSE(dados.vFechaPrograma);
    EXPECT_FALSE(dados.NaCopia());
    EXPECT_EQ(dados.Conexao.Params.Valor(QStringLiteral("Database")), parametrosServidor.Valor(QStringLiteral("Database")));
    // The start on the server was reached by way of the copy: the request 'E' has been written
    // there.
    EXPECT_EQ(ValorNaCopia(QStringLiteral("select PEDIDO from SYNC_LOCAL_ESTADO where ID = 1")).toString(), QStringLiteral("E"));
    dados.Conexao.Desconectar();
}

namespace {
// Records every dialog and answers with its default button (or declines).
struct TDialogosGravados {
    // The presenter holds a pointer to this object, so the object has to stay in place while it is
    // installed. Answer 0 is the first button, which in these dialogs is the declining one.
    explicit TDialogosGravados(bool recusar = false) {
        DefinirApresentadorDialogo([this, recusar](const TPedidoDialogo& p) {
            pedidos.append(p);
            return TRespostaDialogo{recusar ? 0 : p.padrao, {}};
        });
    }
    // Removes the presenter before pedidos goes away, since a later dialog would otherwise write
    // into a destroyed list.
    ~TDialogosGravados() { DefinirApresentadorDialogo({}); }
    QList<TPedidoDialogo> pedidos;
};
}

// Accepting the offer does not switch the running process over. It records a reopening with /local
// and marks this one to close.
TEST_F(ArmarEVoltar, ServidorForaOfereceACopiaEReabreNelaQuandoAceita) {
    MontarCopia(motor, QStringLiteral("M"));
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\nPERFIL=CAIXA\r\nESTADO=OK\r\n"));
    ExecutarNaCopia(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, PAPEL_SEM_SERVIDOR) values ('CAIXA01', 'C')"));
    // A script that ends at once takes the place of the synchronizer's program. The execute
    // permission is set separately because GravarTexto just writes the text.
    GravarTexto(NaPasta("Sincronizador"), QStringLiteral("#!/bin/sh\nexit 0\n"));
    QFile(NaPasta("Sincronizador")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    servidor.Parar();
    // Declared before dados, so it is destroyed after it and still records a dialog raised while
    // the data module goes down.
    TDialogosGravados dialogos;
    TDados dados;
    InstalarModoLocal(dados, {QStringLiteral("-debug")});
    dados.DataModuleCreate();
    EXPECT_TRUE(dados.vFechaPrograma);
    ASSERT_EQ(reaberturas.size(), 1);
    // The arguments of the running program are kept and /local is added at the end.
    EXPECT_EQ(reaberturas[0].Argumentos, QStringList({"-debug", "/local"}));
    ASSERT_GE(dialogos.pedidos.size(), 1);
    EXPECT_EQ(dialogos.pedidos[0].titulo, QStringLiteral("Sem o servidor"));
    EXPECT_EQ(dialogos.pedidos[0].botoes, QStringList({"Fechar", "Vender sem o servidor"}));
    EXPECT_TRUE(dialogos.pedidos[0].mensagem.startsWith(QStringLiteral("O servidor não respondeu, mas este computador pode vender")));
}

// The recorder answers 0, so the offer is declined and a second dialog reports the failure. The
// copy has role Q here, which also changes the text of the accepting button.
TEST_F(ArmarEVoltar, OfertaRecusadaMostraAFalhaSemReabrir) {
    MontarCopia(motor, QStringLiteral("M"));
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=Q\r\nPERFIL=QUINTAVERA\r\nESTADO=MONTANDO\r\n"));
    ExecutarNaCopia(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, PAPEL_SEM_SERVIDOR) values ('CAIXA01', 'Q')"));
    GravarTexto(NaPasta("Sincronizador"), QStringLiteral("#!/bin/sh\nexit 0\n"));
    QFile(NaPasta("Sincronizador")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    servidor.Parar();
    TDialogosGravados dialogos(true);
    TDados dados;
    InstalarModoLocal(dados, {});
    dados.DataModuleCreate();
    EXPECT_TRUE(dados.vFechaPrograma);
    EXPECT_TRUE(reaberturas.isEmpty());
    ASSERT_EQ(dialogos.pedidos.size(), 2);
    EXPECT_EQ(dialogos.pedidos[0].botoes, QStringList({"Fechar", "Seguir pela cópia"}));
    EXPECT_EQ(dialogos.pedidos[1].titulo, QStringLiteral("Falha"));
}

// The copy is armed for this program but then lowered to version 1, so the decision still picks
// the copy and the arming refuses it. With the server down there is nowhere else to open.
TEST_F(ArmarEVoltar, CopiaQueNaoArmaMostraOErroEEncerra) {
    ArmadaPorEste();
    ExecutarNaCopia(QStringLiteral("update SYNC_LOCAL_ESTADO set VERSAO = 1"));
    TModoLocal::Reiniciar();
    servidor.Parar();
    TDialogosGravados dialogos;
    TDados dados;
    int encerrou = 0;
    InstalarModoLocal(dados, {});
    dados.Ganchos.EncerrarJa = [&] { ++encerrou; };
    dados.DataModuleCreate();
    EXPECT_TRUE(dados.vFechaPrograma);
    // The program is told to end exactly once, and after a single dialog: the arming error is not
    // followed by a second, general failure message.
    EXPECT_EQ(encerrou, 1);
    ASSERT_EQ(dialogos.pedidos.size(), 1);
    EXPECT_EQ(dialogos.pedidos[0].titulo, QStringLiteral("Sem o servidor"));
    EXPECT_TRUE(dialogos.pedidos[0].mensagem.startsWith(QStringLiteral("O Sincronizador deste computador ainda não leva")));
    dados.Conexao.Desconectar();
}

// Compares two reactions to a copy that does not fit. With role C the operator is asked; with role
// Q the program orders a new copy and reopens on the server without asking.
TEST_F(ArmarEVoltar, CopiaDesatualizadaNaoAbreOCaixa) {
    MontarCopia(motor, QStringLiteral("L"));
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\n"));
    TModoLocal::RegistrarPrograma({"/local"});
    ASSERT_TRUE(TModoLocal::Decidir());
    {
        // The block ends the first recorder before the second one is made. Both share one
        // presenter, and a destructor that ran later would leave the newer recorder without it.
        TDialogosGravados dialogos;
        TModoLocal::ConferirCopiaNaAbertura(2);
        ASSERT_EQ(dialogos.pedidos.size(), 1);
        EXPECT_EQ(dialogos.pedidos[0].botoes, QStringList({"Fechar", "Abrir pelo servidor"}));
        ASSERT_EQ(reaberturas.size(), 1);
        // The dialog was answered with its default, which leads to a reopening with /servidor.
        EXPECT_EQ(reaberturas[0].Argumentos, QStringList({"/servidor"}));
        EXPECT_EQ(terminadosJa, 1);
    }
    // A remote back office orders a new copy and opens on the server meanwhile.
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=Q\r\nESTADO=OK\r\nPERFIL=QUINTAVERA\r\n"));
    TModoLocal::RegistrarPrograma({});
    ASSERT_TRUE(TModoLocal::Decidir());
    ASSERT_TRUE(TModoLocal::SempreNaCopia());
    TDialogosGravados dialogos;
    TModoLocal::ConferirCopiaNaAbertura(1);
    EXPECT_TRUE(dialogos.pedidos.isEmpty());
    // The request 'E' comes from the role Q path, which raised no dialog.
    EXPECT_EQ(ValorNaCopia(QStringLiteral("select PEDIDO from SYNC_LOCAL_ESTADO where ID = 1")).toString(), QStringLiteral("E"));
    // The list still holds the reopening of the first part, so the new one is at index 1.
    ASSERT_EQ(reaberturas.size(), 2);
    EXPECT_EQ(reaberturas[1].Argumentos, QStringList({"/servidor"}));
    EXPECT_EQ(terminadosJa, 2);
}

// The role is looked up under the computer's whole name: a long host name
// (the 15-character cut is a Windows rule) still opens on its copy.
TEST_F(ArmarEVoltar, ComputadorDeNomeLongoAbreNaCopia) {
    MontarCopia(motor, QStringLiteral("M"));
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\nPERFIL=CAIXA\r\nESTADO=OK\r\n"));
    ExecutarNaCopia(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, PAPEL_SEM_SERVIDOR) values ('CAIXA-LOJA-CENTRO-01', 'C')"));
    GravarTexto(NaPasta("Sincronizador"), QStringLiteral("#!/bin/sh\nexit 0\n"));
    QFile(NaPasta("Sincronizador")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The name has 20 characters. Cut to 15 it would be CAIXA-LOJA-CENT, which has no row in
    // VENDAS_TERMINAIS, and the role would not be found.
    TModoLocal::Ambiente().NomeDoComputador = [] { return QStringLiteral("CAIXA-LOJA-CENTRO-01"); };
    TModoLocal::RegistrarPrograma({});
    QString msg;
    EXPECT_TRUE(TModoLocal::PodeAbrirNaCopia(msg)) << msg.toStdString();
}

// The data module's session on a query copy is consult-only, and the copy
// refuses its writes as the synchronizer's rules do: the arming and return
// requests still reach the copy, through a session of their own.
TEST_F(ArmarEVoltar, PedidosPassamMesmoComASessaoSoDeConsulta) {
    MontarCopia(motor, QStringLiteral("M"));
    GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=Q\r\nPERFIL=QUINTAVERA\r\nESTADO=MONTANDO\r\n"));
    // The trigger raises the exception for an update made by a session whose SYNC_CONSULTA is '1'.
    // The terminator is switched to ^ so that the semicolons inside the body do not end the
    // statement early.
    ExecutarNaCopia(QStringLiteral(
        "create exception SYNC_SEM_SERVIDOR 'SYNC_SEM_SERVIDOR: esta sessao so consulta';\ncommit;\n"
        "set term ^ ;\n"
        "create trigger SYNC_LOCAL_ESTADO_CONSULTA for SYNC_LOCAL_ESTADO before update as begin "
        "if (rdb$get_context('USER_SESSION', 'SYNC_CONSULTA') = '1') then exception SYNC_SEM_SERVIDOR; end^\n"
        "set term ; ^\n"));
    TModoLocal::RegistrarPrograma({"/local"});
    ASSERT_TRUE(TModoLocal::Decidir());
    auto copia = ConectarNaCopia();
    // Variables in USER_SESSION belong to one database connection. Marking this one leaves other
    // sessions free to update the row.
    TConsulta marca(*copia, QStringLiteral("select rdb$set_context('USER_SESSION', 'SYNC_CONSULTA', '1') from rdb$database"));
    marca.Abrir();
    // Needs PEDIDO = 'L', so the state moves once the arming request has got past the trigger. A
    // request sent through the marked session would have raised the exception instead.
    aoEsperar = [this] { ExecutarNaCopia(QStringLiteral("update SYNC_LOCAL_ESTADO set ESTADO = 'L' where ID = 1 and PEDIDO = 'L'")); };
    QString msg;
    EXPECT_TRUE(TModoLocal::Armar(*copia, {}, msg)) << msg.toStdString();
    EXPECT_EQ(ValorNaCopia(QStringLiteral("select ESTADO from SYNC_LOCAL_ESTADO where ID = 1")).toString(), QStringLiteral("L"));
    // The return request takes the same route: given the marked connection, it still writes 'E'
    // without running into the trigger.
    EXPECT_NO_THROW(TModoLocal::PedirVoltaAoServidor(*copia));
    EXPECT_EQ(ValorNaCopia(QStringLiteral("select PEDIDO from SYNC_LOCAL_ESTADO where ID = 1")).toString(), QStringLiteral("E"));
    copia->Desconectar();
}

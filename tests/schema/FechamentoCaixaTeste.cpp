// Closing a cash register across server and copy: the mark file and the waits,
// on a real copy engine; the test plays the synchronizer inside the waits.
#include "schema/CopiaLocal.h"

#include "core/connection/ArquivoConexao.h"

namespace {
// Each test starts with a mounted copy and the program already decided for local mode. The waits
// under test add the milliseconds waited to esperado and call aoEsperar, so a test can change the
// copy at a chosen moment of the wait.
class FechamentoDoCaixa : public ComModoLocal {
protected:
    void SetUp() override {
        ComModoLocal::SetUp();
        MontarCopia(motor);
        // The argument has to be registered before Decidir runs, and a false answer stops the test
        // here because nothing below would exercise local mode.
        TModoLocal::RegistrarPrograma({"/local"});
        ASSERT_TRUE(TModoLocal::Decidir());
    }
    // Adds one cash register to the copy. SITUACAO is 'A' for open and 'F' for closed. The values
    // are pasted into the SQL text, so situacao must not contain a quote.
    void Caixa(int codigo, int lote, int usuario, const char* situacao) {
        ExecutarNaCopia(QStringLiteral("insert into CONTAS (CODIGO, LOTE, ID_USUARIO, SITUACAO) values (%1, %2, %3, '%4')")
                            .arg(codigo)
                            .arg(lote)
                            .arg(usuario)
                            .arg(QLatin1String(situacao)));
    }
    // Returns the whole mark file as text, so the tests also pin the section name, the order of
    // the keys and the CRLF line ends.
    QString Marcas() const { return LerTexto(Copia(QStringLiteral("fechamento_servidor.ini"))); }
    TServidorFirebird motor;
};
}

// Covers the three fates of a mark when user 5 opens: register 8 is already closed, so its mark
// goes at once; register 4 belongs to user 6, so its mark stays without a wait; register 3 is this
// user's, so the opening waits for it.
TEST_F(FechamentoDoCaixa, AberturaEsperaSoOCaixaDesteUsuarioETiraAsMarcasResolvidas) {
    Caixa(3, 17, 5, "A");  // this user's, closed on the server, still open here
    Caixa(4, 9, 6, "A");   // another user's
    Caixa(8, 2, 5, "F");   // already closed on the copy
    TModoLocal::MarcarFechamentoPeloServidor(3, 17);
    TModoLocal::MarcarFechamentoPeloServidor(4, 9);
    TModoLocal::MarcarFechamentoPeloServidor(8, 2);
    // A mark is the register code as key and the closed batch as value, so 3=17 means that the
    // server closed batch 17 of register 3.
    EXPECT_EQ(Marcas(), QStringLiteral("[Pendentes]\r\n3=17\r\n4=9\r\n8=2\r\n"));

    // Plays the arrival of the closing. The comparison is exact, so the wait has to advance in
    // steps that land on 1500, such as 500; a step that jumps over it would leave register 3 open
    // until the limit.
    aoEsperar = [&] {
        if (esperado == 1500) ExecutarNaCopia(QStringLiteral("update CONTAS set SITUACAO = 'F' where CODIGO = 3"));
    };
    QString msg;
    QStringList textos;
    EXPECT_TRUE(TModoLocal::ConferirMarcasDeFechamento(5, [&](const QString& t) { textos << t; }, msg));
    // The wait ends as soon as the copy shows the register closed, with no further step after the
    // one that delivered it.
    EXPECT_EQ(esperado, 1500);
    EXPECT_EQ(Marcas(), QStringLiteral("[Pendentes]\r\n4=9\r\n"));
    EXPECT_TRUE(textos.contains(QStringLiteral("Recebendo o fechamento do caixa feito no servidor... (1 s)")));
    const QStringList log = LinhasDoLog(QStringLiteral("Sincronizador"));
    EXPECT_EQ(log.filter(QStringLiteral("o caixa 4 ainda aparece aberto na copia no lote 9, que o servidor fechou, mas e de outro usuario")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("a copia tem o caixa 8 fechado: a marca saiu")).size(), 1);

    // The other user's register arrives closed: its mark goes and the file with it.
    ExecutarNaCopia(QStringLiteral("update CONTAS set SITUACAO = 'F' where CODIGO = 4"));
    // Now user 6 is the one opening. The empty function shows that the progress callback is
    // optional.
    EXPECT_TRUE(TModoLocal::ConferirMarcasDeFechamento(6, {}, msg));
    EXPECT_FALSE(QFileInfo::exists(Copia(QStringLiteral("fechamento_servidor.ini"))));
}

// No aoEsperar is set, so the closing never arrives. The opening is refused after the full wait
// and the mark survives, which makes the next attempt check again.
TEST_F(FechamentoDoCaixa, SemOSincronizadorACaixaNaoAbreEAMarcaFica) {
    Caixa(3, 17, 5, "A");
    TModoLocal::MarcarFechamentoPeloServidor(3, 17);
    QString msg;
    EXPECT_FALSE(TModoLocal::ConferirMarcasDeFechamento(5, {}, msg));
    // A lower bound is enough here, since what matters is that the refusal does not come before 30
    // seconds of waiting.
    EXPECT_GE(esperado, 30000);
    EXPECT_TRUE(msg.startsWith(QStringLiteral("O caixa deste usuário foi fechado no servidor (lote 17), mas este computador "
                                              "ainda não recebeu o fechamento")));
    EXPECT_EQ(Marcas(), QStringLiteral("[Pendentes]\r\n3=17\r\n"));
    // The same register open in a later batch is not the one the server closed.
    ExecutarNaCopia(QStringLiteral("update CONTAS set LOTE = 18 where CODIGO = 3"));
    // The mark says batch 17 and the copy now has 18, so the mark is obsolete: the opening is
    // allowed although the register is still 'A', and the last mark takes the file with it.
    EXPECT_TRUE(TModoLocal::ConferirMarcasDeFechamento(5, {}, msg));
    EXPECT_FALSE(QFileInfo::exists(Copia(QStringLiteral("fechamento_servidor.ini"))));
}

// Walks through the results of EsperarFilaParaFechar: 0 for an empty queue, 1 without the server,
// 2 for records that wait for the manager and 3 for records still on their way. The second half
// covers the wait for the closing to reach the copy.
TEST_F(FechamentoDoCaixa, FilaAntesDeFecharEEsperaDoFechamentoNaCopia) {
    auto copia = ConectarNaCopia();
    leitura.Estado = TEstadoServidor::esConectado;
    ExecutarNaCopia(QStringLiteral("insert into SYNC_LOCAL_TX (SEQ, ESTADO) values (1, 'C')"));
    QString msg;
    EXPECT_EQ(TModoLocal::EsperarFilaParaFechar(*copia, 30000, {}, msg), 2);
    // A record in state 'C' needs a person to act, so the answer comes without spending any of the
    // 30000 ms.
    EXPECT_EQ(esperado, 0);
    EXPECT_EQ(msg, QStringLiteral("1 gravação(ões) deste caixa espera(m) o gerente no Painel dos Terminais (aba Pendências)."));
    ExecutarNaCopia(QStringLiteral("update SYNC_LOCAL_TX set ESTADO = 'P'"));
    // State 'P' is a record still being sent. Nothing in the test drains it, so the call gives up
    // with 3 instead of 0.
    EXPECT_EQ(TModoLocal::EsperarFilaParaFechar(*copia, 30000, {}, msg), 3);
    EXPECT_EQ(msg, QStringLiteral("Ainda há 1 gravação(ões) do caixa indo para o servidor."));
    ExecutarNaCopia(QStringLiteral("delete from SYNC_LOCAL_TX"));
    EXPECT_EQ(TModoLocal::EsperarFilaParaFechar(*copia, 30000, {}, msg), 0);
    leitura.Estado = TEstadoServidor::esSemServidor;
    // The queue is empty at this point, yet the answer is 1 and not 0: without the server an empty
    // queue is not enough to close.
    EXPECT_EQ(TModoLocal::EsperarFilaParaFechar(*copia, 30000, {}, msg), 1);

    Caixa(3, 17, 5, "A");
    // The earlier calls may have left time in the counter. Starting from zero makes the 1000 below
    // mean one second into this wait.
    esperado = 0;
    aoEsperar = [&] {
        if (esperado == 1000) ExecutarNaCopia(QStringLiteral("update CONTAS set SITUACAO = 'F' where CODIGO = 3"));
    };
    EXPECT_TRUE(TModoLocal::EsperarFechamentoNaCopia(3, 45000, {}));
    Caixa(6, 1, 5, "A");
    // The hook still closes only register 3, so register 6 stays open and the wait ends with
    // false.
    EXPECT_FALSE(TModoLocal::EsperarFechamentoNaCopia(6, 45000, {}));
    // Starts at a value the count cannot give, so that the 0 below proves the call filled it in.
    int paradas = -1;
    EXPECT_EQ(TModoLocal::ContarFilaDaCopia(paradas), 0);
    EXPECT_EQ(paradas, 0);
}

// Makes the first password candidate for the copy a wrong one and then counts the queue, which
// works only if the connection goes on to the next candidate.
TEST_F(FechamentoDoCaixa, MotorQueRecusaAPrimeiraSenhaEntraComAOutra) {
    // The key is shared by the whole program, so the previous one is kept and put back at the end
    // for the tests that follow.
    const QByteArray chaveAntes = ChaveDaConexaoDoPrograma();
    DefinirChaveDaConexao(QByteArray(32, '\x22'));
    GravarTexto(NaPasta("Conexao.dat"), "x");  // the first candidate is now the derived password
    TParametrosConexao p;
    TModoLocal::ParametrosDaCopia(p);
    // Guards the premise: if the first candidate were the test password, the count would succeed
    // without any second attempt.
    EXPECT_NE(p.Valor(QStringLiteral("Password")), SenhaDeTeste());
    int paradas = -1;
    EXPECT_EQ(TModoLocal::ContarFilaDaCopia(paradas), 0);
    EXPECT_TRUE(LinhasDoLog(QStringLiteral("Sincronizador")).filter(QStringLiteral("fila da copia")).isEmpty());
    // The test's key is released first, and the old one is defined again only if there was one.
    // The checks above are EXPECT and not ASSERT, so a failure still reaches this cleanup.
    LiberarChaveDaConexao();
    if (!chaveAntes.isEmpty()) DefinirChaveDaConexao(chaveAntes);
}

// Marks that cannot be read are an error: no mark is dropped by writing the
// file back with one key, and the cash register does not open on a guess.
class MarcasDeFechamento : public ComModoLocal {};

TEST_F(MarcasDeFechamento, ArquivoIlegivelNaoPerdeMarcasNemAbreOCaixa) {
    const QString arquivo = Copia(QStringLiteral("fechamento_servidor.ini"));
    const QString antes = QStringLiteral("[Pendentes]\r\n3=17\r\n4=9\r\n");
    GravarTexto(arquivo, antes);
    // Write permission without read permission is the revealing case: a careless rewrite would
    // succeed and lose marks, and the comparison at the end would show it.
    QFile(arquivo).setPermissions(QFile::WriteOwner);
    TModoLocal::RegistrarPrograma({"/local"});
    ASSERT_TRUE(TModoLocal::Decidir());
    QString motivo;
    // Starts as true so that the false expected below can only come from the call.
    bool abre = true;
    {
        TSemPassarPorCima semRoot;
        // A process that bypasses file permissions would read the file anyway, and the test would
        // prove nothing, so it stops if the guard did not take effect.
        ASSERT_TRUE(semRoot.Ativo());
        TModoLocal::MarcarFechamentoPeloServidor(8, 2);
        TModoLocal::RemoverMarcaDeFechamento(3);
        abre = TModoLocal::ConferirMarcasDeFechamento(5, {}, motivo);
    }
    // Reading has to be allowed again before the content can be compared.
    QFile(arquivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(LerTexto(arquivo), antes);
    EXPECT_FALSE(abre);
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("Não deu para conferir se o caixa deste usuário foi fechado no servidor")))
        << motivo.toStdString();
    // One line is expected for the mark that could not be added and one for the mark that could
    // not be removed; the refused opening speaks through motivo.
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Sincronizador")).filter(QStringLiteral("marca do fechamento pelo servidor")).size(), 2);
}

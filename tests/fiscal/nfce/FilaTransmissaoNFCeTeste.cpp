// The retransmission queue: back-off, the installation's switch, only the
// logged company's notes, and two terminals racing for one note on a real
// server on loopback against the simulated authority.
#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "fiscal/nfce/FilaNFCeDoPrograma.h"
#include "fiscal/nfce/FilaTransmissaoNFCe.h"
#include "fiscal/nfce/ServiceNFCe.h"
#include "fiscal/nfce/TransmissaoPainelNFCe.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/XmlNFe.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/LojaNoServidor.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"
#include "support/SqlDeTeste.h"
#include "support/Filho.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// Drives the retransmission queue against a migrated database and a simulated authority, from the
// waiting table up to two processes competing for one note. GravarNota stores a signed contingency
// note, and the queue or the panel is then asked to send it. The outcome is read from the note's
// row, from LOG_NFCE and from the requests the simulator received. For the races, the parent
// starts this same executable twice, passes the set-up through environment variables and parses
// the single result line each child prints. The address set by EnderecosSefaz::DefinirBaseDeTeste
// has to be in place before anything is sent.
QByteArray Pfx() { return CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx"); }

// A contingency note of `empresa` with its signed XML.
void GravarNota(TConexao& con, int codigo, int numero, int empresa) {
    auto cert = TCertificadoA1::DeBytes(Pfx(), "pfx");
    TNFe n = NotasDeTeste::NFCeSimples(numero);
    // Order matters: the old Id is cleared, the key is filled in for this number, and the note is
    // signed last, because the signature covers infNFe together with its Id.
    n.infNFe.Id.clear();
    ChaveAcesso::Preencher(n);
    const QByteArray xml = NotasDeTeste::Assinada(n, *cert);
    // State 'O' with the contingency flag 'S' is what the queue looks for.
    TConsulta q(con, "insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, FK_VENDA, CHAVE, XML, SITUACAO, "
                     "FLAG_CONTINGENCIA, DATA_EMISSAO) values (:C, :N, '1', '65', :E, :V, :K, :X, 'O', 'S', CURRENT_DATE)");
    q.Param("C").ComoInteiro(codigo);
    q.Param("N").ComoInteiro(numero);
    q.Param("E").ComoInteiro(empresa);
    // The sale number is the note's code plus 1000, so note 611 belongs to sale 1611. Callers rely
    // on this when they pass both.
    q.Param("V").ComoInteiro(codigo + 1000);
    q.Param("K").ComoTexto(n.infNFe.Id.mid(3));
    q.Param("X").ComoTexto(QString::fromUtf8(xml));
    q.Executar();
}

// The company's NFC-e parameters, so that the program's callback finds its set-up.
void ConfigurarEmpresa(TConexao& con) {
    ExecutarSql(con, "update or insert into EMPRESA (CODIGO, CNPJ) values (1, '11222333000181') matching (CODIGO)");
    // Deleting first leaves exactly one row for company 1, whether or not the migrated database
    // came with one.
    ExecutarSql(con, "delete from VENDAS_PARAMETROS where EMPRESA = 1");
    TConsulta p(con, "insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, UF, SENHACERTIFICADO) values (1, 1, 'SP', :S)");
    // Must match the password Pfx() was built with, or the program could not open the certificate.
    p.Param("S").ComoTexto(ProtegerSegredo("pfx"));
    p.Executar();
}
}  // namespace

TEST(FilaTransmissaoNFCe, EsperaCresceComAsTentativas) {
    const QDateTime agora = QDateTime::currentDateTime();
    // After four attempts the wait is 15 minutes: 10 minutes elapsed is too early, and exactly 15
    // is already due.
    EXPECT_FALSE(TFilaTransmissaoNFCe::Vencida(4, agora.addSecs(-10 * 60), agora));
    EXPECT_TRUE(TFilaTransmissaoNFCe::Vencida(4, agora.addSecs(-15 * 60), agora));
    // A null time means that no last attempt is recorded. The note is then due at once, even with
    // 12 attempts counted.
    EXPECT_TRUE(TFilaTransmissaoNFCe::Vencida(12, QDateTime(), agora));
    // Minutes to wait, indexed by the number of attempts. The first two entries are 0, so the
    // second try follows without delay, and the wait stops growing at 1440, one day.
    const int esperas[] = {0, 0, 1, 5, 15, 30, 60, 120, 240, 1440, 1440};
    for (int t = 0; t < 11; ++t) EXPECT_EQ(TFilaTransmissaoNFCe::Espera(t), esperas[t]) << t;
}

TEST(FilaTransmissaoNFCe, SoANotaDaEmpresaLogadaSaiPeloCertificadoDela) {
    TBancoMigrado banco;
    auto con = banco.Conectar();
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    // Redirects the authority's addresses to the simulator. The setting outlives this test's
    // objects, so it is cleared at the end.
    EnderecosSefaz::DefinirBaseDeTeste(sim.Base());
    QTemporaryDir pasta;
    // The program's callback receives this folder and has to find the certificate in it.
    CertificadosDeTeste::Gravar(pasta.filePath("loja.pfx"), Pfx());
    ConfigurarEmpresa(*con);
    GravarNota(*con, 601, 61, 1);
    GravarNota(*con, 602, 62, 2);   // another company's note: not this queue's
    // A SAT coupon the device never took waits for the SAT console, not for the authority.
    ExecutarSql(*con, "insert into NFCE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, FK_VENDA, SITUACAO, DATA_EMISSAO) values "
                      "(603, 63, '1', '59', 1, 1603, 'O', CURRENT_DATE)");
    TDados dados;
    // The code under test has its own connection to the same database, apart from the one that
    // prepares and checks the rows.
    dados.Conexao.Params = con->Params;
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    // The queue picks the notes and this callback sends them, with the certificate folder and the
    // simulator's CA file handed in so that the simulator's TLS certificate is accepted.
    TFilaTransmissaoNFCe fila(dados.Conexao, 1, [&](int venda, int nota) {
        return FilaNFCeDoPrograma::Retransmitir(dados, venda, nota, pasta.path(), sim.ArquivoCA());
    });

    ExecutarSql(*con, "update CONFIG set AUTO_RETRY_NFCE = 'N'");
    // If CONFIG was empty the update above changed nothing, so a row with the switch off is
    // inserted. The switch is thus 'N' in both cases.
    if (ValorConfirmado(*con, "select count(*) from CONFIG") == "0") ExecutarSql(*con, "insert into CONFIG (VERSAO, AUTO_RETRY_NFCE) values (1, 'N')");
    fila.ProcessarAgora();
    // With the switch off, the run leaves a log entry with the reason and sends no request at all.
    EXPECT_TRUE(sim.Requisicoes().isEmpty());
    EXPECT_EQ(ValorConfirmado(*con, "select MENSAGEM from LOG_NFCE where EVENTO = 'TICK_SKIP'"), "CONFIG.AUTO_RETRY_NFCE=N");

    ExecutarSql(*con, "update CONFIG set AUTO_RETRY_NFCE = 'S'");
    bool hook = false;
    fila.AoFimDoTick = [&] { hook = true; };
    fila.ProcessarAgora();
    EXPECT_TRUE(hook);
    // State 'T', FLAG 'N' and ABERTO 'N' read as one string. Concatenation with a null gives null
    // in SQL, so a column left null would fail here as well.
    EXPECT_EQ(ValorConfirmado(*con, "select SITUACAO || FLAG || ABERTO from NFCE_MASTER where CODIGO = 601"), "TNN");
    EXPECT_EQ(ValorConfirmado(*con, "select SITUACAO from NFCE_MASTER where CODIGO = 602"), "O");
    // The coalesce turns a null counter into 0: the coupon keeps its state and has no attempt
    // counted against it.
    EXPECT_EQ(ValorConfirmado(*con, "select SITUACAO || coalesce(TENTATIVAS_TRANSMISSAO, 0) from NFCE_MASTER where CODIGO = 603"), "O0");
    EXPECT_EQ(sim.Requisicoes().count("enviNFe"), 1);
    // Just note 601 was a candidate. The other company's note and the model 59 coupon were left
    // out at selection, not skipped later.
    EXPECT_EQ(ValorConfirmado(*con, "select MENSAGEM from LOG_NFCE where EVENTO = 'TICK_FIM'"), "cand=1 disp=1 aguard=0");
    EXPECT_EQ(ValorConfirmado(*con, "select count(*) from LOG_NFCE where EVENTO = 'RETRY_OK' and FK_NFCE_MASTER = 601"), "1");
    EnderecosSefaz::DefinirBaseDeTeste({});
}

TEST(FilaTransmissaoNFCe, SemCertificadoContaATentativaESegueNaFila) {
    TBancoMigrado banco;
    auto con = banco.Conectar();
    // An empty folder, and no ConfigurarEmpresa call either, so the set-up of the client fails
    // before anything can be sent.
    QTemporaryDir vazia;
    GravarNota(*con, 611, 71, 1);
    TDados dados;
    dados.Conexao.Params = con->Params;
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    EXPECT_FALSE(FilaNFCeDoPrograma::Retransmitir(dados, 1611, 611, vazia.path()));
    // Still 'O', one attempt counted, and ABERTO null, shown as '-'. A value left in ABERTO would
    // mean that the note stayed reserved after the failure.
    EXPECT_EQ(ValorConfirmado(*con, "select SITUACAO || TENTATIVAS_TRANSMISSAO || coalesce(ABERTO, '-') from NFCE_MASTER where CODIGO = 611"), "O1-");
    EXPECT_EQ(ValorConfirmado(*con, "select ULTIMO_XMOTIVO from NFCE_MASTER where CODIGO = 611"),
              "Falha ConfiguraNFe - reten para proximo tick");
    EXPECT_TRUE(ValorConfirmado(*con, "select MENSAGEM from LOG_NFCE where EVENTO = 'EXCECAO'").startsWith("ConfiguraNFe na fila: "));
}

namespace {
// One terminal's queue callback on the shared server, run as a child process.
FILHO_DE_TESTE(TerminalQueRetransmite) {
    // The child shares nothing in memory with the parent; the database, the address, the CA file
    // and the certificate path all come from the environment.
    TConexao con;
    con.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_NFCE_BANCO"));
    con.Conectar();
    EnderecosSefaz::DefinirBaseDeTeste(qEnvironmentVariable("ARERAV_NFCE_SEFAZ"));
    TConfigClienteSefaz cc;
    cc.uf = "SP";
    cc.modelo = "65";
    cc.arquivoCAs = qEnvironmentVariable("ARERAV_NFCE_CA");
    // The parent's certificate: the simulated authority trusts the CA of the parent's run.
    QFile arquivo(qEnvironmentVariable("ARERAV_NFCE_PFX"));
    // Leaves without printing, so the parent finds no RESULTADO line and its counts fail.
    if (!arquivo.open(QIODevice::ReadOnly)) return 1;
    TServiceNFCe svc(con, std::make_shared<TClienteSefaz>(cc, TCertificadoA1::DeBytes(arquivo.readAll(), "pfx")));
    const auto r = svc.RetransmitirContingencia(801);
    // The parent matches on this exact format: the code, a space, then the reason.
    std::printf("RESULTADO %d %s\n", r.cStat, r.xMotivo.toUtf8().constData());
    // Standard output is a pipe here and therefore buffered; the flush sends the line without
    // depending on how the process ends.
    std::fflush(stdout);
    return 0;
}
}  // namespace

TEST(FilaTransmissaoNFCe, DoisTerminaisNaMesmaNotaSoUmEnvia) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    servidor.Iniciar();
    TConexao con;
    con.Params = p;
    con.Conectar();
    // The children have note 801 written into them, so the code must stay the same on both sides.
    GravarNota(con, 801, 81, 1);
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    // The authority takes a while to answer, so both terminals are at the note at once.
    TSefazSimulada::TPasso lento;
    // 100 is the authority's code for an authorised note.
    lento.cStat = 100;
    sim.Roteirizar(lento);

    QTemporaryDir pasta;
    CertificadosDeTeste::Gravar(pasta.filePath("loja.pfx"), Pfx());
    QProcess terminais[2];
    for (QProcess& t : terminais) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ARERAV_NFCE_BANCO"), p.ComoTexto());
        env.insert(QStringLiteral("ARERAV_NFCE_SEFAZ"), sim.Base());
        env.insert(QStringLiteral("ARERAV_NFCE_CA"), sim.ArquivoCA());
        env.insert(QStringLiteral("ARERAV_NFCE_PFX"), pasta.filePath("loja.pfx"));
        // Tells the new process which child routine to run; the program started is this test
        // executable itself.
        env.insert(VariavelDoFilho(), QStringLiteral("TerminalQueRetransmite"));
        t.setProcessEnvironment(env);
        // Errors of a child go straight to the test's own error output, which leaves its standard
        // output with the result line alone.
        t.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Both are started before either is waited for; waiting inside this loop would run them
        // one after the other and there would be no race.
        t.start(QCoreApplication::applicationFilePath(), {});
    }
    QStringList saidas;
    for (QProcess& t : terminais) {
        ASSERT_TRUE(t.waitForFinished(120000));
        saidas << QString::fromUtf8(t.readAllStandardOutput()).trimmed();
    }
    EXPECT_EQ(sim.Requisicoes().count("enviNFe"), 1) << saidas.join(" | ").toStdString();
    // One terminal must report the authorisation and the other must report that it stepped back,
    // with cStat 0 because it got no answer from the authority. The joined outputs are shown on
    // failure.
    EXPECT_EQ(saidas.filter("RESULTADO 100 ").size(), 1) << saidas.join(" | ").toStdString();
    EXPECT_EQ(saidas.filter("RESULTADO 0 Em processamento por outra instancia").size(), 1)
        << saidas.join(" | ").toStdString();
    EXPECT_EQ(ValorConfirmado(con, "select SITUACAO from NFCE_MASTER where CODIGO = 801"), "T");
    con.Desconectar();
}

namespace {
// The NFC-e panel's F5 of one terminal on the shared server, run as a child process.
FILHO_DE_TESTE(PainelQueTransmite) {
    // Unlike the queue's child, the panel needs a whole TDados, with the company and a terminal
    // name.
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_NFCE_BANCO"));
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.nometerminal = QStringLiteral("PAINEL");
    EnderecosSefaz::DefinirBaseDeTeste(qEnvironmentVariable("ARERAV_NFCE_SEFAZ"));
    TConfigClienteSefaz cc;
    cc.uf = "SP";
    cc.modelo = "65";
    cc.arquivoCAs = qEnvironmentVariable("ARERAV_NFCE_CA");
    QFile arquivo(qEnvironmentVariable("ARERAV_NFCE_PFX"));
    if (!arquivo.open(QIODevice::ReadOnly)) return 1;
    auto cliente = std::make_shared<TClienteSefaz>(cc, TCertificadoA1::DeBytes(arquivo.readAll(), "pfx"));
    // 'O' is the state GravarNota stored for the note.
    const TEnvioPainelNFCe r = TTransmissaoPainelNFCe(dados, cliente, nullptr).Transmitir(801, QStringLiteral("O"));
    // The outcome travels as the number of its enum value. Parent and child are the same
    // executable, so the numbering agrees.
    std::printf("PAINEL %d\n", static_cast<int>(r.desfecho));
    std::fflush(stdout);
    return 0;
}
}  // namespace

// The panel's F5 on one terminal and the queue on another, at the same note at
// once: the reservation lets one of them send it.
TEST(FilaTransmissaoNFCe, PainelEFilaNaMesmaNotaSoUmEnvia) {
    TServidorFirebird servidor;
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    servidor.Iniciar();
    TConexao con;
    con.Params = p;
    con.Conectar();
    GravarNota(con, 801, 81, 1);
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    TSefazSimulada::TPasso lento;
    lento.cStat = 100;
    sim.Roteirizar(lento);
    QTemporaryDir pasta;
    CertificadosDeTeste::Gravar(pasta.filePath("loja.pfx"), Pfx());
    QProcess terminais[2];
    // Position 0 is the queue and position 1 the panel. The checks at the end read the outputs by
    // these positions.
    const char* rotinas[2] = {"TerminalQueRetransmite", "PainelQueTransmite"};
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ARERAV_NFCE_BANCO"), p.ComoTexto());
        env.insert(QStringLiteral("ARERAV_NFCE_SEFAZ"), sim.Base());
        env.insert(QStringLiteral("ARERAV_NFCE_CA"), sim.ArquivoCA());
        env.insert(QStringLiteral("ARERAV_NFCE_PFX"), pasta.filePath("loja.pfx"));
        env.insert(VariavelDoFilho(), QString::fromLatin1(rotinas[i]));
        terminais[i].setProcessEnvironment(env);
        terminais[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        terminais[i].start(QCoreApplication::applicationFilePath(), {});
    }
    QStringList saidas;
    for (QProcess& t : terminais) {
        ASSERT_TRUE(t.waitForFinished(120000));
        saidas << QString::fromUtf8(t.readAllStandardOutput()).trimmed();
    }
    // The decisive check: the authority saw one submission, whichever side won.
    EXPECT_EQ(sim.Requisicoes().count("enviNFe"), 1) << saidas.join(" | ").toStdString();
    EXPECT_EQ(ValorConfirmado(con, "select SITUACAO from NFCE_MASTER where CODIGO = 801"), "T");
    // Whichever lost the reservation stepped back without sending.
    const bool painelEnviou = saidas[1] == QStringLiteral("PAINEL %1").arg(int(TEnvioPainelNFCe::Autorizada));
    const bool filaEnviou = saidas[0].startsWith("RESULTADO 100 ");
    // Two booleans that differ mean exactly one winner; both sending and neither sending fail
    // alike.
    EXPECT_NE(painelEnviou, filaEnviou) << saidas.join(" | ").toStdString();
    con.Desconectar();
}

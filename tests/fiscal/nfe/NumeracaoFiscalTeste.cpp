// Fiscal numbering over CONTADOR_FISCAL, on a migrated database and, for two
// terminals at once, on a real server on loopback.
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"
#include "support/Filho.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
void Executar(TConexao& c, const QString& sql) {
    TConsulta q(c, sql);
    q.Executar();
}
qint64 Valor(TConexao& c, const QString& sql) {
    TConsulta q(c, sql);
    q.Abrir();
    return q.Campo(0).ComoInt64();
}
void NotaNFe(TConexao& c, int codigo, int numero, const QString& serie, const QString& protocolo = {},
             const QString& chave = {}) {
    TConsulta q(c, "insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, PROTOCOLO, CHAVE) "
                   "values (:C, :N, :S, '55', 1, '1', :P, :K)");
    q.Param("C").ComoInteiro(codigo);
    q.Param("N").ComoInteiro(numero);
    q.Param("S").ComoTexto(serie);
    if (protocolo.isEmpty()) q.Param("P").Nulo(); else q.Param("P").ComoTexto(protocolo);
    if (chave.isEmpty()) q.Param("K").Nulo(); else q.Param("K").ComoTexto(chave);
    q.Executar();
}

class Numeracao : public ::testing::Test {
protected:
    void TearDown() override { TNumeracaoFiscal::DefinirConsultaDeChave({}); }
    TBancoMigrado banco;
    std::unique_ptr<TConexao> con = banco.Conectar();
    TNumeracaoFiscal num{*con};
};
}  // namespace

TEST_F(Numeracao, SerieNovaComecaDepoisDaMaiorNotaGuardada) {
    NotaNFe(*con, 1, 57, "7");
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "7", 0, false), 58);
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "7", 0, false), 59);
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "8", 0, false), 1);
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "7", 0, true), 1);   // forced restart at 0 -> 1
    EXPECT_EQ(Valor(*con, "select NUMERO_INICIAL from CONTADOR_FISCAL where MODELO = '55' and SERIE = '7'"), 1);
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "7", 0, false), 2);
}

TEST_F(Numeracao, ModeloNaoSuportado) {
    try {
        num.ProximoNumeroFiscal("59", 1, "1", 0, false);
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "ProximoNumeroFiscal: modelo 59 nao suportado (apenas 55, 65 e RPS).");
    }
    EXPECT_FALSE(num.DevolverNumeroFiscalSemNota("59", 1, "1", 1));
}

TEST_F(Numeracao, DevolveSoOTopoDaSerie) {
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "3", 0, false), 1);
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "3", 0, false), 2);
    EXPECT_FALSE(num.DevolverNumeroFiscalSemNota("55", 1, "3", 1));   // the counter moved on to 2
    EXPECT_TRUE(num.DevolverNumeroFiscalSemNota("55", 1, "3", 2));
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "3", 0, false), 2);
}

TEST_F(Numeracao, NotaComProtocoloOuQueASefazPodeConhecerFica) {
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "4", 0, false), 1);
    NotaNFe(*con, 10, 1, "4", "135260000000001");
    EXPECT_FALSE(num.DevolverNumeroFiscal("55", 1, "4", 1, 10));
    Executar(*con, "update NFE_MASTER set PROTOCOLO = null, CHAVE = '35261211222333000181550040000000011000000010' "
                   "where CODIGO = 10");
    // Sent without an answer: no key query installed, the note stays.
    EXPECT_FALSE(num.DevolverNumeroFiscal("55", 1, "4", 1, 10));
    TNumeracaoFiscal::DefinirConsultaDeChave([](const QString&, const QString&) { return TSituacaoChave::Conhecida; });
    EXPECT_FALSE(num.DevolverNumeroFiscal("55", 1, "4", 1, 10));
    EXPECT_EQ(Valor(*con, "select count(*) from NFE_MASTER where CODIGO = 10"), 1);
    TNumeracaoFiscal::DefinirConsultaDeChave([](const QString&, const QString&) { return TSituacaoChave::Desconhecida; });
    EXPECT_TRUE(num.DevolverNumeroFiscal("55", 1, "4", 1, 10));
    EXPECT_EQ(Valor(*con, "select count(*) from NFE_MASTER where CODIGO = 10"), 0);
    EXPECT_EQ(Valor(*con, "select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = '55' and SERIE = '4'"), 0);
}

TEST_F(Numeracao, SerieDeOutroComputadorEhRecusadaComOTextoDaRegra) {
    Executar(*con, "insert into SYNC_NO (NO_ID, COMPUTADOR) values ('NO-9', 'CAIXA-9')");
    Executar(*con, "insert into SYNC_SERIE_DONO (FKEMPRESA, MODELO, SERIE, NO_ID) values (1, '65', '1', 'NO-9')");
    try {
        num.ProximoNumeroFiscal("65", 1, "001", 0, false);
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "A série 1 da NFC-e é do computador CAIXA-9, que emite sozinho quando o servidor cai, "
                                "e por isso só ele numera nela. Escolha outra série para este computador na Central de "
                                "Configurações, em Este computador.");
    }
    EXPECT_EQ(Valor(*con, "select count(*) from CONTADOR_FISCAL where MODELO = '65' and SERIE = '001'"), 0);
}

// The other terminal, run as a child process by the test below.
FILHO_DE_TESTE(OutroTerminalFiscal) {
    const QString params = qEnvironmentVariable("ARERAV_NUMERACAO_BANCO");
    TConexao con;
    con.Params = TParametrosConexao::DeTexto(params);
    con.Conectar();
    TNumeracaoFiscal num(con);
    std::printf("PRONTO\n");
    std::fflush(stdout);
    for (int i = 0; i < 20; ++i) std::printf("NUMERO %d\n", num.ProximoNumeroFiscal("55", 1, "9", 0, false));
    std::fflush(stdout);
    return 0;
}

TEST(NumeracaoDoisTerminais, NuncaOMesmoNumero) {
    TServidorFirebird servidor;
    const QString loja = servidor.Pasta() + "/loja.fdb";
    ASSERT_TRUE(QFile::copy(TBancoMigrado::Modelo(), loja));
    QFile(loja).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const TParametrosConexao p = servidor.ParametrosDe(loja);
    TConexao con;
    con.Params = p;
    con.Conectar();
    NotaNFe(con, 1, 57, "9");   // notes stored up to 57, no counter row yet

    QProcess outro;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ARERAV_NUMERACAO_BANCO", p.ComoTexto());
    env.insert(VariavelDoFilho(), "OutroTerminalFiscal");
    outro.setProcessEnvironment(env);
    outro.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(outro.waitForStarted());
    // Both start numbering the new series at the same moment.
    QString saida;
    while (!saida.contains("PRONTO") && outro.waitForReadyRead(60000)) saida += QString::fromUtf8(outro.readAllStandardOutput());
    TNumeracaoFiscal num(con);
    QList<int> meus;
    for (int i = 0; i < 20; ++i) meus << num.ProximoNumeroFiscal("55", 1, "9", 0, false);
    ASSERT_TRUE(outro.waitForFinished(120000));
    QList<int> todos = meus;
    saida += QString::fromUtf8(outro.readAllStandardOutput());
    for (const QString& l : saida.split('\n'))
        if (l.startsWith("NUMERO ")) todos << l.mid(7).toInt();
    ASSERT_EQ(todos.size(), 40) << QString::fromUtf8(outro.readAllStandardError()).toStdString();
    const QSet<int> unicos(todos.begin(), todos.end());
    EXPECT_EQ(unicos.size(), 40);
    for (int n = 58; n <= 97; ++n) EXPECT_TRUE(unicos.contains(n)) << n;
}

// The NF-e program killed between the counter's move and the note's first
// save, run as a child process by the test below: it takes the number as the
// editor's first save does and dies before writing the note.
FILHO_DE_TESTE(NFeMortaAntesDaNota) {
    TConexao con;
    con.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_NUMERACAO_BANCO"));
    con.Conectar();
    TNumeracaoFiscal num(con);
    std::printf("NUMERO %d\n", num.ProximoNumeroFiscal("55", 1, "7", 0, false));
    std::fflush(stdout);
    std::raise(SIGKILL);
    return 0;
}

// After the restart the number is pending for voiding with its record and
// log line, once; the next note takes the next number, and a number a saved
// note holds or the counter got back leaves no reservation behind.
class NumeracaoNaQueda : public TesteComPasta {};

TEST_F(NumeracaoNaQueda, NumeroDaNotaQueNaoChegouASerGravadaFicaPendenteDeInutilizacao) {
    TBancoMigrado banco;
    auto con = banco.Conectar();
    NotaNFe(*con, 1, 10, "7");
    QProcess morta;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ARERAV_NUMERACAO_BANCO", banco.Parametros().ComoTexto());
    env.insert(VariavelDoFilho(), "NFeMortaAntesDaNota");
    morta.setProcessEnvironment(env);
    morta.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(morta.waitForFinished(60000));
    ASSERT_EQ(morta.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(QString::fromUtf8(morta.readAllStandardOutput()).contains("NUMERO 11"));
    EXPECT_EQ(Valor(*con, "select count(*) from NFE_MASTER where NUMERO = 11"), 0);
    EXPECT_EQ(Valor(*con, "select count(*) from NFE_NUMERO_RESERVADO where NUMERO = 11 and SITUACAO = 'R'"), 1);

    TNumeracaoFiscal num(*con);
    EXPECT_EQ(num.ConferirNumerosReservados(), 1);
    EXPECT_EQ(num.ConferirNumerosReservados(), 0);
    EXPECT_EQ(Valor(*con, "select count(*) from NFE_NUMERO_RESERVADO where NUMERO = 11 and SITUACAO = 'P'"), 1);
    const QStringList log = LinhasDoLog("Fiscal");
    EXPECT_EQ(log.filter("numero de NF-e consumido sem virar nota").size(), 1) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter("numero 11 serie 7 empresa 1 - a gravacao anterior falhou depois de o contador andar; "
                         "pendente de inutilizacao na Sefaz").size(), 1);

    // The next note: number 12, saved; its reservation goes at the next check.
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "7", 0, false), 12);
    NotaNFe(*con, 2, 12, "7");
    // A number given back to the counter is no longer reserved.
    EXPECT_EQ(num.ProximoNumeroFiscal("55", 1, "7", 0, false), 13);
    EXPECT_TRUE(num.DevolverNumeroFiscalSemNota("55", 1, "7", 13));
    EXPECT_EQ(num.ConferirNumerosReservados(), 0);
    TConsulta q(*con, "select list(NUMERO || SITUACAO) from NFE_NUMERO_RESERVADO");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto(), "11P");
}

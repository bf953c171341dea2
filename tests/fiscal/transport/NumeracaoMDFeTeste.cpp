// Numbering of the MDF-e: the new manifest's defaults, the next number past
// the series' manifests and the numbers kept pending, the hand-edited
// number already used; on a real server on loopback, two computers at once
// and a program killed between the counter and the row.
#include "fiscal/transport/NumeroPendenteDFe.h"
#include "fiscal/transport/mdfe/NumeracaoMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "support/Banco.h"
#include "support/BancoMigrado.h"
#include "support/Filho.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// Checks TNumeracaoMDFe through the numbers it returns and the rows it leaves in MDFE_MASTER. The
// fixture tests run on a migrated database, while the two-computer tests copy the model database
// to a local Firebird server and start this same executable again as a child process. An
// environment variable names the routine the child runs, and another carries the connection.
// Parent and child meet through marker lines on the child's standard output, so the parent sets
// the series before starting the child and waits for the marker before it competes or kills.
void Executar(TConexao& c, const QString& sql) { TConsulta(c, sql).Executar(); }
// Gives the first column of the first row as trimmed text. No row and a null both come back as an
// empty string, so a test cannot tell them apart here.
QString Valor(TConexao& c, const QString& sql) {
    TConsulta q(c, sql);
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto().trimmed();
}
// The "matching" clause updates a row that already exists, so this works whether or not the
// database came with company 1. The series goes into the SQL unquoted and must be a number.
void Parametros(TConexao& c, const char* serie) {
    Executar(c, "update or insert into EMPRESA (CODIGO, CNPJ, RAZAO, UF) values (1, '11222333000181', 'TRANSPORTES TESTE LTDA', 'RS') "
                "matching (CODIGO)");
    Executar(c, QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, MDFE_SERIE) values (1, %1) matching (EMPRESA)")
                    .arg(QLatin1String(serie)));
}
// Inserts the row directly, past TNumeracaoMDFe, so a test can set up used numbers that its
// counter did not hand out.
void Manifesto(TConexao& c, int codigo, int serie, int numero) {
    Executar(c, QStringLiteral("insert into MDFE_MASTER (CODIGO, FK_EMPRESA, SERIE, NUMERO_MDFE, SITUACAO, FK_TRANSPORTADOR, UF_FIM, "
                               "ID_MUNICIPIO, QTD_CTE, VALOR_CARGA) values (%1, 1, %2, %3, 'T', 0, 'RS', '0', 1, 0)")
                    .arg(codigo).arg(serie).arg(numero));
}

class NumeracaoMDFe : public ::testing::Test {
protected:
    void SetUp() override { Parametros(*con, "1"); }
    TBancoMigrado banco;
    // Declared after banco because its initialiser uses it; destruction runs in reverse, so the
    // connection closes before the database goes.
    std::unique_ptr<TConexao> con = banco.Conectar();
};
}  // namespace

TEST_F(NumeracaoMDFe, NovoComecaAbertoComOsPadroesENumeroSeguinte) {
    for (int n = 1; n <= 7; ++n) Manifesto(*con, 100 + n, 1, n);
    const TMDFeNovo m = TNumeracaoMDFe::CriarMDFe(*con, 1, QDate(2026, 12, 28));
    EXPECT_EQ(m.Numero, 8);
    // In SQL one null makes the whole concatenation null, which Valor returns as empty, so a
    // default left unset in a joined column fails the comparison. The trip start is checked for
    // presence alone.
    EXPECT_EQ(Valor(*con, QStringLiteral("select SITUACAO || '|' || SERIE || '|' || TIPO_MDFE || '|' || TIPO || '|' || MODAL || '|' || "
                                         "QTD_CTE || '|' || VALOR_CARGA || '|' || TIPO_CARGA || '|' || UNIDADE_CARGA || '|' || "
                                         "IND_CANAL_VERDE || IND_CARREGA_POSTERIOR || IND_ALTO_DESEMP || '|' || RESP_SEGURO || '|' || "
                                         "ID_MUNICIPIO || '|' || DATA || '|' || iif(DH_INI_VIAGEM is null, 'sem', 'com') "
                                         "from MDFE_MASTER where CODIGO = %1").arg(m.Codigo)),
              "A|1|NFE|NENHUM|1|1|0.00|4|1|NNN|1|0|2026-12-28|com");
}

TEST_F(NumeracaoMDFe, NumeroPendentePulaENumeroEmUsoEmQualquerSerieRecusado) {
    Manifesto(*con, 1, 1, 3);
    Manifesto(*con, 2, 2, 9);
    // The highest number in a series 1 row is 3, so the 13 expected below can come only from the
    // pending 12 plus one.
    ASSERT_TRUE(RegistrarNumeroPendente(*con, TabelaDFe(TDocumentoFiscal::dfMDFe), 1, 1, "1", 3,
                                        "43261211222333000181580010000000031000000037", "<MDFe/>", 12));
    EXPECT_EQ(TNumeracaoMDFe::CriarMDFe(*con, 1, QDate(2026, 12, 28)).Numero, 13);
    try {
        TNumeracaoMDFe::ConferirNumero(*con, 1, 9, 1);   // 9 belongs to series 2
        // Reached when no exception came; it fails the test and returns, so a number wrongly
        // accepted cannot pass unnoticed.
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "Já existe MDFe com esta numeração!");
    }
    EXPECT_NO_THROW(TNumeracaoMDFe::ConferirNumero(*con, 1, 9, 2));   // its own row
    // The limits: zero, a negative, and 1000000000, the first number with ten digits.
    for (int n : {0, -1, 1000000000}) EXPECT_THROW(TNumeracaoMDFe::ConferirNumero(*con, 1, n, 1), Excecao) << n;
}

TEST_F(NumeracaoMDFe, SemSerieRecusadoSemGravarNada) {
    Executar(*con, "update VENDAS_PARAMETROS set MDFE_SERIE = null where EMPRESA = 1");
    EXPECT_THROW(TNumeracaoMDFe::CriarMDFe(*con, 1, QDate(2026, 12, 28)), Excecao);
    EXPECT_EQ(Valor(*con, "select count(*) from MDFE_MASTER"), "0");
}

// ------------------------------------------------------------ two computers

namespace {
TParametrosConexao LojaNoServidor(TServidorFirebird& servidor) {
    const QString loja = servidor.Pasta() + "/loja.fdb";
    if (!QFile::copy(TBancoMigrado::Modelo(), loja)) throw std::runtime_error("copia do banco");
    // QFile::copy also copies the permissions, so a read-only model would give a database the
    // server could not write to.
    QFile(loja).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return servidor.ParametrosDe(loja);
}
void IniciarOutro(QProcess& outro, const TParametrosConexao& p, const QString& rotina) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ARERAV_MDFE_BANCO", p.ComoTexto());
    env.insert(VariavelDoFilho(), rotina);
    outro.setProcessEnvironment(env);
    // Standard error stays apart from the NUMERO lines the parent parses and can be shown when an
    // assertion fails.
    outro.setProcessChannelMode(QProcess::SeparateChannels);
    outro.start(QCoreApplication::applicationFilePath(), {});
}
// Stops at the marker, or when a single wait of 60 seconds brings nothing or the child ends. It
// reports no failure, so the caller checks saida, which also keeps text that arrived along with
// the marker.
QString EsperarLinha(QProcess& outro, const QString& marca, QString& saida) {
    while (!saida.contains(marca) && outro.waitForReadyRead(60000)) saida += QString::fromUtf8(outro.readAllStandardOutput());
    return saida;
}
}  // namespace

FILHO_DE_TESTE(OutroComputadorNumeraMDFe) {
    TConexao con;
    con.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_MDFE_BANCO"));
    con.Conectar();
    std::printf("PRONTO\n");
    // Output to a pipe is buffered, so without the flush the parent would go on waiting for the
    // marker.
    std::fflush(stdout);
    for (int i = 0; i < 15; ++i) std::printf("NUMERO %d\n", TNumeracaoMDFe::CriarMDFe(con, 1, QDate(2026, 12, 28)).Numero);
    std::fflush(stdout);
    return 0;
}

TEST(NumeracaoMDFeDoisComputadores, CadaManifestoDaSerieTemSeuNumero) {
    TServidorFirebird servidor;
    const TParametrosConexao p = LojaNoServidor(servidor);
    TConexao con;
    con.Params = p;
    con.Conectar();
    Parametros(con, "1");
    QProcess outro;
    IniciarOutro(outro, p, "OutroComputadorNumeraMDFe");
    ASSERT_TRUE(outro.waitForStarted());
    QString saida;
    // Waiting until the child has connected makes the two loops of 15 overlap instead of running
    // one after the other.
    EsperarLinha(outro, "PRONTO", saida);
    QList<int> todos;
    for (int i = 0; i < 15; ++i) todos << TNumeracaoMDFe::CriarMDFe(con, 1, QDate(2026, 12, 28)).Numero;
    ASSERT_TRUE(outro.waitForFinished(120000));
    saida += QString::fromUtf8(outro.readAllStandardOutput());
    // The prefix is 7 characters long, so "NUMERO 12" yields 12; PRONTO and the empty last piece
    // are skipped.
    for (const QString& l : saida.split('\n'))
        if (l.startsWith("NUMERO ")) todos << l.mid(7).toInt();
    // The total comes first, so a child that stopped early is told apart from a repeated number,
    // which would give 30 values but fewer distinct ones.
    ASSERT_EQ(todos.size(), 30) << outro.readAllStandardError().toStdString();
    const QSet<int> unicos(todos.begin(), todos.end());
    EXPECT_EQ(unicos.size(), 30);
    for (int n = 1; n <= 30; ++n) EXPECT_TRUE(unicos.contains(n)) << n;
    EXPECT_EQ(Valor(con, "select count(distinct NUMERO_MDFE) || '|' || count(distinct CODIGO) from MDFE_MASTER"), "30|30");
}

FILHO_DE_TESTE(OutroComputadorMorreNaNumeracaoMDFe) {
    TConexao con;
    con.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_MDFE_BANCO"));
    con.Conectar();
    // The hook runs inside CriarMDFe and holds it for 120 seconds, long enough for the parent to
    // kill the process there. It is set in the child alone.
    TNumeracaoMDFe::DefinirAntesDeGravar([] {
        std::printf("SEGURANDO\n");
        std::fflush(stdout);
        QThread::sleep(120);
    });
    TNumeracaoMDFe::CriarMDFe(con, 1, QDate(2026, 12, 28));
    return 0;
}

TEST(NumeracaoMDFeDoisComputadores, ProgramaMortoEntreOContadorEAGravacaoNaoPerdeONumero) {
    TServidorFirebird servidor;
    const TParametrosConexao p = LojaNoServidor(servidor);
    TConexao con;
    con.Params = p;
    con.Conectar();
    Parametros(con, "1");
    EXPECT_EQ(TNumeracaoMDFe::CriarMDFe(con, 1, QDate(2026, 12, 28)).Numero, 1);
    QProcess outro;
    IniciarOutro(outro, p, "OutroComputadorMorreNaNumeracaoMDFe");
    ASSERT_TRUE(outro.waitForStarted());
    QString saida;
    EsperarLinha(outro, "SEGURANDO", saida);
    // Without the marker the kill might land before the numbering began, and the test would prove
    // nothing.
    ASSERT_TRUE(saida.contains("SEGURANDO")) << outro.readAllStandardError().toStdString();
    outro.kill();
    ASSERT_TRUE(outro.waitForFinished(30000));
    // Number 1 was taken before the child started, so getting 2 and not 3 shows the dead program
    // used up no number.
    EXPECT_EQ(TNumeracaoMDFe::CriarMDFe(con, 1, QDate(2026, 12, 28)).Numero, 2);
    EXPECT_EQ(Valor(con, "select list(NUMERO_MDFE, ',') from (select NUMERO_MDFE from MDFE_MASTER order by NUMERO_MDFE)"), "1,2");
}

// Numbering of the road CT-e and the numbers kept pending after a send
// without an answer: on a migrated database and, for two computers at once
// and a program killed mid-way, on a real server on loopback.
#include "fiscal/transport/EditorCTe.h"
#include "fiscal/transport/NumeracaoCTe.h"
#include "fiscal/transport/NumeroPendenteDFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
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
const TTabelaDFe& CTe() { return TabelaDFe(TDocumentoFiscal::dfCTe); }
const TTabelaDFe& MDFe() { return TabelaDFe(TDocumentoFiscal::dfMDFe); }
// A well-formed 44-digit key of model 57, series 1, number 45, the number most tests here leave
// pending.
const QString kChave = QStringLiteral("43261211222333000181570010000000451000000455");

void Executar(TConexao& c, const QString& sql) { TConsulta(c, sql).Executar(); }
QString Valor(TConexao& c, const QString& sql) {
    TConsulta q(c, sql);
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto().trimmed();
}
// Writes the row directly, without touching the series counter, as a document that got its number
// some other way. The old key and XML are there so that a test can see them cleared.
void CTeGuardado(TConexao& c, int codigo, int numero, int serie = 1, int empresa = 1) {
    TConsulta q(c, "insert into CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, MODELO, SERIE, SITUACAO, CHAVE, XML) "
                   "values (:C, :E, :N, 57, :S, 'A', 'CHAVE VELHA', '<CTe/>')");
    q.Param("C").ComoInteiro(codigo);
    q.Param("E").ComoInteiro(empresa);
    q.Param("N").ComoInteiro(numero);
    q.Param("S").ComoInteiro(serie);
    q.Executar();
}
// Puts a pending row in the table without going through RegistrarNumeroPendente, so no document
// needs to exist. The modelo is "57" for CT-e and "58" for MDF-e; all rows share the same key,
// whatever their number.
void Pendente(TConexao& c, const QString& modelo, int numero, const QString& situacao = "P", int empresa = 1,
              const QString& serie = "1") {
    TConsulta q(c, "insert into DFE_NUMERO_PENDENTE (CODIGO, MODELO, FKEMPRESA, SERIE, NUMERO, CHAVE, DATAHORA, SITUACAO) "
                   "values (GEN_ID(GEN_DFE_NUMERO_PENDENTE, 1), :M, :E, :S, :N, :K, LOCALTIMESTAMP, :SIT)");
    q.Param("M").ComoTexto(modelo);
    q.Param("E").ComoInteiro(empresa);
    q.Param("S").ComoTexto(serie);
    q.Param("N").ComoInteiro(numero);
    q.Param("K").ComoTexto(kChave);
    q.Param("SIT").ComoTexto(situacao);
    q.Executar();
}
// A null serie becomes SQL null, while a blank one is stored as text, so both kinds of missing
// series can be set up. Calling it again replaces the company's row.
void ParametrosCTe(TConexao& c, const QString& serie, const QString& numeroInicial) {
    TConsulta q(c, "update or insert into VENDAS_PARAMETROS (EMPRESA, CTE_SERIE, CTE_NUMERO) values (1, :S, :N) matching (EMPRESA)");
    if (serie.isNull()) q.Param("S").Nulo(); else q.Param("S").ComoTexto(serie);
    if (numeroInicial.isEmpty()) q.Param("N").Nulo(); else q.Param("N").ComoInteiro(numeroInicial.toInt());
    q.Executar();
}

// A fresh migrated database per test, so counters and pending rows start empty. The connection is
// declared last and therefore closes first.
class NumeroPendente : public ::testing::Test {
protected:
    TBancoMigrado banco;
    std::unique_ptr<TConexao> con = banco.Conectar();
};
}  // namespace

TEST_F(NumeroPendente, ProximoNumeroLivrePassaDoMaiorDocumentoEDoMaiorPendente) {
    EXPECT_EQ(ProximoNumeroLivre(*con, CTe(), 1, "1"), 1);   // nothing yet
    CTeGuardado(*con, 1, 41);
    Pendente(*con, "57", 45);
    // The higher of document 41 and pending 45 decides: 45 + 1 = 46.
    EXPECT_EQ(ProximoNumeroLivre(*con, CTe(), 1, "1"), 46);
    EXPECT_EQ(ProximoNumeroLivre(*con, CTe(), 1, "01"), 46);   // "01" is series 1
    EXPECT_EQ(ProximoNumeroLivre(*con, CTe(), 2, "1"), 1);    // another company
    EXPECT_EQ(ProximoNumeroLivre(*con, CTe(), 1, "2"), 1);    // another series
    // An MDF-e number pending in the same series does not count for the CT-e.
    Pendente(*con, "58", 90);
    EXPECT_EQ(ProximoNumeroLivre(*con, CTe(), 1, "1"), 46);
    // The document of the pending number deleted: the number is still never given.
    Executar(*con, "delete from CTE_MASTER");
    EXPECT_EQ(ProximoNumeroLivre(*con, CTe(), 1, "1"), 46);
    EXPECT_EQ(ProximoNumeroLivre(*con, MDFe(), 1, "1"), 91);
}

TEST_F(NumeroPendente, RegistrarRecusaDadosInsuficientesSemGravarNada) {
    CTeGuardado(*con, 7, 45);
    // One fault per row, against document 7 with number 45: keys of 43 and 45 characters, a new
    // number equal to the old, then a zero document, old number and new number. The last row
    // passes the argument checks and fails at the document itself.
    struct Caso { int documento, antigo, novo; QString chave; } casos[] = {
        {7, 45, 46, kChave.left(43)},
        {7, 45, 46, kChave + "1"},
        {7, 45, 45, kChave},
        {0, 45, 46, kChave},
        {7, 0, 46, kChave},
        {7, 45, 0, kChave},
        {999, 45, 46, kChave},   // no such document: the insertion is rolled back
    };
    for (const Caso& k : casos) {
        EXPECT_FALSE(RegistrarNumeroPendente(*con, CTe(), k.documento, 1, "1", k.antigo, k.chave, "<CTe/>", k.novo))
            << k.documento << " " << k.chave.size();
    }
    EXPECT_EQ(Valor(*con, "select count(*) from DFE_NUMERO_PENDENTE"), "0");
    // The document must also keep its 45, since storing the pending row and renumbering succeed or
    // fail together.
    EXPECT_EQ(Valor(*con, "select NUMERO from CTE_MASTER where CODIGO = 7"), "45");
}

TEST_F(NumeroPendente, RegistrarGuardaONumeroVelhoEMudaODocumento) {
    CTeGuardado(*con, 7, 45);
    // The key is passed with blanks around it and expected without them below.
    ASSERT_TRUE(RegistrarNumeroPendente(*con, CTe(), 7, 1, "1", 45, " " + kChave + " ", "<CTe>velho</CTe>", 46));
    // In SQL a null in a concatenation makes the whole result null, so this comparison also shows
    // that none of these columns was left empty.
    EXPECT_EQ(Valor(*con, "select MODELO || '|' || SERIE || '|' || NUMERO || '|' || CHAVE || '|' || SITUACAO || '|' || "
                          "FK_DOCUMENTO || '|' || TENTATIVAS from DFE_NUMERO_PENDENTE"),
              "57|1|45|" + kChave + "|P|7|0");
    // Key and XML belong to number 45, so the renumbered document must lose both; the "-" marks
    // stand for null.
    EXPECT_EQ(Valor(*con, "select NUMERO || '|' || coalesce(CHAVE, '-') || '|' || coalesce(XML, '-') from CTE_MASTER "
                          "where CODIGO = 7"), "46|-|-");
    EXPECT_EQ(ContarPendentes(*con, CTe(), "P", 1), 1);
    const auto lista = ListarPendentes(*con, CTe());
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].Numero, 45);
    EXPECT_EQ(lista[0].Xml, "<CTe>velho</CTe>");
    EXPECT_EQ(lista[0].FkDocumento, 7);
    EXPECT_TRUE(ListarPendentes(*con, MDFe()).empty());
}

TEST_F(NumeroPendente, DesfechoSoMudaUmaLinhaAindaPendente) {
    Pendente(*con, "57", 10);
    // The table holds a single row at this point, so no filter is needed.
    const int codigo = Valor(*con, "select CODIGO from DFE_NUMERO_PENDENTE").toInt();
    // An attempt without outcome stays P, one attempt more.
    EXPECT_TRUE(MarcarDesfechoPendente(*con, CTe(), codigo, "P", "Consulta sem desfecho", true, {}, {}));
    // One attempt counted and, shown by "-", no resolution time, because the row is still P.
    EXPECT_EQ(Valor(*con, "select TENTATIVAS || coalesce(RESOLVIDO_EM, '-') from DFE_NUMERO_PENDENTE"), "1-");
    EXPECT_TRUE(MarcarDesfechoPendente(*con, CTe(), codigo, "C", QString(600, 'x'), true, "<cteProc/>", "<procEvento/>"));
    // Read the expected text as C, 2 attempts, 500 characters, then both XMLs: the 600-character
    // reason is cut to 500 instead of making the update fail.
    EXPECT_EQ(Valor(*con, "select SITUACAO || TENTATIVAS || char_length(MOTIVO) || XML || XML_EVENTO from DFE_NUMERO_PENDENTE"),
              "C2500<cteProc/><procEvento/>");
    EXPECT_FALSE(Valor(*con, "select RESOLVIDO_EM from DFE_NUMERO_PENDENTE").isEmpty());
    // Once C, nothing changes it again.
    EXPECT_FALSE(MarcarDesfechoPendente(*con, CTe(), codigo, "N", "outra", true, "<outro/>", {}));
    EXPECT_EQ(Valor(*con, "select SITUACAO || TENTATIVAS || XML from DFE_NUMERO_PENDENTE"), "C2<cteProc/>");
}

TEST_F(NumeroPendente, ContarPorEmpresaOuTodas) {
    Pendente(*con, "57", 1, "P", 1);
    Pendente(*con, "57", 2, "P", 2);
    Pendente(*con, "57", 3, "X", 1);
    Pendente(*con, "58", 4, "P", 1);
    EXPECT_EQ(ContarPendentes(*con, CTe(), "P", 1), 1);
    // Company 0 counts the rows of all companies, here numbers 1 and 2; the -1 used next works the
    // same way. Situation and model still filter.
    EXPECT_EQ(ContarPendentes(*con, CTe(), "P", 0), 2);
    EXPECT_EQ(ContarPendentes(*con, CTe(), "X", -1), 1);
    EXPECT_EQ(ContarPendentes(*con, MDFe(), "P", 0), 1);
}

TEST_F(NumeroPendente, CTeNovoNuncaRecebeNumeroUsadoOuPendente) {
    ParametrosCTe(*con, "1", "500");
    // A series without CT-e starts at the parameters' number.
    TCTeNovo a = TNumeracaoCTe::CriarCTe(*con, 1, QDate(2026, 12, 28));
    EXPECT_EQ(a.Numero, 500);
    // The columns are joined without separators, so the expected text depends on their order and
    // on each column's scale. A null in any of them would make the whole value null.
    EXPECT_EQ(Valor(*con, QStringLiteral("select SITUACAO || MODELO || TIPO || DOCUMENTO || TOMADOR || trim(METRAGEM) || "
                                         "FINALIDADE || QTD || VALOR_SERVICO || DATA from CTE_MASTER where CODIGO = %1")
                              .arg(a.Codigo)),
              "A57CTEN0001.0000.002026-12-28");
    // A number pending above it is stepped over.
    Pendente(*con, "57", 510);
    EXPECT_EQ(TNumeracaoCTe::CriarCTe(*con, 1, QDate(2026, 12, 28)).Numero, 511);
    // A CT-e written above the counter by another way is stepped over too.
    CTeGuardado(*con, 90000, 600);
    EXPECT_EQ(TNumeracaoCTe::CriarCTe(*con, 1, QDate(2026, 12, 28)).Numero, 601);
    // The counter never goes back when the top document is deleted.
    Executar(*con, "delete from CTE_MASTER where NUMERO >= 600");
    // The delete removed 600 and 601, leaving 511 as the highest document and 510 as the highest
    // pending number. The answer is still 602, which can come only from the stored counter.
    EXPECT_EQ(TNumeracaoCTe::CriarCTe(*con, 1, QDate(2026, 12, 28)).Numero, 602);
}

TEST_F(NumeroPendente, CTeNovoSemSerieERecusado) {
    // Null, blank, a letter and a negative number: the series has to be a usable number, not
    // merely present.
    for (const QString serie : {QString(), QStringLiteral(" "), QStringLiteral("A"), QStringLiteral("-1")}) {
        ParametrosCTe(*con, serie, "1");
        try {
            TNumeracaoCTe::CriarCTe(*con, 1, QDate(2026, 12, 28));
            ADD_FAILURE() << serie.toStdString();
        } catch (const Excecao& e) {
            // Compared letter by letter with the text shown to the user, spelling included.
            EXPECT_EQ(e.Mensagem(), "Cadaste o numero de Série do CTe");
        }
    }
    // Four refusals leave no half-made CT-e behind.
    EXPECT_EQ(Valor(*con, "select count(*) from CTE_MASTER"), "0");
}

// ------------------------------------------------------------ two computers

namespace {
// Gives the server its own copy of the migrated model, so the tests can write without altering the
// file other tests start from. QFile::copy also copies permissions, hence the explicit owner write
// access. Call it before any connection is opened.
TParametrosConexao LojaNoServidor(TServidorFirebird& servidor) {
    const QString loja = servidor.Pasta() + "/loja.fdb";
    if (!QFile::copy(TBancoMigrado::Modelo(), loja)) throw std::runtime_error("copia do banco");
    QFile(loja).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return servidor.ParametrosDe(loja);
}

// Runs this same test executable as a second process. One environment variable names the
// FILHO_DE_TESTE routine to run and another carries the connection parameters. The environment is
// copied at this moment, so anything else the child needs must be set before the call. Separate
// channels keep error text out of the lines parsed from standard output.
void IniciarOutro(QProcess& outro, const TParametrosConexao& p, const QString& rotina) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ARERAV_CTE_BANCO", p.ComoTexto());
    env.insert(VariavelDoFilho(), rotina);
    outro.setProcessEnvironment(env);
    outro.setProcessChannelMode(QProcess::SeparateChannels);
    outro.start(QCoreApplication::applicationFilePath(), {});
}

// Collects output in saida until marca appears, keeping what was read because it cannot be read
// again; callers append the rest later. It also returns without the mark if the process ends or
// stays silent for 60 seconds, so a caller that depends on the mark must check for it.
QString EsperarLinha(QProcess& outro, const QString& marca, QString& saida) {
    while (!saida.contains(marca) && outro.waitForReadyRead(60000)) saida += QString::fromUtf8(outro.readAllStandardOutput());
    return saida;
}
}  // namespace

FILHO_DE_TESTE(OutroComputadorNumeraCTe) {
    TConexao con;
    con.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CTE_BANCO"));
    con.Conectar();
    std::printf("PRONTO\n");
    // Output to a pipe is held in a buffer, so without the flush the parent would see the mark
    // only when the process ends, and the two would not number at the same time.
    std::fflush(stdout);
    for (int i = 0; i < 15; ++i) std::printf("NUMERO %d\n", TNumeracaoCTe::CriarCTe(con, 1, QDate(2026, 12, 28)).Numero);
    std::fflush(stdout);
    return 0;
}

TEST(NumeracaoCTeDoisComputadores, CadaCTeDaSerieTemSeuNumero) {
    TServidorFirebird servidor;
    const TParametrosConexao p = LojaNoServidor(servidor);
    TConexao con;
    con.Params = p;
    con.Conectar();
    ParametrosCTe(con, "1", "1");
    QProcess outro;
    IniciarOutro(outro, p, "OutroComputadorNumeraCTe");
    ASSERT_TRUE(outro.waitForStarted());
    QString saida;
    // Waiting until the child is connected makes both loops overlap; otherwise one could finish
    // before the other began.
    EsperarLinha(outro, "PRONTO", saida);
    QList<int> todos;
    for (int i = 0; i < 15; ++i) todos << TNumeracaoCTe::CriarCTe(con, 1, QDate(2026, 12, 28)).Numero;
    ASSERT_TRUE(outro.waitForFinished(120000));
    saida += QString::fromUtf8(outro.readAllStandardOutput());
    for (const QString& l : saida.split('\n'))
        if (l.startsWith("NUMERO ")) todos << l.mid(7).toInt();
    // Checked before uniqueness, so a child that died early shows up with its error output instead
    // of as missing numbers.
    ASSERT_EQ(todos.size(), 30) << outro.readAllStandardError().toStdString();
    const QSet<int> unicos(todos.begin(), todos.end());
    EXPECT_EQ(unicos.size(), 30);
    // Thirty distinct values covering 1 to 30 rule out gaps as well as duplicates.
    for (int n = 1; n <= 30; ++n) EXPECT_TRUE(unicos.contains(n)) << n;
    EXPECT_EQ(Valor(con, "select count(distinct NUMERO) || '|' || count(*) from CTE_MASTER"), "30|30");
}

// The other computer takes the series' counter and dies before its CT-e is
// written: its number is neither lost nor given twice.
FILHO_DE_TESTE(OutroComputadorMorreNaNumeracao) {
    TConexao con;
    con.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CTE_BANCO"));
    con.Conectar();
    // The callback runs in the child alone, with the counter taken and nothing written. It sleeps
    // far longer than the parent needs, so the process is killed inside that window.
    TNumeracaoCTe::DefinirAntesDeGravar([] {
        std::printf("SEGURANDO\n");
        std::fflush(stdout);
        QThread::sleep(120);
    });
    TNumeracaoCTe::CriarCTe(con, 1, QDate(2026, 12, 28));
    return 0;
}

TEST(NumeracaoCTeDoisComputadores, ProgramaMortoEntreOContadorEAGravacaoNaoPerdeONumero) {
    TServidorFirebird servidor;
    const TParametrosConexao p = LojaNoServidor(servidor);
    TConexao con;
    con.Params = p;
    con.Conectar();
    ParametrosCTe(con, "1", "1");
    EXPECT_EQ(TNumeracaoCTe::CriarCTe(con, 1, QDate(2026, 12, 28)).Numero, 1);
    QProcess outro;
    IniciarOutro(outro, p, "OutroComputadorMorreNaNumeracao");
    ASSERT_TRUE(outro.waitForStarted());
    QString saida;
    EsperarLinha(outro, "SEGURANDO", saida);
    // Without this mark the kill could come before the counter was taken, and the test would pass
    // without having tested anything.
    ASSERT_TRUE(saida.contains("SEGURANDO")) << outro.readAllStandardError().toStdString();
    outro.kill();
    ASSERT_TRUE(outro.waitForFinished(30000));
    // The child was holding 2. When its connection drops, the server rolls back the open
    // transaction and the counter returns to 1, so 2 is handed out here.
    EXPECT_EQ(TNumeracaoCTe::CriarCTe(con, 1, QDate(2026, 12, 28)).Numero, 2);
    EXPECT_EQ(TNumeracaoCTe::CriarCTe(con, 1, QDate(2026, 12, 28)).Numero, 3);
    EXPECT_EQ(Valor(con, "select list(NUMERO, ',') from (select NUMERO from CTE_MASTER order by NUMERO)"), "1,2,3");
}

// Two computers settle one pending row at once: the first outcome stays.
TEST(NumeracaoCTeDoisComputadores, UmPendenteResolvidoPelosDoisTemUmDesfecho) {
    TServidorFirebird servidor;
    const TParametrosConexao p = LojaNoServidor(servidor);
    TConexao a, b;
    a.Params = b.Params = p;
    a.Conectar();
    b.Conectar();
    Pendente(a, "57", 45);
    const int codigo = Valor(a, "select CODIGO from DFE_NUMERO_PENDENTE").toInt();
    ASSERT_EQ(ListarPendentes(b, CTe()).size(), 1u);   // both see it pending
    EXPECT_TRUE(MarcarDesfechoPendente(a, CTe(), codigo, "C", "cancelado por A", true, {}, {}));
    EXPECT_FALSE(MarcarDesfechoPendente(b, CTe(), codigo, "N", "nao constava (B)", true, {}, {}));
    // B's reason is absent and the attempts stay at 1: the losing call changed no column of the
    // row.
    EXPECT_EQ(Valor(b, "select SITUACAO || '|' || MOTIVO || '|' || TENTATIVAS from DFE_NUMERO_PENDENTE"), "C|cancelado por A|1");
}

// The editor of another computer adds an item to the CT-e this computer is
// writing as transmitted: it waits for that write and is refused, so no item
// enters a CT-e after its XML went out.
FILHO_DE_TESTE(OutroComputadorIncluiItemNoCTe) {
    TConexao con;
    con.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_CTE_BANCO"));
    con.Conectar();
    std::printf("PRONTO\n");
    std::fflush(stdout);
    TItemEditorCTe item;
    item.Numero = 77;
    item.Descricao = QStringLiteral("NOTA QUE CHEGOU TARDE");
    item.Preco = Decimal(1000, 2);
    // Either outcome prints a line, so the parent can tell a refusal from a child that crashed or
    // never got this far.
    try {
        IncluirItemCTe(con, qEnvironmentVariableIntValue("ARERAV_CTE_CODIGO"), item);
        std::printf("INCLUIU\n");
    } catch (const std::exception& e) {
        std::printf("RECUSADO %s\n", MensagemDaExcecao(e).toUtf8().constData());
    }
    std::fflush(stdout);
    return 0;
}

TEST(EditorCTeDoisComputadores, ItemNaoEntraNoCTeQueOutroComputadorGravaComoTransmitido) {
    TServidorFirebird servidor;
    const TParametrosConexao p = LojaNoServidor(servidor);
    TConexao con;
    con.Params = p;
    con.Conectar();
    ParametrosCTe(con, "1", "1");
    TConsulta(con, "update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (5353, 'PRESTACAO DE SERVICO', "
                   "'S', 'S', 'S') matching (CODIGO)").Executar();
    const int codigo = TNumeracaoCTe::CriarCTe(con, 1, QDate(2026, 12, 28)).Codigo;
    TConsulta(con, QStringLiteral("update CTE_MASTER set CFOP = 5353 where CODIGO = %1").arg(codigo)).Executar();
    // The transmission's outcome written, its commit not yet made.
    TConexao transmissao;
    transmissao.Params = p;
    transmissao.Conectar();
    // An explicit transaction on a connection of its own keeps the updated row locked until the
    // Commit further down; the child's write has to wait for it.
    transmissao.Transacao().Iniciar();
    TConsulta(transmissao, QStringLiteral("update CTE_MASTER set SITUACAO = 'T' where CODIGO = %1").arg(codigo)).Executar();
    QProcess outro;
    // Set just for the moment IniciarOutro copies the environment and removed right after, so
    // processes started later do not inherit it.
    qputenv("ARERAV_CTE_CODIGO", QByteArray::number(codigo));
    IniciarOutro(outro, p, "OutroComputadorIncluiItemNoCTe");
    qunsetenv("ARERAV_CTE_CODIGO");
    ASSERT_TRUE(outro.waitForStarted());
    QString saida;
    EsperarLinha(outro, "PRONTO", saida);
    // The other computer's write is under way meanwhile.
    outro.waitForFinished(1500);
    // Comes after the pause of up to 1.5 seconds, which is expected to run out while the child
    // waits on the lock. Committing earlier could let the child find the T already stored, and the
    // wait would go untested.
    transmissao.Transacao().Commit();
    ASSERT_TRUE(outro.waitForFinished(60000));
    saida += QString::fromUtf8(outro.readAllStandardOutput());
    EXPECT_TRUE(saida.contains("RECUSADO ")) << saida.toStdString();
    EXPECT_FALSE(saida.contains("INCLUIU")) << saida.toStdString();
    // The part after the mark is the message a user would read. It must explain the refusal in the
    // program's own words, not pass on the database's English text about the lock.
    for (const char* ingles : {"conflict", "deadlock", "update", "lock"})
        EXPECT_FALSE(saida.section("RECUSADO ", 1).contains(QLatin1String(ingles), Qt::CaseInsensitive)) << saida.toStdString();
    EXPECT_EQ(Valor(con, QStringLiteral("select count(*) from CTE_DETALHE where FK_CTE_MASTER = %1").arg(codigo)), "0");
}

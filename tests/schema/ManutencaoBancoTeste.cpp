/*
 * Exercises the rebuilding of a Firebird database: the texts shown to the user, the diagnosis made
 * beforehand, the compaction itself and the window that drives it. A compaction goes from a
 * TPreVoo through backup, restore into a new file, comparison of the contents and finally the
 * exchange of files. Most cases run on real temporary databases and use RetratoDoConteudo, which
 * gives the rows per table, to compare the contents before and after. The failure cases check that
 * the original file and the open connection survive.
 */
#include "Fixtures.h"

#include "platform/db/MotorFirebird.h"
#include "platform/db/Servicos.h"
#include "platform/base/Relogio.h"
#include "schema/migrations/ManutencaoBanco.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// GoogleTest wants all tests of a suite to share one fixture class, so the cases that need no
// folder sit in the separate ManutencaoTextos suite.
class Manutencao : public TesteComPasta {};

// gbak of the system, run on the embedded engine of our private root.
QString Gbak(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // gbak takes its Firebird root from this variable. The rest of the system environment is kept
    // so that the program is still found on the path.
    env.insert(QStringLiteral("FIREBIRD"), RaizFirebird());
    p.setProcessEnvironment(env);
    // Error output is merged into the returned text, so a failed check can print what gbak
    // complained about.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gbak"), args);
    p.waitForFinished(120000);
    // A non-zero exit code is added as "[saida N]"; callers look for "[saida" to tell failure from
    // success.
    return QString::fromUtf8(p.readAll()) + (p.exitCode() != 0 ? QStringLiteral("[saida %1]").arg(p.exitCode()) : QString());
}

// Two products and one person, hence the "PRODUTO=2;PESSOA=1;" that the tests below expect.
void Povoar(TConexao& c) {
    ExecutarScript(c, "create table PRODUTO (CODIGO integer not null primary key, DESCRICAO varchar(60));"
                      "create table PESSOA (CODIGO integer not null primary key);");
    ExecutarScript(c, "insert into PRODUTO values (1, 'Cafe'); insert into PRODUTO values (2, 'Pao');"
                      "insert into PESSOA values (7);");
}
}

TEST(ManutencaoTextos, ErroDeVersoesDemaisEATabela) {
    const QString erro = "unsuccessful metadata update\nTABLE VENDAS_DETALHE\ntoo many versions";
    EXPECT_TRUE(EhErroDeVersoesDemais(erro));
    EXPECT_EQ(TabelaDoErroDeVersoes(erro), "VENDAS_DETALHE");
    // The table is also found with CRLF line ends, a dash before each line and other capitals in
    // the message.
    EXPECT_EQ(TabelaDoErroDeVersoes("unsuccessful metadata update\r\n-TABLE GASTA\r\n-Too Many Versions"), "GASTA");
    EXPECT_FALSE(EhErroDeVersoesDemais("lock conflict"));
    // A message without a table gives an empty name, which ExplicarLimiteDeVersoes accepts: it
    // then writes "apontada no erro" in place of the name.
    EXPECT_EQ(TabelaDoErroDeVersoes("sem tabela"), "");
    const QString explicacao = ExplicarLimiteDeVersoes("VENDAS_DETALHE");
    EXPECT_TRUE(explicacao.startsWith("O Firebird guarda no máximo 255 versões de estrutura por tabela, e cada alteração de "
                                      "coluna consome uma. A tabela VENDAS_DETALHE chegou ao limite, então ela não aceita "
                                      "mais nenhuma alteração - e é por isso que esta atualização falha e vai continuar "
                                      "falhando a cada abertura.\n\nNão é defeito"));
    EXPECT_TRUE(explicacao.endsWith("feita com o sistema fechado em todos os terminais."));
    EXPECT_TRUE(ExplicarLimiteDeVersoes("").contains("A tabela apontada no erro chegou ao limite, então"));
}

TEST(ManutencaoTextos, ImpedimentosNaOrdem) {
    // One TPreVoo is moved from obstacle to obstacle, each cleared before the next is set: another
    // machine, then other connections, then disk space.
    TPreVoo pre;
    pre.Local = false;
    pre.Servidor = "servidor-loja";
    EXPECT_EQ(ImpedimentoDaCompactacao(pre),
              "Este banco fica em outra máquina (servidor-loja). A compactação troca o arquivo do banco no disco, então "
              "precisa ser feita no próprio servidor - abra o sistema lá e repita por aqui.");
    pre.Local = true;
    pre.Conexoes = 2;
    EXPECT_EQ(ImpedimentoDaCompactacao(pre),
              "Ainda há 2 conexão(ões) ao banco além desta. Feche o sistema em TODOS os terminais antes de compactar - "
              "inclusive PDV e Falador.");
    pre.Conexoes = 0;
    pre.TamanhoMB = 1000;
    // The need is two and a half times the database: 1000 MB asks for 2500, so 2400 is refused and
    // exactly 2500 passes.
    pre.LivreMB = 2400;
    EXPECT_EQ(ImpedimentoDaCompactacao(pre),
              "Espaço em disco insuficiente: o banco tem 1000 MB e há 2400 MB livres. São necessários cerca de 2500 MB, "
              "porque a cópia de segurança e o banco reconstruído convivem com o atual até o fim da operação.");
    pre.LivreMB = 2500;
    EXPECT_TRUE(pre.Pode() && ImpedimentoDaCompactacao(pre).isEmpty());
    // A negative value means the free space could not be measured, and that does not block the
    // compaction.
    pre.LivreMB = -1;
    EXPECT_TRUE(ImpedimentoDaCompactacao(pre).isEmpty());
}

TEST(ManutencaoTextos, ServidorLocalTamanhoETempo) {
    // Blanks around the name are ignored, and the computer's own name counts as local whatever its
    // case: "caixa01" matches "CAIXA01". An empty server is local too.
    for (const char* s : {"", " 127.0.0.1", "localhost", "LOCALHOST", "::1", ".", "caixa01"})
        EXPECT_TRUE(EhServidorLocal(s, "CAIXA01")) << s;
    for (const char* s : {"192.168.0.10", "servidor", "128.0.0.1"}) EXPECT_FALSE(EhServidorLocal(s, "CAIXA01")) << s;
    // 600 MB giving 12 minutes means 50 MB a minute; 30 MB would be under one minute and is still
    // shown as 1.
    EXPECT_EQ(MinutosEstimados(30), 1);
    EXPECT_EQ(MinutosEstimados(600), 12);
    EXPECT_EQ(TextoDeTamanho(-1), "não foi possível medir");
    EXPECT_EQ(TextoDeTamanho(1023), "1023 MB");
    // From 1024 MB on the size is shown in GB with a decimal comma: 1536 / 1024 = 1.5.
    EXPECT_EQ(TextoDeTamanho(1536), "1,5 GB");
}

TEST_F(Manutencao, DiagnosticoDeUmBancoLocalSemOutrasConexoes) {
    TBancoTemporario banco;
    auto con = banco.Conectar();
    const TPreVoo pre = DiagnosticarBanco(*con, "CAIXA01");
    // Canonical paths resolve links, so the comparison is about the file and not about how its
    // path is spelt.
    EXPECT_EQ(QFileInfo(pre.Caminho).canonicalFilePath(), QFileInfo(banco.Arquivo()).canonicalFilePath());
    EXPECT_TRUE(pre.Local);
    // The connection that makes the diagnosis is open but not counted.
    EXPECT_EQ(pre.Conexoes, 0);
    EXPECT_GE(pre.LivreMB, 0);
    EXPECT_TRUE(pre.Pode()) << pre.Impedimento.toStdString();

    // Held in a variable so that the second connection stays open while the next diagnosis counts.
    auto outra = banco.Conectar();
    const TPreVoo comOutra = DiagnosticarBanco(*con, "CAIXA01");
    EXPECT_EQ(comOutra.Conexoes, 1);
    EXPECT_TRUE(comOutra.Impedimento.startsWith("Ainda há 1 conexão(ões)"));
}

TEST_F(Manutencao, CompactaTrocandoOArquivoEGuardandoOAnterior) {
    TBancoTemporario banco;
    auto con = banco.Conectar();
    Povoar(*con);
    const QString antes = RetratoDoConteudo(*con);
    EXPECT_EQ(antes, "PRODUTO=2;PESSOA=1;");
    const TPreVoo pre = DiagnosticarBanco(*con, "CAIXA01");
    ASSERT_TRUE(pre.Pode()) << pre.Impedimento.toStdString();

    QStringList passos;
    QString anterior, erro;
    ASSERT_TRUE(CompactarBanco(*con, pre, [&](const QString& t) { passos << t; }, anterior, erro)) << erro.toStdString();
    // Success leaves the connection closed, because the file beneath it was exchanged. Callers
    // must connect again, as this test does further down.
    EXPECT_FALSE(con->Conectado());
    EXPECT_TRUE(passos.contains("Conferência bateu: o banco reconstruído tem o mesmo conteúdo."));

    const QFileInfo fi(pre.Caminho);
    const QString n = fi.completeBaseName();
    QDir pasta(fi.absolutePath());
    // The replaced database stays in the same folder under an "_ANTES_" name, and its full path is
    // handed back in anterior.
    const QStringList antigos = pasta.entryList({n + "_ANTES_*.FDB"}, QDir::Files);
    ASSERT_EQ(antigos.size(), 1);
    EXPECT_EQ(pasta.filePath(antigos[0]), anterior);
    // No "_NOVO_" file may remain: the rebuilt database has taken the place of the original.
    EXPECT_TRUE(pasta.entryList({n + "_NOVO_*"}, QDir::Files).isEmpty());
    const QStringList copias = QDir(pasta.filePath("backup")).entryList({n + "_*.fbk"}, QDir::Files);
    ASSERT_EQ(copias.size(), 1);
    // The stamp is eight digits of date and six of time, as in teste_20260302_080000.fbk.
    EXPECT_TRUE(QRegularExpression("^teste_\\d{8}_\\d{6}\\.fbk$").match(copias[0]).hasMatch()) << copias[0].toStdString();

    // The unchanged parameters still lead to the database, so the rebuilt file now sits at the
    // original path.
    auto reaberto = banco.Conectar();
    EXPECT_EQ(RetratoDoConteudo(*reaberto), antes);

    // The backup is a gbak file: the system's gbak restores it.
    const QString restaurado = pasta.filePath("pelo_gbak.fdb");
    const QString saida = Gbak({"-c", pasta.filePath("backup/" + copias[0]), restaurado, "-user", "SYSDBA"});
    EXPECT_FALSE(saida.contains("[saida")) << saida.toStdString();
    TConexao porGbak;
    porGbak.Params = banco.Parametros();
    porGbak.Params.Definir("Database", restaurado);
    porGbak.Conectar();
    EXPECT_EQ(RetratoDoConteudo(porGbak), antes);
}

TEST_F(Manutencao, RestauraUmaCopiaFeitaPeloGbak) {
    TBancoTemporario banco;
    {
        // The inner block ends this connection before gbak, a separate process, opens the same
        // file.
        auto con = banco.Conectar();
        Povoar(*con);
    }
    const QString fbk = QFileInfo(banco.Arquivo()).absolutePath() + "/pelo_gbak.fbk";
    const QString saida = Gbak({"-b", banco.Arquivo(), fbk, "-user", "SYSDBA"});
    ASSERT_FALSE(saida.contains("[saida")) << saida.toStdString();
    const QString novo = QFileInfo(banco.Arquivo()).absolutePath() + "/novo.fdb";
    QStringList linhas;
    RestoreFirebird(banco.Parametros(), fbk, novo, [&](const QString& l) { linhas << l; });
    EXPECT_FALSE(linhas.isEmpty());
    TConexao c;
    c.Params = banco.Parametros();
    c.Params.Definir("Database", novo);
    c.Conectar();
    EXPECT_EQ(RetratoDoConteudo(c), "PRODUTO=2;PESSOA=1;");
    // Restoring over an existing file is refused: nothing is replaced.
    EXPECT_THROW(RestoreFirebird(banco.Parametros(), fbk, novo), EBancoDeDados);
}

TEST_F(Manutencao, CompactacaoRecusadaNaoTocaEmNada) {
    TBancoTemporario banco;
    auto con = banco.Conectar();
    TPreVoo pre = DiagnosticarBanco(*con, "CAIXA01");
    pre.Conexoes = 1;
    // Impedimento is a stored text: changing Conexoes does not refresh it, so it is computed again
    // by hand.
    pre.Impedimento = ImpedimentoDaCompactacao(pre);
    QString anterior, erro;
    EXPECT_FALSE(CompactarBanco(*con, pre, {}, anterior, erro));
    EXPECT_EQ(erro, pre.Impedimento);
    // A refusal comes before any work: the connection stays open, unlike after a success, and not
    // even the backup folder is created.
    EXPECT_TRUE(con->Conectado());
    EXPECT_FALSE(QDir(QFileInfo(banco.Arquivo()).absolutePath() + "/backup").exists());
}

#include "schema/migrations/Compactacao.h"
#include "core/dialogs/Dialogo.h"

TEST_F(Manutencao, JanelaDeCompactacaoConfirmaRodaEInforma) {
    TBancoTemporario banco;
    auto con = banco.Conectar();
    Povoar(*con);
    QList<TPedidoDialogo> pedidos;
    int resposta = 0;  // "Agora não" first
    // The presenter holds references to pedidos and resposta. Changing resposta later changes the
    // answer without installing it again, and the presenter has to be removed at the end, before
    // those locals go away.
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        pedidos.append(p);
        return TRespostaDialogo{resposta, {}};
    });
    TCompactacao janela(*con, "CAIXA01");
    janela.Rever();
    ASSERT_TRUE(janela.PodeCompactar()) << janela.Pre().Impedimento.toStdString();
    QStringList legendas;
    for (const auto& l : janela.Situacao()) legendas << l.Legenda + "=" + l.Valor;
    // mid(1) leaves the first row out of the comparison; the sizes are built from the window's own
    // diagnosis because they vary with the machine.
    EXPECT_EQ(legendas.mid(1), (QStringList{"Servidor=este computador", "Tamanho=" + TextoDeTamanho(janela.Pre().TamanhoMB),
                                            "Livre no disco=" + TextoDeTamanho(janela.Pre().LivreMB),
                                            "Outros terminais=nenhum — o banco está livre", "Tempo estimado=cerca de 1 minuto(s)"}));
    EXPECT_EQ(janela.Situacao()[1].Tom, TLinhaSituacao::Cor::Verde);

    // Answer 0 is the first button, "Agora não": one question is asked, nothing runs and the
    // connection stays open.
    EXPECT_FALSE(janela.Compactar());
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].titulo, "Compactar o banco");
    EXPECT_EQ(pedidos[0].botoes, (QStringList{"Agora não", "Compactar agora"}));
    EXPECT_TRUE(con->Conectado());

    // Index 1 is "Compactar agora", so this time the work runs and a second dialog reports where
    // the old database went.
    resposta = 1;
    EXPECT_TRUE(janela.Compactar());
    EXPECT_FALSE(janela.PodeCompactar());  // done once: the button stays off
    EXPECT_EQ(pedidos.last().titulo, "Banco compactado");
    EXPECT_EQ(pedidos.last().detalhes.value(0), "O banco anterior ficou guardado em:");
    EXPECT_TRUE(pedidos.last().detalhes.value(1).contains("_ANTES_"));
    EXPECT_EQ(janela.Andamento().last(), "Concluído.");
    DefinirApresentadorDialogo({});
}

TEST(ManutencaoTextos, ExplicacaoPadraoDaJanela) {
    // A given text is returned unchanged; one made of blanks alone is replaced by the standard
    // explanation.
    EXPECT_EQ(TCompactacao::Explicacao("Tabela X no limite"), "Tabela X no limite");
    EXPECT_TRUE(TCompactacao::Explicacao("  ").startsWith("Compactar o banco é uma manutenção de rotina"));
}

TEST_F(Manutencao, ConferenciaQueNaoBateNaoTrocaNada) {
    TBancoTemporario banco;
    auto con = banco.Conectar();
    Povoar(*con);
    const TPreVoo pre = DiagnosticarBanco(*con, "CAIXA01");
    QString anterior, erro;
    // A row written after the first snapshot reaches the backup: the rebuilt
    // database no longer matches what was checked before.
    const bool ok = CompactarBanco(*con, pre, [&](const QString& t) {
        // This progress text arrives after the first snapshot and before the backup reads the
        // tables, which makes it the moment to slip in a row.
        if (t.startsWith("Gerando a cópia de segurança em ")) ExecutarScript(*con, "insert into PRODUTO values (3, 'Leite');");
    }, anterior, erro);
    EXPECT_FALSE(ok);
    EXPECT_EQ(erro, "A conferência não bateu: o banco reconstruído tem conteúdo diferente do atual. NADA foi alterado.\n"
                    "Antes:  PRODUTO=2;PESSOA=1;\nDepois: PRODUTO=3;PESSOA=1;");
    // No file was renamed, so there is no earlier database to point to.
    EXPECT_TRUE(anterior.isEmpty());
    EXPECT_TRUE(con->Conectado());
    QDir pasta(QFileInfo(banco.Arquivo()).absolutePath());
    EXPECT_TRUE(pasta.entryList({"*_ANTES_*"}, QDir::Files).isEmpty());
    // The row written meanwhile stays in the live database; giving up the compaction does not undo
    // it.
    EXPECT_EQ(RetratoDoConteudo(*con), "PRODUTO=3;PESSOA=1;");
}

// Through a real server on loopback the services go over TCP/IP.
TEST_F(Manutencao, CompactaNumServidorLocalPorTcp) {
    TServidorFirebird servidor;
    TConexao con;
    // CriarBanco returns the connection parameters, which are used again below to reach the
    // rebuilt database.
    con.Params = servidor.CriarBanco("loja.fdb");
    con.Conectar();
    Povoar(con);
    const TPreVoo pre = DiagnosticarBanco(con, "CAIXA01");
    ASSERT_TRUE(pre.Pode()) << pre.Impedimento.toStdString();
    QString anterior, erro;
    ASSERT_TRUE(CompactarBanco(con, pre, {}, anterior, erro)) << erro.toStdString();
    EXPECT_TRUE(QFileInfo::exists(anterior));
    TConexao reaberta;
    reaberta.Params = con.Params;
    reaberta.Conectar();
    EXPECT_EQ(RetratoDoConteudo(reaberta), "PRODUTO=2;PESSOA=1;");
}

TEST_F(Manutencao, FalhaNaCopiaDeSegurancaNaoMexeNoBanco) {
    TBancoTemporario banco;
    auto con = banco.Conectar();
    Povoar(*con);
    const TPreVoo pre = DiagnosticarBanco(*con, "CAIXA01");
    // With the clock held at this instant, the compaction computes the same stamp as the line
    // below, so the test knows the file names in advance.
    Relogio::Congelar(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    const TArquivosCompactacao arq = ArquivosDaCompactacao(pre.Caminho, "20260302_080000");
    ASSERT_TRUE(QDir().mkpath(arq.Backup));  // a folder where the backup file should go
    QString anterior, erro;
    EXPECT_FALSE(CompactarBanco(*con, pre, {}, anterior, erro));
    EXPECT_TRUE(erro.startsWith("Falha ao gerar a cópia de segurança: ")) << erro.toStdString();
    EXPECT_TRUE(con->Conectado());
    // The failure stops the sequence at its first file: no restore was started and the current
    // database was not renamed.
    EXPECT_FALSE(QFileInfo::exists(arq.Novo));
    EXPECT_FALSE(QFileInfo::exists(arq.Anterior));
    EXPECT_EQ(RetratoDoConteudo(*con), "PRODUTO=2;PESSOA=1;");

    // The backup service reports its failure too when called directly.
    EXPECT_THROW(BackupFirebird(banco.Parametros(), pre.Caminho, arq.Backup), EBancoDeDados);
}

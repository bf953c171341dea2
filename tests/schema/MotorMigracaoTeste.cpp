#include "Fixtures.h"

#include "core/connection/ConfigConexao.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Transacao.h"
#include "schema/migrations/ManutencaoBanco.h"

#include <QFileInfo>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {
class Motor : public ComBancoDeTeste {};

QString Situacao(TConexao& c, const QString& id) {
    TConsulta q(c, QStringLiteral("SELECT SITUACAO FROM SCHEMA_MIGRACAO WHERE ID = :ID"));
    q.Param(QStringLiteral("ID")).ComoTexto(id);
    q.Abrir();
    return q.Eof() ? QString() : q.Campo(0).ComoTexto();
}

bool RegistroTem(const TfrmExecute& e, const QString& trecho) {
    for (const QString& l : e.Registro())
        if (l.contains(trecho)) return true;
    return false;
}
}

TEST_F(Motor, PrimeiraPassagemCriaODiarioEATravaEAplicaTudo) {
    ASSERT_EQ(Valor(*con, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME starting 'SCHEMA_MIGRACAO'").toInt(), 0);
    int iniciou = -1;
    TObservadorMigracao obs;
    obs.AoIniciar = [&](int total) { iniciou = total; };
    auto e = Passar(LivroDeTeste("livro_basico.sql"), &obs);

    EXPECT_EQ(e->Erros(), 0);
    EXPECT_EQ(e->Avisos(), 0);
    EXPECT_EQ(iniciou, 4);
    EXPECT_EQ(e->AplicadasOk(), 4);
    EXPECT_EQ(Valor(*con, "select count(*) from SCHEMA_MIGRACAO where SITUACAO = 'O' and TENTATIVAS = 1 and ERRO = ''").toInt(), 4);
    EXPECT_EQ(Valor(*con, "select count(*) from SCHEMA_MIGRACAO_LOCK where ID = 1 and DONO starting 'CAIXA01 / '").toInt(), 1);
    EXPECT_EQ(Valor(*con, "select TIPO || ORDEM || CHECKSUM from SCHEMA_MIGRACAO where ID = 'seed_uf'").toString(),
              "R4" + e->Migracoes()[3].Checksum);
    EXPECT_EQ(Valor(*con, "select VERSAO_EXE from SCHEMA_MIGRACAO where ID = 'seed_uf'").toString(), e->VersaoExe());
    EXPECT_EQ(Valor(*con, "select count(*) from UF").toInt(), 2);
    EXPECT_EQ(Valor(*con, "select count(*) from CONFIG").toInt(), 0);
    EXPECT_TRUE(RegistroTem(*e, "INFO - 4 migracao(oes) pendente(s) de 4 no total (livro: True)"));
    EXPECT_TRUE(RegistroTem(*e, "INFO - Migracoes aplicadas: 4 ok, 0 com erro (retentam no proximo login)"));
    EXPECT_TRUE(e->ArquivoDoRegistro().isEmpty());
}

TEST_F(Motor, SegundaPassagemNaoAplicaNemMostraNada) {
    Passar(LivroDeTeste("livro_basico.sql"));
    bool chamou = false;
    TObservadorMigracao obs;
    obs.AoIniciar = [&](int) { chamou = true; };
    obs.AoMensagem = [&](const QString&, const QString&) { chamou = true; };
    obs.AoConcluir = [&](int, int) { chamou = true; };
    auto e = Passar(LivroDeTeste("livro_basico.sql"), &obs);
    EXPECT_FALSE(chamou);
    EXPECT_TRUE(e->Registro().isEmpty());
    EXPECT_TRUE(e->Pendentes().isEmpty());
    EXPECT_EQ(Valor(*con, "select max(TENTATIVAS) from SCHEMA_MIGRACAO").toInt(), 1);
}

// Every start passes over a database that has the journal and the lock: the
// pass must not drop what the connection keeps prepared (each statement of
// the start-up would be prepared again), and a lock row gone missing comes back.
TEST_F(Motor, PassagemSemNadaAFazerMantemOsComandosPreparadosEATrava) {
    Passar(LivroDeTeste("livro_basico.sql"));
    const QString leitura = QStringLiteral("select count(*) from UF");
    Valor(*con, leitura);
    Passar(LivroDeTeste("livro_basico.sql"));
    const qint64 preparados = con->Comandos()->Preparacoes.load();
    EXPECT_EQ(Valor(*con, leitura).toInt(), 2);
    EXPECT_EQ(con->Comandos()->Preparacoes.load(), preparados) << "a passagem esvaziou os comandos preparados";

    ExecutarScript(*con, "delete from SCHEMA_MIGRACAO_LOCK where ID = 1;");
    Passar(LivroDeTeste("livro_basico.sql"));
    EXPECT_EQ(Valor(*con, "select count(*) from SCHEMA_MIGRACAO_LOCK where ID = 1").toInt(), 1);
}

TEST_F(Motor, FalhaNoSegundoDeTresComandosFicaEmErroERetentaDoPrimeiro) {
    ExecutarScript(*con, "create table RODADAS (N integer);");
    const QByteArray livro =
        "--#migracao 20260901_01_tres_passos | Tres passos\r\n"
        "INSERT INTO RODADAS (N) VALUES (1);\r\n"
        "UPDATE TABELA_QUE_FALTA SET X = 1;\r\n"
        "UPDATE RODADAS SET N = N + 10;\r\n"
        "--#migracao 20260901_02_seguinte | Seguinte\r\n"
        "UPDATE CONFIG SET TITULO_SISTEMA = 'x' WHERE 1 = 0;\r\n";
    int erros = -1, avisos = -1;
    QStringList mensagens;
    TObservadorMigracao obs;
    obs.AoConcluir = [&](int e, int a) { erros = e; avisos = a; };
    obs.AoMensagem = [&](const QString& tipo, const QString& texto) { mensagens << tipo + ": " + texto; };
    auto e = Passar(livro, &obs);

    EXPECT_EQ(erros, 1);
    EXPECT_EQ(avisos, 0);
    EXPECT_EQ(Valor(*con, "select count(*) from RODADAS").toInt(), 1);  // the first statement stayed committed
    EXPECT_EQ(Situacao(*con, "20260901_01_tres_passos"), "E");
    EXPECT_EQ(Situacao(*con, "20260901_02_seguinte"), "O");  // a failure does not stop the next ones
    const QString erro = Valor(*con, "select ERRO from SCHEMA_MIGRACAO where ID = '20260901_01_tres_passos'").toString();
    EXPECT_TRUE(erro.startsWith("statement 2 de 3 (Atualizando TABELA_QUE_FALTA): ")) << erro.toStdString();
    EXPECT_TRUE(erro.contains("TABELA_QUE_FALTA"));
    EXPECT_EQ(Valor(*con, "select TENTATIVAS from SCHEMA_MIGRACAO where ID = '20260901_01_tres_passos'").toInt(), 1);
    EXPECT_TRUE(mensagens.contains("ERRO: [20260901_01_tres_passos] " + erro));
    EXPECT_TRUE(std::any_of(mensagens.begin(), mensagens.end(), [](const QString& m) { return m.startsWith("ERRO: SQL Usuario: "); }));
    // The run log is saved because the pass had an error.
    ASSERT_FALSE(e->ArquivoDoRegistro().isEmpty());
    EXPECT_TRUE(QFileInfo(e->ArquivoDoRegistro()).fileName().startsWith("Atualizacao_"));
    EXPECT_EQ(QFileInfo(e->ArquivoDoRegistro()).absolutePath() + "/", PastaDeLogDoDia());
    EXPECT_TRUE(LerTexto(e->ArquivoDoRegistro()).contains("ERRO - [20260901_01_tres_passos]"));

    // The next pass runs the migration again from its first statement.
    Passar(livro);
    EXPECT_EQ(Valor(*con, "select count(*) from RODADAS").toInt(), 2);
    EXPECT_EQ(Valor(*con, "select TENTATIVAS from SCHEMA_MIGRACAO where ID = '20260901_01_tres_passos'").toInt(), 2);
    EXPECT_EQ(Valor(*con, "select TENTATIVAS from SCHEMA_MIGRACAO where ID = '20260901_02_seguinte'").toInt(), 1);

    // Once the cause is gone it applies, counting the attempt and clearing the error.
    ExecutarScript(*con, "create table TABELA_QUE_FALTA (X integer);");
    auto ok = Passar(livro);
    EXPECT_EQ(ok->Erros(), 0);
    EXPECT_EQ(Situacao(*con, "20260901_01_tres_passos"), "O");
    EXPECT_EQ(Valor(*con, "select TENTATIVAS || '|' || ERRO from SCHEMA_MIGRACAO where ID = '20260901_01_tres_passos'").toString(), "3|");
    EXPECT_EQ(Valor(*con, "select sum(N) from RODADAS").toInt(), 3 * 1 + 3 * 10);  // the last statement ran once, at the end
}

TEST_F(Motor, RepetivelVoltaQuandoMudaEUnicaEditadaSoAvisa) {
    const QByteArray v1 = "--#migracao 20260901_01_unica | Unica\r\nUPDATE CONFIG SET TITULO_SISTEMA = 'a' WHERE 1 = 0;\r\n"
                          "--#migracao R:seed_uf | UFs\r\nUPDATE OR INSERT INTO UF_T (SIGLA) VALUES ('SP') MATCHING (SIGLA);\r\n";
    ExecutarScript(*con, "create table UF_T (SIGLA char(2) not null primary key);");
    Passar(v1);
    // Blank lines and trailing blanks change nothing.
    QByteArray v1b = v1;
    v1b.replace("WHERE 1 = 0;\r\n", "WHERE 1 = 0;   \r\n\r\n\r\n");
    int pend = -1;
    EXPECT_FALSE(TfrmExecute::HaPendentes(Ambiente(v1b), pend));
    EXPECT_EQ(pend, 0);

    QByteArray v2 = v1;
    v2.replace("'a'", "'b'");
    v2.replace("VALUES ('SP')", "VALUES ('MG')");
    EXPECT_TRUE(TfrmExecute::HaPendentes(Ambiente(v2), pend));
    EXPECT_EQ(pend, 1);
    const auto estado = TfrmExecute::LevantarEstado(Ambiente(v2));
    ASSERT_EQ(estado.size(), 2);
    EXPECT_EQ(estado[0].Situacao, "APLICADA");
    EXPECT_EQ(estado[1].Situacao, "PENDENTE");
    EXPECT_EQ(estado[1].Tipo, "repetivel");

    auto e = Passar(v2);
    EXPECT_EQ(e->AplicadasOk(), 1);
    EXPECT_EQ(Valor(*con, "select count(*) from UF_T").toInt(), 2);
    EXPECT_EQ(Valor(*con, "select TENTATIVAS from SCHEMA_MIGRACAO where ID = 'seed_uf'").toInt(), 2);
    EXPECT_EQ(Valor(*con, "select TENTATIVAS from SCHEMA_MIGRACAO where ID = '20260901_01_unica'").toInt(), 1);
    const QString editada = "Migracao 20260901_01_unica foi EDITADA depois de aplicada - nao sera reaplicada. "
                            "Correcao deve virar migracao nova.";
    EXPECT_EQ(e->Registro().filter(editada).size(), 1);
    EXPECT_EQ(e->Avisos(), 1);
}

TEST_F(Motor, EstadoListaOrfasNoFimEContaSemCriarNada) {
    const QByteArray livro = LivroDeTeste("livro_basico.sql");
    int pend = -1;
    EXPECT_TRUE(TfrmExecute::HaPendentes(Ambiente(livro), pend));
    EXPECT_EQ(pend, 4);
    EXPECT_EQ(Valor(*con, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME starting 'SCHEMA_MIGRACAO'").toInt(), 0);
    EXPECT_FALSE(TfrmExecute::HaPendentes(Ambiente(QByteArray("\xEF\xBB\xBF")), pend));
    EXPECT_EQ(pend, 0);

    Passar(livro);
    ExecutarScript(*con, "insert into SCHEMA_MIGRACAO (ID, SITUACAO, TENTATIVAS, ERRO) values ('bloco_removido', 'O', 3, '');");
    const auto estado = TfrmExecute::LevantarEstado(Ambiente(livro));
    ASSERT_EQ(estado.size(), 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(estado[i].Ordem, i + 1);
        EXPECT_EQ(estado[i].Situacao, "APLICADA");
    }
    EXPECT_EQ(estado[4].Ordem, 0);
    EXPECT_EQ(estado[4].ID, "bloco_removido");
    EXPECT_EQ(estado[4].Situacao, "ORFA");
    EXPECT_EQ(estado[4].Descricao, "(nao existe mais na fonte)");
    EXPECT_EQ(estado[4].Tentativas, 3);
}

TEST_F(Motor, DataDeAtualizacaoSoDepoisDePassagemSemErro) {
    ExecutarScript(*con, "insert into CONFIG (CODIGO) values (1);");
    Passar("UPDATE FALTA SET X = 1;\r\n");
    EXPECT_TRUE(Valor(*con, "select DATA_ATUALIZACAO from CONFIG").isNull());
    Passar(LivroDeTeste("livro_basico.sql"));
    EXPECT_FALSE(Valor(*con, "select DATA_ATUALIZACAO from CONFIG").isNull());
}

TEST_F(Motor, TabelaNoLimiteDeFormatosPedeCompactacao) {
    ExecutarScript(*con, "create table GASTA (ID integer);");
    for (int i = 0; i < 127; ++i)
        ExecutarScript(*con, QStringLiteral("alter table GASTA add C%1 integer; alter table GASTA drop C%1;").arg(i));
    const auto tabelas = ContarVersoesDeFormato(*con, 200);
    ASSERT_FALSE(tabelas.isEmpty());
    EXPECT_EQ(tabelas[0].Tabela, "GASTA");
    EXPECT_EQ(tabelas[0].Formatos, LimiteVersoesDeFormato);

    auto e = Passar("--#migracao 20260901_01_mais_uma | Mais uma\r\nALTER TABLE GASTA ADD NOVA INTEGER;\r\n");
    const QString erro = Valor(*con, "select ERRO from SCHEMA_MIGRACAO").toString();
    EXPECT_TRUE(erro.startsWith("a tabela GASTA atingiu o limite de 255 alterações de estrutura do Firebird. Compacte o "
                                "banco: Configurações > Comandos > Compactar o Banco. (statement 1 de 1: "))
        << erro.toStdString();
}

TEST_F(Motor, DesisteDaTravaDepoisDeDezMinutos) {
    const QByteArray livro = LivroDeTeste("livro_basico.sql");
    Passar("UPDATE CONFIG SET CODIGO = CODIGO WHERE 1 = 0;\r\n");  // journal and lock in place
    auto outro = banco.Conectar();
    TTransacao tx(*outro);
    tx.Iniciar();
    TConsulta trava(*outro, "UPDATE SCHEMA_MIGRACAO_LOCK SET DONO = 'OUTRO' WHERE ID = 1", &tx);
    trava.Executar();

    Relogio::Congelar(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    QStringList espera;
    TObservadorMigracao obs;
    obs.AoPasso = [&](int passo, int total, const QString& texto) {
        if (passo == 0 && total == 0) {
            espera << texto;
            Relogio::Avancar(301'000);
        }
    };
    QList<int> segundos;
    obs.AoTempo = [&](int s, const QString&) { segundos << s; };
    auto e = Passar(livro, &obs);
    tx.Rollback();
    EXPECT_EQ(segundos, (QList<int>{301, 602}));
    EXPECT_EQ(e->TempoDecorrido(), "Tempo decorrido: 10:02");

    EXPECT_EQ(espera, (QStringList{"Outro terminal esta atualizando o banco. Aguardando... (0 s)",
                                   "Outro terminal esta atualizando o banco. Aguardando... (301 s)"}));
    EXPECT_TRUE(RegistroTem(*e, "INFO - Outro terminal esta atualizando o banco - aguardando"));
    EXPECT_TRUE(RegistroTem(*e, "AVISO - Desisti de esperar apos 10 min: outro terminal segue atualizando o banco. Nada foi "
                                "aplicado aqui - sera tentado no proximo login."));
    EXPECT_EQ(e->AplicadasOk(), 0);
    EXPECT_EQ(Valor(*con, "select count(*) from SCHEMA_MIGRACAO").toInt(), 1);
}

TEST_F(Motor, DoisTerminaisAoMesmoTempoUmAplicaOOutroEsperaENaoAchaNada) {
    const QByteArray livro = LivroDeTeste("livro_basico.sql");
    auto segunda = banco.Conectar();
    std::mutex mx;
    std::condition_variable cv;
    bool bEsperando = false;
    std::unique_ptr<TfrmExecute> b;
    std::thread tb;

    TObservadorMigracao obsB;
    obsB.AoPasso = [&](int passo, int, const QString&) {
        if (passo != 0) return;
        std::lock_guard<std::mutex> g(mx);
        bEsperando = true;
        cv.notify_all();
    };
    TObservadorMigracao obsA;
    obsA.AoPasso = [&](int passo, int, const QString&) {
        if (passo != 1) return;
        // A holds the lock now: start B and let A go on only once B waits for it.
        tb = std::thread([&] { b = Passar(livro, &obsB, segunda.get()); });
        std::unique_lock<std::mutex> g(mx);
        cv.wait(g, [&] { return bEsperando; });
    };
    auto a = Passar(livro, &obsA);
    tb.join();

    EXPECT_EQ(a->AplicadasOk(), 4);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->AplicadasOk(), 0);
    EXPECT_EQ(b->Erros(), 0);
    EXPECT_TRUE(RegistroTem(*b, "INFO - Outro terminal esta atualizando o banco - aguardando"));
    EXPECT_TRUE(RegistroTem(*b, "INFO - O outro terminal ja aplicou tudo - nada a fazer aqui"));
    EXPECT_EQ(Valor(*con, "select max(TENTATIVAS) from SCHEMA_MIGRACAO").toInt(), 1);
    EXPECT_EQ(Valor(*con, "select count(*) from UF").toInt(), 2);
}

TEST_F(Motor, ProgressoPorEtapaESemGanchosOResumoFicaNaJanela) {
    QStringList passos;
    TObservadorMigracao obs;
    obs.AoPasso = [&](int k, int total, const QString& texto) { passos << QStringLiteral("%1/%2 %3").arg(k).arg(total).arg(texto); };
    auto e = Passar(LivroDeTeste("livro_basico.sql"), &obs);
    EXPECT_EQ(passos, (QStringList{"1/4 -- Legacy region: blocks cut at COMMIT lines.", "2/4 Bloco com EXECUTE BLOCK", "3/4 Coluna ATIVO do produto",
                                   "4/4 Unidades da federacao (repetivel)"}));
    EXPECT_EQ(e->Barra(), 100);
    EXPECT_EQ(e->LinhaEtapa(), "Etapa: 4 de 4");

    // No hooks at all (class-level ones empty): the summary texts are the window's.
    auto semGanchos = Passar("--#migracao 20260902_01_falha | Falha\r\nUPDATE FALTA SET X = 1;\r\n");
    EXPECT_EQ(semGanchos->Titulo(), "Atualização concluída com 1 migração(ões) com erro");
    EXPECT_EQ(semGanchos->Operacao(), "Será tentado de novo no próximo login — veja os detalhes");
    ExecutarScript(*con, "create table FALTA (X integer);");
    auto ok = Passar("--#migracao 20260902_01_falha | Falha\r\nUPDATE FALTA SET X = 1;\r\n");
    EXPECT_EQ(ok->Operacao(), "Concluído com sucesso");
}

TEST_F(Motor, BlocoComSetTermSegueDepoisDoErroESqlAvulsoVemNoFim) {
    ExecutarScript(*con, "create table MARCAS (N integer);");
    const QByteArray livro =
        "--#migracao 20260903_01_dois_blocos | Dois blocos\r\n"
        "SET TERM ^ ;\r\n"
        "EXECUTE BLOCK AS BEGIN INSERT INTO NAO_EXISTE VALUES (1); END^\r\n"
        "EXECUTE BLOCK AS BEGIN INSERT INTO MARCAS VALUES (1); END^\r\n"
        "SET TERM ; ^\r\n";
    TAmbienteMigracao amb = Ambiente(livro);
    amb.SqlAvulso = {"--#migracao 20260903_02_avulso | Avulso", "INSERT INTO MARCAS VALUES (2);"};
    TfrmExecute e(amb);
    // Like the script component: the error is kept and the script goes on.
    EXPECT_EQ(Valor(*con, "select list(N) from MARCAS").toString(), "1,2");
    EXPECT_EQ(Situacao(*con, "20260903_01_dois_blocos"), "E");
    EXPECT_TRUE(Valor(*con, "select ERRO from SCHEMA_MIGRACAO where ID = '20260903_01_dois_blocos'")
                    .toString()
                    .startsWith("statement 1 de 1 (Bloco com EXECUTE BLOCK): "));
    EXPECT_EQ(Situacao(*con, "20260903_02_avulso"), "O");
    EXPECT_TRUE(RegistroTem(e, "INFO - Aba Atualiza tem 2 linha(s) de SQL avulso - aplicadas apos as migracoes do recurso"));
}

// The migration lock's own connection follows the configuration in force: the
// password changed on the server and in the configuration during the run
// reaches it, while the program's connection, opened before, goes on.
TEST(TravaDaMigracao, ConexaoDaTravaSegueAConfiguracaoVigente) {
    TServidorFirebird servidor;
    const TParametrosConexao p = servidor.CriarBanco(QStringLiteral("loja.fdb"));
    TConexao con;
    con.Params = p;
    con.Conectar();
    CriarEsquemaBaseSeVazio(con, BaseDeTeste());
    TConsulta(con, QStringLiteral("alter user SYSDBA password 'outra123'")).Executar();
    TConfigConexao vigente;
    vigente.Servidor = p.Valor(QStringLiteral("Server"));
    vigente.Porta = p.Valor(QStringLiteral("Port")).toInt();
    vigente.Banco = p.Valor(QStringLiteral("Database"));
    vigente.Senha = QStringLiteral("outra123");
    DefinirConfigVigente(vigente);
    TAmbienteMigracao amb(con);
    amb.Livro = LivroDeTeste(QStringLiteral("livro_basico.sql"));
    amb.Computador = QStringLiteral("CAIXA01");
    EXPECT_EQ(amb.ParametrosAtuais().Valor(QStringLiteral("Password")), QStringLiteral("outra123"));
    int aplicadas = 0;
    {
        TfrmExecute passagem(amb);
        aplicadas = passagem.AplicadasOk();
        for (const QString& l : passagem.Registro()) EXPECT_FALSE(l.contains(QStringLiteral("password"))) << l.toStdString();
    }
    EsquecerConfigVigente();
    EXPECT_EQ(aplicadas, 4);
    EXPECT_EQ(Valor(con, "select count(*) from SCHEMA_MIGRACAO where SITUACAO = 'O'").toInt(), 4);
}

// The first creation of a new database through the migration pass: a folder
// without space refuses it, a disk that fails stops it at the first error and
// the next pass finishes it, and a repeatable migration whose table is
// missing is not recorded as applied.
#include "Fixtures.h"
#include "schema/migrations/CriacaoInicial.h"
#include "support/BancoMigrado.h"

#include <csignal>
#include <sys/resource.h>

namespace {
int Contar(TConexao& c, const QString& sql) { return Valor(c, sql).toInt(); }

class CriacaoInicial : public TesteComPasta {
protected:
    std::unique_ptr<TfrmExecute> Passar(TConexao& c, QStringList* erros = nullptr) {
        TAmbienteMigracao amb(c);
        amb.CriarBase = true;
        amb.Computador = QStringLiteral("CAIXA01");
        amb.Observador = &m_obs;
        m_obs.AoMensagem = [erros](const QString& tipo, const QString& texto) {
            if (erros && tipo == "ERRO") *erros << texto;
        };
        return std::make_unique<TfrmExecute>(amb);
    }
    TObservadorMigracao m_obs;
};

// Free space is read through the seam; the real reading comes back after.
struct EspacoFalso {
    std::function<qint64(const QString&)> antes = LeitorDeEspacoLivre();
    explicit EspacoFalso(qint64 mb) { LeitorDeEspacoLivre() = [mb](const QString&) { return mb * 1024 * 1024; }; }
    ~EspacoFalso() { LeitorDeEspacoLivre() = antes; }
};
}

TEST_F(CriacaoInicial, PastaSemEspacoRecusaACriacaoComMensagemClara) {
    TBancoTemporario banco;
    auto c = banco.Conectar();
    QStringList erros;
    {
        EspacoFalso pouco(EspacoParaCriarMb - 1);
        auto passagem = Passar(*c, &erros);
        EXPECT_GT(passagem->Erros(), 0);
    }
    ASSERT_FALSE(erros.isEmpty());
    EXPECT_TRUE(erros.join('\n').contains("Não há espaço livre suficiente para criar o banco de dados na pasta"))
        << erros.join('\n').toStdString();
    EXPECT_EQ(EtapaDaCriacao(*c), TEtapaCriacao::Nova);
    EXPECT_EQ(Contar(*c, "select count(*) from SCHEMA_MIGRACAO"), 0) << "nenhuma migracao roda sem a base";
    // With space, the next start creates everything.
    auto passagem = Passar(*c);
    EXPECT_EQ(passagem->Erros(), 0);
    EXPECT_EQ(EtapaDaCriacao(*c), TEtapaCriacao::Concluida);
}

// A disk that fills up: the file may not grow past a limit (the engine gets
// EFBIG, a real input/output error). The pass stops at the first one; with
// room again, the next pass finishes the creation.
TEST_F(CriacaoInicial, DiscoQueFalhaParaNaPrimeiraFalhaEOProximoInicioTermina) {
    TBancoTemporario banco;
    auto c = banco.Conectar();
    const qint64 tamanho = QFileInfo(banco.Arquivo()).size();
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    QStringList erros;
    int errosDaPassagem = 0;
    {
        rlimit limite = antes;
        limite.rlim_cur = static_cast<rlim_t>(tamanho + 6 * 1024 * 1024);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
        auto passagem = Passar(*c, &erros);
        errosDaPassagem = passagem->Erros();
        setrlimit(RLIMIT_FSIZE, &antes);
    }
    std::signal(SIGXFSZ, sinal);
    EXPECT_GT(errosDaPassagem, 0);
    EXPECT_LE(errosDaPassagem, 2) << "seguiu depois da primeira falha do disco:\n" << erros.join('\n').toStdString();
    EXPECT_TRUE(erros.join('\n').contains("I/O error") || erros.join('\n').contains("Falha de leitura ou gravação"))
        << erros.join('\n').toStdString();
    c.reset();
    c = banco.Conectar();
    EXPECT_TRUE(CriacaoPorConcluir(*c));
    auto passagem = Passar(*c);
    EXPECT_EQ(passagem->Erros(), 0);
    EXPECT_EQ(EtapaDaCriacao(*c), TEtapaCriacao::Concluida);
    EXPECT_EQ(Contar(*c, "select count(*) from SCHEMA_MIGRACAO where SITUACAO <> 'O'"), 0);
}

TEST_F(CriacaoInicial, BancoAntigoSemAMarcaNaoRecebeABase) {
    TBancoTemporario banco;
    auto c = banco.Conectar();
    ExecutarScript(*c, "create table PRODUTO (CODIGO integer not null primary key);");
    EXPECT_EQ(EtapaDaCriacao(*c), TEtapaCriacao::Concluida);
    auto passagem = Passar(*c);
    EXPECT_EQ(Contar(*c, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VENDAS_DETALHE'"), 0);
}

// sync_log_gatilhos with no SYNC_LOG: failed (pending at the next pass), and
// once the table is there its triggers are made.
TEST_F(CriacaoInicial, RepetivelSemATabelaQueUsaNaoFicaComoAplicada) {
    TBancoMigrado banco;
    auto c = banco.Conectar();
    ExecutarScript(*c, "set term ^ ;\nexecute block as declare n varchar(31); begin "
                       "for select rdb$trigger_name from rdb$triggers where rdb$trigger_name starting with 'SLG_' into :n do "
                       "execute statement 'drop trigger ' || n; end^\nset term ; ^\n"
                       "drop table SYNC_LOG;"
                       "delete from SCHEMA_MIGRACAO where ID = 'sync_log_gatilhos';");
    {
        TAmbienteMigracao amb(*c);
        amb.Observador = &m_obs;
        TfrmExecute passagem(amb);
        EXPECT_EQ(passagem.ComErro(), 1);
    }
    EXPECT_EQ(Valor(*c, "select SITUACAO from SCHEMA_MIGRACAO where ID = 'sync_log_gatilhos'").toString(), "E");
    ExecutarScript(*c, "create table SYNC_LOG (CODIGO bigint not null primary key, TABELA varchar(31), "
                       "OPERACAO char(1), CHAVE varchar(200), EM timestamp);");
    {
        TAmbienteMigracao amb(*c);
        amb.Observador = &m_obs;
        TfrmExecute passagem(amb);
        EXPECT_EQ(passagem.Erros(), 0);
    }
    EXPECT_EQ(Valor(*c, "select SITUACAO from SCHEMA_MIGRACAO where ID = 'sync_log_gatilhos'").toString(), "O");
    EXPECT_GT(Contar(*c, "select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME starting with 'SLG_'"), 0);
}

// On a new database the statements between two COMMITs of a migration go
// together; ones that need an earlier statement committed, and a migration
// that fails, end exactly as statement by statement.
TEST_F(CriacaoInicial, MigracoesDoBancoNovoTerminamComoComandoAComando) {
    TBancoTemporario banco;
    auto c = banco.Conectar();
    TAmbienteMigracao amb(*c);
    amb.CriarBase = true;
    amb.Base = BaseDeTeste();
    amb.Computador = QStringLiteral("CAIXA01");
    amb.Observador = &m_obs;
    amb.Livro = QByteArrayLiteral(
        "--#migracao 20990101_01_tabela_t | Tabela T\n"
        "CREATE TABLE T (ID INTEGER);\n"
        "ALTER TABLE T ADD C INTEGER;\n"
        "COMMIT;\n"
        "INSERT INTO T (ID, C) VALUES (1, 2);\n"
        "COMMIT;\n"
        "--#migracao 20990101_02_coluna_d | Coluna D preenchida sem COMMIT no meio\n"
        "ALTER TABLE T ADD D INTEGER;\n"
        "UPDATE T SET D = C + 1;\n"
        "COMMIT;\n"
        "--#migracao 20990101_03_falha | Segunda instrucao falha\n"
        "CREATE TABLE U (ID INTEGER);\n"
        "INSERT INTO NAO_EXISTE VALUES (1);\n"
        "COMMIT;\n");
    {
        TfrmExecute passagem(amb);
        EXPECT_EQ(passagem.ComErro(), 1);
    }
    EXPECT_EQ(Valor(*c, "select ID || ':' || C || ':' || D from T").toString(), "1:2:3");
    EXPECT_EQ(Valor(*c, "select list(SITUACAO, '') from (select SITUACAO from SCHEMA_MIGRACAO where ID starting with "
                        "'20990101' order by ID)")
                  .toString(),
              "OOE");
    EXPECT_TRUE(Valor(*c, "select ERRO from SCHEMA_MIGRACAO where ID = '20990101_03_falha'").toString().contains("statement 2 de 2"));
    EXPECT_EQ(Contar(*c, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'U'"), 1)
        << "a instrucao que deu certo fica, como comando a comando";
    EXPECT_EQ(EtapaDaCriacao(*c), TEtapaCriacao::Concluida);
}

// On a new database a migration's journal row goes in the transaction of its
// last statements. A row the journal refuses (here a check that stands for a
// start cut between the two) leaves nothing of the migration behind, and the
// next pass applies it and records it.
TEST_F(CriacaoInicial, MigracaoDoBancoNovoNuncaFicaAplicadaSemSuaLinhaNoLivro) {
    TBancoTemporario banco;
    auto c = banco.Conectar();
    TAmbienteMigracao amb(*c);
    amb.CriarBase = true;
    amb.Base = BaseDeTeste();
    amb.Computador = QStringLiteral("CAIXA01");
    amb.Observador = &m_obs;
    amb.Livro = QByteArrayLiteral(
        "--#migracao 20990101_01_livro_recusa | O livro recusa a linha da 02\n"
        "ALTER TABLE SCHEMA_MIGRACAO ADD CONSTRAINT CK_RECUSA CHECK (ID <> '20990101_02_tabela_v');\n"
        "COMMIT;\n"
        "--#migracao 20990101_02_tabela_v | Tabela V e seu indice\n"
        "CREATE TABLE V (ID INTEGER);\n"
        "COMMIT;\n"
        "CREATE INDEX IX_V ON V (ID);\n"
        "COMMIT;\n"
        "--#migracao 20990101_03_tabela_w | Tabela W\n"
        "CREATE TABLE W (ID INTEGER);\n"
        "COMMIT;\n");
    {
        TfrmExecute passagem(amb);
        EXPECT_EQ(passagem.ComErro(), 1);
    }
    const QString tabelas = "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '%1'";
    EXPECT_EQ(Contar(*c, tabelas.arg("V")), 0) << "a migracao ficou aplicada sem a sua linha no livro";
    EXPECT_EQ(Contar(*c, "select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'IX_V'"), 0);
    EXPECT_EQ(Contar(*c, "select count(*) from SCHEMA_MIGRACAO where ID = '20990101_02_tabela_v'"), 0);
    EXPECT_EQ(Contar(*c, tabelas.arg("W")), 1) << "as migracoes seguintes continuam";

    ExecutarScript(*c, "alter table SCHEMA_MIGRACAO drop constraint CK_RECUSA;");
    {
        TfrmExecute passagem(amb);
        EXPECT_EQ(passagem.ComErro(), 0);
    }
    EXPECT_EQ(Contar(*c, tabelas.arg("V")), 1);
    EXPECT_EQ(Contar(*c, "select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'IX_V'"), 1);
    EXPECT_EQ(Valor(*c, "select list(SITUACAO, '') from (select SITUACAO from SCHEMA_MIGRACAO where ID starting with "
                        "'20990101' order by ID)")
                  .toString(),
              "OOO");
}

TEST(EhDeDados, SeparaLinhasDeEstruturaComComentariosNaFrente) {
    const struct {
        const char* comando;
        bool deDados;
    } casos[] = {
        {"INSERT INTO T VALUES (1);", true},
        {"  update T set C = 1;", true},
        {"-- preenche\n/* varias\nlinhas */\n delete from T;", true},
        {"MERGE INTO T USING U ON T.ID = U.ID WHEN MATCHED THEN UPDATE SET C = 1;", true},
        {"CREATE TABLE INSERTS (ID INTEGER);", false},
        {"-- INSERT INTO T VALUES (1);\nCREATE INDEX IX ON T (ID);", false},
        {"UPDATED_AT_TRIGGER;", false},
        {"ALTER TABLE T ADD C INTEGER;", false},
    };
    for (const auto& caso : casos) EXPECT_EQ(EhDeDados(QString::fromUtf8(caso.comando)), caso.deDados) << caso.comando;
}

// Rows of a new database go to the server many per block, in their order and
// in the caller's transaction: more rows than one block takes, a statement
// that ends in a comment, quotes, and structure between them, which runs on
// its own. A failing row leaves nothing of the transaction.
TEST_F(CriacaoInicial, LinhasEmBlocosNaOrdemENaTransacaoDoChamador) {
    TBancoTemporario banco;
    auto c = banco.Conectar();
    ExecutarScript(*c, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));");
    QStringList comandos;
    for (int i = 1; i <= 150; ++i) comandos << QStringLiteral("INSERT INTO T VALUES (%1, 'linha %1')").arg(i);
    comandos << "UPDATE T SET NOME = 'd''agua' WHERE ID = 7 -- a aspa e o comentario no fim"
             << "CREATE SEQUENCE GEN_T"
             << "DELETE FROM T WHERE ID > 100"
             << "UPDATE T SET NOME = NOME || '!' WHERE ID = 7";
    {
        TTransacao tr(*c);
        tr.Iniciar();
        ExecutarEmBlocos(*c, comandos, tr);
        tr.Commit();
    }
    EXPECT_EQ(Contar(*c, "select count(*) from T"), 100);
    EXPECT_EQ(Valor(*c, "select NOME from T where ID = 7").toString(), "d'agua!");
    EXPECT_EQ(Contar(*c, "select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_T'"), 1);

    comandos = {"INSERT INTO T VALUES (200, 'a')", "INSERT INTO T VALUES (7, 'repetida')", "INSERT INTO T VALUES (201, 'b')"};
    TTransacao tr(*c);
    tr.Iniciar();
    EXPECT_THROW(ExecutarEmBlocos(*c, comandos, tr), EBancoDeDados);
    tr.Rollback();
    EXPECT_EQ(Contar(*c, "select count(*) from T"), 100);
}

// Statements prepared once per attachment, the affected-row count asked only
// on demand, and queries that fetch their rows as they are read.
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Script.h"
#include "platform/db/Transacao.h"
#include "support/Banco.h"

#include <gtest/gtest.h>

namespace {
class Comandos : public ::testing::Test {
protected:
    void SetUp() override {
        con = banco.Conectar();
        ExecutarScript(*con, "create table P (ID integer not null primary key, NOME varchar(40), OBS blob sub_type text);");
    }
    void Inserir(int id) {
        TConsulta q(*con, "insert into P (ID, NOME) values (:ID, :NOME)");
        q.Param("ID").ComoInteiro(id);
        q.Param("NOME").ComoTexto(QStringLiteral("item %1").arg(id));
        q.Executar();
    }
    qint64 Preparados() const { return con->Comandos()->Preparacoes.load(); }
    TBancoTemporario banco;
    std::unique_ptr<TConexao> con;
};
}

TEST_F(Comandos, OMesmoTextoEPreparadoUmaVezPorAnexo) {
    const qint64 antes = Preparados();
    for (int i = 1; i <= 50; ++i) Inserir(i);
    for (int i = 1; i <= 50; ++i) {
        TConsulta q(*con, "select NOME from P where ID = :ID");
        q.Param("ID").ComoInteiro(i);
        q.Abrir();
        ASSERT_EQ(q.Campo("NOME").ComoTexto(), QStringLiteral("item %1").arg(i));
    }
    EXPECT_EQ(Preparados() - antes, 2);
}

// A nested write's savepoints go through the kept statements: many rounds
// of them leave one prepared statement per text, and each level still keeps
// or undoes its own rows.
TEST_F(Comandos, PontosDeSalvamentoPreparadosUmaVezPorTexto) {
    con->Transacao().Iniciar();
    for (int i = 1; i <= 20; ++i) {
        con->Transacao().Iniciar();
        Inserir(i);
        if (i % 2) con->Transacao().Commit();
        else con->Transacao().Rollback();
    }
    con->Transacao().Commit();
    TConsulta mon(*con, "select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = CURRENT_CONNECTION and "
                        "MON$SQL_TEXT containing 'SAVEPOINT SP_NIVEL_2' and MON$SQL_TEXT not containing 'MON$'");
    mon.Abrir();
    EXPECT_EQ(mon.Campo(0).ComoInteiro(), 3) << "SAVEPOINT, RELEASE e ROLLBACK TO, cada um preparado e guardado";
    TConsulta p(*con, "select count(*), sum(ID) from P");
    p.Abrir();
    EXPECT_EQ(p.Campo(0).ComoInteiro(), 10);
    EXPECT_EQ(p.Campo(1).ComoInteiro(), 100);  // the odd ones, kept
}

// Prepared ahead, a statement is kept for the query of the same text and
// nothing is read or written until that query runs it.
TEST_F(Comandos, PrepararGuardaOComandoSemLerNemGravar) {
    Inserir(1);
    const struct {
        const char* sql;
        bool abrir;
    } casos[] = {{"select NOME from P where ID = :ID", true},
                 {"update P set NOME = 'mudado' where ID = :ID", false},
                 {"insert into P (ID, NOME) select ID + 1, 'novo' from P where ID = :ID", false},
                 {"delete from P where ID = :ID", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        const qint64 antes = Preparados();
        TConsulta(*con, c.sql).Preparar();
        TConsulta(*con, c.sql).Preparar();
        EXPECT_EQ(Preparados() - antes, 1) << "preparado uma vez e guardado";
        EXPECT_FALSE(con->Transacao().Ativa()) << "preparar nao abre a transacao de gravacao";
        TConsulta linhas(*con, "select count(*), max(NOME) from P");
        linhas.Abrir();
        EXPECT_EQ(linhas.Campo(0).ComoInteiro(), 1);
        EXPECT_EQ(linhas.Campo(1).ComoTexto(), "item 1") << "preparar gravou";
    }
    const qint64 antes = Preparados();
    for (const auto& c : casos) {
        TConsulta q(*con, c.sql);
        q.Param("ID").ComoInteiro(1);
        if (c.abrir) q.Abrir();
        else q.Executar();
    }
    if (con->Transacao().Ativa()) con->Transacao().Commit();
    EXPECT_EQ(Preparados(), antes) << "a consulta preparou de novo o que ja estava preparado";
    TConsulta fim(*con, "select ID, NOME from P");
    fim.Abrir();
    ASSERT_EQ(fim.Linhas(), 1);
    EXPECT_EQ(fim.Campo(0).ComoInteiro(), 2) << "os comandos guardados rodam como os outros";
}

// A statement the engine refuses raises to the caller and is kept nowhere.
TEST_F(Comandos, PrepararUmComandoRecusadoLevantaENaoGuarda) {
    const qint64 antes = Preparados();
    const int guardados = con->Comandos()->Tamanho();
    EXPECT_THROW(TConsulta(*con, "select NADA from TABELA_QUE_NAO_EXISTE").Preparar(), EBancoDeDados);
    EXPECT_EQ(Preparados(), antes);
    EXPECT_EQ(con->Comandos()->Tamanho(), guardados);
    Inserir(1);
    TConsulta q(*con, "select NOME from P where ID = 1");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoTexto(), "item 1") << "a conexao segue servindo depois da recusa";
}

TEST_F(Comandos, DuasConsultasDoMesmoTextoAoMesmoTempoNaoDividemOComando) {
    Inserir(1);
    Inserir(2);
    TConsulta a(*con, "select ID from P order by ID");
    a.SobDemanda = true;
    a.Pacote = 1;
    a.Abrir();
    TConsulta b(*con, "select ID from P order by ID");
    b.Abrir();  // while a's cursor is still open on its own statement
    EXPECT_EQ(b.Linhas(), 2);
    int lidas = 0;
    for (a.Primeiro(); !a.Eof(); a.Proximo()) ++lidas;
    EXPECT_EQ(lidas, 2);
}

TEST_F(Comandos, DDLNestaConexaoDescartaOsPreparados) {
    Inserir(1);
    TConsulta antes(*con, "select * from P");
    antes.Abrir();
    EXPECT_EQ(antes.NomesDosCampos().size(), 3);
    ExecutarScript(*con, "alter table P add EXTRA integer;");
    TConsulta depois(*con, "select * from P");
    depois.Abrir();
    EXPECT_EQ(depois.NomesDosCampos().size(), 4) << "um comando preparado antes da mudanca foi reusado";
    EXPECT_TRUE(depois.Campo("EXTRA").EhNulo());
    // DDL through a query empties the cache as well.
    TConsulta ddl(*con, "alter table P add OUTRO integer");
    ddl.Executar();
    TConsulta ultima(*con, "select * from P");
    ultima.Abrir();
    EXPECT_EQ(ultima.NomesDosCampos().size(), 5);
}

TEST_F(Comandos, ReconexaoDescartaOsPreparados) {
    Inserir(1);
    const quint64 geracao = con->Comandos()->Geracao();
    con->Desconectar();
    con->Conectar();
    EXPECT_NE(con->Comandos()->Geracao(), geracao);
    EXPECT_EQ(con->Comandos()->Tamanho(), 0);
    Inserir(2);  // prepared again on the new attachment
    TConsulta q(*con, "select count(*) from P");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 2);
}

TEST_F(Comandos, RegistrosAfetadosSoQuandoPedidoEDepoisDaConfirmacao) {
    for (int i = 1; i <= 5; ++i) Inserir(i);
    TConsulta upd(*con, "update P set NOME = 'x' where ID <= :N");
    upd.Param("N").ComoInteiro(3);
    con->Transacao().Iniciar();
    upd.Executar();
    con->Transacao().Commit();
    EXPECT_EQ(upd.RegistrosAfetados(), 3);
    // A copy keeps the count; the same text runs again with its own count.
    const TConsulta copia = upd;
    upd.Param("N").ComoInteiro(1);
    upd.Executar();
    EXPECT_EQ(upd.RegistrosAfetados(), 1);
    EXPECT_EQ(copia.RegistrosAfetados(), 3);
}

TEST_F(Comandos, ConsultaSobDemandaBuscaSoOQueELido) {
    con->Transacao().Iniciar();
    TConsulta ins(*con, "insert into P (ID, NOME, OBS) values (:ID, 'n', :OBS)");
    for (int i = 1; i <= 3000; ++i) {
        ins.Param("ID").ComoInteiro(i);
        ins.Param("OBS").ComoTexto(QString(2000, QChar('a' + i % 26)));
        ins.Executar();
    }
    con->Transacao().Commit();
    TConsulta q(*con, "select ID, OBS from P order by ID");
    q.SobDemanda = true;
    q.Pacote = 100;
    q.Abrir();
    EXPECT_FALSE(q.Vazia());
    EXPECT_LE(q.LinhasBuscadas(), 1);
    int lidas = 0;
    for (q.Primeiro(); !q.Eof() && lidas < 250; q.Proximo()) {
        ++lidas;
        ASSERT_EQ(q.Campo("ID").ComoInteiro(), lidas);
        ASSERT_EQ(q.Campo("OBS").ComoTexto().size(), 2000);
    }
    EXPECT_LE(q.LinhasBuscadas(), 301) << "leu linhas que ninguem pediu";
    EXPECT_TRUE(q.TemMais());
    // Read to the end: the cursor and its own transaction are gone.
    while (!q.Eof()) q.Proximo();
    EXPECT_EQ(q.Linhas(), 3000);
    EXPECT_FALSE(q.TemMais());
    EXPECT_FALSE(con->Transacao().Ativa());
}

TEST_F(Comandos, ConsultaSobDemandaFechadaNoMeioLiberaATransacao) {
    for (int i = 1; i <= 20; ++i) Inserir(i);
    {
        TConsulta q(*con, "select ID from P");
        q.SobDemanda = true;
        q.Pacote = 5;
        q.Abrir();
        EXPECT_FALSE(q.Eof());
    }
    // The table can be changed structurally: nothing holds it any more.
    ExecutarScript(*con, "drop table P;");
    TConsulta q(*con, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'P'");
    q.Abrir();
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 0);
}

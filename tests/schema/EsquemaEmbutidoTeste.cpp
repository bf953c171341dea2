/*
 * Exercises the embedded migration book and the base schema on throwaway Firebird databases. The
 * book is first checked as text, for its byte order mark, line endings and ids. The base schema is
 * then created on an empty database, refused on one that has tables and run with files that fail,
 * and the whole book is applied again over its own results. TfrmExecute does its pass in the
 * constructor, so its counters can be read as soon as the object exists.
 */
#include "Fixtures.h"

#include "platform/db/Script.h"
#include "support/BancoMigrado.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
class Esquema : public TesteComPasta {};

int Contar(TConexao& c, const QString& sql) { return Valor(c, sql).toInt(); }
}

TEST_F(Esquema, LivroEmbutidoTemBomCrLfEIdsUnicos) {
    const auto livro = LivroEmbutido();
    ASSERT_TRUE(livro.has_value());
    EXPECT_TRUE(livro->startsWith("\xEF\xBB\xBF"));
    // Every line ends in CR LF: no bare LF and no bare CR.
    EXPECT_FALSE(QString::fromUtf8(*livro).contains(QRegularExpression(QStringLiteral("[^\\r]\\n|\\r[^\\n]"))));
    const QStringList linhas = LinhasDoLivro(*livro);
    QStringList ids;
    for (const auto& m : SepararMigracoes(linhas)) ids << m.ID;
    QStringList explicitos;
    for (const auto& m : SepararMigracoes(linhas))
        if (m.Explicita) explicitos << m.ID;
    // A set drops repeats, so the sizes match only when no id occurs twice: ids a, b, a would give
    // 3 against 2.
    EXPECT_EQ(ids.size(), QSet<QString>(ids.begin(), ids.end()).size());
    // Only ids marked Explicita have a length limit here; the others take part in the uniqueness
    // check alone.
    for (const QString& id : explicitos) EXPECT_LE(id.size(), 60) << id.toStdString();
}

TEST_F(Esquema, EsquemaBaseNumBancoVazioEDepoisNada) {
    TBancoTemporario banco;
    auto con = banco.Conectar();
    ASSERT_TRUE(BancoSemTabelas(*con));
    EXPECT_TRUE(CriarEsquemaBaseSeVazio(*con, BaseDeTeste()));
    EXPECT_EQ(Contar(*con, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME in ('CONFIG', 'PRODUTO')"), 2);
    EXPECT_EQ(Contar(*con, "select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'PRODUTO_BI'"), 1);
    // This row is the witness for the second call, which must return false and leave the existing
    // tables and their data alone.
    ExecutarScript(*con, "insert into PRODUTO (DESCRICAO) values ('Cafe');");
    EXPECT_FALSE(CriarEsquemaBaseSeVazio(*con, BaseDeTeste()));
    EXPECT_EQ(Contar(*con, "select count(*) from PRODUTO"), 1);
}

TEST_F(Esquema, EsquemaBaseQueFalhaDizOArquivo) {
    TBancoTemporario banco;
    auto con = banco.Conectar();
    // Creating table A twice makes the second statement fail, so the message has to name the file
    // it came from.
    QList<TArquivoEsquema> ruim = {{"0001_core_10_tabelas.sql", "CREATE TABLE A (ID INTEGER);\nCREATE TABLE A (ID INTEGER);\n"}};
    try {
        CriarEsquemaBaseSeVazio(*con, ruim);
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        FAIL() << "deveria falhar";
    } catch (const Excecao& e) {
        EXPECT_TRUE(e.Mensagem().startsWith("Falha criando o esquema base em 0001_core_10_tabelas.sql: "));
    }
}

// The whole embedded schema: base on an empty database, then the book; then
// every migration of the book once more on the same database (each is written
// to run again harmlessly), and finally a pass with nothing to do.
TEST_F(Esquema, LivroEmbutidoRodaDuasVezesSemDano) {
    TBancoMigrado banco;
    auto con = banco.Conectar();
    const auto livro = LivroEmbutido();
    ASSERT_TRUE(livro.has_value());
    const int total = static_cast<int>(SepararMigracoes(LinhasDoLivro(*livro)).size());
    if (total > 0) {
        EXPECT_EQ(Contar(*con, "select count(*) from SCHEMA_MIGRACAO where SITUACAO = 'O'"), total);
    }
    // Without journal rows every migration counts as pending again while its effects are still in
    // the database, which is what makes the next pass a real rerun.
    ExecutarScript(*con, "delete from SCHEMA_MIGRACAO;");
    TAmbienteMigracao amb(*con);
    TObservadorMigracao silencio;
    QStringList erros;
    silencio.AoMensagem = [&](const QString& tipo, const QString& texto) {
        if (tipo == "ERRO") erros << texto;
    };
    amb.Observador = &silencio;
    {
        TfrmExecute segunda(amb);
        EXPECT_EQ(segunda.Erros(), 0) << erros.join("\n").toStdString();
        EXPECT_EQ(segunda.AplicadasOk(), total);
    }
    // Starts at -1 so that the 0 expected below can only have been written by HaPendentes.
    int pendentes = -1;
    EXPECT_FALSE(TfrmExecute::HaPendentes(amb, pendentes));
    EXPECT_EQ(pendentes, 0);
}

TEST_F(Esquema, CadaBancoMigradoEUmaCopiaPropria) {
    TBancoMigrado a;
    TBancoMigrado b;
    auto ca = a.Conectar();
    ExecutarScript(*ca, "create table SO_NO_A (ID integer);");
    // Both databases were made before the table was added to the first, so a file shared between
    // them would show it here.
    auto cb = b.Conectar();
    EXPECT_EQ(Contar(*cb, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'SO_NO_A'"), 0);
}

TEST_F(Esquema, BancoNovoComBaseQueFalhaNaoFicaPelaMetade) {
    QTemporaryDir dir;
    TBancoTemporario modelo;  // only for its parameters
    TParametrosConexao p = modelo.Parametros();
    p.Definir("Database", dir.filePath("novo.fdb"));
    QList<TArquivoEsquema> ruim = BaseDeTeste();
    // CONFIG already comes from the base, so this extra last file fails only after the earlier
    // ones have run.
    ruim.append(TArquivoEsquema{"0004_core_30_rotinas.sql", "CREATE TABLE CONFIG (ID INTEGER);\n"});
    EXPECT_THROW(CriarBancoComEsquemaBase(p, ruim), Excecao);
    EXPECT_FALSE(QFile::exists(dir.filePath("novo.fdb")));

    // Same path as the failed attempt: a half-made file left there would be in the way of this
    // creation.
    CriarBancoComEsquemaBase(p, BaseDeTeste());
    TConexao c;
    c.Params = p;
    c.Conectar();
    EXPECT_EQ(Contar(c, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'PRODUTO'"), 1);
}

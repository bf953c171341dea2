/*
 * Runs the database layer against real Firebird databases and checks what comes back through it,
 * along with two helpers that work on SQL text alone. The usual path is a TConsulta built on a
 * TConexao, values bound by name, then Executar for a write or Abrir for rows, which are read
 * through Campo. Statements run outside an explicit transaction commit by themselves, so several
 * tests use a second connection to see what was really committed or is still in use. Prepared
 * statements belong to the connection, not to the TConsulta, and tests count preparations to prove
 * it. The last tests leave the shared fixture to kill a server, refuse a login and share a
 * database file with another process.
 */
#include "platform/db/Consulta.h"
#include "platform/db/Conexao.h"
#include "platform/db/Script.h"
#include "platform/db/Transacao.h"
#include "platform/db/MotorFirebird.h"
#include "support/Banco.h"

#include <QProcess>

#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace {
// GoogleTest builds a new fixture object for each TEST_F, so each of those tests starts with its
// own temporary database, empty tables and a fresh connection. Row IDs can therefore repeat from
// test to test without clashing.
class Banco : public ::testing::Test {
protected:
    // ITEM has a column for each kind of value the tests bind, and has to be created before FILHO,
    // whose foreign key refers to it. That key also decides the order in which the tables can be
    // dropped later.
    void SetUp() override {
        con = banco.Conectar();
        ExecutarScript(*con,
                       "create table ITEM (ID integer not null primary key, NOME varchar(40), "
                       "PRECO numeric(15,2), QTD numeric(18,4), GRANDE bigint, QUANDO timestamp, DIA date, "
                       "SITUACAO char(1), OBS blob sub_type text, FOTO blob sub_type binary, ATIVO boolean);"
                       "create table FILHO (ID integer not null primary key, ITEM integer references ITEM(ID));");
    }
    // Declared before the connection because members are destroyed in reverse order: the
    // connection goes first, then the temporary database under it.
    TBancoTemporario banco;
    std::unique_ptr<TConexao> con;
};
}

TEST_F(Banco, GravaELeTodosOsTiposPorParametro) {
    TConsulta ins(*con, "insert into ITEM (ID, NOME, PRECO, QTD, GRANDE, QUANDO, DIA, SITUACAO, OBS, FOTO, ATIVO) "
                        "values (:ID, :NOME, :PRECO, :QTD, :GRANDE, :QUANDO, :DIA, :SIT, :OBS, :FOTO, :ATIVO)");
    // Parameters are found by the name written in the SQL, not by the column: SITUACAO is filled
    // through :SIT below.
    ins.Param("ID").ComoInteiro(1);
    ins.Param("NOME").ComoTexto("Pão de queijo 'caseiro'");
    // Decimal::Ler takes a comma or a point as the decimal separator. "12,35" here and "1.2345" on
    // the next line come back as "12.35" and "1.2345", always with a point.
    ins.Param("PRECO").ComoDecimal(*Decimal::Ler("12,35"));
    ins.Param("QTD").ComoDecimal(*Decimal::Ler("1.2345"));
    // Nine trillion is far above the 32-bit limit of 2,147,483,647, so a cut to int anywhere on
    // the way in or out would show.
    ins.Param("GRANDE").ComoInteiro(9'000'000'000'000LL);
    // The 123 milliseconds check that the fraction of a second survives the trip; the date below
    // is a leap day.
    ins.Param("QUANDO").ComoDataHora(QDateTime(QDate(2025, 1, 31), QTime(23, 59, 58, 123)));
    ins.Param("DIA").ComoData(QDate(2024, 2, 29));
    ins.Param("SIT").ComoTexto("F");
    // 70,000 characters of two UTF-8 bytes each make 140,000 bytes, more than a 16-bit length can
    // count, so the blob cannot travel as one piece of that size.
    ins.Param("OBS").ComoTexto(QString(70000, QChar(0x00E7)));
    // The length is given because the first byte is zero: read as a C string, the array would be
    // empty. The 0xff byte also shows that no text conversion touches binary data.
    ins.Param("FOTO").ComoBytes(QByteArray("\x00\x01\xff", 3));
    ins.Param("ATIVO") = true;
    ins.Executar();
    EXPECT_EQ(ins.RegistrosAfetados(), 1);

    TConsulta q(*con, "select * from ITEM where ID = :ID");
    q.Param("ID").ComoInteiro(1);
    q.Abrir();
    // An ASSERT, not an EXPECT: without a current row the field reads below would mean nothing.
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Campo("NOME").ComoTexto(), "Pão de queijo 'caseiro'");
    EXPECT_EQ(q.Campo("PRECO").ComoDecimal().ParaTexto(), "12.35");
    EXPECT_EQ(q.Campo("QTD").ComoDecimal().ParaTexto(), "1.2345");
    EXPECT_EQ(q.Campo("GRANDE").ComoInt64(), 9'000'000'000'000LL);
    EXPECT_EQ(q.Campo("QUANDO").ComoDataHora(), QDateTime(QDate(2025, 1, 31), QTime(23, 59, 58, 123)));
    EXPECT_EQ(q.Campo("DIA").ComoData(), QDate(2024, 2, 29));
    EXPECT_EQ(q.Campo("SITUACAO").ComoTexto(), "F");
    EXPECT_EQ(q.Campo("OBS").ComoTexto().size(), 70000);
    EXPECT_EQ(q.Campo("FOTO").ComoBytes(), QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(q.Campo("ATIVO").Valor().toBool());
    // Stepping past the single row is what sets Eof; it was still false while that row was
    // current.
    q.Proximo();
    EXPECT_TRUE(q.Eof());
}

// The text would close the literal and delete the table's rows if it were pasted into the SQL.
// Bound as a parameter it is plain data, so the row is still there and the search for the very
// same text finds it once.
TEST_F(Banco, ValorDeForaNuncaMudaOComando) {
    TConsulta ins(*con, "insert into ITEM (ID, NOME) values (1, :NOME)");
    ins.Param("NOME").ComoTexto("x'); delete from ITEM; --");
    ins.Executar();
    TConsulta q(*con, "select NOME from ITEM where NOME = :N");
    q.Param("N").ComoTexto("x'); delete from ITEM; --");
    q.Abrir();
    EXPECT_EQ(q.Linhas(), 1);
}

TEST_F(Banco, NulosEParametroRepetido) {
    TConsulta ins(*con, "insert into ITEM (ID, NOME, PRECO) values (:ID, :NOME, :PRECO)");
    ins.Param("ID").ComoInteiro(5);
    ins.Param("NOME").Nulo();
    ins.Param("PRECO").Nulo();
    ins.Executar();
    // One Param call fills both places where :ID appears. With 5 the condition becomes ID = 5 or
    // ID = 105, and the one stored row matches the first half.
    TConsulta q(*con, "select NOME, PRECO from ITEM where ID = :ID or ID = :ID + 100");
    q.Param("ID").ComoInteiro(5);
    q.Abrir();
    ASSERT_EQ(q.Linhas(), 1);
    EXPECT_TRUE(q.Campo("NOME").EhNulo());
    EXPECT_TRUE(q.Campo("PRECO").EhNulo());
    // A null number reads as a default Decimal instead of raising an error, so code that has to
    // tell null from zero must ask EhNulo.
    EXPECT_EQ(q.Campo("PRECO").ComoDecimal(), Decimal());
}

// One statement run again and again keeps its prepared statement and the
// layout of its messages: a value that changes type, length, scale or turns
// null from one run to the next still reaches the engine as it is.
TEST_F(Banco, MesmoComandoComValoresQueMudamDeTipoETamanho) {
    // One run of the insert: the two values to bind, and the row expected back as "NOME|PRECO".
    // PRECO has two decimal places, so 1.5 is expected as "1.50" and 0.004 as "0.00"; a null adds
    // no text, so two nulls give "|".
    struct TCaso {
        QVariant nome, preco;
        QString lidos;
    };
    const QString cedilhas(40, QChar(0x00E7));  // 80 bytes
    const std::vector<TCaso> casos = {
        {QString("a"), QVariant::fromValue(*Decimal::Ler("12.35")), "a|12.35"},
        {QString(16, 'b'), QVariant::fromValue(*Decimal::Ler("1.5")), "bbbbbbbbbbbbbbbb|1.50"},
        {QString(17, 'c'), 7, "ccccccccccccccccc|7.00"},
        {cedilhas, 2.25, cedilhas + "|2.25"},
        {QVariant(), QVariant(), "|"},
        {QString(""), QVariant::fromValue(*Decimal::Ler("0.004")), "|0.00"},
        {QByteArray("bytes"), QString("3.5"), "bytes|3.50"},
        {QString("d"), QVariant::fromValue(*Decimal::Ler("-0.5")), "d|-0.50"},
        // Rows that take turns between a few kinds of values (a name or
        // none, a price of 2, 1, 3 or no places), as a posting's rows do:
        // each row goes with the layout of its own kind, also when the
        // statement ran with other kinds between.
        {QString("e"), QVariant::fromValue(*Decimal::Ler("1.25")), "e|1.25"},
        {QVariant(), QVariant::fromValue(*Decimal::Ler("2.5")), "|2.50"},
        {QString("f"), QVariant::fromValue(*Decimal::Ler("1.250")), "f|1.25"},
        {QVariant(), 4, "|4.00"},
        {QString("g"), QVariant::fromValue(*Decimal::Ler("5.75")), "g|5.75"},
        {QString("h"), QVariant::fromValue(*Decimal::Ler("3.500")), "h|3.50"},
        {QVariant(), QVariant::fromValue(*Decimal::Ler("6.5")), "|6.50"},
        {QVariant(), 7, "|7.00"},
        {QString("i"), QVariant::fromValue(*Decimal::Ler("8.25")), "i|8.25"},
    };
    // The counter is taken just before the loop, so the statements that built the tables do not
    // enter the comparison.
    const qint64 preparados = con->Comandos()->Preparacoes;
    for (size_t i = 0; i < casos.size(); ++i) {
        // A new TConsulta on each turn, on purpose: the prepared statement can be reused only if
        // the connection keeps it by its text after the object that ran it is gone.
        TConsulta ins(*con, "insert into ITEM (ID, NOME, PRECO) values (:ID, :NOME, :PRECO)");
        ins.Param("ID").ComoInteiro(qint64(i));
        ins.Param("NOME") = casos[i].nome;
        ins.Param("PRECO") = casos[i].preco;
        ins.Executar();
    }
    // Has to be checked before the select below, whose different text needs a preparation of its
    // own and would raise the count.
    EXPECT_EQ(con->Comandos()->Preparacoes, preparados + 1) << "o mesmo texto e preparado uma vez";
    TConsulta q(*con, "select ID, NOME, PRECO from ITEM order by ID");
    q.Abrir();
    ASSERT_EQ(q.Linhas(), int(casos.size()));
    // The ID stored was the index of the case, so reading in order of ID keeps rows and cases in
    // step.
    for (size_t i = 0; i < casos.size(); ++i, q.Proximo()) {
        const QString lido = q.Campo("NOME").ComoTexto() + '|' + q.Campo("PRECO").ComoTexto();
        EXPECT_EQ(lido, casos[i].lidos) << "caso " << i;
    }
}

// The room a text gets grows in steps: a text just past a step, a null
// between texts and a blob that is text, null and bytes in turn all reach
// the engine whole through the one prepared statement.
TEST_F(Banco, TextosNaBordaDoEspacoNulosEBlobsNoMesmoComando) {
    // The sizes matter in bytes. 16 and 17 sit on either side of one step, 4096 and 4097 of
    // another; 2048 cedillas are also 4096 bytes, and 2049 are 4098. The 8000 letters fill the
    // cast's type exactly, and the one-letter text at the end must not bring back anything of the
    // long one before it.
    const std::vector<QVariant> textos = {QString(16, 'a'), QString(17, 'b'), QVariant(), QString(4096, 'c'),
                                          QString(4097, 'd'), QString(2048, QChar(0x00E7)),
                                          QString(2049, QChar(0x00E7)), QVariant(), QString(8000, 'e'), QString("f")};
    // RDB$DATABASE has exactly one row, so the select works as an echo: what was bound comes back
    // as field 0.
    TConsulta eco(*con, "select cast(:T as varchar(8000) character set utf8) from RDB$DATABASE");
    // Read after the query object exists but before it is first opened. The count still rises by
    // one afterwards, which shows that the statement is prepared by Abrir and not by the
    // constructor.
    const qint64 preparados = con->Comandos()->Preparacoes;
    for (size_t i = 0; i < textos.size(); ++i) {
        eco.Param("T") = textos[i];
        eco.Abrir();
        if (textos[i].isNull()) EXPECT_TRUE(eco.Campo(0).EhNulo()) << "caso " << i;
        else EXPECT_EQ(eco.Campo(0).ComoTexto(), textos[i].toString()) << "caso " << i;
    }
    EXPECT_EQ(con->Comandos()->Preparacoes, preparados + 1);

    // The long pair takes 80,000 bytes of text and 70,000 of binary, both past 65,535. The row of
    // nulls before it and the empty text after it check that nothing is carried over from one run
    // to the next.
    const std::vector<std::pair<QVariant, QVariant>> blobs = {
        {QString("curto"), QByteArray("\x01", 1)},
        {QVariant(), QVariant()},
        {QString(40000, QChar(0x00E7)), QByteArray(70000, '\xfe')},
        {QString(""), QByteArray("\x00\x02", 2)},
    };
    for (size_t i = 0; i < blobs.size(); ++i) {
        TConsulta ins(*con, "insert into ITEM (ID, OBS, FOTO) values (:ID, :OBS, :FOTO)");
        ins.Param("ID").ComoInteiro(qint64(i));
        ins.Param("OBS") = blobs[i].first;
        ins.Param("FOTO") = blobs[i].second;
        ins.Executar();
    }
    TConsulta q(*con, "select OBS, FOTO from ITEM order by ID");
    q.Abrir();
    ASSERT_EQ(q.Linhas(), int(blobs.size()));
    for (size_t i = 0; i < blobs.size(); ++i, q.Proximo()) {
        // Null is compared apart from the content because a null blob and an empty one both read
        // as an empty text; the last row must come back empty but not null.
        EXPECT_EQ(q.Campo("OBS").EhNulo(), blobs[i].first.isNull()) << "caso " << i;
        EXPECT_EQ(q.Campo("OBS").ComoTexto(), blobs[i].first.toString()) << "caso " << i;
        EXPECT_EQ(q.Campo("FOTO").ComoBytes(), blobs[i].second.toByteArray()) << "caso " << i;
    }
}

// A fixed-length text comes back without the padding the engine put after
// it, and with everything before it: spaces inside or in front, accented
// letters of two and three bytes right before the padding.
TEST_F(Banco, TextoDeTamanhoFixoVoltaSemOsEspacosDoFim) {
    // The text sent and the text expected back. Spaces at the end of the value itself look just
    // like padding, so "pé " returns as "pé". "€€ €" is 4 characters but 10 bytes: trimming must
    // stop at the last byte of the final sign and leave the inner space alone.
    const struct {
        const char *gravado, *lido;
    } casos[] = {{"F", "F"}, {"", ""}, {"      ", ""}, {"  a", "  a"}, {"a b", "a b"}, {"ção", "ção"},
                 {"pé ", "pé"}, {"€", "€"}, {"€€ €", "€€ €"}};
    TConsulta eco(*con, "select cast(:T as char(6) character set utf8) from RDB$DATABASE");
    for (const auto& c : casos) {
        eco.Param("T").ComoTexto(QString::fromUtf8(c.gravado));
        eco.Abrir();
        EXPECT_EQ(eco.Campo(0).ComoTexto(), QString::fromUtf8(c.lido)) << c.gravado;
    }
}

// Two databases open on one thread, the same text on each: each
// connection reads with the layout of its own table, not the other's.
TEST_F(Banco, MesmoTextoEmDuasConexoesDoMesmoThreadLeCadaUmaComOSeuFormato) {
    // A second database besides the fixture's, declared before its connection so that the
    // connection is closed first.
    TBancoTemporario outro;
    auto con2 = outro.Conectar();
    // Same table and column names as in the fixture, with the types the other way round: here NOME
    // is the number and PRECO the text. A layout taken from the wrong connection would misread
    // both fields.
    ExecutarScript(*con2, "create table ITEM (ID integer not null primary key, NOME integer, PRECO varchar(10));");
    ExecutarScript(*con, "insert into ITEM (ID, NOME, PRECO) values (1, 'um', 2.50);");
    ExecutarScript(*con2, "insert into ITEM (ID, NOME, PRECO) values (1, 42, 'caro');");
    // On the first turn each connection meets the text for the first time. On the second both have
    // already run it, so the layouts kept from before are the ones put to the test, with the
    // connections still alternating.
    for (int volta = 0; volta < 2; ++volta) {
        for (TConexao* c : {con.get(), con2.get()}) {
            TConsulta q(*c, "select NOME, PRECO from ITEM where ID = :ID");
            q.Param("ID").ComoInteiro(1);
            q.Abrir();
            ASSERT_FALSE(q.Vazia());
            const QString lido = q.Campo(0).ComoTexto() + '|' + q.Campo(1).ComoTexto();
            EXPECT_EQ(lido, c == con.get() ? QString("um|2.50") : QString("42|caro")) << "volta " << volta;
        }
    }
}

// Each :name in plain SQL becomes "?" and its name, in upper case, joins the list in order of
// appearance. Literals, quoted identifiers and both kinds of comment pass unchanged. The doubled
// quote in 'it''s :W' does not end the literal, so :W stays text.
TEST_F(Banco, TrocaDeParametrosRespeitaTextosEComentarios) {
    QStringList nomes;
    const QString s = TConsulta::TrocarParametros(
        "select ':X', \"A:B\" from T -- :Y\n where A = :P1 /* :Z */ and B=:p2 and C = 'it''s :W'", nomes);
    EXPECT_EQ(nomes, QStringList({"P1", "P2"}));
    EXPECT_EQ(s, "select ':X', \"A:B\" from T -- :Y\n where A = ? /* :Z */ and B=? and C = 'it''s :W'");
}

// Covers a parameter at the very start or end of the text, and a literal or comment that is never
// closed, which runs to the end and hides the :B inside it. Digits and underscores belong to a
// name, so :b_2 gives B_2, while a colon right after a letter, as in a:b, starts no parameter.
TEST_F(Banco, TrocaDeParametrosNasPontasDoTexto) {
    const struct {
        const char* sql;
        const char* esperado;
        QStringList nomes;
    } casos[] = {
        {":A", "?", {"A"}},
        {"x = :A", "x = ?", {"A"}},
        {"x = :A and y = 'aberto :B", "x = ? and y = 'aberto :B", {"A"}},
        {"x = :A -- :B", "x = ? -- :B", {"A"}},
        {"x = :A /* :B", "x = ? /* :B", {"A"}},
        {"x=:A||:b_2", "x=?||?", {"A", "B_2"}},
        {"cast('10:30' as time), a:b", "cast('10:30' as time), a:b", {}},
    };
    for (const auto& c : casos) {
        QStringList nomes;
        EXPECT_EQ(TConsulta::TrocarParametros(QString::fromUtf8(c.sql), nomes), QString::fromUtf8(c.esperado)) << c.sql;
        EXPECT_EQ(nomes, c.nomes) << c.sql;
    }
}

// A block binds the values of its input-parameter list only; the ":name" of
// its body are its own variables, and a block without such a list (the key
// blocks) has no parameter at all.
TEST_F(Banco, BlocoLigaSoOsParametrosDaSuaListaDeEntrada) {
    // The sequence is new, so the last block's GEN_ID returns 1, the value expected in its first
    // field.
    ExecutarScript(*con, "create sequence G_ITEM;");
    TConsulta(*con, "insert into ITEM (ID, NOME) values (1, 'um')").Executar();
    // Holds the block, the names it should expose and its first field as text. In the first one A
    // = 5 makes X = 6, so the block inserts row 6 and reads its name back. The third has a comma
    // and parentheses inside numeric(15, 2) and a character set before "=", neither of which may
    // end the list early.
    const struct {
        const char* sql;
        QStringList nomes;
        const char* lido;
    } casos[] = {
        {"execute block (A integer = :A, N varchar(20) = :N) returns (R varchar(40)) as declare variable X integer; "
         "begin X = :A + 1; insert into ITEM (ID, NOME) values (:X, :N); select NOME from ITEM where ID = :X into :R; "
         "suspend; end",
         {"A", "N"}, "cinco (5)"},
        {"  EXECUTE BLOCK (ID INTEGER = :ID)\n RETURNS (NOME VARCHAR(40)) AS BEGIN SELECT NOME FROM ITEM WHERE ID = :ID "
         "INTO :NOME; SUSPEND; END",
         {"ID"}, "um"},
        {"execute block (P numeric(15, 2) = :P, T varchar(10) character set utf8 = :T) returns (R varchar(40)) as "
         "begin R = :T || ' ' || :P; suspend; end",
         {"P", "T"}, "ç:x 12.50"},
        {"EXECUTE BLOCK RETURNS (NOVO BIGINT, MAIOR BIGINT) AS BEGIN NOVO = GEN_ID(G_ITEM, 1); SELECT MAX(ID) FROM ITEM "
         "WHERE ID >= :NOVO INTO :MAIOR; SUSPEND; END",
         {}, "1"},
    };
    // Keyed by upper-case name, as the query reports them. The parentheses in "cinco (5)" and the
    // colon in "ç:x" are part of the values and must come back untouched.
    const std::map<QString, QVariant> valores = {{"A", 5}, {"N", "cinco (5)"}, {"ID", 1},
                                                 {"P", QVariant::fromValue(*Decimal::Ler("12.50"))}, {"T", "ç:x"}};
    for (const auto& c : casos) {
        TConsulta q(*con, QString::fromUtf8(c.sql));
        QStringList nomes;
        // The names are known as soon as the query is built, before anything is bound or opened.
        for (const TParametro& p : q.Params()) nomes << p.Nome();
        EXPECT_EQ(nomes, c.nomes) << c.sql;
        // map::at throws for a name that is not in the map, so an unexpected parameter cannot slip
        // through with an empty value.
        for (const QString& n : nomes) q.Param(n) = valores.at(n);
        q.Abrir();
        ASSERT_FALSE(q.Vazia()) << c.sql;
        EXPECT_EQ(q.Campo(0).ComoTexto(), QString::fromUtf8(c.lido)) << c.sql;
    }
}

// The row produced by RETURNING can be read right after Executar, with no Abrir, and is renewed on
// each run of the same object. The update then reaches IDs 2 and 3, hence two affected rows.
TEST_F(Banco, RetornoDeInsertERegistrosAfetados) {
    TConsulta ins(*con, "insert into ITEM (ID, NOME) values (:ID, 'a') returning ID");
    for (int i = 1; i <= 3; ++i) {
        ins.Param("ID").ComoInteiro(i);
        ins.Executar();
        EXPECT_EQ(ins.Campo("ID").ComoInteiro(), i);
    }
    TConsulta upd(*con, "update ITEM set NOME = 'b' where ID >= :ID");
    upd.Param("ID").ComoInteiro(2);
    upd.Executar();
    EXPECT_EQ(upd.RegistrosAfetados(), 2);
}

// A read while no writing transaction runs goes in a read-only transaction
// of its own; a statement opened that writes (a RETURNING) still runs in the
// connection's transaction and is committed.
TEST_F(Banco, LeituraAvulsaEmTransacaoSoDeLeituraEEscritaAbertaConfirmada) {
    ASSERT_FALSE(con->Transacao().Ativa());
    // The query looks up the transaction it runs in itself, so the flags returned describe the one
    // chosen for this read.
    TConsulta q(*con, "select MON$READ_ONLY, MON$ISOLATION_MODE from MON$TRANSACTIONS "
                      "where MON$TRANSACTION_ID = CURRENT_TRANSACTION");
    q.Abrir();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Campo(0).ComoInteiro(), 1);
    EXPECT_GE(q.Campo(1).ComoInteiro(), 2);  // read committed
    // Transacao() stands for the writing transaction, and a plain read must not start it.
    EXPECT_FALSE(con->Transacao().Ativa());

    TConsulta ins(*con, "insert into ITEM (ID, NOME) values (77, 'aberto') returning ID");
    // Opened, not executed, although it writes. The row is returned and the transaction is over by
    // the time Abrir comes back.
    ins.Abrir();
    EXPECT_EQ(ins.Campo(0).ComoInteiro(), 77);
    EXPECT_FALSE(con->Transacao().Ativa());
    // Another connection sees committed rows only, so finding row 77 from here proves the commit.
    auto outra = banco.Conectar();
    TConsulta ver(*outra, "select NOME from ITEM where ID = 77");
    ver.Abrir();
    ASSERT_FALSE(ver.Eof());
    EXPECT_EQ(ver.Campo(0).ComoTexto(), "aberto");

    // A block that returns rows may write: it keeps the writing transaction.
    TConsulta bloco(*con, "execute block returns (N integer) as begin "
                          "insert into ITEM (ID, NOME) values (79, 'bloco'); N = 1; suspend; end");
    bloco.Abrir();
    EXPECT_EQ(bloco.Campo(0).ComoInteiro(), 1);
    EXPECT_FALSE(con->Transacao().Ativa());

    // Inside a writing transaction a read sees that transaction's own rows.
    con->Transacao().Iniciar();
    TConsulta(*con, "insert into ITEM (ID, NOME) values (78, 'meu')").Executar();
    TConsulta minha(*con, "select count(*) from ITEM where ID = 78");
    minha.Abrir();
    EXPECT_EQ(minha.Campo(0).ComoInteiro(), 1);
    // Row 78 existed just inside this transaction, and the rollback discards it.
    con->Transacao().Rollback();
}

// Plain reads share one read-only, read-committed transaction that stays
// open between them (starting one writes the database header), and each read
// still sees what another connection committed before it.
TEST_F(Banco, LeiturasAvulsasDividemUmaTransacaoQueVeOConfirmado) {
    // The transaction number and the row count come from one statement, so both describe the same
    // read.
    const auto transacao = [&] {
        TConsulta q(*con, "select CURRENT_TRANSACTION, (select count(*) from ITEM) from RDB$DATABASE");
        q.Abrir();
        return std::make_pair(q.Campo(0).ComoInt64(), q.Campo(1).ComoInteiro());
    };
    const auto [primeira, antes] = transacao();
    EXPECT_EQ(antes, 0);
    auto outra = banco.Conectar();
    // No transaction was started on this connection, so the insert is committed before the next
    // read begins.
    TConsulta(*outra, "insert into ITEM (ID, NOME) values (1, 'de fora')").Executar();
    const auto [segunda, depois] = transacao();
    EXPECT_EQ(segunda, primeira);
    EXPECT_EQ(depois, 1);
    EXPECT_FALSE(con->Transacao().Ativa());

    // Asked from the other connection, so the question does not disturb the transaction it asks
    // about. MON$TRANSACTIONS lists active transactions, so finding the row also shows that the
    // shared one is still open between reads.
    TConsulta modo(*outra, "select MON$READ_ONLY, MON$ISOLATION_MODE from MON$TRANSACTIONS where MON$TRANSACTION_ID = :T");
    modo.Param("T").ComoInteiro(primeira);
    modo.Abrir();
    ASSERT_FALSE(modo.Eof());
    EXPECT_EQ(modo.Campo(0).ComoInteiro(), 1);
    EXPECT_GE(modo.Campo(1).ComoInteiro(), 2);  // read committed
}

// The monitoring tables keep what a transaction first saw of them until it
// ends: each read of them sees the attachments of its own moment.
TEST_F(Banco, LeituraDoMonitoramentoVeOMomentoDela) {
    // The filter on MON$SYSTEM_FLAG leaves out the engine's own background attachments, which
    // would make the count depend on the server.
    const auto anexos = [&] {
        TConsulta q(*con, "select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0");
        q.Abrir();
        return q.Campo(0).ComoInteiro();
    };
    // The first count has to come before the new connection: had its transaction been kept for the
    // next read, the second count would repeat the old number.
    const int antes = anexos();
    auto outra = banco.Conectar();
    EXPECT_EQ(anexos(), antes + 1);
}

// A change of structure on the connection after plain reads of what it
// changes: the open read transaction does not hold those objects in use.
TEST_F(Banco, MudancaDeEstruturaDepoisDeLeiturasAvulsas) {
    const auto contar = [&](const char* sql) {
        TConsulta q(*con, sql);
        q.Abrir();
        return q.Campo(0).ComoInteiro();
    };
    EXPECT_EQ(contar("select count(*) from FILHO"), 0);
    // FILHO goes first because its foreign key points at ITEM. The two drops take different
    // routes, ExecutarDireto here and a TConsulta below, and neither may be blocked by the reads
    // made just before.
    EXPECT_NO_THROW(con->ExecutarDireto("drop table FILHO"));
    EXPECT_EQ(contar("select count(*) from ITEM"), 0);
    EXPECT_NO_THROW(TConsulta(*con, "drop table ITEM").Executar());
    // The catalogue stores unquoted names in upper case, so they are searched that way.
    EXPECT_EQ(contar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME in ('ITEM', 'FILHO')"), 0);
}

// What a read used stays in use by its attachment while its statement is
// kept prepared; the open read transaction holds no more than that: not what
// a read that failed used, nor what a statement dropped from the cache used.
TEST_F(Banco, LeituraQueFalhaNaoDeixaEmUsoOQueLeu) {
    // The view selects from a procedure that raises an exception, so the failure comes while rows
    // are being produced, when the view is already in use. The terminator is changed around the
    // procedure because its body contains semicolons.
    ExecutarScript(*con, "create exception E_LEITURA 'recusada';"
                         "set term ^ ;"
                         "create procedure P_LEITURA returns (N integer) as begin exception E_LEITURA; suspend; end^"
                         "set term ; ^"
                         "create view V_LEITURA as select N from P_LEITURA;");
    EXPECT_THROW(TConsulta(*con, "select N from V_LEITURA").Abrir(), EBancoDeDados);
    // The drop comes from another attachment, which the engine would refuse while the first one
    // still held the view.
    auto outra = banco.Conectar();
    EXPECT_NO_THROW(TConsulta(*outra, "drop view V_LEITURA").Executar());
}

TEST_F(Banco, ComandoQueSaiDoCacheNaoDeixaEmUsoOQueLeu) {
    const auto ler = [&](const QString& sql) {
        TConsulta q(*con, sql);
        q.Abrir();
    };
    ler("select count(*) from FILHO");
    // The number makes each text different, so each takes a place of its own in the cache. Limite
    // new texts are enough to push out the read of FILHO that came before them.
    for (int i = 0; i < TCacheComandos::Limite; ++i) ler(QStringLiteral("select %1 from RDB$DATABASE").arg(i));
    auto outra = banco.Conectar();
    EXPECT_NO_THROW(TConsulta(*outra, "drop table FILHO").Executar());
}

TEST_F(Banco, TransacaoAninhadaUsaPontoDeSalvamento) {
    // The same insert runs on both levels: ID 1 on the outer one, ID 2 after the nested Iniciar.
    // The inner Rollback goes back to the savepoint and removes 2 alone; Commit at level 1 is the
    // real one, so the final count is 1.
    TTransacao& t = con->Transacao();
    t.Iniciar();
    TConsulta ins(*con, "insert into ITEM (ID) values (:ID)");
    ins.Param("ID").ComoInteiro(1);
    ins.Executar();
    t.Iniciar();  // nested
    EXPECT_EQ(t.Nivel(), 2);
    ins.Param("ID").ComoInteiro(2);
    ins.Executar();
    t.Rollback();  // undoes only the nested level
    EXPECT_EQ(t.Nivel(), 1);
    t.Commit();
    TConsulta q(*con, "select count(*) as N from ITEM");
    q.Abrir();
    EXPECT_EQ(q.Campo("N").ComoInteiro(), 1);
}

TEST_F(Banco, ErrosTemTipoECodigoDoMotor) {
    TConsulta ins(*con, "insert into ITEM (ID) values (1)");
    ins.Executar();
    try {
        // The first run was committed by itself, so repeating it breaks the primary key. FAIL only
        // triggers if no exception is thrown.
        ins.Executar();
        FAIL();
    } catch (const EBancoDeDados& e) {
        EXPECT_EQ(e.Tipo(), TTipoErroBanco::Restricao);
        EXPECT_TRUE(e.TemCodigo(CodigoFb::UniqueKeyViolation));
        EXPECT_EQ(e.Classe(), "EDatabaseError");
    }
    // No ITEM has ID 999, so the foreign key refuses the row; it is classed as Restricao just like
    // the duplicate key.
    TConsulta fk(*con, "insert into FILHO (ID, ITEM) values (1, 999)");
    try {
        fk.Executar();
        FAIL();
    } catch (const EBancoDeDados& e) {
        EXPECT_EQ(e.Tipo(), TTipoErroBanco::Restricao);
    }
    // The failed autocommitted statement left no transaction open.
    EXPECT_FALSE(con->Transacao().Ativa());
}

TEST_F(Banco, ConflitoDeTravaEntreDuasConexoes) {
    TConsulta(*con, "insert into ITEM (ID, NOME) values (1, 'a')").Executar();
    auto outra = banco.Conectar();
    con->Transacao().Iniciar();
    TConsulta(*con, "update ITEM set NOME = 'b' where ID = 1").Executar();
    // A transaction object separate from the connection's own, handed to the query by address, so
    // it has to outlive that query.
    TTransacao t2(*outra);
    t2.Iniciar();
    try {
        // Both transactions live on this one thread, and the commit that would free the row comes
        // further down. The update must therefore report the conflict by itself: waiting for the
        // other side would never end.
        TConsulta(*outra, "update ITEM set NOME = 'c' where ID = 1", &t2).Executar();
        FAIL();
    } catch (const EBancoDeDados& e) {
        EXPECT_EQ(e.Tipo(), TTipoErroBanco::ConflitoDeTrava);
    }
    t2.Rollback();
    con->Transacao().Commit();
}

TEST_F(Banco, EventoDeErroVeTodaFalhaDoMotor) {
    int vistos = 0;
    // The handler only observes: it runs once for the failure, and the exception still reaches the
    // caller.
    con->Eventos.AoErro = [&](TConexao&, const EBancoDeDados&) { ++vistos; };
    EXPECT_THROW(TConsulta(*con, "select * from NAO_EXISTE").Abrir(), EBancoDeDados);
    EXPECT_EQ(vistos, 1);
}

// Nothing here touches a database. Commits and SET TERM lines shape the split but are not
// returned, which leaves four statements. The semicolons inside the comments, the procedure body
// and the ';' literal do not split, the comment after the first insert is dropped, and the last
// statement needs no terminator.
TEST(Script, DivideComSetTermEIgnoraDiretivas) {
    const QStringList c = DividirScript(
        "create table A (X integer);\n"
        "COMMIT;\n"
        "-- comentario; com ponto e virgula\n"
        "SET TERM ^ ;\n"
        "create procedure P as declare v integer; begin v = 1; end^\n"
        "SET TERM ; ^\n"
        "insert into A values (1); /* fim; */\n"
        "commit work;\n"
        "insert into A values (';')");
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[0], "create table A (X integer)");
    EXPECT_TRUE(c[1].startsWith("-- comentario; com ponto e virgula\nSET TERM") == false);
    EXPECT_TRUE(c[1].contains("create procedure P as declare v integer; begin v = 1; end"));
    EXPECT_EQ(c[2], "insert into A values (1)");
    EXPECT_EQ(c[3], "insert into A values (';')");
}

// :V means two things here. In the procedure's body it is a variable, and the script must send it
// to the engine as written; in the select it is a parameter, bound to 21 and doubled to 42.
TEST(Script, RodaProcedimentoEUsaVariaveisSemConfundirComParametros) {
    TBancoTemporario banco;
    auto con = banco.Conectar();
    ExecutarScript(*con,
                   "create table A (X integer);\n"
                   "SET TERM ^ ;\n"
                   "create procedure DOBRO (V integer) returns (R integer) as begin R = :V * 2; suspend; end^\n"
                   "SET TERM ; ^\n");
    TConsulta q(*con, "select R from DOBRO(:V)");
    q.Param("V").ComoInteiro(21);
    q.Abrir();
    EXPECT_EQ(q.Campo("R").ComoInteiro(), 42);
}

TEST(ServidorFirebird, ConectaPorTcpEPerdeAConexaoQuandoOServidorMorre) {
    TServidorFirebird srv;
    const TParametrosConexao p = srv.CriarBanco();
    TConexao con;
    con.Params = p;
    con.Conectar();
    // Built once and opened three times: with the server up, after its death and after the
    // reconnection.
    TConsulta q(con, "select current_user as U from rdb$database");
    q.Abrir();
    EXPECT_EQ(q.Campo("U").ComoTexto(), "SYSDBA");

    srv.Matar();
    try {
        q.Abrir();
        FAIL();
    } catch (const EBancoDeDados& e) {
        EXPECT_EQ(e.Tipo(), TTipoErroBanco::ServidorCaiu) << e.Mensagem().toStdString();
    }
    // Disconnecting has to work although there is no server left to answer, or the object could
    // not connect again.
    con.Desconectar();
    EXPECT_FALSE(con.Conectado());

    srv.Iniciar();
    con.Conectar();
    // A prepared statement ends with its attachment, so the old query must prepare its text again
    // on the new one.
    q.Abrir();
    EXPECT_EQ(q.Linhas(), 1);
}

TEST(ServidorFirebird, SenhaErradaERecusada) {
    TServidorFirebird srv;
    TParametrosConexao p = srv.CriarBanco();
    // Changes the password alone; the rest of the parameters stay valid, so the refusal can come
    // from nothing else.
    p.Definir("Password", "errada");
    TConexao con;
    con.Params = p;
    try {
        con.Conectar();
        FAIL();
    } catch (const EBancoDeDados& e) {
        EXPECT_EQ(e.Codigo(), CodigoFb::Login);
        EXPECT_EQ(e.Tipo(), TTipoErroBanco::LoginRecusado);
    }
}

// Two connections of this process stay open on the file while isql reads it. The table and its row
// are committed first, since uncommitted work would be invisible to the other process.
TEST(BancoEmbutido, DoisProcessosAbremOMesmoArquivo) {
    TBancoTemporario banco;
    auto a = banco.Conectar();
    auto b = banco.Conectar();
    TConsulta(*a, "create table T (X integer)").Executar();
    TConsulta(*a, "insert into T values (7)").Executar();
    // Another process (isql) reads the same file while this one holds it open.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Tells the Firebird library in the child process which root directory to use.
    env.insert("FIREBIRD", RaizFirebird());
    p.setProcessEnvironment(env);
    p.start("isql-fb", {"-q", "-user", "SYSDBA", banco.Arquivo()});
    p.write("select X from T;\n");
    // Closing its input makes isql finish after the query; left open, it would wait for more
    // commands until the timeout below.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_TRUE(p.readAllStandardOutput().contains("7")) << p.readAllStandardError().toStdString();
}

// The forced writes read from the database information, without a statement,
// say what the monitoring table says, in both settings.
TEST_F(Banco, EscritaForcadaDaInformacaoDoBancoBateComOMonitoramento) {
    // Going through both values shows that neither reading is a constant. The connection is closed
    // while the setting changes and opened again afterwards, so both answers come from an
    // attachment made under the new value.
    for (const bool ligada : {false, true}) {
        con->Desconectar();
        TConexao::DefinirEscritaForcada(banco.Parametros(), ligada);
        con->Conectar();
        TConsulta mon(*con, "select MON$FORCED_WRITES from MON$DATABASE");
        mon.Abrir();
        EXPECT_EQ(mon.Campo(0).ComoInteiro(), ligada ? 1 : 0);
        EXPECT_EQ(con->EscritaForcadaLigada(), ligada);
    }
}

/*
 * Feeds short migration books, written as C strings, to the splitter and checks the blocks that
 * come out. A text becomes lines, SepararMigracoes cuts the lines into migrations, and
 * QuebrarComandos cuts a body into single commands. Blocks without a header get an ID derived from
 * the MD5 of their body, so the checksum rules tested here also decide which edits give a legacy
 * block a new ID. Warnings come back through a list that the caller passes by pointer. The tests
 * keep no state between them.
 */
#include "schema/migrations/LivroMigracoes.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {
// Passes through LinhasDoLivro, so the books below get the same line splitting as a real one.
// QByteArray built from a char pointer ends at the first NUL.
QStringList L(const char* texto) { return LinhasDoLivro(QByteArray(texto)); }

QStringList Ids(const QList<TMigracao>& ms) {
    QStringList ids;
    for (const auto& m : ms) ids << m.ID;
    return ids;
}
}

TEST(LivroMigracoes, LinhasAceitamBomCrLfCrELf) {
    // The literal is cut after the BOM because a hex escape takes in every hex digit that follows:
    // joined up, the "a" would become part of \xBF. The text mixes CRLF, a lone CR and a lone LF,
    // and the final CRLF adds no empty fifth line.
    const QStringList l = LinhasDoLivro(QByteArray("\xEF\xBB\xBF" "a\r\nb\rc\nd\r\n"));
    EXPECT_EQ(l, (QStringList{"a", "b", "c", "d"}));
}

TEST(LivroMigracoes, ChecksumIgnoraBrancosFinaisELinhasVaziasMasNaoIndentacao) {
    const QString base = ChecksumDoCorpo({"UPDATE X SET A = 1;", "-- nota"});
    EXPECT_EQ(base.size(), 32);
    // Spells out the exact input of the hash: each kept line without trailing blanks, followed by
    // one LF, the last line included. Changing this form would change the ID of every legacy
    // block.
    EXPECT_EQ(base, QString::fromLatin1(QCryptographicHash::hash("UPDATE X SET A = 1;\n-- nota\n",
                                                                 QCryptographicHash::Md5).toHex()));
    // The empty line and the line of three spaces drop out, and the trailing spaces and tab are
    // trimmed, so the same two lines reach the hash.
    EXPECT_EQ(ChecksumDoCorpo({"", "UPDATE X SET A = 1;  \t", "   ", "-- nota "}), base);
    // Leading blanks do count, and so does a single letter inside a comment, as the next check
    // shows.
    EXPECT_NE(ChecksumDoCorpo({"  UPDATE X SET A = 1;", "-- nota"}), base);
    EXPECT_NE(ChecksumDoCorpo({"UPDATE X SET A = 1;", "-- notA"}), base);
}

TEST(LivroMigracoes, LinhaCommit) {
    struct Caso { const char* linha; bool commit; };
    // The line is judged as a whole, ignoring case and outer blanks, with WORK and the semicolon
    // optional. A longer word that merely begins with COMMIT must not cut a block.
    const Caso casos[] = {{"COMMIT", true}, {"  commit;  ", true}, {"COMMIT WORK;", true},
                          {"COMMITTED", false}, {"-- COMMIT", false}, {"COMMIT_X;", false}};
    for (const auto& c : casos) EXPECT_EQ(EhLinhaCommit(c.linha), c.commit) << c.linha;
}

TEST(LivroMigracoes, DescricaoDeBlocos) {
    struct Caso { QStringList linhas; QString descricao; };
    const QList<Caso> casos = {
        {{"", "UPDATE VENDAS_DETALHE SET X = 1;"}, "Atualizando VENDAS_DETALHE (pode demorar)"},
        {{"update  produto set X = 1;"}, "Atualizando produto"},
        {{"INSERT INTO vendas_master(ID) VALUES (1);"}, "Inserindo em vendas_master (pode demorar)"},
        {{"DELETE FROM XML_DETAIL;"}, "Removendo de XML_DETAIL (pode demorar)"},
        {{"ALTER TABLE PRODUTO ADD X INTEGER;"}, "Alterando PRODUTO"},
        {{"CREATE TABLE UF (ID INTEGER);"}, "Criando tabela UF"},
        {{"CREATE SEQUENCE GEN_UF;"}, "Criando sequence GEN_UF"},
        {{"CREATE INDEX IX ON UF (ID);"}, "Criando indice"},
        {{"CREATE OR ALTER TRIGGER T FOR UF"}, "Criando/alterando trigger"},
        {{"CREATE TRIGGER T FOR UF"}, "Criando trigger"},
        {{"CREATE FUNCTION F"}, "Criando function"},
        {{"/* ===== */", "SET TERM ^ ;", "EXECUTE BLOCK AS BEGIN END^"}, "Bloco com EXECUTE BLOCK"},
        {{"EXECUTE BLOCK AS BEGIN END"}, "Executando EXECUTE BLOCK"},
        {{"-- Corrige o estoque", "UPDATE X SET A = 1;"}, "-- Corrige o estoque"},
        {{"-----", "  /**/ ", "====", ""}, "Bloco vazio"},
        {{QString(80, 'g')}, QString(67, 'g') + "..."},
        {{QString(70, 'g')}, QString(70, 'g')},
    };
    for (const auto& c : casos) EXPECT_EQ(DescreverBloco(c.linhas), c.descricao) << c.linhas.join("|").toStdString();
}

TEST(LivroMigracoes, RegiaoLegadaCortadaEmCommitMesmoDentroDeComentario) {
    QStringList avisos;
    const auto ms = SepararMigracoes(L("UPDATE A SET X = 1;\n"
                                       "COMMIT;\n"
                                       "COMMIT;\n"
                                       "/* comentario\n"
                                       "COMMIT\n"
                                       "*/ UPDATE B SET X = 1;\n"),
                                     &avisos);
    // Three COMMIT lines would leave four pieces, but the one between the two neighbouring COMMITs
    // is empty and yields no migration. The COMMIT inside the comment cuts as well, which leaves
    // the comment opened in one block and closed in the next.
    ASSERT_EQ(ms.size(), 3);
    EXPECT_EQ(ms[0].Descricao, "Atualizando A");
    EXPECT_EQ(ms[0].ID, "auto_" + ms[0].Checksum);
    // Five characters of "auto_" plus the 32 hex digits of the checksum.
    EXPECT_EQ(ms[0].ID.size(), 37);
    EXPECT_FALSE(ms[0].Explicita);
    EXPECT_EQ(ms[1].Corpo, QStringList{"/* comentario"});
    EXPECT_EQ(ms[2].Corpo, QStringList{"*/ UPDATE B SET X = 1;"});
    EXPECT_TRUE(avisos.isEmpty());
}

TEST(LivroMigracoes, CabecalhosExplicitosRepetiveisESemId) {
    QStringList avisos;
    const auto ms = SepararMigracoes(L("UPDATE A SET X = 1;\n"
                                       "-- comentario do fim do legado\n"
                                       "--#migracao 20260808_01_versao_terminal | Versao do executavel de cada terminal\n"
                                       "ALTER TABLE T ADD V INTEGER;\n"
                                       "COMMIT;\n"
                                       "UPDATE T SET V = 0;\n"
                                       "  --#MIGRACAO R: seed_embalagem_termo | Vocabulario (repetivel)\n"
                                       "INSERT INTO E VALUES (1);\n"
                                       "--#migracao sem_descricao\n"
                                       "UPDATE Q SET X = 1;\n"
                                       "--#migracao  | sem id\n"
                                       "UPDATE Z SET X = 1;\n"
                                       "/* bloco\n"
                                       "--#migracao dentro_do_comentario | nao e cabecalho\n"
                                       "*/\n"
                                       "--#migracao abre_comentario | ainda e cabecalho /*\n"
                                       "*/ UPDATE W SET X = 1;\n"),
                                     &avisos);
    ASSERT_EQ(ms.size(), 6);
    // A header closes the block before it, so a comment standing just above the header stays with
    // the legacy block.
    EXPECT_EQ(ms[0].Corpo, (QStringList{"UPDATE A SET X = 1;", "-- comentario do fim do legado"}));
    EXPECT_EQ(ms[1].ID, "20260808_01_versao_terminal");
    EXPECT_EQ(ms[1].Descricao, "Versao do executavel de cada terminal");
    EXPECT_EQ(ms[1].Tipo, QChar('U'));
    EXPECT_TRUE(ms[1].Explicita);
    // Inside an explicit migration COMMIT is ordinary body text: it is kept and does not cut.
    EXPECT_EQ(ms[1].Corpo, (QStringList{"ALTER TABLE T ADD V INTEGER;", "COMMIT;", "UPDATE T SET V = 0;"}));
    EXPECT_EQ(ms[2].ID, "seed_embalagem_termo");
    EXPECT_EQ(ms[2].Tipo, QChar('R'));
    EXPECT_EQ(ms[3].ID, "sem_descricao");
    EXPECT_EQ(ms[3].Descricao, "");
    // A header without an ID falls back to legacy treatment: the ID comes from the checksum and
    // the description from the SQL, not from the text after the bar.
    EXPECT_EQ(ms[4].ID, "auto_" + ms[4].Checksum);
    EXPECT_EQ(ms[4].Tipo, QChar('U'));
    EXPECT_FALSE(ms[4].Explicita);
    EXPECT_EQ(ms[4].Descricao, "Atualizando Z");
    // Within an open block comment a header is plain body text.
    EXPECT_TRUE(ms[4].Corpo.contains("--#migracao dentro_do_comentario | nao e cabecalho"));
    // What counts is whether a comment is open when the line begins, so a header that itself opens
    // one is still a header.
    EXPECT_EQ(ms[5].ID, "abre_comentario");
    ASSERT_EQ(avisos.size(), 1);
    // The line number counts from 1 over the whole book, not within the block.
    EXPECT_EQ(avisos[0], "Cabecalho de migracao sem ID na linha 11 - bloco tratado como legado");
}

TEST(LivroMigracoes, IdsRepetidosGanhamSufixo) {
    QStringList avisos;
    const auto ms = SepararMigracoes(L("UPDATE A SET X = 1;\n"
                                       "COMMIT;\n"
                                       "UPDATE A SET X = 1;\n"
                                       "COMMIT;\n"
                                       "--#migracao dup | um\nUPDATE B SET X = 1;\n"
                                       "--#migracao dup | dois\nUPDATE B SET X = 2;\n"
                                       "--#migracao dup | tres\nUPDATE B SET X = 3;\n"),
                                     &avisos);
    ASSERT_EQ(ms.size(), 5);
    // Equal bodies have equal checksums and would share one ID; the second copy takes "_2" so that
    // both can be registered.
    EXPECT_EQ(ms[1].ID, ms[0].ID + "_2");
    // Explicit IDs are compared by name alone: the three bodies differ and are still numbered in
    // order of appearance.
    EXPECT_EQ(Ids(ms).mid(2), (QStringList{"dup", "dup_2", "dup_3"}));
    // One warning for the repeated legacy block and one for each of the two repeats of "dup"; a
    // first occurrence gives none.
    ASSERT_EQ(avisos.size(), 3);
    EXPECT_EQ(avisos[0], "Bloco duplicado na fonte de migracoes (Atualizando A) - registrado como " + ms[1].ID);
    EXPECT_EQ(avisos[1], "ID de migracao REPETIDO: dup (registrado como dup_2) - IDs explicitos devem ser unicos");
    EXPECT_EQ(avisos[2], "ID de migracao REPETIDO: dup (registrado como dup_3) - IDs explicitos devem ser unicos");
}

TEST(LivroMigracoes, BrancosNaoMudamOIdDeUmBlocoLegado) {
    const auto a = SepararMigracoes(L("UPDATE A SET X = 1; -- ajuste\n"));
    const auto b = SepararMigracoes(L("\n\nUPDATE A SET X = 1; -- ajuste   \n\n"));
    const auto c = SepararMigracoes(L("UPDATE A SET X = 1; -- ajustE\n"));
    // Blank lines around the block and blanks at the end of a line leave the ID alone, while one
    // changed letter gives a new one, even in a comment.
    EXPECT_EQ(a[0].ID, b[0].ID);
    EXPECT_NE(a[0].ID, c[0].ID);
}

TEST(LivroMigracoes, QuebraEmComandos) {
    const auto cmds = QuebrarComandos({"",
                                       "ALTER TABLE T ADD A INTEGER;",
                                       "",
                                       "-- nota que termina em ponto e virgula;",
                                       "UPDATE T",
                                       "   SET A = 1;",
                                       "COMMIT;",
                                       "COMMIT;",
                                       "   ",
                                       "COMMIT;",
                                       "SET TERM ^ ;",
                                       "EXECUTE BLOCK AS BEGIN",
                                       "  EXECUTE STATEMENT 'ALTER TABLE T ADD B INTEGER';",
                                       "END^",
                                       "SET TERM ; ^",
                                       "COMMIT;",
                                       "UPDATE T SET B = 2"});
    // The COMMIT lines and the blank lines yield no command of their own. The ALTER and the UPDATE
    // come out apart although no COMMIT stands between them.
    ASSERT_EQ(cmds.size(), 4);
    EXPECT_EQ(cmds[0].Linhas, QStringList{"ALTER TABLE T ADD A INTEGER;"});
    EXPECT_EQ(cmds[0].Descricao, "Alterando T");
    // A semicolon that ends a comment line does not end a command, so the note travels with the
    // UPDATE it precedes.
    EXPECT_EQ(cmds[1].Linhas, (QStringList{"-- nota que termina em ponto e virgula;", "UPDATE T", "   SET A = 1;"}));
    // From "SET TERM ^ ;" to "SET TERM ; ^" is one command of five lines; the semicolon after
    // EXECUTE STATEMENT does not split it while the terminator is "^".
    EXPECT_EQ(cmds[2].Linhas.size(), 5);
    EXPECT_EQ(cmds[2].Descricao, "Bloco com EXECUTE BLOCK");
    // The last command is delivered even without a closing semicolon.
    EXPECT_EQ(cmds[3].Linhas, QStringList{"UPDATE T SET B = 2"});
}

/*
 * Checks how a reseller's identity in JSON is written to the database, either straight from text
 * or from a pending file in the program's folder. The tests start from one valid document and
 * spoil it one point at a time, then look at the message, the rows and the transaction. A refusal
 * must leave CONFIG and RESPONSAVEL_TECNICO as they were. The pending file is deleted only after
 * it has been applied, so a refused or locked one is still there for the next attempt.
 */
#include "Fixtures.h"

#include "schema/update/IdentidadeRevenda.h"
#include "schema/update/TravaAplicacao.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
class Identidade : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        con = banco.Conectar();
        // TELA_FUNDO_RUVUDARO is left out of CONFIG on purpose, because applying the identity has
        // to create it. The width of TITULO_SISTEMA is also used by a test, which goes one
        // character over its 20.
        ExecutarScript(*con,
                       "create table CONFIG (CODIGO integer not null primary key, EMPRESA varchar(100), CNPJ varchar(20), "
                       "TITULO_SISTEMA varchar(20), SUB_TITULO_SISTEMA varchar(60), CONTATO varchar(60), "
                       "EMAIL_SUPORTE varchar(100), FONE1 varchar(20), FONE2 varchar(20), SITE varchar(100), "
                       "LINK_TREINAMENTO varchar(200), TELA_ABERTURA varchar(200), TELA_FUNDO_LOGIN varchar(200), "
                       "TELA_FUNDO varchar(200));"
                       "create table RESPONSAVEL_TECNICO (CODIGO integer not null primary key, CNPJ varchar(20), "
                       "NOME varchar(60), EMAIL varchar(100), TELEFONE varchar(20));");
        // Two rows show that the update reaches the whole table. FONE2 is '555' in one and null in
        // the other, so both kinds of old value are seen to be replaced.
        ExecutarScript(*con, "insert into CONFIG (CODIGO, TITULO_SISTEMA, FONE2) values (1, 'Antigo', '555');"
                             "insert into CONFIG (CODIGO, TITULO_SISTEMA) values (2, 'Antigo');");
    }
    void TearDown() override {
        con.reset();
        TesteComPasta::TearDown();
    }
    // Fills every key with an empty text first, because an absent key is refused even when its
    // value is optional. The required ones then get a value. The responsible's TELEFONE stays
    // empty, which is accepted.
    static QJsonObject Valida() {
        QJsonObject config;
        for (const QString& k : ChavesDaIdentidade()) config[k] = "";
        config["EMPRESA"] = "Revenda Sul Ltda";
        config["TITULO_SISTEMA"] = "Sistema Sul";
        config["SUB_TITULO_SISTEMA"] = "Gestao da loja";
        config["CONTATO"] = "Suporte Sul";
        config["EMAIL_SUPORTE"] = "suporte@revenda.example";
        config["FONE1"] = "(51) 3333-0000";
        config["TELA_FUNDO_RUVUDARO"] = "imagens/presvenda.png";
        QJsonObject resp{{"CNPJ", "11222333000181"}, {"NOME", "Revenda Sul"}, {"EMAIL", "rt@revenda.example"}, {"TELEFONE", ""}};
        return QJsonObject{{"formato", 1}, {"config", config}, {"responsavel_tecnico", resp}};
    }
    static QString Json(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson()); }
    // Joins the column's value from all rows with a bar. LIST skips nulls, so they are turned into
    // '<nulo>' to remain visible. The column name is put into the SQL text, since a parameter
    // cannot stand for a name.
    QString Config(const char* coluna) {
        return Valor(*con, QStringLiteral("select list(coalesce(%1, '<nulo>'), '|') from CONFIG").arg(coluna)).toString();
    }

    TBancoTemporario banco;
    std::unique_ptr<TConexao> con;
};
}

TEST_F(Identidade, GravaTodasAsLinhasDeConfigCriaAColunaEOResponsavel) {
    QString erro;
    ASSERT_TRUE(AplicarIdentidade(*con, Json(Valida()), erro)) << erro.toStdString();
    EXPECT_EQ(Config("TITULO_SISTEMA"), "Sistema Sul|Sistema Sul");
    // The lone bar is two empty texts joined: '555' and the null were both overwritten.
    EXPECT_EQ(Config("FONE2"), "|");  // an empty optional key writes an empty value
    EXPECT_EQ(Config("TELA_FUNDO_RUVUDARO"), "imagens/presvenda.png|imagens/presvenda.png");
    EXPECT_EQ(Valor(*con, "select CODIGO || NOME || EMAIL from RESPONSAVEL_TECNICO").toString(), "1Revenda Sulrt@revenda.example");
    // AplicarIdentidade ends the transaction it opens, so the connection is free for the next
    // call.
    EXPECT_FALSE(con->Transacao().Ativa());

    // Applied again, the technical responsible's row is updated, not duplicated.
    QJsonObject o = Valida();
    QJsonObject r = o["responsavel_tecnico"].toObject();
    r["NOME"] = "Outro RT";
    o["responsavel_tecnico"] = r;
    ASSERT_TRUE(AplicarIdentidade(*con, Json(o), erro));
    // The count is joined to the name, so "1Outro RT" proves both one row and the new name.
    EXPECT_EQ(Valor(*con, "select count(*) || NOME from RESPONSAVEL_TECNICO group by NOME").toString(), "1Outro RT");
}

// Each case spoils a fresh valid document in one point and expects the exact reason. An absent
// CONTATO is reported as a required value that is empty, while an absent SITE, which may be empty,
// makes the identity incomplete.
TEST_F(Identidade, RecusasNaoGravamNada) {
    struct Caso {
        std::function<void(QJsonObject&)> estraga;
        QString motivo;
    };
    // toObject returns a copy, so the changed object has to be put back into the document or the
    // change would be lost.
    auto config = [](QJsonObject& o, const char* k, const QJsonValue& v) {
        QJsonObject c = o["config"].toObject();
        c[k] = v;
        o["config"] = c;
    };
    const QList<Caso> casos = {
        {[](QJsonObject& o) { o["formato"] = 2; }, "Formato de identidade invalido."},
        {[](QJsonObject& o) { o.remove("formato"); }, "Formato de identidade invalido."},
        {[](QJsonObject& o) { o["config"] = QJsonValue::Null; }, "Identidade incompleta."},
        {[&](QJsonObject& o) { config(o, "FONE1", "   "); }, "Identidade obrigatoria vazia: FONE1"},
        {[&](QJsonObject& o) { QJsonObject c = o["config"].toObject(); c.remove("CONTATO"); o["config"] = c; },
         "Identidade obrigatoria vazia: CONTATO"},
        {[&](QJsonObject& o) { QJsonObject c = o["config"].toObject(); c.remove("SITE"); o["config"] = c; },
         "Identidade incompleta: SITE"},
        {[](QJsonObject& o) { QJsonObject r = o["responsavel_tecnico"].toObject(); r["NOME"] = " "; o["responsavel_tecnico"] = r; },
         "Responsavel tecnico incompleto."},
        {[&](QJsonObject& o) { config(o, "TITULO_SISTEMA", QString(21, 'x')); },
         "O campo TITULO_SISTEMA excede o tamanho da base (20)."},
    };
    for (const Caso& c : casos) {
        QJsonObject o = Valida();
        c.estraga(o);
        QString erro;
        EXPECT_FALSE(AplicarIdentidade(*con, Json(o), erro));
        EXPECT_EQ(erro, "Nao foi possivel gravar a identidade: " + c.motivo);
        // The old title in both rows shows that nothing was written, and the closed transaction
        // below that nothing is pending.
        EXPECT_EQ(Config("TITULO_SISTEMA"), "Antigo|Antigo");
        EXPECT_FALSE(con->Transacao().Ativa());
    }
    // Checked once after the loop: a row left by any of the cases would still be here.
    EXPECT_EQ(Valor(*con, "select count(*) from RESPONSAVEL_TECNICO").toInt(), 0);
    QString erro;
    // This is valid JSON with an array at the top, and it is refused for its format like an object
    // without one.
    EXPECT_FALSE(AplicarIdentidade(*con, "[1, 2]", erro));
    EXPECT_EQ(erro, "Nao foi possivel gravar a identidade: Formato de identidade invalido.");
}

// The identity needs a transaction of its own on an open connection, and each missing condition
// has its own message.
TEST_F(Identidade, ConexaoFechadaOuTransacaoAbertaRecusam) {
    QString erro;
    con->Transacao().Iniciar();
    EXPECT_FALSE(AplicarIdentidade(*con, Json(Valida()), erro));
    EXPECT_EQ(erro, "Nao foi possivel gravar a identidade: Conclua as operacoes pendentes antes de atualizar a identidade.");
    // The first obstacle is removed before the second is set up, so that the next message can only
    // be about the closed connection.
    con->Transacao().Rollback();
    con->Desconectar();
    EXPECT_FALSE(AplicarIdentidade(*con, Json(Valida()), erro));
    EXPECT_EQ(erro, "Nao foi possivel gravar a identidade: A conexao do ERP precisa estar aberta para aplicar a identidade.");
}

TEST_F(Identidade, PendenteAplicaEApagaOArquivo) {
    QString erro;
    EXPECT_TRUE(AplicarIdentidadePendente(*con, Pasta(), erro));  // no file: nothing to do
    // The file starts with a byte order mark, as some Windows editors write it, and it has to be
    // skipped before the JSON is read.
    GravarTexto(NaPasta("identidade-revenda.json"), QString(QChar(0xFEFF)) + Json(Valida()));
    ASSERT_TRUE(AplicarIdentidadePendente(*con, Pasta(), erro)) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(NaPasta("identidade-revenda.json")));
    // The lock file stays on disk after use, so its existence does not mean that someone holds the
    // lock.
    EXPECT_TRUE(QFile::exists(NaPasta("atualizacao/aplicando.lock")));
    EXPECT_EQ(Config("TITULO_SISTEMA"), "Sistema Sul|Sistema Sul");
}

// Goes through the life of a pending file: refused for its content, replaced by a valid one, held
// back by the lock, and finally applied.
TEST_F(Identidade, PendenteRecusadoOuTravadoFicaParaAProxima) {
    QJsonObject o = Valida();
    o["formato"] = 2;
    GravarTexto(NaPasta("identidade-revenda.json"), Json(o));
    QString erro;
    EXPECT_FALSE(AplicarIdentidadePendente(*con, Pasta(), erro));
    EXPECT_EQ(erro, "Nao foi possivel gravar a identidade: Formato de identidade invalido.");
    // The refused file is kept even though the same content would be refused again.
    EXPECT_TRUE(QFile::exists(NaPasta("identidade-revenda.json")));

    GravarTexto(NaPasta("identidade-revenda.json"), Json(Valida()));
    {
        // Holds the lock until the end of the block. The message then starts differently from that
        // of a refused identity and names the lock file, which tells the two failures apart.
        TTravaAplicacao outroProcesso(Pasta());
        EXPECT_FALSE(AplicarIdentidadePendente(*con, Pasta(), erro));
        EXPECT_TRUE(erro.startsWith("Nao foi possivel concluir a identidade da atualizacao: ")) << erro.toStdString();
        EXPECT_TRUE(erro.contains("aplicando.lock"));
        EXPECT_TRUE(QFile::exists(NaPasta("identidade-revenda.json")));
        EXPECT_EQ(Config("TITULO_SISTEMA"), "Antigo|Antigo");
    }
    // The same file that was held back is applied with no change once the lock is free.
    EXPECT_TRUE(AplicarIdentidadePendente(*con, Pasta(), erro)) << erro.toStdString();
}

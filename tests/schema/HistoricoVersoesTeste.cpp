/*
 * Checks the path of the release notes from the update package to the user's screen. A package
 * file is merged into the cumulative history under the application lock, the notes since the
 * version last seen are selected and turned into RTF, and the version shown is stored for each
 * user. The history tests work on files in the test folder; the user tests add a migrated
 * database. Merging has to come before reading, since the reader takes its notes from the
 * cumulative file.
 */
#include "Fixtures.h"

#include "schema/update/HistoricoVersoes.h"
#include "schema/update/TravaAplicacao.h"
#include "support/BancoMigrado.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
// Wraps the entries in the envelope of format 1, which the package and the cumulative file share.
QString Arquivo(const QList<QJsonObject>& versoes) {
    QJsonArray a;
    for (const QJsonObject& o : versoes) a.append(o);
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"formato", 1}, {"versoes", a}}).toJson());
}
QJsonObject Nota(const char* versao, const char* notas, const char* data = "") {
    return {{"versao", versao}, {"notas", notas}, {"data", data}};
}
// Joins version and notes so that a single comparison checks order, version and text.
QStringList Versoes(const QList<TNotaVersao>& l) {
    QStringList s;
    for (const TNotaVersao& n : l) s << n.Versao + "=" + n.Notas;
    return s;
}

class Historico : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        QDir().mkpath(NaPasta("atualizacao"));
    }
    // The package file sits in the program's folder and is consumed by the merge; the cumulative
    // one sits in atualizacao and receives the result.
    void Pacote(const QList<QJsonObject>& v) { GravarTexto(NaPasta("historico-versoes.json"), Arquivo(v)); }
    void Cumulativo(const QList<QJsonObject>& v) { GravarTexto(NaPasta("atualizacao/historico-versoes.json"), Arquivo(v)); }
};
}

TEST_F(Historico, PacoteSubstituiVersaoRepetidaEDescartaEntradasVazias) {
    Cumulativo({Nota("4.1.0", "antiga 4.1"), Nota("4.2.0", "antiga 4.2")});
    Pacote({Nota("v4.2.0.9", "nova 4.2\nsegunda linha", "2026-02-01"), Nota("4.3.0", "  nova 4.3 "), Nota("4.4.0", "   "),
            Nota("abc", "sem versao"), Nota("4.3.0.1", "repetida no pacote")});
    EXPECT_TRUE(ConsolidarHistoricoVersoes(Pasta()));
    EXPECT_FALSE(QFile::exists(NaPasta("historico-versoes.json")));
    const QList<TNotaVersao> h = LerHistoricoVersoes(Pasta());
    // The list goes from newest to oldest, and line breaks in the notes come back as CRLF.
    EXPECT_EQ(Versoes(h), (QStringList{"4.3.0=nova 4.3", "4.2.0=nova 4.2\r\nsegunda linha", "4.1.0=antiga 4.1"}));
    EXPECT_EQ(h[1].Data, "2026-02-01");
    const QString texto = LerTexto(NaPasta("atualizacao/historico-versoes.json"));
    // Pins an indentation of two spaces, where the indented output of QJsonDocument has four.
    EXPECT_TRUE(texto.contains("\n  \"formato\": 1")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("\n    {\n      \"data\"")) << texto.toStdString();
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("3 versao(oes) no pacote, 4 no historico").size(), 0);
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("2 versao(oes) no pacote, 3 no historico").size(), 1);
}

TEST_F(Historico, ArquivoSemEntradaUtilEDescartadoETravaOcupadaEsperaAProxima) {
    Cumulativo({Nota("4.1.0", "antiga 4.1")});
    Pacote({Nota("", "sem versao"), Nota("4.5.0", "")});
    {
        // Stands for another process. It holds the lock until the end of the block, so the merge
        // has to return false and leave the package for later.
        TTravaAplicacao outro(Pasta());
        EXPECT_FALSE(ConsolidarHistoricoVersoes(Pasta()));
        EXPECT_TRUE(QFile::exists(NaPasta("historico-versoes.json")));
        EXPECT_EQ(LinhasDoLog("Atualizacao").filter("trava ocupada, fica para a proxima abertura").size(), 1);
    }
    // With the lock free the package is handled: nothing in it is usable, so it is deleted, the
    // call still returns true and the history stays as it was.
    EXPECT_TRUE(ConsolidarHistoricoVersoes(Pasta()));
    EXPECT_FALSE(QFile::exists(NaPasta("historico-versoes.json")));
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("o pacote trouxe o arquivo sem versao legivel: descartado").size(), 1);
    EXPECT_EQ(Versoes(LerHistoricoVersoes(Pasta())), QStringList{"4.1.0=antiga 4.1"});

    // A damaged history reads as empty and is logged, not thrown at the caller.
    GravarTexto(NaPasta("atualizacao/historico-versoes.json"), "{quebrado");
    EXPECT_TRUE(LerHistoricoVersoes(Pasta()).isEmpty());
    EXPECT_EQ(LinhasDoLog("Atualizacao").filter("nao li ").size(), 1);
}

TEST(NotasDeVersao, SelecaoDesdeAUltimaVista) {
    const QList<TNotaVersao> h = LerNotasDoTexto(
        Arquivo({Nota("4.4.0", "a"), Nota("4.3.0", "b"), Nota("4.2.5", "c"), Nota("4.2.0", "d"), Nota("4.1.0", "e")}).toUtf8());
    struct Caso {
        const char* vista;
        const char* rodando;
        QStringList versoes;
    };
    const Caso casos[] = {
        {"", "4.3.0.7", {"4.3.0=b"}},
        {"4.1.0", "4.3.0", {"4.3.0=b", "4.2.5=c", "4.2.0=d"}},
        {"4.3.0", "4.3.0", {}},
        {"4.1.0", "", {}},
        {"", "4.2.1", {}},
    };
    for (const Caso& c : casos) EXPECT_EQ(Versoes(NotasDesde(h, c.vista, c.rodando)), c.versoes) << c.vista << " " << c.rodando;
}

TEST(NotasDeVersao, DocumentoRtfEscapaOTexto) {
    EXPECT_EQ(DataParaExibir("2026-02-01"), "01/02/2026");
    // A text that is not a date is shown as it is.
    EXPECT_EQ(DataParaExibir("fevereiro"), "fevereiro");
    // Braces and backslashes are RTF syntax and need a backslash before them. Characters outside
    // ASCII become their decimal code, such as 231 for ç, with a question mark for readers without
    // Unicode.
    EXPECT_EQ(EscaparRtf("a{b}\\c\r\nção"), "a\\{b\\}\\\\c\\par \\u231?\\u227?o");
    // RTF takes the code as a signed 16-bit number: 0xFFFD is 65533, and 65533 - 65536 = -3.
    EXPECT_EQ(EscaparRtf(QString(QChar(0xFFFD))), "\\u-3?");
    const QString rtf = RtfDasNotas({{"4.3.0", "2026-02-01", "x {y}"}, {"4.2.0", "", "z"}});
    // The date and its colour appear only when there is a date, and the blank line stands between
    // the notes, not after the last.
    EXPECT_EQ(rtf, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Segoe UI;}}{\\colortbl ;\\red33\\green37\\blue41;\\red108\\green117"
                   "\\blue125;}\\f0\\fs20\\cf1 \\cf1\\b\\fs22 Vers\\u227?o 4.3.0\\b0\\fs20 \\cf2    01/02/2026\\cf1\\par x \\{y\\}"
                   "\\par\\par \\cf1\\b\\fs22 Vers\\u227?o 4.2.0\\b0\\fs20 \\cf1\\par z}");
    EXPECT_TRUE(RtfDasNotas({}).contains("\\cf2 Nenhuma novidade registrada ainda."));
}

namespace {
// User 77 has seen no version yet and user 78 has seen 4.1.0. The history also has 4.4.0, which is
// newer than the running version and must not be shown.
class NovidadesDoUsuario : public Historico {
protected:
    void SetUp() override {
        Historico::SetUp();
        con = banco.Conectar();
        TConsulta(*con, "insert into USUARIOS (CODIGO, LOGIN) values (77, 'NOVO')").Executar();
        TConsulta(*con, "insert into USUARIOS (CODIGO, LOGIN, NOVIDADES_VISTA) values (78, 'ANTIGO', '4.1.0')").Executar();
        Cumulativo({Nota("4.4.0", "futura"), Nota("4.3.0", "atual"), Nota("4.2.1", "meio"), Nota("4.1.0", "vista")});
    }
    void TearDown() override {
        con.reset();
        Historico::TearDown();
    }
    // Returns what reached the callback; the list stays empty if nothing was shown.
    QStringList Mostrar(int usuario) {
        QStringList mostradas;
        MostrarNovidadesDoUsuario(*con, usuario, Pasta(), "4.3.0.12", [&](const QList<TNotaVersao>& l) { mostradas = Versoes(l); });
        return mostradas;
    }
    TBancoMigrado banco;
    std::unique_ptr<TConexao> con;
};
}

TEST_F(NovidadesDoUsuario, MostradasUmaVezPorUsuario) {
    EXPECT_EQ(Mostrar(77), QStringList{"4.3.0=atual"});
    EXPECT_EQ(Mostrar(78), (QStringList{"4.3.0=atual", "4.2.1=meio"}));
    QString vista;
    ASSERT_TRUE(LerNovidadeVista(*con, 77, vista));
    EXPECT_EQ(vista, "4.3.0");
    EXPECT_TRUE(Mostrar(77).isEmpty());
    EXPECT_TRUE(Mostrar(78).isEmpty());
    // False means that there is no such user, which differs from a user with nothing seen: that
    // one gives true and an empty text.
    EXPECT_FALSE(LerNovidadeVista(*con, 999, vista));
    EXPECT_FALSE(con->Transacao().Ativa());
}

TEST_F(NovidadesDoUsuario, GravaDentroDaTransacaoAbertaSemConfirmala) {
    con->Transacao().Iniciar();
    GravarNovidadeVista(*con, 77, "4.3.0.123456789012345678");
    // The write joins the transaction the caller opened and leaves its end to the caller, so the
    // rollback below takes the value away.
    EXPECT_TRUE(con->Transacao().Ativa());
    con->Transacao().Rollback();
    QString vista;
    ASSERT_TRUE(LerNovidadeVista(*con, 77, vista));
    EXPECT_EQ(vista, "");
    GravarNovidadeVista(*con, 77, "4.3.0.123456789012345678");
    ASSERT_TRUE(LerNovidadeVista(*con, 77, vista));
    // The text has 24 characters and is cut to the first 20 instead of failing the write.
    EXPECT_EQ(vista, "4.3.0.12345678901234");
}

// Fiscal documents without the server: series owners, the local NFC-e number,
// the computer's NF-e series and local folders.
#include "schema/CopiaLocal.h"

namespace {
// Runs as a copy with the identity {AAAA}. For company 1, series 1 of model 65 is this computer's
// and has a counter, series 2 belongs to another computer, and series 7 of model 55 is this
// computer's but has no counter. The tests of who may issue depend on these rows.
class FiscalSemServidor : public ComModoLocal {
protected:
    void SetUp() override {
        ComModoLocal::SetUp();
        conexao = banco.Conectar();
        // The role and the copy's file have to be in place before Decidir, which must answer true
        // for the local mode tests to mean anything.
        GravarCopiaIni(QStringLiteral("[Copia]\r\nPAPEL=C\r\n"));
        CriarArquivoDaCopia();
        TModoLocal::RegistrarPrograma({"/local"});
        ASSERT_TRUE(TModoLocal::Decidir());
        idDoNo = QStringLiteral("{AAAA}");
        // The counter first: the database guards counters of owned series by session.
        Executar(QStringLiteral("insert into CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) values (1, '65', '001', 10)"));
        // Two differences are deliberate: the owner is in lower case while idDoNo is in upper
        // case, and the series is '1' while the counter has '001'. Both pairs have to match for
        // the series to be usable.
        Executar(QStringLiteral("insert into SYNC_SERIE_DONO (FKEMPRESA, MODELO, SERIE, NO_ID) values (1, '65', '1', '{aaaa}')"));
        Executar(QStringLiteral("insert into SYNC_SERIE_DONO (FKEMPRESA, MODELO, SERIE, NO_ID) values (1, '65', '2', '{BBBB}')"));
        Executar(QStringLiteral("insert into SYNC_SERIE_DONO (FKEMPRESA, MODELO, SERIE, NO_ID) values (1, '55', '7', '{AAAA}')"));
    }
    // Commits each statement by itself, so no transaction is left pending on the connection when
    // the code under test uses it.
    void Executar(const QString& sql) { ExecutarScript(*conexao, sql + QStringLiteral(";\ncommit;\n")); }
    TBancoMigrado banco;
    // Declared after banco, so it is destroyed first and the connection closes before its database
    // goes away.
    std::unique_ptr<TConexao> conexao;
};
}

// Spaces around the text and zeros on the left are dropped, but one digit remains: "000" and the
// empty text both give "0". Zeros on the right count, so "020" gives "20".
TEST(SerieNormal, ZerosAEsquerda) {
    const std::pair<const char*, const char*> casos[] = {{"001", "1"}, {"000", "0"}, {"", "0"}, {" 10 ", "10"}, {"0", "0"}, {"020", "20"}};
    for (const auto& [entrada, saida] : casos) EXPECT_EQ(SerieNormal(QLatin1String(entrada)), QLatin1String(saida)) << entrada;
}

// Each row stops at a different rule: model 57 at the model, series 2 at another owner, series 3
// at the lack of an owner, and 55/7 at the missing counter. The first row passes them all, with
// "001" taken as series 1.
TEST_F(FiscalSemServidor, SoODonoDaSerieComNumeracaoEmite) {
    struct {
        const char* modelo;
        const char* serie;
        const char* inicio;  // empty: allowed
    } casos[] = {
        {"65", "001", ""},
        {"57", "1", "Sem o servidor, o caixa emite só a NFC-e e a NF-e: o documento do modelo 57"},
        {"65", "2", "Sem o servidor, só o caixa dono da série numera a NFC-e, e a série 2 é de outro computador."},
        {"65", "3", "Sem o servidor, só o caixa dono da série numera a NFC-e, e a série 3 não tem dono"},
        {"55", "7", "Sem o servidor, a série 7 da NF-e ainda não tem a numeração na cópia deste caixa."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + "/" + c.serie);
        const QString msg = TModoLocal::PodeEmitirSemServidor(*conexao, 1, QLatin1String(c.modelo), QLatin1String(c.serie));
        // The allowed case needs its own comparison, because every text starts with an empty
        // prefix. The others are decoded as UTF-8 for the sake of their accents.
        if (*c.inicio == 0) EXPECT_EQ(msg, QString());
        else EXPECT_TRUE(msg.startsWith(QString::fromUtf8(c.inicio))) << msg.toStdString();
    }
    // Series 65/1 was allowed in the loop, so the empty identity is the only thing that can refuse
    // it now.
    idDoNo.clear();  // this computer without identity never owns a series
    EXPECT_FALSE(TModoLocal::PodeEmitirSemServidor(*conexao, 1, QStringLiteral("65"), QStringLiteral("1")).isEmpty());
    // Comes last because it undoes the local mode set by SetUp. Model 57, refused above, is then
    // accepted.
    TModoLocal::Reiniciar();  // on the server everything is allowed
    EXPECT_EQ(TModoLocal::PodeEmitirSemServidor(*conexao, 1, QStringLiteral("57"), QStringLiteral("1")), QString());
}

// The file keeps the highest number for each key of model, company and series. Of the first four
// calls two leave a key: 90 is below the 120 already stored, and model 55 is not kept here.
TEST_F(FiscalSemServidor, NumeroDaNFCeGuardadoSoQuandoMaior) {
    const QString arquivo = Copia(QStringLiteral("numeracao.ini"));
    // The series comes with spaces and must still give the key 65|1|1; otherwise the next call
    // would create a second key instead of being compared with 120.
    TModoLocal::GuardarNumeroNFCe(QStringLiteral("65"), 120, 1, QStringLiteral(" 1 "));
    TModoLocal::GuardarNumeroNFCe(QStringLiteral("65"), 90, 1, QStringLiteral("1"));
    TModoLocal::GuardarNumeroNFCe(QStringLiteral("55"), 500, 1, QStringLiteral("1"));
    TModoLocal::GuardarNumeroNFCe(QStringLiteral("65"), 7, 2, QStringLiteral("3"));
    EXPECT_EQ(LerTexto(arquivo), QStringLiteral("[Numeracao]\r\n65|1|1=120\r\n65|2|3=7\r\n"));
    // 121 is greater than the stored 120, so it replaces it.
    TModoLocal::GuardarNumeroNFCe(QStringLiteral("65"), 121, 1, QStringLiteral("1"));
    EXPECT_TRUE(LerTexto(arquivo).contains(QStringLiteral("65|1|1=121")));
}

// A numbering file that cannot be read is never taken for an empty one: it is
// not rewritten with the one key, and the failure is in the log.
TEST_F(FiscalSemServidor, NumeracaoIlegivelNaoPerdeAsOutrasChaves) {
    const QString arquivo = Copia(QStringLiteral("numeracao.ini"));
    // The second key is the one at risk: a rewrite that knew only the new number would lose
    // 65|2|3.
    const QString antes = QStringLiteral("[Numeracao]\r\n65|1|1=120\r\n65|2|3=7\r\n");
    GravarTexto(arquivo, antes);
    // The file stays writable, so only the failed read can hold back the rewrite.
    QFile(arquivo).setPermissions(QFile::WriteOwner);
    {
        TSemPassarPorCima semRoot;
        ASSERT_TRUE(semRoot.Ativo());
        TModoLocal::GuardarNumeroNFCe(QStringLiteral("65"), 121, 1, QStringLiteral("1"));
    }
    // Gives reading back for the comparison below, after the guard has ended.
    QFile(arquivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(LerTexto(arquivo), antes);
    // The call gives the test no result to check, so the log line is how the failure is seen.
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Fiscal")).filter(QStringLiteral("numero da NFC-e nao guardado")).size(), 1);
}

TEST_F(FiscalSemServidor, SerieDaNFeDoComputadorEPastasLocais) {
    // The series comes back normalized, from '003' to "3". A series of '0' and a computer without
    // a row both mean that there is none, returned as an empty text.
    Executar(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, SERIE_NFE_SEM_SERVIDOR) values ('CAIXA01', '003')"));
    Executar(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, SERIE_NFE_SEM_SERVIDOR) values ('CAIXA02', '0')"));
    EXPECT_EQ(TModoLocal::SerieNFeSemServidor(*conexao, QStringLiteral("CAIXA01")), QStringLiteral("3"));
    EXPECT_EQ(TModoLocal::SerieNFeSemServidor(*conexao, QStringLiteral("CAIXA02")), QString());
    EXPECT_EQ(TModoLocal::SerieNFeSemServidor(*conexao, QStringLiteral("OUTRO")), QString());

    // Two slashes of either kind at the start mark a network path. Empty, relative and ordinary
    // absolute paths count as local.
    EXPECT_TRUE(EstaNaRede(QStringLiteral("\\\\srv\\xml")));
    EXPECT_TRUE(EstaNaRede(QStringLiteral("//srv/xml")));
    EXPECT_FALSE(EstaNaRede(QString()));
    EXPECT_FALSE(EstaNaRede(QStringLiteral("xml/notas")));
    EXPECT_FALSE(EstaNaRede(Pasta()));
    // A network folder is replaced by the given subfolder of the program's folder, which is also
    // created, so the caller can write to it at once.
    const QString xml = TModoLocal::PastaDeXmlSemServidor(QStringLiteral("//srv/xml"), QStringLiteral("NFE/XML"));
    EXPECT_EQ(xml, NaPasta("NFE/XML"));
    EXPECT_TRUE(QFileInfo(xml).isDir());
    // The PDF folder comes back with a slash at the end, unlike the XML one; code that joins file
    // names must respect the difference.
    EXPECT_EQ(TModoLocal::PastaPdfLocal(QStringLiteral("//srv/pdf")), NaPasta("NFE/PDF/"));
    // A local folder is returned unchanged and the fallback is ignored, which is why the log below
    // has one line for two XML calls.
    EXPECT_EQ(TModoLocal::PastaDeXmlSemServidor(Pasta(), QStringLiteral("NFE/XML")), Pasta());
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Fiscal")).filter(QStringLiteral("pasta de XML na rede sem o servidor")).size(), 1);
}

// The provider set-up of a company: the city's provider from the catalogue,
// the choices refused, the municipal registration, the secrets deciphered,
// the folders, the diagnosis and the names of the saved XML files.
#include "core/data/Segredos.h"
#include "services/OSDeTeste.h"
#include "services/nfse/DmNFSe.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {
// Each test starts with three cities that stand for the catalogue's three answers: PARAUAPEBAS is
// tied to IPM, BELEM to PadraoNacional and ABAETETUBA to no provider. The company starts in the
// first, with the provider left automatic and a municipal registration filled in.
class ProvedorDaLoja : public LojaComOS {
protected:
    void SetUp() override {
        // The base set-up comes first because the statements below need its database and nfse is
        // built on its dados.
        LojaComOS::SetUp();
        // Matching on CODIGO updates a city that is already in the table, so the insert cannot
        // fail on a duplicate code.
        Sql(QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1505502, 'PARAUAPEBAS', 15, "
                           "'PA') matching (CODIGO)"));
        Sql(QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1501402, 'BELEM', 15, 'PA') "
                           "matching (CODIGO)"));
        Sql(QStringLiteral("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (1500107, 'ABAETETUBA', 15, "
                           "'PA') matching (CODIGO)"));
        Empresa("PARAUAPEBAS", "", "123");
        nfse = std::make_unique<TDmNFSe>(*dados);
    }
    void TearDown() override {
        // nfse was built on *dados, so it is released before the base class takes its own state
        // down.
        nfse.reset();
        LojaComOS::TearDown();
    }
    // Rewrites only the company row; an nfse that is already configured keeps its old provider
    // until ConfigurarEmpresa runs again. The arguments are pasted between quotes in the SQL, so
    // they must not contain an apostrophe. Columns not named here, such as NFSE_AMBIENTE, keep
    // their values from earlier statements in the same test.
    void Empresa(const char* cidade, const char* provedor, const char* im) {
        Sql(QStringLiteral("update EMPRESA set CIDADE = '%1', NFSE_PROVEDOR = '%2', IM = '%3', CNPJ = '12.ABC.345/01DE-35' "
                           "where CODIGO = 1")
                .arg(QLatin1String(cidade), QLatin1String(provedor), QLatin1String(im)));
    }
    std::unique_ptr<TDmNFSe> nfse;
};
}  // namespace

// A provider chosen by hand is accepted when it is the city's own, in any letter case, or
// PadraoNacional, which goes with every city tried here and needs no IM. IPM for BELEM is refused
// even with an IM, because the catalogue ties that city to another provider. With the choice
// empty, the city decides, and a city without a provider or outside the table is refused.
TEST_F(ProvedorDaLoja, ProvedorDaCidadeOuRecusaDoCadastro) {
    const struct {
        const char* cidade;
        const char* provedor;
        const char* im;
        const char* emVigor;   // provider in force, or "" when refused
        QString inicioDaMensagem;
    } casos[] = {
        {"PARAUAPEBAS", "", "123", "IPM", {}},
        {"PARAUAPEBAS", "ipm", "123", "IPM", {}},   // the city's own provider chosen by hand
        {"PARAUAPEBAS", "PadraoNacional", "", "PadraoNacional", {}},   // no IM needed
        {"PARAUAPEBAS", "", "", "",
         QStringLiteral("Informe a Inscricao Municipal (IM) no cadastro da empresa antes de emitir NFS-e.")},
        {"BELEM", "", "", "PadraoNacional", {}},
        {"BELEM", "IPM", "9", "",
         QStringLiteral("O provedor IPM, escolhido na Config. NFS-e, não vale para BELEM/PA: o catálogo do programa liga "
                        "essa cidade ao provedor PadraoNacional.")},
        {"ABAETETUBA", "", "9", "",
         QStringLiteral("O municipio ABAETETUBA (IBGE 1500107) nao tem provedor de NFS-e mapeado. Verifique com o suporte.")},
        {"ABAETETUBA", "IPM", "9", "",
         QStringLiteral("O provedor IPM, escolhido na Config. NFS-e, não vale para ABAETETUBA/PA: o catálogo do programa não "
                        "liga essa cidade a provedor municipal nenhum.")},
        {"ABAETETUBA", "PadraoNacional", "", "PadraoNacional", {}},
        {"PARAUAPEBAS", "Fulano", "123", "",
         QStringLiteral("Provedor \"Fulano\" configurado na empresa nao existe no catalogo de provedores do programa.")},
        {"ATLANTIDA", "", "123", "",
         QStringLiteral("Municipio da empresa (\"ATLANTIDA\") nao encontrado na tabela IBGE. Confira o cadastro da empresa.")},
    };
    // One nfse object goes through all the rows, so a refusal that follows an accepted row also
    // has to clear the provider name left by it.
    for (const auto& c : casos) {
        Empresa(c.cidade, c.provedor, c.im);
        QString msg;
        const bool ok = nfse->ConfigurarEmpresa(msg);
        const std::string rotulo = std::string(c.cidade) + "/" + c.provedor + "/" + c.im;
        // An empty emVigor marks a row that must be refused, so its first character gives the
        // expected result of ConfigurarEmpresa.
        EXPECT_EQ(ok, *c.emVigor != 0) << rotulo << " " << msg.toStdString();
        EXPECT_EQ(nfse->NomeProvedor().toStdString(), c.emVigor) << rotulo;
        EXPECT_TRUE(msg.startsWith(c.inicioDaMensagem)) << rotulo << " " << msg.toStdString();
        // Every string starts with an empty prefix, so the check above proves nothing for accepted
        // rows; here their message must be really empty.
        if (c.inicioDaMensagem.isEmpty()) EXPECT_EQ(msg, "") << rotulo;
    }
}

// Using NBS and having the national layout are separate answers: IPM 1.01 says yes to the first
// and no to the second, while PadraoNacional says yes to both.
TEST_F(ProvedorDaLoja, PerguntasSobreOProvedorEmVigor) {
    QString msg;
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg)) << msg.toStdString();
    EXPECT_TRUE(nfse->ProvedorIPM101());
    EXPECT_TRUE(nfse->ProvedorUsaNBS());
    EXPECT_FALSE(nfse->LayoutNacional());
    EXPECT_FALSE(nfse->ProvedorEhNacional());
    // The punctuation of the CNPJ is dropped but its letters stay; keeping digits alone would
    // shorten it to 123450135.
    EXPECT_EQ(nfse->Configuracao().cnpj, "12ABC34501DE35");
    Empresa("PARAUAPEBAS", "PadraoNacional", "");
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg));
    EXPECT_TRUE(nfse->ProvedorEhNacional());
    EXPECT_TRUE(nfse->LayoutNacional());
    EXPECT_TRUE(nfse->ProvedorUsaNBS());
    EXPECT_FALSE(nfse->ProvedorIPM101());
    EXPECT_TRUE(nfse->Configuracao().homologacao);   // empty environment
    // A refused configuration leaves no provider in force from before.
    Empresa("ABAETETUBA", "", "9");
    EXPECT_FALSE(nfse->ConfigurarEmpresa(msg));
    EXPECT_EQ(nfse->NomeProvedor(), "");
    // With no provider in force the diagnosis also fails, so it cannot report a company as ready
    // after a refused configuration.
    EXPECT_FALSE(nfse->DiagnosticarConfig(msg));
}

// The password column holds the output of ProtegerSegredo, and the configuration must hand back
// the plain text. NFSE_AMBIENTE 0 means production, in contrast to the empty setting, which reads
// as homologation.
TEST_F(ProvedorDaLoja, SegredosDecifradosEPastasPadraoCriadas) {
    Sql(QStringLiteral("update EMPRESA set NFSE_WS_USER = 'loja', NFSE_WS_SENHA = '%1', NFSE_AMBIENTE = 0 where CODIGO = 1")
            .arg(ProtegerSegredo(QStringLiteral("s3nha"))));
    QString msg;
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg)) << msg.toStdString();
    const TConfiguracaoNFSe& c = nfse->Configuracao();
    EXPECT_EQ(c.usuario, "loja");
    EXPECT_EQ(c.senha, "s3nha");
    EXPECT_FALSE(c.homologacao);
    const QString raiz = QDir::cleanPath(Pasta() + QStringLiteral("NFSe"));
    // Both sides go through cleanPath, so a doubled or trailing delimiter does not count as a
    // difference.
    EXPECT_EQ(QDir::cleanPath(c.raiz), raiz);
    // Nothing in the test makes these folders; they have to exist as an effect of
    // ConfigurarEmpresa.
    for (const char* sub : {"RPS", "Enviadas", "Canceladas"})
        EXPECT_TRUE(QFileInfo(raiz + QLatin1Char('/') + QLatin1String(sub)).isDir()) << sub;
    // A root of the parameters, with a trailing delimiter, wins.
    Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, PATH_NFSE) values (1, '%1') matching (EMPRESA)")
            .arg(Pasta() + QStringLiteral("outra/")));
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg)) << msg.toStdString();
    // Compared without cleanPath on purpose: the root already ends in a delimiter, and joining it
    // to Enviadas must not add a second one.
    EXPECT_EQ(nfse->Configuracao().pastaEnviadas, Pasta() + QStringLiteral("outra/Enviadas"));
}

TEST_F(ProvedorDaLoja, NomesDosXmlSalvos) {
    QString msg;
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg)) << msg.toStdString();
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFSe>Serviço</NFSe>");
    // The note number names the file and the RPS number 9 is ignored while there is one. Spaces
    // around it are trimmed and the slash becomes a hyphen, since it would otherwise start a
    // subfolder: " 2026/15 " gives 2026-15.
    const QString nota = nfse->SalvarXmlNFSe(xml, false, QStringLiteral(" 2026/15 "), QStringLiteral("9"));
    EXPECT_EQ(QFileInfo(nota).fileName(), "NFSe_2026-15.xml");
    EXPECT_TRUE(nota.startsWith(nfse->Configuracao().pastaEnviadas + QStringLiteral("/12ABC34501DE35/"))) << nota.toStdString();
    // The ç in the text makes this comparison cover the character encoding as well as the content.
    EXPECT_EQ(LerTexto(nota), xml);
    // Without a note number the RPS number takes its place, and the RPS_ prefix keeps the two
    // numberings from sharing a file name.
    EXPECT_EQ(QFileInfo(nfse->SalvarXmlNFSe(xml, false, QString(), QStringLiteral("42"))).fileName(), "NFSe_RPS_42.xml");
    // Backslash and colon are replaced as the slash is. The true flag adds the _canc suffix and
    // selects the folder of cancelled notes.
    const QString canc = nfse->SalvarXmlNFSe(xml, true, QStringLiteral("a\\b:c"), QString());
    EXPECT_EQ(QFileInfo(canc).fileName(), "NFSe_a-b-c_canc.xml");
    EXPECT_TRUE(canc.startsWith(nfse->Configuracao().pastaCanceladas));
    // A number that tries to climb out of the folder stays inside it.
    const QString fora = nfse->SalvarXmlNFSe(xml, false, QStringLiteral("../../x"), QString());
    EXPECT_TRUE(fora.startsWith(nfse->Configuracao().pastaEnviadas)) << fora.toStdString();
    EXPECT_FALSE(QFileInfo(fora).fileName().contains(QLatin1String("..")));
    // Blank XML yields an empty path, which is how a caller learns that no file name was produced.
    EXPECT_EQ(nfse->SalvarXmlNFSe(QStringLiteral("  "), false, QStringLiteral("1"), QString()), "");
}

// Configuring and diagnosing are separate steps: ConfigurarEmpresa accepts a company whose
// credentials are missing, and DiagnosticarConfig then lists all that is lacking in one message.
// The small catalogue makes the outcome depend on this text alone: "login,frase" leads to the
// first two lines, and having only a production address leads to the third.
TEST_F(ProvedorDaLoja, DiagnosticoDoQueOProvedorExige) {
    const TCatalogoProvedoresNFSe catalogo = TCatalogoProvedoresNFSe::DoTexto(QStringLiteral(
        "P|IPM|1.01|municipal|login,frase\n"
        "U|IPM|1.01|producao|recepcao|https://127.0.0.1:1/ipm\n"
        "M|1505502|IPM|1.01\n"));
    // The catalogue goes in before ConfigurarEmpresa, which looks up the city's provider in it.
    nfse->DefinirCatalogo(&catalogo);
    QString msg;
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg)) << msg.toStdString();
    EXPECT_FALSE(nfse->DiagnosticarConfig(msg));
    EXPECT_EQ(msg, QStringLiteral("- Este provedor exige USUARIO e SENHA do webservice (peca na prefeitura).\r\n"
                                  "- Este provedor exige a FRASE SECRETA.\r\n"
                                  "- A cidade nao tem ambiente de HOMOLOGACAO neste provedor: mude o Ambiente para Producao.\r\n"));
    // Ambiente 0 selects production, the one environment that has an address in this catalogue, so
    // the third complaint goes away together with the other two.
    Sql(QStringLiteral("update EMPRESA set NFSE_WS_USER = 'u', NFSE_WS_SENHA = '%1', NFSE_WS_FRASE = '%2', NFSE_AMBIENTE = 0 "
                       "where CODIGO = 1")
            .arg(ProtegerSegredo(QStringLiteral("p")), ProtegerSegredo(QStringLiteral("f"))));
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg));
    EXPECT_TRUE(nfse->DiagnosticarConfig(msg)) << msg.toStdString();
    // A city line that names a provider with no P line makes the whole text fail to load, so the
    // mistake shows at loading and not when a company of that city is configured.
    EXPECT_THROW(TCatalogoProvedoresNFSe::DoTexto(QStringLiteral("M|1505502|NENHUM|1.0\n")), std::exception);
}

TEST_F(ProvedorDaLoja, ListaEEscolhaDoProvedorNaConfiguracao) {
    // The old entry shows that the list is replaced and not appended to; were it kept, it would
    // still come first. Three is the automatic entry plus the two providers looked for below.
    QStringList lista{QStringLiteral("velho")};
    nfse->ListarProvedores(lista);
    ASSERT_GE(lista.size(), 3);
    EXPECT_EQ(lista.first(), "AUTOMATICO (pelo municipio)");
    EXPECT_TRUE(lista.contains(QStringLiteral("PadraoNacional")));
    EXPECT_TRUE(lista.contains(QStringLiteral("IPM")));
    QString msg;
    // An empty name is the automatic choice and is valid, while the word "Nenhum" is looked up as
    // a provider name and refused.
    EXPECT_TRUE(nfse->ProvedorEscolhidoValido(QString(), msg));
    EXPECT_TRUE(nfse->ProvedorEscolhidoValido(QStringLiteral("IPM"), msg));
    EXPECT_TRUE(nfse->ProvedorEscolhidoValido(QStringLiteral("PadraoNacional"), msg));
    EXPECT_FALSE(nfse->ProvedorEscolhidoValido(QStringLiteral("Nenhum"), msg));
    EXPECT_EQ(msg, QStringLiteral("O provedor \"Nenhum\" não existe no catálogo de provedores do programa. Escolha outro na "
                                  "lista."));
    Empresa("BELEM", "", "");
    // IPM passed above for PARAUAPEBAS and fails now, with no ConfigurarEmpresa in between: the
    // check follows the city stored in the company row at the time of the call.
    EXPECT_FALSE(nfse->ProvedorEscolhidoValido(QStringLiteral("IPM"), msg));
    EXPECT_TRUE(msg.endsWith(QStringLiteral("Deixe o provedor em AUTOMÁTICO. Se a prefeitura aderiu ao Emissor Nacional, "
                                            "escolha PadraoNacional. Se ela trocou de provedor, fale com o suporte.")));
}

TEST(CorrigirIdDPS, SoOIdFeitoDosDigitosDeUmCNPJComLetras) {
    // "DPS" + city 1505502 + type 2 + registration 14 + series 00001 + number 15.
    const auto dps = [](const QString& registro) {
        // registro has to be 14 characters long, padded with zeros if needed, or the series and
        // number after it would shift within the Id.
        return QStringLiteral("<DPS><infDPS Id=\"DPS15055022") + registro +
               QStringLiteral("00001000000000000042\"><x/></infDPS></DPS>");
    };
    const QString cnpj = QStringLiteral("12.ABC.345/01DE-35");   // digits: 123450135
    QString xml;
    // The nine digits left of the CNPJ, padded with zeros to 14, give 00000123450135. Only an Id
    // with exactly that registration is rewritten, here to 12ABC34501DE35.
    ASSERT_TRUE(TDmNFSe::CorrigirIdDPS(dps(QStringLiteral("00000123450135")), cnpj, xml));
    EXPECT_EQ(xml, dps(QStringLiteral("12ABC34501DE35")));
    // Already right, or a CNPJ of digits only: untouched.
    EXPECT_FALSE(TDmNFSe::CorrigirIdDPS(dps(QStringLiteral("12ABC34501DE35")), cnpj, xml));
    // False means nothing was corrected, yet xml still receives the input text, so a caller can go
    // on with xml in both cases.
    EXPECT_EQ(xml, dps(QStringLiteral("12ABC34501DE35")));
    EXPECT_FALSE(TDmNFSe::CorrigirIdDPS(dps(QStringLiteral("00000123450135")), QStringLiteral("11222333000181"), xml));
    EXPECT_EQ(xml, dps(QStringLiteral("00000123450135")));
    // Built from something else: left as it is.
    EXPECT_FALSE(TDmNFSe::CorrigirIdDPS(dps(QStringLiteral("99999999999999")), cnpj, xml));
    EXPECT_EQ(xml, dps(QStringLiteral("99999999999999")));
    // Text without an infDPS Id is a normal false result, not an error.
    EXPECT_FALSE(TDmNFSe::CorrigirIdDPS(QStringLiteral("<DPS/>"), cnpj, xml));
}

namespace {
class ConfigNFSeDaLoja : public ProvedorDaLoja {
protected:
    // Reads the stored column directly, past the object under test. A null column and an empty one
    // both come back as "", so a test that must tell them apart uses Valor and isNull.
    QString Empresa1(const char* coluna) {
        return Valor(QStringLiteral("select %1 from EMPRESA where CODIGO = 1").arg(QLatin1String(coluna))).toString();
    }
    // Gives the last RPS number used in series 1 as stored, or "" while the tests have neither
    // taken nor saved a number.
    QString ContadorRPS() {
        return Valor(QStringLiteral("select ULTIMO_NUMERO from CONTADOR_FISCAL where FKEMPRESA = 1 and MODELO = 'RPS' and "
                                    "SERIE = '1'"))
            .toString();
    }
};
}  // namespace

// Saving turns the empty environment into an explicit 1. The stored value changes but its effect
// does not, since empty already meant homologation.
TEST_F(ConfigNFSeDaLoja, AmbienteVazioApareceHomologacaoEGravaSemMudarNada) {
    TEdicaoConfigNFSe e = nfse->LerConfigNFSe();
    EXPECT_EQ(e.ambiente, 1);   // the engine's reading of an empty setting
    EXPECT_EQ(e.serie, "1");
    EXPECT_EQ(e.cIndOp, "050101");
    EXPECT_EQ(e.proximoRps, "1");
    ASSERT_TRUE(nfse->GravarConfigNFSe(e).Vazia());
    EXPECT_EQ(Empresa1("NFSE_AMBIENTE"), "1");
    EXPECT_TRUE(nfse->AmbienteHomologacao());
}

TEST_F(ConfigNFSeDaLoja, SegredosCifradosAliquotaEPastas) {
    TEdicaoConfigNFSe e = nfse->LerConfigNFSe();
    // The surrounding spaces must be gone from the stored user name.
    e.usuario = QStringLiteral(" 12345678000199 ");
    e.senha = QStringLiteral("portal-123");
    e.frase = QStringLiteral("frase secreta");
    e.aliquotaSimples = QStringLiteral("2.5");
    // The field carries the code with its description, and only the part before the dash is
    // stored, even for a code outside the local table.
    e.cIndOp = QStringLiteral("999999 - (codigo fora da tabela local)");
    // This folder does not exist yet; saving has to create it.
    e.pastaNFSe = Pasta() + QStringLiteral("xml nfse");
    e.ambiente = 0;
    const TRecusaConfigNFSe r = nfse->GravarConfigNFSe(e);
    ASSERT_TRUE(r.Vazia()) << r.Mensagem.toStdString();
    EXPECT_EQ(Empresa1("NFSE_WS_USER"), "12345678000199");
    EXPECT_NE(Empresa1("NFSE_WS_SENHA"), "portal-123");   // enciphered at rest
    EXPECT_TRUE(EhSegredoProtegido(Empresa1("NFSE_WS_SENHA")));
    EXPECT_EQ(Empresa1("NFSE_WS_CHAVE"), "");               // empty stays empty
    EXPECT_EQ(Empresa1("NFSE_CIND_OP"), "999999");
    EXPECT_EQ(Empresa1("NFSE_AMBIENTE"), "0");
    // 2.5 has an exact binary form, so comparing doubles for equality works here; a rate such as
    // 2.1 would be a riskier choice.
    EXPECT_EQ(Valor(QStringLiteral("select cast(ALIQUOTA_SIMPLES as double precision) from EMPRESA where CODIGO = 1")).toDouble(), 2.5);
    EXPECT_EQ(Valor(QStringLiteral("select ALIQUOTA_SIMPLES_DATA from EMPRESA where CODIGO = 1")).toDate(), QDate::currentDate());
    EXPECT_TRUE(QFileInfo(Pasta() + QStringLiteral("xml nfse")).isDir());
    const TEdicaoConfigNFSe lida = nfse->LerConfigNFSe();
    EXPECT_EQ(lida.senha, "portal-123");
    EXPECT_EQ(lida.frase, "frase secreta");
    // Typed with a dot, the rate is shown again with a comma and two decimals, and both forms must
    // be accepted when saved.
    EXPECT_EQ(lida.aliquotaSimples, "2,50");
    EXPECT_EQ(lida.ambiente, 0);
    // "2,5" is the same rate; an empty one saves a null rate and date.
    e.aliquotaSimples = QStringLiteral("2,5");
    ASSERT_TRUE(nfse->GravarConfigNFSe(e).Vazia());
    EXPECT_EQ(Valor(QStringLiteral("select cast(ALIQUOTA_SIMPLES as double precision) from EMPRESA where CODIGO = 1")).toDouble(), 2.5);
    e.aliquotaSimples.clear();
    ASSERT_TRUE(nfse->GravarConfigNFSe(e).Vazia());
    EXPECT_TRUE(Valor(QStringLiteral("select ALIQUOTA_SIMPLES from EMPRESA where CODIGO = 1")).isNull());
    EXPECT_TRUE(Valor(QStringLiteral("select ALIQUOTA_SIMPLES_DATA from EMPRESA where CODIGO = 1")).isNull());
}

TEST_F(ConfigNFSeDaLoja, RecusasNaoGravamNada) {
    // Note 30 exists but no counter was set, so the 31 shown next must come from the notes already
    // recorded.
    Sql(QStringLiteral("insert into NFSE_MASTER (CODIGO, FKEMPRESA, NUMERO_RPS, SERIE_RPS, SITUACAO) values (1, 1, 30, '1', '2')"));
    const TEdicaoConfigNFSe base = nfse->LerConfigNFSe();
    ASSERT_EQ(base.proximoRps, "31");
    // Each row spoils one field of a valid edition. RPS 30 is already taken, 99999999999 does not
    // fit in 32 bits and ٤٠ is made of non-ASCII digits; a rate of 250 and a series of six
    // characters are over their limits. The /proc path relies on Linux refusing to create a folder
    // there.
    const struct {
        const char* campo;
        // std::function is needed because one of the lambdas captures this, which a plain function
        // pointer cannot hold.
        std::function<void(TEdicaoConfigNFSe&)> mudar;
    } casos[] = {
        {"provedor", [](TEdicaoConfigNFSe& e) { e.provedor = QStringLiteral("Fulano"); }},
        {"pastaSchemas", [this](TEdicaoConfigNFSe& e) { e.pastaSchemas = Pasta() + QStringLiteral("nao-existe"); }},
        {"pastaNFSe", [](TEdicaoConfigNFSe& e) { e.pastaNFSe = QStringLiteral("/proc/nao-pode"); }},
        {"proximoRps", [](TEdicaoConfigNFSe& e) { e.proximoRps = QStringLiteral("30"); }},
        {"proximoRps", [](TEdicaoConfigNFSe& e) { e.proximoRps = QStringLiteral("-1"); }},
        {"proximoRps", [](TEdicaoConfigNFSe& e) { e.proximoRps = QStringLiteral("99999999999"); }},
        {"proximoRps", [](TEdicaoConfigNFSe& e) { e.proximoRps = QString::fromUtf8("٤٠"); }},
        {"aliquotaSimples", [](TEdicaoConfigNFSe& e) { e.aliquotaSimples = QStringLiteral("abc"); }},
        {"aliquotaSimples", [](TEdicaoConfigNFSe& e) { e.aliquotaSimples = QStringLiteral("-2"); }},
        {"aliquotaSimples", [](TEdicaoConfigNFSe& e) { e.aliquotaSimples = QStringLiteral("250"); }},
        {"serie", [](TEdicaoConfigNFSe& e) { e.serie = QStringLiteral("123456"); }},
    };
    for (const auto& c : casos) {
        TEdicaoConfigNFSe e = base;
        // A valid change goes along with the bad one, so a save that wrote some fields before
        // refusing would show up in NFSE_WS_USER.
        e.usuario = QStringLiteral("mudou");
        c.mudar(e);
        const TRecusaConfigNFSe r = nfse->GravarConfigNFSe(e);
        // Campo names the field at fault, which also proves that the row was refused for the
        // intended reason.
        EXPECT_EQ(r.Campo.toStdString(), c.campo) << r.Mensagem.toStdString();
        EXPECT_FALSE(r.Mensagem.isEmpty()) << c.campo;
        EXPECT_EQ(Empresa1("NFSE_WS_USER"), "") << c.campo;
        EXPECT_EQ(ContadorRPS(), "") << c.campo;
    }
}

// The edition keeps the number it was opened with while the counter moves on. Writing that stale 1
// back would rewind the counter and hand out numbers 1 and 2 again.
TEST_F(ConfigNFSeDaLoja, ProximoRPSSoSeGravaQuandoMudou) {
    TEdicaoConfigNFSe e = nfse->LerConfigNFSe();
    ASSERT_EQ(e.proximoRps, "1");
    // Another computer billed meanwhile: saving without touching the field leaves its counter.
    EXPECT_EQ(nfse->ProximoNumeroRPS(), 1);
    // Each call takes a number for good, so the counter now stands at 2 although e still shows 1.
    EXPECT_EQ(nfse->ProximoNumeroRPS(), 2);
    e.proximoRps = QStringLiteral(" 1 ");   // typing what was shown counts as unchanged
    ASSERT_TRUE(nfse->GravarConfigNFSe(e).Vazia());
    EXPECT_EQ(ContadorRPS(), "2");
    e.proximoRps = QStringLiteral("50");
    ASSERT_TRUE(nfse->GravarConfigNFSe(e).Vazia());
    // The counter stores the last number used, so a next number of 50 is saved as 49 and reading
    // it adds the one back.
    EXPECT_EQ(ContadorRPS(), "49");
    EXPECT_EQ(nfse->LerConfigNFSe().proximoRps, "50");
}

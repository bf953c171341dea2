// The provider set-up of a company: the city's provider from the catalogue,
// the choices refused, the municipal registration, the secrets deciphered,
// the folders, the diagnosis and the names of the saved XML files.
#include "core/data/Segredos.h"
#include "services/OSDeTeste.h"
#include "services/nfse/DmNFSe.h"

#include <QDir>
#include <QFileInfo>

namespace {
class ProvedorDaLoja : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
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
        nfse.reset();
        LojaComOS::TearDown();
    }
    void Empresa(const char* cidade, const char* provedor, const char* im) {
        Sql(QStringLiteral("update EMPRESA set CIDADE = '%1', NFSE_PROVEDOR = '%2', IM = '%3', CNPJ = '12.ABC.345/01DE-35' "
                           "where CODIGO = 1")
                .arg(QLatin1String(cidade), QLatin1String(provedor), QLatin1String(im)));
    }
    std::unique_ptr<TDmNFSe> nfse;
};
}  // namespace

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
    for (const auto& c : casos) {
        Empresa(c.cidade, c.provedor, c.im);
        QString msg;
        const bool ok = nfse->ConfigurarEmpresa(msg);
        const std::string rotulo = std::string(c.cidade) + "/" + c.provedor + "/" + c.im;
        EXPECT_EQ(ok, *c.emVigor != 0) << rotulo << " " << msg.toStdString();
        EXPECT_EQ(nfse->NomeProvedor().toStdString(), c.emVigor) << rotulo;
        EXPECT_TRUE(msg.startsWith(c.inicioDaMensagem)) << rotulo << " " << msg.toStdString();
        if (c.inicioDaMensagem.isEmpty()) EXPECT_EQ(msg, "") << rotulo;
    }
}

TEST_F(ProvedorDaLoja, PerguntasSobreOProvedorEmVigor) {
    QString msg;
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg)) << msg.toStdString();
    EXPECT_TRUE(nfse->ProvedorIPM101());
    EXPECT_TRUE(nfse->ProvedorUsaNBS());
    EXPECT_FALSE(nfse->LayoutNacional());
    EXPECT_FALSE(nfse->ProvedorEhNacional());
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
    EXPECT_FALSE(nfse->DiagnosticarConfig(msg));
}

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
    EXPECT_EQ(QDir::cleanPath(c.raiz), raiz);
    for (const char* sub : {"RPS", "Enviadas", "Canceladas"})
        EXPECT_TRUE(QFileInfo(raiz + QLatin1Char('/') + QLatin1String(sub)).isDir()) << sub;
    // A root of the parameters, with a trailing delimiter, wins.
    Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, PATH_NFSE) values (1, '%1') matching (EMPRESA)")
            .arg(Pasta() + QStringLiteral("outra/")));
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg)) << msg.toStdString();
    EXPECT_EQ(nfse->Configuracao().pastaEnviadas, Pasta() + QStringLiteral("outra/Enviadas"));
}

TEST_F(ProvedorDaLoja, NomesDosXmlSalvos) {
    QString msg;
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg)) << msg.toStdString();
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFSe>Serviço</NFSe>");
    const QString nota = nfse->SalvarXmlNFSe(xml, false, QStringLiteral(" 2026/15 "), QStringLiteral("9"));
    EXPECT_EQ(QFileInfo(nota).fileName(), "NFSe_2026-15.xml");
    EXPECT_TRUE(nota.startsWith(nfse->Configuracao().pastaEnviadas + QStringLiteral("/12ABC34501DE35/"))) << nota.toStdString();
    EXPECT_EQ(LerTexto(nota), xml);
    EXPECT_EQ(QFileInfo(nfse->SalvarXmlNFSe(xml, false, QString(), QStringLiteral("42"))).fileName(), "NFSe_RPS_42.xml");
    const QString canc = nfse->SalvarXmlNFSe(xml, true, QStringLiteral("a\\b:c"), QString());
    EXPECT_EQ(QFileInfo(canc).fileName(), "NFSe_a-b-c_canc.xml");
    EXPECT_TRUE(canc.startsWith(nfse->Configuracao().pastaCanceladas));
    // A number that tries to climb out of the folder stays inside it.
    const QString fora = nfse->SalvarXmlNFSe(xml, false, QStringLiteral("../../x"), QString());
    EXPECT_TRUE(fora.startsWith(nfse->Configuracao().pastaEnviadas)) << fora.toStdString();
    EXPECT_FALSE(QFileInfo(fora).fileName().contains(QLatin1String("..")));
    EXPECT_EQ(nfse->SalvarXmlNFSe(QStringLiteral("  "), false, QStringLiteral("1"), QString()), "");
}

TEST_F(ProvedorDaLoja, DiagnosticoDoQueOProvedorExige) {
    const TCatalogoProvedoresNFSe catalogo = TCatalogoProvedoresNFSe::DoTexto(QStringLiteral(
        "P|IPM|1.01|municipal|login,frase\n"
        "U|IPM|1.01|producao|recepcao|https://127.0.0.1:1/ipm\n"
        "M|1505502|IPM|1.01\n"));
    nfse->DefinirCatalogo(&catalogo);
    QString msg;
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg)) << msg.toStdString();
    EXPECT_FALSE(nfse->DiagnosticarConfig(msg));
    EXPECT_EQ(msg, QStringLiteral("- Este provedor exige USUARIO e SENHA do webservice (peca na prefeitura).\r\n"
                                  "- Este provedor exige a FRASE SECRETA.\r\n"
                                  "- A cidade nao tem ambiente de HOMOLOGACAO neste provedor: mude o Ambiente para Producao.\r\n"));
    Sql(QStringLiteral("update EMPRESA set NFSE_WS_USER = 'u', NFSE_WS_SENHA = '%1', NFSE_WS_FRASE = '%2', NFSE_AMBIENTE = 0 "
                       "where CODIGO = 1")
            .arg(ProtegerSegredo(QStringLiteral("p")), ProtegerSegredo(QStringLiteral("f"))));
    ASSERT_TRUE(nfse->ConfigurarEmpresa(msg));
    EXPECT_TRUE(nfse->DiagnosticarConfig(msg)) << msg.toStdString();
    EXPECT_THROW(TCatalogoProvedoresNFSe::DoTexto(QStringLiteral("M|1505502|NENHUM|1.0\n")), std::exception);
}

TEST_F(ProvedorDaLoja, ListaEEscolhaDoProvedorNaConfiguracao) {
    QStringList lista{QStringLiteral("velho")};
    nfse->ListarProvedores(lista);
    ASSERT_GE(lista.size(), 3);
    EXPECT_EQ(lista.first(), "AUTOMATICO (pelo municipio)");
    EXPECT_TRUE(lista.contains(QStringLiteral("PadraoNacional")));
    EXPECT_TRUE(lista.contains(QStringLiteral("IPM")));
    QString msg;
    EXPECT_TRUE(nfse->ProvedorEscolhidoValido(QString(), msg));
    EXPECT_TRUE(nfse->ProvedorEscolhidoValido(QStringLiteral("IPM"), msg));
    EXPECT_TRUE(nfse->ProvedorEscolhidoValido(QStringLiteral("PadraoNacional"), msg));
    EXPECT_FALSE(nfse->ProvedorEscolhidoValido(QStringLiteral("Nenhum"), msg));
    EXPECT_EQ(msg, QStringLiteral("O provedor \"Nenhum\" não existe no catálogo de provedores do programa. Escolha outro na "
                                  "lista."));
    Empresa("BELEM", "", "");
    EXPECT_FALSE(nfse->ProvedorEscolhidoValido(QStringLiteral("IPM"), msg));
    EXPECT_TRUE(msg.endsWith(QStringLiteral("Deixe o provedor em AUTOMÁTICO. Se a prefeitura aderiu ao Emissor Nacional, "
                                            "escolha PadraoNacional. Se ela trocou de provedor, fale com o suporte.")));
}

TEST(CorrigirIdDPS, SoOIdFeitoDosDigitosDeUmCNPJComLetras) {
    // "DPS" + city 1505502 + type 2 + registration 14 + series 00001 + number 15.
    const auto dps = [](const QString& registro) {
        return QStringLiteral("<DPS><infDPS Id=\"DPS15055022") + registro +
               QStringLiteral("00001000000000000042\"><x/></infDPS></DPS>");
    };
    const QString cnpj = QStringLiteral("12.ABC.345/01DE-35");   // digits: 123450135
    QString xml;
    ASSERT_TRUE(TDmNFSe::CorrigirIdDPS(dps(QStringLiteral("00000123450135")), cnpj, xml));
    EXPECT_EQ(xml, dps(QStringLiteral("12ABC34501DE35")));
    // Already right, or a CNPJ of digits only: untouched.
    EXPECT_FALSE(TDmNFSe::CorrigirIdDPS(dps(QStringLiteral("12ABC34501DE35")), cnpj, xml));
    EXPECT_EQ(xml, dps(QStringLiteral("12ABC34501DE35")));
    EXPECT_FALSE(TDmNFSe::CorrigirIdDPS(dps(QStringLiteral("00000123450135")), QStringLiteral("11222333000181"), xml));
    EXPECT_EQ(xml, dps(QStringLiteral("00000123450135")));
    // Built from something else: left as it is.
    EXPECT_FALSE(TDmNFSe::CorrigirIdDPS(dps(QStringLiteral("99999999999999")), cnpj, xml));
    EXPECT_EQ(xml, dps(QStringLiteral("99999999999999")));
    EXPECT_FALSE(TDmNFSe::CorrigirIdDPS(QStringLiteral("<DPS/>"), cnpj, xml));
}

// The fiscal component's configuration from the company's parameters.
#include "core/data/Segredos.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "support/BancoMigrado.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each test gets its own migrated database, with one parameter row for company 1 whose three
// secrets are stored protected. Tests change that row and then read the configuration again.
class Configuracao : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears any row the migration may have left, so the values below are the only ones for
        // the company.
        Executar("delete from VENDAS_PARAMETROS where EMPRESA = 1");
        TConsulta q(*con, "insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, UF, AGUARDAR, TENTATIVAS, INTERVALO, "
                          "IDTOKEN, TOKEN, SENHACERTIFICADO, PATHCAN, PATHEVENTO, PATHSALVAR, PROXY_SENHA) values "
                          "(1, 1, 'SP', 5, 3, 1500, '000001', :T, :S, '/xml/canc', '/xml/ev', '/xml/salvar', :P)");
        q.Param("T").ComoTexto(ProtegerSegredo("CSC-SECRETO"));
        q.Param("S").ComoTexto(ProtegerSegredo("senha-pfx"));
        q.Param("P").ComoTexto(ProtegerSegredo("proxy-secreta"));
        q.Executar();
    }
    void Executar(const QString& sql) {
        TConsulta q(*con, sql);
        q.Executar();
    }
    // Must stay above the connection: members are built in this order, and con is made from banco.
    // Destruction runs in reverse, so the connection goes before its database.
    TBancoMigrado banco;
    std::unique_ptr<TConexao> con = banco.Conectar();
};
}  // namespace

TEST_F(Configuracao, LeParametrosESegredosEmMemoria) {
    const TConfiguracaoNFe c = ConfiguracaoNFe::ConfiguraNFe(*con, 1, "NFCe", "cancelamento");
    EXPECT_EQ(c.Modelo, 65);
    EXPECT_EQ(c.tpAmb, 2);   // AMBIENTE 1 = homologation
    EXPECT_EQ(c.CSC, "CSC-SECRETO");
    EXPECT_EQ(c.ProxySenha, "proxy-secreta");
    EXPECT_EQ(c.Certificado.Senha, "senha-pfx");
    // AGUARDAR is in seconds, so 5 becomes 5000 ms, while INTERVALO is already in milliseconds and
    // 1500 passes unchanged.
    EXPECT_EQ(c.AguardarConsultaRetMs, 5000);
    EXPECT_EQ(c.IntervaloTentativasMs, 1500);
    EXPECT_EQ(c.Tentativas, 3);
    EXPECT_EQ(c.PathEvento, "/xml/canc");      // the event name in lower case still picks the cancellation folder
    const TConfiguracaoNFe minusculo = ConfiguracaoNFe::ConfiguraNFe(*con, 1, "nfce", "");
    // The model name is compared by case: "NFCe" gives 65, but "nfce" falls to 55.
    EXPECT_EQ(minusculo.Modelo, 55);
    // With no event name the folder stays empty, although the row holds /xml/salvar.
    EXPECT_TRUE(minusculo.PathSalvar.isEmpty());
    // The wait is multiplied by 1000 with no upper cap at this value.
    EXPECT_EQ(ConfiguracaoNFe::MilissegundosDeEspera(999), 999000);
}

TEST_F(Configuracao, AmbienteSoZeroOuUm) {
    Executar("update VENDAS_PARAMETROS set AMBIENTE = 0 where EMPRESA = 1");
    // The column counts from 0 and tpAmb from 1: 0 is production, tpAmb 1, and 1 is homologation,
    // tpAmb 2.
    EXPECT_EQ(ConfiguracaoNFe::ConfiguraNFe(*con, 1, "NFe", "").tpAmb, 1);
    // Neither an unknown number nor null falls back to a default, since a guess could issue real
    // documents by mistake.
    for (const char* outro : {"2", "null"}) {
        Executar(QStringLiteral("update VENDAS_PARAMETROS set AMBIENTE = %1 where EMPRESA = 1").arg(outro));
        try {
            ConfiguracaoNFe::ConfiguraNFe(*con, 1, "NFe", "");
            // Reached only if the value was accepted; FAIL leaves the test and names that value.
            FAIL() << outro;
        } catch (const Excecao& e) {
            EXPECT_TRUE(e.Mensagem().contains("0 (produção) ou 1 (homologação)")) << e.Mensagem().toStdString();
        }
    }
}

TEST_F(Configuracao, SemLinhaDeParametros) {
    Executar("delete from VENDAS_PARAMETROS where EMPRESA = 1");
    try {
        ConfiguracaoNFe::ConfiguraNFe(*con, 1, "NFe", "");
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "Configure os parâmetros para emissão do NFe/NFCe!");
    }
    TConfiguracaoNFe c;
    QString aviso;
    // The editor's variant does not throw for the missing row: it returns false and puts its own
    // wording in aviso.
    EXPECT_FALSE(ConfiguracaoNFe::ConfigurarEditorNFe(*con, 1, c, aviso));
    EXPECT_EQ(aviso, "Configure os parametros para emissão do NF-e!");
}

TEST_F(Configuracao, CSRTDoResponsavelTecnicoSoQuandoAEmpresaEnvia) {
    // Works whether or not the migrated database already has company 1.
    Executar("update or insert into EMPRESA (CODIGO, RESPONSAVEL_TECNICO) values (1, 'S') matching (CODIGO)");
    Executar("delete from RESPONSAVEL_TECNICO");
    TConfiguracaoNFe c = ConfiguracaoNFe::ConfiguraNFe(*con, 1, "NFe", "");
    EXPECT_EQ(c.IdCSRT, 0);   // no row: nothing
    EXPECT_TRUE(c.CSRT.isEmpty());
    TConsulta q(*con, "insert into RESPONSAVEL_TECNICO (CODIGO, CNPJ, NOME, IDCSRT, CSRT) values "
                      "(1, '11222333000181', 'SUPORTE', '02', :C)");
    q.Param("C").ComoTexto(ProtegerSegredo("CSRT-SECRETO-XYZ"));
    q.Executar();
    c = ConfiguracaoNFe::ConfiguraNFe(*con, 1, "NFCe", "");
    // The id is stored as the text '02' and read as the number 2.
    EXPECT_EQ(c.IdCSRT, 2);
    EXPECT_EQ(c.CSRT, "CSRT-SECRETO-XYZ");   // opened in memory from its protected form
    TConfiguracaoNFe editor;
    QString aviso;
    ASSERT_TRUE(ConfiguracaoNFe::ConfigurarEditorNFe(*con, 1, editor, aviso));
    EXPECT_EQ(editor.CSRT, "CSRT-SECRETO-XYZ");
    // The technician's row stays in its table; the company's flag alone must keep the CSRT out of
    // the configuration.
    Executar("update EMPRESA set RESPONSAVEL_TECNICO = 'N' where CODIGO = 1");
    c = ConfiguracaoNFe::ConfiguraNFe(*con, 1, "NFe", "");
    EXPECT_EQ(c.IdCSRT, 0);
    EXPECT_TRUE(c.CSRT.isEmpty());
}

TEST_F(Configuracao, CertificadoDaPastaComASenhaGuardada) {
    QTemporaryDir pasta;
    CertificadosDeTeste::Gravar(pasta.filePath("empresa.pfx"),
                                CertificadosDeTeste::Pfx("11222333000181", "LOJA TESTE LTDA", "senha-pfx"));
    // The fixture sets no certificate file or serial, so the one in the folder has to be found by
    // this CNPJ, punctuation ignored, and opened with the password from the parameters.
    Executar("update or insert into EMPRESA (CODIGO, CNPJ) values (1, '11.222.333/0001-81') matching (CODIGO)");
    const TConfiguracaoNFe c = ConfiguracaoNFe::ConfiguraNFe(*con, 1, "NFe", "");
    auto cert = ConfiguracaoNFe::AbrirCertificado(c, pasta.path());
    EXPECT_FALSE(cert->CertificadoDer().isEmpty());
    QTemporaryDir vazia;
    // With the same configuration and an empty folder, the failure is an exception and not a null
    // certificate.
    EXPECT_THROW(ConfiguracaoNFe::AbrirCertificado(c, vazia.path()), ErroAssinatura);
}

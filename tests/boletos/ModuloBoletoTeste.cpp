// The charging configuration as the engine takes it, the value a boleto
// charges, the bank rules, and the module's hooks: nothing live at the bank
// lets a reversal go on, a title registered online stops it.
#include "boletos/ConfigCobranca.h"
#include "boletos/ModuloBoletoCBR.h"
#include "boletos/RegrasBoleto.h"
#include "boletos/BoletosDeTeste.h"
#include "core/data/ServicosVizinhos.h"
#include "platform/base/Excecao.h"
#include "registers/Titulos.h"

#include <gtest/gtest.h>

namespace {
Decimal D(const char* t) { return *Decimal::Ler(QLatin1String(t)); }

class Configuracao : public LojaDoBoleto {
protected:
    QString Falha() {
        try {
            ConfigurarBoleto(*dados);
        } catch (const Excecao& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
};

TEST_F(Configuracao, LidaComOBancoOCedenteEOLayout) {
    const TConfigCobranca c = ConfigurarBoleto(*dados);
    EXPECT_EQ(c.Conta.Banco, 237);  // " cobBradesco " with blanks is the type
    EXPECT_EQ(c.Layout, boleto::TLayoutCnab::Cnab240);
    EXPECT_EQ(c.CnpjCpf, QStringLiteral("12345678000195"));
    EXPECT_TRUE(c.PessoaJuridica());
    EXPECT_EQ(c.EspecieDoc, QStringLiteral("DM"));
    EXPECT_FALSE(RegistroOnlineAtivo(*dados));
    Sql(QStringLiteral("update CBR_CONFIG set CNAB = 'CNAB 400'"));
    EXPECT_EQ(ConfigurarBoleto(*dados).Layout, boleto::TLayoutCnab::Cnab400);
    Sql(QStringLiteral("update CBR_CONFIG set CNAB = 'qualquer'"));
    EXPECT_EQ(ConfigurarBoleto(*dados).Layout, boleto::TLayoutCnab::Cnab240);
}

TEST_F(Configuracao, RecusasNaOrdem) {
    Sql(QStringLiteral("update CBR_CONFIG set DIRRECEBE = '/nao/ha', DIRENVIA = '/nem/aqui'"));
    EXPECT_EQ(Falha(), QString::fromUtf8("Diretório de Retorno não existe, favor verificar!\r\n\r\n/nao/ha"));
    Sql(QStringLiteral("update CBR_CONFIG set DIRRECEBE = '%1'").arg(Recebe()));
    EXPECT_EQ(Falha(), QString::fromUtf8("Diretório de Remessa não existe, favor verificar!\r\n\r\n/nem/aqui"));
    // Registering online, the folders are not needed.
    Sql(QStringLiteral("update CBR_CONFIG set FORMA_REGISTRO = 'A', DIRRECEBE = '/nao/ha'"));
    EXPECT_EQ(Falha(), QString());
    EXPECT_TRUE(RegistroOnlineAtivo(*dados));
    Sql(QStringLiteral("update CBR_CONFIG set TIPOCOBRANCA = 'cobBancoDaLua'"));
    EXPECT_EQ(Falha(), QString::fromUtf8("Instituição de cobrança \"cobBancoDaLua\" inválida ou não suportada pela versão atual do "
                                         "ACBr.\r\nAcesse Boleto > Configuração e selecione novamente o banco."));
    Sql(QStringLiteral("delete from CBR_CONFIG"));
    EXPECT_EQ(Falha(), QString::fromUtf8("Configuração da cobrança não foi efetuada, favor corrigir."));
    EXPECT_FALSE(RegistroOnlineAtivo(*dados));
}

TEST_F(Configuracao, ValorDoBoletoDescontaOAbatimentoDeDevolucao) {
    struct {
        const char* valor;
        const char* abatido;
        const char* cobra;
    } casos[] = {{"100.00", "30.00", "70.00"}, {"100.00", "0.004", "100.00"}, {"100.00", "99.996", "100.00"}, {"100.00", "0", "100.00"}};
    for (const auto& c : casos) {
        const Decimal abatido = D(c.abatido);
        AbatimentoDeDevolucaoVenda() = [abatido](TDados&, int) { return abatido; };
        EXPECT_EQ(ValorDoBoleto(*dados, 10, D(c.valor)), D(c.cobra)) << c.abatido;
    }
    AbatimentoDeDevolucaoVenda() = {};
}

TEST(RegrasBoleto, PorBanco) {
    using namespace regras_boleto;
    EXPECT_EQ(NomeDoBanco(QStringLiteral("cobBancoCora")), QStringLiteral("Cora"));
    EXPECT_EQ(NomeDoBanco(QStringLiteral("cobItau")), QStringLiteral("banco"));
    EXPECT_TRUE(BancoSoRegistraPelaApi(QStringLiteral("cobBancoAsaas")));
    EXPECT_FALSE(BancoSoRegistraPelaApi(QStringLiteral("cobBancoInter")));
    struct {
        const char* versao;
        const char* carteira;
        bool numera;
    } c6[] = {{"V2", "15", true}, {"2", "21", true}, {"v2", "16", false}, {"1.2", "16", false}, {"1.2", "10", true}};
    for (const auto& c : c6)
        EXPECT_EQ(BancoNumeraOBoleto(QStringLiteral("cobBancoC6"), true, QLatin1String(c.versao), QLatin1String(c.carteira)), c.numera)
            << c.versao << c.carteira;
    EXPECT_FALSE(BancoNumeraOBoleto(QStringLiteral("cobBancoC6"), false, QStringLiteral("V2"), QStringLiteral("15")));
    EXPECT_TRUE(BoletoImpressoPeloPdfDoBanco(QStringLiteral("cobBancoInter"), true, {}, {}));
    EXPECT_FALSE(BoletoImpressoPeloPdfDoBanco(QStringLiteral("cobBancoInter"), false, {}, {}));
    EXPECT_TRUE(BaixaPeloIdDaCobranca(QStringLiteral("cobBancoInter"), true));
    EXPECT_FALSE(BaixaPeloIdDaCobranca(QStringLiteral("cobBancoInter"), false));
    EXPECT_EQ(AmbienteDoBanco(QStringLiteral("cobBancoAsaas"), true), TAmbienteBanco::Sandbox);
    EXPECT_EQ(AmbienteDoBanco(QStringLiteral("cobBancoInter"), true), TAmbienteBanco::Homologacao);
    EXPECT_EQ(AmbienteDoBanco(QStringLiteral("cobBancoAsaas"), false), TAmbienteBanco::Producao);
    EXPECT_TRUE(CredenciaisInformadas(QStringLiteral("cobBancoAsaas"), {}, QStringLiteral("k"), {}, {}));
    EXPECT_FALSE(CredenciaisInformadas(QStringLiteral("cobBancoAsaas"), QStringLiteral("id"), {}, {}, {}));
    EXPECT_TRUE(CredenciaisInformadas(QStringLiteral("cobBancoInter"), {}, {}, QStringLiteral("a.crt"), {}));
    EXPECT_TRUE(BoletoVivoNoBanco(QStringLiteral(" p ")));
    EXPECT_FALSE(BoletoVivoNoBanco(QStringLiteral("B")));
    EXPECT_TRUE(BancoSemImplementacao(QStringLiteral("cobNenhum")));
    EXPECT_FALSE(BancoSemImplementacao(QStringLiteral("cobBancoDoBrasil")));
}

// The line under "Versão API" for each kind of bank: own texts for the
// API-only banks and C6, the suggested version with the automatic scope where
// there is one, and the CNAB advice for a bank without an interface.
TEST(DicaDaVersaoApi, PorTipoDeCobranca) {
    const char* const semScope = " (vazio = automático). Informe o Scope conforme o manual do banco.";
    const char* const comScope = "  (campos vazios = preenchidos automaticamente)";
    const struct {
        const char* tipo;
        QString dica;
    } casos[] = {
        {"cobNenhum", QString::fromUtf8("Banco sem API no ACBr: utilize a forma CNAB (remessa/retorno).")},
        {"cobBancoDoBrasil", QString::fromUtf8("Banco sem API no ACBr: utilize a forma CNAB (remessa/retorno).")},
        {"cobBancoInter", QString::fromUtf8("API versão 1.2 | Scope automático: boleto-cobranca.read boleto-cobranca.write") + comScope},
        {"cobBancoSicoob",
         QString::fromUtf8("API versão V3 | Scope automático: cobranca_boletos_incluir cobranca_boletos_consultar") + comScope},
        {"cobItau", QString::fromUtf8("API versão sugerida V2") + QString::fromUtf8(semScope)},
        {"cobSantander", QString::fromUtf8("API versão sugerida V1") + QString::fromUtf8(semScope)},
        {" cobbradesco ", QString::fromUtf8("API versão sugerida 1.2") + QString::fromUtf8(semScope)},
        {"cobBTGPactual", QString::fromUtf8("API versão sugerida 1.2") + QString::fromUtf8(semScope)},
        {"cobBancoC6", QString::fromUtf8("C6 pela API: o banco numera o boleto (carteiras 15 e 21); na 16 vai o número do sistema.")},
        {"cobBancoCora",
         QString::fromUtf8("Cora: só pela API. Informe o Client ID, o certificado e a chave privada; o boleto é o PDF do banco.")},
        {"cobBancoAsaas", QString::fromUtf8("Asaas: só registro pela API. Informe a chave de API em Key User (Client ID vazio); "
                                            "Homologação usa o sandbox do Asaas.")},
    };
    for (const auto& c : casos) EXPECT_EQ(regras_boleto::DicaDaVersaoApi(QLatin1String(c.tipo)), c.dica) << c.tipo;
}

TEST_F(Configuracao, GanchosDoModuloInstalado) {
    InstalarBoletos();
    Sql(SqlTituloBoleto(10, 101, "100.00"));
    Sql(SqlTituloBoleto(11, 102, "100.00"));
    Sql(QStringLiteral("update CRECEBER set FK_VENDA = 7 where CODIGO in (10, 11)"));
    QString msg;
    ASSERT_TRUE(ServicosVizinhos().GanchoEstornoFinanceiro);
    EXPECT_TRUE(ServicosVizinhos().GanchoEstornoFinanceiro(7, msg));
    EXPECT_TRUE(ModuloBoleto().GanchoBaixarBoletoDoTitulo(10, QStringLiteral("Devolucao"), {}, msg));
    // A title registered online needs the bank's write-off: the reversal stops.
    Sql(QStringLiteral("update CRECEBER set REGISTRO_STATUS = 'R' where CODIGO = 11"));
    EXPECT_FALSE(ServicosVizinhos().GanchoEstornoFinanceiro(7, msg));
    EXPECT_TRUE(msg.contains(QStringLiteral("11"))) << msg.toStdString();
    EXPECT_FALSE(ModuloBoleto().GanchoBaixarBoletoDoTitulo(11, QStringLiteral("Devolucao"), {}, msg));
    EXPECT_FALSE(ModuloBoleto().GanchoRegistroOnlineAtivo());
    // Charging by CNAB file: no new boleto registered, a failure with its
    // reason, and the title keeps its number.
    EXPECT_EQ(ModuloBoleto().GanchoRegistrarBoletosNovos({10}, msg), -1);
    EXPECT_EQ(msg, QString::fromUtf8("O registro online do boleto está desligado: o boleto novo não foi registrado."));
    EXPECT_EQ(Texto(QStringLiteral("select NBOLETO || '|' || coalesce(REGISTRO_STATUS, '') from CRECEBER where CODIGO = 10")),
              QStringLiteral("101|"));
    QString emRemessa;
    EXPECT_TRUE(ModuloBoleto().GanchoBaixarBoletosDaOS(3, msg, emRemessa));
    int baixados = -1;
    EXPECT_TRUE(ModuloBoleto().GanchoBaixarBoletosDaFaturaNFe(1, {}, msg, baixados));
    EXPECT_EQ(baixados, 0);
    InstalarModuloBoleto(nullptr);
    ServicosVizinhos().GanchoEstornoFinanceiro = {};
}
}  // namespace

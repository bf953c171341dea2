// The SAT coupon at the close of a counter sale (F4 on a SAT terminal),
// against the simulated device loaded as the maker's library is: status,
// the coupon's fields as the device checks them, the stored coupon and the
// closed sale, and an issued coupon never lost nor issued twice.
#include "checkout/DMSat.h"
#include "checkout/EmissaoCFeVenda.h"
#include "checkout/EmissaoNFCeDoPrograma.h"
#include "checkout/EmissaoNFCeVenda.h"
#include "checkout/LojaSATDeTeste.h"
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/ParametrosConexao.h"
#include "platform/fiscal/CFe.h"
#include "support/Filho.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {
class CupomSAT : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        ASSERT_TRUE(dispositivo.isValid());
        qputenv("SAT_SIMULADO", dispositivo.path().toLocal8Bit());
        SemearLojaSAT([this](const QString& s) { Sql(s); }, QStringLiteral(SAT_SIMULADO_BIBLIOTECA));
        dados->TerminalCaixa = true;
        dados->idCaixa = 7;
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        qunsetenv("SAT_SIMULADO");
        TesteComDados::TearDown();
    }
    void Venda(int codigo, const QList<QPair<QString, QString>>& linhas, const QString& dinheiro = "0",
               const QString& cliente = "1", const QString& cpf = "") {
        VendaSAT([this](const QString& s) { Sql(s); }, codigo, linhas, dinheiro, cliente, cpf);
    }
    void Dispositivo(const QString& chave, const QString& valor) { DefinirNoDispositivoSAT(dispositivo.path(), chave, valor); }
    QString Arquivo(const QString& nome) { return ArquivoDoDispositivoSAT(dispositivo.path(), nome); }
    int VendasNoDispositivo() { return VendasNoDispositivoSAT(dispositivo.path()); }
    TDesfechoNFCe F4(int venda) {
        TEmissaoNFCeDoPrograma f4;
        TPedidoNFCeNoFechamento pedido;
        pedido.Venda = venda;
        return f4.Emitir(*dados, pedido);
    }
    QString Cupom(int venda, const QString& expr) {
        return Texto(QStringLiteral("select %1 from NFCE_MASTER where FK_VENDA = %2 order by CODIGO desc").arg(expr).arg(venda));
    }
    QString Situacao(int venda) {
        return Texto(QStringLiteral("select SITUACAO || coalesce(FLAG_NFCE, '') from VENDAS_MASTER where CODIGO = %1").arg(venda));
    }

    QTemporaryDir dispositivo;
    QStringList dialogos;
};
}  // namespace

// Issued: the stored coupon reads back (number, key, device), the sale is
// closed with its fiscal flag, and the lines C + D went out as the device
// expects (credit with the credential and the sale code, cash received).
TEST_F(CupomSAT, EmitidoGravaOCupomEFechaAVenda) {
    Venda(501, {{"C", "4"}, {"D", "6"}}, "7");
    ASSERT_EQ(F4(501), TDesfechoNFCe::Finalizada) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Cupom(501, "SITUACAO || MODELO || FLAG || ABERTO"), "T59NN");
    EXPECT_EQ(Cupom(501, "SAT_NUMERO_CFE"), "1");
    EXPECT_EQ(Cupom(501, "SAT_NUMERO_SERIE"), "900004019");
    const QString chave = Cupom(501, "CHAVE");
    EXPECT_EQ(chave.size(), 44);
    const TCFeEmitido lido = LerCFeEmitido(Cupom(501, "XML").toUtf8());
    EXPECT_EQ(lido.chave, chave);
    EXPECT_EQ(lido.nCFe, 1);
    EXPECT_EQ(Situacao(501), "FS");
    EXPECT_EQ(VendasNoDispositivo(), 1);
    const QString enviado = Arquivo("ultima_venda.xml");
    EXPECT_TRUE(enviado.contains("<cMP>03</cMP>") && enviado.contains("<cAdmC>999</cAdmC>") &&
                enviado.contains("<cAut>501</cAut>"))
        << enviado.toStdString();
    EXPECT_TRUE(enviado.contains("<cMP>01</cMP>\n            <vMP>7.00</vMP>")) << enviado.toStdString();
    EXPECT_TRUE(enviado.contains("<signAC>SGR-SAT SISTEMA DE GESTAO</signAC>"));
    EXPECT_TRUE(enviado.contains("versaoDadosEnt=\"0.08\""));
    EXPECT_FALSE(enviado.contains("12345678")) << "o codigo de ativacao nao vai no XML";
    EXPECT_EQ(QDir(PastaCFeRetidos()).entryList(QDir::Files).size(), 0);
}

// What the coupon carries for the consumer and the payments, by case.
TEST_F(CupomSAT, ConsumidorEPagamentosDoCupom) {
    struct Caso {
        const char* nome;
        QList<QPair<QString, QString>> linhas;
        QString dinheiro, cliente, cpf;
        QStringList tem, naoTem;
    } casos[] = {
        {"consumidor padrao com CPF de 8 digitos", {{"D", "10"}}, "10", "1", "12345678",
         {"<xNome>CONSUMIDOR FINAL</xNome>"}, {"<CPF>", "<CNPJ>12345678"}},
        {"consumidor padrao com CPF", {{"D", "10"}}, "10", "1", "529.982.247-25", {"<CPF>52998224725</CPF>"}, {}},
        {"boleto e PIX sem grupo", {{"D", "10"}, {"B", "0.50"}, {"P", "0.50"}}, "10", "1", "",
         {"<cMP>01</cMP>"}, {"<cMP>99</cMP>", "<vMP>0.50</vMP>"}},
    };
    int venda = 510;
    for (const Caso& c : casos) {
        ++venda;
        Venda(venda, c.linhas, c.dinheiro, c.cliente, c.cpf);
        ASSERT_EQ(F4(venda), TDesfechoNFCe::Finalizada) << c.nome << '\n' << dialogos.join('\n').toStdString();
        const QString enviado = Arquivo("ultima_venda.xml");
        for (const QString& t : c.tem) EXPECT_TRUE(enviado.contains(t)) << c.nome << ": " << t.toStdString();
        for (const QString& t : c.naoTem) EXPECT_FALSE(enviado.contains(t)) << c.nome << ": " << t.toStdString();
    }
}

// Items left out of the fiscal record: the record's total goes as one cash group.
TEST_F(CupomSAT, TotalDoRegistroDiferenteVaiEmUmGrupoDeDinheiro) {
    Venda(520, {{"C", "10"}});
    TDMSat sat(*dados);
    sat.ConfiguraSAT();
    TAmbienteNFCe amb;
    amb.computador = "CAIXA-01";
    const int nota = TEmissaoNFCeVenda(*dados, amb).GerarNFCeDaVenda(520);
    Sql(QStringLiteral("update NFCE_MASTER set TOTAL = 8 where CODIGO = %1").arg(nota));
    const TCFe cfe = TEmissaoCFeVenda(*dados, sat).MontarCFe(520, nota);
    ASSERT_EQ(cfe.pgto.size(), 1u);
    EXPECT_EQ(cfe.pgto[0].cMP, "01");
    EXPECT_EQ(cfe.pgto[0].vMP.Arredondado(2).ParaTexto(), "8.00");
}

// A device not in operation: its status text is the error, no coupon is
// built or stored, the sale stays open and the device issued nothing.
TEST_F(CupomSAT, StatusSemOitoMilNaoEmite) {
    Dispositivo("status", "04000|SAT bloqueado pelo contribuinte");
    Venda(530, {{"D", "10"}}, "10");
    try {
        F4(530);
        FAIL() << "devia recusar";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("SAT bloqueado pelo contribuinte")) << e.what();
    }
    EXPECT_EQ(Cupom(530, "coalesce(XML, '-') || SITUACAO"), "-O");
    EXPECT_EQ(Situacao(530), "A");
    EXPECT_EQ(VendasNoDispositivo(), 0);
    EXPECT_TRUE(Arquivo("ultima_venda.xml").isEmpty());
}

// A refusal of the device: "code - message", nothing stored, the sale open.
TEST_F(CupomSAT, RecusaDoDispositivoMostraCodigoEMensagem) {
    Dispositivo("venda", "06010|1999|Erro de validacao do conteudo");
    Venda(531, {{"D", "10"}}, "10");
    EXPECT_THROW(F4(531), std::exception);
    EXPECT_TRUE(dialogos.join('\n').contains("1999 - Erro de validacao do conteudo")) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Situacao(531), "A");
    EXPECT_EQ(Cupom(531, "SITUACAO"), "O");
}

// The emulator's test identifiers go only to homologation; in production
// the configuration refuses instead of issuing in another's name.
TEST_F(CupomSAT, EmuladorSoEmHomologacao) {
    Sql("update VENDAS_TERMINAIS set MODELO_SAT_DLL = 'S'");
    TDMSat sat(*dados);
    EXPECT_EQ(sat.ConfiguraSAT().emitCNPJ, "11111111111111");
    Sql("update VENDAS_PARAMETROS set TIPO_APLICATIVO = 'M'");
    EXPECT_EQ(sat.ConfiguraSAT().emitCNPJ, "11222333000181") << "no MF-e os dados reais ficam";
    Sql("update VENDAS_PARAMETROS set TIPO_APLICATIVO = 'S', AMBIENTE = 0");
    EXPECT_THROW(sat.ConfiguraSAT(), std::exception);
}

TEST(VersaoLayoutCFe, TextoDaConfiguracao) {
    EXPECT_EQ(VersaoLayoutCFe("0,08"), "0.08");
    EXPECT_EQ(VersaoLayoutCFe("0.07"), "0.07");
    EXPECT_EQ(VersaoLayoutCFe("versao"), "0.09");
    EXPECT_EQ(VersaoLayoutCFe(""), "0.09");
}

TEST(GetErroMFe, ValorDaRespostaOuARespostaInteira) {
    EXPECT_EQ(TDMSat::GetErroMFe("<Integrador><Erro><Valor>Chave invalida</Valor></Erro></Integrador>"), "Chave invalida");
    EXPECT_EQ(TDMSat::GetErroMFe("Erro sem o campo"), "Erro sem o campo");
}

namespace {
// A till killed right after the device issued the coupon, before the write.
FILHO_DE_TESTE(CaixaMortoDepoisDoSAT) {
    TDados dados;
    dados.Conexao.Params = TParametrosConexao::DeTexto(qEnvironmentVariable("ARERAV_SAT_BANCO"));
    dados.Conexao.Conectar();
    dados.nometerminal = QStringLiteral("CAIXA-01");
    dados.idEmpresa = dados.idUsuario = 1;
    dados.idCaixa = 7;
    const int venda = qEnvironmentVariable("ARERAV_SAT_VENDA").toInt();
    TDMSat sat(dados);
    sat.ConfiguraSAT();
    TAmbienteNFCe amb;
    amb.computador = QStringLiteral("CAIXA-01");
    const int nota = TEmissaoNFCeVenda(dados, amb).GerarNFCeDaVenda(venda);
    TEmissaoCFeVenda e(dados, sat);
    e.AposGuardarResposta = [] { std::raise(SIGKILL); };
    e.Emitir(venda, nota);
    return 0;
}
}  // namespace

// The coupon issued by the device survives the till: the next start (or the
// next F4 of the sale) stores it and closes the sale, and the device is
// never asked for a second coupon.
TEST_F(CupomSAT, MortoDepoisDoSeisMilGuardaNaProximaPartida) {
    const struct {
        const char* nome;
        bool partida;
    } casos[] = {{"na partida do programa", true}, {"no F4 seguinte da venda", false}};
    int venda = 540;
    for (const auto& c : casos) {
        ++venda;
        Venda(venda, {{"D", "10"}}, "10");
        QProcess caixa;
        IniciarFilho(caixa, "CaixaMortoDepoisDoSAT",
                     {{"ARERAV_SAT_BANCO", banco->Parametros().ComoTexto()},
                      {"ARERAV_SAT_VENDA", QString::number(venda)},
                      {"QUINTAVERA_PASTA", PastaDoPrograma::Caminho()},
                      {"SAT_SIMULADO", dispositivo.path()}});
        ASSERT_TRUE(caixa.waitForFinished(120000)) << c.nome;
        ASSERT_EQ(caixa.exitStatus(), QProcess::CrashExit) << c.nome;
        ASSERT_EQ(Situacao(venda), "A") << c.nome << ": morto antes de gravar";
        const int emitidos = VendasNoDispositivo();
        if (c.partida) EXPECT_EQ(GuardarCFeRetidos(*dados), 1) << c.nome;
        else EXPECT_EQ(F4(venda), TDesfechoNFCe::Finalizada) << c.nome;
        EXPECT_EQ(Situacao(venda), "FS") << c.nome;
        EXPECT_EQ(Cupom(venda, "SITUACAO"), "T") << c.nome;
        EXPECT_EQ(Cupom(venda, "CHAVE").size(), 44) << c.nome;
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from CONTAS_MOVIMENTO where FKVENDA = %1").arg(venda)), "1") << c.nome;
        // F4 again on the stored coupon sends nothing either.
        EXPECT_EQ(F4(venda), TDesfechoNFCe::Finalizada) << c.nome;
        EXPECT_EQ(VendasNoDispositivo(), emitidos) << c.nome << ": o SAT viu uma venda so";
    }
}

// A folder that cannot keep the device's answer does not stop the issued
// coupon from being stored: the sale closes with it, and F4 again sends nothing.
TEST_F(CupomSAT, PastaQueNaoGuardaARespostaNaoPerdeOCupom) {
    QDir().mkpath(PastaDoPrograma::Arquivo(QStringLiteral("CFe")));
    QDir().rmdir(PastaCFeRetidos());
    QFile bloqueio(PastaCFeRetidos().chopped(1));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly)) << "um arquivo no lugar da pasta dos retidos";
    bloqueio.close();
    Venda(551, {{"D", "10"}}, "10");
    ASSERT_EQ(F4(551), TDesfechoNFCe::Finalizada) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Situacao(551), "FS");
    EXPECT_EQ(Cupom(551, "SITUACAO"), "T");
    EXPECT_EQ(F4(551), TDesfechoNFCe::Finalizada);
    EXPECT_EQ(VendasNoDispositivo(), 1) << "o SAT viu uma venda so";
    QFile::remove(bloqueio.fileName());
}

// Issued but the sale's write refused: the operator is told the coupon exists
// (number and key), not to issue another; the kept answer closes the sale at
// the next F4 without a second coupon.
TEST_F(CupomSAT, EmitidoSemGravarAvisaQueOCupomExiste) {
    Sql("create exception E_GRAVACAO_DE_TESTE 'gravacao recusada pelo teste'");
    Sql("create trigger T_GRAVACAO_DE_TESTE for NFCE_MASTER before update as begin if (new.SITUACAO = 'T') then exception "
        "E_GRAVACAO_DE_TESTE; end");
    Venda(552, {{"D", "10"}}, "10");
    EXPECT_THROW(F4(552), std::exception);
    const QString avisos = dialogos.join('\n');
    EXPECT_TRUE(avisos.contains(QString::fromUtf8("O SAT EMITIU o CF-e 1 (chave "))) << avisos.toStdString();
    EXPECT_TRUE(avisos.contains(QString::fromUtf8("Não emita outro documento para esta venda."))) << avisos.toStdString();
    EXPECT_FALSE(avisos.contains(QStringLiteral("reemitir"))) << avisos.toStdString();
    EXPECT_EQ(Situacao(552), "A");
    Sql("drop trigger T_GRAVACAO_DE_TESTE");
    ASSERT_EQ(F4(552), TDesfechoNFCe::Finalizada) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Situacao(552), "FS");
    EXPECT_EQ(VendasNoDispositivo(), 1) << "o SAT viu uma venda so";
}

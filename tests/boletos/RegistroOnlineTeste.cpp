// Boletos registered online at a bank simulated on loopback (mutual TLS,
// OAuth client credentials, the bank's own JSON): a batch with one refusal,
// a reply lost after the bank registered (consulted, never registered twice,
// also when the program is killed while waiting), the token renewed when the
// bank drops it, write-offs cut short and retried, BTG's identifier with its
// "/", Asaas' PDF that is an HTML page kept as the link.
#include "boletos/ModuloBoletoCBR.h"
#include "boletos/RegrasBoleto.h"
#include "boletos/BancoOnlineDeTeste.h"
#include "boletos/BoletosDeTeste.h"
#include "boletos/emissao/EmissaoBoleto.h"
#include "boletos/online/RegistroOnline.h"
#include "core/data/ExcecoesDados.h"
#include "core/data/Segredos.h"
#include "core/data/ServicosDesktop.h"
#include "core/data/ServicosVizinhos.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "sim/banco/ApiDoBancoSimulada.h"
#include "support/OutroComputador.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {
using TRoteiro = TApiDoBancoSimulada::TRoteiro;

TEST_F(Online, DoisDeTresConfirmadosUmRecusado) {
    Abrir(QStringLiteral("cobBancoInter"), 77);
    banco_->RoteirizarInclusoes({TRoteiro::Confirmar, TRoteiro::Rejeitar, TRoteiro::Confirmar});
    const QString msg = Emitir({10, 11, 12});
    EXPECT_TRUE(msg.startsWith(QString::fromUtf8("Falha no registro online de 1 boleto(s):\r\nDocumento 102: "))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("pagador recusado pelo banco"))) << msg.toStdString();
    EXPECT_EQ(Estado(10), QStringLiteral("R|Registrado online com sucesso"));
    EXPECT_TRUE(Estado(11).startsWith(QStringLiteral("E|"))) << Estado(11).toStdString();
    EXPECT_EQ(Estado(12), QStringLiteral("R|Registrado online com sucesso"));
    // The kept registration goes with the title's 'R'; the refused one keeps none.
    EXPECT_EQ(Gerenciador(10), QStringLiteral("REGISTRADO"));
    EXPECT_EQ(Gerenciador(11), QString());
    const QList<TApiDoBancoSimulada::TCobranca> noBanco = banco_->Cobrancas();
    ASSERT_EQ(noBanco.size(), 2);
    EXPECT_EQ(Texto(QStringLiteral("select REGISTRO_ID_EXTERNO from CRECEBER where CODIGO = 10")), noBanco[0].id);
    EXPECT_EQ(Texto(QStringLiteral("select LINHA_DIGITAVEL from BOLETO_GERENCIADOR where FK_CRECEBER = 10")), noBanco[0].linha);
    // The slip printed is the bank's: its bar code, drawn to PDF.
    const QString pdf = Texto(QStringLiteral("select PATH_PDF_BOLETO from BOLETO_GERENCIADOR where FK_CRECEBER = 12"));
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    // The title keeps its slip's path as an issue through the remittance does.
    for (int titulo : {10, 12})
        EXPECT_EQ(Texto(QStringLiteral("select coalesce(C.PATH_PDF_BOLETO, '-') from CRECEBER C where C.CODIGO = %1").arg(titulo)),
                  Texto(QStringLiteral("select PATH_PDF_BOLETO from BOLETO_GERENCIADOR where FK_CRECEBER = %1").arg(titulo)))
            << titulo;
    EXPECT_EQ(Texto(QStringLiteral("select coalesce(PATH_PDF_BOLETO, '-') from CRECEBER where CODIGO = 11")), QStringLiteral("-"));
    // Issued again, the live one is printed as it stands (no second registration); the refused one is sent again.
    banco_->RoteirizarInclusoes({TRoteiro::Confirmar});
    QList<TBoletoEmitido> e;
    EXPECT_EQ(Emitir({10, 11}, &e), QString());
    EXPECT_EQ(banco_->Cobrancas().size(), 3);
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].Linha, noBanco[0].linha);
    EXPECT_EQ(Estado(11), QStringLiteral("R|Registrado online com sucesso"));
    // No secret in the log.
    EXPECT_FALSE(LinhasDoLog(QStringLiteral("Boleto")).join(QLatin1Char('\n')).contains(QStringLiteral("segredo-banco")));
}

TEST_F(Online, RespostaPerdidaFicaPedidaEAProximaEmissaoConsultaOBanco) {
    Abrir(QStringLiteral("cobBancoInter"), 77);
    banco_->RoteirizarInclusoes({TRoteiro::PerderResposta});
    EXPECT_EQ(Emitir({10}), QString::fromUtf8("O banco não devolveu retorno do registro online. Verifique o arquivo de log em "
                                              "Boleto\\Logs."));
    EXPECT_EQ(Estado(10), QStringLiteral("-|"));
    EXPECT_EQ(Gerenciador(10), QStringLiteral("REGISTRO PEDIDO"));
    EXPECT_EQ(banco_->Inclusoes(), 1);
    EsperarRespostaPerdida();
    QList<TBoletoEmitido> e;
    EXPECT_EQ(Emitir({10}, &e), QString());
    EXPECT_EQ(banco_->Inclusoes(), 1);
    EXPECT_EQ(banco_->Cobrancas().size(), 1);
    EXPECT_EQ(Estado(10), QStringLiteral("R|Registrado online com sucesso"));
    EXPECT_EQ(Gerenciador(10), QStringLiteral("REGISTRADO"));
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].Linha, banco_->Cobrancas()[0].linha);
}

TEST_F(Online, TokenRecusadoOuVencido) {
    Abrir(QStringLiteral("cobBancoC6"), 336, QStringLiteral("outro-segredo"));
    QString msg = Emitir({10});
    EXPECT_TRUE(msg.startsWith(QString::fromUtf8("Falha no registro online de 1 boleto(s):"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QString::fromUtf8("recusou a autenticação"))) << msg.toStdString();
    EXPECT_FALSE(msg.contains(QStringLiteral("segredo")));
    EXPECT_TRUE(Estado(10).startsWith(QStringLiteral("E|")));
    EXPECT_TRUE(banco_->Cobrancas().isEmpty());

    // The right secret: one token, then the bank drops it and a new one is asked.
    Abrir(QStringLiteral("cobBancoC6"), 336);
    EXPECT_EQ(Emitir({11}), QString());
    banco_->ExpirarTokens();
    EXPECT_EQ(Emitir({12}), QString());
    EXPECT_EQ(banco_->TokensEmitidos(), 2);
    EXPECT_EQ(Estado(12), QStringLiteral("R|Registrado online com sucesso"));
}

TEST_F(Online, BaixaCortadaFicaPendenteEARepeticaoBaixa) {
    Abrir(QStringLiteral("cobBancoInter"), 77);
    ASSERT_EQ(Emitir({10, 11}), QString());
    banco_->RoteirizarBaixas({TRoteiro::PerderResposta});
    QString msg;
    // The sale's reversal stops while the bank has not confirmed.
    EXPECT_FALSE(ServicosVizinhos().GanchoEstornoFinanceiro(7, msg));
    // The first answer lost, the second kept waiting behind it past the client's patience.
    EXPECT_EQ(msg, QString::fromUtf8("O banco não respondeu ao pedido de baixa da cobrança."));
    EXPECT_TRUE(Estado(10).startsWith(QStringLiteral("P|")));
    EXPECT_TRUE(Estado(11).startsWith(QStringLiteral("P|")));
    EsperarRespostaPerdida();
    EXPECT_TRUE(ServicosVizinhos().GanchoEstornoFinanceiro(7, msg)) << msg.toStdString();
    EXPECT_TRUE(Estado(10).startsWith(QStringLiteral("B|Baixa confirmada.")));
    EXPECT_TRUE(Estado(11).startsWith(QStringLiteral("B|")));
    // Without the PIX indicator, Inter writes off by the boleto's nosso número.
    const QString nosso = banco_->Cobrancas()[0].nossoNumero;
    EXPECT_EQ(banco_->Contar("POST", QStringLiteral("/cobranca/v3/cobrancas/") + nosso + QStringLiteral("/cancelar")), 2);
    // A title with nothing live at the bank needs no call.
    const int antes = banco_->Pedidos().size();
    EXPECT_TRUE(ModuloBoleto().GanchoBaixarBoletoDoTitulo(12, QStringLiteral("Devolucao"), {}, msg));
    EXPECT_EQ(banco_->Pedidos().size(), antes);
}

TEST_F(Online, InterComPixImprimeOQrEBaixaPeloId) {
    Abrir(QStringLiteral("cobBancoInter"), 77);
    Sql(QStringLiteral("update CBR_CONFIG set PIX_INDICADOR = 'S'"));
    QList<TBoletoEmitido> e;
    ASSERT_EQ(Emitir({10}, &e), QString());
    ASSERT_EQ(e.size(), 1);
    const QString id = banco_->Cobrancas()[0].id;
    EXPECT_EQ(e[0].Pix, QStringLiteral("00020126PIX") + id);
    // The second copy prints the same PIX, from the kept reply.
    ASSERT_EQ(Emitir({10}, &e), QString());
    EXPECT_EQ(e[0].Pix, QStringLiteral("00020126PIX") + id);
    QString msg;
    EXPECT_TRUE(ModuloBoleto().GanchoBaixarBoletoDoTitulo(10, QStringLiteral("Devolucao"), {}, msg)) << msg.toStdString();
    EXPECT_EQ(banco_->Contar("POST", QStringLiteral("/cobranca/v3/cobrancas/") + id + QStringLiteral("/cancelar")), 1);
}

TEST_F(Online, BtgBaixaPeloIdComBarra) {
    Abrir(QStringLiteral("cobBTGPactual"), 208);
    ASSERT_EQ(Emitir({10}), QString());
    const QString id = banco_->Cobrancas()[0].id;
    ASSERT_FALSE(id.startsWith(QLatin1Char('/')));
    QString msg;
    EXPECT_TRUE(ModuloBoleto().GanchoBaixarBoletoDoTitulo(10, QStringLiteral("Devolucao"), QStringLiteral("devolucao 3"), msg))
        << msg.toStdString();
    EXPECT_EQ(banco_->Contar("POST", QStringLiteral("/v1/bank-slips/") + id + QStringLiteral("/cancel")), 1);
    EXPECT_TRUE(Estado(10).startsWith(QStringLiteral("B|")));
    // The returns' re-issue of the written-off title: a new number, registered.
    EXPECT_EQ(ModuloBoleto().GanchoRegistrarBoletosNovos({10}, msg), 1) << msg.toStdString();
    EXPECT_EQ(Estado(10), QStringLiteral("R|Registrado online com sucesso"));
    ASSERT_EQ(banco_->Cobrancas().size(), 2);
    EXPECT_NE(banco_->Cobrancas()[1].seuNumero, banco_->Cobrancas()[0].seuNumero);
    EXPECT_EQ(Texto(QStringLiteral("select NBOLETO from CRECEBER where CODIGO = 10")), banco_->Cobrancas()[1].seuNumero);
}

// The returns' new boleto printed as the bank registered it: no question
// about a second copy, no second registration, the slip opened to print; a
// title with nothing live at the bank is named with its reason.
TEST_F(Online, BoletoNovoImpressoComoRegistradoSemPerguntar) {
    Abrir(QStringLiteral("cobBancoInter"), 77);
    QStringList abertos;
    const auto antes = Desktop().IniciarDestacado;
    Desktop().IniciarDestacado = [&abertos](const QString&, const QStringList& argumentos) {
        abertos << argumentos;
        return true;
    };
    ASSERT_EQ(Emitir({10}), QString());
    QString msg;
    ASSERT_TRUE(ModuloBoleto().GanchoBaixarBoletoDoTitulo(10, QStringLiteral("Devolucao"), {}, msg)) << msg.toStdString();
    ASSERT_EQ(ModuloBoleto().GanchoRegistrarBoletosNovos({10}, msg), 1) << msg.toStdString();
    ASSERT_EQ(banco_->Cobrancas().size(), 2);
    const QString programa = PastaDoPrograma::Caminho();
    PastaDoPrograma::Definir(NaPasta(QStringLiteral("programa")));
    dialogos.clear();
    QStringList pdfs;
    EXPECT_TRUE(ModuloBoleto().ImprimirBoletosRegistrados({10}, QStringLiteral("Devolucao"), msg, pdfs)) << msg.toStdString();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.value(0).titulo.toStdString();
    EXPECT_EQ(banco_->Inclusoes(), 2);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(QFile::exists(pdfs[0])) << pdfs[0].toStdString();
    EXPECT_EQ(abertos, pdfs);
    EXPECT_EQ(Texto(QStringLiteral("select LINHA_DIGITAVEL from BOLETO_GERENCIADOR where FK_CRECEBER = 10 and NUMERO_DOCUMENTO = '%1'")
                        .arg(banco_->Cobrancas()[1].seuNumero)),
              banco_->Cobrancas()[1].linha);
    // Title 11 was never registered: nothing to print of it, the other still printed.
    abertos.clear();
    EXPECT_FALSE(ModuloBoleto().ImprimirBoletosRegistrados({10, 11}, QStringLiteral("Devolucao"), msg, pdfs));
    EXPECT_EQ(msg, QString::fromUtf8("Não saiu para imprimir:\r\nTítulo BOL 102: o banco não tem boleto registrado dele.")) << msg.toStdString();
    EXPECT_EQ(pdfs.size(), 1);
    EXPECT_EQ(abertos.size(), 1);
    EXPECT_TRUE(dialogos.isEmpty());
    Desktop().IniciarDestacado = antes;
    PastaDoPrograma::Definir(programa);
}

TEST_F(Online, AsaasPdfDoBancoOuOLinkQuandoVemHtml) {
    Abrir(QStringLiteral("cobBancoAsaas"), 461);
    QList<TBoletoEmitido> e;
    ASSERT_EQ(Emitir({10}, &e), QString());
    ASSERT_EQ(e.size(), 1);
    QFile f(e[0].Pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e[0].Pdf.toStdString();
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    f.close();
    // The kept PDF deleted: the second copy downloads it again under a name of its own.
    ASSERT_TRUE(QFile::remove(e[0].Pdf));
    ASSERT_EQ(Emitir({10}, &e), QString());
    ASSERT_EQ(e.size(), 1);
    EXPECT_TRUE(e[0].Pdf.contains(QStringLiteral("_2via_"))) << e[0].Pdf.toStdString();
    EXPECT_TRUE(QFile::exists(e[0].Pdf));
    EXPECT_EQ(Texto(QStringLiteral("select PATH_PDF_BOLETO from BOLETO_GERENCIADOR where FK_CRECEBER = 10")), e[0].Pdf);
    EXPECT_EQ(banco_->Inclusoes(), 1);
    banco_->PdfEmHtml(true);
    ASSERT_EQ(Emitir({11}, &e), QString());
    ASSERT_EQ(e.size(), 1);
    const QString link = banco_->Base() + QStringLiteral("/pdf/") + banco_->Cobrancas()[1].id;
    EXPECT_EQ(e[0].Pdf, link);
    EXPECT_EQ(Texto(QStringLiteral("select PATH_PDF_BOLETO from BOLETO_GERENCIADOR where FK_CRECEBER = 11")), link);
    EXPECT_EQ(Texto(QStringLiteral("select PATH_PDF_BOLETO from CRECEBER where CODIGO = 11")), link);
    // A write-off goes by the charge's id kept in the bank's reply.
    QString msg;
    EXPECT_TRUE(ModuloBoleto().GanchoBaixarBoletoDoTitulo(11, QStringLiteral("Devolucao"), {}, msg)) << msg.toStdString();
    EXPECT_EQ(banco_->Contar("DELETE", QStringLiteral("/v3/payments/") + banco_->Cobrancas()[1].id), 1);
}

TEST(RegrasDaResposta, IdsELinksDaRespostaGuardada) {
    using namespace regras_boleto;
    struct {
        const char* tipo;
        const char* versao;
        const char* json;
        const char* id;
    } casos[] = {
        {"cobBancoC6", "V2", R"({"id":"a","external_reference_id":"101"})", "101"},
        {"cobBancoC6", "1.2", R"({"id":"a","external_reference_id":"101"})", "a"},
        {"cobBancoInter", "", R"({"cobranca":{"codigoSolicitacao":"x-1"}})", "x-1"},
        {"cobBancoInter", "", R"({"codigoSolicitacao":"x-2","cobranca":{"codigoSolicitacao":"x-1"}})", "x-2"},
        {"cobBTGPactual", "", R"([{"bankSlipId":"b-9"}])", "b-9"},
        {"cobBTGPactual", "", R"({"bankSlipId":"b-9"})", ""},
        {"cobBancoCora", "", R"({"id":" inv_1 "})", "inv_1"},
        {"cobBancoAsaas", "", R"({"id":123})", "123"},
        {"cobBancoAsaas", "", "isto não é JSON", ""},
        {"cobItau", "", R"({"id":"z"})", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IdDaCobrancaNoJson(QLatin1String(c.tipo), QLatin1String(c.versao), QString::fromUtf8(c.json)), QLatin1String(c.id))
            << c.tipo << " " << c.json;
    EXPECT_EQ(LinkDoPdfNoJson(QStringLiteral("cobBancoCora"), QStringLiteral(R"({"payment_options":{"bank_slip":{"url":"https://c/1"}}})")),
              QStringLiteral("https://c/1"));
    EXPECT_EQ(PixCopiaEColaNoJson(QStringLiteral("cobBancoInter"), {}, QStringLiteral(R"({"pix":{"pixCopiaECola":"000201"}})")),
              QStringLiteral("000201"));
    QString id = QStringLiteral("b-9");
    EXPECT_TRUE(AplicarIdDaCobranca(QStringLiteral("cobBTGPactual"), false, id));
    EXPECT_EQ(id, QStringLiteral("/b-9"));
    id = QStringLiteral("/b-9");
    EXPECT_TRUE(AplicarIdDaCobranca(QStringLiteral("cobBTGPactual"), false, id));
    EXPECT_EQ(id, QStringLiteral("/b-9"));
    id.clear();
    EXPECT_FALSE(AplicarIdDaCobranca(QStringLiteral("cobBancoC6"), false, id));
    EXPECT_TRUE(AplicarIdDaCobranca(QStringLiteral("cobBancoInter"), false, id));
    EXPECT_FALSE(AplicarIdDaCobranca(QStringLiteral("cobBancoInter"), true, id));
}

TEST(RegrasDaResposta, ConferenciaDoLote) {
    using namespace regras_boleto;
    QString msg;
    EXPECT_FALSE(ConferirRespostas({}, {}, msg));
    EXPECT_EQ(msg, QString::fromUtf8("Nenhum título foi enviado ao banco."));
    boleto::TRespostaApi ok, mudo, recusa, rejeicao;
    ok.Http = 201;
    recusa.Http = 500;
    recusa.MensagemRetorno = QStringLiteral("erro interno");
    rejeicao.Http = 200;
    rejeicao.Rejeicoes << boleto::TRejeicaoApi{QStringLiteral("cep"), QStringLiteral("12"), {}, QStringLiteral("CEP inválido"),
                                               QStringLiteral("pagador"), {}};
    EXPECT_TRUE(ConferirRespostas({ok}, {QStringLiteral("101")}, msg));
    EXPECT_FALSE(ConferirRespostas({ok, mudo, recusa, rejeicao}, {"101", "102", "103", "104"}, msg));
    EXPECT_EQ(msg, QString::fromUtf8("Título 102: O banco não respondeu (sem conexão ou tempo esgotado).\r\n\r\n"
                                     "Título 103: O banco recusou o registro (HTTP 500).\r\nerro interno\r\n\r\n"
                                     "Título 104: O banco devolveu rejeição (HTTP 200).\r\n12 - CEP inválido pagador"));
    EXPECT_FALSE(ConferirRespostas({mudo}, {QStringLiteral("101")}, msg));
    EXPECT_EQ(msg, QString::fromUtf8("O banco não respondeu (sem conexão ou tempo esgotado)."));
}
}  // namespace

namespace {
// ---------------------------------------------------------------- killed waiting for the bank

FILHO_DE_TESTE(ComputadorMortoRegistrandoBoleto) {
    PastaDoPrograma::Definir(qEnvironmentVariable("ARERAV_PASTA_PAI"));
    Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    boleto::TClienteApiBanco::DefinirBancoLocal(qEnvironmentVariable("ARERAV_BANCO_BASE"), qEnvironmentVariable("ARERAV_BANCO_CA"),
                                                2000, 60000);
    TDados d;
    ConectarOutroComputador(d);
    ImprimirResultado(QStringLiteral("REGISTRANDO"));
    EmitirBoletos(d, {10}, PastaDoPrograma::Arquivo(QStringLiteral("pdf")));
    ImprimirResultado(QStringLiteral("REGISTROU"));
    return 0;
}

class RegistroInterrompido : public TesteComPasta {};

TEST_F(RegistroInterrompido, MortoDepoisDoBancoRegistrarUmaCobrancaSo) {
    Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    QDir().mkpath(NaPasta(QStringLiteral("remessa")));
    QDir().mkpath(NaPasta(QStringLiteral("retorno")));
    for (const QString& sql : SqlDaLojaDoBoleto(NaPasta(QStringLiteral("remessa")), NaPasta(QStringLiteral("retorno"))))
        ExecutarNoServidor(p, sql);
    TApiDoBancoSimulada banco(QStringLiteral("cobBancoInter"));
    for (const QString& sql : SqlOnline(QStringLiteral("cobBancoInter"), 77, EscreverPfx(NaPasta(QStringLiteral("cliente.pfx")))))
        ExecutarNoServidor(p, sql);
    ExecutarNoServidor(p, SqlTituloBoleto(10, 101, "100.00"));
    // The bank registers and its answer never reaches the program, killed while waiting.
    banco.DefinirAtrasoDaRespostaPerdida(8000);
    banco.RoteirizarInclusoes({TRoteiro::PerderResposta});
    QProcess morto;
    IniciarFilho(morto, QStringLiteral("ComputadorMortoRegistrandoBoleto"),
                 {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                  {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))},
                  {QStringLiteral("ARERAV_PASTA_PAI"), Pasta()},
                  {QStringLiteral("ARERAV_BANCO_BASE"), banco.Base()},
                  {QStringLiteral("ARERAV_BANCO_CA"), banco.ArquivoCA()}});
    ASSERT_TRUE(morto.waitForStarted(30000));
    for (int i = 0; i < 3000 && banco.Inclusoes() == 0; ++i) QThread::msleep(10);
    ASSERT_EQ(banco.Inclusoes(), 1);
    morto.kill();
    morto.waitForFinished(10000);
    EXPECT_FALSE(QString::fromUtf8(morto.readAllStandardOutput()).contains(QStringLiteral("REGISTROU")));
    EXPECT_EQ(Valor(p, QStringLiteral("select coalesce(REGISTRO_STATUS, '-') from CRECEBER where CODIGO = 10")), QStringLiteral("-"));

    // Started again, the program asks the bank before registering.
    Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 5)));
    // The simulated bank answers one caller at a time: it first ends holding the lost answer.
    ASSERT_TRUE(boleto::TClienteApiBanco::DefinirBancoLocal(banco.Base(), banco.ArquivoCA(), 15000, 15000));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    const QList<TBoletoEmitido> e = EmitirBoletos(d, {10}, NaPasta(QStringLiteral("pdf")));
    EXPECT_EQ(e.size(), 1);
    EXPECT_EQ(banco.Inclusoes(), 1);
    EXPECT_EQ(banco.Cobrancas().size(), 1);
    EXPECT_EQ(Valor(p, QStringLiteral("select REGISTRO_STATUS from CRECEBER where CODIGO = 10")), QStringLiteral("R"));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || list(STATUS) from BOLETO_GERENCIADOR where FK_CRECEBER = 10")),
              QStringLiteral("1|REGISTRADO"));
    boleto::TClienteApiBanco::DefinirBancoLocal({}, {});
    Relogio::Soltar();
}
}  // namespace

namespace {
// ---------------------------------------------------------------- two computers at once

FILHO_DE_TESTE(OutroComputadorRegistrandoBoleto) {
    PastaDoPrograma::Definir(qEnvironmentVariable("ARERAV_PASTA_PAI"));
    Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    boleto::TClienteApiBanco::DefinirBancoLocal(qEnvironmentVariable("ARERAV_BANCO_BASE"), qEnvironmentVariable("ARERAV_BANCO_CA"),
                                                15000, 15000);
    TDados d;
    ConectarOutroComputador(d);
    try {
        EmitirBoletos(d, {10, 11}, PastaDoPrograma::Arquivo(QStringLiteral("pdf-outro")));
        ImprimirResultado(QStringLiteral("EMITIU"));
    } catch (const std::exception& e) {
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}

TEST_F(RegistroInterrompido, DoisComputadoresEmitemOMesmoBoletoUmaCobrancaSo) {
    Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    QDir().mkpath(NaPasta(QStringLiteral("remessa")));
    QDir().mkpath(NaPasta(QStringLiteral("retorno")));
    for (const QString& sql : SqlDaLojaDoBoleto(NaPasta(QStringLiteral("remessa")), NaPasta(QStringLiteral("retorno"))))
        ExecutarNoServidor(p, sql);
    TApiDoBancoSimulada banco(QStringLiteral("cobBancoInter"));
    for (const QString& sql : SqlOnline(QStringLiteral("cobBancoInter"), 77, EscreverPfx(NaPasta(QStringLiteral("cliente.pfx")))))
        ExecutarNoServidor(p, sql);
    ExecutarNoServidor(p, SqlTituloBoleto(10, 101, "100.00"));
    ExecutarNoServidor(p, SqlTituloBoleto(11, 102, "100.00"));
    ASSERT_TRUE(boleto::TClienteApiBanco::DefinirBancoLocal(banco.Base(), banco.ArquivoCA(), 15000, 15000));
    QProcess outro;
    IniciarFilho(outro, QStringLiteral("OutroComputadorRegistrandoBoleto"),
                 {{QStringLiteral("ARERAV_OUTRO_BANCO"), p.Valor(QStringLiteral("Database"))},
                  {QStringLiteral("ARERAV_OUTRO_PORTA"), p.Valor(QStringLiteral("Port"))},
                  {QStringLiteral("ARERAV_PASTA_PAI"), Pasta()},
                  {QStringLiteral("ARERAV_BANCO_BASE"), banco.Base()},
                  {QStringLiteral("ARERAV_BANCO_CA"), banco.ArquivoCA()}});
    ASSERT_TRUE(outro.waitForStarted(30000));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QString meu;
    try {
        EmitirBoletos(d, {11, 10}, NaPasta(QStringLiteral("pdf")));
    } catch (const std::exception& e) {
        meu = MensagemDaExcecao(e);
    }
    const QString dele = SaidaDoOutroComputador(outro);
    // Each prints the boletos, or is told the other registered the title a
    // moment before, or (on a loaded machine, when the other held the rows
    // past the lock wait) to try again with nothing written. Whichever, the
    // bank holds one charge a title and both are recorded as registered.
    const QString registrado = QString::fromUtf8("já tem boleto registrado no banco: o registro não foi enviado de novo.");
    const QString ocupado = EConflitoDeGravacao().Mensagem();
    EXPECT_TRUE(meu.isEmpty() || meu.contains(registrado) || meu.contains(ocupado)) << meu.toStdString();
    EXPECT_TRUE(dele.contains(QStringLiteral("RESULTADO EMITIU")) || dele.contains(registrado) || dele.contains(ocupado))
        << dele.toStdString();
    EXPECT_EQ(banco.Cobrancas().size(), 2);
    EXPECT_EQ(Valor(p, QStringLiteral("select list(REGISTRO_STATUS) from CRECEBER where CODIGO in (10, 11)")), QStringLiteral("R,R"));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from BOLETO_GERENCIADOR where STATUS <> 'REGISTRADO'")), QStringLiteral("0"));
    boleto::TClienteApiBanco::DefinirBancoLocal({}, {});
    Relogio::Soltar();
}
}  // namespace

// The boletos of an NF-e's invoice parcels: drawn by CNAB charging with the
// parcel's code in nine digits; registered online once (a parcel already
// registered is resumed, one whose due date moved is refused); the note
// without a customer refused with nothing written; the write-off of the
// parcels asking the bank, a parcel the bank did not confirm kept "BAIXA
// PEDIDA".
#include "boletos/BoletosDeTeste.h"
#include "boletos/ModuloBoletoCBR.h"
#include "boletos/RegrasBoleto.h"
#include "boletos/fatura/BoletosDaFatura.h"
#include "core/data/Segredos.h"
#include "fiscal/nfe/FaturaNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/boleto/ApiBanco.h"
#include "sim/banco/ApiDoBancoSimulada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {
using TRoteiro = TApiDoBancoSimulada::TRoteiro;

// NF-e 5 of customer 50 issued 18/04/2026 with parcels 123 (001) and 124 (002).
class Fatura : public LojaDoBoleto {
protected:
    void SetUp() override {
        LojaDoBoleto::SetUp();
        Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, SITUACAO, ID_CLIENTE, DATA_EMISSAO, FKEMPRESA) values (5, 'A', 50, "
                           "'2026-04-18', 1)"));
        Sql(QStringLiteral("insert into NFE_FATURA (CODIGO, NUMERO, DATA_VENCIMENTO, VALOR, FKNFE, FKEMPRESA) values (123, '001', "
                           "'2026-05-18', 150.00, 5, 1)"));
        Sql(QStringLiteral("insert into NFE_FATURA (CODIGO, NUMERO, DATA_VENCIMENTO, VALOR, FKNFE, FKEMPRESA) values (124, '002', "
                           "'2026-06-18', 150.00, 5, 1)"));
        InstalarBoletos();
    }
    void TearDown() override {
        InstalarModuloBoleto(nullptr);
        boleto::TClienteApiBanco::DefinirBancoLocal({}, {});
        banco_.reset();
        LojaDoBoleto::TearDown();
    }
    void Online(const QString& tipo, int numero) {
        banco_ = std::make_unique<TApiDoBancoSimulada>(tipo);
        ASSERT_TRUE(boleto::TClienteApiBanco::DefinirBancoLocal(banco_->Base(), banco_->ArquivoCA(), 1500, 1500));
        const QString pfx = CertificadosDeTeste::Gravar(
            NaPasta(QStringLiteral("cliente.pfx")),
            CertificadosDeTeste::Pfx(QStringLiteral("12345678000195"), QStringLiteral("LOJA BOLETO LTDA"), QStringLiteral("senha-pfx")));
        Sql(QStringLiteral("update CBR_CONFIG set TIPOCOBRANCA = '%1', CODBANCO = %2, FORMA_REGISTRO = 'A', WS_AMBIENTE = 1, "
                           "WS_CLIENT_ID = 'cliente-banco', WS_CLIENT_SECRET = '%3', WS_ARQ_PFX = '%4', WS_SENHA_PFX = '%5', "
                           "WS_KEY_USER = '%6'")
                .arg(tipo)
                .arg(numero)
                .arg(ProtegerSegredo(QStringLiteral("segredo-banco")), pfx, ProtegerSegredo(QStringLiteral("senha-pfx")),
                     ProtegerSegredo(QStringLiteral("chave-asaas"))));
    }
    QString Falha(int fatura = 0) {
        try {
            GerarBoletosDaFatura(*dados, 5, fatura);
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
    QString Linhas(int fatura) {
        return Texto(QStringLiteral("select count(*) || '|' || coalesce(list(coalesce(STATUS, '-')), '') from BOLETO_GERENCIADOR "
                                    "where FK_NFE_FATURA = %1").arg(fatura));
    }
    std::unique_ptr<TApiDoBancoSimulada> banco_;
};

TEST_F(Fatura, PorRemessaOBoletoSaiComOCodigoDaParcela) {
    const QList<TBoletoDaFatura> b = GerarBoletosDaFatura(*dados, 5, 123);
    ASSERT_EQ(b.size(), 1);
    EXPECT_TRUE(QFileInfo(b[0].Pdf).fileName().startsWith(QStringLiteral("Boleto_000000123_18052026_12345678909")))
        << b[0].Pdf.toStdString();
    EXPECT_TRUE(QFile::exists(b[0].Pdf));
    EXPECT_EQ(Texto(QStringLiteral("select PATH_PDF_BOLETO from NFE_FATURA where CODIGO = 123")), b[0].Pdf);
    EXPECT_EQ(Texto(QStringLiteral("select NUMERO_DOCUMENTO || '|' || coalesce(STATUS, '-') || '|' || char_length(LINHA_DIGITAVEL) "
                                   "from BOLETO_GERENCIADOR where FK_NFE_FATURA = 123")),
              QStringLiteral("000000123|-|44"));
    // Given no instruction, the boleto keeps the bank's code 00 for each.
    EXPECT_EQ(Texto(QStringLiteral("select INSTRUCAO1 || '|' || INSTRUCAO2 from BOLETO_GERENCIADOR where FK_NFE_FATURA = 123")),
              QStringLiteral("00|00"));
    // The parcel with its boleto is left alone; the other one gets its own.
    EXPECT_EQ(GerarBoletosDaFatura(*dados, 5, 0).size(), 1);
    EXPECT_EQ(Linhas(123), QStringLiteral("1|-"));
}

TEST_F(Fatura, SemClienteNadaSeGrava) {
    Sql(QStringLiteral("update NFE_MASTER set ID_CLIENTE = 999 where CODIGO = 5"));
    EXPECT_EQ(Falha(123), QString::fromUtf8("A NF-e não tem cliente cadastrado: o boleto da parcela 001 precisa do pagador."));
    EXPECT_EQ(Linhas(123), QStringLiteral("0|"));
    EXPECT_EQ(Texto(QStringLiteral("select coalesce(PATH_PDF_BOLETO, '-') from NFE_FATURA where CODIGO = 123")), QStringLiteral("-"));
}

TEST_F(Fatura, OnlineRegistraUmaVezERetomaDoRegistro) {
    Online(QStringLiteral("cobBancoInter"), 77);
    const QList<TBoletoDaFatura> b = GerarBoletosDaFatura(*dados, 5, 123);
    ASSERT_EQ(b.size(), 1);
    EXPECT_TRUE(QFile::exists(b[0].Pdf));
    EXPECT_EQ(Linhas(123), QStringLiteral("1|REGISTRADO"));
    EXPECT_EQ(Texto(QStringLiteral("select INSTRUCAO1 || '|' || INSTRUCAO2 from BOLETO_GERENCIADOR where FK_NFE_FATURA = 123")),
              QStringLiteral("00|00"));
    ASSERT_EQ(banco_->Cobrancas().size(), 1);
    EXPECT_EQ(banco_->Cobrancas()[0].seuNumero, QStringLiteral("000000123"));
    // The PDF lost, the parcel's boleto asked again: resumed from what the bank holds.
    Sql(QStringLiteral("update NFE_FATURA set PATH_PDF_BOLETO = null where CODIGO = 123"));
    EXPECT_EQ(Falha(123), QString());
    EXPECT_EQ(banco_->Inclusoes(), 1);
    EXPECT_EQ(Linhas(123), QStringLiteral("1|REGISTRADO"));
    // Moved to another due date after the registration: refused.
    Sql(QStringLiteral("update NFE_FATURA set PATH_PDF_BOLETO = null, DATA_VENCIMENTO = '2026-05-19' where CODIGO = 123"));
    EXPECT_TRUE(Falha(123).startsWith(QString::fromUtf8("A parcela mudou depois de o boleto ser registrado no banco (o boleto "
                                                        "registrado é de R$ 150,00, com vencimento em 18/05/2026).")))
        << Falha(123).toStdString();
    EXPECT_EQ(banco_->Inclusoes(), 1);
}

TEST_F(Fatura, BaixaDasParcelasComUmaNaoConfirmada) {
    Online(QStringLiteral("cobBancoC6"), 336);
    ASSERT_EQ(Falha(), QString());
    ASSERT_EQ(banco_->Cobrancas().size(), 2);
    banco_->RoteirizarBaixas({TRoteiro::Rejeitar, TRoteiro::Confirmar});
    QString msg;
    int baixados = -1;
    EXPECT_FALSE(ModuloBoleto().GanchoBaixarBoletosDaFaturaNFe(5, QStringLiteral("NF-e 5"), msg, baixados));
    EXPECT_EQ(baixados, 1);
    EXPECT_TRUE(msg.startsWith(QString::fromUtf8("O banco não confirmou a baixa do boleto da fatura:\r\nparcela 001: "))) << msg.toStdString();
    EXPECT_EQ(Linhas(123), QStringLiteral("1|BAIXA PEDIDA"));
    EXPECT_EQ(Linhas(124), QStringLiteral("1|BAIXADO"));
    EXPECT_EQ(Texto(QStringLiteral("select coalesce(PATH_PDF_BOLETO, '-') from NFE_FATURA where CODIGO = 124")), QStringLiteral("-"));
    // The next write-off retries the one left asked.
    EXPECT_TRUE(ModuloBoleto().GanchoBaixarBoletosDaFaturaNFe(5, QStringLiteral("NF-e 5"), msg, baixados)) << msg.toStdString();
    EXPECT_EQ(baixados, 1);
    EXPECT_EQ(Linhas(123), QStringLiteral("1|BAIXADO"));
}
// The bank's last answer kept beside the program for the support desk.
TEST_F(Fatura, RespostaDoRegistroFicaEmRetornoRegistro) {
    Online(QStringLiteral("cobBancoInter"), 77);
    ASSERT_EQ(GerarBoletosDaFatura(*dados, 5, 123).size(), 1);
    QFile f(QDir(PastaDoPrograma::Caminho()).filePath(QStringLiteral("Boleto/RetornoRegistro.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(f.readAll());
    const QStringList l = t.split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.value(0), QStringLiteral("Cod_Retorno="));
    EXPECT_EQ(l.value(3), QStringLiteral("HTTP_Result=200"));
    EXPECT_TRUE(l.value(4).startsWith(QStringLiteral("JSON={"))) << l.value(4).toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Operacao=tpInclui")));
    EXPECT_TRUE(l.contains(QStringLiteral("Linha_Digitavel=") + banco_->Cobrancas()[0].linha));
    EXPECT_TRUE(l.contains(QStringLiteral("Numero_Documento=000000123")));
    EXPECT_TRUE(l.contains(QStringLiteral("Data_Vencimento=18/05/2026")));
    EXPECT_TRUE(l.contains(QStringLiteral("Valor=150,00")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("\r\n")));
    EXPECT_FALSE(t.contains(QStringLiteral("segredo")));
}
// The older parameters table decides how a parcel's slip prints: the detailed
// invoice's lines (even with the configuration's layout 0) and the back side
// on a second page.
TEST_F(Fatura, ParametrosDaFaturaDetalhamEImprimemOVerso) {
    const auto paginas = [](const QString& pdf) {
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("/Count\\s+(\\d+)")).match(QString::fromLatin1(f.readAll()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const QList<TBoletoDaFatura> sem = GerarBoletosDaFatura(*dados, 5, 123);
    ASSERT_EQ(sem.size(), 1);
    EXPECT_EQ(paginas(sem[0].Pdf), 1);
    Sql(QStringLiteral("update CBR_CONFIG set LAYOUT_IMPRESSAO = 0"));
    Sql(QStringLiteral("insert into BOLETO_PARAMETROS (FK_EMPRESA, ESPECIE_DOCTO, ACEITE, LAYOUT, IMP_VERSO_FATURA) "
                       "values (1, 'DS', 'SIM', 'lFaturaDetal', 'S')"));
    const QList<TBoletoDaFatura> com = GerarBoletosDaFatura(*dados, 5, 0);
    ASSERT_EQ(com.size(), 1);
    EXPECT_EQ(paginas(com[0].Pdf), 2);
    EXPECT_GT(QFileInfo(com[0].Pdf).size(), QFileInfo(sem[0].Pdf).size());
}

TEST(RegrasDaFatura, LayoutsEDetalhes) {
    using namespace regras_boleto;
    const struct {
        const char* nome;
        int posicao;
    } casos[] = {{"lPadrao", 0}, {"lFaturaDetal", 6}, {" lCarneA5 ", 10}, {"lfaturadetal", -1}, {"", -1}, {"lOutro", -1}};
    for (const auto& c : casos) EXPECT_EQ(PosicaoDoLayout(QLatin1String(c.nome)), c.posicao) << c.nome;
    EXPECT_EQ(DetalhesDaFatura(QStringLiteral("000000123"), QDate(2026, 5, 18), Decimal(123456, 2)),
              (QStringList{QStringLiteral("Referente ao documento 000000123 com vencimento em 18/05/2026"),
                           QStringLiteral("Valor do documento: R$ 1.234,56")}));
}
}  // namespace

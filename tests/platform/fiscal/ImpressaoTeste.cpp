// DANFE and DANFCe as PDF, and the DANFCe as ESC/POS bytes to a file device
// and to a TCP printer.
#include "NotasDeTeste.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/ImpressoraTermica.h"
#include "platform/fiscal/QrCodeNFCe.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {
TNFe NFCeComQr() {
    TNFe n = NotasDeTeste::NFCeSimples(31);
    QrCodeNFCe::TDados qr;
    qr.urlConsulta = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode";
    qr.idCSC = "000001";
    qr.CSC = "CSC";
    QrCodeNFCe::Preencher(n, qr, "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
    return n;
}
QByteArray Ler(const QString& arquivo) {
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}  // namespace

TEST(Impressao, PdfsDoDanfeEDoDanfce) {
    const QString a4 = NotasDeTeste::Artefato("danfe-a4.pdf"), bobina = NotasDeTeste::Artefato("danfce-80mm.pdf");
    Danfe::PdfDanfe(NotasDeTeste::NFeCompleta(), {"135260000000001", QDateTime::currentDateTime(), false, "Quintavera"}, a4);
    Danfe::PdfDanfce(NFCeComQr(), {"135260000000002", QDateTime::currentDateTime(), false, "Quintavera"}, bobina);
    EXPECT_TRUE(Ler(a4).startsWith("%PDF"));
    EXPECT_TRUE(Ler(bobina).startsWith("%PDF"));
    EXPECT_GT(Ler(bobina).size(), 2000);
}

TEST(Impressao, EscPosParaArquivoETcp) {
    TConfigImpressora c;
    c.modelo = "EPSON";
    const QStringList linhas = Danfe::LinhasDanfce(NFCeComQr(), {"135260000000002", QDateTime::currentDateTime(), false, {}});
    const QByteArray bytes = ImpressoraTermica::Bytes(linhas, c);
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1B@\x1Bt\x03", 5)));   // reset, code page 860
    EXPECT_TRUE(bytes.contains(QByteArray("\x1D(k", 3)));             // the QR code
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1DV\x00", 3)));           // full cut
    EXPECT_TRUE(bytes.contains(QByteArray("HOMOLOGA\x80\x8EO", 11)));   // ÇÃ in code page 860

    QTemporaryDir dir;
    const QString dispositivo = dir.filePath("lp0");
    ImpressoraTermica::Enviar(bytes, dispositivo);
    EXPECT_EQ(Ler(dispositivo), bytes);

    QTcpServer impressora;
    ASSERT_TRUE(impressora.listen(QHostAddress::LocalHost));
    QByteArray recebido;
    std::thread envio([&] { ImpressoraTermica::Enviar(bytes, QStringLiteral("tcp:127.0.0.1:%1").arg(impressora.serverPort())); });
    ASSERT_TRUE(impressora.waitForNewConnection(5000));
    QTcpSocket* s = impressora.nextPendingConnection();
    while (recebido.size() < bytes.size() && s->waitForReadyRead(5000)) recebido += s->readAll();
    envio.join();
    EXPECT_EQ(recebido, bytes);

    TConfigImpressora texto;
    texto.modelo = "OUTRA";
    EXPECT_FALSE(ImpressoraTermica::Bytes({"</ce><n>LOJA</n>"}, texto).contains('\x1B'));
    EXPECT_THROW(ImpressoraTermica::Enviar("x", dir.filePath("nao/existe/lp0")), ErroImpressora);
}

TEST(Impressao, ModuloDoQrAoLadoDoTexto) {
    EXPECT_EQ(ImpressoraTermica::LarguraModuloQRLateral(QString(300, 'a'), 6, false, true, 48), 4);
    EXPECT_EQ(ImpressoraTermica::LarguraModuloQRLateral(QString(500, 'a'), 6, false, true, 48), 4);
    EXPECT_EQ(ImpressoraTermica::LarguraModuloQRLateral(QString(300, 'a'), 6, true, true, 48), 6);   // cancelled: kept
    EXPECT_EQ(ImpressoraTermica::StrToPaginaCodigo("PC860"), 4);
    EXPECT_EQ(ImpressoraTermica::StrToPaginaCodigo("pc999"), -1);
}

// The PDFs are drawn with QPainter: this suite needs a GUI application (offscreen).
bool TestesPrecisamDeTela() { return true; }

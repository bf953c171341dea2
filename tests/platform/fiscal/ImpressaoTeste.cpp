// DANFE and DANFCe as PDF, and the DANFCe as ESC/POS bytes to a file device
// and to a TCP printer.
#include "support/Filho.h"
#include "NotasDeTeste.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/CodigoDeBarras.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/ImpressoraTermica.h"
#include "platform/fiscal/QrCodeNFCe.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <atomic>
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

// Without a working QR code library (here one of its name holding none of its
// functions, first on the library path of a process of its own) the receipt
// is refused in the operator's words and no PDF of it is left to be printed
// later; a receipt without a QR code and the A4 DANFE still come out.
FILHO_DE_TESTE(ImpressaoSemBibliotecaDoQrCode) {
    QTemporaryDir dir;
    const TDadosImpressao dados{"135260000000002", QDateTime::currentDateTime(), false, "Quintavera"};
    const QString comQr = dir.filePath("com-qr.pdf"), semQr = dir.filePath("sem-qr.pdf"), a4 = dir.filePath("a4.pdf");
    try {
        Danfe::PdfDanfce(NFCeComQr(), dados, comQr);
        return 1;   // it came out without its QR code
    } catch (const Excecao& e) {
        std::fputs(e.Mensagem().toUtf8().constData(), stdout);
    }
    if (QFile::exists(comQr)) return 2;
    Danfe::PdfDanfce(NotasDeTeste::NFCeSimples(32), dados, semQr);
    Danfe::PdfDanfe(NotasDeTeste::NFeCompleta(), dados, a4);
    return Ler(semQr).startsWith("%PDF") && Ler(a4).startsWith("%PDF") ? 0 : 3;
}

TEST(Impressao, DanfceSemBibliotecaDoQrCodeRecusadoSemDeixarArquivo) {
    QProcess filho;
    IniciarFilho(filho, "ImpressaoSemBibliotecaDoQrCode", {{"LD_LIBRARY_PATH", ARERAV_PASTA_QRENCODE_SEM_FUNCOES}});
    ASSERT_TRUE(filho.waitForFinished(120000));
    EXPECT_EQ(filho.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(filho.readAllStandardOutput()),
              QString::fromUtf8("A biblioteca libqrencode.so.4, usada para desenhar os QR codes, é de uma versão sem a "
                                "função QRcode_encodeString. Atualize o pacote libqrencode4."));
}

// A control byte in a line's text (a description "CAFE\x1bi" would cut the
// paper; a line break would add a line) reaches the printer as a space; the
// layout's own tags still give their commands.
TEST(Impressao, CaracterDeControleDoTextoNaoViraComando) {
    TConfigImpressora c;
    c.modelo = "EPSON";
    const QByteArray bytes = ImpressoraTermica::Bytes({QStringLiteral("<n>CAFE\x1bi\r\nP9999</n>")}, c);
    EXPECT_TRUE(bytes.contains(QByteArray("\x1B" "E\x01" "CAFE i  P9999\x1B" "E\x00", 19))) << bytes.toHex().toStdString();
    EXPECT_FALSE(bytes.contains("\x1Bi"));
    EXPECT_EQ(bytes.count('\n'), 1);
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

// The receipts' centred stretches and their cut: "<ce>" opens, its "</ce>"
// (of any case) goes back to the left, a lone "</ce>" centres the rest,
// "</corte>" cuts; none of them reaches the paper as text.
TEST(Impressao, TrechoCentralizadoECorteDosRecibos) {
    struct Caso {
        const char* nome;
        QStringList linhas;
        QByteArray esperado;   // after ESC @ ESC t 3
    };
    const QByteArray centro("\x1B" "a\x01", 3), esquerda("\x1B" "a\x00", 3), negrito("\x1B" "E\x01", 3),
        fimNegrito("\x1B" "E\x00", 3), corte("\x1DV\x00", 3);
    const Caso casos[] = {
        {"titulo do orcamento", {"<N><ce>*** T ***</CE></n>", "Cliente"},
         negrito + centro + "*** T ***" + esquerda + fimNegrito + "\n" + "Cliente\n"},
        {"</ce> sozinho centraliza o resto", {"</ce><n>LOJA</n>", "Rua"}, centro + negrito + "LOJA" + fimNegrito + "\nRua\n"},
        {"</ae> fecha o trecho aberto", {"<ce>A", "</ae>B", "</ce>C"}, centro + "A\n" + esquerda + "B\n" + centro + "C\n"},
        {"corte do recibo", {"X", "</corte>"}, QByteArray("X\n") + corte},
    };
    for (const Caso& k : casos) {
        TConfigImpressora c;
        c.modelo = "EPSON";
        EXPECT_EQ(ImpressoraTermica::Bytes(k.linhas, c).toHex().toStdString(),
                  (QByteArray("\x1B@\x1Bt\x03", 5) + k.esperado).toHex().toStdString())
            << k.nome;
    }
    TConfigImpressora texto;
    texto.modelo = "OUTRA";
    EXPECT_EQ(ImpressoraTermica::Bytes({"<ce>A</ce>", "</corte>"}, texto), "A\n");
}

// A printer that takes the connection and stops reading (paper out) and a
// device that takes nothing (/dev/full): neither counts as printed.
TEST(Impressao, ImpressoraQueParaDeReceberNaoContaComoImpresso) {
    QTcpServer impressora;
    ASSERT_TRUE(impressora.listen(QHostAddress::LocalHost));
    // More than every socket buffer between the two ends can hold.
    const QByteArray bytes(64 * 1024 * 1024, 'x');
    std::atomic<bool> falhou{false};
    QString motivo;
    std::thread envio([&] {
        try {
            ImpressoraTermica::Enviar(bytes, QStringLiteral("tcp:127.0.0.1:%1").arg(impressora.serverPort()));
        } catch (const ErroImpressora& e) {
            motivo = MensagemDaExcecao(e);
            falhou = true;
        }
    });
    ASSERT_TRUE(impressora.waitForNewConnection(5000));
    QTcpSocket* nuncaLe = impressora.nextPendingConnection();
    envio.join();
    EXPECT_TRUE(falhou);
    EXPECT_TRUE(motivo.contains(QString::fromUtf8("parou de receber o cupom"))) << motivo.toStdString();
    delete nuncaLe;
    try {
        ImpressoraTermica::Enviar("cupom", QStringLiteral("/dev/full"));
        ADD_FAILURE() << "o cupom para /dev/full foi dado como impresso";
    } catch (const ErroImpressora& e) {
        EXPECT_TRUE(MensagemDaExcecao(e).contains(QString::fromUtf8("não recebeu o cupom inteiro"))) << MensagemDaExcecao(e).toStdString();
    }
}

// The roll's margins and width in the printer's dots (8 a millimetre): code
// page, left margin and printing width after every reset, the top margin fed once before
// the text, the bottom one before each cut (or at the end without a cut).
TEST(Impressao, MargensELarguraDaBobinaEmEscPos) {
    struct Caso {
        const char* nome;
        int largura;
        QMarginsF margens;
        QStringList linhas;
        QByteArray esperado;   // after ESC @ ESC t 3
    };
    const QByteArray gsL6("\x1DL\x06\x00", 4), gsW628("\x1DW\x74\x02", 4);
    const Caso casos[] = {
        {"nada configurado", 0, {}, {"A", "</corte_total>"}, QByteArray("A\n\x1DV\x00", 5)},
        {"80 mm, margens de 0,7", 302, {0.7, 2, 0.7, 5}, {"A", "</corte_total>"},
         gsL6 + gsW628 + QByteArray("\x1BJ\x10", 3) + "A\n" + QByteArray("\x1BJ\x28\x1DV\x00", 6)},
        {"reset no meio repete página de código, margem e largura", 302, {0.7, 0, 0.7, 0}, {"</zera>", "B"},
         gsL6 + gsW628 + QByteArray("\x1B@\x1Bt\x03", 5) + gsL6 + gsW628 + "B\n"},
        {"sem corte: margem de baixo no fim; avanço acima de 255 pontos em partes", 0, {0, 0, 0, 40}, {"C"},
         QByteArray("C\n\x1BJ\xFF\x1BJ\x41", 8)},
        {"corte parcial também", 0, {0, 0, 0, 1}, {"</corte_parcial>"}, QByteArray("\x1BJ\x08\x1DV\x01", 6)},
    };
    for (const Caso& k : casos) {
        TConfigImpressora c;
        c.modelo = "EPSON";
        c.larguraBobina = k.largura;
        c.margensMm = k.margens;
        EXPECT_EQ(ImpressoraTermica::Bytes(k.linhas, c), QByteArray("\x1B@\x1Bt\x03", 5) + k.esperado) << k.nome;
    }
    TConfigImpressora texto;   // a plain-text printer takes no commands
    texto.modelo = "OUTRA";
    texto.larguraBobina = 302;
    texto.margensMm = {0.7, 2, 0.7, 5};
    EXPECT_EQ(ImpressoraTermica::Bytes({"A"}, texto), "A\n");
}

TEST(Impressao, ModuloDoQrAoLadoDoTexto) {
    EXPECT_EQ(ImpressoraTermica::LarguraModuloQRLateral(QString(300, 'a'), 6, false, true, 48), 4);
    EXPECT_EQ(ImpressoraTermica::LarguraModuloQRLateral(QString(500, 'a'), 6, false, true, 48), 4);
    EXPECT_EQ(ImpressoraTermica::LarguraModuloQRLateral(QString(300, 'a'), 6, true, true, 48), 6);   // cancelled: kept
    EXPECT_EQ(ImpressoraTermica::StrToPaginaCodigo("PC860"), 4);
    EXPECT_EQ(ImpressoraTermica::StrToPaginaCodigo("pc999"), -1);
}

namespace {
// What a barcode reader reads from an image file ("" when nothing).
QString Leitor(const QString& imagem) {
    QProcess z;
    z.start("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Scode128.enable", imagem});
    z.waitForFinished(30000);
    return QString::fromLatin1(z.readAllStandardOutput()).trimmed();
}
int Imagens(const QByteArray& pdf) { return static_cast<int>(pdf.count("/Subtype /Image")); }
QString LogoDeTeste(const QString& arquivo) {
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.fillRect(10, 10, 100, 40, Qt::black);
    p.end();
    logo.save(arquivo);
    return arquivo;
}
}  // namespace

TEST(Impressao, CodigoDeBarrasDaChaveLidoPorUmLeitor) {
    EXPECT_TRUE(CodigoDeBarras::Code128C("123").empty());    // odd: subset C takes pairs
    EXPECT_TRUE(CodigoDeBarras::Code128C("12a4").empty());
    const TNFe nota = NotasDeTeste::NFeCompleta(41);
    const QString chave = nota.infNFe.Id.mid(3);
    const std::vector<int> larguras = CodigoDeBarras::Code128C(chave);
    int modulos = 0;
    for (int l : larguras) modulos += l;
    EXPECT_EQ(modulos, 11 * (1 + 22 + 1) + 13);   // start, 22 pairs, check, stop

    QTemporaryDir dir;
    QImage img(3 * (modulos + 20), 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    ASSERT_TRUE(CodigoDeBarras::Desenhar(p, QRectF(0, 10, img.width(), 100), chave));
    p.end();
    img.save(dir.filePath("chave.png"));
    EXPECT_EQ(Leitor(dir.filePath("chave.png")).toStdString(), chave.toStdString());

    // On the DANFE itself, rendered from the PDF as a printer would.
    const QString a4 = NotasDeTeste::Artefato("danfe-a4-chave.pdf");
    Danfe::PdfDanfe(nota, {"135260000000001", QDateTime::currentDateTime(), false, {}}, a4);
    QProcess gs;
    gs.start("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r300", "-dFirstPage=1",
                    "-dLastPage=1", "-sOutputFile=" + dir.filePath("danfe.png"), a4});
    ASSERT_TRUE(gs.waitForFinished(60000));
    EXPECT_EQ(Leitor(dir.filePath("danfe.png")).toStdString(), chave.toStdString());
}

TEST(Impressao, LogoDaEmpresaNoDanfeENoDanfce) {
    QTemporaryDir dir;
    const QString logo = LogoDeTeste(dir.filePath("logo.png"));
    struct Caso {
        const char* nome;
        bool a4;
    };
    for (const Caso c : {Caso{"danfe", true}, Caso{"danfce", false}}) {
        TDadosImpressao semLogo{"135260000000001", QDateTime::currentDateTime(), false, {}};
        TDadosImpressao comLogo = semLogo;
        comLogo.logo = logo;
        TDadosImpressao logoAusente = semLogo;
        logoAusente.logo = dir.filePath("nao-existe.png");
        const QString a = dir.filePath("sem.pdf"), b = dir.filePath("com.pdf"), x = dir.filePath("ausente.pdf");
        const TNFe n = c.a4 ? NotasDeTeste::NFeCompleta(42) : NFCeComQr();
        auto gerar = [&](const TDadosImpressao& d, const QString& arq) {
            if (c.a4) Danfe::PdfDanfe(n, d, arq);
            else Danfe::PdfDanfce(n, d, arq);
            return Ler(arq);
        };
        const int base = Imagens(gerar(semLogo, a));
        EXPECT_EQ(Imagens(gerar(comLogo, b)), base + 1) << c.nome;
        EXPECT_EQ(Imagens(gerar(logoAusente, x)), base) << c.nome;   // a missing file prints without it
    }
}

TEST(Impressao, LogoEmBitsParaAImpressoraTermica) {
    QTemporaryDir dir;
    QImage img(16, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) img.setPixel(x, y, qRgb(0, 0, 0));
    img.save(dir.filePath("metade.png"));
    EXPECT_EQ(ImpressoraTermica::BytesImagem(dir.filePath("metade.png")),
              QByteArray("\x1Dv0\x00\x02\x00\x02\x00\xFF\x00\xFF\x00\n", 13));
    EXPECT_TRUE(ImpressoraTermica::BytesImagem(dir.filePath("nada.png")).isEmpty());
    // Wider than the roll: scaled down to its dots.
    const QByteArray largo = ImpressoraTermica::BytesImagem(LogoDeTeste(dir.filePath("logo.png")), 64);
    EXPECT_EQ(largo.mid(4, 2), QByteArray("\x08\x00", 2));
}

// The PDFs are drawn with QPainter: this suite needs a GUI application (offscreen).
bool TestesPrecisamDeTela() { return true; }

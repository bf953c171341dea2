// Printing on this computer: the layout by the terminal's printer type, the
// thermal printer's settings, its test page and logo, and a stored note
// printed from its XML.
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "fiscal/nfe/telas/FrmVisualizarDanfe.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/QrCodeNFCe.h"
#include "platform/fiscal/XmlNFe.h"
#include "support/BancoMigrado.h"
#include "support/ServidorCups.h"

#include <QApplication>
#include <QDir>
#include <QPdfDocument>
#include <QThread>
#include <QTimer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
const char* kComputador = "CAIXA-IMPRESSAO";

class ImpressaoDoTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = QDir::temp().filePath(QStringLiteral("impressao-nfe-%1").arg(::getpid()));
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        Executar("delete from VENDAS_TERMINAIS where NOME = 'CAIXA-IMPRESSAO'");
        Executar("delete from VENDAS_PARAMETROS where EMPRESA = 1");
        TConsulta p(*con, "insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, PATHPDF, PATHPDF_NFE) values (1, 1, :A, :B)");
        p.Param("A").ComoTexto(pasta + "/pdf-nfce");
        p.Param("B").ComoTexto(pasta + "/pdf-nfe");
        p.Executar();
    }
    void TearDown() override { QDir(pasta).removeRecursively(); }
    void Executar(const QString& sql) {
        TConsulta q(*con, sql);
        q.Executar();
    }
    void Terminal(const QString& tipo, const QString& porta, const QString& colunas = "null") {
        TConsulta q(*con, QStringLiteral("insert into VENDAS_TERMINAIS (NOME, TIPOIMPRESSORA, MODELO, PORTA, COLUNAS, "
                                         "IMPRESSORA_ZEDODUREPORT) values (:N, :T, 'EPSON', :P, %1, 'fila-inexistente')")
                              .arg(colunas));
        q.Param("N").ComoTexto(kComputador);
        q.Param("T").ComoTexto(tipo);
        q.Param("P").ComoTexto(porta);
        q.Executar();
    }
    static QString XmlNFCe(TNFe& n) {
        QrCodeNFCe::TDados qr;
        qr.urlConsulta = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode";
        qr.idCSC = "1";
        qr.CSC = "CSC";
        QrCodeNFCe::Preencher(n, qr, "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
        return QString::fromUtf8(XmlNFe(n));
    }
    static QByteArray Ler(const QString& arquivo) {
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString pasta;
    TBancoMigrado banco;
    std::unique_ptr<TConexao> con = banco.Conectar();
};
}  // namespace

TEST(LayoutDanfe, PeloTipoDeImpressoraDoTerminal) {
    struct Caso { const char* tipo; TLayoutDanfe layout; };
    const Caso casos[] = {{"1", TLayoutDanfe::A4NFCe}, {"3", TLayoutDanfe::BobinaGrafica}, {"2", TLayoutDanfe::Termica},
                          {"0", TLayoutDanfe::Termica}, {"", TLayoutDanfe::Termica}, {"x", TLayoutDanfe::Termica}};
    for (const Caso& c : casos) EXPECT_EQ(ImpressaoNFe::LayoutDaNFCe(c.tipo), c.layout) << c.tipo;
}

TEST_F(ImpressaoDoTerminal, ImpressoraTermicaDoTerminalPorTipo) {
    Terminal("2", "/dev/usb/lp0");
    TTerminalImpressao t = ImpressaoNFe::LerTerminal(*con, 1, kComputador);
    EXPECT_EQ(t.porta, "/dev/usb/lp0");
    EXPECT_EQ(t.colunas, 42);   // COLUNAS empty
    EXPECT_EQ(t.logoX, 1);      // L3 empty
    std::optional<TConfigImpressora> c = ImpressaoNFe::ConfiguraImpressora(t);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->modelo, "EPSON");
    EXPECT_EQ(c->porta, "/dev/usb/lp0");
    EXPECT_EQ(ImpressaoNFe::ConfiguraImpressora(t, "tcp:cozinha:9100")->porta, "tcp:cozinha:9100");
    t.tipoImpressora = "3";
    c = ImpressaoNFe::ConfiguraImpressora(t);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->modelo.isEmpty());   // only the port
    t.tipoImpressora = "1";
    EXPECT_FALSE(ImpressaoNFe::ConfiguraImpressora(t));
}

TEST_F(ImpressaoDoTerminal, TesteDaImpressoraELogo) {
    const QString lp = pasta + "/lp0";
    Terminal("2", lp, "48");
    TTerminalImpressao t = ImpressaoNFe::LerTerminal(*con, 1, kComputador);
    ASSERT_TRUE(ImpressaoNFe::TestaImpressora(t));
    const QByteArray teste = Ler(lp);
    EXPECT_TRUE(teste.contains("FONTE NORMAL: 48 Colunas"));
    EXPECT_TRUE(teste.contains("....+....1....+....2....+....3....+....4....+...\n"));
    EXPECT_TRUE(teste.contains("EXPANDIDO: 24 Colunas"));
    EXPECT_TRUE(teste.contains("CONDENSADO: 64 Colunas"));
    t.porta = pasta + "/nao/existe/lp0";
    EXPECT_FALSE(ImpressaoNFe::TestaImpressora(t));   // swallowed, no exception

    EXPECT_TRUE(ImpressaoNFe::BytesDoLogo(t).isEmpty());   // no LOGOMARCA
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::black);
    t.logo = pasta + "/logo.png";
    logo.save(t.logo);
    const QByteArray bytes = ImpressaoNFe::BytesDoLogo(t);
    EXPECT_TRUE(bytes.contains(QByteArray("\x1B" "a\x01", 3)));   // centred
    EXPECT_TRUE(bytes.contains(QByteArray("\x1Dv0", 3)));         // the raster
    t.tipoImpressora = "1";
    EXPECT_TRUE(ImpressaoNFe::BytesDoLogo(t).isEmpty());
}

// A port naming a file keeps its capitals: lowered, the path would name a
// folder that does not exist and nothing would be printed.
TEST_F(ImpressaoDoTerminal, PortaDeArquivoComMaiusculasComoFoiDigitada) {
    QDir().mkpath(pasta + "/Bobina");
    const QString lp = pasta + "/Bobina/LP0";
    Terminal("2", lp);
    const TTerminalImpressao t = ImpressaoNFe::LerTerminal(*con, 1, kComputador);
    EXPECT_EQ(t.porta, lp);
    ASSERT_TRUE(ImpressaoNFe::TestaImpressora(t));
    EXPECT_TRUE(Ler(lp).contains("FONTE NORMAL: 42 Colunas"));
    TNFe nfce = NotasDeTeste::NFCeSimples(52);
    QFile::remove(lp);
    ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, XmlNFCe(nfce), "T", "NFCe", Decimal(), Decimal(), Decimal());
    EXPECT_TRUE(Ler(lp).contains(Danfe::ChaveFormatada(nfce.infNFe.Id.mid(3)).toLatin1()));
}

// The receipt on the thermal printer takes the roll width and the margins of
// the terminal's row.
TEST_F(ImpressaoDoTerminal, BobinaTermicaComALarguraEAsMargensDoTerminal) {
    const QString lp = pasta + "/lp0";
    Terminal("2", lp);
    Executar("update VENDAS_TERMINAIS set LARGURA_BOBINA = 302, MARGEM_ESQUERDA = 0.7, MARGEM_DIREITA = 0.7, "
             "MARGEM_SUPERIOR = 2, MARGEM_INFERIOR = 5 where NOME = 'CAIXA-IMPRESSAO'");
    TNFe nfce = NotasDeTeste::NFCeSimples(53);
    ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, XmlNFCe(nfce), "T", "NFCe", Decimal(), Decimal(), Decimal());
    const QByteArray impresso = Ler(lp);
    // Left margin 0.7 mm = 6 dots; width (302 points = 79.9 mm) - 1.4 mm = 628 dots; 2 mm fed before the text.
    EXPECT_TRUE(impresso.contains(QByteArray("\x1B@\x1DL\x06\x00\x1DW\x74\x02\x1BJ\x10", 13)));
    EXPECT_TRUE(impresso.endsWith(QByteArray("\x1BJ\x28\x1DV\x00", 6)));   // 5 mm before the cut
}

TEST_F(ImpressaoDoTerminal, NotaGuardadaImpressaPeloTipoDoTerminal) {
    const QString lp = pasta + "/lp0";
    Terminal("2", lp);
    TNFe nfce = NotasDeTeste::NFCeSimples(51);
    const QString xml = XmlNFCe(nfce);
    ImpressaoNFe::TResultadoImpressao r = ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, xml, "T", "NFCe", Decimal(1, 0), Decimal(2, 0), Decimal(3, 0));
    EXPECT_EQ(r.layout, TLayoutDanfe::Termica);
    EXPECT_TRUE(r.pdf.isEmpty());   // thermal: no PDF
    QByteArray impresso = Ler(lp);
    EXPECT_TRUE(impresso.contains(Danfe::ChaveFormatada(nfce.infNFe.Id.mid(3)).toLatin1()));
    EXPECT_TRUE(impresso.contains("Federal 1,00 Estadual 3,00 Municipal 2,00"));
    EXPECT_FALSE(impresso.contains("CANCELADA"));
    QFile::remove(lp);
    ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, xml, "C", "NFCe", Decimal(), Decimal(), Decimal());
    EXPECT_TRUE(Ler(lp).contains("CANCELADA"));

    try {
        ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, "", "T", "NFCe", Decimal(), Decimal(), Decimal());
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), Danfe::MensagemSemXml());
    }

    // An authorised NF-e goes as A4: its PDF is kept in the NF-e folder even
    // when the system printer refuses it (no such queue here).
    TNFe nfe = NotasDeTeste::NFeCompleta(52);
    EXPECT_THROW(ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, QString::fromUtf8(XmlNFe(nfe)), "2", "NFe", Decimal(),
                                           Decimal(), Decimal()),
                 ErroImpressora);
    EXPECT_TRUE(QFile::exists(pasta + "/pdf-nfe/" + nfe.infNFe.Id.mid(3) + "-nfe.pdf"));
}

// A graphic roll receipt keeps its PDF in the DANFCe folder when the note is
// authorised or issued in contingency (the customer's copy until it goes up),
// even when the printer refuses it; a cancelled one goes out and is gone.
TEST_F(ImpressaoDoTerminal, DanfcePdfDaContingenciaFicaNaPastaDoDanfce) {
    Terminal("1", pasta + "/lp0");
    Executar("update VENDAS_TERMINAIS set IMPRIME_PREVIEW = 'N' where NOME = 'CAIXA-IMPRESSAO'");
    const struct {
        const char* situacao;
        int numero;
        bool guardado;
    } casos[] = {{"T", 61, true}, {"O", 62, true}, {"C", 63, false}};
    for (const auto& c : casos) {
        TNFe nfce = NotasDeTeste::NFCeSimples(c.numero);
        EXPECT_THROW(ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, XmlNFCe(nfce), c.situacao, "NFCe", Decimal(), Decimal(),
                                               Decimal()),
                     ErroImpressora)
            << c.situacao;
        EXPECT_EQ(QFile::exists(pasta + "/pdf-nfce/" + nfce.infNFe.Id.mid(3) + "-nfe.pdf"), c.guardado) << c.situacao;
    }
}

// IMPRIME_PREVIEW 'S' on an A4 or graphic roll terminal: the receipt opens in
// the preview the program installs (nothing goes to the printer until the
// user asks, and a refused queue is shown there); 'N', an NF-e or a thermal
// printer print at once.
TEST_F(ImpressaoDoTerminal, VisualizacaoNaTelaAntesDeImprimir) {
    InstalarVisualizadorDanfe();
    QStringList dialogos;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        dialogos << p.titulo + ": " + p.mensagem;
        return TRespostaDialogo{p.padrao, {}};
    });
    struct Caso { const char* tipo; const char* preview; bool naTela; };
    const Caso casos[] = {{"1", "S", true}, {"3", "S", true}, {"1", "N", false}, {"3", "N", false}};
    TNFe nfce = NotasDeTeste::NFCeSimples(53);
    const QString xml = XmlNFCe(nfce);
    for (const Caso& c : casos) {
        Executar("delete from VENDAS_TERMINAIS where NOME = 'CAIXA-IMPRESSAO'");
        Terminal(c.tipo, pasta + "/lp0");
        Executar(QStringLiteral("update VENDAS_TERMINAIS set IMPRIME_PREVIEW = '%1' where NOME = 'CAIXA-IMPRESSAO'")
                     .arg(c.preview));
        int paginas = -1;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* v = qobject_cast<TFrmVisualizarDanfe*>(w); v && v->isVisible()) {
                    paginas = v->Paginas();
                    EXPECT_FALSE(v->Imprimir());   // the queue does not exist: shown, the window stays
                    v->reject();
                }
        });
        const QString nome = QStringLiteral("tipo %1 preview %2").arg(c.tipo, c.preview);
        if (c.naTela) {
            const auto r = ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, xml, "T", "NFCe", Decimal(), Decimal(), Decimal());
            EXPECT_TRUE(r.naTela) << nome.toStdString();
            EXPECT_GE(paginas, 1) << nome.toStdString();
            EXPECT_TRUE(dialogos.last().startsWith("Impressão: A impressora fila-inexistente recusou")) << nome.toStdString();
        } else {
            EXPECT_THROW(ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, xml, "T", "NFCe", Decimal(), Decimal(), Decimal()),
                         ErroImpressora) << nome.toStdString();
            EXPECT_EQ(paginas, -1) << nome.toStdString();
            QCoreApplication::processEvents();   // the pending look for a window finds none
        }
    }
    // An NF-e on a previewing terminal prints at once.
    TNFe nfe = NotasDeTeste::NFeCompleta(54);
    EXPECT_THROW(ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, QString::fromUtf8(XmlNFe(nfe)), "2", "NFe", Decimal(),
                                           Decimal(), Decimal()),
                 ErroImpressora);
    ImpressaoNFe::DefinirVisualizador({});
    DefinirApresentadorDialogo({});
}

// The A4 receipt takes the sheet's width, the graphic roll the 80 mm roll.
TEST_F(ImpressaoDoTerminal, LarguraDaPaginaPeloLayout) {
    struct Caso { const char* tipo; double larguraMm; };
    TNFe nfce = NotasDeTeste::NFCeSimples(55);
    const QString xml = XmlNFCe(nfce);
    for (const Caso& c : {Caso{"1", 210}, Caso{"3", 80}}) {
        Executar("delete from VENDAS_TERMINAIS where NOME = 'CAIXA-IMPRESSAO'");
        Terminal(c.tipo, pasta + "/lp0");
        Executar("update VENDAS_TERMINAIS set IMPRIME_PREVIEW = 'S' where NOME = 'CAIXA-IMPRESSAO'");
        double larguraPt = 0;
        ImpressaoNFe::DefinirVisualizador([&](const QString& pdf, const QString&) {
            QPdfDocument doc;
            doc.load(pdf);
            larguraPt = doc.pagePointSize(0).width();
        });
        ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, xml, "T", "NFCe", Decimal(), Decimal(), Decimal());
        EXPECT_NEAR(larguraPt, c.larguraMm * 72 / 25.4, 1.0) << c.tipo;
    }
    ImpressaoNFe::DefinirVisualizador({});
}

// A print server of the test's own: the thermal receipt goes to a raw queue
// ("raw:" port) byte for byte, the A4 receipt's PDF to the terminal's system
// printer; a queue that refuses jobs gives the printer's error, not success.
TEST_F(ImpressaoDoTerminal, FilasDeUmServidorDeImpressaoDeVerdade) {
    TServidorCups cups;
    ASSERT_TRUE(cups.Iniciar()) << cups.Erro().toStdString();
    const QString rolo = cups.Pasta() + "/rolo.bin", folha = cups.Pasta() + "/folha.bin";
    ASSERT_TRUE(cups.CriarFila("termica80", rolo)) << cups.Erro().toStdString();
    ASSERT_TRUE(cups.CriarFila("a4", folha)) << cups.Erro().toStdString();
    cups.UsarNesteProcesso();
    auto esperar = [](const QString& arquivo, const QByteArray& trecho) {
        for (int i = 0; i < 200; ++i) {
            if (Ler(arquivo).contains(trecho)) return true;
            QThread::msleep(50);
        }
        return false;
    };
    TNFe nfce = NotasDeTeste::NFCeSimples(56);
    const QString xml = XmlNFCe(nfce);

    // The same receipt to a file first: what the queue keeps must be these bytes.
    Terminal("2", pasta + "/lp0");
    ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, xml, "T", "NFCe", Decimal(), Decimal(), Decimal());
    Executar("update VENDAS_TERMINAIS set PORTA = 'RAW:termica80' where NOME = 'CAIXA-IMPRESSAO'");
    ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, xml, "T", "NFCe", Decimal(), Decimal(), Decimal());
    const QByteArray enviado = Ler(pasta + "/lp0");
    ASSERT_TRUE(enviado.contains(Danfe::ChaveFormatada(nfce.infNFe.Id.mid(3)).toLatin1()));
    EXPECT_TRUE(esperar(rolo, enviado));   // ESC/POS as sent, not turned into anything else
    EXPECT_EQ(Ler(rolo).size(), enviado.size());

    Executar("delete from VENDAS_TERMINAIS where NOME = 'CAIXA-IMPRESSAO'");
    Terminal("1", "");
    Executar("update VENDAS_TERMINAIS set IMPRESSORA_ZEDODUREPORT = 'a4' where NOME = 'CAIXA-IMPRESSAO'");
    ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, xml, "T", "NFCe", Decimal(), Decimal(), Decimal());
    EXPECT_TRUE(esperar(folha, "%PDF"));

    ASSERT_TRUE(cups.Recusar("a4")) << cups.Erro().toStdString();
    try {
        ImpressaoNFe::ImprimirNFe(*con, 1, kComputador, xml, "T", "NFCe", Decimal(), Decimal(), Decimal());
        FAIL() << "a fila que recusa deu impressão por feita";
    } catch (const ErroImpressora& e) {
        EXPECT_TRUE(e.Mensagem().startsWith("A impressora a4 recusou o documento")) << e.Mensagem().toStdString();
    }
}

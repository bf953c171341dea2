// The HTML viewer on the real embedded browser: a generated report printed to
// PDF on A4 and on the 80 mm roll, outside addresses kept out of the page, and
// the report's PDF queued for WhatsApp from the page's own button.
#include "core/DadosDeTeste.h"
#include "ui/Roteiro.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/reports/visualizador/VisualizadorHtml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

// The browser draws offscreen; as root its sandbox cannot start. Set before
// the application object exists (the test entry asks this first). Its data
// folder goes to a temporary user data folder, not the real one.
bool TestesPrecisamDeTela() {
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("XDG_DATA_HOME", QDir::tempPath().toLocal8Bit() + "/tests_visualizador-dados");
    return true;
}

namespace {
constexpr int kEspera = 60000;  // Chromium's first start on a busy machine

class Visualizador : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        TfrmVisualizadorHtml::AbrirNoSistema() = [this](const QUrl& url) { abertos.append(url); };
    }
    void TearDown() override {
        TfrmVisualizadorHtml::AbrirNoSistema() = {};
        TesteComDados::TearDown();
    }
    QString GerarRelatorio(const QString& titulo) {
        TRelatorioHtml r(titulo, QStringLiteral("Todas as lojas"));
        r.AddColuna(QStringLiteral("Produto"), QStringLiteral("NOME"), TAlinRel::raEsquerda, QString(), false);
        r.AddColuna(QStringLiteral("Total R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        r.ExecutarSQL(QStringLiteral("select 'Arroz 5 kg' as NOME, cast(27.9 as numeric(15,2)) as TOTAL from rdb$database "
                                     "union all select 'Feijao 1 kg', cast(8.45 as numeric(15,2)) from rdb$database"));
        return r.GerarArquivo();
    }
    QString Escrever(const QString& nome, const QByteArray& html) {
        const QString caminho = NaPasta(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
        return caminho;
    }
    // Width and height in points of the first page.
    static QSizeF TamanhoDaPagina(const QByteArray& pdf) {
        static const QRegularExpression caixa(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"));
        const auto m = caixa.match(QString::fromLatin1(pdf));
        return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    }
    QList<QUrl> abertos;
};

TEST_F(Visualizador, RelatorioViraPdfEmA4ENoRoloDe80mm) {
    const QString html = GerarRelatorio(QStringLiteral("Vendas do dia"));
    struct Caso {
        TFormatoPdf formato;
        double largura, alturaMin, alturaMax;  // points
    };
    const Caso casos[] = {
        {TFormatoPdf::fpA4, 595.0, 841.0, 843.0},
        {TFormatoPdf::fp80mm, 226.0, 216.0, 1000.0},  // 80 mm wide, at least 3 in high, one roll piece
    };
    for (const Caso& k : casos) {
        QString pdf, motivo;
        ASSERT_TRUE(TfrmVisualizadorHtml::GerarPdf(html, QStringLiteral("Vendas do dia"), pdf, motivo, k.formato))
            << motivo.toStdString();
        EXPECT_EQ(pdf, QFileInfo(html).absolutePath() + u'/' + QFileInfo(html).completeBaseName() + QStringLiteral(".pdf"));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        const QSizeF pagina = TamanhoDaPagina(bytes);
        EXPECT_NEAR(pagina.width(), k.largura, 1.5) << static_cast<int>(k.formato);
        EXPECT_GE(pagina.height(), k.alturaMin) << static_cast<int>(k.formato);
        EXPECT_LE(pagina.height(), k.alturaMax) << static_cast<int>(k.formato);
    }
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_EQ(TfrmVisualizadorHtml::PastaDeDados(), qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/DEZArerav.WebView2"));
    EXPECT_TRUE(QFileInfo(TfrmVisualizadorHtml::PastaDeDados()).isDir());
}

TEST_F(Visualizador, PdfDeHtmlAusenteDizOMotivo) {
    QString pdf, motivo;
    EXPECT_FALSE(TfrmVisualizadorHtml::GerarPdf(NaPasta(QStringLiteral("nada.html")), QStringLiteral("X"), pdf, motivo));
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_EQ(motivo, QStringLiteral("o HTML nao existe: ") + NaPasta(QStringLiteral("nada.html")));
}

TEST_F(Visualizador, EnderecoDeForaNaoEntraNaPagina) {
    QTcpServer fora;
    ASSERT_TRUE(fora.listen(QHostAddress::LocalHost));
    const QString endereco = QStringLiteral("http://127.0.0.1:%1/").arg(fora.serverPort());
    const QString html = Escrever(QStringLiteral("com links.html"),
                                  QStringLiteral("<html><body><img src=\"%1logo.png\">"
                                                 "<a id=\"fora\" href=\"%1pagina\">fora</a></body></html>")
                                      .arg(endereco)
                                      .toUtf8());
    TfrmVisualizadorHtml frm;
    QSignalSpy carregou(&frm, &TfrmVisualizadorHtml::Carregou);
    frm.Carregar(html, QStringLiteral("Links"), {}, {}, {});
    frm.show();
    ASSERT_TRUE(carregou.wait(kEspera));
    EXPECT_TRUE(carregou.first().first().toBool());
    // The image was refused before the page finished loading.
    EXPECT_FALSE(fora.waitForNewConnection(0));

    frm.Navegador()->page()->runJavaScript(QStringLiteral("document.getElementById('fora').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !abertos.isEmpty(); }, kEspera));
    EXPECT_EQ(abertos, QList<QUrl>{QUrl(endereco + QStringLiteral("pagina"))});
    EXPECT_EQ(frm.Navegador()->url(), QUrl::fromLocalFile(html));  // the space travels as %20
    EXPECT_TRUE(frm.Navegador()->url().toEncoded().contains("com%20links.html"));
    EXPECT_FALSE(fora.waitForNewConnection(0));
}

TEST_F(Visualizador, OutroArquivoLocalNaoEntraEO80mmVaiAoChamador) {
    // Files beside the report that would speak as the page if they were loaded,
    // and a console line that only looks like a message.
    Escrever(QStringLiteral("outro.js"), "window.chrome.webview.postMessage('termica80');");
    Escrever(QStringLiteral("outro.html"), "<script>window.parent.chrome.webview.postMessage('termica80')</script>");
    const QString html = Escrever(QStringLiteral("rel.html"),
                                  "<html><body><iframe src=\"outro.html\"></iframe><script src=\"outro.js\"></script>"
                                  "<script>console.info('arerav-webview:termica80');function imprimir(m){window.chrome.webview.postMessage('termica80');}"
                                  "</script></body></html>");
    int chamadas = 0, respostas = 0;
    TfrmVisualizadorHtml frm;
    QSignalSpy carregou(&frm, &TfrmVisualizadorHtml::Carregou);
    frm.Carregar(html, QString(), [&] { ++chamadas; }, {}, {});
    EXPECT_EQ(frm.windowTitle(), QString::fromUtf8("Visualizar Relatório"));
    frm.show();
    ASSERT_TRUE(carregou.wait(kEspera));
    frm.Navegador()->page()->runJavaScript(QStringLiteral("1"), [&](const QVariant&) { ++respostas; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return respostas > 0; }, kEspera));
    EXPECT_EQ(chamadas, 0);
    // The page's 80 mm button goes to the caller's own printing.
    frm.Navegador()->page()->runJavaScript(QStringLiteral("imprimir('80')"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chamadas > 0; }, kEspera));
    EXPECT_EQ(chamadas, 1);
}

TEST_F(Visualizador, BotoesDeImprimirAbremOPdfNoSistema) {
    const QString html = GerarRelatorio(QStringLiteral("Estoque"));
    const QString base = QFileInfo(html).absolutePath() + u'/' + QFileInfo(html).completeBaseName();
    TfrmVisualizadorHtml frm;
    QSignalSpy carregou(&frm, &TfrmVisualizadorHtml::Carregou);
    frm.Carregar(html, QStringLiteral("Estoque"), {}, {}, {});
    frm.show();
    ASSERT_TRUE(carregou.wait(kEspera));
    struct Caso { const char* botao; QString pdf; double largura; };
    const Caso casos[] = {{"imprimir('80')", base + QStringLiteral("-80mm.pdf"), 227.0},
                          {"imprimir('a4')", base + QStringLiteral(".pdf"), 595.0}};
    for (const Caso& k : casos) {
        abertos.clear();
        frm.Navegador()->page()->runJavaScript(QString::fromLatin1(k.botao));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !abertos.isEmpty(); }, kEspera)) << k.botao;
        EXPECT_EQ(abertos, QList<QUrl>{QUrl::fromLocalFile(k.pdf)}) << k.botao;
        QFile f(k.pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << k.botao;
        EXPECT_NEAR(TamanhoDaPagina(f.readAll()).width(), k.largura, 1.5) << k.botao;
        EXPECT_EQ(frm.windowTitle(), QStringLiteral("Estoque"));
    }
}

TEST_F(Visualizador, BotaoDoWhatsAppPoeOPdfNaFila) {
    const QString html = GerarRelatorio(QStringLiteral("Contas do mes"));
    Roteiro roteiro;
    roteiro.Responde(1, QStringLiteral("48999998888")).Responde(0);  // the number, then Falador's absence
    TfrmVisualizadorHtml frm;
    QSignalSpy carregou(&frm, &TfrmVisualizadorHtml::Carregou);
    QSignalSpy pdf(&frm, &TfrmVisualizadorHtml::PdfConcluido);
    frm.Carregar(html, QStringLiteral("Contas do mes"), {}, QStringLiteral("(48) 99999-8888"), QStringLiteral("Maria"));
    frm.show();
    ASSERT_TRUE(carregou.wait(kEspera));
    // The page's own button, through its message to the window.
    frm.Navegador()->page()->runJavaScript(QStringLiteral("enviarZap()"));
    ASSERT_TRUE(pdf.wait(kEspera));
    const QString arquivo = QFileInfo(html).absolutePath() + u'/' + QFileInfo(html).completeBaseName() + QStringLiteral(".pdf");
    EXPECT_TRUE(pdf.first().at(0).toBool());
    EXPECT_EQ(pdf.first().at(1).toString(), arquivo);
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Contas do mes"));
    ASSERT_GE(roteiro.pedidos.size(), 1);
    EXPECT_EQ(roteiro.pedidos[0].titulo, QStringLiteral("Enviar por WhatsApp"));
    EXPECT_EQ(roteiro.pedidos[0].textoInicial, QStringLiteral("48999998888"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from MENSAGEM_ZAP")).toInt(), 1);
    EXPECT_EQ(Texto(QStringLiteral("select ANEXO from MENSAGEM_ZAP")), arquivo);
    EXPECT_EQ(Texto(QStringLiteral("select MENSAGEM from MENSAGEM_ZAP")), QStringLiteral("Contas do mes"));
    EXPECT_EQ(Texto(QStringLiteral("select ORIGEM from MENSAGEM_ZAP")), QStringLiteral("RELATORIO"));
    EXPECT_EQ(Texto(QStringLiteral("select NOME from MENSAGEM_ZAP")), QStringLiteral("Maria"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == "%PDF");
    EXPECT_EQ(Valor(QStringLiteral("select octet_length(ANEXO_ARQUIVO) from MENSAGEM_ZAP")).toLongLong(), f.size());
}

// "Salvar como" of the page: the save dialog offers a name of the report's
// folder, and each format lands where the user chose (extension added when
// left out); giving up writes nothing. The files stay as artefacts.
TEST_F(Visualizador, SalvarComoGravaCadaFormatoOndeOUsuarioEscolhe) {
    TRelatorioHtml r(QString::fromUtf8("Relação de Aniversariantes"), QStringLiteral("Período 20/12 a 10/01"));
    r.Exportacoes = {TFormatoExportacao::CSV, TFormatoExportacao::Planilha, TFormatoExportacao::XML, TFormatoExportacao::Texto,
                     TFormatoExportacao::PDF};
    r.AddColuna(QStringLiteral("Nome"), QStringLiteral("NOME"), TAlinRel::raEsquerda, QString(), false);
    r.AddColuna(QStringLiteral("Nascimento"), QStringLiteral("NASC"), TAlinRel::raCentro, QStringLiteral("data"), false);
    r.AddColuna(QStringLiteral("Compras R$"), QStringLiteral("TOTAL"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
    r.ExecutarSQL(QString::fromUtf8("select 'JOSÉ DA CONCEIÇÃO' as NOME, date '1990-12-25' as NASC, cast(1250.4 as numeric(15,2)) as TOTAL "
                                    "from rdb$database union all select 'ANA; \"ANINHA\"', date '1985-01-05', 8.6 from rdb$database"));
    const QString html = r.GerarArquivo();
    const QString pasta = QStringLiteral(ARERAV_ARTEFATOS_DIR "/relatorios");
    ASSERT_TRUE(QDir().mkpath(pasta));
    // Leftovers of an earlier run that was killed would read as this run's.
    for (const QString& velho : QDir(pasta).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden))
        QFile::remove(pasta + u'/' + velho);
    struct Pedido { QString titulo, sugestao, filtro; };
    QList<Pedido> pedidos;
    QString resposta;
    struct Restaurar {
        TfrmVisualizadorHtml::TEscolherDestino antes = TfrmVisualizadorHtml::EscolherDestino();
        ~Restaurar() { TfrmVisualizadorHtml::EscolherDestino() = antes; }
    } restaurar;
    TfrmVisualizadorHtml::EscolherDestino() = [&](QWidget*, const QString& t, const QString& s, const QString& f) {
        pedidos.append({t, s, f});
        return resposta;
    };
    TfrmVisualizadorHtml frm;
    QSignalSpy carregou(&frm, &TfrmVisualizadorHtml::Carregou);
    QSignalSpy salvo(&frm, &TfrmVisualizadorHtml::Exportado);
    frm.Carregar(html, QStringLiteral("Aniversariantes"), {}, {}, {});
    frm.show();
    ASSERT_TRUE(carregou.wait(kEspera));
    QString visivel;
    frm.Navegador()->page()->runJavaScript(QStringLiteral("getComputedStyle(document.getElementById('bexp')).display"),
                                           [&](const QVariant& v) { visivel = v.toString(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !visivel.isEmpty(); }, kEspera));
    EXPECT_NE(visivel, QStringLiteral("none")) << "the buttons show inside the viewer";

    struct Caso { const char* codigo; const char* escolhido; const char* gravado; QByteArray inicio; QByteArray contem; };
    const Caso casos[] = {
        {"csv", "aniversariantes", "aniversariantes.csv", "\xEF\xBB\xBFNome;Nascimento;Compras R$\r\n",
         QString::fromUtf8("JOSÉ DA CONCEIÇÃO;25/12/1990;1250,4\r\n\"ANA; \"\"ANINHA\"\"\";05/01/1985;8,6").toUtf8()},
        {"xlsx", "aniversariantes.xlsx", "aniversariantes.xlsx", "PK", {}},
        {"xml", "aniversariantes.xml", "aniversariantes.xml", "<?xml", QString::fromUtf8("coluna=\"Nome\">JOSÉ DA CONCEIÇÃO<").toUtf8()},
        {"rtf", "aniversariantes", "aniversariantes.rtf", "{\\rtf1", "JOS\\u201? DA CONCEI\\u199?\\u195?O"},
        {"pdf", "aniversariantes.pdf", "aniversariantes.pdf", "%PDF", {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        const QString gravado = pasta + u'/' + QString::fromLatin1(k.gravado);
        QFile::remove(gravado);
        resposta = pasta + u'/' + QString::fromLatin1(k.escolhido);
        salvo.clear();
        frm.Navegador()->page()->runJavaScript(QStringLiteral("document.getElementById('exp-%1').click()").arg(QString::fromLatin1(k.codigo)));
        ASSERT_TRUE(salvo.wait(kEspera));
        EXPECT_TRUE(salvo.first().at(0).toBool());
        EXPECT_EQ(salvo.first().at(1).toString(), gravado);
        EXPECT_EQ(frm.windowTitle(), QStringLiteral("Aniversariantes  |  Salvo em ") + gravado);
        QFile f(gravado);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith(k.inicio)) << bytes.left(80).toStdString();
        if (!k.contem.isEmpty()) EXPECT_TRUE(bytes.contains(k.contem)) << bytes.left(400).toStdString();
        ASSERT_FALSE(pedidos.isEmpty());
        const Pedido& p = pedidos.last();
        EXPECT_EQ(QFileInfo(p.sugestao).absolutePath(), QFileInfo(html).absolutePath());
        EXPECT_TRUE(QFileInfo(p.sugestao).fileName().startsWith(QStringLiteral("Aniversariantes2"))) << p.sugestao.toStdString();
        EXPECT_TRUE(p.sugestao.endsWith(u'.' + QString::fromLatin1(k.codigo))) << p.sugestao.toStdString();
        EXPECT_TRUE(p.filtro.contains(QStringLiteral("*.") + QString::fromLatin1(k.codigo))) << p.filtro.toStdString();
    }
    EXPECT_EQ(pedidos.size(), 5);

    // Giving up in the dialog writes nothing and leaves the title alone.
    resposta.clear();
    const QString semNome = pasta + QStringLiteral("/desistiu.csv");
    QFile::remove(semNome);
    frm.Navegador()->page()->runJavaScript(QStringLiteral("exportar('csv')"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pedidos.size() == 6; }, kEspera));
    QTest::qWait(200);
    EXPECT_EQ(salvo.size(), 1);
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Aniversariantes  |  Salvo em ") + pasta + QStringLiteral("/aniversariantes.pdf"));
    EXPECT_FALSE(QFileInfo::exists(semNome));

    // No format leaves its temporary file beside the one it saved.
    const auto temporarios = [&] {
        return QDir(pasta).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
    };
    EXPECT_TRUE(temporarios().isEmpty()) << temporarios().join(u' ').toStdString();

    // A PDF that cannot take its place (a folder holds the name) is reported
    // as not saved, with what was there untouched and no half file left.
    const QString ocupado = pasta + QStringLiteral("/ocupado.pdf");
    QDir(ocupado).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(ocupado + QStringLiteral("/dentro")));
    resposta = ocupado;
    salvo.clear();
    frm.Navegador()->page()->runJavaScript(QStringLiteral("exportar('pdf')"));
    ASSERT_TRUE(salvo.wait(kEspera));
    EXPECT_FALSE(salvo.first().at(0).toBool());
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Aniversariantes"));
    EXPECT_TRUE(QFileInfo(ocupado).isDir());
    EXPECT_TRUE(QFileInfo::exists(ocupado + QStringLiteral("/dentro")));
    EXPECT_TRUE(temporarios().isEmpty()) << temporarios().join(u' ').toStdString();
    QDir(ocupado).removeRecursively();
}

TEST(VisualizadorRegras, PaginaDoRoloEEnderecosPermitidos) {
    EXPECT_NEAR(VisualizadorHtml::PaginaTermica80Pol(0).height(), 1200 / 96.0 + 0.6, 1e-9);
    EXPECT_NEAR(VisualizadorHtml::PaginaTermica80Pol(10).height(), 3.0, 1e-9);
    EXPECT_NEAR(VisualizadorHtml::PaginaTermica80Pol(960).width(), 80 / 25.4, 1e-9);
    const QUrl arquivo = QUrl::fromLocalFile(QStringLiteral("/tmp/rel/Vendas 1.html"));
    struct Caso { QUrl url; bool permitido; };
    const Caso casos[] = {
        {QUrl::fromLocalFile(QStringLiteral("/tmp/rel/Vendas 1.html")), true},
        {QUrl(QStringLiteral("file:///tmp/rel/Vendas%201.html#total")), true},
        {QUrl(QStringLiteral("data:image/png;base64,AAAA")), true},
        {QUrl::fromLocalFile(QStringLiteral("/etc/passwd")), false},
        {QUrl(QStringLiteral("https://example.com/")), false},
        {QUrl(QStringLiteral("javascript:alert(1)")), false},
    };
    for (const Caso& k : casos) EXPECT_EQ(VisualizadorHtml::EnderecoPermitido(k.url, arquivo), k.permitido) << k.url.toString().toStdString();
}

TEST(VisualizadorRegras, InstaladorPoeOVisualizadorNoGancho) {
    GanchosRelatorio().Exibir = {};
    InstalarVisualizadorHtml();
    EXPECT_TRUE(static_cast<bool>(GanchosRelatorio().Exibir));
    GanchosRelatorio() = {};
}
}  // namespace

// "Imprimir 80mm" goes without a dialog to this computer's receipt printer:
// raw ESC/POS to its device file, then to its TCP port on loopback; a port
// where nobody answers warns that the printer is unavailable.
TEST_F(Visualizador, Imprimir80mmVaiSemDialogoParaATermicaDoComputador) {
    const QString termica = NaPasta("termica.bin");
    QFile(termica).open(QIODevice::WriteOnly);
    Sql("insert into VENDAS_TERMINAIS (NOME, PORTA) values ('CAIXA-01', '" + termica + "')");
    const QString html = GerarRelatorio(QStringLiteral("Estoque"));
    auto novaPorta = [this](const QString& porta) {
        Sql("update VENDAS_TERMINAIS set PORTA = '" + porta + "' where NOME = 'CAIXA-01'");
        if (dados->Conexao.Transacao().Ativa()) dados->Conexao.Transacao().Commit();
    };
    TfrmVisualizadorHtml frm;
    QSignalSpy carregou(&frm, &TfrmVisualizadorHtml::Carregou);
    frm.Carregar(html, QStringLiteral("Estoque"), {}, {}, {});
    frm.show();
    ASSERT_TRUE(carregou.wait(kEspera));

    frm.Navegador()->page()->runJavaScript(QStringLiteral("imprimir('80')"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frm.windowTitle().contains("Enviado para"); }, kEspera)) << frm.windowTitle().toStdString();
    EXPECT_EQ(frm.windowTitle(), "Estoque  |  Enviado para " + termica);
    QFile f(termica);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1B\x40", 2)));
    EXPECT_TRUE(bytes.contains(QByteArray("\x1D\x76\x30", 3)));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1D\x56\x42\x00", 4)));
    EXPECT_TRUE(abertos.isEmpty()) << "nenhum PDF aberto: foi sem dialogo";

    QTcpServer impressora;
    ASSERT_TRUE(impressora.listen(QHostAddress::LocalHost));
    QByteArray recebido;
    QObject::connect(&impressora, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = impressora.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [&, s] { recebido += s->readAll(); });
    });
    novaPorta(QStringLiteral("127.0.0.1:%1").arg(impressora.serverPort()));
    frm.Navegador()->page()->runJavaScript(QStringLiteral("imprimir('80')"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recebido.endsWith(QByteArray("\x1D\x56\x42\x00", 4)); }, kEspera));
    EXPECT_TRUE(recebido.startsWith(QByteArray("\x1B\x40", 2)));

    // Nobody on the port: the warning names the printer, the title is restored.
    const quint16 porta = impressora.serverPort();
    impressora.close();
    novaPorta(QStringLiteral("127.0.0.1:%1").arg(porta));
    Roteiro roteiro;
    frm.Navegador()->page()->runJavaScript(QStringLiteral("imprimir('80')"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !roteiro.pedidos.isEmpty(); }, kEspera));
    EXPECT_EQ(roteiro.pedidos[0].titulo, "Atenção");
    EXPECT_TRUE(roteiro.pedidos[0].mensagem.startsWith(QStringLiteral("Impressora \"127.0.0.1:%1\" indisponível").arg(porta)));
    EXPECT_EQ(frm.windowTitle(), "Estoque");
}

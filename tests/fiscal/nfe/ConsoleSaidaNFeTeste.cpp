// The console's hand-outs of a stored note and its copy: Duplicar, the XML
// saved from the list's pop-up menu and the WhatsApp queue.
#include "fiscal/nfe/LojaEmissoraNFe.h"

#include "fiscal/nfe/ListaNFe.h"
#include "fiscal/nfe/SaidaNFe.h"
#include "fiscal/nfe/FechamentoMesNFe.h"
#include "fiscal/nfe/RemessaContador.h"
#include "fiscal/nfe/telas/FrmFechamentoMesNFe.h"
#include "ui/reports/RelatorioFr3.h"
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QProcess>
#include "platform/fiscal/Danfe.h"
#include "fiscal/nfe/telas/FrmConsNFe.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/fiscal/ProcNFe.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
class ConsoleSaidaNFe : public LojaEmissora {
protected:
    std::unique_ptr<TfrmConsNFe> Console(int cartao) {
        auto c = std::make_unique<TfrmConsNFe>(*dados);
        c->PastaCertificados = pasta.path();
        c->ArquivoCAs = sim->ArquivoCA();
        c->PastaEsquemas = NotasDeTeste::PastaEsquemas();
        c->AbrirEditor = [this](int nota) { abertas << nota; };
        c->AbrirPasta = [this](const QString& p) { pastasAbertas << p; };
        c->resize(1366, 700);
        c->show();
        c->EscolherCartao(cartao);
        return c;
    }
    QList<int> abertas;
    QStringList pastasAbertas;
};
}  // namespace

// The copy keeps the customer, the order, the totals and every item, gets a
// new number and today's dates, and nothing of the document nor the sale
// link: cancelling the copy must not stamp the original sale.
TEST_F(ConsoleSaidaNFe, DuplicarCopiaItensSemVendaNemDocumento) {
    ASSERT_EQ(Transmitir(), "2");
    Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, DATA_EMISSAO, SITUACAO) values (50, 1, CURRENT_DATE, 'F')");
    Sql("update NFE_MASTER set FKVENDA = 50, FLAG = 'S', NPEDIDO = 'PED-9', DATA_EMISSAO = CURRENT_DATE - 3 where CODIGO = 900");
    auto c = Console(1);
    ASSERT_EQ(c->CodigoAtual(), 900);
    c->btDuplicar->Click();
    ASSERT_EQ(abertas.size(), 1) << dialogos.join('\n').toStdString();
    const int nova = abertas.first();
    const QString copia = QStringLiteral(" from NFE_MASTER where CODIGO = %1").arg(nova);
    EXPECT_EQ(Texto("select SITUACAO || '|' || ID_CLIENTE || '|' || NPEDIDO || '|' || TOTAL" + copia),
              Texto("select '1|' || ID_CLIENTE || '|' || NPEDIDO || '|' || TOTAL from NFE_MASTER where CODIGO = 900"));
    EXPECT_EQ(Texto("select coalesce(FKVENDA, 0) || '|' || coalesce(FLAG, '-') || '|' || coalesce(CHAVE, '-') || '|' || "
                    "coalesce(PROTOCOLO, '-') || '|' || iif(XML is null, '-', 'xml')" + copia),
              "0|-|-|-|-");
    EXPECT_EQ(Texto("select iif(DATA_EMISSAO = CURRENT_DATE and DATA_SAIDA = CURRENT_DATE, 'hoje', 'outra')" + copia), "hoje");
    EXPECT_NE(Texto("select NUMERO" + copia), "7");
    EXPECT_EQ(Texto(QStringLiteral("select list(ID_PRODUTO || ':' || QTD || ':' || TOTAL, ';') from (select ID_PRODUTO, QTD, TOTAL "
                                   "from NFE_DETALHE where FKNFE = %1 order by ITEM)").arg(nova)),
              Texto("select list(ID_PRODUTO || ':' || QTD || ':' || TOTAL, ';') from (select ID_PRODUTO, QTD, TOTAL from "
                    "NFE_DETALHE where FKNFE = 900 order by ITEM)"));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_DETALHE where FKNFE = %1").arg(nova)), "2");
}

// "Salvar XML...": the name offered, ".xml" appended to another extension,
// the stored nfeProc written as it is; a note without XML is refused.
TEST_F(ConsoleSaidaNFe, SalvarXmlDaLista) {
    EXPECT_EQ(SaidaNFe::NomeSugeridoDoXml("123", 7, " 1 "), "NFe-7-serie-1.xml");
    // Only a key of 44 digits whose check digit holds names the file.
    const QString chave = QString(43, '3') + '6';
    EXPECT_EQ(SaidaNFe::NomeSugeridoDoXml(chave, 7, "1"), chave + "-nfe.xml");
    EXPECT_EQ(SaidaNFe::NomeSugeridoDoXml(QString(44, '3'), 7, "1"), "NFe-7-serie-1.xml");
    EXPECT_EQ(SaidaNFe::ComExtensaoXml("/tmp/nota.txt"), "/tmp/nota.txt.xml");
    EXPECT_EQ(SaidaNFe::ComExtensaoXml("/tmp/nota.XML"), "/tmp/nota.XML");

    auto aberta = Console(0);
    QString sugerido;
    aberta->EscolherArquivoXml = [&](const QString&, const QString& s) {
        sugerido = s;
        return pasta.filePath("aberta");
    };
    aberta->SalvarXml();
    EXPECT_EQ(sugerido, "NFe-7-serie-1.xml");
    EXPECT_TRUE(dialogos.last().startsWith("Falha | Esta nota não possui XML gravado")) << dialogos.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(pasta.filePath("aberta.xml")));

    ASSERT_EQ(Transmitir(), "2");
    auto c = Console(1);
    QString titulo;
    c->EscolherArquivoXml = [&](const QString& t, const QString& s) {
        titulo = t;
        sugerido = s;
        return pasta.filePath("nota.txt");
    };
    respostas = {QStringLiteral("Sim")};
    c->SalvarXml();
    EXPECT_EQ(titulo, "Salvar XML da NFe número 7");
    EXPECT_EQ(sugerido, Texto("select CHAVE from NFE_MASTER where CODIGO = 900") + "-nfe.xml");
    QFile f(pasta.filePath("nota.txt.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogos.join('\n').toStdString();
    EXPECT_EQ(f.readAll(), Texto("select XML from NFE_MASTER where CODIGO = 900").toUtf8());
    EXPECT_EQ(pastasAbertas, QStringList{QDir(pasta.path()).absolutePath()});
}

// WhatsApp: the DANFE and the XML written under the program's PDF folder;
// the note is marked only when the message was queued for Falador.
TEST_F(ConsoleSaidaNFe, WhatsAppGravaOsArquivosEMarcaSoQuandoEnfileira) {
    ASSERT_EQ(Transmitir(), "2");
    const SaidaNFe::TArquivosWhatsApp a = SaidaNFe::PrepararWhatsApp(*dados, 900);
    EXPECT_EQ(QFileInfo(a.pdf).fileName(), "NFe Numero 7 Serie 1.pdf");
    EXPECT_EQ(QFileInfo(a.pdf).absolutePath(), QDir(PastaDoPrograma::Arquivo("PDF")).absolutePath());
    EXPECT_GT(QFile(a.pdf).size(), 1000);
    QFile x(a.xml);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ProcNFe::EhProc(x.readAll()));

    auto c = Console(1);
    const struct {
        const char* numero;
        const char* marca;
    } casos[] = {{"123", "0"}, {"11987654321", "1"}};
    for (const auto& caso : casos) {
        textos = {QString::fromLatin1(caso.numero)};
        c->WhatsApp();
        EXPECT_EQ(Texto("select coalesce(ENVIO_WHATS_STATUS, 0) from NFE_MASTER where CODIGO = 900"), caso.marca)
            << caso.numero << "\n" << dialogos.join('\n').toStdString();
    }
    EXPECT_EQ(Texto("select PATH_PDF_WHATS from NFE_MASTER where CODIGO = 900"), a.pdf);
    EXPECT_EQ(Texto("select count(*) from MENSAGEM_ZAP"), "1");
}

// The period presets, 31 January included (the next 30 days end on the last
// day of February).
TEST(PeriodosNFe, DatasDeCadaEscolha) {
    const QDate hoje(2026, 1, 31);   // a Saturday
    const std::pair<QDate, QDate> esperado[] = {
        {hoje, hoje},
        {QDate(2021, 1, 31), QDate(2031, 1, 31)},
        {hoje, QDate(2026, 2, 28)},
        {QDate(2025, 12, 31), hoje},
        {QDate(2026, 1, 26), hoje},
        {QDate(2026, 1, 1), hoje},
        {QDate(2026, 1, 1), hoje},
    };
    ASSERT_EQ(kPeriodosNFe.size(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(DatasDoPeriodoNFe(i, hoje), esperado[i]) << kPeriodosNFe[i].toStdString();
}

// Through the console: "Hoje" leaves out the note of three days ago and
// "Últimos 30 dias" lists it; on the local copy nothing is created, copied,
// voided or packed.
TEST_F(ConsoleSaidaNFe, PeriodoDaListaECopiaLocalSemCriarNada) {
    Sql("update NFE_MASTER set DATA_EMISSAO = CURRENT_DATE - 3 where CODIGO = 900");
    auto c = Console(0);
    QApplication::processEvents();
    for (QWidget* w : std::initializer_list<QWidget*>{c->btAtualizar, c->btFecharMes, c->edFim})
        EXPECT_LE(w->mapTo(c.get(), QPoint(w->width(), w->height())).x(), 1366) << w->objectName().toStdString();
    c->EscolherPeriodo(kPeriodosNFe.indexOf(QStringLiteral("Hoje")));
    EXPECT_EQ(c->Modelo()->rowCount(), 0);
    EXPECT_EQ(c->btCartao[0]->Caption(), "ABERTA  0");
    c->EscolherPeriodo(kPeriodosNFe.indexOf(QStringLiteral("Últimos 30 dias")));
    EXPECT_EQ(c->Modelo()->rowCount(), 1);
    EXPECT_EQ(c->edFim->date(), Relogio::Agora().date());
    for (TBotaoBS* b : {c->btNovo, c->btDuplicar, c->btInutilizar, c->btFecharMes}) EXPECT_TRUE(b->isEnabled());

    dados->ParametrosDoServidor = QStringLiteral("Server=outro");
    c->EscolherCartao(0);
    for (TBotaoBS* b : {c->btNovo, c->btDuplicar, c->btInutilizar, c->btFecharMes}) EXPECT_FALSE(b->isEnabled());
    QTest::keyClick(c.get(), Qt::Key_F2);
    dados->ParametrosDoServidor.clear();
    EXPECT_TRUE(abertas.isEmpty()) << "F2 desligado na copia local";
}

// F12's card: the accountant's e-mail comes from the company; "Gerar arquivo"
// writes each note's DANFE to the PDF folder and the package (the note's XML
// and the list, drawn under the "RelNFE.fr3" layout); only then e-mail and
// WhatsApp are offered, and WhatsApp queues the package for Falador and keeps
// the number chosen as the accountant's. Without the layout the list is left out.
TEST_F(ConsoleSaidaNFe, FechamentoDoMesPeloCartaoAteOWhatsApp) {
    ASSERT_EQ(Transmitir(), "2");
    Sql(QStringLiteral("update VENDAS_PARAMETROS set PATHENVIADA_NFE = '%1', PATHPDF = '%2' where EMPRESA = 1")
            .arg(pasta.filePath("nfe"), pasta.filePath("danfes")));
    Sql("update EMPRESA set EMAIL_CONTADOR = 'contador@escritorio.test', FONE_CONTADOR = null where CODIGO = 1");
    RegistrarLayout(QLatin1String(FechamentoMesNFe::kLayoutRelNFe), [] { return TDefinicaoLayout{}; });
    auto c = Console(1);
    QString email, status;
    bool ofereciaAntes = true, ofereceDepois = false;
    c->AoAbrirFechamentoMes = [&](TfrmFechamentoMesNFe& f) {
        email = f.edEmail->text();
        ofereciaAntes = f.btEmail->isEnabled() || f.btWhatsApp->isEnabled();
        EXPECT_TRUE(f.Gerar()) << dialogos.join('\n').toStdString();
        ofereceDepois = f.btEmail->isEnabled() && f.btWhatsApp->isEnabled();
        textos = {QStringLiteral("11987654321")};
        f.EnviarPeloWhatsApp();
        status = f.lblStatus->text();
        QTimer::singleShot(0, &f, &QDialog::reject);
    };
    QTest::keyClick(c.get(), Qt::Key_F12);
    RemoverLayout(QLatin1String(FechamentoMesNFe::kLayoutRelNFe));
    EXPECT_EQ(email, "contador@escritorio.test");
    EXPECT_FALSE(ofereciaAntes) << "sem pacote nao ha o que mandar";
    EXPECT_TRUE(ofereceDepois);
    const QString pacote = c->UltimoPacote();
    EXPECT_EQ(XmlsNoPacote(pacote), 1);
    const QString chave = Texto("select CHAVE from NFE_MASTER where CODIGO = 900");
    EXPECT_TRUE(QFile::exists(QDir(pasta.filePath("danfes")).filePath(chave + "-nfe.pdf")));
    EXPECT_TRUE(QFile::exists(FechamentoMesNFe::Caminhos(*dados, Relogio::Agora().date(), pasta.filePath("nfe")).relatorio));
    EXPECT_EQ(status, "Fechamento na fila do Falador para 11987654321.");
    EXPECT_EQ(Texto("select count(*) from MENSAGEM_ZAP"), "1");
    EXPECT_EQ(Texto("select FONE_CONTADOR || '|' || EMAIL_CONTADOR from EMPRESA where CODIGO = 1"),
              "11987654321|contador@escritorio.test");

    const QDate hoje = Relogio::Agora().date();
    QFile::remove(FechamentoMesNFe::Caminhos(*dados, hoje, pasta.filePath("nfe")).relatorio);
    const TFechamentoMesNFe semLayout =
        FechamentoMesNFe::Gerar(*dados, QDate(hoje.year(), hoje.month(), 1), hoje, pasta.filePath("nfe"));
    EXPECT_EQ(semLayout.arquivos.size(), 1) << semLayout.arquivos.join(", ").toStdString();
    EXPECT_FALSE(QFile::exists(semLayout.relatorio));
}

// A note whose stored XML cannot be read still leaves the month packed: its
// DANFE failure is counted, the others go in.
TEST_F(ConsoleSaidaNFe, DanfeQueFalhaNaoParaOFechamento) {
    ASSERT_EQ(Transmitir(), "2");
    NovaNota(901, 8);
    Sql("update NFE_MASTER set SITUACAO = '2', CHAVE = '35261211222333000181550010000000081123456789', XML = '<nfeProc>quebrado' "
        "where CODIGO = 901");
    const QDate hoje = Relogio::Agora().date();
    const TFechamentoMesNFe r = FechamentoMesNFe::Gerar(*dados, QDate(hoje.year(), hoje.month(), 1), hoje, pasta.filePath("nfe"));
    EXPECT_EQ(r.danfeFalhas, 1);
    EXPECT_FALSE(r.danfeErro.isEmpty());
    EXPECT_EQ(XmlsNoPacote(r.pacote), 2) << "o XML guardado vai mesmo sem o DANFE";
}

// F7's choice: "Simplificado" writes the authorised note's reduced DANFE in
// the prints' folder (PATHPDF) before it goes to the printer (none here: the
// refusal is told in Portuguese); "Fechar" prints nothing.
TEST_F(ConsoleSaidaNFe, ImprimirEscolheNormalOuSimplificado) {
    ASSERT_EQ(Transmitir(), "2");
    Sql(QStringLiteral("update VENDAS_PARAMETROS set PATHPDF = '%1' where EMPRESA = 1").arg(pasta.filePath("impressos")));
    auto c = Console(1);
    const QString chave = Texto("select CHAVE from NFE_MASTER where CODIGO = 900");
    const QString simplificado = QDir(pasta.filePath("impressos")).filePath(chave + "-simplificado.pdf");
    respostas = QStringList{QStringLiteral("Fechar")};
    dialogos.clear();
    pedidos.clear();
    QTest::keyClick(c.get(), Qt::Key_F7);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos.back().botoes, QStringList({"Normal", "Simplificado", "Fechar"}));
    EXPECT_FALSE(QFile::exists(simplificado));
    respostas = QStringList{QStringLiteral("Simplificado")};
    dialogos.clear();
    QTest::keyClick(c.get(), Qt::Key_F7);
    EXPECT_TRUE(QFile::exists(simplificado));
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {simplificado, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(lido.contains(QStringLiteral("DANFE SIMPLIFICADO"))) << lido.toStdString();
    EXPECT_TRUE(lido.contains(Danfe::ChaveFormatada(chave))) << lido.toStdString();
    EXPECT_TRUE(c->btImprimir->isEnabled()) << "o botao volta depois da impressao";
}

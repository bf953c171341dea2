// The remittance and return windows driven by their keys: F2 writes the
// batch's file and tells where, F7 marks it processed; F2 of the return
// window reads the bank's file and shows the summary.
#include "boletos/emissao/EmissaoBoleto.h"
#include "boletos/telas/FrmBoletosCnab.h"
#include "boletos/telas/FrmCBRconfig.h"
#include "boletos/telas/FrmVisualizarBoletos.h"
#include "core/data/ServicosDesktop.h"
#include "boletos/telas/FrmGerenciadorConsulta.h"
#include "ui/grid/Grade.h"
#include "boletos/BoletosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "ui/kit/Botao.h"
#include "ui/kit/PaginasPdf.h"
#include "sim/banco/RetornoDoBanco.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Fixture for the windows. Dialogs are answered by code and kept in a list, so a test can press a
// key and then read the message the user would have seen.
class TelasBoletos : public LojaDoBoleto {
protected:
    void SetUp() override {
        LojaDoBoleto::SetUp();
        // The presenter replaces the real dialogs for the whole process, so no window waits for a
        // click. It captures this fixture, which is why TearDown has to take it out again.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            pedidos << p;
            // Answers with the dialog's default button; a negative default becomes 0, the first
            // one.
            return TRespostaDialogo{std::max(0, p.padrao), {}};  // "Sim" for questions
        });
    }
    void TearDown() override {
        // Removed before the base is torn down, since the function holds a pointer to this
        // fixture.
        DefinirApresentadorDialogo({});
        LojaDoBoleto::TearDown();
    }
    // Requests in the order they were shown. last() is the newest, and a list that did not grow
    // means no dialog appeared.
    QList<TPedidoDialogo> pedidos;
};

// One title goes the whole way: slip issued, sent in a batch, batch marked as processed, then paid
// through a bank file read by the return window.
TEST_F(TelasBoletos, RemessaPelaTeclaERetornoQueQuita) {
    Sql(SqlTituloBoleto(10, 1, "80.00"));
    // Takes the slip number away again, so that EmitirBoletos has to give the title one, as it
    // would for a title without a slip.
    Sql(QStringLiteral("update CRECEBER set NBOLETO = null, TIPO = 'D' where CODIGO = 10"));
    EmitirBoletos(*dados, {10}, NaPasta(QStringLiteral("pdf")));
    TfrmREMESSAmanutencao remessa(*dados);
    remessa.show();
    // The footer's keys are on the screen, inside the window.
    QWidget* rodape = remessa.btnNovo->parentWidget();
    EXPECT_GE(rodape->height(), remessa.btnNovo->height());
    EXPECT_LE(rodape->geometry().bottom(), remessa.height());
    // There is no batch yet, so there is nothing to mark as processed.
    EXPECT_FALSE(remessa.btnProcessada->isEnabled());
    QTest::keyClick(&remessa, Qt::Key_F2);
    ASSERT_FALSE(pedidos.isEmpty());
    EXPECT_EQ(pedidos.last().titulo, QStringLiteral("Remessa"));
    EXPECT_TRUE(pedidos.last().mensagem.startsWith(QStringLiteral("Arquivo de Remessa Gerado com Sucesso!\r\n") + Envia()))
        << pedidos.last().mensagem.toStdString();
    EXPECT_TRUE(remessa.Lista->toPlainText().contains(Envia()));
    EXPECT_TRUE(remessa.btnProcessada->isEnabled());
    QTest::keyClick(&remessa, Qt::Key_F7);
    // The question is answered by the presenter with its default button, and the button going grey
    // again shows that the batch was marked.
    EXPECT_EQ(pedidos.last().mensagem, QStringLiteral("Deseja realmente marcar esta Remessa como Processada pelo Banco ?"));
    EXPECT_FALSE(remessa.btnProcessada->isEnabled());
    // Nothing left to send: the batch is not kept.
    QTest::keyClick(&remessa, Qt::Key_F2);
    EXPECT_EQ(pedidos.last().mensagem, QStringLiteral("Não foram encontrados Titulos em condição para envio para remessa!"));
    // The second F2 found no titles, so the count stays at the one batch made before.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CBR_REMESSA where CANCELADA = 'N'")), QStringLiteral("1"));

    // The number was given at issue, so it is read from the title and copied into the bank's row;
    // the return window finds the title by it.
    const QString numero = Texto(QStringLiteral("select NBOLETO from CRECEBER where CODIGO = 10"));
    banco_simulado::TOcorrenciaDoBanco pago;
    pago.NossoNumero = numero;
    pago.NumeroDocumento = numero;
    pago.ValorDocumento = *Decimal::Ler(QStringLiteral("80.00"));
    pago.ValorPago = pago.ValorDocumento;
    pago.DataOcorrencia = QDate(2026, 5, 9);
    QFile f(QDir(Recebe()).filePath(QStringLiteral("PAGOS.RET")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A 400-column file of bank 237, whose layout in this format is read.
    f.write(banco_simulado::EscreverRetorno(boleto::TLayoutCnab::Cnab400, 237, 3, QDate(2026, 5, 9), {pago}));
    // Closed by hand because the return window opens the file within this same scope, and the
    // buffered bytes have to be on disk by then.
    f.close();
    TfrmRETORNOmanutencao retorno(*dados);
    retorno.show();
    QTest::keyClick(&retorno, Qt::Key_F2);
    EXPECT_EQ(pedidos.last().titulo, QStringLiteral("Retorno do boleto"));
    EXPECT_EQ(pedidos.last().mensagem, QString::fromUtf8("1 título(s) no retorno, 1 baixado(s)."));
    EXPECT_TRUE(retorno.Lista->toPlainText().contains(QStringLiteral("PAGOS.RET")));
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from CRECEBER where CODIGO = 10")), QStringLiteral("T"));
    // A key with Ctrl does nothing.
    const int antes = pedidos.size();
    QTest::keyClick(&retorno, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(pedidos.size(), antes);
}
// The window's filters are changed one after another and the rows compared after each step,
// without pressing a search button: every change has to refresh the list by itself.
TEST_F(TelasBoletos, BoletosEmitidosFiltraAbreECopia) {
    Sql(SqlTituloBoleto(10, 1, "80.00"));
    // The fourth argument puts title 11 under another customer, EMPRESA CLIENTE SA, so that a
    // search by name can tell the two slips apart.
    Sql(SqlTituloBoleto(11, 2, "90.00", 51));
    Sql(QStringLiteral("update CRECEBER set NBOLETO = null, TIPO = 'D' where CODIGO in (10, 11)"));
    const QList<TBoletoEmitido> e = EmitirBoletos(*dados, {10, 11}, NaPasta(QStringLiteral("pdf")));
    ASSERT_EQ(e.size(), 2);
    // A kept row of a boleto registered online, processed long ago.
    Sql(QStringLiteral("insert into BOLETO_GERENCIADOR (CODIGO, NUMERO_DOCUMENTO, SACADO_NOME_SACADO, DATA_PROCESSAMENTO, STATUS, "
                       "FK_CRECEBER, PATH_PDF_BOLETO, RETORNO_WEB_SERVICE) values (900, '77', 'Silva Antiga', '2026-01-05', "
                       "'REGISTRADO', 12, 'https://banco.exemplo/pdf/1', '{\"id\":\"pay_1\"}')"));
    TfrmGERENCIADORconsulta tela(*dados);
    tela.show();
    EXPECT_EQ(tela.Linhas().size(), 2);  // the last 30 days
    EXPECT_EQ(tela.Linhas()[0].Origem, QStringLiteral("Contas a Receber"));
    // Typed in lower case, shown in capitals, and still matching the customer's name.
    QTest::keyClicks(tela.edtPesquisa, QStringLiteral("empresa"));
    EXPECT_EQ(tela.edtPesquisa->text(), QStringLiteral("EMPRESA"));
    ASSERT_EQ(tela.Linhas().size(), 1);
    EXPECT_EQ(tela.Linhas()[0].Sacado, QStringLiteral("EMPRESA CLIENTE SA"));
    tela.edtPesquisa->clear();
    // With both ends on 5 January the period is a single day, and it still includes the old row.
    tela.edtDe->setDate(QDate(2026, 1, 5));
    tela.edtAte->setDate(QDate(2026, 1, 5));
    ASSERT_EQ(tela.Linhas().size(), 1);
    // The bank's answer belongs to the selected row and appears without a click, so the first row
    // is selected when the list is filled.
    EXPECT_EQ(tela.memRetorno->toPlainText(), QStringLiteral("{\"id\":\"pay_1\"}"));
    // The old row has the status REGISTRADO, so this choice leaves the list empty. With no row
    // there is no PDF to open and the button is hidden.
    tela.cbStatus->setCurrentIndex(2);  // without status
    EXPECT_TRUE(tela.Linhas().isEmpty());
    EXPECT_FALSE(tela.btnPdf->isVisible());
    tela.cbStatus->setCurrentIndex(0);
    tela.edtDe->setDate(QDate(2026, 4, 1));
    tela.edtAte->setDate(QDate(2026, 4, 30));
    // The rows are indexed below, so a different count has to stop the test here.
    ASSERT_EQ(tela.Linhas().size(), 2);
    tela.CopiarLinha();
    EXPECT_EQ(QApplication::clipboard()->text(), tela.Linhas()[0].Linha);
    EXPECT_EQ(pedidos.last().mensagem, QString::fromUtf8("Linha digitável copiada para a área de transferência."));
    // The selected first row is the slip issued second, so its file is e[1]. Deleting it makes the
    // opening fail with a message that names the path.
    QFile::remove(e[1].Pdf);
    tela.AbrirPdf();
    EXPECT_EQ(pedidos.last().mensagem, QString::fromUtf8("O arquivo PDF não foi encontrado:\r\n") + e[1].Pdf);
}

// Tests the decision alone; nothing is opened. Spaces count as no PDF, an https address is a link,
// and http and file addresses are reported as not found. A local path depends on whether the file
// exists.
TEST(BoletosEmitidos, ComoOPdfAbre) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("b.pdf"));
    QFile f(arquivo);
    // The file has to exist for the "Arquivo" case; a bare header is enough because its content
    // plays no part in the choice.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    f.close();
    struct {
        QString pdf;
        TAberturaPdf::TTipo tipo;
    } casos[] = {{QStringLiteral("  "), TAberturaPdf::SemPdf},
                 {QStringLiteral("https://banco.exemplo/b/1"), TAberturaPdf::Link},
                 {QStringLiteral("http://banco.exemplo/b/1"), TAberturaPdf::NaoEncontrado},
                 {QStringLiteral("file:///etc/passwd"), TAberturaPdf::NaoEncontrado},
                 {arquivo, TAberturaPdf::Arquivo},
                 {pasta.filePath(QStringLiteral("nao.pdf")), TAberturaPdf::NaoEncontrado}};
    for (const auto& c : casos) EXPECT_EQ(ComoAbrirPdf(c.pdf).Tipo, c.tipo) << c.pdf.toStdString();
}

// The configuration window in its three pages, within 1366x768: the printed
// layout, the scope and the certificate with its key chosen there are saved.
TEST_F(TelasBoletos, ConfiguracaoEmTresPaginasComLayoutECertificado) {
    const QString crt = NaPasta(QStringLiteral("api.crt")), key = NaPasta(QStringLiteral("api.key"));
    // The two files hold plain words instead of a real certificate and key, and saving accepts
    // their paths.
    GravarTexto(crt, QStringLiteral("crt"));
    GravarTexto(key, QStringLiteral("key"));
    TfrmCBRconfig janela(*dados);
    janela.show();
    EXPECT_LE(janela.frameGeometry().width(), 1366);
    EXPECT_LE(janela.frameGeometry().height(), 768);
    // The pages are reached by index below, so a missing one has to stop the test.
    ASSERT_EQ(janela.abas->count(), 3);
    EXPECT_EQ(janela.abas->tabText(0), QString::fromUtf8("&Cobrança"));
    EXPECT_EQ(janela.abas->tabText(1), QStringLiteral("&Registro online"));
    EXPECT_EQ(janela.abas->tabText(2), QStringLiteral("&PIX e encargos"));
    // Each field on its page: the online ones are not on the first.
    EXPECT_TRUE(janela.abas->widget(1)->isAncestorOf(janela.edArqCrt));
    EXPECT_TRUE(janela.abas->widget(2)->isAncestorOf(janela.cbLayout));
    EXPECT_TRUE(janela.abas->widget(2)->isAncestorOf(janela.ckPix));
    ASSERT_EQ(janela.cbLayout->count(), 11);
    EXPECT_EQ(janela.cbLayout->itemText(7), QString::fromUtf8("Térmica 80mm"));
    // The last of the 11 layouts. The index itself is what gets saved, so "10" is expected in
    // LAYOUT_IMPRESSAO, and changing the order of the list would change the meaning of stored
    // values.
    janela.cbLayout->setCurrentIndex(10);
    janela.edScope->setText(QStringLiteral("cobranca.boletos"));
    janela.edArqCrt->setText(crt);
    janela.edArqKey->setText(key);
    janela.ckPix->setChecked(true);
    janela.cbPixTipo->setCurrentIndex(1);
    janela.edPixChave->setText(QStringLiteral("pix@loja.com.br"));
    QTest::keyClick(&janela, Qt::Key_F5);
    EXPECT_EQ(Texto(QStringLiteral("select PIX_INDICADOR || '|' || PIX_TIPO_CHAVE || '|' || PIX_CHAVE from CBR_CONFIG")),
              QStringLiteral("S|1|pix@loja.com.br"));
    EXPECT_EQ(Texto(QStringLiteral("select LAYOUT_IMPRESSAO || '|' || WS_SCOPE || '|' || WS_ARQ_CRT || '|' || WS_ARQ_KEY from CBR_CONFIG")),
              QStringLiteral("10|cobranca.boletos|") + crt + QLatin1Char('|') + key);
    // A second window takes its values from the database, so this proves the layout is read back
    // and not merely kept by the first window.
    TfrmCBRconfig reaberta(*dados);
    EXPECT_EQ(reaberta.cbLayout->currentText(), QString::fromUtf8("Carnê A5"));
}

// The charging-type list offers every type in its order, each with its bank
// and how the bank registers; choosing one the engine cannot serve is refused
// at F5 with the window open and nothing written.
TEST_F(TelasBoletos, ConfiguracaoListaTodosOsTiposDeCobranca) {
    TfrmCBRconfig janela(*dados);
    janela.show();
    EXPECT_LE(janela.frameGeometry().width(), 1366);
    // 68 charging types plus the "not defined" entry at index 0, so the last index is 68.
    ASSERT_EQ(janela.cbTipo->count(), 69);
    struct {
        int indice;
        const char* texto;
        const char* tipo;
    } itens[] = {
        {0, "(não definido)", "cobNenhum"},
        {1, "001 - BANCO DO BRASIL [CNAB] - BancoDoBrasil", "cobBancoDoBrasil"},
        {2, "033 - SANTANDER [CNAB+API] - Santander", "cobSantander"},
        {42, "077 - BANCO INTER [CNAB+API] - BancoInter", "cobBancoInter"},
        {60, "403 - CORA SCD [API] - BancoCora", "cobBancoCora"},
        {68, "084 - SISPRIME [CNAB] - BancoSisprimeAPI", "cobBancoSisprimeAPI"},
    };
    for (const auto& i : itens) {
        EXPECT_EQ(janela.cbTipo->itemText(i.indice), QString::fromUtf8(i.texto)) << i.indice;
        EXPECT_EQ(janela.cbTipo->itemData(i.indice).toString(), QLatin1String(i.tipo)) << i.indice;
    }
    // Type and bank code in one text, taken before and after the save, show that the refused
    // choice changed neither.
    const QString linha = QStringLiteral("select trim(TIPOCOBRANCA) || '|' || CODBANCO from CBR_CONFIG");
    const QString antes = Texto(linha);
    // Looked up by its key, so the test does not depend on the position in the list.
    janela.cbTipo->setCurrentIndex(janela.cbTipo->findData(QStringLiteral("cobSantander")));
    EXPECT_EQ(janela.lbDicaVersaoApi->text(),
              QString::fromUtf8("API versão sugerida V1 (vazio = automático). Informe o Scope conforme o manual do banco."));
    QTest::keyClick(&janela, Qt::Key_F5);
    // The window stays open after the refusal so that the user can choose another type.
    EXPECT_TRUE(janela.isVisible());
    ASSERT_FALSE(pedidos.isEmpty());
    EXPECT_TRUE(pedidos.last().mensagem.startsWith(
        QString::fromUtf8("Este tipo de cobrança ainda não tem o banco implementado no componente de boletos")));
    EXPECT_EQ(Texto(linha), antes);
}

// The slip's kind, currency and acceptance and the backup folder on the first
// page, the interface version with its hint on the second: the hint follows
// the chosen bank, the fields are saved, and a bad one keeps the window open
// with nothing written.
TEST_F(TelasBoletos, ConfiguracaoEspecieMoedaAceiteBackupEVersaoApi) {
    TfrmCBRconfig janela(*dados);
    janela.show();
    EXPECT_LE(janela.frameGeometry().width(), 1366);
    EXPECT_LE(janela.frameGeometry().height(), 768);
    // The casts give the four fields one common type, which the braced list needs in order to be
    // looped over.
    for (QWidget* w : {static_cast<QWidget*>(janela.edEspecie), static_cast<QWidget*>(janela.edMoeda),
                       static_cast<QWidget*>(janela.edAceite), static_cast<QWidget*>(janela.edRecebeBkp)})
        EXPECT_TRUE(janela.abas->widget(0)->isAncestorOf(w)) << w->objectName().toStdString();
    EXPECT_TRUE(janela.abas->widget(1)->isAncestorOf(janela.edVersaoApi));
    EXPECT_TRUE(janela.abas->widget(1)->isAncestorOf(janela.lbDicaVersaoApi));
    // The general hint is what shows before a bank is chosen; choosing Itaú below replaces it with
    // that bank's suggested version.
    EXPECT_EQ(janela.lbDicaVersaoApi->text(), QString::fromUtf8("Versão API: vazio = automático (Itaú/Sicredi=V2, Sicoob=V3, Santander=V1)."));
    janela.cbTipo->setCurrentIndex(janela.cbTipo->findData(QStringLiteral("cobItau")));
    EXPECT_EQ(janela.lbDicaVersaoApi->text(),
              QString::fromUtf8("API versão sugerida V2 (vazio = automático). Informe o Scope conforme o manual do banco."));
    janela.edEspecie->setText(QStringLiteral("DMI"));
    janela.edMoeda->setText(QStringLiteral("R$"));
    janela.edAceite->setText(QStringLiteral("N"));
    janela.edRecebeBkp->setText(NaPasta(QStringLiteral("bkp")));
    // Eleven characters, one more than the ten allowed.
    janela.edVersaoApi->setText(QStringLiteral("V2.0.0.0.01"));
    // Joining a null with || makes the whole text null in SQL, so coalesce keeps the other fields
    // visible when one of them is empty.
    const QString linha = QStringLiteral("select coalesce(ESPECIEDOC, '') || '|' || coalesce(COBMOEDA, '') || '|' || coalesce(COBACEITE, '') "
                                         "|| '|' || coalesce(WS_VERSAO_DF, '') || '|' || coalesce(DIRRECEBEBKP, '') from CBR_CONFIG");
    const QString antes = Texto(linha);
    EXPECT_FALSE(janela.Gravar());
    ASSERT_FALSE(pedidos.isEmpty());
    EXPECT_EQ(pedidos.last().mensagem, QString::fromUtf8("A versão da API tem até 10 caracteres (vazia, a versão padrão do banco)."));
    // The other fields were valid, but one bad value has to keep all of them from being written.
    EXPECT_EQ(Texto(linha), antes);
    // Only the version is corrected. The values typed earlier are still in the window and are
    // saved along with it.
    janela.edVersaoApi->setText(QStringLiteral("V2"));
    EXPECT_TRUE(janela.Gravar());
    EXPECT_EQ(Texto(linha), QStringLiteral("DMI|R$|N|V2|") + NaPasta(QStringLiteral("bkp")));
}

// The viewer of the slips just issued: one row per slip, its pages beside the
// list; F6 opens the selected one in the desktop's PDF program, and a program
// that does not start is reported.
TEST_F(TelasBoletos, VisualizadorMostraCadaBoletoEAbreONoLeitor) {
    Sql(SqlTituloBoleto(10, 1, "80.00"));
    Sql(SqlTituloBoleto(11, 2, "90.00"));
    QStringList pdfs;
    for (const TBoletoEmitido& b : EmitirBoletos(*dados, {10, 11}, NaPasta(QStringLiteral("pdf")))) pdfs << b.Pdf;
    ASSERT_EQ(pdfs.size(), 2);
    // The function that starts programs is shared by the whole process, so it is kept here and put
    // back once the two F6 cases are done.
    const auto antes = Desktop().IniciarDestacado;
    QStringList abertos;
    // Notes the arguments and reports success without starting a PDF program.
    Desktop().IniciarDestacado = [&](const QString&, const QStringList& a) {
        abertos << a;
        return true;
    };
    TfrmVisualizarBoletos janela(pdfs);
    janela.show();
    EXPECT_LE(janela.frameGeometry().width(), 1366);
    EXPECT_LE(janela.frameGeometry().height(), 768);
    EXPECT_TRUE(janela.lista->isVisible());
    ASSERT_EQ(janela.lista->count(), 2);
    EXPECT_EQ(janela.folhas->count(), 2);
    // The slip's page is drawn (the view renders on its own time).
    const auto tinta = [&] {
        // Samples every fourth pixel in both directions and counts those darker than gray 100.
        // More than 20 of them means that text or bars were drawn, not a blank page.
        const QImage i = janela.folhas->grab().toImage();
        int escuros = 0;
        for (int y = 0; y < i.height(); y += 4)
            for (int x = 0; x < i.width(); x += 4) escuros += qGray(i.pixel(x, y)) < 100;
        return escuros > 20;
    };
    // The check is repeated for up to 10 seconds while events keep running, because the page is
    // drawn after the window is already shown.
    EXPECT_TRUE(QTest::qWaitFor(tinta, 10000));
    // Choosing a row in the list has to turn the pages beside it to the same slip.
    janela.lista->setCurrentRow(1);
    EXPECT_EQ(janela.folhas->currentIndex(), 1);
    QTest::keyClick(&janela, Qt::Key_F6);
    // A single call with the path of the second slip and no other argument.
    EXPECT_EQ(abertos, QStringList{pdfs[1]});
    // From here on the program reports that it did not start, which has to reach the user as a
    // message.
    Desktop().IniciarDestacado = [](const QString&, const QStringList&) { return false; };
    QTest::keyClick(&janela, Qt::Key_F6);
    // Put back before the ASSERT below, since a failure there leaves the test at once.
    Desktop().IniciarDestacado = antes;
    ASSERT_FALSE(pedidos.isEmpty());
    EXPECT_EQ(pedidos.last().mensagem, QString::fromUtf8("Não foi possível abrir o PDF:\r\n") + pdfs[1]);
    // Printed: each slip's page on a sheet of its own.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(NaPasta(QStringLiteral("impresso.pdf")));
    ASSERT_TRUE(janela.ImprimirEm(impressora));
    // The printed PDF is opened again to count its sheets: two slips of one page each give 2.
    EXPECT_EQ(PaginasPdf(nullptr)->Paginas(NaPasta(QStringLiteral("impresso.pdf"))), 2);
    // A single slip needs no list.
    TfrmVisualizarBoletos um({pdfs[0]});
    um.show();
    // With one slip there is nothing to choose between, so the list is hidden.
    EXPECT_FALSE(um.lista->isVisible());
}
}  // namespace

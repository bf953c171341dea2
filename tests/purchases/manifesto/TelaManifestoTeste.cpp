// The received-notes window and the two dialogs of a new entry, driven by
// keys against the simulated distribution.
#include "core/DadosDeTeste.h"
#include "core/data/ItensMenu.h"
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/DmNFe.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "purchases/entrada/NotaDeFornecedorXml.h"
#include "purchases/manifesto/ListaManifesto.h"
#include "purchases/manifesto/NotasRecebidas.h"
#include "purchases/telas/FrmManifesto.h"
#include "purchases/telas/FrmOrigemEntrada.h"
#include "purchases/telas/RegistroCompras.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/TitulosDaGrade.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Sends real key and mouse events to the window and dialogs, then checks the widgets and the rows
// left in NFE_MANIFESTO. The fixture adds a simulated service and a temporary certificate folder
// to the test database, and records each dialog's text instead of showing it. A test plants its
// notes first, in the simulator or by SQL, and then calls Abrir, which points the window at that
// setup. The entry dialogs and the menu registration are tested without Abrir.
bool TestesPrecisamDeTela() { return true; }

class TelaManifesto : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        // Called on the class before any window exists, so a pause left by an earlier test cannot
        // hold back this one's search.
        TNotasRecebidas::EsquecerPausa();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        // The address is set for the whole process, not for one window, so TearDown has to clear
        // it again.
        EnderecosSefaz::DefinirBaseDeTeste(sim->Base());
        CertificadosDeTeste::Gravar(pasta.filePath("loja.pfx"), CertificadosDeTeste::Pfx(kCnpjLoja, "LOJA DESTINATARIA LTDA", "pfx"));
        // Works whether or not company 1 already exists. Its CNPJ must stay the one in the
        // certificate and the one the notes are issued to, so all three use kCnpjLoja.
        Sql(QStringLiteral("update or insert into EMPRESA (CODIGO, CNPJ, UF, ID_UF, TIPO, ULTIMONSU) values "
                           "(1, '%1', 'SP', 35, 'JURÍDICA', '') matching (CODIGO)").arg(kCnpjLoja));
        Sql("delete from VENDAS_PARAMETROS where EMPRESA = 1");
        auto con = banco->Conectar();
        // The password is stored through ProtegerSegredo and must be the same text given to Pfx
        // above; change both together.
        TConsulta p(*con, "insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, UF, SENHACERTIFICADO) values (1, 1, 'SP', :S)");
        p.Param("S").ComoTexto(ProtegerSegredo("pfx"));
        p.Executar();
        dados->eSupervisor = true;
        // Answers "Sim" wherever that button stands, so questions are accepted: with it second in
        // the list the answer is 1. indexOf gives -1 when it is absent, and the dialog's default
        // button is taken.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            return TRespostaDialogo{p.botoes.indexOf(QStringLiteral("Sim")) >= 0 ? int(p.botoes.indexOf(QStringLiteral("Sim"))) : p.padrao, {}};
        });
    }
    void TearDown() override {
        // The window goes first, while the simulator and the database it was built on still exist.
        // The presenter captures this fixture, so it is removed before the fixture dies.
        tela.reset();
        DefinirApresentadorDialogo({});
        EnderecosSefaz::DefinirBaseDeTeste({});
        sim.reset();
        TesteComDados::TearDown();
    }
    // The certificate folder, CA file and schemas are set before the window is shown, so they are
    // in place before the first key reaches it.
    void Abrir() {
        tela = std::make_unique<TFrmManifesto>(*dados, QString(ItemMenu::MnNotasFornecedorLerXML));
        tela->Nfe().DefinirPastaCertificados(pasta.path());
        tela->Nfe().DefinirArquivoCAs(sim->ArquivoCA());
        tela->Nfe().DefinirPastaEsquemas(NotasDeTeste::PastaEsquemas());
        tela->resize(1366, 700);
        tela->show();
    }
    QTemporaryDir pasta;
    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TFrmManifesto> tela;
    // One "title | message" entry per dialog, in order of appearance; last() needs at least one to
    // have been shown.
    QStringList dialogos;
};

TEST_F(TelaManifesto, BuscaAceitaEGeraACompraPelasTeclas) {
    TNotaDeTeste t;
    t.numero = 501;
    const QByteArray proc = NotaAssinada(t);
    // The note has to be in the simulator before F3, because that key is what brings it into the
    // list.
    sim->EmitirParaDestinatario(kCnpjLoja, proc, 1);
    Abrir();
    EXPECT_FALSE(tela->btnManifestar->isEnabled());
    EXPECT_TRUE(tela->btnGerar->isEnabled());   // an empty list: F6 explains itself
    QTest::keyClick(tela.get(), Qt::Key_F6);
    EXPECT_TRUE(dialogos.last().contains(QString::fromUtf8("Não existe XML a ser lido!")));

    QTest::keyClick(tela.get(), Qt::Key_F3);
    // An assertion rather than an expectation, since the keys that follow need a row to act on.
    ASSERT_EQ(tela->grade->model()->rowCount(), 1);
    EXPECT_EQ(tela->lbContagem->text(), QString::fromUtf8("1 nota pendente no período"));
    EXPECT_TRUE(tela->btnManifestar->isEnabled());
    EXPECT_FALSE(tela->btnGerar->isEnabled());   // pending: accept or refuse first

    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_EQ(Valor("select SITUACAO from NFE_MANIFESTO").toString(), "M");
    // The accepted note is looked up under card 2, where F6 becomes available for it.
    tela->SelecionarCartao(2);
    ASSERT_EQ(tela->grade->model()->rowCount(), 1);
    EXPECT_TRUE(tela->btnGerar->isEnabled());

    QString recebido;
    // Takes the place of the purchase import. It reads the file while the callback runs, so the
    // later check does not need the file to survive, and writes a COMPRA row with the note's own
    // CHAVE. The 1 it returns is that row's ID.
    tela->ImportarCompra = [&](const QString& arquivo) {
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        recebido = QString::fromUtf8(f.readAll());
        Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, "
                           "EHFISCAL, LEUXML, STATUS, CHAVE) values (1, 1, current_date, current_date, 1, 'N', 'N', 'N', 'N', 'S', 'S', 'A', '%1')")
                .arg(Valor("select CHAVE from NFE_MANIFESTO").toString()));
        return 1;
    };
    QTest::keyClick(tela.get(), Qt::Key_F6);
    // The import must receive the whole nfeProc document, and the XML must still be stored after
    // the situation moves from M to C.
    EXPECT_TRUE(recebido.contains(QStringLiteral("<nfeProc")));
    EXPECT_EQ(Valor("select SITUACAO from NFE_MANIFESTO").toString(), "C");
    EXPECT_FALSE(Valor("select XML from NFE_MANIFESTO").isNull());
}

TEST_F(TelaManifesto, OsDialogosDaEntrada) {
    TfrmChaveAcesso chave;
    chave.show();
    // A letter stays only where the issuer's CNPJ may be alphanumeric (positions 7 to 18).
    QTest::keyClicks(chave.edtChave, QStringLiteral("x3526 12.1122/2333 x0001"));
    // The first x falls on position 1 and is dropped, as are the spaces, dot and slash. That
    // leaves 14 digits, so the second x lands on position 15, is kept and turns into a capital;
    // four more digits make 19.
    EXPECT_EQ(chave.edtChave->text(), QStringLiteral("35261211222333X0001"));
    EXPECT_EQ(chave.lblContador->text(), QStringLiteral("19 de 44"));
    EXPECT_FALSE(chave.btnConsultar->isEnabled());
    // Text set by code is counted, not cut, so a key that is too long shows as 46 and keeps the
    // button disabled.
    chave.edtChave->setText(QString(46, '1'));
    EXPECT_EQ(chave.lblContador->text(), QStringLiteral("46 de 44"));
    EXPECT_FALSE(chave.btnConsultar->isEnabled());
    // Reaching exactly 44 characters accepts the dialog with no button pressed, which is why this
    // is the last step on it.
    chave.edtChave->setText(QString(44, '1'));
    EXPECT_EQ(chave.result(), QDialog::Accepted);

    // The 3 of the main keyboard chooses, the 3 of the keypad does not. An unused key reads
    // oeCancelou just as Escape does, so this table does not tell an ignored key from a cancelling
    // one.
    struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        TOrigemEntrada esperada;
    } casos[] = {
        {Qt::Key_1, Qt::NoModifier, oeArquivoXml}, {Qt::Key_3, Qt::NoModifier, oeManifesto},
        {Qt::Key_4, Qt::NoModifier, oeManual},     {Qt::Key_3, Qt::KeypadModifier, oeCancelou},
        {Qt::Key_5, Qt::NoModifier, oeCancelou},   {Qt::Key_Escape, Qt::NoModifier, oeCancelou},
    };
    for (const auto& c : casos) {
        // A new dialog for each key, so that no choice carries over from the case before.
        TfrmOrigemEntrada o;
        o.show();
        QTest::keyClick(&o, c.tecla, c.mod);
        EXPECT_EQ(o.FEscolha, c.esperada) << c.tecla;
    }
}

TEST_F(TelaManifesto, OMenuAbreAJanela) {
    TRegistroShell registro;
    RegistrarTelasCompras(registro);
    EXPECT_TRUE(registro.Tem(ItemMenu::MnNotasFornecedorLerXML));
    // Achar's result is dereferenced on the next line, so the test stops here if the entry is
    // missing.
    ASSERT_TRUE(registro.Tem(ItemMenu::MnImportaXMLCo));
    EXPECT_EQ(registro.Achar(ItemMenu::MnImportaXMLCo)->forma, TFormaTela::Modal);
}

// Each situation is drawn as its tag: the colour fills the cell beside the text.
TEST_F(TelaManifesto, ASituacaoApareceComoEtiquetaColorida) {
    // The order matters: a case's position gives both its age in days and its row in the grid. An
    // empty situation reads as PENDENTE, like P.
    const struct {
        const char* situacao;
        const char* texto;
        const char* cor;
    } casos[] = {{"C", "COMPRA", "#9553DB"},      {"M", "ACEITA", "#198754"},       {"D", "RECUSADA", "#DC3545"},
                 {"A", "CIÊNCIA", "#0D6EFD"},     {"N", "NÃO REALIZ.", "#6C757D"}, {"P", "PENDENTE", "#B98900"},
                 {"", "PENDENTE", "#B98900"}};
    int codigo = 0;
    for (const auto& c : casos) {
        const ListaManifesto::TEtiqueta e = ListaManifesto::EtiquetaDaSituacao(QLatin1String(c.situacao));
        EXPECT_EQ(e.texto, QString::fromUtf8(c.texto)) << c.situacao;
        EXPECT_EQ(e.cor, QLatin1String(c.cor)) << c.situacao;
        // The number serves as code, age and key digit: case 3 is dated three days ago with a key
        // of 44 threes. One digit is enough up to nine cases.
        ++codigo;
        // Ordered by entry date, newest first: the first case on top.
        Sql(QStringLiteral("insert into NFE_MANIFESTO (CODIGO, CHAVE, NUMERO, SITUACAO, FK_EMPRESA, DT_ENTRADA, VALOR) values "
                           "(%1, '%2', '%1', '%3', 1, current_date - %1, 10)")
                .arg(codigo)
                .arg(QString(44, QLatin1Char('0' + codigo)), QLatin1String(c.situacao)));
    }
    Abrir();
    // Card 4 has to list all seven situations, or the rows would no longer match the cases.
    tela->SelecionarCartao(4);
    ASSERT_EQ(tela->grade->model()->rowCount(), 7);
    tela->grade->selectRow(6);   // no row under the check keeps the current-row shade
    tela->grade->setCurrentIndex({});
    QApplication::processEvents();
    const QImage imagem = tela->grade->viewport()->grab().toImage();
    for (int linha = 0; linha < 6; ++linha) {
        // visualRect is in viewport coordinates, the same as the grabbed image. Nine pixels in
        // from the left, at mid-height, the point lies on the tag's fill and not on its letters.
        const QRect r = tela->grade->visualRect(tela->grade->model()->index(linha, 1));
        EXPECT_EQ(imagem.pixelColor(r.left() + 9, r.center().y()).name().toUpper(), QLatin1String(casos[linha].cor)) << casos[linha].situacao;
    }
}

// The key and the issuer's name share the room the other columns leave as
// 200 to 140, at any width; a title click draws its title bold in blue, and
// the period label is greyed with its dates when the order has no period.
TEST_F(TelaManifesto, ColunasElasticasTituloDaOrdemERotuloDoPeriodo) {
    Abrir();
    for (int largura : {1366, 1000}) {
        tela->resize(largura, 700);
        QApplication::processEvents();
        // With 340 pixels to share, the two would get 200 and 140. The tolerance of 0.02 absorbs
        // rounding to whole pixels.
        const int chave = tela->grade->Coluna(4)->Largura(), nome = tela->grade->Coluna(6)->Largura();
        EXPECT_NEAR(double(chave) / nome, 200.0 / 140.0, 0.02) << largura;
        int todas = 0;
        for (int c = 0; c < 9; ++c) todas += tela->grade->Coluna(c)->Largura();
        // The nine columns may leave up to 40 pixels unused but must not pass the viewport, which
        // would need sideways scrolling.
        EXPECT_GE(todas, tela->grade->viewport()->width() - 40) << largura;
        EXPECT_LE(todas, tela->grade->viewport()->width()) << largura;
    }
    const QColor azul(QStringLiteral("#0D6EFD"));
    // Only columns 0 and 2 order by a date, so only they enable the period. Consecutive cases
    // switch between the two states, so both directions are exercised.
    const struct {
        int coluna;
        const char* rotulo;
        bool periodo;
    } casos[] = {{3, "Período (ordene por data)", false}, {2, "Período (emissão)", true}, {6, "Período (ordene por data)", false},
                 {0, "Período (entrada)", true}};
    for (const auto& c : casos) {
        QHeaderView* h = tela->grade->horizontalHeader();
        // Ten pixels inside the section keeps the click off the edge where a header starts a
        // resize.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c.coluna) + 10, h->height() / 2));
        EXPECT_EQ(tela->lbPeriodo->text(), QString::fromUtf8(c.rotulo)) << c.coluna;
        EXPECT_EQ(tela->lbPeriodo->isEnabled(), c.periodo) << c.coluna;
        EXPECT_EQ(tela->edInicio->isEnabled(), c.periodo) << c.coluna;
        // All nine titles are checked each time, which also proves that the previously ordered one
        // lost its blue.
        for (int t = 0; t < 9; ++t)
            EXPECT_EQ(PixelsDoTituloNaCor(tela->grade, t, azul) > 0, t == c.coluna) << "ordem " << c.coluna << ", titulo " << t;
    }
}

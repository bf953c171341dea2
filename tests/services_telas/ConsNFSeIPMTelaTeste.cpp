// The "NFS-e Emitidas" console on notes of an IPM city (its web service
// simulated on loopback): F6 on a pending record the city cannot find by RPS
// asks the note's number and checks it before writing; F9 shows the
// program's own DANFSE page, whose 80 mm print goes to the receipt printer
// (a file device here); F4 cancels by number.
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "services/nfse/LojaNFSeIPM.h"
#include "services/telas/RegistroServicos.h"
#include "services/telas/nfse/FrmConsNFSe.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/shell/RegistroShell.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QFile>
#include <QTest>

namespace {
class TelaConsNFSeIPM : public LojaNFSeIPM {
protected:
    void SetUp() override {
        LojaNFSeIPM::SetUp();
        Servico(1, "7.02");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            if (p.forma == TPedidoDialogo::Forma::Texto) return TRespostaDialogo{1, respostas.isEmpty() ? QString() : respostas.takeFirst()};
            // A question takes the next chosen caption, "Sim" when none is left.
            const QString quer = p.botoes.size() > 1 && !escolhas.isEmpty() ? escolhas.takeFirst() : QStringLiteral("Sim");
            const qsizetype sim = p.botoes.indexOf(quer);
            return TRespostaDialogo{sim >= 0 ? int(sim) : 0, {}};
        });
        RegistrarTelasServicos(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        GanchosRelatorio().Exibir = {};
        LojaNFSeIPM::TearDown();
    }
    std::unique_ptr<TfrmConsNFSe> Abrir() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnNFSeEmitidas);
        EXPECT_NE(t, nullptr);
        std::unique_ptr<TfrmConsNFSe> f(qobject_cast<TfrmConsNFSe*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnNFSeEmitidas, nullptr})));
        f->resize(1366, 700);
        f->show();
        return f;
    }
    TRegistroShell registro;
    QStringList dialogos, respostas, escolhas;
};
}  // namespace

TEST_F(TelaConsNFSeIPM, F6DaPendenteSemProtocoloPedeONumero) {
    sim->ReceberSemNumero(true);
    Faturar();
    Sql(QStringLiteral("update NFSE_MASTER set PROTOCOLO = null"));
    auto f = Abrir();
    ASSERT_EQ(f->grade->model()->rowCount(), 1);
    EXPECT_EQ(f->grade->model()->index(0, 2).data().toString(), "PENDENTE");
    // Giving up asks nothing of the city.
    const qsizetype antes = sim->Pedidos().size();
    QTest::keyClick(f.get(), Qt::Key_F6);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos.value(0).startsWith(QStringLiteral("Consultar NFS-e / "))) << dialogos.value(0).toStdString();
    EXPECT_EQ(sim->Pedidos().size(), antes);
    dialogos.clear();
    respostas = {QStringLiteral("15")};
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogos.value(1).toStdString(),
              "NFS-e atualizada / A nota foi atualizada com o XML oficial da prefeitura.\r\nNFS-e 15 localizada pelo número 15 informado e "
              "conferida (prestador, tomador e valor).\r\nSituação na prefeitura: Emitida");
    EXPECT_EQ(f->grade->model()->index(0, 2).data().toString(), "AUTORIZADA");
}

TEST_F(TelaConsNFSeIPM, F9MostraAPaginaEOs80mmVaoParaAImpressora) {
    ASSERT_EQ(Faturar().Emitidas, 1);
    QTemporaryDir pasta;
    const QString bobina = pasta.filePath(QStringLiteral("bobina.bin"));
    QFile(bobina).open(QIODevice::WriteOnly);
    dados->nometerminal = QStringLiteral("BALCAO80");
    Sql(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, TIPOIMPRESSORA, MODELO, PORTA, COLUNAS) values ('BALCAO80', '2', 'EPSON', "
                       "'%1', 48)")
            .arg(bobina));
    QString pagina, titulo;
    std::function<void()> termica;
    GanchosRelatorio().Exibir = [&](const QString& caminho, const QString& t, const std::function<void()>& aoTermica80, const QString&,
                                    const QString&) {
        pagina = caminho;
        titulo = t;
        termica = aoTermica80;
    };
    auto f = Abrir();
    QTest::keyClick(f.get(), Qt::Key_F9);
    EXPECT_EQ(titulo, "DANFSE 15");
    QFile arquivo(pagina);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << pagina.toStdString();
    const QByteArray html = arquivo.readAll();
    EXPECT_TRUE(html.startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<title>DANFSE 15</title>"));
    EXPECT_TRUE(html.contains("<span>Valor Líquido</span><b>R$ 100,00</b>"));
    QDir().mkpath(QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse"));
    QFile::remove(QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse/DANFSE_ipm.html"));
    QFile::copy(pagina, QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse/DANFSE_ipm.html"));
    ASSERT_TRUE(termica);
    termica();
    QFile saida(bobina);
    ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
    const QByteArray bytes = saida.readAll();
    EXPECT_TRUE(bytes.contains("NFS-e n. 15")) << bytes.left(400).toStdString();
    EXPECT_TRUE(bytes.startsWith("\x1B@"));
    // Without a receipt printer the user is told where to set it.
    Sql(QStringLiteral("delete from VENDAS_TERMINAIS"));
    dialogos.clear();
    f->ImprimirDanfse80mm();
    EXPECT_TRUE(dialogos.value(0).startsWith(QStringLiteral("DANFSE 80mm / Terminal sem impressora térmica ESC/POS configurada.")))
        << dialogos.value(0).toStdString();
}

TEST_F(TelaConsNFSeIPM, F4CancelaPeloNumero) {
    ASSERT_EQ(Faturar().Emitidas, 1);
    auto f = Abrir();
    respostas = {QStringLiteral("servico lancado em duplicidade")};
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.value(2).toStdString(), "Pronto / NFS-e cancelada com sucesso.");
    EXPECT_EQ(Registro(), "3|15");
    EXPECT_TRUE(sim->Notas().value(0).cancelada);
    EXPECT_EQ(f->grade->model()->index(0, 2).data().toString(), "CANCELADA");
}

// F10 sends the DANFSE of an issued note to the taker by WhatsApp: the
// number asked, the PDF attached to the queued message; a pending record
// queues nothing.
TEST_F(TelaConsNFSeIPM, F10PoeADanfseNaFilaDoWhatsApp) {
    sim->ReceberSemNumero(true);
    Faturar();
    auto f = Abrir();
    ASSERT_EQ(f->grade->model()->rowCount(), 1);
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(TCampo::ComoInt64(Valor(QStringLiteral("select count(*) from MENSAGEM_ZAP"))), 0);

    Sql(QStringLiteral("delete from NFSE_DETALHE"));
    Sql(QStringLiteral("delete from NFSE_MASTER"));
    sim->ReceberSemNumero(false);
    ASSERT_TRUE(Faturar().Sucesso);
    f = Abrir();
    ASSERT_EQ(f->grade->model()->rowCount(), 1);
    dialogos.clear();
    respostas << QStringLiteral("91988887777");
    QTest::keyClick(f.get(), Qt::Key_F10);
    ASSERT_EQ(TCampo::ComoInt64(Valor(QStringLiteral("select count(*) from MENSAGEM_ZAP"))), 1) << dialogos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select MENSAGEM from MENSAGEM_ZAP")).toStdString(),
              QStringLiteral("Conforme solicitado, segue a nota fiscal de serviço número %1.")
                  .arg(Texto(QStringLiteral("select NUMERO_NFSE from NFSE_MASTER")))
                  .toStdString());
    EXPECT_TRUE(Texto(QStringLiteral("select FONE from MENSAGEM_ZAP")).contains(QLatin1String("91988887777")));
    QFile pdf(Texto(QStringLiteral("select ANEXO from MENSAGEM_ZAP")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << pdf.fileName().toStdString();
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    EXPECT_TRUE(f->btWhats->isEnabled());
}

// The situation cell is a tag in the situation's colour, whatever row is current.
TEST_F(TelaConsNFSeIPM, SituacaoPintadaComoEtiquetaDaCor) {
    ASSERT_TRUE(Faturar().Sucesso);
    auto f = Abrir();
    const struct {
        const char* situacao;
        QRgb cor;
    } casos[] = {{"1", 0x0D6EFD}, {"2", 0x198754}, {"3", 0x6C757D}, {"4", 0xDC3545}};
    for (const auto& c : casos) {
        Sql(QStringLiteral("update NFSE_MASTER set SITUACAO = '%1'").arg(QLatin1String(c.situacao)));
        QTest::keyClick(f.get(), Qt::Key_F5);
        ASSERT_EQ(f->grade->model()->rowCount(), 1);
        const QRect celula = f->grade->visualRect(f->grade->model()->index(0, 2));
        const QImage imagem = f->grade->viewport()->grab().toImage();
        const QColor pixel = imagem.pixelColor(celula.left() + 8, celula.center().y());
        EXPECT_EQ(pixel.rgb() & 0xFFFFFF, c.cor) << c.situacao << " " << pixel.name().toStdString();
    }
}

// A counter card selects its tab; clicked on the tab already selected it reloads the list.
TEST_F(TelaConsNFSeIPM, CartaoDoContadorEscolheASituacao) {
    ASSERT_TRUE(Faturar().Sucesso);
    auto f = Abrir();
    QTest::mouseClick(f->lbComErro, Qt::LeftButton);
    EXPECT_EQ(f->abas->currentIndex(), 4);
    EXPECT_EQ(f->grade->model()->rowCount(), 0);
    QTest::mouseClick(f->lbAutorizadas, Qt::LeftButton);
    EXPECT_EQ(f->abas->currentIndex(), 2);
    EXPECT_EQ(f->grade->model()->rowCount(), 1);
    Sql(QStringLiteral("update NFSE_MASTER set SITUACAO = '4'"));
    QTest::mouseClick(f->lbAutorizadas, Qt::LeftButton);
    EXPECT_EQ(f->abas->currentIndex(), 2);
    EXPECT_EQ(f->grade->model()->rowCount(), 0);
    EXPECT_TRUE(f->lbComErro->text().startsWith(QLatin1String("1 ")));
}

// The filter bar fits: the tabs at its right edge, nothing overlapping, the
// period's labels only where there is room for them.
TEST_F(TelaConsNFSeIPM, BarraDeFiltrosCabeNaLargura) {
    auto f = Abrir();
    for (const int largura : {1366, 1200, 1100}) {
        f->resize(largura, 700);
        QCoreApplication::processEvents();
        const QWidget* barra = f->barraFiltros;
        const QRect abas = f->abas->geometry();
        EXPECT_EQ(abas.right() + 1, barra->width() - 14) << largura;
        EXPECT_EQ(abas.height(), 40);
        EXPECT_EQ(abas.top(), (barra->height() - 40) / 2);
        const bool rotulos = abas.left() - 16 - 500 >= 140;
        EXPECT_EQ(f->lbPeriodo->isVisible(), rotulos) << largura;
        EXPECT_EQ(f->lbAte->isVisible(), rotulos) << largura;
        QList<const QWidget*> ordem{f->edBusca};
        if (rotulos) ordem << f->lbPeriodo;
        ordem << f->edInicio;
        if (rotulos) ordem << f->lbAte;
        ordem << f->edFim << f->btFiltrar << f->abas;
        for (qsizetype i = 1; i < ordem.size(); ++i)
            EXPECT_LE(ordem[i - 1]->geometry().right(), ordem[i]->geometry().left()) << largura << " " << i;
        EXPECT_GE(f->edBusca->width(), 148);
        EXPECT_LE(f->edBusca->width(), 248);
        EXPECT_GE(f->edBusca->x(), 0);
    }
}

// The footer's buttons are on the console, below the list, at the page the
// main window gives its tabs at 1366x768 and at a taller one.
TEST_F(TelaConsNFSeIPM, BotoesDoRodapeNaTela) {
    auto f = Abrir();
    for (const int altura : {575, 700}) {
        f->resize(1366, altura);
        QCoreApplication::processEvents();
        const QRect lista(f->grade->mapTo(f.get(), QPoint(0, 0)), f->grade->size());
        for (const char* nome : {"btCancelar", "btConsultar", "btDanfse", "btWhats", "btExcluirNfse"}) {
            const auto* b = f->findChild<TBotaoBS*>(QString::fromLatin1(nome));
            ASSERT_NE(b, nullptr) << nome;
            const QRect r(b->mapTo(f.get(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(f->rect().contains(r)) << nome << " " << altura;
            EXPECT_GT(r.top(), lista.bottom()) << nome << " " << altura;
            EXPECT_GE(r.height(), 30) << nome << " " << altura;
        }
    }
}

// The taker and the reason take what the other columns leave, 55 to 45, at
// every width: the list fills the grid without a sideways scroll.
TEST_F(TelaConsNFSeIPM, ColunasOcupamALarguraDaGrade) {
    ASSERT_TRUE(Faturar().Sucesso);
    auto f = Abrir();
    for (const int largura : {1366, 1100}) {
        f->resize(largura, 700);
        QCoreApplication::processEvents();
        int soma = 0;
        for (int i = 0; i < f->grade->model()->columnCount(); ++i)
            if (!f->grade->isColumnHidden(i)) soma += f->grade->columnWidth(i);
        const int util = f->grade->viewport()->width();
        EXPECT_LE(soma, util) << largura;
        EXPECT_GE(soma, util - 24) << largura;
        const double cliente = f->grade->columnWidth(6), motivo = f->grade->columnWidth(10);
        EXPECT_NEAR(cliente / (cliente + motivo), 0.55, 0.03) << largura;
    }
}

// F8 writes the record's XML into the NFS-e folder's "Consulta" and opens it;
// a record without XML says where the reason is and opens nothing.
TEST_F(TelaConsNFSeIPM, F8GravaOXmlEAbre) {
    ASSERT_TRUE(Faturar().Sucesso);
    auto f = Abrir();
    QString aberto;
    AbrirArquivoDoConsole() = [&](const QString& arquivo) { aberto = arquivo; };
    QTest::keyClick(f.get(), Qt::Key_F8);
    const QString codigo = Texto(QStringLiteral("select CODIGO from NFSE_MASTER"));
    EXPECT_TRUE(aberto.endsWith(QStringLiteral("/Consulta/nfse_") + codigo + QStringLiteral(".xml"))) << aberto.toStdString();
    QFile arquivo(aberto);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arquivo.readAll()), Texto(QStringLiteral("select XML from NFSE_MASTER")));
    aberto.clear();
    dialogos.clear();
    Sql(QStringLiteral("update NFSE_MASTER set XML = null"));
    QTest::keyClick(f.get(), Qt::Key_F5);
    QTest::keyClick(f.get(), Qt::Key_F8);
    AbrirArquivoDoConsole() = {};
    EXPECT_TRUE(aberto.isEmpty());
    EXPECT_TRUE(dialogos.value(0).startsWith(QStringLiteral("Falha / Esta nota nao tem XML gravado"))) << dialogos.join(QLatin1Char('\n')).toStdString();
}

// A refused record whose sending got no answer cannot be looked up at the IPM:
// the deletion asks first, then names the risk of a note at the city; only
// "Excluir mesmo assim" deletes it.
TEST_F(TelaConsNFSeIPM, ExcluirRegistroSemRespostaPedeAConfirmacaoDoRisco) {
    sim->ResponderBruto(502, "<html><head><title>502 Bad Gateway</title></head></html>");
    ASSERT_EQ(Faturar().SemResposta, 1);
    sim->ResponderBruto(0, {});
    auto f = Abrir();
    ASSERT_EQ(f->grade->model()->rowCount(), 1);
    auto* excluir = f->findChild<TBotaoBS*>(QStringLiteral("btExcluirNfse"));
    ASSERT_NE(excluir, nullptr);
    const struct {
        const char* escolha;   // on the risk's question
        bool excluido;
    } casos[] = {{"Não excluir", false}, {"Excluir mesmo assim", true}};
    for (const auto& c : casos) {
        dialogos.clear();
        escolhas = {QStringLiteral("Sim"), QString::fromUtf8(c.escolha)};
        excluir->Click();
        ASSERT_EQ(dialogos.size(), 2) << dialogos.join('\n').toStdString();
        EXPECT_TRUE(dialogos.value(0).startsWith(QStringLiteral("Excluir registro / Excluir DEFINITIVAMENTE o registro "))) << dialogos.value(0).toStdString();
        EXPECT_TRUE(dialogos.value(0).contains(QStringLiteral("Ele nunca foi aceito pela prefeitura")));
        EXPECT_TRUE(dialogos.value(1).startsWith(QStringLiteral("Excluir registro sem consulta / O envio deste RPS pode ter virado NFS-e")))
            << dialogos.value(1).toStdString();
        EXPECT_EQ(Registro(), c.excluido ? QString() : QStringLiteral("4|")) << c.escolha;
    }
    EXPECT_EQ(f->grade->model()->rowCount(), 0);
}

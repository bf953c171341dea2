// The road CT-e console on screen (offscreen): F2 creates a numbered CT-e,
// F3 opens the selected one in the editor, whose F3 sends it to the
// simulated authority, F4 cancels it.
#include "LojaCTe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/telas/FrmEmail.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/DacteCTe.h"
#include "fiscal/transport/telas/FrmCadCTe.h"
#include "fiscal/transport/telas/FrmConsCTeRodo.h"
#include "platform/fiscal/ClienteCTe.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/QuandoAparecer.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTest>

bool TestesPrecisamDeTela() { return true; }

namespace {
class TelaConsoleCTe : public LojaCTe {
protected:
    void SetUp() override {
        LojaCTe::SetUp();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosCTe::DefinirBaseDeTeste(sim->Base());
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 1;
        dados.eSupervisor = true;
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo;
            if (p.forma == TPedidoDialogo::Forma::Texto) return TRespostaDialogo{1, QStringLiteral("Frete desfeito pelo cliente hoje")};
            return TRespostaDialogo{p.botoes.contains("Sim") ? int(p.botoes.indexOf("Sim")) : 0, {}};
        });
        tela = std::make_unique<TfrmConsCTe_Rodo>(dados, nullptr);
        tela->CriarComponente = [this] {
            auto c = std::make_unique<TComponenteCTe>(config, certificado);
            c->DefinirArquivoCAs(sim->ArquivoCA());
            c->DefinirLimiteSegundos(2);
            return c;
        };
        // The editor opens as the program opens it; its F3 transmits, then it closes.
        tela->AbrirEditor = [this](int codigo) {
            editados << codigo;
            TfrmCadCTe editor(dados, codigo, tela.get());
            editor.CriarComponente = tela->CriarComponente;
            editor.show();
            if (transmitirNoEditor) {
                EXPECT_TRUE(editor.btTransmitir->isEnabled() || editor.Gravar());
                QTest::keyClick(&editor, Qt::Key_F3);
            }
            EXPECT_LE(editor.width(), 1366);
            EXPECT_LE(editor.height(), 768);
        };
        tela->resize(1366, 700);
        tela->show();
    }
    void TearDown() override {
        tela.reset();
        DefinirApresentadorDialogo({});
        EnderecosCTe::DefinirBaseDeTeste({});
        sim.reset();
    }
    int Linhas() { return tela->grade->model()->rowCount(); }
    TDados dados;
    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TfrmConsCTe_Rodo> tela;
    QStringList dialogos;
    QList<int> editados;
    bool transmitirNoEditor = false;
};
}  // namespace

TEST_F(TelaConsoleCTe, NovoTransmitirECancelarPelasTeclas) {
    EXPECT_EQ(Linhas(), 0);   // the "Transmitido" tab: nothing yet
    QTest::keyClick(tela.get(), Qt::Key_F2);
    ASSERT_EQ(editados.size(), 1);   // the new CT-e went to the editor
    EXPECT_EQ(tela->abas->currentIndex(), 1);   // "Aberto"
    EXPECT_EQ(Linhas(), 2);                     // the fixture's CT-e and the new one
    EXPECT_EQ(Valor("select max(NUMERO) from CTE_MASTER"), "2");
    // The fixture's CT-e (number 1) goes out from the editor: F3 with the authority up asks nothing.
    tela->grade->setCurrentIndex(tela->grade->model()->index(0, 1));
    ASSERT_EQ(tela->CodigoAtual(), cte.Codigo);
    dialogos.clear();
    transmitirNoEditor = true;
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_EQ(editados.last(), cte.Codigo);
    EXPECT_EQ(dialogos, QStringList{"CT-e autorizado"});
    EXPECT_EQ(Valor(QStringLiteral("select SITUACAO from CTE_MASTER where CODIGO = %1").arg(cte.Codigo)), "T");
    tela->abas->setCurrentIndex(0);
    EXPECT_EQ(Linhas(), 1);
    EXPECT_TRUE(tela->btCancelar->isVisible());
    EXPECT_TRUE(tela->btEmail->isVisible());
    EXPECT_EQ(tela->lbTotal->text(), "Total: 1.500,00");   // the listed service values
    // F3 on an authorised CT-e does not open it.
    dialogos.clear();
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_EQ(dialogos, QStringList{"Atenção"});
    EXPECT_EQ(editados.size(), 2);
    dialogos.clear();
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.last(), "Pronto") << dialogos.join(" | ").toStdString();
    EXPECT_EQ(Valor(QStringLiteral("select SITUACAO from CTE_MASTER where CODIGO = %1").arg(cte.Codigo)), "C");
    EXPECT_EQ(Linhas(), 0);
    EXPECT_LE(tela->width(), 1366);
}

TEST_F(TelaConsoleCTe, BotoesSeguemAAbaEOsDireitos) {
    const auto visiveis = [&] {
        int n = 0;
        for (TBotaoBS* b : {tela->btNovo, tela->btAlterar, tela->btCancelar, tela->btInutilizar, tela->btRecuperar, tela->btCCe,
                            tela->btImprimir, tela->btEmail})
            n += b->isVisible() ? 1 : 0;
        return n;
    };
    tela->abas->setCurrentIndex(0);   // "Transmitido": everything
    EXPECT_EQ(visiveis(), 8);
    tela->abas->setCurrentIndex(1);   // "Aberto": neither print nor e-mail
    EXPECT_FALSE(tela->btImprimir->isVisible());
    EXPECT_FALSE(tela->btEmail->isVisible());
    tela->abas->setCurrentIndex(5);   // "Contingência": print, no e-mail
    EXPECT_TRUE(tela->btImprimir->isVisible());
    EXPECT_FALSE(tela->btEmail->isVisible());
    // A user without rights on the screen sees neither Novo nor the editing buttons, and their keys do nothing.
    dados.eSupervisor = false;
    tela = std::make_unique<TfrmConsCTe_Rodo>(dados, nullptr);
    tela->show();
    for (TBotaoBS* b : {tela->btNovo, tela->btAlterar, tela->btCancelar, tela->btInutilizar, tela->btRecuperar, tela->btCCe})
        EXPECT_FALSE(b->isVisible());
    const QString antes = Valor("select count(*) from CTE_MASTER");
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_EQ(Valor("select count(*) from CTE_MASTER"), antes);
}

TEST_F(TelaConsoleCTe, InutilizarPeloPainelCriaAsLinhasDaFaixa) {
    dialogos.clear();
    tela->Inutilizar(QDate::currentDate().year() % 100, 1, 10, 12, "curta");
    EXPECT_EQ(dialogos, QStringList{"Atenção"});
    EXPECT_EQ(Valor("select count(*) from CTE_MASTER where SITUACAO = 'I'"), "0");
    dialogos.clear();
    tela->Inutilizar(QDate::currentDate().year() % 100, 1, 10, 12, "QUEBRA DE SEQUÊNCIA DE NUMERAÇÃO");
    EXPECT_EQ(dialogos, QStringList{"Pronto"});
    EXPECT_EQ(Valor("select list(NUMERO, ',') from (select NUMERO from CTE_MASTER where SITUACAO = 'I' order by NUMERO)"), "10,11,12");
}

TEST_F(TelaConsoleCTe, TituloDaColunaMudaABuscaEAOrdem) {
    TNumeracaoCTe::CriarCTe(*con, 1, QDate::currentDate());
    TNumeracaoCTe::CriarCTe(*con, 1, QDate::currentDate());
    Sql(QStringLiteral("update CTE_MASTER set TOTAL = 1500 where CODIGO = %1").arg(cte.Codigo));
    tela->abas->setCurrentIndex(1);   // "Aberto": numbers 1, 2, 3
    const auto numeros = [&] {
        QStringList r;
        for (int i = 0; i < Linhas(); ++i) r << tela->grade->model()->index(i, 1).data().toString();
        return r.join(',');
    };
    EXPECT_EQ(numeros(), "1,2,3");
    tela->OrdenarPor(1);   // "Número" again: descending
    EXPECT_EQ(numeros(), "3,2,1");
    tela->OrdenarPor(5);   // "Total": ascending, the search by value
    EXPECT_EQ(tela->lbLocalizar->text(), "Localizar <<Total>>");
    tela->edLocalizar->setText("1000");
    tela->AplicarFiltro();
    EXPECT_EQ(numeros(), "1");   // only the fixture's CT-e has a total
}

// A transmitted CT-e: F8's letter, once the authority registers it, is
// printed beside the DACTE with every correction it carries; a letter the
// authority refuses prints nothing. F9 opens the e-mail window loaded with
// the CT-e: its key attached, its number in the subject and the message.
TEST_F(TelaConsoleCTe, CartaDeCorrecaoImpressaEEmailComOCTe) {
    QTemporaryDir pdfs;
    Sql(QStringLiteral("update VENDAS_PARAMETROS set PATH_PDF_CTE = '%1' where EMPRESA = 1").arg(pdfs.path()));
    tela->abas->setCurrentIndex(1);
    tela->grade->setCurrentIndex(tela->grade->model()->index(0, 1));
    ASSERT_EQ(tela->CodigoAtual(), cte.Codigo);
    transmitirNoEditor = true;
    QTest::keyClick(tela.get(), Qt::Key_F3);
    ASSERT_EQ(Valor(QStringLiteral("select SITUACAO from CTE_MASTER where CODIGO = %1").arg(cte.Codigo)), "T");
    tela->abas->setCurrentIndex(0);
    tela->grade->setCurrentIndex(tela->grade->model()->index(0, 1));
    const QString chave = Valor(QStringLiteral("select CHAVE from CTE_MASTER where CODIGO = %1").arg(cte.Codigo));

    dialogos.clear();
    tela->EnviarCCe(QStringLiteral("ide"), QStringLiteral("xDetRetira"), QStringLiteral("Retirar na doca 3"));
    EXPECT_EQ(dialogos, QStringList{"Pronto"});
    TSefazSimulada::TPasso recusa;
    recusa.cStat = 999;
    recusa.xMotivo = QStringLiteral("Rejeicao: teste");
    sim->Roteirizar(recusa);
    dialogos.clear();
    tela->EnviarCCe(QStringLiteral("compl"), QStringLiteral("xObs"), QStringLiteral("Texto que a Sefaz recusou"));
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Carta de correção não registrada")});
    dialogos.clear();
    tela->EnviarCCe(QStringLiteral("rem"), QStringLiteral("xNome"), QStringLiteral("INDUSTRIA REMETENTE S/A"));
    EXPECT_EQ(dialogos, QStringList{"Pronto"});
    EXPECT_EQ(QDir(pdfs.path()).entryList({"*-cce*.pdf"}), (QStringList{chave + "-cce1.pdf", chave + "-cce3.pdf"}));
    EXPECT_GT(QFileInfo(QDir(pdfs.path()).filePath(chave + "-cce3.pdf")).size(), 1000);
    const QStringList linhas = LinhasDaCCeCTe(
        Valor(QStringLiteral("select CORRECAO from CTE_CARTA where FK_CTE = %1 and SEQUENCIA = 3").arg(cte.Codigo)).toUtf8());
    EXPECT_TRUE(linhas.contains(QString::fromUtf8("Chave de acesso do CT-e: ") + chave));
    EXPECT_EQ(linhas.filter(QStringLiteral("Grupo ")),
              (QStringList{"Grupo ide, campo xDetRetira: Retirar na doca 3", "Grupo rem, campo xNome: INDUSTRIA REMETENTE S/A"}));
    EXPECT_TRUE(linhas.filter(QString::fromUtf8("Protocolo de registro: ")).value(0).contains("(135 - ")) << linhas.join('\n').toStdString();

    QStringList email;
    bool viu = false;
    const auto vigia = QuandoAparecer<TFrmEmail>([&](TFrmEmail* j) {
        viu = true;
        email << j->vTipo << j->vNumero << j->EdtAssunto->text() << j->edtMensagem->toPlainText()
              << (j->LstAnexo->count() ? j->LstAnexo->item(0)->text() : QString()) << (j->eCTe && j->XmlCTe.contains("<protCTe") ? "xml" : "-");
        j->reject();
    });
    tela->btEmail->Click();
    EXPECT_TRUE(viu) << "a janela de e-mail nao abriu";
    EXPECT_EQ(email, (QStringList{"CTE", QString::number(cte.Codigo), QString::fromUtf8("CTE nº1"),
                                  QString::fromUtf8("SEGUE EM ANEXO XML E DACTE CTE nº1"), chave, "xml"}));
}

// The list's titles as the operator reads them, its widths as shares of the
// screen's width, and the title of the sorted column alone drawn in blue.
TEST_F(TelaConsoleCTe, TitulosLargurasEAColunaOrdenadaEmAzul) {
    tela->abas->setCurrentIndex(1);
    QStringList titulos;
    for (int i : {1, 2, 3, 4, 5}) titulos << tela->grade->Coluna(i)->Titulo();
    EXPECT_EQ(titulos, (QStringList{"Número", "Data", "Chave", "Protocolo", "Total"}));
    const int largura = tela->screen()->geometry().width();
    const double partes[] = {6.5, 5.5, 65, 9, 8.3};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(tela->grade->columnWidth(i), qRound(largura * partes[i - 1] / 100.0)) << i;
    // Which visible titles hold blue ink.
    const auto azuis = [&] {
        QHeaderView* h = tela->grade->horizontalHeader();
        const QImage foto = h->grab().toImage();
        QList<int> r;
        for (int i = 1; i <= 5; ++i) {
            bool azul = false;
            for (int x = h->sectionViewportPosition(i); x < h->sectionViewportPosition(i) + h->sectionSize(i) && x < foto.width(); ++x)
                for (int y = 0; y < foto.height(); ++y) {
                    const QColor c = foto.pixelColor(x, y);
                    azul = azul || (c.blue() > 180 && c.red() < 120 && c.green() < 160);
                }
            if (azul) r << i;
        }
        return r;
    };
    EXPECT_EQ(azuis(), QList<int>{1});
    tela->OrdenarPor(3);
    EXPECT_EQ(azuis(), QList<int>{3});
    EXPECT_EQ(tela->lbLocalizar->text(), "Localizar <<Chave>>");
}

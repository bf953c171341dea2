// The road CT-e editor on screen (offscreen): what F2 asks for first, an
// item typed in the grid, the ICMS shown on leaving the rate, F4 writing the
// DACTE of an authorised CT-e, and F5 refused without a CFOP.
#include "LojaCTe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/telas/FrmCadCTe.h"
#include "platform/fiscal/ClienteCTe.h"
#include "sim/sefaz/SefazSimulada.h"
#include "support/Ambiente.h"
#include "ui/kit/Botao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {
class TelaEditorCTe : public LojaCTe {
protected:
    void SetUp() override {
        LojaCTe::SetUp();
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosCTe::DefinirBaseDeTeste(sim->Base());
        Sql(QStringLiteral("update VENDAS_PARAMETROS set PATH_PDF_CTE = '%1' where EMPRESA = 1").arg(pasta.path()));
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 1;
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + ": " + p.mensagem;
            return TRespostaDialogo{p.botoes.contains("Sim") ? int(p.botoes.indexOf("Sim")) : 0, {}};
        });
    }
    void TearDown() override {
        tela.reset();
        DefinirApresentadorDialogo({});
        EnderecosCTe::DefinirBaseDeTeste({});
        sim.reset();
    }
    void Abrir() {
        tela = std::make_unique<TfrmCadCTe>(dados, cte.Codigo, nullptr);
        tela->CriarComponente = [this] {
            auto c = std::make_unique<TComponenteCTe>(TdmCTe::ConfiguraCTe(*con, 1, TModeloCTe::moCTe), certificado);
            c->DefinirArquivoCAs(sim->ArquivoCA());
            c->DefinirLimiteSegundos(2);
            return c;
        };
        tela->show();
    }
    QString Coluna(const char* c) {
        return Valor(QStringLiteral("select %1 from CTE_MASTER where CODIGO = %2").arg(QLatin1String(c)).arg(cte.Codigo));
    }
    TDados dados;
    std::unique_ptr<TSefazSimulada> sim;
    std::unique_ptr<TfrmCadCTe> tela;
    QTemporaryDir pasta;
    QStringList dialogos;
};
}  // namespace

TEST_F(TelaEditorCTe, GravarPedeAPlacaPrimeiroDepoisLiberaTransmitir) {
    Abrir();
    EXPECT_FALSE(tela->btTransmitir->isEnabled());   // an open CT-e is saved first
    EXPECT_FALSE(tela->btImprimir->isEnabled());
    tela->cbPlaca->setCurrentIndex(0);   // no plate
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_EQ(dialogos, QStringList{"Falta preencher: Informe a Placa"});
    EXPECT_TRUE(Coluna("FK_VEICULO").isEmpty());
    dialogos.clear();
    tela->cbPlaca->setCurrentIndex(tela->cbPlaca->findData("ABC1D23"));
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(" | ").toStdString();
    EXPECT_FALSE(tela->btGravar->isEnabled());
    EXPECT_TRUE(tela->btTransmitir->isEnabled());
    EXPECT_EQ(Coluna("FK_VEICULO"), "ABC1D23");
    EXPECT_LE(tela->width(), 1366);
    EXPECT_LE(tela->height(), 768);
}

// The recipients register (F6) is offered only to a user the main window
// shows the people menu to: hidden, its key opens nothing.
TEST_F(TelaEditorCTe, F6SoParaQuemVeOMenuDePessoas) {
    for (const bool libera : {false, true}) {
        SCOPED_TRACE(libera ? "ve Pessoas" : "sem Pessoas");
        dados.vLiberaPessoa = libera;
        Abrir();
        QList<int> abertos;
        tela->AbrirCadastro = [&](int tecla) { abertos << tecla; };
        EXPECT_EQ(tela->btDestinatario->isVisible(), libera);
        QTest::keyClick(tela.get(), Qt::Key_F6);
        EXPECT_EQ(abertos, libera ? QList<int>{Qt::Key_F6} : QList<int>{});
        // The other registers stay for everyone.
        QTest::keyClick(tela.get(), Qt::Key_F7);
        EXPECT_EQ(abertos.last(), int(Qt::Key_F7));
        tela.reset();
    }
}

TEST_F(TelaEditorCTe, ItemNaGradeEIcmsAoSairDaAliquota) {
    Abrir();
    const int antes = tela->gradeItens->rowCount();
    tela->IncluirItem();
    ASSERT_EQ(tela->gradeItens->rowCount(), antes + 1);
    EXPECT_FALSE(tela->btTransmitir->isEnabled());   // an item changed: saved again first
    tela->gradeItens->item(antes, 3)->setText("12,50");
    tela->gradeItens->item(antes, 4)->setText("3");
    EXPECT_EQ(tela->gradeItens->item(antes, 5)->text(), "37,50");
    // CST 20 computes no ICMS; 00 does.
    tela->cbCst->setCurrentIndex(tela->cbCst->findData("20"));
    tela->edBase->setText("100");
    tela->edAliquota->setText("12");
    emit tela->edAliquota->editingFinished();
    EXPECT_EQ(tela->edValorIcms->text(), "0,00");
    tela->cbCst->setCurrentIndex(tela->cbCst->findData("00"));
    EXPECT_EQ(tela->edValorIcms->text(), "12,00");
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_EQ(Coluna("VALOR_ICMS || '|' || BASE_ICMS || '|' || CST_ICMS"), "12.00|100.00|00");
    // A value that is not a number is refused and nothing is written.
    tela->edValorServico->clear();
    QTest::keyClicks(tela->edValorServico, "12x");
    dialogos.clear();
    QTest::keyClick(tela.get(), Qt::Key_F2);
    EXPECT_EQ(dialogos, QStringList{"Atenção: Valor inválido: 12x"});
    EXPECT_EQ(Coluna("VALOR_SERVICO"), "1500.00");
    // Delete asks, then removes the row.
    tela->gradeItens->setCurrentCell(antes, 0);
    dialogos.clear();
    QTest::keyClick(tela->gradeItens, Qt::Key_Delete);
    EXPECT_EQ(dialogos, QStringList{"Confirmação: Tem certeza que Excluir Item?"});
    EXPECT_EQ(tela->gradeItens->rowCount(), antes);
}

TEST_F(TelaEditorCTe, TransmitirEImprimirODacte) {
    Abrir();
    ASSERT_TRUE(tela->Gravar());
    dialogos.clear();
    QTest::keyClick(tela.get(), Qt::Key_F3);
    EXPECT_EQ(Coluna("SITUACAO"), "T") << dialogos.join(" | ").toStdString();
    EXPECT_FALSE(tela->btTransmitir->isEnabled());
    EXPECT_FALSE(tela->btGravar->isEnabled());
    EXPECT_FALSE(tela->painelCabecalho->isEnabled());
    ASSERT_TRUE(tela->btImprimir->isEnabled());
    dialogos.clear();
    QTest::keyClick(tela.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.size(), 1);
    const QString pdf = QDir(pasta.path()).filePath(Coluna("CHAVE") + "-cte.pdf");
    EXPECT_TRUE(QFileInfo(pdf).size() > 1000) << dialogos.join(" | ").toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(pasta.path()).filePath(Coluna("CHAVE") + "-cte.xml")));
}

TEST_F(TelaEditorCTe, ImportarSemCfopERecusado) {
    Sql(QStringLiteral("update CTE_MASTER set CFOP = null where CODIGO = %1").arg(cte.Codigo));
    Abrir();
    QTest::keyClick(tela.get(), Qt::Key_F5);
    EXPECT_EQ(dialogos, QStringList{"Falta preencher: Informe a Natureza de operação, antes de importar"});
}

// "Procurar" in the import window: a picked file that cannot be read is
// refused with the window's own message and the path stays empty; a
// readable one fills the path. Nothing is imported by the pick.
TEST_F(TelaEditorCTe, ProcurarUmXmlIlegivelDizQueNaoCarregou) {
    const QString itens = QStringLiteral("select count(*) from CTE_DETALHE where FK_CTE_MASTER = %1").arg(cte.Codigo);
    const QString antes = Valor(itens);
    TfrmImportarCTe janela(dados, cte.Codigo);
    janela.ckXml->setChecked(true);
    const QString bom = QDir(pasta.path()).filePath("nfe.xml");
    GravarTexto(bom, "<nfeProc/>");
    const QString semLeitura = QDir(pasta.path()).filePath("trancado.xml");
    GravarTexto(semLeitura, "<nfeProc/>");
    QFile(semLeitura).setPermissions({});
    struct Caso {
        QString arquivo;
        bool aceito;
    } casos[] = {{QDir(pasta.path()).filePath("sumiu.xml"), false}, {pasta.path(), false}, {bom, true}};
    if (!QFileInfo(semLeitura).isReadable()) casos[1].arquivo = semLeitura;  // root reads any file: the folder stands in
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        dialogos.clear();
        janela.edCaminho->clear();
        janela.EscolherArquivo = [&] { return c.arquivo; };
        janela.btProcurar->Click();
        EXPECT_EQ(janela.edCaminho->text(), c.aceito ? c.arquivo : QString());
        EXPECT_EQ(dialogos, c.aceito ? QStringList{} : QStringList{"Erro: Erro ao carragar arquivo XML!"});
    }
    EXPECT_EQ(Valor(itens), antes);
}

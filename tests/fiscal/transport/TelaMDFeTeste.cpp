// The MDF-e screens on screen (offscreen): the editor typed from a new
// manifest (documents, product, F2, F3 to the simulated authority), then the
// not-closed list closing it.
#include "LojaMDFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/telas/mdfe/FrmCadMDFe.h"
#include "fiscal/transport/telas/mdfe/FrmEncerrarMDFe.h"
#include "platform/fiscal/ClienteMDFe.h"
#include "sim/sefaz/SefazSimulada.h"
#include "ui/kit/Botao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {
class TelaMDFe : public LojaMDFe {
protected:
    void SetUp() override {
        LojaMDFe::SetUp();
        Sql("delete from MDFE_DETALHE");
        Sql("update MDFE_MASTER set PRODUTO_PREDOMINANTE = null, PLACA = null where CODIGO = 1");
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosMDFe::DefinirBaseDeTeste(sim->Base());
        comp.tpAmb = 2;
        comp.pastaEsquemas = NotasDeTeste::PastaEsquemas();
        comp.arquivoCAs = sim->ArquivoCA();
        comp.limiteSegundos = 2;
        comp.certificado = certificado;
        dados.Conexao.Params = banco.Parametros();
        dados.Conexao.Conectar();
        dados.idEmpresa = 1;
        dados.idUsuario = 1;
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo;
            mensagens << p.mensagem;
            return TRespostaDialogo{p.padrao, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        EnderecosMDFe::DefinirBaseDeTeste({});
        sim.reset();
    }
    TDados dados;
    std::unique_ptr<TSefazSimulada> sim;
    TComponenteMDFe comp;
    QStringList dialogos, mensagens;
};
}  // namespace

TEST_F(TelaMDFe, EditorGravaTransmiteEListaDeNaoEncerradosEncerra) {
    TfrmCadMDFe editor(dados, 1, nullptr);
    editor.CriarComponente = [this] { return comp; };
    editor.show();
    EXPECT_LE(editor.width(), 1366);
    EXPECT_LE(editor.height(), 768);
    EXPECT_FALSE(editor.btTransmitir->isEnabled());
    QTest::keyClick(&editor, Qt::Key_F2);
    EXPECT_EQ(mensagens.value(0), "Informe os itens da NF-e");
    EXPECT_FALSE(editor.btTransmitir->isEnabled());

    editor.cbPlaca->setCurrentText("ABC1D23");
    QTest::keyClicks(editor.edProduto, "BOBINAS DE PAPEL");
    editor.cbDestinatario->setCurrentIndex(1);
    QTest::keyClicks(editor.edChave, ChaveNFe(1001));
    QTest::keyClicks(editor.edValor, "1200,50");
    QTest::keyClicks(editor.edPeso, "350");
    QTest::keyClick(editor.edPeso, Qt::Key_Return);
    ASSERT_EQ(editor.gradeDocumentos->rowCount(), 1) << dialogos.join(" | ").toStdString() << mensagens.join(" | ").toStdString();
    dialogos.clear();
    QTest::keyClick(&editor, Qt::Key_F2);
    EXPECT_EQ(dialogos, QStringList{"Pronto"}) << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Valor("select VALOR_CARGA || '|' || QTD_CTE from MDFE_MASTER where CODIGO = 1"), "1200.50|1");
    ASSERT_TRUE(editor.btTransmitir->isEnabled());
    dialogos.clear();
    QTest::keyClick(&editor, Qt::Key_F3);
    EXPECT_EQ(dialogos, QStringList{"Pronto"}) << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Valor("select SITUACAO from MDFE_MASTER where CODIGO = 1"), "T");
    EXPECT_TRUE(editor.btImprimir->isEnabled());
    EXPECT_FALSE(editor.btGravar->isEnabled());

    TfrmEncerrar encerrar(dados, nullptr);
    encerrar.CriarComponente = [this] { return comp; };
    encerrar.show();
    QTest::keyClick(&encerrar, Qt::Key_F2);
    ASSERT_EQ(encerrar.grade->rowCount(), 1);
    EXPECT_EQ(encerrar.grade->item(0, 0)->text(), Valor("select CHAVE from MDFE_MASTER where CODIGO = 1"));
    dialogos.clear();
    QTest::keyClick(&encerrar, Qt::Key_F3);
    EXPECT_EQ(dialogos, QStringList{"Pronto"}) << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Valor("select SITUACAO from MDFE_MASTER where CODIGO = 1"), "E");
    EXPECT_EQ(encerrar.grade->rowCount(), 0);
}

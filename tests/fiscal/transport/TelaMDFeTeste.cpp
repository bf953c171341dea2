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

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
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

// The editor's tabs: totals, the authority's and the taxpayer's notes and the additional indicators, stored by F2 and
// carried into the manifest's XML.
TEST_F(TelaMDFe, AbasDoEditorGravamEVaoAoManifesto) {
    Sql("update MDFE_MASTER set PLACA = 'ABC1D23', PRODUTO_PREDOMINANTE = 'PAPELAO' where CODIGO = 1");
    Sql(QStringLiteral("insert into MDFE_DETALHE (CODIGO, FK_MDFE_MASTER, CHAVE, NUMERO, FK_DESTINATARIO, VALOR, PESO, FK_EMPRESA) values "
                       "(1, 1, '%1', 1001, 1, 12000, 100, 1)").arg(ChaveNFe(1001)));
    TfrmCadMDFe editor(dados, 1, nullptr);
    editor.CriarComponente = [this] { return comp; };
    editor.show();
    EXPECT_LE(editor.frameGeometry().width(), 1366);
    EXPECT_LE(editor.frameGeometry().height(), 768);
    const QStringList abas = {"Totais", "Informações do Fisco", "Informações do Contribuinte", "Adicionais"};
    for (int i = 0; i < abas.size(); ++i) EXPECT_EQ(editor.abasEditor->tabText(i), abas[i]);
    editor.cbUnidadeCarga->setCurrentText("TON");
    editor.cbTipoCarga->setCurrentText("Frigorificada");
    QTest::keyClicks(editor.edCodBarra, "7891234567895");
    editor.edInfFisco->setPlainText("NOTA DO FISCO");
    editor.edInfCpl->setPlainText("ENTREGAR NA DOCA 3");
    QTest::keyClicks(editor.edCodAgPg, "AG123");
    editor.edInicioViagem->setDateTime(QDateTime(QDate(2026, 12, 28), QTime(7, 30)));
    editor.cbCategoria->setCurrentText("Veic. Comum 5 eixos");
    editor.cbRespVP->setCurrentText("Responsável pelo Pagamento");
    editor.ckCanalVerde->setChecked(true);
    editor.ckCarregaPosterior->setChecked(true);
    editor.ckAltoDesempenho->setChecked(true);
    dialogos.clear();
    QTest::keyClick(&editor, Qt::Key_F2);
    EXPECT_EQ(dialogos, QStringList{"Pronto"}) << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Valor("select UNIDADE_CARGA || '|' || TIPO_CARGA || '|' || COD_BARRA || '|' || INFADFISCO || '|' || INFCPL || '|' || COD_AG_PG "
                    "|| '|' || cast(DH_INI_VIAGEM as varchar(24)) || '|' || CATEG_COMB_VEIC || '|' || RESP_VP || '|' || IND_CANAL_VERDE || "
                    "IND_CARREGA_POSTERIOR || IND_ALTO_DESEMP from MDFE_MASTER where CODIGO = 1"),
              "2|2|7891234567895|NOTA DO FISCO|ENTREGAR NA DOCA 3|AG123|2026-12-28 07:30:00.0000|4|1|SSS");
    const QString xml = QString::fromUtf8(MontarMDFe(*con, 1, {}).Xml);
    for (const char* parte : {"<indCanalVerde>1</indCanalVerde>", "<infCpl>ENTREGAR NA DOCA 3</infCpl>", "<infAdFisco>NOTA DO FISCO</infAdFisco>"})
        EXPECT_TRUE(xml.contains(parte)) << parte << "\n" << xml.toStdString();

    // Reopened, the tabs show what was stored.
    TfrmCadMDFe outra(dados, 1, nullptr);
    EXPECT_EQ(outra.cbTipoCarga->currentText(), "Frigorificada");
    EXPECT_EQ(outra.cbCategoria->currentText(), "Veic. Comum 5 eixos");
    EXPECT_EQ(outra.edInicioViagem->dateTime(), QDateTime(QDate(2026, 12, 28), QTime(7, 30)));
    EXPECT_TRUE(outra.ckAltoDesempenho->isChecked());
}

// F6, F7 and F8 open the recipients, a new carrier and the vehicles; what was registered there is offered at once.
TEST_F(TelaMDFe, CadastrosDoEditorPelasTeclasEListasRelidas) {
    TfrmCadMDFe editor(dados, 1, nullptr);
    editor.CriarComponente = [this] { return comp; };
    QList<int> abertos;
    editor.AbrirCadastro = [&](int tecla) {
        abertos << tecla;
        if (tecla == Qt::Key_F6)
            Sql("insert into CTE_DESTINATARIO (CODIGO, NOME, ID_CIDADE, CIDADE, UF, CNPJ, FK_EMPRESA, ATIVO) values "
                "(GEN_ID(GEN_CTE_DESTINATARIO_ID, 1), 'RECEM CADASTRADO', 4305108, 'CAXIAS DO SUL', 'RS', '34028316000103', 1, 1)");
        if (tecla == Qt::Key_F8)
            Sql("insert into VEICULOS_CAVALO (PLACA, DESCRICAO, UF, RENAVAM, RNTC, TIPO, CARROCERIA, ATIVO, TARA, PESO) values ('NOV1A23', "
                "'SCANIA', 'RS', '12345678902', '87654322', 3, 2, 'S', 8000, 30000)");
    };
    editor.show();
    editor.cbPlaca->setCurrentText("ABC1D23");
    for (int tecla : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8}) QTest::keyClick(&editor, Qt::Key(tecla));
    EXPECT_EQ(abertos, QList<int>({Qt::Key_F6, Qt::Key_F7, Qt::Key_F8}));
    EXPECT_GE(editor.cbDestinatario->findText("RECEM CADASTRADO", Qt::MatchStartsWith), 0);
    EXPECT_GE(editor.cbPlaca->findText("NOV1A23"), 0);
    EXPECT_EQ(editor.cbPlaca->currentText(), "ABC1D23");
}

// The MDF-e screens on screen (offscreen): the editor typed from a new
// manifest (documents, product, F2, F3 to the simulated authority), then the
// not-closed list closing it.
#include "LojaMDFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/transport/mdfe/EditorMDFe.h"
#include "fiscal/transport/mdfe/NumeracaoMDFe.h"
#include "fiscal/transport/telas/mdfe/FrmCadMDFe.h"
#include "platform/base/Excecao.h"
#include "fiscal/transport/telas/mdfe/FrmComplementosMDFe.h"
#include "fiscal/transport/telas/mdfe/FrmImportarMDFe.h"
#include "fiscal/transport/telas/mdfe/FrmSeguradorasMDFe.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "fiscal/transport/telas/mdfe/FrmEncerrarMDFe.h"
#include "platform/fiscal/ClienteMDFe.h"
#include "platform/fiscal/XmlNFe.h"
#include "sim/sefaz/SefazSimulada.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FonteDados.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QRegularExpression>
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
    static int Linhas(const TGradeBS* g) { return g->model()->rowCount(); }
    static QString Celula(const TGradeBS* g, int linha, const char* campo) {
        return g->model()->index(linha, ColunaDoCampo(g->model(), QLatin1String(campo))).data(Qt::EditRole).toString();
    }
    // A row opened by Insert and its cells typed from the first, each left by Enter.
    static void DigitarLinha(TGradeBS* g, const QStringList& celulas) {
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Insert);
        for (const QString& texto : celulas) {
            QWidget* editor = QApplication::focusWidget();
            ASSERT_NE(editor, nullptr);
            ASSERT_NE(editor, g) << texto.toStdString();
            QTest::keyClicks(editor, texto);
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
            QApplication::processEvents();
        }
    }
    // A stored cell opened, cleared, typed again and left by Enter.
    static void Retipar(TGradeBS* g, int linha, const char* campo, const QString& texto) {
        const QModelIndex i = g->model()->index(linha, ColunaDoCampo(g->model(), QLatin1String(campo)));
        g->setFocus();
        g->setCurrentIndex(i);
        g->edit(i);
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr) << campo;
        e->clear();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // The focus taken out of a grid to `para`, in the same window (a row stored when it is left goes then).
    static void SairDaGrade(QWidget* para) {
        para->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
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
    EXPECT_FALSE(editor.lbEmitente->text().isEmpty());
    QTest::keyClick(&editor, Qt::Key_F2);
    EXPECT_EQ(mensagens.value(0), "Informe os itens da NF-e");
    EXPECT_FALSE(editor.btTransmitir->isEnabled());

    editor.cbPlaca->setCurrentText("ABC1D23");
    QTest::keyClicks(editor.edProduto, "BOBINAS DE PAPEL");
    QApplication::setActiveWindow(&editor);
    DigitarLinha(editor.gradeDocumentos,
                 {ChaveNFe(1001), editor.gradeDocumentos->ColunaDoCampo("FK_DESTINATARIO")->PickList.value(0), "1200,50", "350"});
    ASSERT_EQ(Linhas(editor.gradeDocumentos), 1) << dialogos.join(" | ").toStdString() << mensagens.join(" | ").toStdString();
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
    EXPECT_EQ(encerrar.findChild<QLabel*>("lbEmpresa")->text(), "Empresa: " + Valor("select coalesce(nullif(trim(FANTASIA), ''), RAZAO) from EMPRESA where CODIGO = 1"));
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
    const QStringList destinatarios = editor.gradeDocumentos->ColunaDoCampo("FK_DESTINATARIO")->PickList;
    EXPECT_EQ(destinatarios.filter(QRegularExpression("^RECEM CADASTRADO \\(\\d+\\)$")).size(), 1) << destinatarios.join(" | ").toStdString();
    EXPECT_GE(editor.cbPlaca->findText("NOV1A23"), 0);
    EXPECT_EQ(editor.cbPlaca->currentText(), "ABC1D23");
}

// The complements, tab by tab: each list shows what "Adicionar" stored; the payment with its components and one bank row;
// deleting the payment takes its components and bank row with it.
TEST_F(TelaMDFe, ComplementosPorAbaGravamListamEExcluem) {
    TfrmComplementosMDFe f(dados, 1, nullptr);
    f.show();
    QApplication::setActiveWindow(&f);
    EXPECT_LE(f.frameGeometry().width(), 1366);
    EXPECT_LE(f.frameGeometry().height(), 768);
    const QStringList abas = {"CIOT", "Vale-Pedágio", "Lacres", "Lotação", "Pagamento"};
    for (int i = 0; i < abas.size(); ++i) EXPECT_EQ(f.abas->tabText(i), abas[i]);
    // Each tab's buttons stand beside its fields at the size of their captions.
    for (const char* nome : {"btAdicionarCIOT", "btExcluirVale", "btSalvarLotacao", "btPagamento", "btComponente", "btBanco"})
        EXPECT_GE(f.findChild<TBotaoBS*>(nome)->width(), 100) << nome;
    // CIOT, toll voucher and seal typed in their rows, each stored once the cell that completes it is left.
    f.abas->setCurrentIndex(0);
    DigitarLinha(f.gradeCIOT, {"123456789012", "11.222.333/0001-81"});
    ASSERT_EQ(Linhas(f.gradeCIOT), 1) << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Valor("select list(CIOT || '|' || CNPJCPF) from MDFE_CIOT"), "123456789012|11222333000181");
    f.abas->setCurrentIndex(1);
    DigitarLinha(f.gradeVale, {"61198164000160", "", "", "50,00", "Cupom"});
    EXPECT_EQ(Valor("select list(CNPJ_FORN || '|' || coalesce(CNPJ_PG, '-') || '|' || V_VALE_PED || '|' || TP_VALE_PED) from MDFE_VALE_PEDAGIO"),
              "61198164000160|-|50.00|2")
        << mensagens.join(" | ").toStdString();
    f.abas->setCurrentIndex(2);
    DigitarLinha(f.gradeLacres, {"Unidade Carga", "L-77"});
    EXPECT_EQ(Valor("select list(TIPO || '|' || N_LACRE) from MDFE_LACRES"), "2|L-77") << mensagens.join(" | ").toStdString();
    QTest::keyClicks(f.edCarregaDocumento, "11222333000181");
    QTest::keyClicks(f.edCepCarrega, "95010000");
    QTest::keyClicks(f.edCarregaUF, "rs");
    QTest::keyClicks(f.edCepDescarrega, "90010000");
    mensagens.clear();
    f.SalvarLotacao();
    EXPECT_EQ(mensagens, QStringList{"Lotacao salva."});
    EXPECT_EQ(Valor("select ORIG_CNPJ_CPF || '|' || ORIG_CEP || '|' || ORIG_UF || '|' || DEST_CEP || '|' || coalesce(DEST_UF, '-') from "
                    "MDFE_LOTACAO where FK_MDFE_MASTER = 1"),
              "11222333000181|95010000|RS|90010000|-");

    // Without a stored payment there is nothing to hang a component or a bank row on.
    f.abas->setCurrentIndex(4);
    QWidget* fora = f.findChild<QWidget*>("barraAbas");
    mensagens.clear();
    for (TGradeBS* g : {f.gradeComponentes, f.gradeBanco}) {
        QTest::keyClick(g, Qt::Key_Insert);
        EXPECT_EQ(Linhas(g), 0);
    }
    EXPECT_EQ(mensagens, QStringList({"Selecione um pagamento primeiro.", "Selecione um pagamento primeiro."}));
    // The payment is typed cell by cell and stored only when its row is left, with the whole contract as its freight.
    const QString pagamentos = "select list(X_NOME || '|' || CPF_CNPJ || '|' || V_CONTRATO || '|' || IND_PAG || '|' || IND_ALTO_DESEMP || "
                               "IND_ANTECIPA_ADIANT) from MDFE_PAGTO";
    const QString componentes = "select list(TP_COMP || '|' || V_COMP || '|' || coalesce(X_COMP, '')) from MDFE_PAGTO_COMP";
    mensagens.clear();
    DigitarLinha(f.gradePagamentos, {"JOAO DA SILVA", "52998224725", "1500,00", "", "S"});
    EXPECT_EQ(Valor("select count(*) from MDFE_PAGTO"), "0");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" | ").toStdString();
    SairDaGrade(fora);
    EXPECT_EQ(Valor(pagamentos), "JOAO DA SILVA|52998224725|1500.00|0|SN") << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Valor(componentes), "3|1500.00|");
    EXPECT_EQ(Celula(f.gradePagamentos, 0, "V_CONTRATO") + "|" + Celula(f.gradePagamentos, 0, "IND_PAG") + "|" +
                  Celula(f.gradePagamentos, 0, "IND_ANTECIPA_ADIANT"),
              "1500.00|A Vista|N");
    ASSERT_EQ(Linhas(f.gradeComponentes), 1);
    EXPECT_EQ(Celula(f.gradeComponentes, 0, "TP_COMP"), "Frete");
    // Retyped: the payment when its row is left again; a refused document shows what is stored.
    Retipar(f.gradePagamentos, 0, "V_CONTRATO", "1600,00");
    SairDaGrade(fora);
    EXPECT_EQ(Valor(pagamentos), "JOAO DA SILVA|52998224725|1600.00|0|SN") << mensagens.join(" | ").toStdString();
    Retipar(f.gradePagamentos, 0, "CPF_CNPJ", "123");
    SairDaGrade(fora);
    EXPECT_EQ(mensagens, QStringList{"Informe o CPF ou o CNPJ do responsável pelo pagamento."});
    EXPECT_EQ(Celula(f.gradePagamentos, 0, "CPF_CNPJ"), "52998224725");
    EXPECT_EQ(Valor(pagamentos), "JOAO DA SILVA|52998224725|1600.00|0|SN");
    // Components: the first retyped, one more stored once its value is left.
    mensagens.clear();
    Retipar(f.gradeComponentes, 0, "V_COMP", "1400,00");
    DigitarLinha(f.gradeComponentes, {"Impostos", "200,00"});
    EXPECT_EQ(Valor(componentes), "3|1400.00|,1|200.00|") << mensagens.join(" | ").toStdString();
    // The bank row, stored when it is left; one per payment.
    f.abasPagamento->setCurrentIndex(1);
    DigitarLinha(f.gradeBanco, {"", "", "11222333000181"});
    EXPECT_EQ(Valor("select count(*) from MDFE_PAGTO_BANCO"), "0");
    SairDaGrade(fora);
    EXPECT_EQ(Valor("select CNPJ_IPEF || '|' || coalesce(PIX, '-') from MDFE_PAGTO_BANCO"), "11222333000181|-") << mensagens.join(" | ").toStdString();
    Retipar(f.gradeBanco, 0, "PIX", "joao@exemplo.com.br");
    SairDaGrade(fora);
    EXPECT_EQ(Valor("select CNPJ_IPEF || '|' || coalesce(PIX, '-') from MDFE_PAGTO_BANCO"), "11222333000181|joao@exemplo.com.br");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" | ").toStdString();
    DigitarLinha(f.gradeBanco, {"", "", "", "outra@exemplo.com.br"});
    SairDaGrade(fora);
    EXPECT_EQ(mensagens, QStringList{"Ja existe registro bancario para este pagamento."});
    EXPECT_EQ(Valor("select count(*) from MDFE_PAGTO_BANCO"), "1");

    // A second payment stored when the cursor goes up to the first, whose lists come back.
    mensagens.clear();
    DigitarLinha(f.gradePagamentos, {"TRANSPORTES NORTE", "11222333000181", "300,00", "A Prazo"});
    QTest::keyClick(f.gradePagamentos, Qt::Key_Up);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(Valor(pagamentos), "JOAO DA SILVA|52998224725|1600.00|0|SN,TRANSPORTES NORTE|11222333000181|300.00|1|NN")
        << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Linhas(f.gradeBanco), 1);

    dialogos.clear();
    f.findChild<TBotaoBS*>("btExcluirPagamento")->Click();
    EXPECT_EQ(mensagens.last(), "Excluir este pagamento (e seus componentes/banco)?");
    EXPECT_EQ(Linhas(f.gradePagamentos), 1);
    EXPECT_EQ(Linhas(f.gradeComponentes), 0);
    EXPECT_EQ(Linhas(f.gradeBanco), 0);
    EXPECT_EQ(Valor("select (select list(X_NOME) from MDFE_PAGTO) || '|' || (select list(V_COMP) from MDFE_PAGTO_COMP) || '|' || "
                    "(select count(*) from MDFE_PAGTO_BANCO) from RDB$DATABASE"),
              "TRANSPORTES NORTE|300.00|0");
}

// A payment or bank row left incomplete or wrong: the reason in Portuguese, nothing written, the row kept to be mended
// until Esc.
TEST_F(TelaMDFe, PagamentoEBancoRecusadosAoSairDaLinhaSemGravar) {
    Sql("insert into MDFE_PAGTO (CODIGO, FK_MDFE_MASTER, X_NOME, CPF_CNPJ, V_CONTRATO, IND_PAG, IND_ALTO_DESEMP, IND_ANTECIPA_ADIANT) values "
        "(GEN_ID(GEN_MDFE_PAGTO, 1), 1, 'JOAO', '52998224725', 100, 0, 'N', 'N')");
    TfrmComplementosMDFe f(dados, 1, nullptr);
    f.show();
    QApplication::setActiveWindow(&f);
    f.abas->setCurrentIndex(4);
    f.abasPagamento->setCurrentIndex(1);
    QWidget* fora = f.findChild<QWidget*>("barraAbas");
    struct Caso {
        const char* oque;
        TGradeBS* grade;
        QStringList celulas;
        const char* aviso;
        const char* contagem;
    };
    const char* pagamentos = "select count(*) from MDFE_PAGTO";
    const char* bancos = "select count(*) from MDFE_PAGTO_BANCO";
    const Caso casos[] = {
        {"CPF curto", f.gradePagamentos, {"MARIA", "5299822472", "10"}, "Informe o CPF ou o CNPJ do responsável pelo pagamento.", pagamentos},
        {"valor que não é número", f.gradePagamentos, {"MARIA", "52998224725", "dez"}, "O valor do contrato é um número.", pagamentos},
        {"valor negativo", f.gradePagamentos, {"MARIA", "52998224725", "-1"}, "O valor do contrato não pode ser negativo.", pagamentos},
        {"nome longo", f.gradePagamentos, {QString(61, 'M'), "52998224725", "10"}, "O nome do responsável tem no máximo 60 caracteres.",
         pagamentos},
        {"banco sem agência", f.gradeBanco, {"341"}, "Informe o banco e a agência, a chave PIX ou o CNPJ da IPEF.", bancos},
        {"IPEF curta", f.gradeBanco, {"", "", "1122233300018"}, "O CNPJ da IPEF tem 14 dígitos.", bancos},
        {"PIX longo", f.gradeBanco, {"", "", "", QString(61, 'p')}, "Banco, agência ou PIX longos demais.", bancos},
    };
    for (const Caso& c : casos) {
        const QString antes = Valor(QString::fromLatin1(c.contagem));
        const int linhas = Linhas(c.grade);
        // The bank row hangs on the stored payment.
        f.gradePagamentos->setCurrentIndex(f.gradePagamentos->model()->index(0, 1));
        mensagens.clear();
        DigitarLinha(c.grade, c.celulas);
        EXPECT_TRUE(mensagens.isEmpty()) << c.oque << ": " << mensagens.join(" | ").toStdString();
        SairDaGrade(fora);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.aviso)}) << c.oque;
        EXPECT_EQ(Valor(QString::fromLatin1(c.contagem)), antes) << c.oque;
        EXPECT_EQ(Linhas(c.grade), linhas + 1) << c.oque;
        c.grade->setFocus();
        QTest::keyClick(c.grade, Qt::Key_Escape);
        EXPECT_EQ(Linhas(c.grade), linhas) << c.oque;
        ASSERT_TRUE(f.isVisible()) << c.oque;
    }
}

// CIOT, toll voucher and seal rows refused cell by cell: the reason in Portuguese, nothing written, the row kept to be
// mended until Esc; a stored seal retyped is stored, or refused with what is stored shown again; "Excluir" asks first.
TEST_F(TelaMDFe, ComplementosDigitadosNaGradeRecusadosSemGravar) {
    TfrmComplementosMDFe f(dados, 1, nullptr);
    f.show();
    QApplication::setActiveWindow(&f);
    struct Caso {
        const char* oque;
        int aba;
        TGradeBS* grade;
        QStringList celulas;
        const char* aviso;
        const char* tabela;
    };
    const Caso casos[] = {
        {"CIOT curto", 0, f.gradeCIOT, {"12345678901", "11222333000181"}, "O CIOT tem 12 dígitos.", "MDFE_CIOT"},
        {"CPF do CIOT curto", 0, f.gradeCIOT, {"123456789012", "1122233300018"}, "Informe o CPF (11 dígitos) ou o CNPJ (14 dígitos) do CIOT.",
         "MDFE_CIOT"},
        {"valor que não é número", 1, f.gradeVale, {"61198164000160", "", "", "doze"}, "O valor do vale-pedágio é um número.",
         "MDFE_VALE_PEDAGIO"},
        {"valor negativo", 1, f.gradeVale, {"61198164000160", "", "", "-5"}, "O valor do vale-pedágio não pode ser negativo.",
         "MDFE_VALE_PEDAGIO"},
        {"fornecedora sem CNPJ", 1, f.gradeVale, {"6119816400016", "", "", "5"}, "Informe o CNPJ (14 dígitos) da fornecedora do vale-pedágio.",
         "MDFE_VALE_PEDAGIO"},
        {"lacre longo", 2, f.gradeLacres, {"Unidade Transp.", QString(21, 'L')}, "O lacre tem de 1 a 20 caracteres.", "MDFE_LACRES"},
    };
    for (const Caso& c : casos) {
        f.abas->setCurrentIndex(c.aba);
        mensagens.clear();
        DigitarLinha(c.grade, c.celulas);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.aviso)}) << c.oque;
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from %1").arg(QLatin1String(c.tabela))), "0") << c.oque;
        EXPECT_EQ(Linhas(c.grade), 1) << c.oque;
        QTest::keyClick(c.grade, Qt::Key_Escape);
        EXPECT_EQ(Linhas(c.grade), 0) << c.oque;
        ASSERT_TRUE(f.isVisible()) << c.oque;
    }
    const QString lacres = "select list(TIPO || '|' || N_LACRE) from MDFE_LACRES";
    f.abas->setCurrentIndex(2);
    DigitarLinha(f.gradeLacres, {"", "L-1"});
    EXPECT_EQ(Valor(lacres), "0|L-1");
    mensagens.clear();
    Retipar(f.gradeLacres, 0, "N_LACRE", "L-2");
    EXPECT_EQ(Valor(lacres), "0|L-2");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" | ").toStdString();
    Retipar(f.gradeLacres, 0, "N_LACRE", QString(21, 'L'));
    EXPECT_EQ(mensagens, QStringList{"O lacre tem de 1 a 20 caracteres."});
    EXPECT_EQ(Valor(lacres), "0|L-2");
    EXPECT_EQ(Celula(f.gradeLacres, 0, "N_LACRE"), "L-2");
    mensagens.clear();
    f.gradeLacres->setCurrentIndex(f.gradeLacres->model()->index(0, 1));
    f.findChild<TBotaoBS*>("btExcluirLacre")->Click();
    EXPECT_EQ(mensagens, QStringList{"Excluir este lacre?"});
    EXPECT_EQ(Valor("select count(*) from MDFE_LACRES"), "0");
    EXPECT_EQ(Linhas(f.gradeLacres), 0);
}

// F9 asks first for what the complements hang on, in order, then stores the header before opening them.
TEST_F(TelaMDFe, ComplementosDoEditorPedemOQueFalta) {
    TfrmCadMDFe editor(dados, 1, nullptr);
    editor.CriarComponente = [this] { return comp; };
    editor.show();
    mensagens.clear();
    QTest::keyClick(&editor, Qt::Key_F9);
    EXPECT_EQ(mensagens, QStringList{"Informe os itens da NF-e/CT-e antes de abrir os complementos."});
    QApplication::setActiveWindow(&editor);
    DigitarLinha(editor.gradeDocumentos, {ChaveNFe(1001)});
    ASSERT_EQ(Valor("select count(*) from MDFE_DETALHE where FK_MDFE_MASTER = 1"), "1") << mensagens.join(" | ").toStdString();
    mensagens.clear();
    QTest::keyClick(&editor, Qt::Key_F9);
    EXPECT_EQ(mensagens, QStringList{"Informe a Placa Principal antes de abrir os complementos."});
    editor.cbPlaca->setCurrentText("ABC1D23");
    mensagens.clear();
    QTest::keyClick(&editor, Qt::Key_F9);
    EXPECT_EQ(mensagens, QStringList{"Informe o Produto Predominante antes de abrir os complementos."});
    EXPECT_EQ(Valor("select coalesce(PLACA, '-') from MDFE_MASTER where CODIGO = 1"), "-");
}

// F5: the import window brings a transmitted CT-e by its number into the items; "Ler XML" swaps the company for the
// path, and a path that opens nothing imports nothing.
TEST_F(TelaMDFe, ImportarPeloNumeroOuPeloXml) {
    const QString semDv = "43261211222333000181570010000000531100000004";
    const QString chave = semDv.left(43) + QString::number(ChaveAcesso::Digito(semDv.left(43)));
    Sql(QStringLiteral("insert into CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, MODELO, SERIE, SITUACAO, CHAVE, FK_DESTINATARIO, VALOR_CARGA, "
                       "METRAGEM, QTD) values (153, 1, 53, 57, 1, 'T', '%1', 1, 25000, '2', 2.5)").arg(chave));
    TfrmCadMDFe editor(dados, 1, nullptr);
    editor.CriarComponente = [this] { return comp; };
    QStringList vistos;
    editor.AbrirImportacao = [&](TfrmImportarMDFe& f) {
        EXPECT_EQ(f.cbTipo->currentText(), "NFE");
        EXPECT_EQ(f.lbEmpresa->text(), "Empresa");
        f.show();
        f.cbTipo->setCurrentText("CTE");
        QTest::keyClicks(f.edNumero, "53x");
        EXPECT_EQ(f.edNumero->text(), "53");
        QTest::keyClick(&f, Qt::Key_F2);
        vistos << QString::number(f.result());
    };
    editor.show();
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_EQ(vistos, QStringList{QString::number(QDialog::Accepted)});
    ASSERT_EQ(Linhas(editor.gradeDocumentos), 1) << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Celula(editor.gradeDocumentos, 0, "CHAVE"), chave);
    EXPECT_EQ(Valor("select TIPO_MDFE || '|' || PESO from MDFE_MASTER m join MDFE_DETALHE d on d.FK_MDFE_MASTER = m.CODIGO"), "CTE|2500.000");

    editor.AbrirImportacao = [&](TfrmImportarMDFe& f) {
        f.show();
        f.EscolherArquivo = [] { return QStringLiteral("/nao/existe/cte.xml"); };
        f.ckLerXml->setChecked(true);
        EXPECT_EQ(f.lbEmpresa->text(), "Caminho");
        EXPECT_FALSE(f.cbEmpresa->isVisible());
        f.btProcurar->Click();
        EXPECT_EQ(f.edCaminho->text(), "/nao/existe/cte.xml");
        mensagens.clear();
        f.Importar();
        EXPECT_EQ(mensagens, QStringList{"Arquivo não encontrado!"});
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    };
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_EQ(Linhas(editor.gradeDocumentos), 1);
}

// The route goes with the manifest: a state typed into a new manifest
// without a carrier is refused with the warning and nothing is written
// (the rule refuses it too); once a carrier is chosen the header is stored
// first and the state joins the route.
TEST_F(TelaMDFe, PercursoDeManifestoNovoPedeTransportadoraEDestino) {
    const int codigo = TNumeracaoMDFe::CriarMDFe(*con, 1, QDate(2026, 3, 10)).Codigo;
    const QString percurso = QStringLiteral("select count(*) from MDFE_PERCURSO where FK_MDFE_MASTER = %1").arg(codigo);
    TfrmCadMDFe editor(dados, codigo, nullptr);
    editor.show();
    editor.cbTransportador->setCurrentIndex(0);
    ASSERT_LE(editor.cbTransportador->currentData().toInt(), 0);
    QApplication::setActiveWindow(&editor);
    editor.gradePercurso->setFocus();
    QTest::keyClick(editor.gradePercurso, Qt::Key_Insert);
    EXPECT_EQ(Linhas(editor.gradePercurso), 0) << "nenhuma linha aberta";
    EXPECT_EQ(dialogos.value(0), "Percurso");
    EXPECT_EQ(mensagens.value(0), EditorMDFe::MensagemPercursoSemCabecalho());
    EXPECT_EQ(Valor(percurso), "0");
    QString erro;
    try {
        EditorMDFe::AdicionarPercurso(*con, codigo, "SC");
    } catch (const std::exception& e) {
        erro = MensagemDaExcecao(e);
    }
    EXPECT_EQ(erro, EditorMDFe::MensagemPercursoSemCabecalho());
    EXPECT_EQ(Valor(percurso), "0");

    editor.cbTransportador->setCurrentIndex(1);
    ASSERT_GT(editor.cbTransportador->currentData().toInt(), 0);
    dialogos.clear();
    DigitarLinha(editor.gradePercurso, {"sc"});
    EXPECT_TRUE(dialogos.isEmpty()) << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Valor(percurso), "1");
    EXPECT_EQ(Valor(QStringLiteral("select FK_TRANSPORTADOR from MDFE_MASTER where CODIGO = %1").arg(codigo)),
              editor.cbTransportador->currentData().toString());
    ASSERT_EQ(Linhas(editor.gradePercurso), 1);
    EXPECT_EQ(Celula(editor.gradePercurso, 0, "UF"), "SC");
}

// F5 in a new manifest keeps what was typed and not yet saved: the carrier, the plate, the states and the product stay;
// the NF-e joins the items and the end of the route follows its customer, and F3 waits for F2.
TEST_F(TelaMDFe, ImportarNaoApagaOCabecalhoDigitado) {
    Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
        "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 900, 'JURÍDICA', '61.198.164/0001-60', 'ISENTO', "
        "'MERCADO CLIENTE LTDA', 'MERCADO', 'RUA D', '9', 'CENTRO', 4305108, 'CAXIAS DO SUL', 'RS', '95010000', CURRENT_DATE, "
        "'S', 'N', 'N', 'N', 'N', 'N', 'S')");
    const QString chave = ChaveNFe(4321);
    Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, SITUACAO, FKEMPRESA, CHAVE, ID_CLIENTE, TOTAL, PESOB) "
                       "values (9000, 4321, 1, '55', 'T', 1, '%1', 900, 4500.75, 1900)").arg(chave));
    const int codigo = TNumeracaoMDFe::CriarMDFe(*con, 1, QDate(2026, 3, 10)).Codigo;
    TfrmCadMDFe editor(dados, codigo, nullptr);
    editor.show();
    editor.cbTransportador->setCurrentIndex(editor.cbTransportador->findData(5));
    ASSERT_EQ(editor.cbTransportador->currentData().toInt(), 5);
    editor.cbMotorista->setCurrentIndex(editor.cbMotorista->findData(9));
    editor.cbPlaca->setCurrentText("ABC1D23");
    editor.cbUFInicio->setCurrentText("SC");
    editor.cbUFFim->setCurrentText("PR");
    editor.cbTipo->setCurrentText("TAC");
    QTest::keyClicks(editor.edProduto, "BOBINAS");
    editor.btTransmitir->setEnabled(true);
    editor.AbrirImportacao = [&](TfrmImportarMDFe& f) {
        f.show();
        QTest::keyClicks(f.edNumero, "4321");
        QTest::keyClick(&f, Qt::Key_F2);
    };
    QTest::keyClick(&editor, Qt::Key_F5);
    ASSERT_EQ(Linhas(editor.gradeDocumentos), 1) << mensagens.join(" | ").toStdString();
    EXPECT_EQ(Celula(editor.gradeDocumentos, 0, "CHAVE"), chave);
    EXPECT_EQ(editor.cbTransportador->currentData().toInt(), 5);
    EXPECT_EQ(editor.cbMotorista->currentData().toInt(), 9);
    EXPECT_EQ(editor.cbPlaca->currentText(), "ABC1D23");
    EXPECT_EQ(editor.cbUFInicio->currentText(), "SC");
    EXPECT_EQ(editor.cbTipo->currentText(), "TAC");
    EXPECT_EQ(editor.edProduto->text(), "BOBINAS");
    EXPECT_EQ(editor.cbUFFim->currentText() + "|" + editor.cbDestino->currentData().toString(), "RS|4305108");
    EXPECT_EQ(editor.cbTipoMDFe->currentText(), "NFE");
    EXPECT_FALSE(editor.btTransmitir->isEnabled());
    EXPECT_TRUE(editor.btGravar->isEnabled());
    // Nothing typed was stored by the import: F2 stores it.
    const QString cabecalho = QStringLiteral("select coalesce(FK_TRANSPORTADOR, 0) || '|' || coalesce(PLACA, '') || '|' || UF_INICIO || '|' || "
                                             "UF_FIM || '|' || coalesce(PRODUTO_PREDOMINANTE, '') from MDFE_MASTER where CODIGO = %1").arg(codigo);
    EXPECT_TRUE(Valor(cabecalho).startsWith("0||")) << Valor(cabecalho).toStdString();
    editor.Gravar();
    EXPECT_EQ(Valor(cabecalho), "5|ABC1D23|SC|RS|BOBINAS");
}

// The documents and the route typed in their grids: a new row is stored when its key is left and every cell after
// that; a refused cell says why and writes nothing (a stored row shows what is stored again); Esc gives up a row not
// stored; CTRL + Delete removes the current row; a manifest no longer open takes no row.
TEST_F(TelaMDFe, DocumentosEPercursoDigitadosNaGrade) {
    const QString documentos = "select list(NUMERO || '|' || coalesce(FK_DESTINATARIO, 0) || '|' || VALOR || '|' || PESO, ';') from "
                               "(select * from MDFE_DETALHE where FK_MDFE_MASTER = 1 order by CODIGO)";
    const QString totais = "select QTD_CTE || '|' || VALOR_CARGA || '|' || QTD_CARGA from MDFE_MASTER where CODIGO = 1";
    TfrmCadMDFe editor(dados, 1, nullptr);
    editor.show();
    QApplication::setActiveWindow(&editor);
    TGradeBS* g = editor.gradeDocumentos;
    const QString destinatario = g->ColunaDoCampo("FK_DESTINATARIO")->PickList.value(0);
    ASSERT_FALSE(destinatario.isEmpty());

    struct Caso {
        const char* oque;
        QStringList celulas;   // typed in a new row, from the key on
        const char* aviso;     // the refusal, or none
        const char* gravado;   // MDFE_DETALHE afterwards
    };
    const QString boa = ChaveNFe(1003);
    const QString dvErrado = boa.left(43) + QString::number((boa.right(1).toInt() + 1) % 10);
    const Caso casos[] = {
        {"chave e o resto da linha", {ChaveNFe(1001), destinatario, "1.200,50", "350,5"}, nullptr, "1001|1|1200.50|350.500"},
        {"só a chave: valor e peso 0", {ChaveNFe(1002)}, nullptr, "1001|1|1200.50|350.500;1002|0|0.00|0.000"},
        {"chave repetida", {ChaveNFe(1001)}, "Esta chave já está no manifesto.", "1001|1|1200.50|350.500;1002|0|0.00|0.000"},
        {"dígito errado", {dvErrado}, "A chave de acesso tem 44 dígitos com o dígito verificador certo.",
         "1001|1|1200.50|350.500;1002|0|0.00|0.000"},
    };
    for (const Caso& c : casos) {
        mensagens.clear();
        g->setCurrentIndex(g->model()->index(qMax(0, Linhas(g) - 1), 2));
        DigitarLinha(g, c.celulas);
        EXPECT_EQ(mensagens, c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList()) << c.oque;
        EXPECT_EQ(Valor(documentos), c.gravado) << c.oque;
        // A refused row stays on screen to be mended; Esc gives it up.
        if (c.aviso) {
            EXPECT_EQ(Linhas(g), 3) << c.oque;
            QTest::keyClick(g, Qt::Key_Escape);
            EXPECT_EQ(Linhas(g), 2) << c.oque;
        }
    }
    EXPECT_EQ(Valor(totais), "2|1200.50|350.500");

    // A stored row retyped: the weight stored, a text that is no number refused with the stored value shown again.
    const auto retipar = [&](int linha, const char* campo, const QString& texto) {
        mensagens.clear();
        Retipar(g, linha, campo, texto);
    };
    retipar(1, "PESO", "80");
    EXPECT_EQ(Valor(documentos), "1001|1|1200.50|350.500;1002|0|0.00|80.000");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" | ").toStdString();
    retipar(1, "VALOR", "doze");
    EXPECT_EQ(mensagens, QStringList{"Valor e peso são números."});
    EXPECT_EQ(Valor(documentos), "1001|1|1200.50|350.500;1002|0|0.00|80.000");
    EXPECT_EQ(Celula(g, 1, "VALOR"), FormatarDecimal(Decimal(), 2, 2));
    retipar(0, "VALOR", "-5");
    EXPECT_EQ(mensagens, QStringList{"O valor não pode ser negativo."});
    EXPECT_EQ(Valor(totais), "2|1200.50|430.500");

    // CTRL + Delete on the second row.
    g->setFocus();
    g->setCurrentIndex(g->model()->index(1, 2));
    QTest::keyClick(&editor, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Valor(documentos), "1001|1|1200.50|350.500");
    EXPECT_EQ(Linhas(g), 1);

    // The route: typed in lower case, retyped, a state that does not exist refused.
    const QString percurso = "select list(UF, ',') from (select UF from MDFE_PERCURSO where FK_MDFE_MASTER = 1 order by CODIGO)";
    DigitarLinha(editor.gradePercurso, {"sc"});
    DigitarLinha(editor.gradePercurso, {"pr"});
    EXPECT_EQ(Valor(percurso), "SC,PR");
    mensagens.clear();
    DigitarLinha(editor.gradePercurso, {"XX"});
    EXPECT_EQ(mensagens, QStringList{"UF inválida: \"XX\"."});
    EXPECT_EQ(Valor(percurso), "SC,PR");
    QTest::keyClick(editor.gradePercurso, Qt::Key_Escape);
    EXPECT_EQ(Linhas(editor.gradePercurso), 2);
    editor.gradePercurso->setCurrentIndex(editor.gradePercurso->model()->index(0, 1));
    QTest::keyClick(&editor, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Valor(percurso), "PR");

    // Transmitted: the grids take no row.
    Sql("update MDFE_MASTER set SITUACAO = 'T' where CODIGO = 1");
    TfrmCadMDFe transmitido(dados, 1, nullptr);
    transmitido.show();
    QApplication::setActiveWindow(&transmitido);
    transmitido.gradeDocumentos->setFocus();
    QTest::keyClick(transmitido.gradeDocumentos, Qt::Key_Insert);
    EXPECT_EQ(Linhas(transmitido.gradeDocumentos), 1);
}

// The F10 window's insurers and endorsements typed in their grids: a new insurer is stored once its name is left, a
// refused one says why, writes nothing and stays to be mended (Esc gives it up); a stored cell retyped is stored, or
// refused with what is stored shown again; an endorsement needs a stored insurer; Delete takes an insurer with its
// endorsements.
TEST_F(TelaMDFe, SeguradorasEAverbacoesDigitadasNaGrade) {
    const QString seguradoras = "select list(RESPONSAVEL || '|' || CNPJ || '|' || NOME || '|' || coalesce(APOLICE, ''), ';') from "
                                "(select * from MDFE_SEGURADORA where FK_MDFE = 1 order by CODIGO)";
    const QString averbacoes = "select list(AVERBACAO, ';') from (select * from MDFE_AVERBACAO order by CODIGO)";
    {
        // No insurer yet: no endorsement row opens.
        TfrmSeguradorasMDFe vazia(dados, 1, nullptr);
        vazia.show();
        QApplication::setActiveWindow(&vazia);
        vazia.gradeAverbacoes->setFocus();
        QTest::keyClick(vazia.gradeAverbacoes, Qt::Key_Insert);
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8("Inclua a seguradora antes das averbações.")});
        EXPECT_EQ(Linhas(vazia.gradeAverbacoes), 0);
    }
    TfrmSeguradorasMDFe f(dados, 1, nullptr);
    f.show();
    QApplication::setActiveWindow(&f);
    EXPECT_LE(f.width(), 1366);
    EXPECT_LE(f.height(), 768);
    TGradeBS* g = f.gradeSeguradoras;
    struct Caso {
        const char* oque;
        QStringList celulas;  // responsible, CNPJ, name, policy
        const char* aviso;
        QString gravado;
    };
    const QString uma = "Emitente|61198164000160|SEGURADORA X|AP-1";
    const Caso casos[] = {
        {"a linha inteira", {"Emitente", "61.198.164/0001-60", "SEGURADORA X", "AP-1"}, nullptr, uma},
        {"CNPJ curto", {"Tomador", "123", "OUTRA"}, "Informe o CNPJ (14 dígitos) da seguradora.", uma},
        {"nome longo", {"Tomador", "61198164000160", QString(31, 'N')}, "O nome da seguradora tem de 1 a 30 caracteres.", uma},
    };
    for (const Caso& c : casos) {
        mensagens.clear();
        DigitarLinha(g, c.celulas);
        EXPECT_EQ(mensagens, c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList()) << c.oque;
        EXPECT_EQ(Valor(seguradoras), c.gravado) << c.oque;
        if (c.aviso) {
            EXPECT_EQ(Linhas(g), 2) << c.oque;
            QTest::keyClick(g, Qt::Key_Escape);
            EXPECT_EQ(Linhas(g), 1) << c.oque;
        }
    }
    ASSERT_TRUE(f.isVisible()) << "Esc on a row being typed leaves the window";
    // Retyped: the policy stored; a CNPJ too short refused with the stored one shown again.
    mensagens.clear();
    Retipar(g, 0, "APOLICE", "AP-2");
    EXPECT_EQ(Valor(seguradoras), "Emitente|61198164000160|SEGURADORA X|AP-2");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" | ").toStdString();
    Retipar(g, 0, "CNPJ", "1");
    EXPECT_EQ(mensagens, QStringList{QString::fromUtf8("Informe o CNPJ (14 dígitos) da seguradora.")});
    EXPECT_EQ(Valor(seguradoras), "Emitente|61198164000160|SEGURADORA X|AP-2");
    EXPECT_EQ(Celula(g, 0, "CNPJ"), "61198164000160");

    // The endorsements of the current insurer.
    g->setCurrentIndex(g->model()->index(0, 1));
    EXPECT_EQ(f.lbSeguradora->text(), QString::fromUtf8("Averbações de SEGURADORA X"));
    mensagens.clear();
    DigitarLinha(f.gradeAverbacoes, {"AV-9"});
    DigitarLinha(f.gradeAverbacoes, {QString(41, '9')});
    EXPECT_EQ(mensagens, QStringList{QString::fromUtf8("A averbação tem de 1 a 40 caracteres.")});
    EXPECT_EQ(Valor(averbacoes), "AV-9");
    QTest::keyClick(f.gradeAverbacoes, Qt::Key_Escape);
    ASSERT_EQ(Linhas(f.gradeAverbacoes), 1);
    mensagens.clear();
    Retipar(f.gradeAverbacoes, 0, "AVERBACAO", "AV-10");
    EXPECT_EQ(Valor(averbacoes), "AV-10");
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" | ").toStdString();

    // Delete on the insurer (confirmed) takes its endorsements too.
    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, 1));
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(Linhas(g), 0);
    EXPECT_EQ(Linhas(f.gradeAverbacoes), 0);
    EXPECT_EQ(Valor("select count(*) from MDFE_SEGURADORA") + "|" + Valor("select count(*) from MDFE_AVERBACAO"), "0|0");
}

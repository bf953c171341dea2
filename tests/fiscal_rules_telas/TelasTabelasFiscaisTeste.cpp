// The tax tables through their windows, opened by their menu items as the
// program registers them.
#include "core/DadosDeTeste.h"
#include "core/data/ItensMenu.h"
#include "core/data/ServicosDesktop.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/rules/telas/FrmBuscaTribNCM.h"
#include "fiscal/rules/telas/FrmCFOP.h"
#include "fiscal/rules/telas/FrmCadTribNcm.h"
#include "fiscal/rules/telas/FrmConsultaFiscal.h"
#include "fiscal/rules/telas/FrmIBPT.h"
#include "fiscal/rules/telas/FrmRepasseNCM.h"
#include "fiscal/rules/telas/Frmibs.h"
#include "fiscal/rules/telas/RegistroRegrasFiscais.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include "ui/notifications/Notificacoes.h"

#include <gtest/gtest.h>

namespace {
class TelasTabelasFiscais : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("update or insert into EMPRESA (CODIGO, RAZAO, UF, PESQUISA_POR_PARTE) values (1, 'LOJA', 'SP', 'N') matching (CODIGO)");
        Sql("update or insert into USUARIOS (CODIGO, LOGIN, ATIVO, SUPERVISOR) values (1, 'GERENTE', 'S', 'S') matching (CODIGO)");
        for (const QString& tela : {QString(ItemMenu::MnCFOP), QString(ItemMenu::MnIBPT), QString(ItemMenu::MnTribNCM),
                                    QString(ItemMenu::RepasseNCmPorGrupo1), QString(ItemMenu::MnTabelaClassificacaoFiscal)})
            if (Texto(QStringLiteral("select count(*) from TELAS where TELA = '%1'").arg(tela)) == "0")
                Sql(QStringLiteral("insert into TELAS (CODIGO, TELA, NOME) values ((select coalesce(max(CODIGO), 0) + 1 "
                                   "from TELAS), '%1', '%1')").arg(tela));
        AjustaPermissoes(*dados);
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            const int sim = p.botoes.indexOf(resposta);
            return TRespostaDialogo{sim >= 0 ? sim : 0, {}};
        });
        RegistrarTelasRegrasFiscais(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    template <class T>
    std::unique_ptr<T> Abrir(const QString& item) {
        const TTelaRegistrada* t = registro.Achar(item);
        EXPECT_NE(t, nullptr);
        std::unique_ptr<T> f(qobject_cast<T*>(t->fabrica(TContextoTela{*dados, item, nullptr})));
        f->show();
        return f;
    }
    TRegistroShell registro;
    QStringList dialogos;
    QString resposta = QStringLiteral("Sim");
};

// A state's file read by "Atualizar" and written by "Confirmar": the old
// table is replaced, only the records the table keeps are written.
TEST_F(TelasTabelasFiscais, IBPTLidoEConfirmadoTrocaATabela) {
    Sql("insert into IBPT (CODIGO, EX, TIPO, DESCRICAO) values ('99999999', '0', '0', 'ANTIGA')");
    const QString arquivo = NaPasta("TabelaIBPTaxSP.csv");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;chave;"
            "versao;fonte\n"
            "22021000;;0;\"Agua mineral\";7.85;10.45;18.00;0.00;01/12/2026;31/01/2027;9C4A1B;26.2.A;IBPT/empresometro.com.br\n"
            "22021000;01;0;\"Agua com Ex\";7.85;10.45;18.00;0.00;01/12/2026;31/01/2027;9C4A1B;26.2.A;IBPT\n"
            "19053100;0;0;\"Biscoitos\";7.85;10.45;18.00;0.00;01/12/2026;31/01/2027;9C4A1B;26.2.A;IBPT\n"
            "linha;quebrada\n");
    f.close();
    auto w = Abrir<TfrmIBPT>(ItemMenu::MnIBPT);
    EXPECT_FALSE(w->btConfirmar->isEnabled());
    w->edCaminho->setText(arquivo);
    QTest::mouseClick(w->btAtualizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Iniciando a importação de 3 registros..."));
    auto* modelo = qobject_cast<TModeloConsulta*>(w->grade->model());
    ASSERT_EQ(modelo->rowCount(), 2);
    EXPECT_EQ(modelo->Valor(0, 4).toString(), "7,85 %");
    EXPECT_EQ(w->lblQuantidade->text(), "Quantidade de itens: 2");
    EXPECT_TRUE(w->memoErros->toPlainText().startsWith("linha;quebrada\n"));
    ASSERT_TRUE(w->btConfirmar->isEnabled());
    // The bell counts the missing table until the import, and not after it.
    TCentralNotificacoes::Instancia().Publicar("IBPT", TNivelNotificacao::nvAviso, QString::fromUtf8("Tabela IBPT não importada"),
                                               {}, "Importar IBPT", "MnIBPT", false);
    const int antes = TCentralNotificacoes::Instancia().Total();
    QTest::mouseClick(w->btConfirmar, Qt::LeftButton);
    EXPECT_EQ(dialogos.last(), "Pronto / NCMS inseridos com sucesso! ");
    EXPECT_EQ(TCentralNotificacoes::Instancia().Total(), antes - 1);
    for (const auto& n : TCentralNotificacoes::Instancia().Lista()) EXPECT_NE(n->Id, "IBPT");
    TCentralNotificacoes::Liberar();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(Texto("select list(CODIGO || ':' || VIGENCIAFIM, ' ') from (select * from IBPT order by CODIGO)"),
              "19053100:31/01/2027 22021000:31/01/2027");
}

TEST_F(TelasTabelasFiscais, CFOPNovoRecusadoEGravado) {
    Sql("delete from CFOP where CODIGO = 5949");   // a code the shop does not have yet
    Sql("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO, MOV_ES) values (5102, 'VENDA', 'S', 'I', 'S', 'S') "
        "matching (CODIGO)");
    auto w = Abrir<TfrmCFOP>(ItemMenu::MnCFOP);
    QTest::keyClick(w.get(), Qt::Key_F2);
    ASSERT_EQ(w->paginas->currentIndex(), 1);
    EXPECT_TRUE(w->chkAtivo->isChecked());
    EXPECT_TRUE(w->chkMovEstoque->isChecked());
    QTest::keyClicks(w->edCodigo, "5a10");
    EXPECT_EQ(w->edCodigo->text(), "510");
    QTest::keyClicks(w->edNome, "OUTRA");
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Código inválido / O CFOP tem 4 dígitos, como 5102 ou 1101."));
    w->edCodigo->setText("5102");
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Já existe / O CFOP 5102 já está cadastrado. Use o F3 para alterá-lo."));
    EXPECT_EQ(w->paginas->currentIndex(), 1);
    w->edCodigo->setText("5949");
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(w->paginas->currentIndex(), 0);
    EXPECT_EQ(Texto("select DESCRICAO || '|' || TIPO || OPERACAO || ATIVO from CFOP where CODIGO = 5949"), "OUTRA|SIS");
    // Without the right to edit, F3 and the double click do nothing.
    Sql("update PEMISSOES set EDITAR = 'N' where FKUSUARIO = 1");
    auto sem = Abrir<TfrmCFOP>(ItemMenu::MnCFOP);
    EXPECT_FALSE(sem->btAlterar->isVisible());
    QTest::keyClick(sem.get(), Qt::Key_F3);
    EXPECT_EQ(sem->paginas->currentIndex(), 0);
}

// The list page: by description a name is found by its beginning, or by any
// part when the company searches by part; the tabs split active and inactive
// codes; by code only digits are typed.
TEST_F(TelasTabelasFiscais, CFOPListaPorDescricaoEAbas) {
    Sql("delete from CFOP");
    Sql("insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO, MOV_ES) values (5102, 'VENDA DE MERCADORIA', 'S', 'I', 'S', 'S')");
    Sql("insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO, MOV_ES) values (5405, 'REVENDA COM ST', 'S', 'I', 'N', 'S')");
    Sql("insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO, MOV_ES) values (1102, 'COMPRA', 'E', 'I', 'S', 'S')");
    const struct {
        const char* porParte;
        int aba;
        const char* esperado;
    } casos[] = {{"N", 0, "5102"}, {"S", 0, "5102 5405"}, {"S", 1, "5102"}, {"S", 2, "5405"}};
    for (const auto& c : casos) {
        Sql(QStringLiteral("update EMPRESA set PESQUISA_POR_PARTE = '%1' where CODIGO = 1").arg(c.porParte));
        auto w = Abrir<TfrmCFOP>(ItemMenu::MnCFOP);
        EXPECT_EQ(w->lblLoc->text(), QString::fromUtf8("F6 | Localizar <<Código>>"));
        QTest::keyClicks(w->edtLoc, "V5");
        EXPECT_EQ(w->edtLoc->text(), "5") << "por código só entram dígitos";
        w->Ordenar(false);
        EXPECT_EQ(w->lblLoc->text(), QString::fromUtf8("F6 | Localizar <<Descrição>>"));
        w->abas->SetIndice(c.aba);
        QTest::keyClicks(w->edtLoc, "VENDA");
        QStringList codigos;
        for (int r = 0; r < w->Modelo()->rowCount(); ++r) codigos << w->Modelo()->Valor(r, 0).toString();
        codigos.sort();
        EXPECT_EQ(codigos.join(' '), c.esperado) << c.porParte << " aba " << c.aba;
    }
}

// The editor opened from the browser's "F2 · Novo": a code typed in part is
// confirmed by the first listed row that contains it, the reduction helper
// fills the true reduction, empty rates are written as 0; "F3 · Alterar" of
// the listed rule updates it.
TEST_F(TelasTabelasFiscais, RegraPeloNavegadorEEditor) {
    Sql("insert into IBPT (CODIGO, TIPO, DESCRICAO) values ('22021000', '0', 'AGUA')");
    Sql("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (5102, 'VENDA', 'S', 'I', 'S') matching (CODIGO)");
    Sql("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (6102, 'VENDA', 'S', 'E', 'S') matching (CODIGO)");
    auto b = Abrir<TfrmBuscaTribNCM>(ItemMenu::MnTribNCM);
    int aberturas = 0;
    b->MostrarEditor = [&](QDialog& d) {
        auto& e = static_cast<TfrmCadTribNcm&>(d);
        ++aberturas;
        if (aberturas == 1) {
            e.edNCM->setText("22021000");
            e.edOrigem->setText("SP");
            e.edDestino->setText("SP");
            e.edCFOP->setText("5102");
            e.EntrarNoCSTICMS();
            EXPECT_EQ(dialogos.last(), "Atenção / Registro Novo!");
            EXPECT_TRUE(e.chkPDV->isEnabled());
            e.edCSTICMS->setText("2");
            ASSERT_TRUE(e.ConferirCodigo(e.edCSTICMS));
            EXPECT_EQ(e.edCSTICMS->text(), "02 - Tributação monofásica própria sobre combustíveis");
            e.edCSTICMS->setText("com redu");
            ASSERT_TRUE(e.ConferirCodigo(e.edCSTICMS));
            EXPECT_TRUE(e.edCSTICMS->text().startsWith("20 - "));
            EXPECT_TRUE(e.edReducao->isEnabled());
            e.edCSOSN->setText("102");
            ASSERT_TRUE(e.ConferirCodigo(e.edCSOSN));
            e.edCSTE->setText("50");
            ASSERT_TRUE(e.ConferirCodigo(e.edCSTE));
            e.edCSTS->setText("01");
            ASSERT_TRUE(e.ConferirCodigo(e.edCSTS));
            e.edAliq->setText("17");
            e.edReduzida->setText("12");
            EXPECT_EQ(e.edReducao->text(), "29,41");
            e.chkPDV->setChecked(true);
            // A code field changed after its check has no code: the save refuses.
            e.edCSOSN->setText("101");
            EXPECT_FALSE(e.Gravar());
            EXPECT_EQ(dialogos.last(), "Falta preencher / Informe o CSOSN!");
            e.edCSOSN->setText("102");
            ASSERT_TRUE(e.ConferirCodigo(e.edCSOSN));
            // The refusal of a field of another tab shows that tab, and its strip names it.
            e.edCSTS->setText("01 - outro texto");
            EXPECT_FALSE(e.Gravar());
            EXPECT_EQ(dialogos.last(), QString::fromUtf8("Falta preencher / Informe o CST PIS E CONFIS Saída!"));
            EXPECT_EQ(e.paginas->currentIndex(), 1);
            ASSERT_NE(e.findChild<TAbasBS*>(), nullptr);
            EXPECT_EQ(e.findChild<TAbasBS*>()->Indice(), 1);
            e.edCSTS->setText("01");
            ASSERT_TRUE(e.ConferirCodigo(e.edCSTS));
            EXPECT_TRUE(e.Gravar());
            EXPECT_EQ(dialogos.last(), "Pronto / Tributação Cadastrada com Sucesso!");
            EXPECT_EQ(e.edAliqPIS->text(), "0");
        } else {
            EXPECT_EQ(e.edNCM->text(), "22021000");
            EXPECT_EQ(e.edCFOP->text(), "5102");
            e.EntrarNoCSTICMS();  // offers to load the rule: "Sim"
            EXPECT_TRUE(e.edCSTICMS->text().startsWith("20 - "));
            EXPECT_EQ(e.edAliq->text(), "17,00");
            EXPECT_TRUE(e.chkPDV->isChecked());
            e.edAliqPIS->setText("1,65");
            EXPECT_TRUE(e.Gravar());
            EXPECT_EQ(dialogos.last(), "Pronto / Tributação Alterada com Sucesso!");
        }
    };
    QTest::keyClick(b.get(), Qt::Key_F2);
    EXPECT_EQ(Texto("select EMPRESA || '|' || CSTICMS || '|' || REDUCAO_BASE || '|' || ALIQ_REDUZIDA || '|' || ALIQ_PIS || '|' || "
                    "VENDA_PDV from TB_TRIBNCM"),
              "1|20|29.41|12.0000|0.0000|S");
    ASSERT_EQ(b->Regras()->rowCount(), 1);
    QTest::keyClick(b.get(), Qt::Key_F3);
    EXPECT_EQ(aberturas, 2);
    EXPECT_EQ(Texto("select count(*) || '|' || max(ALIQ_PIS) from TB_TRIBNCM"), "1|1.6500");

    // The internal-operation check of a CFOP typed as a filter.
    b->edOrigem->setText("SP");
    b->edDestino->setText("SP");
    b->edCFOP->setText("6102");
    b->ConferirCFOP();
    EXPECT_EQ(dialogos.last(), "Atenção / Operação Estadual para CFOP Interestadual!");
    EXPECT_EQ(b->CfopEouS() + b->CfopEstInt(), "ESI");
    b->edCFOP->setText("5102");
    const int antes = dialogos.size();
    b->ConferirCFOP();
    EXPECT_EQ(dialogos.size(), antes);
    b->Pesquisar();
    EXPECT_EQ(b->Regras()->rowCount(), 1);
    b->edNCM->setText("19053100");
    b->Pesquisar();
    EXPECT_EQ(b->Regras()->rowCount(), 0);
    QTest::keyClick(b.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.last(), "Nada encontrado / Informações não encontradas!");
    QTest::keyClick(b.get(), Qt::Key_F5);  // every rule again, the filters kept
    EXPECT_EQ(b->Regras()->rowCount(), 1);
    EXPECT_EQ(b->edNCM->text(), "19053100");
}

TEST_F(TelasTabelasFiscais, ConsultasFecham) {
    Sql("update CFOP set ATIVO = 'N'");
    TfrmConsultaFiscal cfop(*dados, TConsultaFiscal::CFOP, {});
    cfop.show();
    QTest::keyClick(cfop.grade, Qt::Key_Return);
    EXPECT_TRUE(cfop.isVisible()) << "lista vazia: fica aberta";
    TFiltroConsultaFiscal f;
    f.Tipo = "X";
    TfrmConsultaFiscal pis(*dados, TConsultaFiscal::PisCofins, f);
    pis.show();
    QTest::keyClick(pis.grade, Qt::Key_Return);
    EXPECT_FALSE(pis.isVisible());
    EXPECT_EQ(pis.Codigo(), "");
}

// Marks follow the product; F8 changes only the marked listed products.
TEST_F(TelasTabelasFiscais, RepasseSoNosMarcados) {
    for (int p = 1; p <= 3; ++p)
        Sql(QStringLiteral("insert into PRODUTO (EMPRESA, CODIGO, DESCRICAO, GRUPO, DT_CADASTRO, ATIVO, QTD_ATUAL) values "
                           "(1, %1, 'PRODUTO %1', 1, current_date, 'S', 1)").arg(p));
    auto w = Abrir<TFrmRepasseNCM>(ItemMenu::RepasseNCmPorGrupo1);
    QTest::keyClick(w.get(), Qt::Key_F5);
    ASSERT_EQ(w->Modelo()->rowCount(), 3);
    w->Marcar(0);
    w->Marcar(2);
    w->Marcar(2);
    w->chkNCM->setChecked(true);
    w->edNCM->setText("22021000");
    QTest::keyClick(w.get(), Qt::Key_F8);
    EXPECT_EQ(dialogos.last(), "Atenção / Foram atualizado .... 1 itens.");
    EXPECT_EQ(Texto("select list(CODIGO || ':' || coalesce(NCM, '-'), ' ') from (select * from PRODUTO order by CODIGO)"),
              "1:22021000 2:00000000 3:00000000");
    EXPECT_TRUE(w->Marcados().isEmpty()) << "a pesquisa depois do ajuste limpa as marcas";
    // The CEST field follows the options.
    EXPECT_FALSE(w->edCEST->isEnabled());
    w->chkCFOP->setChecked(true);
    w->edCFOP->setText("5405");
    EXPECT_TRUE(w->edCEST->isEnabled());
}

// A cell corrected and posted with F2 is written and marked; leaving with
// "Não" keeps the window open.
TEST_F(TelasTabelasFiscais, ClassificacaoCorrigidaNaGrade) {
    auto w = Abrir<Tfrmibs>(ItemMenu::MnTabelaClassificacaoFiscal);
    ASSERT_GT(w->Modelo()->rowCount(), 0);
    const int coluna = w->Modelo()->Campos().indexOf("NOME_CCLASSTRIB");
    w->Modelo()->setData(w->Modelo()->index(0, coluna), "NOME CORRIGIDO");
    w->textos[0]->setPlainText("DESCRICAO CORRIGIDA");
    EXPECT_TRUE(w->TemPendencia());
    resposta = QString::fromUtf8("Não");
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->TemPendencia());
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_FALSE(w->TemPendencia());
    EXPECT_EQ(Texto("select NOME_CCLASSTRIB || '|' || DESCR_CCLASSTRIB || '|' || CORRIGIDA_NA_LOJA from CCLASSTRIB_OFICIAL "
                    "where CCLASSTRIB = '000001'"),
              "NOME CORRIGIDO|DESCRICAO CORRIGIDA|S");
}

// The title bar's close button with a correction pending asks as Esc does:
// "Não" keeps the window and the edit, "Sim" writes it and closes.
TEST_F(TelasTabelasFiscais, ClassificacaoFechadaPeloXPergunta) {
    auto w = Abrir<Tfrmibs>(ItemMenu::MnTabelaClassificacaoFiscal);
    ASSERT_GT(w->Modelo()->rowCount(), 0);
    w->Modelo()->setData(w->Modelo()->index(0, w->Modelo()->Campos().indexOf("NOME_CCLASSTRIB")), "NOME PELO X");
    resposta = QString::fromUtf8("Não");
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->TemPendencia());
    resposta = QStringLiteral("Sim");
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Texto("select NOME_CCLASSTRIB from CCLASSTRIB_OFICIAL where CCLASSTRIB = '000001'"), "NOME PELO X");
}
// The classification table and the products listed for the mass update are
// what their windows loaded: Insert adds no blank row (whose edits would
// go nowhere, or count as a product updated).
TEST_F(TelasTabelasFiscais, GradesSemLinhasNovas) {
    Sql("insert into PRODUTO (EMPRESA, CODIGO, DESCRICAO, GRUPO, DT_CADASTRO, ATIVO, QTD_ATUAL) values "
        "(1, 1, 'PRODUTO 1', 1, current_date, 'S', 1)");
    auto ibs = Abrir<Tfrmibs>(ItemMenu::MnTabelaClassificacaoFiscal);
    auto repasse = Abrir<TFrmRepasseNCM>(ItemMenu::RepasseNCmPorGrupo1);
    QTest::keyClick(repasse.get(), Qt::Key_F5);
    for (TGradeBS* g : {ibs->grade, repasse->grade}) {
        const int linhas = g->model()->rowCount();
        ASSERT_GT(linhas, 0);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 1));
        QTest::keyClick(g, Qt::Key_Insert);
        g->Inserir();
        EXPECT_EQ(g->model()->rowCount(), linhas) << g->parentWidget()->objectName().toStdString();
        EXPECT_FALSE(g->PodeInserir());
    }
}

namespace {
QString LerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

// The two reports with rows: the rules grouped by NCM (with its IBPT text)
// and origin, filtered as the list; the products of the selected rule's NCM
// with the rule's columns, only the till's rules when "Venda PDV" is ticked.
TEST_F(TelasTabelasFiscais, RelatoriosDasRegrasComLinhas) {
    Sql("insert into IBPT (CODIGO, TIPO, DESCRICAO) values ('22021000', '0', 'AGUAS MINERAIS')");
    const auto regra = [this](const char* destino, int cfop, const char* cst, int aliquota, const char* pdv) {
        Sql(QStringLiteral("insert into TB_TRIBNCM (EMPRESA, NCM, ORIGEM, DESTINO, CFOP, CSTICMS, ALIQ_ICMS, VENDA_PDV, ICMS_DIFERIDO, "
                           "REDUCAO_BASE, ALIQ_REDUZIDA, FCP, MVA, MVA_NORMAL, ALIQ_PIS, ALIQ_COF, ALIQ_IPI, GLP, GNN, GNI, ISSQN) "
                           "values (1, '22021000', 'SP', '%1', %2, '%3', %4, '%5', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)")
                .arg(destino).arg(cfop).arg(cst).arg(aliquota).arg(pdv));
    };
    regra("SP", 5102, "20", 17, "S");
    regra("RJ", 6108, "00", 12, "N");
    Sql("insert into PRODUTO (EMPRESA, CODIGO, DESCRICAO, GRUPO, DT_CADASTRO, ATIVO, NCM, CODBARRA) "
        "values (1, 7, 'AGUA SEM GAS 500ML', 1, current_date, 'S', '22021000', '7891000100103')");
    QStringList paginas;
    GanchosRelatorio().Exibir = [&paginas](const QString& caminho, const QString&, const std::function<void()>&, const QString&,
                                           const QString&) { paginas << LerArquivo(caminho); };
    auto b = Abrir<TfrmBuscaTribNCM>(ItemMenu::MnTribNCM);
    ASSERT_EQ(b->Regras()->rowCount(), 2);
    QTest::keyClick(b.get(), Qt::Key_F4);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QString::fromUtf8("RELATÓRIO - Tributação por NCM")));
    EXPECT_TRUE(paginas[0].contains("22021000 - AGUAS MINERAIS")) << paginas[0].toStdString();
    EXPECT_TRUE(paginas[0].contains("ESTADO ORIGEM: SP"));
    EXPECT_TRUE(paginas[0].contains("5102") && paginas[0].contains("6108"));
    b->edDestino->setText("RJ");
    QTest::keyClick(b.get(), Qt::Key_F4);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[1].contains("6108"));
    EXPECT_FALSE(paginas[1].contains("5102")) << "o filtro do destino vale no relatório";

    b->paginas->setCurrentIndex(1);
    b->gradeRegras->setCurrentIndex(b->Regras()->index(0, 0));
    QTest::keyClick(b.get(), Qt::Key_F4);
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_TRUE(paginas[2].contains("AGUA SEM GAS 500ML"));
    EXPECT_TRUE(paginas[2].contains("7891000100103"));
    EXPECT_TRUE(paginas[2].contains("5102") && paginas[2].contains("6108"));
    b->chkVendaPDV->setChecked(true);
    QTest::keyClick(b.get(), Qt::Key_F4);
    ASSERT_EQ(paginas.size(), 4);
    EXPECT_TRUE(paginas[3].contains("5102"));
    EXPECT_FALSE(paginas[3].contains("6108")) << "com Venda PDV só as regras do caixa";
    GanchosRelatorio().Exibir = {};
}

// The IBS/CBS tab: the three pickers follow the product under the cursor;
// a choice changes its row at once and is written when the cursor leaves it
// (and not before); a batch moves the progress bar to its end.
TEST_F(TelasTabelasFiscais, RepasseClassificacaoIBSCBSEProgresso) {
    Sql("update or insert into CCLASSTRIB_OFICIAL (CCLASSTRIB, CST_IBSCBS, DESCR_CST_IBSCBS, NOME_CCLASSTRIB) values "
        "('200003', '200', 'Alíquota reduzida', 'Produtos hortícolas') matching (CCLASSTRIB)");
    for (int p = 1; p <= 3; ++p)
        Sql(QStringLiteral("insert into PRODUTO (EMPRESA, CODIGO, DESCRICAO, GRUPO, DT_CADASTRO, ATIVO, QTD_ATUAL, CCLASSTRIB) values "
                           "(1, %1, 'PRODUTO %1', 1, current_date, 'S', 1, %2)").arg(p).arg(p == 2 ? "'000001'" : "null"));
    auto w = Abrir<TFrmRepasseNCM>(ItemMenu::RepasseNCmPorGrupo1);
    QTest::keyClick(w.get(), Qt::Key_F5);
    ASSERT_EQ(w->Modelo()->rowCount(), 3);
    const int nome = w->Modelo()->Campos().indexOf("NOME_CCLASSTRIB");
    ASSERT_GE(nome, 0);
    EXPECT_EQ(w->grade->Coluna(nome)->Titulo(), QString::fromUtf8("Nome Classificação Tributária"));
    EXPECT_TRUE(w->grade->Coluna(nome)->Visivel());
    EXPECT_FALSE(w->grade->ColunaDoCampo("ALIQ_IBS_UF")->Visivel());
    EXPECT_EQ(w->Modelo()->Valor(1, nome).toString(), QString::fromUtf8("Situações tributadas integralmente pelo IBS e CBS."));

    w->grade->setCurrentIndex(w->Modelo()->index(1, 1));
    EXPECT_EQ(w->cbClassificacao[0]->currentText(), "000001");
    w->grade->setCurrentIndex(w->Modelo()->index(0, 1));
    EXPECT_EQ(w->cbClassificacao[0]->currentIndex(), -1);
    QComboBox* porNome = w->cbClassificacao[1];
    const int escolha = porNome->findText(QString::fromUtf8("Produtos hortícolas"));
    ASSERT_GE(escolha, 0);
    porNome->setCurrentIndex(escolha);
    emit porNome->activated(escolha);
    EXPECT_EQ(w->cbClassificacao[0]->currentText(), "200003");
    EXPECT_EQ(w->cbClassificacao[2]->currentText(), QString::fromUtf8("Alíquota reduzida"));
    EXPECT_EQ(w->Modelo()->Valor(0, w->Modelo()->Campos().indexOf("CCLASSTRIB")).toString(), "200003");
    EXPECT_EQ(Texto("select coalesce(CCLASSTRIB, '-') from PRODUTO where CODIGO = 1"), "-") << "gravado antes de sair da linha";
    w->grade->setCurrentIndex(w->Modelo()->index(2, 1));
    EXPECT_EQ(Texto("select list(CODIGO || ':' || coalesce(CCLASSTRIB, '-'), ' ') from (select * from PRODUTO order by CODIGO)"),
              "1:200003 2:000001 3:-");

    // A click on the mark cell marks the row's product, drawn as the ticked box.
    const QModelIndex marca = w->Modelo()->index(1, 0);
    QTest::mouseClick(w->grade->viewport(), Qt::LeftButton, {}, w->grade->visualRect(marca).center());
    EXPECT_EQ(w->Modelo()->Valor(1, 0).toString(), "S");
    EXPECT_EQ(w->Marcados(), QSet<int>{2});
    w->Marcar(0);
    w->Marcar(2);
    w->chkTributacao->setChecked(true);
    QTest::keyClick(w.get(), Qt::Key_F8);
    EXPECT_EQ(dialogos.last(), "Atenção / Foram atualizado .... 3 itens.");
    EXPECT_EQ(w->pbProgresso->maximum(), 3);
    EXPECT_EQ(w->pbProgresso->value(), 3);
}

// The classification table: two-level titles by band; the long texts are not
// edited in their cells; the LINK cell is drawn as a link, the pointer is a
// hand over it and a double click opens its address in the browser (an
// empty one does nothing, another column only selects).
TEST_F(TelasTabelasFiscais, ClassificacaoEmFaixasComLink) {
    Sql("update or insert into CCLASSTRIB_OFICIAL (CCLASSTRIB, CST_IBSCBS, NOME_CCLASSTRIB, DESCR_CCLASSTRIB, ANEXO, LINK) values "
        "('200003', '200', 'Produtos hortícolas', 'Texto longo', 'ANEXO XV', 'https://exemplo.gov.br/cclasstrib/200003') "
        "matching (CCLASSTRIB)");
    QStringList abertos;
    const auto antes = Desktop().IniciarDestacado;
    Desktop().IniciarDestacado = [&abertos](const QString&, const QStringList& argumentos) {
        abertos << argumentos.join(' ');
        return true;
    };
    auto w = Abrir<Tfrmibs>(ItemMenu::MnTabelaClassificacaoFiscal);
    w->resize(1300, 700);
    int linha = -1;
    for (int r = 0; r < w->Modelo()->rowCount(); ++r)
        if (w->Modelo()->Valor(r, 0).toString() == "200003") linha = r;
    ASSERT_GT(linha, 0);
    TGradeBS* g = w->grade;
    EXPECT_TRUE(g->TitulosEmDoisNiveis());
    EXPECT_EQ(g->ColunaDoCampo("CCLASSTRIB")->Titulo(), QString::fromUtf8("Classificação|CCLASSTRIB"));
    EXPECT_EQ(g->ColunaDoCampo("LINK")->Titulo(), QString::fromUtf8("Referência|LINK"));
    EXPECT_EQ(g->ColunaDoCampo("IND_NFCE")->Titulo(), QString::fromUtf8("Documentos|IND_NFCE"));
    EXPECT_TRUE(g->ColunaDoCampo("NOME_CCLASSTRIB")->Quebra);

    const auto celula = [&](int linha, const char* campo) { return w->Modelo()->index(linha, w->Modelo()->Campos().indexOf(campo)); };
    // The cursor on a cell opens it for editing, except on the long texts.
    for (const char* longo : {"DESCR_CCLASSTRIB", "LC_REDACAO", "LC_214_25", "CREDITO_PARA"}) {
        g->setCurrentIndex(celula(linha, longo));
        EXPECT_FALSE(g->Editando()) << longo;
    }
    g->setCurrentIndex(celula(linha, "ANEXO"));
    EXPECT_TRUE(g->Editando());

    // The link cell of its row (the first row holds the cursor) is drawn in the link blue; ANEXO is not.
    g->setCurrentIndex(celula(0, "CCLASSTRIB"));
    g->scrollTo(celula(linha, "LINK"));
    const QImage imagem = g->viewport()->grab().toImage();
    const auto temAzul = [&imagem](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = imagem.pixelColor(x, y);
                if (qAbs(c.red() - 0x0D) + qAbs(c.green() - 0x6E) + qAbs(c.blue() - 0xFD) < 60) return true;
            }
        return false;
    };
    const QRect link = g->visualRect(celula(linha, "LINK"));
    ASSERT_TRUE(imagem.rect().contains(link.center()));
    EXPECT_TRUE(temAzul(link));
    EXPECT_FALSE(temAzul(g->visualRect(celula(linha, "ANEXO"))));

    const auto mover = [g](const QPoint& p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), g->viewport()->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &e);
    };
    mover(link.center());
    EXPECT_EQ(g->viewport()->cursor().shape(), Qt::PointingHandCursor);
    mover(g->visualRect(celula(linha, "ANEXO")).center());
    EXPECT_NE(g->viewport()->cursor().shape(), Qt::PointingHandCursor);

    w->AbrirLink(celula(0, "LINK"));
    w->AbrirLink(celula(linha, "ANEXO"));
    EXPECT_TRUE(abertos.isEmpty());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, link.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, link.center());
    EXPECT_EQ(abertos, QStringList{"https://exemplo.gov.br/cclasstrib/200003"});
    EXPECT_FALSE(g->Editando()) << "o mouse segue o link, não edita a célula";
    QTest::keyClick(g, Qt::Key_F2);
    EXPECT_TRUE(g->Editando()) << "pelo teclado o link se corrige";
    Desktop().IniciarDestacado = antes;
}
}  // namespace

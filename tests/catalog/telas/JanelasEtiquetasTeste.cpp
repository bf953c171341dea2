// The label windows, the package register and the scale window through their
// real windows: reached from the product list, the product register and the
// menu registry, printing to a real print queue and writing real files.
#include "app/Subsistemas.h"
#include "catalog/FilaEtiquetas.h"
#include "catalog/labels/EtiquetasFaixas.h"
#include "catalog/labels/EtiquetasModelos.h"
#include "catalog/telas/FrmBalanca.h"
#include "catalog/telas/FrmCadProduto.h"
#include "catalog/telas/FrmEmbalagem.h"
#include "catalog/telas/FrmEtiquetas.h"
#include "catalog/telas/FrmProdutos.h"
#include "catalog/telas/LeituraDeCodigos.h"
#include "catalog/telas/QuandoAbrir.h"
#include "core/DadosDeTeste.h"
#include "core/data/ItensMenu.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/PastaDoPrograma.h"
#include "support/ServidorCups.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/reports/RelatorioFr3.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
QByteArray Ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class JanelasEtiquetas : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        PastaDoPrograma::Definir(Pasta());
        Sql("update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA, EXIBE_ESTOQUE_FISCAL, PEDIR_COLE_ETIQUETA) values (1, "
            "'LOJA LTDA', 'MERCADO BOM', 'N', 'S') matching (CODIGO)");
        Sql("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'MERCEARIA', 'S') matching (EMPRESA, CODIGO)");
        Sql("update or insert into UNIDADE (CODIGO, DESCRICAO) values ('UN', 'UNIDADE') matching (CODIGO)");
        Sql("update or insert into USUARIOS (CODIGO, LOGIN, ATIVO, SUPERVISOR) values (1, 'GERENTE', 'S', 'S') matching (CODIGO)");
        Sql("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, PARCELAS) values (6, 'CARTAO', 1) matching (CODIGO)");
        for (const char* tela : {"MnProdutos", "MnEtiquetaFast", "ImpressoEtiquetasZedodu1", "MnBalanca"})
            if (Texto(QStringLiteral("select count(*) from TELAS where TELA = '%1'").arg(tela)) == "0")
                Sql(QStringLiteral("insert into TELAS (CODIGO, TELA, NOME) values ((select coalesce(max(CODIGO), 0) + 1 "
                                   "from TELAS), '%1', '%1')").arg(tela));
        AjustaPermissoes(*dados);
        dados->eSupervisor = true;
        dados->vUsuario = QStringLiteral("GERENTE");
        Produto(1, "ARROZ TIPO 1", "7891000100103", "22.90");
        Produto(2, "FEIJAO CARIOCA", "12345670", "8.49");
        Produto(3, "ACUCAR CRISTAL", "7891000315507", "4.99");
        RegistrarSubsistemas(registro);
        registro.InstalarLayouts();
        FilaDeEtiquetas().Tomar();
        Responder({});
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        FilaDeEtiquetas().Tomar();
        TesteComDados::TearDown();
    }
    void Produto(int codigo, const char* descricao, const char* barras, const char* preco) {
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, QTD_ATUAL, ATIVO, "
                           "CODBARRA, PR_VENDA) values (%1, 1, '%2', 1, 'UN', '2020-01-01', 1, 'S', '%3', %4)")
                .arg(codigo)
                .arg(QLatin1String(descricao), QLatin1String(barras), QLatin1String(preco)));
    }
    // Answers by text asked ("Quantidade:" → "1"), and buttons by caption; records every dialog.
    void Responder(QMap<QString, QString> respostas) {
        DefinirApresentadorDialogo([this, respostas](const TPedidoDialogo& p) {
            const QString chave = p.forma == TPedidoDialogo::Forma::Texto ? p.pergunta : p.mensagem;
            dialogos << p.titulo + QStringLiteral(" / ") + chave;
            if (p.forma == TPedidoDialogo::Forma::Texto)
                return respostas.contains(chave) ? TRespostaDialogo{1, respostas.value(chave)} : TRespostaDialogo{-1, {}};
            const QString botao = respostas.value(chave, QStringLiteral("Sim"));
            return TRespostaDialogo{std::max(0, int(p.botoes.indexOf(botao))), {}};
        });
    }
    template <class T>
    std::unique_ptr<T> Abrir(const QString& item) {
        const TTelaRegistrada* t = registro.Achar(item);
        EXPECT_NE(t, nullptr) << item.toStdString();
        if (!t) return nullptr;
        std::unique_ptr<T> w(qobject_cast<T*>(t->fabrica(TContextoTela{*dados, item, nullptr})));
        EXPECT_TRUE(w) << item.toStdString();
        return w;
    }
    TRegistroShell registro;
    QStringList dialogos;
};

// Three products queued from the product list's label icon, F5, "Não": the
// label window takes them over and prints them as one job to a print queue.
TEST_F(JanelasEtiquetas, TresProdutosDaListaSaemNumTrabalhoDaImpressora) {
    TServidorCups cups;
    ASSERT_TRUE(cups.Iniciar()) << cups.Erro().toStdString();
    const QString saida = cups.Pasta() + "/etiquetas.bin";
    ASSERT_TRUE(cups.CriarFila("etiquetas", saida)) << cups.Erro().toStdString();
    cups.UsarNesteProcesso();

    auto lista = Abrir<TfrmProdutos>(ItemMenu::MnProdutos);
    ASSERT_TRUE(lista);
    lista->show();
    Responder({{"Parcelas Max:", "1"}, {"Quantidade:", "1"}, {QString::fromUtf8("Usar Etiqueta Padrão Sistema  ?"), QString::fromUtf8("Não")}});
    const int rotina = lista->Modelo()->Campos().indexOf(QStringLiteral("ROTINA"));
    lista->grade->Coluna(rotina)->SetVisivel(true);   // the label icon column, as the shop shows it
    for (int r = 0; r < 3; ++r) {
        const QModelIndex i = lista->Modelo()->index(r, rotina);
        lista->grade->scrollTo(i);
        QTest::mouseClick(lista->grade->viewport(), Qt::LeftButton, {}, lista->grade->visualRect(i).center());
    }
    ASSERT_EQ(FilaDeEtiquetas().Tamanho(), 3) << dialogos.join('\n').toStdString();
    int tomadas = -1;
    bool abriu = false;
    QuandoAbrir<TfrmEtiquetasFast>(
        [&](TfrmEtiquetasFast* j) {
            tomadas = j->Lista().Tamanho();
            j->cbModeloEtq->setCurrentIndex(0);   // "Etiqueta 21": one sheet
            j->cbImpressoras->setCurrentText(QStringLiteral("etiquetas"));
            j->chkVisualizar->setChecked(false);
            QTest::keyClick(j, Qt::Key_P, Qt::ControlModifier);
            j->reject();
        },
        &abriu);
    QTest::keyClick(lista.get(), Qt::Key_F5);
    ASSERT_TRUE(abriu);
    EXPECT_EQ(tomadas, 3);
    EXPECT_EQ(FilaDeEtiquetas().Tamanho(), 0);
    for (int i = 0; i < 200 && !Ler(saida).startsWith("%PDF"); ++i) QThread::msleep(50);
    ASSERT_TRUE(Ler(saida).startsWith("%PDF")) << dialogos.join('\n').toStdString();
    QThread::msleep(300);
    QFile::copy(saida, NaPasta("job.pdf"));
    int paginas = 0;
    QStringList codigos = CodigosNoPdf(NaPasta("job.pdf"), &paginas);
    codigos.sort();
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(codigos, (QStringList{"CODE-39:12345670", "EAN-13:7891000100103", "EAN-13:7891000315507"}));

    // The same print to a queue that is not there says so and keeps the PDF.
    dialogos.clear();
    FilaDeEtiquetas().Adicionar(TLinhaEtiqueta{});
    QuandoAbrir<TfrmEtiquetasFast>([&](TfrmEtiquetasFast* j) {
        j->cbImpressoras->setEditable(true);
        j->cbImpressoras->setCurrentText(QStringLiteral("desligada"));
        j->chkVisualizar->setChecked(false);
        j->Imprimir();
        j->reject();
    });
    QTest::keyClick(lista.get(), Qt::Key_F5);
    EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8("A impressora \"desligada\" não está disponível")))
        << dialogos.join('\n').toStdString();
}

TEST_F(JanelasEtiquetas, ModelosQuantidadesColecaoEEscolhasLembradas) {
    {
        QSettings ini(NaPasta("Position.ini"), QSettings::IniFormat);
        ini.setValue("Etiquetas/TfrmEtiquetasFast.cbModeloEtq", 20);
        ini.setValue("Etiquetas/TfrmEtiquetasFast.edtQtdeEtq", 3);
    }
    auto j = Abrir<TfrmEtiquetasFast>(ItemMenu::MnEtiquetaFast);
    ASSERT_TRUE(j);
    j->show();
    QApplication::processEvents();
    EXPECT_EQ(j->cbModeloEtq->currentIndex(), 0);
    EXPECT_EQ(j->edtQtdeEtq->value(), 3);
    // The model "Etiqueta Vertica l74x42" prints through the EtiquetaVertical74x42 layout.
    TRelatorioLayout r;
    ASSERT_TRUE(CarregarFr3(r, Pasta() + "Relatorio/" + ArquivoDoModelo(ItensDosModelos()[9])));
    EXPECT_EQ(r.Modelo().toLower(), QStringLiteral("etiquetavertical74x42.fr3"));

    j->MudarTipoDeBusca(1);
    QTest::keyClicks(j->edtBusca, "2");
    ASSERT_EQ(j->LinhasDaBusca(), 1);
    struct {
        const char* resposta;
        int linhas;
        int spin;
        bool aviso;
    } casos[] = {{"abc", 0, 3, true}, {"0", 1, 1, false}, {"12000", 1 + 9999, 9999, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta);
        dialogos.clear();
        Responder({{"Confirme a quantidade de etiquetas", QString::fromLatin1(c.resposta)}});
        QTest::keyClick(j->gridBusca, Qt::Key_Return);
        EXPECT_EQ(j->Lista().Tamanho(), c.linhas);
        EXPECT_EQ(j->edtQtdeEtq->value(), c.spin);
        EXPECT_EQ(dialogos.contains("Falta preencher / Quantidade invalida, digite uma quantidade valida."), c.aviso);
    }
    j->Limpar();
    // The collection is asked only for "etiqueta 60" (the company asks for it).
    for (int modelo : {12, 13}) {
        dialogos.clear();
        j->cbModeloEtq->setCurrentIndex(modelo);
        Responder({{"Confirme a quantidade de etiquetas", "2"}, {QString::fromUtf8("Digite a coleção para sair na Etiqueta."), "VERAO"}});
        j->AdicionarProdutoAtual();
        EXPECT_EQ(dialogos.contains(QString::fromUtf8("Coleção / Digite a coleção para sair na Etiqueta.")), modelo == 13);
    }
    ASSERT_EQ(j->Lista().Tamanho(), 4);
    EXPECT_EQ(j->Lista().Linhas()[1].Colecao, QString());
    EXPECT_EQ(j->Lista().Linhas()[2].Colecao, QStringLiteral("VERAO"));
    EXPECT_EQ(j->Lista().Linhas()[3].Colecao, QStringLiteral("VERAO"));

    // With the preview ticked the preview layout is drawn, and the main one
    // when the preview's is missing.
    RemoverLayout(QStringLiteral("etiqueta60P.fr3"));
    j->chkVisualizar->setChecked(true);
    bool previa = false;
    QuandoAbrir<QDialog>([](QDialog* d) { d->reject(); }, &previa);
    QTest::keyClick(j.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(previa);
    EXPECT_TRUE(LinhasDoLog(QStringLiteral("Produtos")).join('\n').contains(QStringLiteral("modelo etiqueta60.fr3")));

    // A model whose layout is missing names itself and prints nothing.
    QFile::remove(NaPasta("Relatorio/etiquetas/Etiquetas.pdf"));
    RemoverLayout(QStringLiteral("etiqueta60.fr3"));
    dialogos.clear();
    j->chkVisualizar->setChecked(false);
    QTest::keyClick(j.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8("O modelo \"etiqueta 60\" não tem layout"))) << dialogos.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(NaPasta("Relatorio/etiquetas/Etiquetas.pdf")));

    // "Não" to the close question keeps the window and still stores the choices.
    Responder({{"Deseja Sair?", QString::fromUtf8("Não")}});
    j->close();
    EXPECT_TRUE(j->isVisible());
    QSettings ini(NaPasta("Position.ini"), QSettings::IniFormat);
    EXPECT_EQ(ini.value("Etiquetas/TfrmEtiquetasFast.cbModeloEtq").toInt(), 13);
    EXPECT_EQ(ini.value("Etiquetas/TfrmEtiquetasFast.rgTipoBusca").toInt(), 1);
    EXPECT_EQ(ini.value("Etiquetas/TfrmEtiquetasFast.edtQtdeEtq").toInt(), 2);
}

TEST_F(JanelasEtiquetas, EtiquetaPadraoGondolaZebraELote) {
    auto j = Abrir<TfrmEtiquetasForts>(ItemMenu::ImpressoEtiquetasZedodu1);
    ASSERT_TRUE(j);
    j->show();
    j->MudarTipoDeBusca(2);
    QTest::keyClicks(j->edtBusca, "a");   // typed in upper case
    EXPECT_EQ(j->edtBusca->text(), QStringLiteral("A"));
    ASSERT_EQ(j->LinhasDaBusca(), 3);
    Responder({{"Confirme a quantidade de etiquetas", "3"}});
    QTest::keyClick(j->edtBusca, Qt::Key_Return);
    QTest::keyClick(j->gridBusca, Qt::Key_Return);
    ASSERT_EQ(j->Lista().Tamanho(), 3);   // three labels of the first product

    // "25x40 Gondola" goes to one column; put back at two it prints nothing and says so.
    j->cbTamanho->setCurrentText("25x40 Gondola");
    EXPECT_EQ(j->edtColunas->value(), 1);
    j->edtColunas->setValue(2);
    dialogos.clear();
    QTest::keyClick(j.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8("não sai em 2 colunas"))) << dialogos.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(NaPasta("Relatorio/etiquetas/EtiquetasPadrao.pdf")));

    // "Zebra Serial" to a file standing for the port.
    dialogos.clear();
    j->cbPorta->setCurrentText(NaPasta("zebra.prn"));
    QTest::mouseClick(j->btnZebra, Qt::LeftButton);
    EXPECT_EQ(Ler(NaPasta("zebra.prn")), ComandosEPL2(j->Lista().Linhas(), QStringLiteral("MERCADO BOM")));
    EXPECT_EQ(Ler(NaPasta("zebra.prn")).count("P1\r\n"), 2);
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Informação / Etiquetas Geradas!")));

    // The batch size asks the validity, which every label then carries.
    j->cbTamanho->setCurrentText("25x45 Lote");
    j->edtColunas->setValue(2);
    j->chkVisualizar->setChecked(false);
    Responder({{QString::fromUtf8("Ela sai em todas as etiquetas desta impressão."), "31122030"}});
    j->Imprimir();
    for (const TLinhaEtiqueta& l : j->Lista().Linhas()) EXPECT_EQ(l.Validade, QStringLiteral("31/12/2030"));
    EXPECT_TRUE(QFile::exists(NaPasta("Relatorio/etiquetas/EtiquetasPadrao.pdf")));

    // A click in the delete column asks; a double click takes the row out.
    Responder({{"Tem certeza que Excluir Item ?", "Sim"}});
    const QRect r0 = j->gridProdutos->visualRect(j->gridProdutos->model()->index(0, 0));
    QTest::mouseClick(j->gridProdutos->viewport(), Qt::LeftButton, {}, r0.center());
    EXPECT_EQ(j->Lista().Tamanho(), 2);
    j->Limpar();
    EXPECT_TRUE(j->Lista().Vazia());
}

TEST_F(JanelasEtiquetas, EmbalagemPeloCadastroDoProduto) {
    TFrmCadProduto cadastro(*dados, 1);
    cadastro.show();
    bool abriu = false;
    QString auxiliar, situacao, layouts;
    QuandoAbrir<TfrmEmbalagem>(
        [&](TfrmEmbalagem* e) {
            EXPECT_EQ(e->cbProduto->currentText(), QStringLiteral("ARROZ TIPO 1"));
            e->edtEmbalagem->setText("fardo");
            e->edtQuantidade->setText("2,5");
            QTest::keyClick(e, Qt::Key_F2);
            e->grade->setCurrentIndex(e->grade->model()->index(0, 0));
            auxiliar = e->grade->model()->index(0, 3).data().toString();
            QTest::keyClick(e, Qt::Key_F7);
            e->grade->setCurrentIndex(e->grade->model()->index(0, 0));
            const int ativo = static_cast<int>(qobject_cast<TModeloConsulta*>(e->grade->model())->Campos().indexOf("ATIVO"));
            situacao = SituacaoDaEmbalagem(e->grade->model()->index(0, ativo).data().toString());
            // Its label: the layouts of the folder, a new layout by bare name only.
            QuandoAbrir<TfrmLayoutsEtiqueta>([&](TfrmLayoutsEtiqueta* l) {
                Responder({{"Nome do novo layout (sem extensao):", "../fora"}});
                l->NovoLayout();
                Responder({{"Nome do novo layout (sem extensao):", "Caixa"}});
                l->NovoLayout();
                l->Editar();
                for (int i = 0; i < l->lista->count(); ++i) layouts += l->lista->item(i)->text() + " ";
                l->reject();
            });
            QTest::keyClick(e, Qt::Key_F8);
            e->reject();
        },
        &abriu);
    QTest::mouseClick(cadastro.findChild<QWidget*>("btEmbalagem"), Qt::LeftButton);
    ASSERT_TRUE(abriu);
    EXPECT_EQ(Texto("select EMBALAGEM || '|' || QUANTIDADE || '|' || ATIVO || '|' || FK_CODPRO from EMBALAGEM"),
              QStringLiteral("FAR|2.50|N|1"));
    EXPECT_EQ(Texto("select AUXILIAR from EMBALAGEM"), auxiliar);
    EXPECT_EQ(auxiliar.size(), 10);
    EXPECT_EQ(situacao, QStringLiteral("Inativa"));
    EXPECT_EQ(layouts, QStringLiteral("Caixa.fr3 Etiqueta_Padrao.fr3 "));
    EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8("Nome de layout inválido"))) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Editar / Disponível em breve")));
    EXPECT_FALSE(QFile::exists(Pasta() + "fora.fr3"));
}

TEST_F(JanelasEtiquetas, BalancaPeloMenu) {
    Sql("update PRODUTO set PREFIXO_BALANCA = '2000010', UNIDADE = 'KG', PRODUTO_PESADO = 'S' where CODIGO = 1");
    Sql("update PRODUTO set PRODUTO_PESADO = 'S' where CODIGO = 2");
    auto b = Abrir<TfrmBalanca>(ItemMenu::MnBalanca);
    ASSERT_TRUE(b);
    b->show();
    // The models by the names a user reads, never the raw identifiers.
    EXPECT_EQ(b->cbxModelo->currentText(), QStringLiteral("Toledo MGV7"));
    for (int i = 0; i < b->cbxModelo->count(); ++i) EXPECT_FALSE(b->cbxModelo->itemText(i).startsWith("mod")) << i;
    EXPECT_TRUE(b->edtDiretorio->text().isEmpty());
    dialogos.clear();
    b->GerarPadraoToledo();
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Falta preencher / Informe a pasta onde os arquivos serão gerados.")});
    b->edtDiretorio->setText(NaPasta("balanca/"));
    b->cbxModelo->setCurrentText("Filizola");
    dialogos.clear();
    b->GerarArquivo();
    EXPECT_TRUE(dialogos.join('\n').contains("O modelo Filizola não é gerado")) << dialogos.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(NaPasta("balanca/itensmgv.txt")));
    dialogos.clear();
    QTest::mouseClick(b->cxenpad, Qt::LeftButton);
    const QByteArray itens = Ler(NaPasta("balanca/itensmgv.txt"));
    EXPECT_EQ(itens.size(), 115);
    EXPECT_TRUE(itens.startsWith("011000010002290")) << itens.constData();
    EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8("1 produto(s) incluído(s) na carga."))) << dialogos.join('\n').toStdString();
    QString html;
    GanchosRelatorio().Exibir = [&html](const QString& caminho, const QString&, const std::function<void()>&, const QString&,
                                        const QString&) { html = QString::fromUtf8(Ler(caminho)); };
    b->Diagnostico();
    GanchosRelatorio().Exibir = nullptr;
    EXPECT_TRUE(html.contains(QString::fromUtf8("Diagnóstico da Carga de Balança")));
    EXPECT_TRUE(html.contains("ENTRA (PLU do Cod. Balanca)"));
    EXPECT_TRUE(html.contains("FORA: sem Cod. Balanca no cadastro (aba Balanca)"));
}

// The product list and register through their windows, opened the way the
// main window opens them (by the menu item, from the program's registry); and
// the till selling, by its barcode, the product registered there.
#include "app/Subsistemas.h"
#include "catalog/FilaEtiquetas.h"
#include "catalog/telas/FrmCadProduto.h"
#include "catalog/telas/FrmEtiquetas.h"
#include "catalog/telas/FrmCadastroSimples.h"
#include "catalog/telas/FrmProdutos.h"
#include "catalog/telas/FrmPesquisaProduto.h"
#include "catalog/telas/PainelPrecoPorTabela.h"
#include "core/DadosDeTeste.h"
#include "core/data/ItensMenu.h"
#include "core/data/Permissoes.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "pos/ItemPDV.h"
#include "pos/ProdutoPDV.h"
#include "pos/VendaPDV.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/shell/RegistroShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Runs `acao` on the register window once it is up as a modal window.
void QuandoCadastroAbrir(std::function<void(TFrmCadProduto*)> acao) {
    // The register runs as a modal window, so the key press that opens it does not return until it
    // closes. The timer therefore has to be armed before that key is sent: it ticks inside the
    // window's own event loop, and `acao` fills and saves the form from there. Whatever `acao`
    // captures by reference is ready once the key call returns.
    auto* timer = new QTimer;
    // The tick counter lives behind a shared pointer because the lambda is not mutable and is
    // stored by the connection: the lambda may change the int it points to, though not a captured
    // int.
    auto voltas = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, acao, voltas] {
        auto* t = qobject_cast<TFrmCadProduto*>(QApplication::activeModalWidget());
        if (t && t->isVisible()) {
            // Stopped before `acao` runs, since `acao` may itself turn the event loop and a
            // further tick would start it a second time on the same window.
            timer->stop();
            timer->deleteLater();
            acao(t);
            return;
        }
        // At 10 ms a tick this gives up after roughly five seconds, on tick 501, and records a
        // failure. The timer is then gone, so a window opening later would find nobody to fill it.
        if (++*voltas > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "o cadastro nao abriu";
        }
    });
    timer->start(10);
}

// Replaces a field's text the way a user does: the old text is selected, so the first key
// overwrites it. With an empty `texto` no key is sent and the old content stays, so this helper
// cannot clear a field.
void Digitar(QLineEdit* e, const QString& texto) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
    // Typing alone does not raise editingFinished, which Qt sends on Return or on loss of focus.
    // It is emitted by hand so that whatever the window does on leaving the field has happened
    // before the next step of the test.
    emit e->editingFinished();
}

// Chooses by the key stored as item data, not by the text shown. findData gives -1 for a key that
// is not in the list, and the assertion then names the combo. An ASSERT leaves just this helper,
// so the calling test goes on with the old choice.
void Escolher(QComboBox* c, const QVariant& chave) {
    const int i = c->findData(chave);
    ASSERT_GE(i, 0) << c->objectName().toStdString();
    c->setCurrentIndex(i);
}

// Fixture shared by the window tests. SetUp prepares the company, the lookup rows and the
// permissions that the windows read, then installs a presenter that answers dialogs without
// showing them. A test adds its products, opens the list or builds a register on `dados`, drives
// it by keys and clicks, and checks both the screen and the stored rows.
class TelasProduto : public TesteComDados {
protected:
    // The base SetUp comes first because everything below works on the database and on `dados`.
    // Rows are written before any window exists, so the lists a window loads on opening already
    // contain them.
    void SetUp() override {
        TesteComDados::SetUp();
        // "update or insert ... matching" gives the same row whether or not the key is already
        // there, so these statements do not depend on what the test database starts with.
        Sql("update or insert into EMPRESA (CODIGO, RAZAO, BLOQUEAR_ESTOQUE_NEGATIVO, DESCONTO_PROD_PROMO) values "
            "(1, 'LOJA TESTE', 'N', 'N') matching (CODIGO)");
        Sql("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'MERCEARIA', 'S') matching "
            "(EMPRESA, CODIGO)");
        Sql("update or insert into UNIDADE (CODIGO, DESCRICAO) values ('UN', 'UNIDADE') matching (CODIGO)");
        // A Simples Nacional company whose taxation defaults, with an NCM the
        // IBPT table knows, a brand and a price, pass the fiscal check.
        Sql("update EMPRESA set CRT = 1, CSOSN = '102', CST_SAIDA = '49', CFOP = '5102', RECOLHE_FCP = 'N' where CODIGO = 1");
        // Both marks in the statement are %1, so one arg call fills code and description: 22030000
        // is stored with the text "NCM 22030000", which the fiscal strip test expects to read back
        // in the window. Another NCM counts as unknown to the check unless a test adds it.
        for (const char* ncm : {"22021000", "22030000"})
            Sql(QStringLiteral("update or insert into IBPT (CODIGO, DESCRICAO) values ('%1', 'NCM %1') matching (CODIGO)")
                    .arg(ncm));
        Sql("update or insert into MARCA (CODIGO, DESCRICAO) values (1, 'MARCA') matching (CODIGO)");
        Sql("update or insert into USUARIOS (CODIGO, LOGIN, ATIVO, SUPERVISOR) values (1, 'GERENTE', 'S', 'S') "
            "matching (CODIGO)");
        dados->eSupervisor = true;
        // A screen is added just when its name is missing, so a row already present keeps its
        // code. A new one takes the highest code plus one, or 1 in an empty table through the
        // coalesce. This stands before the AjustaPermissoes call, with the supervisor flag already
        // set.
        for (const char* tela : {"MnProdutos", "MnGrupo"})
            if (Texto(QStringLiteral("select count(*) from TELAS where TELA = '%1'").arg(tela)) == "0")
                Sql(QStringLiteral("insert into TELAS (CODIGO, TELA, NOME) values ((select coalesce(max(CODIGO), 0) + 1 "
                                   "from TELAS), '%1', '%1')").arg(tela));
        AjustaPermissoes(*dados);
        dados->vUsuario = QStringLiteral("GERENTE");
        ResponderDialogos();
        RegistrarSubsistemas(registro);
    }
    void TearDown() override {
        // The list was built on `dados`, so it is destroyed before the base class takes its part
        // down. The presenter goes too, because its lambda holds `this` and would outlive the
        // fixture.
        lista.reset();
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    // Dialogs are recorded and answered with `resposta` (else the second button).
    void ResponderDialogos() {
        // Stands in for the real dialog window, which would block the test. The record is "title /
        // message", the form all comparisons with `dialogos` use. `resposta` is read at the time
        // of the dialog, so a test can change it between two steps.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            // The answer is an index into the dialog's own buttons. With `resposta` "Sim", the
            // buttons Sim and Não give 0; two buttons without a "Sim" give 1; a lone OK gives 0.
            const int sim = p.botoes.indexOf(resposta);
            return TRespostaDialogo{sim >= 0 ? sim : (p.botoes.size() > 1 ? 1 : 0), {}};
        });
    }
    // Builds the list through the factory registered for the menu item, so the registration is
    // tested along with the window. If the factory returns another type, the cast yields null and
    // the assertion reports it. Products must be inserted before this call, or the list has to be
    // searched or refreshed afterwards.
    void AbrirLista() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnProdutos);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->forma, TFormaTela::Aba);
        lista.reset(qobject_cast<TfrmProdutos*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnProdutos, nullptr})));
        ASSERT_TRUE(lista);
        lista->show();
    }
    // Inserts an active product of company 1 with 10 units in stock, dated 2020-01-01; several
    // expected totals rest on these values. `mais` carries a single extra column as
    // "COLUMN=value". Both texts go into the SQL as they are: a string value brings its own
    // quotes, as in REFERENCIA='R-77', and an apostrophe in the description must be doubled.
    void Produto(int codigo, const QString& descricao, const QString& mais = {}) {
        // `mais` is cut at its first equals sign: "PR_CUSTO=2.00" adds ", PR_CUSTO" to the columns
        // and ", 2.00" to the values, and an empty `mais` adds nothing to either. Column name and
        // code are filled in first, then description and value together in one call, so a percent
        // mark in the description is not taken for a placeholder.
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, QTD_ATUAL, "
                           "ATIVO, CODBARRA %1) values (%2, 1, '%3', 1, 'UN', '2020-01-01', 10, 'S', 'SEM GTIN' %4)")
                .arg(mais.isEmpty() ? QString() : QStringLiteral(", ") + mais.section('=', 0, 0))
                .arg(codigo)
                .arg(descricao, mais.isEmpty() ? QString() : QStringLiteral(", ") + mais.section('=', 1)));
        // Gives the product taxation that passes the fiscal check, so a test can save it without
        // touching those fields. It runs after the insert and overwrites these columns, so a test
        // wanting another NCM or CFOP has to update the row after calling Produto.
        Sql(QStringLiteral("update PRODUTO set NCM = '22021000', FK_MARCA = 1, CSOSN = '102', CSTS = '49', CFOP = '5102', "
                           "EFISCAL = 'S', CCLASSTRIB = '000001', CST_IBS_CBS = '000' where CODIGO = %1")
                .arg(codigo));
    }
    // What a new product needs typed to pass the fiscal check.
    static void Tributacao(TFrmCadProduto* f, const QString& preco) {
        Digitar(f->Texto("NCM"), "22021000");
        Escolher(f->Lista("FK_MARCA"), 1);
        Digitar(f->Texto("PR_VENDA"), preco);
    }
    // Types a search and waits for the list to follow it, as the user sees it.
    void Buscar(const QString& texto) {
        // Clearing first makes the keys a fresh search rather than an addition to the last one.
        lista->edtLoc->clear();
        QTest::keyClicks(lista->edtLoc, texto);
        // qWait keeps the event loop turning, which a plain sleep would not, so the delayed search
        // can run before the caller reads the rows.
        QTest::qWait(400);
    }
    // Looks the column up by field name in the model, so tests do not depend on the column order
    // or on which columns the grid shows. The row is the position in the current order and filter.
    QString Coluna(int linha, const char* campo) {
        return lista->Modelo()->Valor(linha, lista->Modelo()->Campos().indexOf(QLatin1String(campo))).toString();
    }

    TRegistroShell registro;
    // Null until AbrirLista has run; Buscar and Coluna need it open.
    std::unique_ptr<TfrmProdutos> lista;
    // Grows through the whole test. Tests that compare the whole list or its size clear it first;
    // the others look at the last entry, which needs at least one dialog to have been shown.
    QStringList dialogos;
    QString resposta = QStringLiteral("Sim");
};

// A kit with grid rows registered in the window, found by typing, its price
// edited, duplicated; then the till sells it by its barcode.
TEST_F(TelasProduto, CadastraKitComGradeAchaAlteraDuplicaEOCaixaVende) {
    // These costs make the kit's cost: two of product 1 and one of product 2 are 2 x 2.00 + 1 x
    // 3.00 = 7.00.
    Produto(1, "ARROZ 5KG", "PR_CUSTO=2.00");
    Produto(2, "FEIJAO 1KG", "PR_CUSTO=3.00");
    AbrirLista();
    int codigo = 0;
    QuandoCadastroAbrir([&](TFrmCadProduto* f) {
        // The new product has its code before it is saved; it is copied out here because the form
        // is out of reach once F2 has returned.
        codigo = f->Produto().Codigo();
        Digitar(f->Texto("DESCRICAO"), "cesta basica");
        Escolher(f->Lista("GRUPO"), 1);
        Digitar(f->Texto("CODBARRA"), "7891234567895");
        // A margin of 20% on the kit's cost of 7.00 is 8.40, the very price typed next, so the
        // price expected in the table agrees with the margin too.
        Digitar(f->Texto("MARGEM"), "20");
        Tributacao(f, "8,40");
        // The click is aimed near the left edge, where the box is drawn. The default is the centre
        // of the widget, and in a wide check box that point can fall outside the part that reacts.
        QTest::mouseClick(f->Marca("GRADE"), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(f->Marca("COMPOSICAO"), Qt::LeftButton, {}, QPoint(5, 5));
        f->MostrarSecao(2);
        EXPECT_EQ(f->paginas->currentIndex(), 2);
        QTest::mouseClick(f->findChild<QWidget*>("btNovaLinha"), Qt::LeftButton);
        // Columns 2, 4 and 5 of the new row end up in DESCRICAO, TAMANHO and QTD. The lower case
        // "kit p" and "p" are stored in capitals, which is why the query below expects "KIT
        // P/P/3".
        f->modeloLinhas->setData(f->modeloLinhas->index(0, 2), "kit p");
        f->modeloLinhas->setData(f->modeloLinhas->index(0, 4), "p");
        f->modeloLinhas->setData(f->modeloLinhas->index(0, 5), "3");
        for (auto [produto, qtd] : {std::pair{1, "2"}, std::pair{2, "1"}}) {
            Escolher(f->cbComponente, produto);
            f->edQtdComponente->setText(qtd);
            QTest::mouseClick(f->findChild<QWidget*>("btIncluirComponente"), Qt::LeftButton);
        }
        EXPECT_EQ(f->lblTotalCusto->text(), "Total Custo: R$ 7,00");
        QTest::keyClick(f, Qt::Key_F5);
    });
    // Returns once the register has closed, with the form already filled and saved by the action
    // armed above. If the window did not open, `codigo` is still 0 and the next assertion ends the
    // test before the queries use it.
    QTest::keyClick(lista.get(), Qt::Key_F2);
    ASSERT_GT(codigo, 0);
    EXPECT_TRUE(dialogos.contains("Pronto / Gravado com Sucesso!")) << dialogos.join('\n').toStdString();
    // In SQL a null operand makes the whole concatenation null, so this one comparison also proves
    // that none of the six columns was left null.
    EXPECT_EQ(Texto(QStringLiteral("select DESCRICAO || '|' || CODBARRA || '|' || PR_CUSTO || '|' || PR_VENDA || '|' || "
                                   "GRADE || COMPOSICAO from PRODUTO where CODIGO = %1").arg(codigo)),
              "CESTA BASICA|7891234567895|7.00|8.40|SS");
    EXPECT_EQ(Texto(QStringLiteral("select list(DESCRICAO || '/' || TAMANHO || '/' || cast(QTD as integer)) from "
                                   "PRODUTO_GRADE where FK_PRODUTO = %1").arg(codigo)),
              "KIT P/P/3");

    // Typed search: the list follows the keys.
    Buscar("CES");
    ASSERT_EQ(lista->Modelo()->rowCount(), 1);
    EXPECT_EQ(Coluna(0, "DESCRICAO"), "CESTA BASICA");
    EXPECT_EQ(lista->lblContagem->text(), "1 produto na lista");

    // Edit its price.
    QuandoCadastroAbrir([&](TFrmCadProduto* f) {
        // The price saved as 8.40 comes back in the form with a decimal comma, which is also how
        // the new one is typed.
        EXPECT_EQ(f->Texto("PR_VENDA")->text(), "8,40");
        Digitar(f->Texto("PR_VENDA"), "9,90");
        QTest::keyClick(f, Qt::Key_F5);
    });
    QTest::keyClick(lista.get(), Qt::Key_F3);
    EXPECT_EQ(Texto(QStringLiteral("select PR_VENDA from PRODUTO where CODIGO = %1").arg(codigo)), "9.90");
    // Changing the price from 8.40 to 9.90 leaves the replaced price in the history. The condition
    // on ULTIMO_PRECO keeps rows with zero or null out of the comparison.
    EXPECT_EQ(Texto(QStringLiteral("select list(ULTIMO_PRECO) from PROD_ULTIMOS_PRECOS where FKPRODUTO = %1 and "
                                   "ULTIMO_PRECO > 0").arg(codigo)),
              "8.40");

    // Duplicate it: a new code, no barcode, the same price.
    int copia = 0;
    // The action reads the copy before it is saved: the barcode field is empty on screen, although
    // the row is later stored with "SEM GTIN". The price the copy gets is the edited 9.90, not the
    // first 8.40, and its stock starts at 0.
    QuandoCadastroAbrir([&](TFrmCadProduto* f) {
        copia = f->Produto().Codigo();
        EXPECT_EQ(f->Texto("DESCRICAO")->text(), "CESTA BASICA");
        EXPECT_EQ(f->Texto("CODBARRA")->text(), "");
        Digitar(f->Texto("DESCRICAO"), "CESTA BASICA GRANDE");
        QTest::keyClick(f, Qt::Key_F5);
    });
    QTest::keyClick(lista.get(), Qt::Key_F8);
    ASSERT_GT(copia, codigo);
    EXPECT_EQ(Texto(QStringLiteral("select CODBARRA || '|' || PR_VENDA || '|' || cast(QTD_ATUAL as integer) from PRODUTO "
                                   "where CODIGO = %1").arg(copia)),
              "SEM GTIN|9.90|0");
    // The list still holds the search "CES". The copy's new name also begins with it, so the copy
    // is in the list and can be the current row.
    EXPECT_EQ(lista->CodigoAtual(), copia);

    // The till sells the registered kit by its barcode; the components' stock moves.
    Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, PREFIXO_BALANCA, MODELO_BALANCA, CLIENTE_PADRAO) values "
        "(1, '2', 1, 1) matching (EMPRESA)");
    // The till session is put into `dados` before the sale, the product search and the item are
    // built on it.
    dados->idCaixa = 3;
    dados->Lote = 41;
    dados->TerminalCaixa = true;
    dados->tela = QStringLiteral("PDV");
    TVendaPDV venda(*dados, TAbaPDV::Caixa);
    TBuscaProdutoPDV busca(*dados, 1);
    TItemPDV item(venda, busca);
    venda.VendaExiste();
    QString ajustado;
    bool embalagem = false;
    // The search hands back the entry to use in `ajustado`, which then goes into the sale's
    // fields, and it keeps the product found, from which the price is taken below. The order
    // matters: busca.Produto() is read after a successful search.
    ASSERT_TRUE(busca.LocalizarProdutoPorEntrada("7891234567895", "7891234567895", ajustado, embalagem));
    venda.Campos.Produto = ajustado;
    venda.Campos.Qtd = QStringLiteral("1");
    venda.Campos.Preco = busca.Produto()->VirtualPreco.ParaTexto();
    // The cashier picks the size the register made.
    item.FGrade = Texto(QStringLiteral("select CODIGO from PRODUTO_GRADE where FK_PRODUTO = %1").arg(codigo)).toInt();
    EXPECT_EQ(item.InsereItemDosCampos().Desfecho, TItemPDV::TDesfecho::Lancado) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select ID_PRODUTO || '|' || TOTAL from VENDAS_DETALHE where FKVENDA = %1")
                        .arg(venda.Codigo())),
              QStringLiteral("%1|9.90").arg(codigo));
    // Both components started with 10 units. One kit takes two of product 1 and one of product 2,
    // leaving 8 and 9. The inner query sorts by code so that the joined text has a fixed order.
    EXPECT_EQ(Texto("select list(cast(QTD_ATUAL as integer), '/') from (select QTD_ATUAL from PRODUTO where CODIGO in "
                    "(1, 2) order by CODIGO)"),
              "8/9");
}

// A second product with the same barcode is refused in the window with the
// Part's words, and the window stays open with what was typed.
TEST_F(TelasProduto, CodigoDeBarrasRepetidoRecusadoNaJanela) {
    Produto(7, "LEITE");
    // Produto writes "SEM GTIN" as the barcode, so the real one is set by a separate update.
    Sql("update PRODUTO set CODBARRA = '7891000100103' where CODIGO = 7");
    TFrmCadProduto f(*dados, 0);
    f.show();
    Digitar(f.Texto("DESCRICAO"), "LEITE INTEGRAL");
    Escolher(f.Lista("GRUPO"), 1);
    Digitar(f.Texto("CODBARRA"), "7891000100103");
    Tributacao(&f, "5,00");
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / Já existe produto cadastrado com este CÓDIGO DE BARRAS!\r\n7-LEITE"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Texto("DESCRICAO")->text(), "LEITE INTEGRAL");
    // Product 7 is the single row left, so the refused form wrote nothing.
    EXPECT_EQ(Texto("select count(*) from PRODUTO"), "1");
}

// The trash column refuses a product with a sale and says why; one without
// movements goes.
TEST_F(TelasProduto, ExclusaoGuardadaPelaLista) {
    Produto(1, "AGUA");
    Produto(2, "BISCOITO");
    Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (1, 'F', 1)");
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, ITEM, QTD) values (1, 1, 1, 1, 1)");
    AbrirLista();
    // Making the cell current scrolls it into view, so its rectangle lies within the viewport. The
    // click goes to the viewport because that is the widget which receives an item view's mouse
    // events.
    auto clicarLixeira = [&](int linha) {
        const int col = lista->Modelo()->Campos().indexOf("EXCLUIR");
        const QModelIndex i = lista->Modelo()->index(linha, col);
        lista->grade->setCurrentIndex(i);
        QTest::mouseClick(lista->grade->viewport(), Qt::LeftButton, {}, lista->grade->visualRect(i).center());
    };
    ASSERT_EQ(Coluna(0, "DESCRICAO"), "AGUA");
    clicarLixeira(0);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / O produto 1 não pode ser excluído: ele tem venda registrada.\r\n"
                                                 "Nada foi apagado. Para tirá-lo da lista de produtos ativos, desmarque "
                                                 "Ativo no cadastro dele."));
    EXPECT_EQ(Texto("select count(*) from PRODUTO where CODIGO = 1"), "1");
    // Row 1 is still BISCOITO because the refusal left AGUA in row 0. Had the first click removed
    // a row, this index would point past the end.
    clicarLixeira(1);
    EXPECT_EQ(Texto("select count(*) from PRODUTO where CODIGO = 2"), "0");
    EXPECT_EQ(lista->Modelo()->rowCount(), 1);
}

// Pins the list's limit of 500 rows against its counters, which count the whole search. The data
// are 521 products, of which codes 1 to 20 are made inactive: 501 active, 20 inactive. The limit
// cuts one active product off the list and not off the counters. The later steps reuse these rows
// to show how a search is read differently under each sort column.
TEST_F(TelasProduto, ListaLimitadaContadoresEBuscaPorColuna) {
    // The number is padded to four digits so that the order by description equals the order by
    // number. Product i also costs i, which makes the price search countable.
    for (int i = 1; i <= 520; ++i)
        Produto(i, QStringLiteral("PROD %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("PR_VENDA=%1").arg(i));
    Produto(600, "D''AGUA MINERAL");
    Sql("update PRODUTO set ATIVO = 'N' where CODIGO <= 20");
    AbrirLista();
    EXPECT_EQ(lista->Modelo()->rowCount() > 0, true);
    EXPECT_EQ(lista->lblContagem->text(),
              QString::fromUtf8("mostrando os 500 primeiros de 501 produtos ativos — pesquise para chegar aos demais"));
    EXPECT_EQ(lista->lblAtivos->text() + "/" + lista->lblInativos->text() + "/" + lista->lblTotal->text(), "501/20/521");
    // The inactive card: the counters stay for the same search.
    lista->MostrarSituacao(1);
    EXPECT_EQ(lista->lblContagem->text(), "20 produtos inativos na lista");
    EXPECT_EQ(lista->lblAtivos->text(), "501");
    lista->MostrarSituacao(0);

    // The typed apostrophe must reach the query as text: the row was inserted with it doubled in
    // SQL and holds just one.
    Buscar("D'AG");
    ASSERT_EQ(lista->Modelo()->rowCount(), 1);
    EXPECT_EQ(Coluna(0, "DESCRICAO"), "D'AGUA MINERAL");

    // By price: "from the value typed"; 1.000,50 reads 1000.5.
    lista->edtLoc->clear();
    lista->Ordenar("PR_VENDA");
    EXPECT_EQ(lista->lblOrdem->text(), QString::fromUtf8("ordenado por Preço, crescente"));
    Buscar("510");
    // Prices 510 to 520 are eleven rows, all active. Product 600 was inserted without a price and
    // does not count among them.
    EXPECT_EQ(lista->Modelo()->rowCount(), 11);
    EXPECT_EQ(Coluna(0, "CODIGO"), "510");
    // The dot separates thousands and the comma decimals. Taken as 1, this text would list
    // hundreds of products; as 1000.5 it lies above the highest price, 520, and leaves none.
    Buscar("1.000,50");
    EXPECT_EQ(lista->Modelo()->rowCount(), 0);

    // By code: a letter cannot be typed, and pasted it is refused.
    lista->Ordenar("CODIGO");
    Buscar("12A");
    EXPECT_EQ(lista->edtLoc->text(), "12");
    // setText puts the letter in without going through the keys, so the refusal has to come from
    // Pesquisar, which returns false and explains itself in a dialog.
    lista->edtLoc->setText("12A");
    EXPECT_FALSE(lista->Pesquisar());
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Pesquisa não entendida / A coluna Código procura por código "
                                                             "exato, e '12A' não serve.")));
    // The description a second time: descending.
    lista->Limpar();
    lista->Ordenar("DESCRICAO");
    EXPECT_EQ(lista->lblOrdem->text(), QString::fromUtf8("ordenado por Descrição, decrescente"));
}

// Closing the list leaves alone what another tab has not committed yet.
TEST_F(TelasProduto, FecharAListaNaoGravaOPendenteDeOutraAba) {
    Produto(1, "AGUA");
    AbrirLista();
    // The pending update stands for work in another tab, which shares this connection and
    // transaction. If closing the list committed it, the rollback below would have nothing left to
    // undo and the description would read PENDENTE.
    dados->Transacao.Iniciar();
    TConsulta(dados->Conexao, "update PRODUTO set DESCRICAO = 'PENDENTE' where CODIGO = 1").Executar();
    QTest::keyClick(lista.get(), Qt::Key_Escape);
    EXPECT_FALSE(lista->isVisible());
    dados->Transacao.Rollback();
    EXPECT_EQ(Texto("select DESCRICAO from PRODUTO where CODIGO = 1"), "AGUA");
}

// "Clonar Geral" through the window: the company chosen receives the
// current company's products, with zero price and stock.
TEST_F(TelasProduto, ClonarGeralPelaJanela) {
    Sql("update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (2, 'FILIAL LTDA', 'FILIAL') matching (CODIGO)");
    Produto(1, "AGUA", "PR_VENDA=2.00");
    AbrirLista();
    // The presenter now picks the button captioned FILIAL wherever a dialog offers it, which is
    // how the test names the target company.
    resposta = QStringLiteral("FILIAL");
    QTest::mouseClick(lista->findChild<QWidget*>("btClonar"), Qt::LeftButton);
    EXPECT_EQ(dialogos.last(), "Pronto / Produtos Clonados com Sucesso!\rEmpresa Atual: FILIAL");
    // The source had a price of 2.00 and 10 units, so the zeros here come from the cloning and not
    // from the data.
    EXPECT_EQ(Texto("select DESCRICAO || '|' || PR_VENDA || '|' || cast(QTD_ATUAL as integer) from PRODUTO where EMPRESA = 2"),
              "AGUA|0.00|0");
}

// The taxation of another product, chosen in the product search, copied
// into the one being edited: its fiscal columns change, its identity and
// price stay; the product itself cannot be the source.
TEST_F(TelasProduto, ReplicarTributacaoDeOutroProduto) {
    Produto(1, "CERVEJA LATA", "PR_VENDA=4.00");
    Produto(2, "FONTE FISCAL", "PR_VENDA=9.00");
    Sql("update PRODUTO set NCM = '22030000', CFOP = '5405', CSOSN = '500', CEST = '0302100' where CODIGO = 2");
    TFrmCadProduto f(*dados, 1);
    f.show();
    // Arms a timer that answers the product search once it becomes the active modal window, so it
    // must be called before the click that opens it. It stops itself before typing, since the keys
    // may turn the event loop. The pointer `texto` is kept until the timer fires; the callers pass
    // literals, which live long enough.
    auto escolher = [](const char* texto) {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, texto] {
            auto* p = qobject_cast<TfrmPesquisaProduto*>(QApplication::activeModalWidget());
            if (!p) return;
            timer->stop();
            timer->deleteLater();
            QTest::keyClicks(p->edtLoc, texto);
            QTest::keyClick(p->edtLoc, Qt::Key_Return);
        });
        timer->start(10);
    };
    // "CERVEJA" finds product 1, the one open in the form, so this first round tests the refusal.
    // "FONTE" then finds product 2.
    escolher("CERVEJA");
    QTest::mouseClick(f.findChild<QWidget*>("btReplicar"), Qt::LeftButton);
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Falta preencher / Selecione um produto DIFERENTE do que está em edição."));
    escolher("FONTE");
    QTest::mouseClick(f.findChild<QWidget*>("btReplicar"), Qt::LeftButton);
    EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Atenção / Tributação replicada do produto 2 (")))
        << dialogos.last().toStdString();
    EXPECT_EQ(f.Texto("NCM")->text(), "22030000");
    // The copied values are shown in the form's fields; F5 is what this test relies on to bring
    // them into the table. The price stays at product 1's 4.00 although the source costs 9.00.
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(Texto("select DESCRICAO || '|' || PR_VENDA || '|' || NCM || '|' || CFOP || '|' || CSOSN || '|' || CEST from "
                    "PRODUTO where CODIGO = 1"),
              "CERVEJA LATA|4.00|22030000|5405|500|0302100");
}

// The fiscal strip follows what is typed, 400 ms after the last key: a new
// product's count of fields to fill, the taxation section's caption with the
// count, the list as the strip's tooltip, a click opening the section; the
// official NCM description; F5 refused with the checker's message; a saved
// product with a problem shows it in red wording.
TEST_F(TelasProduto, FaixaFiscalContaAsPendenciasEGravarRecusa) {
    TFrmCadProduto f(*dados, 0);
    f.show();
    // A blank product starts with five problems. Description and group are filled next, which
    // leaves the three that the tooltip lists: brand, NCM and price.
    EXPECT_EQ(f.ProblemasFiscais(), 5);
    Digitar(f.Texto("DESCRICAO"), "agua com gas");
    Escolher(f.Lista("GRUPO"), 1);
    // The strip is recomputed 400 ms after the last key, so 600 ms of running event loop lets the
    // count settle before it is read.
    QTest::qWait(600);
    EXPECT_EQ(f.ProblemasFiscais(), 3);
    EXPECT_EQ(f.lblStatus->text(), QString::fromUtf8("   Cadastro novo — 3 campo(s) fiscal(is) a preencher. Clique para ir à "
                                                     "Tributação; passe o mouse para ver a lista."));
    EXPECT_EQ(f.secoes[1]->Caption(), QString::fromUtf8("Tributação · 3"));
    EXPECT_EQ(f.lblStatus->toolTip(), QString::fromUtf8("Não foi possível salvar o produto. Corrija os itens abaixo:\r\n\r\n"
                                                        "• Marca é obrigatória. Selecione (ou cadastre) uma marca para o "
                                                        "produto.\r\n• NCM inválido (00000000).\r\n• Preço de venda é "
                                                        "obrigatório. Informe um valor > 0 ou preencha custo e margem para "
                                                        "cálculo automático.\r\n"));
    QTest::mouseClick(f.lblStatus, Qt::LeftButton);
    EXPECT_EQ(f.paginas->currentIndex(), 1);

    QTest::keyClick(&f, Qt::Key_F5);
    // The refusal shows the same text as the tooltip, so a user sees the same list of problems
    // before and after trying to save.
    EXPECT_EQ(dialogos.last(), QString::fromUtf8("Atenção / ") + f.lblStatus->toolTip());
    EXPECT_EQ(Texto("select count(*) from PRODUTO"), "0");
    EXPECT_TRUE(f.isVisible());

    Digitar(f.Texto("NCM"), "22030000");
    // The description comes from the IBPT row that SetUp inserted, and it is there right after the
    // field is left, without waiting for the strip's delay.
    EXPECT_EQ(f.edDescricaoNCM->text(), "NCM 22030000");
    Escolher(f.Lista("FK_MARCA"), 1);
    Digitar(f.Texto("PR_VENDA"), "3,50");
    QTest::qWait(600);
    EXPECT_EQ(f.ProblemasFiscais(), 0);
    EXPECT_EQ(f.lblStatus->text(), QString::fromUtf8("   Tributação OK — sem pendências fiscais."));
    EXPECT_EQ(f.secoes[1]->Caption(), QString::fromUtf8("Tributação"));
    EXPECT_EQ(f.lblStatus->toolTip(), QString());

    // A saved product whose NCM left the table: one problem, in the saved wording.
    Produto(9, "REFRIGERANTE", "PR_VENDA=6.00");
    // Produto gives the row a known NCM, so it is replaced afterwards by one that SetUp did not
    // put in the IBPT table. No wait is needed after show(): a product being opened has its strip
    // filled at once, while the delay applies to typing.
    Sql("update PRODUTO set NCM = '22029999' where CODIGO = 9");
    TFrmCadProduto salvo(*dados, 9);
    salvo.show();
    EXPECT_EQ(salvo.lblStatus->text(), QString::fromUtf8("   1 pendência(s) fiscal(is). Clique para ir à Tributação; passe o "
                                                         "mouse para ver a lista."));
    EXPECT_EQ(salvo.edDescricaoNCM->text(), QString());
}

// A company of the normal regime selling without PIS/COFINS (CST 06): the
// strip asks for the nature of revenue until both NAT_REC fields of the
// taxation section are typed; then the product saves.
TEST_F(TelasProduto, NaturezaDaReceitaDigitadaNaTributacao) {
    Sql("update EMPRESA set CRT = 3 where CODIGO = 1");
    Produto(1, "CERVEJA", "PR_VENDA=5.00");
    // With the company moved to CRT 3, the CSOSN is emptied and an ICMS CST set in its place. The
    // one problem left is then the nature of revenue that CST 06 asks for.
    Sql("update PRODUTO set CSOSN = '', CSTICMS = '00', CSTS = '06' where CODIGO = 1");
    TFrmCadProduto f(*dados, 1);
    f.show();
    EXPECT_EQ(f.ProblemasFiscais(), 1);
    EXPECT_TRUE(f.lblStatus->toolTip().contains(QString::fromUtf8("CST PIS/COFINS de saída = \"06\" exige NAT_REC_PIS")));
    f.MostrarSecao(1);
    Digitar(f.Texto("NAT_REC_PIS"), "301");
    Digitar(f.Texto("NAT_REC_COFINS"), "301");
    QTest::qWait(600);
    EXPECT_EQ(f.ProblemasFiscais(), 0);
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(Texto("select NAT_REC_PIS || '|' || NAT_REC_COFINS from PRODUTO where CODIGO = 1"), "301|301");
}

// The service page follows the item type at once: a product's service
// fields stay disabled until the type becomes "09-SERVIÇOS", and back.
TEST_F(TelasProduto, CamposDeServicoSeguemOTipo) {
    TFrmCadProduto f(*dados, 0);
    f.show();
    f.MostrarSecao(1);
    EXPECT_EQ(f.lblSituacaoServico->text(), QString::fromUtf8("Este item NÃO é serviço."));
    EXPECT_FALSE(f.Texto("COD_SERVICO_LC116")->isEnabled());
    EXPECT_TRUE(f.Texto("GARANTIA_DIAS")->isEnabled());
    // The type is found by its text and the change is checked without any wait, as the page must
    // follow at once. Index 0 is a type that is not a service, so returning to it has to disable
    // the fields again.
    QComboBox* tipo = f.Lista("TIPO");
    tipo->setCurrentIndex(tipo->findText(QString::fromUtf8("09-SERVIÇOS")));
    EXPECT_EQ(f.lblSituacaoServico->text(), QString::fromUtf8("Este item É um SERVIÇO."));
    EXPECT_EQ(f.lblComoCadastrarServico->text(),
              QString::fromUtf8("Preencha os campos abaixo: eles alimentam a NFS-e emitida pela Ordem de Serviço."));
    for (const char* c : {"COD_SERVICO_LC116", "CNAE_SERVICO", "ALIQ_ISS", "NFSE_UNIDADE_CODIGO"})
        EXPECT_TRUE(f.Texto(c)->isEnabled()) << c;
    tipo->setCurrentIndex(0);
    EXPECT_FALSE(f.Texto("ALIQ_ISS")->isEnabled());
}

// "Ver a tabela de códigos" shows the NAT_REC examples in a window of its own.
TEST_F(TelasProduto, TabelaNatRecPeloBotao) {
    TFrmCadProduto f(*dados, 0);
    f.show();
    QString titulo, texto;
    bool fechou = false;
    auto* timer = new QTimer;
    // The object name is checked so that another modal window does not get the click. The texts
    // are copied out here, because the table window has closed by the time the button's click
    // returns to the test.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* j = QApplication::activeModalWidget();
        if (!j || j->objectName() != QLatin1String("FrmTabelaNatRec")) return;
        timer->stop();
        timer->deleteLater();
        titulo = j->windowTitle();
        texto = j->findChild<QPlainTextEdit*>("txtNatRec")->toPlainText();
        QTest::mouseClick(j->findChild<QWidget*>("btFechar"), Qt::LeftButton);
        fechou = !j->isVisible();
        // If the button did not close the window, it is closed here. Otherwise the modal loop
        // would go on and the test would hang instead of failing on `fechou`.
        if (!fechou) j->close();
    });
    timer->start(10);
    f.MostrarSecao(1);
    QTest::mouseClick(f.findChild<QWidget*>("btTabelaNatRec"), Qt::LeftButton);
    EXPECT_EQ(titulo, "Tabela de Codigos NAT_REC - SPED Contribuicoes");
    EXPECT_TRUE(texto.startsWith("Tabela de Codigos NAT_REC (Natureza da Receita)\nGuia Pratico EFD-Contribuicoes - "
                                 "Tabelas 4.3.10 a 4.3.16"));
    EXPECT_TRUE(texto.contains("301 Cervejas frias"));
    EXPECT_TRUE(texto.contains("SPED_NAT_REC_PADRAO"));
    EXPECT_TRUE(fechou);
}

// The price-table page of the register: the company's active tables, a
// price typed in a table of per-product prices saved at once, one typed in a
// table that works by a rate refused with the reason; a company without
// tables sees only the empty-state line.
TEST_F(TelasProduto, PrecoDoProdutoEmCadaTabela) {
    Produto(1, "AGUA", "PR_VENDA=2.00");
    {
        TFrmCadProduto f(*dados, 1);
        f.show();
        f.MostrarSecao(3);
        // isVisibleTo asks whether the panel would show if its window did, so the answer depends
        // on the panel's own state and not on whether the form is on screen.
        EXPECT_FALSE(f.painelTabelas->isVisibleTo(&f));
        QTest::mouseClick(f.Marca("USA_TAB_PRECO"), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(f.painelTabelas->isVisibleTo(&f));
    }
    // The form above was dropped without saving, so its tick did not reach the table. The flag is
    // written here for the forms opened from now on.
    Sql("update PRODUTO set USA_TAB_PRECO = 'S' where CODIGO = 1");
    {
        TFrmCadProduto f(*dados, 1);
        f.show();
        f.MostrarSecao(3);
        EXPECT_FALSE(f.painelTabelas->grade->isVisibleTo(&f));
        EXPECT_TRUE(f.painelTabelas->lblVazio->isVisibleTo(&f));
    }
    // Two tables that work differently: ATACADO keeps a price per product, VIP applies a rate of
    // -5. They are inserted before the next form is built, so that it loads them.
    Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values (1, 'ATACADO', 1, 'S', 0, 'F')");
    Sql("insert into TABELA_PRECO (CODIGO, DESCRICAO, FKEMPRESA, ATIVO, ACRESCIMO, MODO) values (2, 'VIP', 1, 'S', -5, 'P')");
    TFrmCadProduto f(*dados, 1);
    f.show();
    f.MostrarSecao(3);
    QAbstractItemModel* m = f.painelTabelas->grade->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), "ATACADO");
    // Column 2 shows the product's own sale price and cannot be edited; column 3 holds the price
    // in that table and is the one typed into.
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), "2,00");
    EXPECT_TRUE(m->flags(m->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);

    // The row is stored by setData itself, without F5 or Gravar, as the query right after it
    // shows.
    EXPECT_TRUE(m->setData(m->index(0, 3), "1,80"));
    EXPECT_EQ(Texto("select VALOR || '|' || FATOR || '|' || FKEMPRESA from TABELA_PRECO_PROD_DETALHE where FK_PRODUTO = 1 "
                    "and FK_TAB_PRECO = 1"),
              "1.80|0.0000|1");
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), "1,80");

    // Emptied so that the size below counts the dialogs of this one refusal.
    dialogos.clear();
    EXPECT_FALSE(m->setData(m->index(1, 3), "1,50"));
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos[0].startsWith(QString::fromUtf8("Esta tabela não usa preço por produto / A tabela \"VIP\" trabalha "
                                                         "por TAXA de -5%")));
    EXPECT_EQ(Texto("select count(*) from TABELA_PRECO_PROD_DETALHE where FK_TAB_PRECO = 2"), "0");

    // Clearing the price takes the product out of the table.
    EXPECT_TRUE(m->setData(m->index(0, 3), ""));
    EXPECT_EQ(Texto("select count(*) from TABELA_PRECO_PROD_DETALHE"), "0");
}

// "Etiquetas" of the register: a product without stock offers to implant one
// unit (the balance moves by 1 and the journal says why) and proposes one
// label; with "Não" the stock stays and the label is still queued.
// "Séries" asks a new product to be saved first.
TEST_F(TelasProduto, EtiquetasDoCadastroImplantamSaldoQuandoNaoHa) {
    Produto(1, "AGUA", "PR_VENDA=10.00");
    Sql("update PRODUTO set QTD_ATUAL = 0 where CODIGO = 1");
    Sql("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, PARCELAS) values (6, 'CARTAO', 3) matching (CODIGO)");
    // Two rounds with opposite answers. Stock, journal and label queue are reset at the start of
    // each, because the "Sim" round leaves one unit in stock and one row in the journal.
    for (const QString implantar : {QStringLiteral("Sim"), QString::fromUtf8("Não")}) {
        SCOPED_TRACE(implantar.toStdString());
        Sql("update PRODUTO set QTD_ATUAL = 0 where CODIGO = 1");
        Sql("delete from ACERTA_ESTOQUE");
        FilaDeEtiquetas().Tomar();
        QStringList pedidos;
        // Replaces the fixture's presenter for this loop. Text questions are accepted with the
        // value they propose, recorded as "question=value"; the others get the round's answer. It
        // refers to `pedidos` and `implantar`, which belong to the round, so it must not be used
        // after the loop.
        DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
            if (p.forma == TPedidoDialogo::Forma::Texto) {
                pedidos << p.pergunta + QStringLiteral("=") + p.textoInicial;
                return TRespostaDialogo{1, p.textoInicial};
            }
            pedidos << p.mensagem;
            return TRespostaDialogo{static_cast<int>(p.botoes.indexOf(implantar)), {}};
        });
        TFrmCadProduto f(*dados, 1);
        f.show();
        // The queued labels go straight to the label window the answer chose, which takes them over.
        QList<TLinhaEtiqueta> fila;
        QString janela;
        // The label window opens modally from the button's click, so its lines are read from
        // inside its loop. reject() then closes it and lets the click return.
        auto* espera = new QTimer;
        QObject::connect(espera, &QTimer::timeout, [&, espera] {
            auto* j = qobject_cast<TJanelaEtiquetas*>(QApplication::activeModalWidget());
            if (!j || !j->isVisible()) return;
            espera->stop();
            espera->deleteLater();
            fila = j->Lista().Linhas();
            janela = j->objectName();
            j->reject();
        });
        espera->start(10);
        QTest::mouseClick(f.findChild<QWidget*>("btEtiquetas"), Qt::LeftButton);
        // The exact order of the questions is part of the check. Three instalments come from the
        // payment form inserted above, and the proposed quantity is one although the product has
        // no stock.
        EXPECT_EQ(pedidos, (QStringList{"Parcelas Max:=3", "Atualizar o Saldo do Produto ?", "Quantidade:=1",
                                        QString::fromUtf8("Usar Etiqueta Padrão Sistema  ?")}));
        // The last question gets the same answer as the stock question, so each round opens a
        // different label window.
        EXPECT_EQ(janela, implantar == QLatin1String("Sim") ? "frmEtiquetasForts" : "frmEtiquetasFast");
        EXPECT_EQ(FilaDeEtiquetas().Tamanho(), 0);
        ASSERT_EQ(fila.size(), 1);
        // The price of 10.00 in three instalments, kept to three decimals, is 3.333.
        EXPECT_EQ(fila[0].ValorParcela, *Decimal::Ler("3.333"));
        const bool sim = implantar == QLatin1String("Sim");
        EXPECT_EQ(Texto("select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 1"), sim ? "1" : "0");
        // With no journal rows max() gives null, which would turn the whole concatenation into
        // null. The coalesce makes the "Não" round read "0|".
        EXPECT_EQ(Texto("select count(*) || '|' || coalesce(max(TRANSACAO), '') from ACERTA_ESTOQUE where FKPRODUTO = 1"),
                  sim ? QString::fromUtf8("1|IMPLANTAÇÃO DE SALDO") : QStringLiteral("0|"));
        // The open form must show the new balance as well, without being opened again.
        EXPECT_EQ(f.Texto("QTD_ATUAL")->text().startsWith(sim ? "1" : "0"), true) << f.Texto("QTD_ATUAL")->text().toStdString();
    }
    // The loop's presenter holds references to variables that no longer exist, so it is removed
    // here; ResponderDialogos puts the fixture's own back before the next click.
    DefinirApresentadorDialogo({});

    TFrmCadProduto novo(*dados, 0);
    novo.show();
    dialogos.clear();
    ResponderDialogos();
    QTest::mouseClick(novo.findChild<QWidget*>("btSeries"), Qt::LeftButton);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Número de série / Grave o produto antes de cadastrar os números de "
                                                      "série dele.")});
}

// F2 on the group list opens the group register; the group saved there
// becomes the product's group.
TEST_F(TelasProduto, NovoGrupoPeloCadastroDoProduto) {
    TFrmCadProduto f(*dados, 0);
    f.show();
    auto* timer = new QTimer;
    // Drives the group register from inside its modal loop: F2 starts a new group, the name is
    // typed, F5 saves it and reject() closes the window. The name typed in lower case is expected
    // in capitals, both in the product's list and in the table.
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* g = qobject_cast<TFrmCadastroSimples*>(QApplication::activeModalWidget());
        if (!g) return;
        timer->stop();
        timer->deleteLater();
        QTest::keyClick(g, Qt::Key_F2);
        QTest::keyClicks(g->edNome, "bebidas");
        QTest::keyClick(g, Qt::Key_F5);
        g->reject();
    });
    timer->start(10);
    f.Lista("GRUPO")->setFocus();
    QTest::keyClick(f.Lista("GRUPO"), Qt::Key_F2);
    EXPECT_EQ(f.Lista("GRUPO")->currentText(), "BEBIDAS");
    EXPECT_EQ(Texto("select count(*) from GRUPO where DESCRICAO = 'BEBIDAS' and EMPRESA = 1"), "1");
}

// A medicine's active ingredient: the list and its button are enabled only
// while "Medicamento" is ticked; F2 on the list opens the register, and the
// ingredient saved there is the product's, written with the product.
TEST_F(TelasProduto, PrincipioAtivoDoMedicamento) {
    Produto(1, "DIPIRONA GOTAS", "PR_VENDA=8.00");
    TFrmCadProduto f(*dados, 1);
    f.show();
    // This local combo hides the fixture's `lista`, which is not opened in this test.
    QComboBox* lista = f.Lista("FK_PRINCIPIO_ATIVO");
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_FALSE(f.findChild<QWidget*>("btNovoPrincipio")->isEnabled());
    QTest::mouseClick(f.Marca("REMEDIO"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(lista->isEnabled());
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* g = qobject_cast<TFrmCadastroSimples*>(QApplication::activeModalWidget());
        if (!g) return;
        timer->stop();
        timer->deleteLater();
        QTest::keyClick(g, Qt::Key_F2);
        QTest::keyClicks(g->edNome, "metamizol");
        QTest::keyClick(g, Qt::Key_F5);
        g->reject();
    });
    timer->start(10);
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_F2);
    EXPECT_EQ(lista->currentText(), "METAMIZOL");
    QTest::keyClick(&f, Qt::Key_F5);
    // The inner join yields no row unless the saved product points to the ingredient, so the text
    // proves the link as well as the tick.
    EXPECT_EQ(Texto("select a.DESCRICAO || '|' || p.REMEDIO from PRODUTO p join PRINCIPIO_ATIVO a on a.CODIGO = "
                    "p.FK_PRINCIPIO_ATIVO where p.CODIGO = 1"),
              "METAMIZOL|S");
}

// The list's columns: the default set, what the company stored in the
// column chooser, and the fiscal stock kept hidden unless the company shows
// it; F9 opens the chooser over the list.
TEST_F(TelasProduto, ColunasDaListaPelaEscolhaDaEmpresa) {
    Produto(1, "AGUA");
    // Model column i and grid column i are the same field. A field the model does not have counts
    // as not visible instead of being looked up with index -1.
    auto visivel = [this](const char* campo) {
        const int i = lista->Modelo()->Campos().indexOf(QLatin1String(campo));
        return i >= 0 && lista->grade->Coluna(i)->Visivel();
    };
    AbrirLista();
    for (const char* c : {"ALT_SALDO", "IMPRIME_TICKET", "CODIGO", "DESCRICAO", "MARCA_SL", "ATIVO"}) EXPECT_TRUE(visivel(c)) << c;
    for (const char* c : {"ROTINA", "COR", "ORDEM_TOUCH", "QTD_FISCAL", "EMPRESA", "ULTFORN"}) EXPECT_FALSE(visivel(c)) << c;
    // Stores the company's choice: COR and QTD_FISCAL shown, PR_CUSTO hidden. The open list does
    // not have to notice by itself; Reapresentar applies it.
    for (const char* c : {"COR", "QTD_FISCAL", "PR_CUSTO"})
        Sql(QStringLiteral("update or insert into GRID_COLUNA_CONFIG (FK_EMPRESA, GRID, CAMPO, VISIVEL) values (1, 'PRODUTOS', "
                           "'%1', '%2') matching (FK_EMPRESA, GRID, CAMPO)")
                .arg(QLatin1String(c), QLatin1String(qstrcmp(c, "PR_CUSTO") == 0 ? "N" : "S")));
    lista->Reapresentar();
    EXPECT_TRUE(visivel("COR"));
    EXPECT_FALSE(visivel("PR_CUSTO"));
    // The company chose this column just above, yet it stays hidden: the fiscal stock also needs
    // EXIBE_ESTOQUE_FISCAL, which is turned on next.
    EXPECT_FALSE(visivel("QTD_FISCAL"));
    Sql("update EMPRESA set EXIBE_ESTOQUE_FISCAL = 'S' where CODIGO = 1");
    lista->Reapresentar();
    EXPECT_TRUE(visivel("QTD_FISCAL"));

    QString aberto;
    auto* timer = new QTimer;
    // Takes the first modal window that appears, notes its class name and closes it so that the F9
    // call can return. Had another window opened, its name would show in the comparison.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m) return;
        timer->stop();
        timer->deleteLater();
        aberto = m->metaObject()->className();
        m->close();
    });
    timer->start(10);
    QTest::keyClick(lista.get(), Qt::Key_F9);
    EXPECT_EQ(aberto, "TFormColunas");
}

// F4 prints the list as it is filtered and sorted, with the stock at cost
// and at sale price; an empty list prints nothing and says so.
TEST_F(TelasProduto, ImprimeAListaComoEstaFiltrada) {
    Produto(1, "AGUA MINERAL", "PR_VENDA=2.00");
    Produto(2, "AGUA TONICA", "PR_VENDA=4.00");
    Produto(3, "BISCOITO", "PR_VENDA=3.00");
    // Each product has 10 units, so the two found cost 10 x 1.50 twice, or 30.00, and sell for 10
    // x 2.00 + 10 x 4.00 = 60.00. BISCOITO would raise the second total to 90.00 if the search
    // were ignored.
    Sql("update PRODUTO set PR_CUSTO = 1.50 where CODIGO in (1, 2)");
    QString caminho, titulo;
    // The hook receives the path of the finished report in place of a viewer. It writes to local
    // variables, so it is emptied as soon as F4 has been handled and before any assertion can
    // leave the test.
    GanchosRelatorio().Exibir = [&](const QString& c, const QString& t, const std::function<void()>&, const QString&,
                                    const QString&) {
        caminho = c;
        titulo = t;
    };
    AbrirLista();
    Buscar("AGUA");
    ASSERT_EQ(lista->Modelo()->rowCount(), 2);
    QTest::keyClick(lista.get(), Qt::Key_F4);
    GanchosRelatorio().Exibir = {};
    ASSERT_FALSE(caminho.isEmpty());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    f.close();
    // The report is a real file on disk; once its text has been read the test removes it.
    QFile::remove(caminho);
    EXPECT_TRUE(html.contains("Lista de Produtos"));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Situação: Ativos  ·  ordenado por Descrição")));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Pesquisa em Descrição: AGUA")));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Estoque a custo: R$ 30,00     Estoque a preço de venda: R$ 60,00")));
    EXPECT_TRUE(html.contains("AGUA TONICA"));
    EXPECT_FALSE(html.contains("BISCOITO"));
    // The angle brackets narrow this to a cell holding just that word, so the heading "Situação:
    // Ativos", expected above, does not match.
    EXPECT_FALSE(html.contains(QString::fromUtf8(">Situação<")));
    EXPECT_TRUE(html.contains("Conferido por"));

    Buscar("ZZZ");
    dialogos.clear();
    caminho.clear();
    QTest::keyClick(lista.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Nada encontrado / A lista está vazia: não há o que imprimir.")});
}

// A click on a product's touch cell shows the list of touch orders over it;
// the one chosen is written at once and shown in the list.
TEST_F(TelasProduto, OrdemTouchEscolhidaNaListaGravaNaHora) {
    Produto(1, "AGUA");
    // The touch column is hidden by default, so the company's choice is stored before the list
    // opens.
    Sql("update or insert into GRID_COLUNA_CONFIG (FK_EMPRESA, GRID, CAMPO, VISIVEL) values (1, 'PRODUTOS', 'ORDEM_TOUCH', "
        "'S') matching (FK_EMPRESA, GRID, CAMPO)");
    AbrirLista();
    const int coluna = lista->Modelo()->Campos().indexOf("ORDEM_TOUCH");
    ASSERT_TRUE(lista->grade->Coluna(coluna)->Visivel());
    const QModelIndex celula = lista->Modelo()->index(0, coluna);
    // The column may lie outside the visible part of the grid. Without scrolling to it, the
    // rectangle used for the click could fall outside the viewport.
    lista->grade->scrollTo(celula);
    QTest::mouseClick(lista->grade->viewport(), Qt::LeftButton, {}, lista->grade->visualRect(celula).center());
    ASSERT_TRUE(lista->cbTouch->isVisible());
    // One blank entry, the 25 letters without W and the numbers 1 to 100 make 126, which puts
    // "100" at index 125.
    EXPECT_EQ(lista->cbTouch->count(), 126);
    EXPECT_EQ(lista->cbTouch->itemText(0), "");
    EXPECT_EQ(lista->cbTouch->findText("W"), -1);
    EXPECT_EQ(lista->cbTouch->itemText(125), "100");
    lista->cbTouch->setCurrentIndex(lista->cbTouch->findText("B"));
    // Changing the index in code does not raise `activated`, which Qt reserves for a choice made
    // by the user. It is emitted here so that the write takes place.
    emit lista->cbTouch->activated(lista->cbTouch->currentIndex());
    EXPECT_FALSE(lista->cbTouch->isVisible());
    EXPECT_EQ(Texto("select ORDEM_TOUCH from PRODUTO where CODIGO = 1"), "B");
    EXPECT_EQ(Coluna(0, "ORDEM_TOUCH"), "B");
}

// The other tests open the list from the fixture's own registry; this one asks the program's
// registry for the same menu item.
TEST_F(TelasProduto, ProgramaRegistraALista) {
    EXPECT_TRUE(RegistroDoPrograma().Tem(ItemMenu::MnProdutos));
}
}  // namespace

// The header tells how long the product has been in stock and the stock at
// the last purchase; a gift card's description warns and turns off what a
// voucher cannot be; the scale's validity stops at a year; the promotion is
// cleared or made endless by its buttons and saved so.
TEST_F(TelasProduto, CabecalhoValePresenteValidadeDaBalancaEBotoesDaPromocao) {
    Produto(40, "CAFE", "PR_VENDA=10");
    Sql("update PRODUTO set INICIO_PROMOCAO = '2020-02-01', FIM_PROMOCAO = '2020-03-01', PRECO_PROMO_VAREJO = 8, "
        "PRECO_PROMO_ATACADO = 7 where CODIGO = 40");
    // The promotion dates and the days in stock are compared with today as given by Relogio. The
    // days are counted from 2020-01-01, the date that Produto writes.
    const QDate hoje = Relogio::Agora().date();
    {
        TFrmCadProduto f(*dados, 40);
        f.show();
        const QString sub = f.findChild<TCabecalhoBS*>()->Subtitulo();
        EXPECT_TRUE(sub.contains(QStringLiteral("Tempo de estocagem %1 dia(s)").arg(QDate(2020, 1, 1).daysTo(hoje))))
            << sub.toStdString();
        EXPECT_TRUE(sub.contains(QString::fromUtf8("Estoque na últ. compra 0/10"))) << sub.toStdString();

        // The warning and the disabled boxes follow from leaving the description field, which
        // Digitar signals. Typing a plain name again must enable the same boxes.
        Digitar(f.Texto("DESCRICAO"), "VALE *GIFT-CARD* 50");
        ASSERT_FALSE(dialogos.isEmpty());
        EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Atenção / GIFT CARD, ou, Vale presente"))) << dialogos.last().toStdString();
        for (const char* c : {"COMBUSTIVEL", "USA_TAB_PRECO", "FABRICADO"}) EXPECT_FALSE(f.Marca(c)->isEnabled()) << c;
        Digitar(f.Texto("DESCRICAO"), "CAFE");
        for (const char* c : {"COMBUSTIVEL", "USA_TAB_PRECO", "FABRICADO"}) EXPECT_TRUE(f.Marca(c)->isEnabled()) << c;

        // Typed with bare keyClicks, so the digits can be checked before the field is left: the x
        // is dropped and 400 remains. The limit is applied on editingFinished, which is sent next
        // and lowers 400 to 365.
        QTest::keyClicks(f.Texto("VALIDADE_BAL"), "4x00");
        EXPECT_EQ(f.Texto("VALIDADE_BAL")->text(), "400") << "so digitos";
        emit f.Texto("VALIDADE_BAL")->editingFinished();
        EXPECT_EQ(f.Texto("VALIDADE_BAL")->text(), "365");
        // Both filters must meet in a single log line, and there must be exactly one.
        EXPECT_EQ(LinhasDoLog("Produtos").filter("Dias de validade da balanca acima de 365").filter("limitado a 365 no produto 40").size(), 1);

        // The confirmation is answered by the button with this caption; under the fixture's "Sim"
        // the choice would fall on another button or on a default position.
        resposta = QStringLiteral("Limpar");
        f.findChild<TBotaoBS*>(QStringLiteral("btLimparPromocao"))->Click();
        EXPECT_TRUE(dialogos.last().startsWith(QString::fromUtf8("Limpar promoção / As datas e os preços")));
        for (const char* c : {"INICIO_PROMOCAO", "FIM_PROMOCAO", "PRECO_PROMO_VAREJO", "PRECO_PROMO_ATACADO"})
            EXPECT_TRUE(f.Texto(c)->text().isEmpty()) << c;
        ASSERT_TRUE(f.Gravar());
    }
    // Cleared dates are stored as null and read as X, a cleared price is stored as 0.00, and the
    // validity is 365: joined, "XX0.00365".
    EXPECT_EQ(Texto("select coalesce(INICIO_PROMOCAO, 'X') || coalesce(FIM_PROMOCAO, 'X') || coalesce(PRECO_PROMO_VAREJO, "
                    "'X') || VALIDADE_BAL from PRODUTO where CODIGO = 40"),
              "XX0.00365") << "o preco de promocao vazio grava 0";
    TFrmCadProduto g(*dados, 40);
    g.show();
    g.findChild<TBotaoBS*>(QStringLiteral("btValidadeIndefinida"))->Click();
    resposta = QStringLiteral("Gravar assim mesmo");  // an endless promotion still without its prices
    ASSERT_TRUE(g.Gravar());
    // An endless promotion starts today and ends 600 months, or fifty years, later.
    EXPECT_EQ(Texto("select INICIO_PROMOCAO || ' ' || FIM_PROMOCAO from PRODUTO where CODIGO = 40"),
              hoje.toString(Qt::ISODate) + " " + hoje.addMonths(600).toString(Qt::ISODate));
}

// The general card's last supplier and touch order, the scale's nutrition
// table, the products of the same reference, and the footer's stock card.
TEST_F(TelasProduto, FornecedorOrdemTouchNutricaoReferenciasEBotoesDoRodape) {
    Sql("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
        "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 7, 'JURIDICA', '', '', "
        "'DISTRIBUIDORA NORTE LTDA', 'DIST NORTE', 'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', "
        "'2020-01-01', 'N', 'S', 'N', 'N', 'N', 'N', 'S') matching (CODIGO)");
    Produto(41, "CAMISA AZUL", "REFERENCIA='R-77'");
    Produto(42, "CAMISA VERDE", "REFERENCIA='R-77'");
    Produto(43, "CAMISA FORA DE LINHA", "REFERENCIA='R-77'");
    Sql("update PRODUTO set ATIVO = 'N' where CODIGO = 43");
    // The price is set apart because Produto takes one extra column and that place went to the
    // reference. Without a price, product 41 would fail the fiscal check on saving.
    Sql("update PRODUTO set PR_VENDA = 49.90 where CODIGO = 41");
    {
        TFrmCadProduto f(*dados, 41);
        f.show();
        // The product being edited is listed too, so 41 and 42 make two rows; 43 shares the
        // reference but is inactive.
        ASSERT_EQ(f.modeloReferencias->rowCount(), 2) << "so os ativos da mesma referencia";
        EXPECT_EQ(f.modeloReferencias->Valor(0, 1).toString(), "CAMISA AZUL");
        EXPECT_EQ(f.modeloReferencias->Valor(1, 1).toString(), "CAMISA VERDE");
        Escolher(f.Lista("ULTFORN"), 7);
        QComboBox* touch = f.Lista("ORDEM_TOUCH");
        EXPECT_EQ(touch->findText("W"), -1);
        EXPECT_EQ(touch->count(), 1 + 25 + 100) << "vazio, A a Z sem W, 1 a 100";
        Escolher(touch, "B");
        Digitar(f.Texto("CALORIAS"), "120");
        Digitar(f.Texto("MEDIDA_CASEIRA"), "1 COPO");

        QString titulo;
        // Armed before the click because the stock card opens modally and holds the call. It fires
        // once, 50 ms later, finds the window by its object name, keeps its title and closes it.
        // The title stays empty if the window is not up by then.
        QTimer::singleShot(50, [&titulo] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "FrmCardex" && w->isVisible()) {
                    titulo = w->windowTitle();
                    static_cast<QDialog*>(w)->reject();
                }
        });
        f.findChild<TBotaoBS*>(QStringLiteral("btMovimentacao"))->Click();
        EXPECT_EQ(titulo, QString::fromUtf8("Histórico de Movimentação"));
        ASSERT_TRUE(f.Gravar()) << dialogos.join("\n").toStdString();
    }
    EXPECT_EQ(Texto("select ULTFORN || ' ' || ORDEM_TOUCH || ' ' || CALORIAS || ' ' || MEDIDA_CASEIRA from PRODUTO where "
                    "CODIGO = 41"),
              "7 B 120 1 COPO");
}

// "Seriais" lists every serial number with its product and situation,
// searched and sorted by the product or by the serial; "Empresas" lists the
// companies, and "Clonar Geral" there sends the catalogue to the one chosen.
TEST_F(TelasProduto, PaginasDeSeriaisEDeEmpresasDaLista) {
    Produto(50, "CELULAR X");
    Produto(51, "ABAJUR", "PR_VENDA=2.00");
    // The serials are inserted so that their codes and their numbers run in opposite order within
    // product 50, which lets the two sort orders be told apart.
    Sql("insert into PRODUTO_SERIAL (CODIGO, ID_PRODUTO, NUMERO_SERIE, SITUACAO) values (1, 50, 'SN-200', 'V')");
    Sql("insert into PRODUTO_SERIAL (CODIGO, ID_PRODUTO, NUMERO_SERIE, SITUACAO) values (2, 50, 'SN-100', 'D')");
    Sql("insert into PRODUTO_SERIAL (CODIGO, ID_PRODUTO, NUMERO_SERIE, SITUACAO) values (3, 51, 'AB-1', 'G')");
    Sql("update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA, CNPJ) values (2, 'FILIAL LTDA', 'FILIAL', '11222333000262') "
        "matching (CODIGO)");
    AbrirLista();
    lista->abasPagina->SetIndice(1);
    ASSERT_TRUE(lista->gradeSeriais->isVisibleTo(lista.get()));
    EXPECT_FALSE(lista->grade->isVisibleTo(lista.get()));
    // Returns the serial page as "number:situation" in row order. The model loads its rows in
    // portions, so they are all fetched first; otherwise rowCount would cover just the portion
    // loaded so far.
    auto seriais = [this] {
        TModeloConsulta* m = lista->ModeloSeriais();
        while (m->canFetchMore({})) m->fetchMore({});
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->Valor(i, m->Campos().indexOf("NUMERO_SERIE")).toString() + ":" +
                     m->Valor(i, m->Campos().indexOf("SITUACAO")).toString();
        return r.join(' ');
    };
    // ABAJUR comes before CELULAR X, so AB-1 leads although it was inserted last. The stored
    // letters V, D and G are shown as words.
    EXPECT_EQ(seriais(), QString::fromUtf8("AB-1:Garantia ou avaria SN-200:Vendida SN-100:Disponível"));
    EXPECT_EQ(lista->lblContagem->text(), QString::fromUtf8("3 números de série na lista"));
    EXPECT_EQ(lista->lblOrdem->text(), "ordenado por Produto, crescente");
    lista->OrdenarSeriais(true);
    EXPECT_EQ(seriais(), QString::fromUtf8("AB-1:Garantia ou avaria SN-100:Disponível SN-200:Vendida"));
    EXPECT_EQ(lista->lblOrdem->text(), QString::fromUtf8("ordenado por Número de Série, crescente"));
    // The search follows the sort column, now the serial number, and ignores case: "sn-2" finds
    // SN-200. Pesquisar is called directly, so no wait is needed.
    QTest::keyClicks(lista->edtLoc, "sn-2");
    lista->Pesquisar();
    EXPECT_EQ(seriais(), "SN-200:Vendida");
    EXPECT_EQ(lista->lblContagem->text(), QString::fromUtf8("1 número de série na lista"));

    lista->abasPagina->SetIndice(2);
    ASSERT_EQ(lista->ModeloEmpresas()->rowCount(), 2);
    EXPECT_EQ(lista->lblContagem->text(), "2 empresas cadastradas");
    // On this page the target company is the selected row. Row 1 is the second company, FILIAL,
    // and `resposta` keeps its default "Sim".
    lista->gradeEmpresas->setCurrentIndex(lista->ModeloEmpresas()->index(1, 2));
    QTest::mouseClick(lista->findChild<QWidget*>("btClonar"), Qt::LeftButton);
    EXPECT_EQ(dialogos.last(), "Pronto / Produtos Clonados com Sucesso!\rEmpresa Atual: FILIAL");
    // The inner query sorts the names, so the joined text does not depend on the order in which
    // the products were copied.
    EXPECT_EQ(Texto("select list(DESCRICAO, ',') from (select DESCRICAO from PRODUTO where EMPRESA = 2 order by DESCRICAO)"),
              "ABAJUR,CELULAR X");
}

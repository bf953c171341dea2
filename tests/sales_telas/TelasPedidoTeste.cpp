// The order editor and the sales list through their windows, driven by keys:
// a line typed as "2*barcode", the order saved with F2, then cancelled from
// the list with F4, its stock back.
#include "sales/pedido/LojaDoPedido.h"
#include "catalog/telas/FrmCadProduto.h"
#include "sales/telas/TelasOrcamento.h"
#include "sales/telas/TelasPedido.h"
#include "sales/telas/ListaDeClientes.h"
#include "registers/telas/CadastrosDosEditores.h"
#include "ui/kit/Botao.h"
#include "sales/telas/BuscaPorColuna.h"
#include "sales/telas/CartoesDeSituacao.h"
#include "ui/kit/Painel.h"

#include "core/dialogs/Dialogo.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"

#include <QApplication>
#include <QImage>
#include <QAbstractButton>
#include <QComboBox>
#include <QTableWidget>
#include <QScrollBar>
#include <QStyle>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QStackedWidget>
#include "ui/kit/Abas.h"
#include "platform/base/Relogio.h"
#include "platform/base/PastaDoPrograma.h"
#include "sales/impressao/PdfDocumentos.h"
#include "ui/reports/RelatorioFr3.h"
#include <QFile>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Kept outside the unnamed namespace: inside it the function would have internal linkage, and no
// other file could link to it.
bool TestesPrecisamDeTela() { return true; }

namespace {
// Adds to the shop of the order tests what the windows need: a terminal, an open cash account, the
// right to cancel sales and a presenter that answers the dialogs. The tests count on product 1,
// COLA LATA, with barcode 7890000000001, price 10 and a stock of 100.
class TelasPedido : public TesteLojaDoPedido {
protected:
    // The base must run first, since the rows below go into its database. The presenter is
    // installed after them and refers to this object, so it lives only until TearDown.
    void SetUp() override {
        TesteLojaDoPedido::SetUp();
        Sql("update or insert into VENDAS_TERMINAIS (NOME, EH_CAIXA) values ('CAIXA-01', 'N') matching (NOME)");
        // Account 3 with LOTE 7 is the pair that a saved order must carry: the first test reads it
        // back as "G|3|7".
        Sql("insert into CONTAS (CODIGO, DESCRICAO, TIPO, ID_USUARIO, SITUACAO, LOTE) values (3, 'CAIXA 01', 'C', 1, 'A', 7)");
        // The sales list's F4 needs the EDITAR right of its screen.
        Direito("S");
        // Notes each dialog and answers at once, so no test waits for a click. The answer is the
        // index of "Sim"; when that button is missing, indexOf's -1 becomes 0 and the first button
        // is taken.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            return TRespostaDialogo{static_cast<int>(std::max<qsizetype>(0, p.botoes.indexOf(QStringLiteral("Sim")))), {}};
        });
    }
    // The clock is let go here too, because some tests freeze it without releasing it, and a
    // failed ASSERT leaves a test before its last line.
    void TearDown() override {
        Relogio::Soltar();
        DefinirApresentadorDialogo({});
        TesteLojaDoPedido::TearDown();
    }
    // Can be called again within a test: "matching" finds the row written before and overwrites
    // it. INCLUIR stays 'S' in both cases, so a test that passes "N" takes away EDITAR alone. The
    // screen name must be the one given to the list's constructor.
    void Direito(const char* editar) {
        Sql("update or insert into TELAS (CODIGO, TELA, NOME) values (900, 'MnListadeVendas', 'Lista de Vendas') matching (TELA)");
        Sql(QStringLiteral("update or insert into PEMISSOES (FKUSUARIO, FKTELA, INCLUIR, EDITAR) values (1, (select first 1 CODIGO "
                           "from TELAS where TELA = 'MnListadeVendas'), 'S', '%1') matching (FKUSUARIO, FKTELA)")
                .arg(QLatin1String(editar)));
    }
    QStringList dialogos;
};
}  // namespace

TEST_F(TelasPedido, ItemPeloTecladoGravarECancelarPelaLista) {
    // Declared outside the block because the code is needed after the editor is gone: the block
    // destroys that window before the list is opened on the saved order.
    int venda = 0;
    {
        TfrmCadvenda tela(*dados, 0);
        tela.show();
        // A new order, asked for with code 0, already has its own number once the window is built,
        // before anything is typed or saved.
        venda = tela.Venda();
        ASSERT_GT(venda, 0);
        // The part before the star is the quantity and the rest the barcode. The first Enter only
        // fills the quantity and price fields; Enter on each of those two then stores the line.
        QTest::keyClicks(tela.EdtProdutoP, QStringLiteral("2*7890000000001"));
        QTest::keyClick(tela.EdtProdutoP, Qt::Key_Return);
        EXPECT_EQ(tela.edtQtdP->text(), "2");
        EXPECT_EQ(tela.edtPrecoP->text(), "10,00");
        QTest::keyClick(tela.edtQtdP, Qt::Key_Return);
        QTest::keyClick(tela.edtPrecoP, Qt::Key_Return);
        // The stock falls when the line is stored, not when the order is saved: 100 less 2 is
        // already 98 here, before F2.
        EXPECT_EQ(RealD(1), 98);
        EXPECT_EQ(tela.lblTotal->text(), "20,00");
        QTest::keyClick(&tela, Qt::Key_F2);
        EXPECT_TRUE(dialogos.contains(QStringLiteral("Pronto | Venda Gravada com Sucesso!!"))) << dialogos.join('\n').toStdString();
    }
    // Checks the saved row in one text: SITUACAO 'G', then the cash account and its LOTE from
    // SetUp. In SQL a null in a concatenation makes the whole result null, so an account left
    // unset would fail here as well.
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || FK_CAIXA || '|' || LOTE from VENDAS_MASTER where CODIGO = %1")
                        .arg(venda)),
              "G|3|7");

    TfrmPedidoVenda lista(*dados, QStringLiteral("MnListadeVendas"));
    lista.show();
    ASSERT_EQ(lista.grade->model()->rowCount(), 1);
    EXPECT_EQ(lista.lbContagem->text(), "1 venda");
    lista.grade->selectRow(0);
    QTest::keyClick(&lista, Qt::Key_F4);
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Pronto | Pedido de Venda Cancelado Com Sucesso!"))) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(venda)), "C");
    // The cancellation gives the 2 units back, from 98 to 100.
    EXPECT_EQ(RealD(1), 100);
}

TEST_F(TelasPedido, OrcamentoPeloCodigoDeBarrasEFinalizado) {
    int codigo = 0;
    {
        TfrmCadOrcamento tela(*dados, 0, false);
        tela.show();
        codigo = tela.Codigo();
        QTest::keyClicks(tela.edtCliente, QStringLiteral("maria"));
        // Three units come to 24,00, which is 8,00 each, while one or two units cost 10,00 each in
        // the other tests: the quantity typed before the star has a say in the price.
        QTest::keyClicks(tela.edtBarra, QStringLiteral("3*7890000000001"));
        QTest::keyClick(tela.edtBarra, Qt::Key_Return);
        EXPECT_EQ(tela.lblTotal->text(), "24,00");
        QTest::keyClick(&tela, Qt::Key_F3);
    }
    // The name was typed in small letters and is stored in capitals. F3 has finalised the quote,
    // hence the 'F'.
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || CLIENTE || '|' || TOTAL from ORCAMENTO where CODIGO = %1")
                        .arg(codigo)),
              "F|MARIA|24.00");
}

// F6/F8 open a new product's register and F7/F9 a new person's, from the order
// and from the quote; the quote's only for users who see those registers.
TEST_F(TelasPedido, CadastrosPelasTeclasDosEditores) {
    // Presses a key and tells which window it opened, by class name, or gives an empty text when
    // none came. The window is modal and holds up the key press, so the closing has to be arranged
    // before the key is sent.
    auto aberta = [](QWidget& tela, Qt::Key tecla) {
        QString classe;
        QTimer::singleShot(0, [&classe] {
            // The two editors are left out by object name, so the helper cannot close the very
            // window it is testing.
            if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget()); w && w->objectName() != "frmCadvenda" &&
                                                                                    w->objectName() != "frmCadOrcamento") {
                classe = QString::fromLatin1(w->metaObject()->className());
                w->reject();
            }
        });
        QTest::keyClick(&tela, tecla);
        // When the key opens nothing, the single shot is still pending and refers to the local
        // text. Running it now keeps it from firing after the helper has returned, or inside the
        // next window.
        QApplication::processEvents();
        return classe;
    };
    {
        TfrmCadvenda pedido(*dados, 0);
        pedido.show();
        const std::pair<Qt::Key, const char*> casos[] = {
            {Qt::Key_F6, "TFrmCadProduto"}, {Qt::Key_F7, "TfrmCadPessoa"}, {Qt::Key_F8, "TFrmCadProduto"}, {Qt::Key_F9, "TfrmCadPessoa"}};
        for (const auto& [tecla, classe] : casos) EXPECT_EQ(aberta(pedido, tecla), classe) << tecla;
        EXPECT_TRUE(pedido.Cadastros().btnProdutos->isEnabled()) << "o botao volta depois do cadastro";
    }
    // Set before the quote editor is built, because the buttons' visibility is checked as soon as
    // it is shown. One right is off and the other on, so the test sees that the two work
    // separately.
    dados->vLiberaProduto = false;
    dados->vLiberaPessoa = true;
    TfrmCadOrcamento orcamento(*dados, 0, false);
    orcamento.show();
    EXPECT_FALSE(orcamento.Cadastros().btnProdutos->isVisible());
    EXPECT_TRUE(orcamento.Cadastros().btnPessoas->isVisible());
    EXPECT_EQ(aberta(orcamento, Qt::Key_F8), "") << "sem permissao de produtos";
    EXPECT_EQ(aberta(orcamento, Qt::Key_F9), "TfrmCadPessoa");
}

// The price field follows "Caixa rápido" and "Não deixar mudar o preço no caixa".
TEST_F(TelasPedido, PrecoEditavelConformeOCaixaRapido) {
    // The price is locked only with both settings at 'S'. Either one at 'N' leaves it open to
    // typing.
    const struct {
        const char *rapido, *bloquear;
        bool somenteLeitura;
    } casos[] = {{"N", "S", false}, {"S", "S", true}, {"S", "N", false}};
    for (const auto& k : casos) {
        // The settings are written before the editor is built, and the field is read without
        // showing the window, so the lock must be in place when the constructor ends.
        Sql(QStringLiteral("update EMPRESA set CAIXA_RAPIDO = '%1', BLOQUEAR_PRECO = '%2' where CODIGO = 1").arg(k.rapido, k.bloquear));
        TfrmCadvenda tela(*dados, 0);
        EXPECT_EQ(tela.edtPrecoP->isReadOnly(), k.somenteLeitura) << k.rapido << k.bloquear;
        EXPECT_FALSE(tela.edtQtdP->isReadOnly());
    }
}

// Del in a field (the product field has the focus) deletes the current line
// after the question, its stock back.
TEST_F(TelasPedido, DelNoCampoExcluiOItem) {
    TfrmCadvenda tela(*dados, 0);
    tela.show();
    QTest::keyClicks(tela.EdtProdutoP, QStringLiteral("2*7890000000001"));
    QTest::keyClick(tela.EdtProdutoP, Qt::Key_Return);
    QTest::keyClick(tela.edtQtdP, Qt::Key_Return);
    QTest::keyClick(tela.edtPrecoP, Qt::Key_Return);
    ASSERT_EQ(RealD(1), 98);
    // Puts the focus back on an edit field, where Del would normally remove a character; the test
    // is about the key reaching the order's line from there.
    tela.EdtProdutoP->setFocus();
    QTest::keyClick(tela.EdtProdutoP, Qt::Key_Delete);
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Confirmação | Deseja Excluir Produto?"))) << dialogos.join('\n').toStdString();
    // The presenter answered "Sim" to the question, so the line is gone and its 2 units are back,
    // 98 to 100.
    EXPECT_EQ(RealD(1), 100);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from VENDAS_DETALHE where FKVENDA = %1").arg(tela.Venda())), "0");
}

// The sales list's details: the newest first, a title click makes its column
// the search and order column (again: descending), the number search takes
// only digits, the "Itens" and "Forma de Pagamento" pages follow the current
// sale, and F4 exists only with the EDITAR right.
TEST_F(TelasPedido, ListaDeVendasPorColunaComItensEPagamentos) {
    Sql("insert into VENDEDORES (CODIGO, NOME, ATIVO) values (3, 'ANA', 'S')");
    Sql("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (1, 'DINHEIRO', 'D', 'S') matching (CODIGO)");
    // The list filters by period, and the sales below are dated 3 to 8 June; a clock held at 10
    // June keeps them in view whatever day the test is run.
    Relogio::Congelar(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
    // The totals run 30, 10, 20 while codes and dates both rise, so an order by total cannot be
    // mistaken for an order by code or date. Only sale 52 belongs to ANA.
    const struct {
        int codigo, vendedor;
        const char *total, *data;
    } vendas[] = {{51, 2, "30", "2026-06-03"}, {52, 3, "10", "2026-06-05"}, {53, 2, "20", "2026-06-08"}};
    for (const auto& v : vendas) {
        // The date is marker %4 although it stands second in the text. The first two args fill %1
        // and %2, and the last one, with two values, fills %3 and %4.
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, FKEMPRESA, TELA, ID_CLIENTE, FK_VENDEDOR, "
                           "TOTAL) values (%1, '%4', 'G', 1, 'PVENDA', 5, %2, %3)")
                .arg(v.codigo).arg(v.vendedor).arg(QLatin1String(v.total), QLatin1String(v.data)));
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, VALOR_ITEM, VDESCONTO, TOTAL) "
                           "values (%1, %1, 1, 1, 1, %2, %2, 0, %2)").arg(v.codigo).arg(QLatin1String(v.total)));
    }
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR) values (1, 52, 1, 10)");
    // A payment of zero on the same sale, there to be left out: the payments page must show one
    // row and not two.
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR) values (2, 52, 1, 0)");
    TfrmPedidoVenda lista(*dados, QStringLiteral("MnListadeVendas"));
    lista.show();
    // Reads the codes from column 0 of the rows on show, top to bottom, so one text checks both
    // the filter and the order.
    auto codigos = [&] {
        QStringList r;
        for (int i = 0; i < lista.grade->model()->rowCount(); ++i) r << lista.grade->model()->index(i, 0).data().toString();
        return r.join(',');
    };
    EXPECT_EQ(codigos(), "53,52,51") << "aberta pelo numero, a mais nova primeiro";
    EXPECT_TRUE(lista.btnCancelar->isVisible());
    // The steps run on one window and build on each other. The first click on column 5 gives
    // rising totals, 10, 20, 30, so 52,53,51; the second turns them round. "AN" finds ANA's sale,
    // "5x2" loses its x and finds 52, and the date column only sorts.
    const struct {
        int coluna;
        const char* texto;
        const char* esperado;
        const char* dica;
    } cliques[] = {
        {5, "", "52,53,51", "Localizar por Total"},
        {5, "", "51,53,52", "Localizar por Total"},
        {4, "AN", "52", "Localizar por Vendedor"},
        {0, "5x2", "52", "Localizar por Número"},
        {2, "", "51,52,53", "A busca por Data é pelo período ao lado"},
    };
    for (const auto& k : cliques) {
        // Text is planted first, so an empty box afterwards proves that the click cleared it.
        lista.edtLoc->setText(QStringLiteral("texto que o clique apaga"));
        // A real click on the header, 5 pixels into the column's title, so the link from the
        // header to the list is tested too.
        QTest::mouseClick(lista.grade->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(lista.grade->horizontalHeader()->sectionViewportPosition(k.coluna) + 5, 5));
        EXPECT_EQ(lista.edtLoc->placeholderText(), QString::fromUtf8(k.dica)) << k.coluna;
        EXPECT_TRUE(lista.edtLoc->text().isEmpty());
        QTest::keyClicks(lista.edtLoc, QString::fromLatin1(k.texto));
        EXPECT_EQ(codigos(), k.esperado) << k.coluna << " " << k.texto;
    }
    // The last click was on the date, so the first call sorts by number upwards and the second
    // downwards. That gives 53, 52, 51 and puts sale 52, the one with payments, on row 1.
    lista.TituloClicado(0);
    lista.TituloClicado(0);
    lista.grade->selectRow(1);   // 52
    // The first tab is Larguras()[0] wide, so 10 pixels beyond that falls on the second one.
    QTest::mouseClick(lista.abasPaginas, Qt::LeftButton, {}, QPoint(lista.abasPaginas->Larguras()[0] + 10, 10));
    EXPECT_EQ(lista.paginas->currentWidget(), lista.gradeItens);
    ASSERT_EQ(lista.gradeItens->model()->rowCount(), 1);
    EXPECT_EQ(lista.gradeItens->model()->index(0, 2).data().toString(), "COLA LATA");
    ASSERT_EQ(lista.gradePagamentos->model()->rowCount(), 1) << "so os pagamentos acima de zero";
    EXPECT_EQ(lista.gradePagamentos->model()->index(0, 1).data().toString(), "DINHEIRO");

    Direito("N");
    // A new window is built after the right is withdrawn, since the first one was opened with it.
    TfrmPedidoVenda semDireito(*dados, QStringLiteral("MnListadeVendas"));
    semDireito.show();
    EXPECT_FALSE(semDireito.btnCancelar->isVisible());
    // A sale is selected so that F4 has something to cancel; only the right is lacking. No dialog
    // may come, not even a refusal, and no sale may turn 'C'.
    semDireito.grade->selectRow(0);
    QTest::keyClick(semDireito.grade, Qt::Key_F4);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto("select count(*) from VENDAS_MASTER where SITUACAO = 'C'"), "0");
    Relogio::Soltar();
}

// The quote list: opened by number ascending; a title click searches its
// column (anywhere in the name with PESQUISA_POR_PARTE 'S'); F2 only with
// INCLUIR, F3 and F4 only with EDITAR.
TEST_F(TelasPedido, ListaDeOrcamentosPorColunaEComDireitos) {
    Relogio::Congelar(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
    Sql("update EMPRESA set PESQUISA_POR_PARTE = 'S' where CODIGO = 1");
    // SILVA stands in the middle of the first name, at the start of the second and nowhere in the
    // third, so searching for it tells the two ways of matching apart.
    const std::pair<int, const char*> orcamentos[] = {{8, "JOAO SILVA"}, {9, "SILVANA"}, {10, "MARIA"}};
    for (const auto& [codigo, cliente] : orcamentos)
        Sql(QStringLiteral("insert into ORCAMENTO (CODIGO, SITUACAO, DATA, CLIENTE, TOTAL, FKEMPRESA, FKVENDEDOR) values "
                           "(%1, 'F', '2026-06-05', '%2', 10, 1, 2)").arg(codigo).arg(QLatin1String(cliente)));
    Sql("update or insert into TELAS (CODIGO, TELA, NOME) values (901, 'MnOrcamento', 'Orçamentos') matching (TELA)");
    // INCLUIR 'N' with EDITAR 'S': this list must hide the new button and ignore F2 while the
    // change and cancel buttons stay.
    Sql("update or insert into PEMISSOES (FKUSUARIO, FKTELA, INCLUIR, EDITAR) values (1, (select first 1 CODIGO from TELAS "
        "where TELA = 'MnOrcamento'), 'N', 'S') matching (FKUSUARIO, FKTELA)");
    TfrmOrcamento lista(*dados, QStringLiteral("MnOrcamento"));
    lista.show();
    auto codigos = [&] {
        QStringList r;
        for (int i = 0; i < lista.grade->model()->rowCount(); ++i) r << lista.grade->model()->index(i, 0).data().toString();
        return r.join(',');
    };
    EXPECT_EQ(codigos(), "8,9,10");
    // The situation cell is a tag in the closed quotes' green.
    lista.resize(1300, 700);
    QApplication::processEvents();
    const QRect celula = lista.grade->visualRect(lista.grade->model()->index(0, 1));
    const QImage quadro = lista.grade->viewport()->grab().toImage();
    int verdes = 0;
    // Counts the pixels of the tag's exact green inside the situation cell. The grabbed image is
    // in device pixels and the cell in logical ones, so the coordinates are multiplied by the
    // ratio. More than 20 are asked for, so a few stray ones do not pass.
    for (int x = celula.left(); x <= celula.right(); ++x)
        for (int y = celula.top(); y <= celula.bottom(); ++y)
            if (quadro.pixelColor(x * quadro.devicePixelRatio(), y * quadro.devicePixelRatio()) == QColor(0x19, 0x87, 0x54)) ++verdes;
    EXPECT_GT(verdes, 20) << "etiqueta FECHADO pintada";
    EXPECT_FALSE(lista.btnNovo->isVisible());
    EXPECT_TRUE(lista.btnAlterar->isVisible() && lista.btnCancelar->isVisible());
    QTest::keyClick(lista.grade, Qt::Key_F2);
    // Opening the editor on a new quote creates its row at once, so a count still at 3 shows that
    // F2 did nothing.
    EXPECT_EQ(Texto("select count(*) from ORCAMENTO"), "3") << "sem INCLUIR o F2 nao abre orcamento";
    lista.busca->Clicar(3);
    EXPECT_EQ(lista.edtLoc->placeholderText(), "Localizar por Cliente...");
    QTest::keyClicks(lista.edtLoc, QStringLiteral("SILVA"));
    EXPECT_EQ(codigos(), "8,9") << "com PESQUISA_POR_PARTE, no meio do nome tambem";
    lista.busca->Clicar(0);
    // The number column drops the letter, so "1a0" becomes 10 and finds that quote alone.
    QTest::keyClicks(lista.edtLoc, QStringLiteral("1a0"));
    EXPECT_EQ(lista.edtLoc->text(), "10");
    EXPECT_EQ(codigos(), "10");
    // A card's caption chooses it: filled with its colour, the others lightened.
    lista.edtLoc->clear();
    // The click goes to the caption lying on the card and must act as a click on the card itself.
    // All three quotes are 'F', so the list stays whole and only the count's wording changes.
    QTest::mouseClick(lista.cartoes->FRotSit[2], Qt::LeftButton);
    EXPECT_EQ(codigos(), "8,9,10");
    EXPECT_EQ(lista.lbContagem->text(), QString::fromUtf8("3 orçamentos em fechado"));
    EXPECT_EQ(lista.cartoes->FCartaoSit[2]->CorFundo(), 0x198754u);
    // The cards not chosen are toned down from their own colour, the fill by -80 and the border by
    // -55, while the chosen one above has its colour unchanged.
    EXPECT_EQ(lista.cartoes->FCartaoSit[0]->CorFundo(), AjustarTomDaCor(0x6C757D, -80));
    EXPECT_EQ(lista.cartoes->FCartaoSit[0]->CorBorda(), AjustarTomDaCor(0x6C757D, -55));
    // No quote is open, so this card empties the list, and the count must say 0 and not keep the
    // last figure.
    QTest::mouseClick(lista.cartoes->FCartaoSit[1], Qt::LeftButton);
    EXPECT_EQ(codigos(), "");
    EXPECT_EQ(lista.lbContagem->text(), QString::fromUtf8("0 orçamentos em aberto"));
}

// The order's seller list and its "Observações" page: both stored on the
// order; no product is looked for while the notes page is shown.
TEST_F(TelasPedido, VendedorEObservacoesDoPedido) {
    Sql("insert into VENDEDORES (CODIGO, NOME, ATIVO) values (3, 'ANA', 'S')");
    TfrmCadvenda tela(*dados, 0);
    tela.show();
    const int venda = tela.Venda();
    EXPECT_EQ(tela.cbVendedor->currentText(), "JOAO") << "o vendedor padrao";
    const int ana = tela.cbVendedor->findText("ANA");
    ASSERT_GE(ana, 0);
    tela.cbVendedor->setCurrentIndex(ana);
    // Setting the index from code does not send "activated", which a combo box sends only for a
    // user's choice. The test sends it by hand, as that is what stores the seller.
    emit tela.cbVendedor->activated(ana);
    EXPECT_EQ(Texto(QStringLiteral("select FK_VENDEDOR from VENDAS_MASTER where CODIGO = %1").arg(venda)), "3");
    QTest::mouseClick(tela.abasPedido, Qt::LeftButton, {}, QPoint(tela.abasPedido->Larguras()[0] + 10, 10));
    ASSERT_EQ(tela.paginasPedido->currentWidget(), tela.memoObservacoes);
    tela.memoObservacoes->setFocus();
    QTest::keyClicks(tela.memoObservacoes, QStringLiteral("entregar a tarde"));
    // Going back to the first tab is what stores the notes; the order itself is not saved in this
    // test.
    QTest::mouseClick(tela.abasPedido, Qt::LeftButton, {}, QPoint(10, 10));   // back to "Itens"
    EXPECT_EQ(tela.paginasPedido->currentWidget(), tela.DBGridP);
    EXPECT_EQ(Texto(QStringLiteral("select OBSERVACOES from VENDAS_MASTER where CODIGO = %1").arg(venda)),
              QStringLiteral("entregar a tarde"));
    // On the notes page again, a barcode with Enter must bring the warning and add no line,
    // although the same keys add one when the items are shown.
    QTest::mouseClick(tela.abasPedido, Qt::LeftButton, {}, QPoint(tela.abasPedido->Larguras()[0] + 10, 10));
    QTest::keyClicks(tela.EdtProdutoP, QStringLiteral("7890000000001"));
    QTest::keyClick(tela.EdtProdutoP, Qt::Key_Return);
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Atenção | Click em Itens pra iniciar a inclusão!!!")))
        << dialogos.join('\n').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from VENDAS_DETALHE where FKVENDA = %1").arg(venda)), "0");
}

// The customer list below the order's name field: it follows each keystroke,
// Up/Down choose from the field, Enter takes the chosen name on to the product
// and leaving the field puts that customer, not the first match, on the order.
TEST_F(TelasPedido, ListaDeClientesAbaixoDoNome) {
    // "mari" fits the first two names and not MARCOS, while "mar" fits all three. The test uses
    // both to see the list follow the typing.
    Pessoa(7, "MARIA DAS DORES");
    Pessoa(8, "MARIA JOSE");
    Pessoa(9, "MARCOS");
    TfrmCadvenda tela(*dados, 0);
    tela.show();
    // A widget reports focus only in the active window, so the focus checks below need this first.
    QApplication::setActiveWindow(&tela);
    tela.edtCliente->setFocus();
    QTest::keyClicks(tela.edtCliente, QStringLiteral("mari"));
    ASSERT_TRUE(tela.lstClientes->isVisible());
    ASSERT_EQ(tela.lstClientes->rowCount(), 2);
    EXPECT_EQ(tela.lstClientes->item(0, 0)->text(), "MARIA DAS DORES");
    EXPECT_GT(tela.lstClientes->y(), tela.edtCliente->mapTo(&tela, QPoint(0, 0)).y()) << "a lista abre abaixo do campo";
    // The list opens on its first row, so one Down reaches row 1, the last; the second must
    // neither leave the list nor wrap round to the top.
    QTest::keyClick(tela.edtCliente, Qt::Key_Down);
    QTest::keyClick(tela.edtCliente, Qt::Key_Down);  // stays on the last row
    EXPECT_EQ(tela.lstClientes->currentRow(), 1);
    QTest::keyClick(tela.edtCliente, Qt::Key_Return);
    EXPECT_TRUE(tela.EdtProdutoP->hasFocus());
    EXPECT_FALSE(tela.lstClientes->isVisible());
    // Moving the focus to the product makes the name field store its customer. Code 8 is the row
    // chosen with the keys; the first match for "mari" would have been 7.
    EXPECT_EQ(Texto(QStringLiteral("select ID_CLIENTE || '|' || NOME from VENDAS_MASTER where CODIGO = %1").arg(tela.Venda())),
              "8|MARIA JOSE");

    // A name nobody has: Enter keeps the focus and asks for a customer.
    tela.edtCliente->setFocus();
    tela.edtCliente->clear();
    QTest::keyClicks(tela.edtCliente, QStringLiteral("zzz"));
    // With no match the list stays open and empty. Enter then has no row to take, which is why it
    // asks for a customer and does not move on.
    ASSERT_TRUE(tela.lstClientes->isVisible());
    EXPECT_EQ(tela.lstClientes->rowCount(), 0);
    QTest::keyClick(tela.edtCliente, Qt::Key_Return);
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Falta preencher | Escolha o Cliente"))) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(tela.edtCliente->hasFocus());

    // A double-click in the list applies that row.
    tela.edtCliente->clear();
    QTest::keyClicks(tela.edtCliente, QStringLiteral("mar"));
    ASSERT_EQ(tela.lstClientes->rowCount(), 3);
    EXPECT_EQ(tela.lstClientes->item(0, 0)->text(), "MARCOS");
    // Rows come in name order: MARCOS, MARIA DAS DORES, MARIA JOSE, so row 1 is person 7. The
    // signal is sent directly, without aiming the mouse at the cell.
    emit tela.lstClientes->cellDoubleClicked(1, 0);
    EXPECT_EQ(tela.edtCliente->text(), "MARIA DAS DORES");
    EXPECT_EQ(Texto(QStringLiteral("select ID_CLIENTE || '|' || NOME from VENDAS_MASTER where CODIGO = %1").arg(tela.Venda())),
              "7|MARIA DAS DORES");
}

// A double-click on a quote's line opens that line's product in its register,
// only for users allowed to change products.
TEST_F(TelasPedido, ProdutoDaLinhaDoOrcamentoPeloDuploClique) {
    TfrmCadOrcamento tela(*dados, 0, false);
    tela.show();
    QTest::keyClicks(tela.edtBarra, QStringLiteral("7890000000001"));
    QTest::keyClick(tela.edtBarra, Qt::Key_Return);
    ASSERT_EQ(tela.grade->model()->rowCount(), 1);
    const QModelIndex linha = tela.grade->model()->index(0, 2);
    struct Caso {
        bool libera;
        const char* descricao;  // of the product the register shows, empty when none opened
    };
    // The right is changed while the editor is already open, so it has to be read at each
    // double-click and not once when the window is built.
    for (const Caso& c : {Caso{false, ""}, Caso{true, "COLA LATA"}}) {
        dados->vLiberaProduto = c.libera;
        dialogos.clear();
        QString descricao;
        // Queued before the double-click, because the register is modal and would hold the test
        // until closed. A register without the description field gives "?", which matches neither
        // case.
        QTimer::singleShot(0, [&descricao] {
            if (auto* w = qobject_cast<TFrmCadProduto*>(QApplication::activeModalWidget())) {
                descricao = w->Texto(QStringLiteral("DESCRICAO")) ? w->Texto(QStringLiteral("DESCRICAO"))->text() : QStringLiteral("?");
                w->reject();
            }
        });
        emit tela.grade->doubleClicked(linha);
        // In the refused case no register's loop runs the queued shot. It is run here, while the
        // text it refers to still exists.
        QApplication::processEvents();
        EXPECT_EQ(descricao, QString::fromLatin1(c.descricao)) << c.libera;
        // The warning must come when the right is missing and must not come when it is there.
        EXPECT_EQ(dialogos.contains(QString::fromUtf8("Atenção | Usuário não tem permissão para alterar os dados cadastrais do produto!")),
                  !c.libera)
            << dialogos.join('\n').toStdString();
    }
}

// The lists' name columns share the free width by their weights at every
// width, so the visible columns always fill the grid.
TEST_F(TelasPedido, ColunasElasticasDasListas) {
    TfrmPedidoVenda vendas(*dados, QStringLiteral("MnListadeVendas"));
    Sql("update or insert into TELAS (CODIGO, TELA, NOME) values (901, 'MnOrcamento', 'Orcamentos') matching (TELA)");
    TfrmOrcamento orcamentos(*dados, QStringLiteral("MnOrcamento"));
    // One table drives both lists. The three fields are named from the widest share to the
    // narrowest, and the checks at the end depend on that order.
    struct Lista {
        QWidget* tela;
        TGradeBS* grade;
        const char *primeira, *segunda, *terceira;  // by falling weight
    };
    for (const Lista& l : {Lista{&vendas, vendas.grade, "RAZAO", "VIRTUAL_VENDEDOR", "OBS"},
                           Lista{&orcamentos, orcamentos.grade, "CLIENTE", "CIDADE", "VENDEDOR"}}) {
        l.tela->show();
        for (const int largura : {1000, 1366, 1800}) {
            l.tela->resize(largura, 700);
            QApplication::processEvents();
            int soma = 0;
            for (int i = 0; i < l.grade->QtdColunas(); ++i)
                if (l.grade->Coluna(i)->Visivel()) soma += l.grade->Coluna(i)->Largura();
            // Room is kept for a vertical scroll bar not shown yet.
            const int barra = l.grade->verticalScrollBar()->isVisible() ? 0 : l.grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            EXPECT_LE(soma, l.grade->viewport()->width()) << l.primeira << " " << largura;
            // Together with the line above this sets a band: with a viewport of 1000 and a bar of
            // 16, the visible columns must add up to between 972 and 1000. The 12 is slack for the
            // division.
            EXPECT_GE(soma, l.grade->viewport()->width() - barra - 12) << l.primeira << " " << largura;
            const int a = l.grade->ColunaDoCampo(QString::fromLatin1(l.primeira))->Largura();
            const int b = l.grade->ColunaDoCampo(QString::fromLatin1(l.segunda))->Largura();
            const int c = l.grade->ColunaDoCampo(QString::fromLatin1(l.terceira))->Largura();
            EXPECT_GT(a, b) << largura;
            EXPECT_GT(b, c) << largura;
        }
        l.tela->hide();
    }
}

// A quote line's quantity and price are typed in the grid's cells and stored
// with the line's checks; a refused value writes nothing; the other columns
// are not typed in.
TEST_F(TelasPedido, QuantidadeEPrecoDigitadosNaGradeDoOrcamento) {
    TfrmCadOrcamento tela(*dados, 0, false);
    tela.show();
    QApplication::setActiveWindow(&tela);
    QTest::keyClicks(tela.edtBarra, QStringLiteral("7890000000001"));
    QTest::keyClick(tela.edtBarra, Qt::Key_Return);
    ASSERT_EQ(tela.grade->model()->rowCount(), 1);
    // Types a text in one cell of the first line and returns that line as stored in the table, not
    // as the grid shows it, so a value refused or left uncommitted shows up as the old one.
    auto digitar = [&](const char* campo, const QString& texto) {
        dialogos.clear();
        // The column is found by its field name, so the test does not depend on where it stands in
        // the grid.
        const int coluna = static_cast<int>(static_cast<TModeloConsulta*>(tela.grade->model())->Campos().indexOf(QLatin1String(campo)));
        tela.grade->setFocus();
        tela.grade->setCurrentIndex(tela.grade->model()->index(0, coluna));
        tela.grade->edit(tela.grade->currentIndex());
        // A column closed to typing opens no editor and leaves the focus on the grid. Then nothing
        // is typed, which is what the DESCRICAO case counts on.
        if (QWidget* editor = QApplication::focusWidget(); editor && editor != tela.grade) {
            if (auto* e = qobject_cast<QLineEdit*>(editor)) e->clear();
            QTest::keyClicks(editor, texto);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // Lets whatever the commit left in the queue run before the table is read.
        QApplication::processEvents();
        QApplication::processEvents();
        return Texto(QStringLiteral("select cast(QTD as integer) || '|' || PRECO || '|' || TOTAL || '|' || DESCRICAO from "
                                    "ORCAMENTO_ITEM where FK_ORCAMENTO = %1").arg(tela.Codigo()));
    };
    struct Caso {
        const char *campo, *texto, *linha, *recusa;
    };
    // The cases follow one another on the same line: 3 at 10 makes 30,00, then 3 at 12,50 makes
    // 37,50. The two excessive values and the closed column must leave that last state as it was.
    const Caso casos[] = {
        {"QTD", "3", "3|10.00|30.00|COLA LATA", ""},
        {"PRECO", "12,50", "3|12.50|37.50|COLA LATA", ""},
        {"QTD", "100000", "3|12.50|37.50|COLA LATA", "Quantidade maior que o permitido!"},
        {"PRECO", "1000000", "3|12.50|37.50|COLA LATA", "Valor maior que o permitido!"},
        {"DESCRICAO", "OUTRA", "3|12.50|37.50|COLA LATA", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(digitar(c.campo, QString::fromLatin1(c.texto)), QString::fromLatin1(c.linha)) << c.campo << " " << c.texto;
        EXPECT_EQ(static_cast<TModeloConsulta*>(tela.grade->model())->Campos().value(tela.grade->currentIndex().column()),
                  QLatin1String(c.campo)) << "a grade volta à célula digitada";
        // An empty "recusa" covers both an accepted value and a column that takes no typing;
        // neither may show a dialog.
        const bool recusou = !QString::fromLatin1(c.recusa).isEmpty();
        EXPECT_EQ(dialogos.isEmpty(), !recusou) << c.texto << ": " << dialogos.join('\n').toStdString();
        if (recusou) EXPECT_TRUE(dialogos.join('\n').contains(QString::fromLatin1(c.recusa))) << dialogos.join('\n').toStdString();
    }
    EXPECT_EQ(tela.lblTotal->text(), "37,50");
}

// New quote lines typed in the grid: Insert opens one at the end, the letters
// typed in the product column filter the list and Enter takes its first
// product, at the price of the line's quantity; a stored line takes another
// product the same way; the code column takes a typed code; with the search
// by any part of the text, letters that find nothing make a line of their own.
TEST_F(TelasPedido, LinhasDigitadasNaGradeDoOrcamento) {
    // The second product shares the word COLA with the first, so it takes "cola z" or "cola l" to
    // tell them apart. Its price of 4 shows which of the two a line took.
    Produto(2, "5", "null", {"ATIVO='S'", "PR_VENDA=4", "UNIDADE='CX'"});
    Sql("update PRODUTO set DESCRICAO = 'COLA ZERO' where CODIGO = 2");
    // The "linhas" text is the whole quote after the step and not just the line touched, so a step
    // that disturbs another line fails too.
    struct Passo {
        const char* coluna;   // where the keys go ("+" a new line first)
        const char* teclas;
        const char* linhas;   // the quote's lines after it
    };
    struct Caso {
        bool porParte;
        std::vector<Passo> passos;
    };
    // With 'N' the text must start the name: "cola z" takes product 2, "COLA L" swaps it for 1,
    // and unknown letters store nothing. With 'S', "ZERO" is found inside the name, and unknown
    // letters become a line with product 0 and price 0, in capitals and without the tilde.
    const Caso casos[] = {
        {false,
         {{"+DESCRICAO", "cola z", "2|COLA ZERO|1.000x4.00"},
          {"DESCRICAO", "COLA L", "1|COLA LATA|1.000x10.00"},
          {"+FK_PRODUTO", "2", "1|COLA LATA|1.000x10.00;2|COLA ZERO|1.000x4.00"},
          {"+DESCRICAO", "NADA DISSO", "1|COLA LATA|1.000x10.00;2|COLA ZERO|1.000x4.00"}}},
        {true,
         {{"+DESCRICAO", "ZERO", "2|COLA ZERO|1.000x4.00"},
          {"+DESCRICAO", "frete~ combinado", "2|COLA ZERO|1.000x4.00;0|FRETE COMBINADO|1.000x0.00"},
          {"+DESCRICAO", "1", "2|COLA ZERO|1.000x4.00;0|FRETE COMBINADO|1.000x0.00;1|COLA LATA|1.000x10.00"}}},
    };
    for (const Caso& c : casos) {
        // Written before the editor is built, and every case gets a new quote, so the first step
        // of each starts with no lines.
        Sql(QStringLiteral("update EMPRESA set PESQUISA_POR_PARTE = '%1' where CODIGO = 1").arg(c.porParte ? 'S' : 'N'));
        TfrmCadOrcamento tela(*dados, 0, false);
        tela.show();
        QApplication::setActiveWindow(&tela);
        auto* modelo = static_cast<TModeloConsulta*>(tela.grade->model());
        for (const Passo& p : c.passos) {
            QString coluna = QString::fromLatin1(p.coluna);
            tela.grade->setFocus();
            if (coluna.startsWith('+')) {
                coluna.remove(0, 1);
                // Insert is pressed from the last line, and the check after it confirms that the
                // new line is at the end and current.
                if (modelo->rowCount() > 0) tela.grade->setCurrentIndex(modelo->index(modelo->rowCount() - 1, 0));
                QTest::keyClick(tela.grade, Qt::Key_Insert);
                ASSERT_EQ(tela.grade->currentIndex().row(), modelo->rowCount() - 1) << p.teclas;
            } else {
                tela.grade->setCurrentIndex(modelo->index(0, 0));
            }
            tela.grade->setCurrentIndex(modelo->index(tela.grade->currentIndex().row(), int(modelo->Campos().indexOf(coluna))));
            const QString teclas = QString::fromLatin1(p.teclas);
            // The first letter goes to the grid and has to open the cell's editor by itself. The
            // rest goes to the widget that now has the focus; if that were still the grid, the
            // test stops.
            QTest::keyClick(tela.grade, teclas[0].toLatin1());
            QWidget* editor = QApplication::focusWidget();
            ASSERT_NE(editor, tela.grade) << p.teclas;
            QTest::keyClicks(editor, teclas.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
            // Enter may leave the editor open, as it has no product to take when nothing matches;
            // Tab then leaves the cell.
            if (QApplication::focusWidget() == editor) QTest::keyClick(editor, Qt::Key_Tab);
            QApplication::processEvents();
            QApplication::processEvents();
            // Joins the lines into one text, split by semicolons. The inner select puts them in
            // ITEM order first, so the position of each line is compared as well.
            EXPECT_EQ(Texto(QStringLiteral("select list(FK_PRODUTO || '|' || DESCRICAO || '|' || QTD || 'x' || PRECO, ';') from "
                                           "(select * from ORCAMENTO_ITEM where FK_ORCAMENTO = %1 order by ITEM)").arg(tela.Codigo())),
                      QString::fromLatin1(p.linhas))
                << c.porParte << " " << p.coluna << " " << p.teclas;
        }
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
        // One more than the semicolons in the last expected text: 2 lines in the first case, 3 in
        // the second.
        const int guardadas = int(QString::fromLatin1(c.passos.back().linhas).count(';')) + 1;
        tela.grade->setFocus();
        QTest::keyClick(tela.grade, Qt::Key_Insert);
        // Exactly one unsaved line may be there after Insert, whatever the last step left behind.
        // Esc must remove that line and not close the editor.
        EXPECT_EQ(modelo->rowCount(), guardadas + 1);
        QTest::keyClick(tela.grade, Qt::Key_Escape);
        EXPECT_EQ(modelo->rowCount(), guardadas) << "Esc desiste da linha nova";
        EXPECT_TRUE(tela.isVisible());
    }
}

// The quote editor's customer list is the order's (same keys, same refusal),
// 150 pixels high; leaving the name puts the chosen customer's address,
// document and phones on the quote, and a name nobody has only the name.
TEST_F(TelasPedido, ListaDeClientesDoOrcamento) {
    Pessoa(7, "MARIA DAS DORES");
    Pessoa(8, "MARIA JOSE");
    TfrmCadOrcamento tela(*dados, 0, false);
    tela.show();
    QApplication::setActiveWindow(&tela);
    // A null would make the whole joined text null, so fields that may be empty are read as "-".
    // The same query serves the three checks of this test.
    const QString cabecalho = QStringLiteral("select FK_CLIENTE || '|' || CLIENTE || '|' || coalesce(ENDERECO, '-') || '|' || "
                                             "coalesce(CEP, '-') || '|' || coalesce(TELEFONE, '-') || '|' || coalesce(UF, '-') "
                                             "from ORCAMENTO where CODIGO = %1").arg(tela.Codigo());
    tela.edtCliente->setFocus();
    QTest::keyClicks(tela.edtCliente, QStringLiteral("mari"));
    ASSERT_TRUE(tela.lstClientes->isVisible());
    EXPECT_EQ(tela.lstClientes->height(), 150);
    ASSERT_EQ(tela.lstClientes->rowCount(), 2);
    // One Down goes from the first row to the second, so MARIA JOSE is taken and not the first
    // match.
    QTest::keyClick(tela.edtCliente, Qt::Key_Down);
    QTest::keyClick(tela.edtCliente, Qt::Key_Return);
    EXPECT_FALSE(tela.edtCliente->hasFocus());
    EXPECT_FALSE(tela.lstClientes->isVisible());
    EXPECT_EQ(tela.edtCliente->text(), "MARIA JOSE");
    EXPECT_EQ(Texto(cabecalho), "8|MARIA JOSE|RUA|01000000|1133334444|SP");

    tela.edtCliente->setFocus();
    tela.edtCliente->clear();
    QTest::keyClicks(tela.edtCliente, QStringLiteral("zezinho"));
    ASSERT_TRUE(tela.lstClientes->isVisible());
    QTest::keyClick(tela.edtCliente, Qt::Key_Return);
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Falta preencher | Escolha o Cliente"))) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(tela.edtCliente->hasFocus());
    tela.edtBarra->setFocus();
    // Enter refused to move on, but the focus can still be taken elsewhere. The quote then keeps
    // the typed name in capitals with customer 0, and the address and phone of MARIA JOSE must not
    // stay behind.
    EXPECT_EQ(Texto(cabecalho), "0|ZEZINHO|-|-|-|-");

    // A double-click takes that row.
    tela.edtCliente->setFocus();
    tela.edtCliente->clear();
    QTest::keyClicks(tela.edtCliente, QStringLiteral("maria d"));
    ASSERT_EQ(tela.lstClientes->rowCount(), 1);
    emit tela.lstClientes->cellDoubleClicked(0, 0);
    // The name narrows to a single match at row 0, and the data that the unknown name had emptied
    // are filled in again from person 7.
    EXPECT_EQ(Texto(cabecalho), "7|MARIA DAS DORES|RUA|01000000|1133334444|SP");
}

// The quote editor's pages and totals card: the notes typed on "Observações"
// are stored when the page is left, Enter on the validity goes back to the
// items' grid, and the card shows the subtotal beside the discount and total.
TEST_F(TelasPedido, PaginasETotaisDoOrcamento) {
    TfrmCadOrcamento tela(*dados, 0, false);
    tela.show();
    QApplication::setActiveWindow(&tela);
    QTest::keyClicks(tela.edtBarra, QStringLiteral("2*7890000000001"));
    QTest::keyClick(tela.edtBarra, Qt::Key_Return);
    tela.abasOrcamento->SetIndice(1);
    ASSERT_EQ(tela.paginasOrcamento->currentWidget(), tela.memoObs);
    tela.memoObs->setFocus();
    QTest::keyClicks(tela.memoObs, QStringLiteral("entregar na obra"));
    // Changing the page is what stores the notes; the table is read straight afterwards, with the
    // quote neither closed nor finalised.
    tela.abasOrcamento->SetIndice(0);
    EXPECT_EQ(Texto(QStringLiteral("select OBS from ORCAMENTO where CODIGO = %1").arg(tela.Codigo())), "entregar na obra");
    tela.abasOrcamento->SetIndice(1);
    tela.edtValidade->setFocus();
    QTest::keyClicks(tela.edtValidade, QStringLiteral("15"));
    // Enter here has two effects to check: the first page is shown again, and its grid has the
    // focus.
    QTest::keyClick(tela.edtValidade, Qt::Key_Return);
    EXPECT_EQ(tela.paginasOrcamento->currentWidget(), tela.grade);
    EXPECT_TRUE(tela.grade->hasFocus());
    tela.edtDescValor->setFocus();
    tela.edtDescValor->clear();
    QTest::keyClicks(tela.edtDescValor, QStringLiteral("5"));
    // Leaving the discount field applies it. Two units at 10,00 make the subtotal of 20,00, and 5
    // off leaves 15,00 on the card and in the table.
    tela.edtBarra->setFocus();
    EXPECT_EQ(tela.lblSubtotal->text(), "20,00");
    EXPECT_EQ(tela.lblTotal->text(), "15,00");
    EXPECT_EQ(Texto(QStringLiteral("select VALIDADE || '|' || SUBTOTAL || '|' || TOTAL from ORCAMENTO where CODIGO = %1").arg(tela.Codigo())),
              "15|20.00|15.00");
    // With its frame, the window must fit a screen of 1366 by 768.
    EXPECT_LE(tela.frameGeometry().width(), 1366);
    EXPECT_LE(tela.frameGeometry().height(), 768);
}

// The grade column offers only the current line's product's sizes and
// colours; the one chosen brings its price, a name typed that is none of them
// is refused with nothing stored, and a product without grades has the
// column closed.
TEST_F(TelasPedido, GradeEscolhidaNaLinhaDoOrcamento) {
    Produto(2, "5", "null", {"ATIVO='S'", "PR_VENDA=4", "CODBARRA='7890000000002'"});
    // Only this grade has a size and a colour, which the description check at the end needs. Each
    // grade has its own price, different from the product's 4.
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, PRECO, TAMANHO, COR) values (10, 2, 'AZUL P', 5.50, 'P', 'AZUL')");
    Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, PRECO) values (11, 2, 'VERDE G', 6)");
    TfrmCadOrcamento tela(*dados, 0, false);
    tela.show();
    QApplication::setActiveWindow(&tela);
    // The order matters: row 0 gets the product without grades and row 1 the one with two.
    for (const char* barra : {"7890000000001", "7890000000002"}) {
        QTest::keyClicks(tela.edtBarra, QLatin1String(barra));
        QTest::keyClick(tela.edtBarra, Qt::Key_Return);
    }
    auto* modelo = static_cast<TModeloConsulta*>(tela.grade->model());
    const int coluna = int(modelo->Campos().indexOf(QStringLiteral("GRADE")));
    tela.grade->setFocus();
    tela.grade->setCurrentIndex(modelo->index(0, coluna));
    // There is one column object for all lines, so its lock has to change with the current line:
    // closed on row 0 here, open on row 1 below.
    EXPECT_TRUE(tela.grade->ColunaDoCampo(QStringLiteral("GRADE"))->SomenteLeitura) << "produto sem grade";
    struct Caso {
        const char* escolha;
        const char* linha;
        bool recusa;
    };
    // Played in order on the same line: VERDE G stores grade 11 at 6.00, then AZUL P stores 10 at
    // 5.50. ROXO is no grade of the product, so the line must keep what AZUL P left.
    for (const Caso& c : {Caso{"VERDE G", "11|6.00", false}, Caso{"AZUL P", "10|5.50", false}, Caso{"ROXO", "10|5.50", true}}) {
        dialogos.clear();
        tela.grade->setCurrentIndex(modelo->index(1, coluna));
        ASSERT_FALSE(tela.grade->ColunaDoCampo(QStringLiteral("GRADE"))->SomenteLeitura);
        EXPECT_EQ(tela.grade->ColunaDoCampo(QStringLiteral("GRADE"))->PickList, QStringList({"AZUL P", "VERDE G"}));
        tela.grade->edit(tela.grade->currentIndex());
        // The cast gives null when the cell did not open or its editor is not a combo box, and the
        // test stops before using it.
        auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_TRUE(combo) << c.escolha;
        // An editable combo box takes any text this way, as if typed, which lets the ROXO case
        // offer a name outside the list.
        combo->setCurrentText(QLatin1String(c.escolha));
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(Texto(QStringLiteral("select coalesce(FK_GRADE, 0) || '|' || PRECO from ORCAMENTO_ITEM where FK_ORCAMENTO = %1 and "
                                       "FK_PRODUTO = 2").arg(tela.Codigo())),
                  QLatin1String(c.linha)) << c.escolha;
        EXPECT_EQ(!dialogos.isEmpty(), c.recusa) << dialogos.join('\n').toStdString();
    }
    EXPECT_EQ(modelo->Valor(1, coluna).toString(), "AZUL P");
    // The description shows the chosen grade's size and colour; the stored one stays the product's.
    const QString descricao = Texto("select DESCRICAO from ORCAMENTO_ITEM where FK_PRODUTO = 2");
    // Size and colour are added for display only: the grid adds " - P AZUL" to the description,
    // while the table keeps the product's plain text. Otherwise the suffix could be added again to
    // a text that already has it.
    EXPECT_EQ(modelo->Valor(1, int(modelo->Campos().indexOf(QStringLiteral("DESCRICAO")))).toString(), descricao + " - P AZUL");
    EXPECT_FALSE(descricao.contains(QStringLiteral(" - "))) << descricao.toStdString();
}

// Enter in the editor's fields goes on to the field Tab goes to, and never
// presses a button; the barcode field keeps it to add its line.
TEST_F(TelasPedido, EnterComoTabNoOrcamento) {
    TfrmCadOrcamento tela(*dados, 0, false);
    tela.show();
    QApplication::setActiveWindow(&tela);
    // Tab is pressed first to learn the next field, then Enter from the same start must reach it.
    // The test therefore holds even if the tab order is rearranged.
    for (QWidget* campo : std::initializer_list<QWidget*>{tela.cbVendedor, tela.edtForma, tela.edtDescPerc, tela.edtDescValor}) {
        campo->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* seguinte = QApplication::focusWidget();
        // If Tab had not moved, comparing with Enter would prove nothing.
        ASSERT_NE(seguinte, campo) << campo->objectName().toStdString();
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), seguinte) << campo->objectName().toStdString();
        EXPECT_TRUE(tela.isVisible());
    }
    tela.edtBarra->setFocus();
    QTest::keyClicks(tela.edtBarra, QStringLiteral("7890000000001"));
    QTest::keyClick(tela.edtBarra, Qt::Key_Return);
    // The barcode field is the exception: Enter adds the line and the focus stays, ready for the
    // next code. The "1|A" below shows one line stored and the quote still open.
    EXPECT_EQ(QApplication::focusWidget(), tela.edtBarra);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) || '|' || SITUACAO from ORCAMENTO_ITEM I join ORCAMENTO O on O.CODIGO = "
                                   "I.FK_ORCAMENTO where O.CODIGO = %1 group by SITUACAO").arg(tela.Codigo())),
              "1|A") << dialogos.join('\n').toStdString();
}

// F10 on the quote list makes the quote's PDF in the program's Temp folder
// and queues it for the customer's WhatsApp with the quote's own words.
TEST_F(TelasPedido, OrcamentoPeloWhatsAppComSeuPdf) {
    Relogio::Congelar(QDateTime(QDate(2026, 6, 10), QTime(10, 0)));
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, DATA, CLIENTE, CELULAR, TOTAL, FKEMPRESA, FKVENDEDOR) values "
        "(12, 'F', '2026-06-05', 'MARIA', '48999998888', 10, 1, 2)");
    const QString pdf = PastaDoPrograma::Arquivo(QStringLiteral("Temp/ORCAMENTO12.pdf"));
    // A file left from an earlier run would make the later check for its existence pass by itself.
    QFile::remove(pdf);
    QStringList pedidos;
    // Replaces the fixture's presenter, because this dialog also needs a text: it answers with
    // button 1 and the phone number. The messages go to the local list, and the fixture's own
    // stays empty.
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        pedidos << p.titulo + QStringLiteral(" | ") + p.mensagem;
        return TRespostaDialogo{1, QStringLiteral("48999998888")};
    });
    TfrmOrcamento lista(*dados, QStringLiteral("MnOrcamento"));
    lista.show();
    // No layout, no PDF: the error said and nothing queued.
    QTest::keyClick(lista.grade, Qt::Key_F10);
    EXPECT_EQ(Texto("select count(*) from MENSAGEM_ZAP"), "0");
    ASSERT_EQ(pedidos.size(), 1);
    // The first F10 comes before the layout is registered, so the one dialog must name the layout
    // that was not found.
    EXPECT_TRUE(pedidos.front().contains("RelOrcamento")) << pedidos.front().toStdString();
    pedidos.clear();
    RegistrarLayout(PdfDocumentos::kRelOrcamento, [] { return TDefinicaoLayout{}; });
    QTest::keyClick(lista.grade, Qt::Key_F10);
    // Removed right after the key press, so that the layout does not stay registered for other
    // tests.
    RemoverLayout(PdfDocumentos::kRelOrcamento);
    EXPECT_TRUE(QFile::exists(pdf));
    ASSERT_FALSE(pedidos.isEmpty());
    EXPECT_TRUE(pedidos.front().startsWith(QString::fromUtf8("Enviar orçamento por WhatsApp"))) << pedidos.join('\n').toStdString();
    EXPECT_EQ(Texto("select count(*) from MENSAGEM_ZAP"), "1");
    // The queued phone is the typed 48999998888 with 55 in front and "@c.us" behind. The row also
    // carries the customer's name and where the message came from.
    EXPECT_EQ(Texto("select cast(MENSAGEM as varchar(200)) || '|' || ORIGEM || '|' || FONE || '|' || NOME from MENSAGEM_ZAP"),
              QString::fromUtf8("Conforme solicitado, segue o orçamento.|ORCAMENTO|5548999998888@c.us|MARIA"))
        << pedidos.join('\n').toStdString();
    QFile::remove(pdf);
}

// Both lists have the magnifier beside the search box; it only puts the focus
// there. The sales list's document choice says what each set holds.
TEST_F(TelasPedido, LupaDasListasLevaABusca) {
    TfrmOrcamento orcamentos(*dados, QStringLiteral("MnOrcamento"));
    TfrmPedidoVenda vendas(*dados, QStringLiteral("MnListadeVendas"));
    const std::pair<QWidget*, QLineEdit*> listas[] = {{&orcamentos, orcamentos.edtLoc}, {&vendas, vendas.edtLoc}};
    for (const auto& [lista, busca] : listas) {
        lista->show();
        QApplication::setActiveWindow(lista);
        auto* lupa = lista->findChild<QAbstractButton*>(QStringLiteral("btnLupa"));
        ASSERT_TRUE(lupa) << lista->objectName().toStdString();
        EXPECT_EQ(lupa->toolTip(), QString::fromUtf8("Clique no título de uma coluna para procurar por ela"));
        // The focus is taken from the search box first, so finding it there afterwards is the
        // magnifier's doing.
        lista->setFocus();
        busca->clearFocus();
        QTest::mouseClick(lupa, Qt::LeftButton);
        EXPECT_TRUE(busca->hasFocus()) << lista->objectName().toStdString();
        lista->hide();
    }
    auto* documento = vendas.findChild<QComboBox*>(QStringLiteral("cbDocumento"));
    ASSERT_TRUE(documento);
    EXPECT_TRUE(documento->toolTip().startsWith(QStringLiteral("Sem nota: a venda ainda não virou DAV")));
}

// In the quote's grid Del asks and deletes the line; Ctrl+Del does nothing.
TEST_F(TelasPedido, DelNaGradeDoOrcamentoECtrlDelIgnorado) {
    TfrmCadOrcamento tela(*dados, 0, false);
    tela.show();
    QApplication::setActiveWindow(&tela);
    QTest::keyClicks(tela.edtBarra, QStringLiteral("7890000000001"));
    QTest::keyClick(tela.edtBarra, Qt::Key_Return);
    const QString linhas = QStringLiteral("select count(*) from ORCAMENTO_ITEM where FK_ORCAMENTO = %1").arg(tela.Codigo());
    ASSERT_EQ(Texto(linhas), "1");
    tela.grade->setFocus();
    tela.grade->setCurrentIndex(tela.grade->model()->index(0, 1));
    struct Caso {
        Qt::KeyboardModifiers modificador;
        const char* restam;
        int perguntas;
    };
    // Ctrl+Del goes first, while there is a line it could wrongly delete: it must leave 1 line and
    // ask nothing. Plain Del then asks once, is answered "Sim" and leaves none.
    for (const Caso& c : {Caso{Qt::ControlModifier, "1", 0}, Caso{Qt::NoModifier, "0", 1}}) {
        dialogos.clear();
        QTest::keyClick(tela.grade, Qt::Key_Delete, c.modificador);
        EXPECT_EQ(Texto(linhas), QLatin1String(c.restam)) << int(c.modificador);
        EXPECT_EQ(dialogos.size(), c.perguntas) << dialogos.join('\n').toStdString();
    }
}

// A quote that came without its customer's name or a line's description is
// shown, and kept, with the names of the registers.
TEST_F(TelasPedido, NomesQueFaltamNoOrcamentoVemDosCadastros) {
    Pessoa(6, "JOANA PRADO");
    // Only the customer's code is given, with CLIENTE left null; the line below likewise has a
    // product and no DESCRICAO.
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, DATA, FK_CLIENTE, TOTAL, FKEMPRESA, FKVENDEDOR) values "
        "(15, 'F', '2026-06-05', 6, 10, 1, 2)");
    Sql("insert into ORCAMENTO_ITEM (CODIGO, FK_ORCAMENTO, ITEM, FK_PRODUTO, QTD, PRECO, TOTAL) values (150, 15, 1, 1, 1, 10, 10)");
    // The window is never shown here, so the names must be in place when the constructor ends.
    TfrmCadOrcamento tela(*dados, 15, true);
    EXPECT_EQ(tela.edtCliente->text(), "JOANA PRADO");
    auto* modelo = static_cast<TModeloConsulta*>(tela.grade->model());
    EXPECT_EQ(modelo->Valor(0, int(modelo->Campos().indexOf(QStringLiteral("DESCRICAO")))).toString(), "COLA LATA");
    // Opening the quote is enough to write both names to the tables, even with the quote finalised
    // and nothing saved by the user.
    EXPECT_EQ(Texto("select CLIENTE || '|' || (select DESCRICAO from ORCAMENTO_ITEM where CODIGO = 150) from ORCAMENTO where CODIGO = 15"),
              "JOANA PRADO|COLA LATA");
}

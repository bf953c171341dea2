// The NF-e editor through its window, opened by its menu item as the program
// registers it: a customer, two items typed in the entry line, F2.
#include "fiscal/nfe/LojaNFe.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/CabecalhoNFe.h"
#include "fiscal/nfe/DmNFe.h"
#include "fiscal/nfe/FaturaNFe.h"
#include "fiscal/nfe/PagamentoNFe.h"
#include "fiscal/nfe/telas/AbaPagamentoNFe.h"
#include "fiscal/nfe/telas/AbaImpostosItemNFe.h"
#include <QTabWidget>
#include "platform/db/Consulta.h"
#include "fiscal/nfe/telas/ConsCliForNFe.h"
#include "fiscal/nfe/telas/EntradaRapidaNFe.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "fiscal/nfe/telas/FrmConsNFe.h"
#include "fiscal/nfe/telas/RegistroNFe.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/shell/RegistroShell.h"

#include "ui/kit/Botao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QLabel>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class TelaNFe : public TesteLojaNFe {
protected:
    void SetUp() override {
        TesteLojaNFe::SetUp();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            const int sim = p.botoes.indexOf(QStringLiteral("Sim"));
            return TRespostaDialogo{sim >= 0 ? sim : 0, {}};
        });
        RegistrarTelasNFe(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteLojaNFe::TearDown();
    }
    std::unique_ptr<TfrmCadNFe> Abrir() {
        const TTelaRegistrada* t = registro.Achar(TelaShell::EditorNFe);
        EXPECT_NE(t, nullptr);
        std::unique_ptr<TfrmCadNFe> f(qobject_cast<TfrmCadNFe*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnNFe, nullptr})));
        f->show();
        return f;
    }
    // Product, Enter; quantity, Enter; Enter on the price proposed.
    void Digitar(TfrmCadNFe& f, const QString& produto, const QString& qtd) {
        f.edProduto->setText(produto);
        QTest::keyClick(f.edProduto, Qt::Key_Return);
        f.edQtd->setText(qtd);
        QTest::keyClick(f.edQtd, Qt::Key_Return);
        QTest::keyClick(f.edPreco, Qt::Key_Return);
    }
    // The editor with customer 5, nature 5102 and one line of product 1.
    std::unique_ptr<TfrmCadNFe> AbrirComItem(const QString& qtd) {
        auto f = Abrir();
        f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
        f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
        Digitar(*f, "1", qtd);
        return f;
    }
    TRegistroShell registro;
    QStringList dialogos;
};
} // namespace

TEST_F(TelaNFe, ClienteDoisItensEF2NumeraEBaixaOEstoque) {
    auto f = Abrir();
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 768);
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    Digitar(*f, "7890000000001", "2");
    Digitar(*f, "2", "3");
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(f->Nota().Linhas().size(), 2u);
    EXPECT_EQ(RealD(1), 100) << "o regime da gravacao so move no F2";
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    const int codigo = f->Nota().Cabecalho().CODIGO;
    EXPECT_EQ(Texto(QStringLiteral("select NUMERO || '|' || TOTAL || '|' || ID_CLIENTE from NFE_MASTER where CODIGO = %1")
                        .arg(codigo)),
              "1|50.00|5");
    EXPECT_EQ(RealD(1), 98);
    EXPECT_EQ(RealD(2), 97);
    EXPECT_TRUE(f->lblStatus->text().contains("pronta para transmitir")) << f->lblStatus->text().toStdString();
}

// The items grid edits its lines in place through the line rules: a new
// quantity recomputes the line and the note, a wrong one is refused with its
// reason and the grid shows what is stored; a sent note's cells do not open.
// At 1366x768 the console and the editor show their command bar whole, also
// after the window was squeezed below it once (a bar in a layout kept the
// height it was squeezed to, and F2 worked with nothing showing it).
TEST_F(TelaNFe, BarraDeComandosDoConsoleEDoEditorA1366x768) {
    const TTelaRegistrada* t = registro.Achar(ItemMenu::MnNFe);
    ASSERT_NE(t, nullptr);
    std::unique_ptr<QWidget> console(t->fabrica(TContextoTela{*dados, ItemMenu::MnNFe, nullptr}));
    auto editor = Abrir();
    const struct {
        QWidget* janela;
        TBotaoBS* botao;
    } casos[] = {{console.get(), qobject_cast<TfrmConsNFe*>(console.get())->btNovo}, {editor.get(), editor->btGravar}};
    for (const auto& c : casos) {
        c.janela->show();
        c.janela->resize(1366, 300);
        QApplication::processEvents();
        c.janela->resize(1366, 700);
        QApplication::processEvents();
        const QRect r(c.botao->mapTo(c.janela, QPoint(0, 0)), c.botao->size());
        EXPECT_EQ(c.botao->parentWidget()->height(), 64) << c.janela->objectName().toStdString();
        EXPECT_TRUE(c.janela->rect().contains(r)) << c.janela->objectName().toStdString();
        EXPECT_GT(r.height(), 20) << c.janela->objectName().toStdString();
    }
}

TEST_F(TelaNFe, GradeDeItensEditaNoLugarPelasRegrasDaLinha) {
    auto f = AbrirComItem("2");
    ASSERT_EQ(f->Nota().Linhas().size(), 1u);
    const int codigo = f->Nota().Linhas()[0].CODIGO;
    QAbstractItemModel* m = f->gradeItens->model();
    auto celula = [&](const char* campo) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, Qt::UserRole).toString() == QLatin1String(campo) ||
                m->headerData(c, Qt::Horizontal).toString() == QLatin1String(campo))
                return m->index(0, c);
        ADD_FAILURE() << campo;
        return QModelIndex();
    };
    auto linha = [&] {
        return Texto(QStringLiteral("select QTD || '|' || TOTAL from NFE_DETALHE where CODIGO = %1").arg(codigo));
    };
    EXPECT_EQ(m->data(celula("DESCRICAO")).toString(), Texto("select DESCRICAO from PRODUTO where CODIGO = 1"));
    ASSERT_TRUE(m->flags(celula("QTD")) & Qt::ItemIsEditable);
    ASSERT_TRUE(m->setData(celula("QTD"), QStringLiteral("4")));
    QCoreApplication::processEvents();
    EXPECT_EQ(linha(), "4.000|40.000");
    EXPECT_EQ(Texto(QStringLiteral("select SUBTOTAL from NFE_MASTER where CODIGO = %1").arg(f->Nota().Cabecalho().CODIGO)), "40.00");
    for (const char* errado : {"abc", "1000000"}) {
        dialogos.clear();
        m->setData(celula("QTD"), QString::fromUtf8(errado));
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogos.size(), 1) << errado;
        EXPECT_TRUE(dialogos.join('\n').startsWith("NF-e / A quantidade")) << dialogos.join('\n').toStdString();
        EXPECT_EQ(linha(), "4.000|40.000") << errado;
        EXPECT_EQ(m->data(celula("QTD")).toString(), "4,000") << "a grade volta ao que esta gravado";
    }
    // Typed in the cell's own editor, as the user does.
    f->gradeItens->setFocus();
    f->gradeItens->setCurrentIndex(celula("PRECO"));
    f->gradeItens->edit(celula("PRECO"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, f->gradeItens);
    if (auto* e = qobject_cast<QLineEdit*>(editor)) e->selectAll();
    QTest::keyClicks(editor, "12,5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Texto(QStringLiteral("select PRECO || '|' || TOTAL from NFE_DETALHE where CODIGO = %1").arg(codigo)), "12.500|50.000");
    // The product code typed over: the line takes the other product, keeping its quantity.
    EXPECT_FALSE(f->EditarNaGrade(0, celula("ID_PRODUTO").column(), QStringLiteral("99")));
    EXPECT_TRUE(dialogos.last().startsWith("NF-e / Produto 99 não encontrado")) << dialogos.join('\n').toStdString();
    ASSERT_TRUE(m->setData(celula("ID_PRODUTO"), QStringLiteral("2")));
    QCoreApplication::processEvents();
    EXPECT_EQ(Texto(QStringLiteral("select ID_PRODUTO || '|' || QTD from NFE_DETALHE where CODIGO = %1").arg(codigo)), "2|4.000");
    EXPECT_EQ(m->data(celula("DESCRICAO")).toString(), Texto("select DESCRICAO from PRODUTO where CODIGO = 2"));
    QTest::keyClick(f.get(), Qt::Key_F2);
    const int nota = f->Nota().Cabecalho().CODIGO;
    Sql(QStringLiteral("update NFE_MASTER set SITUACAO = '2' where CODIGO = %1").arg(nota));
    f.reset();
    TfrmCadNFe autorizada(*dados, nota);
    autorizada.show();
    m = autorizada.gradeItens->model();
    EXPECT_FALSE(m->flags(celula("QTD")) & Qt::ItemIsEditable);
    EXPECT_FALSE(autorizada.EditarNaGrade(0, celula("QTD").column(), QStringLiteral("9")));
    EXPECT_EQ(linha(), "4.000|40.000");
}

// A return's lines take the order number of the item they return ("Item
// origem"), typed in the grid; the column is only there on a return.
TEST_F(TelaNFe, DevolucaoRecebeOItemDeOrigemNaGrade) {
    auto f = AbrirComItem("2");
    QTest::keyClick(f.get(), Qt::Key_F2);
    const int coluna = 8;
    ASSERT_EQ(f->gradeItens->model()->headerData(coluna, Qt::Horizontal).toString(), "ITEM_REF");
    EXPECT_TRUE(f->gradeItens->isColumnHidden(coluna));
    EXPECT_FALSE(f->EditarNaGrade(0, coluna, QStringLiteral("1"))) << "so na devolucao";
    const int nota = f->Nota().Cabecalho().CODIGO;
    const int linha = f->Nota().Linhas()[0].CODIGO;
    f.reset();
    Sql(QStringLiteral("update NFE_MASTER set FINALIDADE = '3' where CODIGO = %1").arg(nota));
    TfrmCadNFe devolucao(*dados, nota);
    devolucao.show();
    EXPECT_FALSE(devolucao.gradeItens->isColumnHidden(coluna));
    auto origem = [&] {
        return Texto(QStringLiteral("select coalesce(ITEM_REF, 0) from NFE_DETALHE where CODIGO = %1").arg(linha));
    };
    for (const char* errado : {"0", "991", "abc"}) {
        dialogos.clear();
        EXPECT_FALSE(devolucao.EditarNaGrade(0, coluna, QString::fromUtf8(errado))) << errado;
        EXPECT_TRUE(dialogos.join('\n').startsWith("NF-e / O item de origem é o número de ordem")) << dialogos.join('\n').toStdString();
        EXPECT_EQ(origem(), "0") << errado;
    }
    ASSERT_TRUE(devolucao.gradeItens->model()->setData(devolucao.gradeItens->model()->index(0, coluna), QStringLiteral("2")));
    EXPECT_EQ(origem(), "2");
    EXPECT_EQ(devolucao.gradeItens->model()->index(0, coluna).data().toString(), "2");
}

// A discount typed wrong is refused with its reason, not read as no discount.
TEST_F(TelaNFe, DescontoDigitadoErradoERecusadoEANotaFicaComoEstava) {
    dados->vLiberaPessoa = true;
    auto f = AbrirComItem("4");
    QTest::keyClick(f.get(), Qt::Key_F2);
    const int codigo = f->Nota().Cabecalho().CODIGO;
    f->edDesconto->setText(QStringLiteral("5,00"));
    emit f->edDesconto->editingFinished();
    for (const char* texto : {"5,0O", "-3"}) {
        dialogos.clear();
        f->edDesconto->setText(QString::fromUtf8(texto));
        emit f->edDesconto->editingFinished();
        EXPECT_EQ(dialogos.size(), 1) << texto;
        EXPECT_TRUE(dialogos.join('\n').startsWith(QStringLiteral("NF-e / O desconto"))) << dialogos.join('\n').toStdString();
        EXPECT_EQ(Texto(QStringLiteral("select DESCONTO from NFE_MASTER where CODIGO = %1").arg(codigo)), "5.00") << texto;
    }
    // F6 reads the header first: the same refusal, and nothing imported.
    int importou = 0;
    DefinirImportacaoNFe([&](TDados&, TNotaNFe&, QWidget*) { return ++importou > 0; });
    dialogos.clear();
    f->edDesconto->setText(QStringLiteral("-3"));
    QTest::keyClick(f.get(), Qt::Key_F6);
    DefinirImportacaoNFe({});
    EXPECT_EQ(importou, 0);
    EXPECT_TRUE(dialogos.join('\n').startsWith(QStringLiteral("NF-e / O desconto"))) << dialogos.join('\n').toStdString();
    // Back from the people register (F9) the header is read again: refused the same way.
    f->AbrirCadastroDePessoa = [] {};
    dialogos.clear();
    f->edDesconto->setText(QStringLiteral("-3"));
    QTest::keyClick(f.get(), Qt::Key_F9);
    EXPECT_TRUE(dialogos.join('\n').startsWith(QStringLiteral("NF-e / O desconto"))) << dialogos.join('\n').toStdString();
}

// Closing a saved note whose lines were all deleted offers its deletion: the
// stock comes back and the number returns to the counter.
TEST_F(TelaNFe, NotaVaziaAoFecharEExcluidaEDevolveEstoqueENumero) {
    auto f = Abrir();
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    Digitar(*f, "1", "4");
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(RealD(1), 96);
    const int codigo = f->Nota().Cabecalho().CODIGO;
    f->gradeItens->setFocus();
    f->gradeItens->setCurrentIndex(f->gradeItens->model()->index(0, 0));
    ASSERT_TRUE(f->ExcluirItemAtual()) << dialogos.join('\n').toStdString();
    f->reject();
    EXPECT_TRUE(dialogos.contains("NFe / A NFe está vazia deseja excluir ela?")) << dialogos.join('\n').toStdString();
    EXPECT_EQ(RealD(1), 100);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_MASTER where CODIGO = %1").arg(codigo)), "0");
    EXPECT_EQ(Texto("select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = '55'"), "0");
}

// The quick entry by description: "2*P" lists the products, Enter takes the
// first with quantity 2 at its price; a code that finds nothing says so and
// empties the box.
TEST_F(TelaNFe, EntradaRapidaPorDescricaoComQuantidadeECodigoInexistente) {
    auto f = Abrir();
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    Sql("update PRODUTO set PRECO_ATACADO = 9, QTD_ATACADO = 2 where CODIGO = 2");
    auto* entrada = f->findChild<TEntradaRapidaNFe*>();
    ASSERT_NE(entrada, nullptr);
    f->edProduto->setFocus();
    QTest::keyClicks(f->edProduto, QStringLiteral("2*P"));
    EXPECT_TRUE(entrada->DBGridBuscaP->isVisible());
    EXPECT_EQ(entrada->DBGridBuscaP->model()->rowCount(), 2);
    QTest::keyClick(f->edProduto, Qt::Key_Down);
    QTest::keyClick(f->edProduto, Qt::Key_Return);
    EXPECT_EQ(f->edProduto->text(), QStringLiteral("2*P2"));
    EXPECT_EQ(f->edQtd->text(), QStringLiteral("2"));
    EXPECT_EQ(f->edPreco->text(), QStringLiteral("9,00")) << "o preco de atacado para 2";
    EXPECT_EQ(entrada->lblTotal->text(), QStringLiteral("18,00"));
    QTest::keyClick(f->edQtd, Qt::Key_Return);
    QTest::keyClick(f->edPreco, Qt::Key_Return);
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    ASSERT_EQ(f->Nota().Linhas().size(), 1u);
    EXPECT_EQ(f->Nota().Linhas()[0].ID_PRODUTO, 2);
    EXPECT_EQ(f->Nota().Linhas()[0].QTD, Decimal(2000, 3));
    EXPECT_EQ(f->edProduto->text(), QString()) << "a entrada fica limpa para o proximo";

    f->edProduto->setText(QStringLiteral("123456"));
    QTest::keyClick(f->edProduto, Qt::Key_Return);
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Atenção / Produto não encontrado.")});
    EXPECT_EQ(f->edProduto->text(), QString());
    EXPECT_EQ(f->Nota().Linhas().size(), 1u);
}

// The recipient from the people register's search: suppliers too, inactive
// people never, nothing listed until something is typed.
TEST_F(TelaNFe, ProcurarClienteOuFornecedorNoCadastro) {
    Cliente(7, "MG");
    Sql("update PESSOA set CLI = 'N', FORN = 'S', RAZAO = 'FORNECE D''AGUA', FANTASIA = 'DAGUA' where CODIGO = 7");
    Cliente(8, "SP");
    Sql("update PESSOA set RAZAO = 'INATIVO D''AGUA', FANTASIA = 'INATIVO', ATIVO = 'N' where CODIGO = 8");
    auto f = Abrir();
    QStringList listados;
    QString contagemVazia;
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<TfrmConsCliForNFe*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Modelo()->rowCount(), 0);
        contagemVazia = c->lbRodape->text();
        c->EscolherColuna(1);
        c->edBusca->setText(QStringLiteral("D'AGUA"));
        for (int l = 0; l < c->Modelo()->rowCount(); ++l) listados << c->Modelo()->Valor(l, 0).toString();
        QTest::keyClick(c, Qt::Key_F5);
    });
    f->ProcurarCliente();
    EXPECT_EQ(contagemVazia, QString());
    EXPECT_EQ(listados, QStringList{QStringLiteral("7")});
    EXPECT_EQ(f->cbCliente->currentData().toInt(), 7);

    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<TfrmConsCliForNFe*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        QTest::keyClick(c, Qt::Key_F5);
        QTest::keyClick(c, Qt::Key_Escape);
    });
    f->ProcurarCliente();
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Atenção / Nenhum Cliente/Fornecedor Selecionado.")))
        << dialogos.join('\n').toStdString();
    EXPECT_EQ(f->cbCliente->currentData().toInt(), 7) << "sair sem escolher nao muda o cliente";
}

// Choosing the recipient: the nature follows the movement and the states, a
// CPF marks a final consumer, a return and an entry keep their CFOP.
TEST(ClienteDaNota, NaturezaEConsumidorFinalPeloDestinatario) {
    struct TCaso {
        const char *movimento, *finalidade;
        int cfop;
        const char *ufCliente, *documento;
        int cfopEsperado;
        const char *movimentoEsperado, *consumidorEsperado;
    } casos[] = {
        {"S", "0", 6102, "SP", "11.222.333/0001-81", 5102, "S", "N"},   // same state: internal
        {"S", "0", 5405, "SP", "11222333000181", 5405, "S", "N"},       // already internal
        {"S", "0", 5102, "MG", "11222333000181", 5102, "S", "N"},       // another state: the save refuses it later
        {"", "0", 5102, "MG", "11222333000181", 6102, "S", "N"},        // no movement: an interstate exit
        {"", "0", 6108, "MG", "11222333000181", 6108, "S", "N"},
        {"E", "0", 1102, "SP", "111.444.777-35", 1102, "E", "S"},       // an entry keeps its CFOP; a CPF is a consumer
        {"S", "3", 6202, "SP", "111.444.777-35", 6202, "S", "N"},       // a return is left alone
    };
    for (const TCaso& c : casos) {
        TCabecalhoNFe cab;
        cab.MOVIMENTO = QString::fromLatin1(c.movimento);
        cab.FINALIDADE = QString::fromLatin1(c.finalidade);
        cab.CFOP = c.cfop;
        AplicarClienteNaNota(cab, QString::fromLatin1(c.ufCliente), QStringLiteral("SP"), QString::fromLatin1(c.documento));
        EXPECT_EQ(cab.CFOP, c.cfopEsperado) << c.movimento << " " << c.cfop << " " << c.ufCliente;
        EXPECT_EQ(cab.MOVIMENTO, QString::fromLatin1(c.movimentoEsperado)) << c.movimento << " " << c.cfop;
        EXPECT_EQ(cab.CONSUMIDOR_FINAL, QString::fromLatin1(c.consumidorEsperado)) << c.documento;
    }
}

// In the window: a customer with a CPF makes the note a final consumer's and
// puts the nature the state asks; the lines' CFOP then becomes the header's
// nature, and a CFOP missing from the table leaves the header as it was.
TEST_F(TelaNFe, ClienteENaturezaSeguemODestinatarioEOsItens) {
    Cliente(6, "SP");
    Sql("update PESSOA set CNPJ = '111.444.777-35', RAZAO = 'MARIA' where CODIGO = 6");
    Sql("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (5405, 'VENDA ST', 'S', 'I', 'S') "
        "matching (CODIGO)");
    Sql("update EMPRESA set PUXA_CFOP_PRODUTO = 'S' where CODIGO = 1");
    Sql("update PRODUTO set CFOP = '5405' where CODIGO = 1");
    Sql("update PRODUTO set CFOP = '5933' where CODIGO = 2");
    Sql("delete from CFOP where CODIGO = 5933");
    auto f = Abrir();
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(6));
    EXPECT_TRUE(f->chkConsumidorFinal->isChecked());
    EXPECT_EQ(f->cbNatureza->currentData().toInt(), 5102);
    Digitar(*f, "1", "1");
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(f->cbNatureza->currentData().toInt(), 5405) << "a natureza segue o CFOP dos itens";
    const int codigo = f->Nota().Cabecalho().CODIGO;
    EXPECT_EQ(Texto(QStringLiteral("select CFOP || '|' || CONSUMIDOR_FINAL from NFE_MASTER where CODIGO = %1").arg(codigo)),
              "5405|S");
    Digitar(*f, "2", "2");
    Digitar(*f, "2", "3");
    EXPECT_EQ(f->cbNatureza->currentData().toInt(), 5405) << "5933 nao esta na tabela de CFOP";
    EXPECT_EQ(Texto(QStringLiteral("select CFOP from NFE_MASTER where CODIGO = %1").arg(codigo)), "5405");

    Sql("update EMPRESA set PUXA_CFOP_PRODUTO = 'N' where CODIGO = 1");
    Sql("update PRODUTO set CFOP = '5102' where CODIGO = 2");
    auto g = Abrir();
    g->cbCliente->setCurrentIndex(g->cbCliente->findData(5));
    g->cbNatureza->setCurrentIndex(g->cbNatureza->findData(5405));
    Digitar(*g, "2", "1");
    EXPECT_EQ(g->cbNatureza->currentData().toInt(), 5405) << "a empresa desligou a natureza pelos itens";
}

// The situation decides what the window lets change: an authorised note shows
// its key and protocol on a green pill and locks the header and the entry; a
// note in contingency says so in the title and can only be sent.
TEST_F(TelaNFe, SituacaoTravaOQueNaoPodeMudar) {
    auto f = Abrir();
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    Digitar(*f, "1", "1");
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_TRUE(f->btTransmitir->isEnabled());
    EXPECT_TRUE(f->cbCliente->isEnabled());
    const int codigo = f->Nota().Cabecalho().CODIGO;
    Sql(QStringLiteral("update NFE_MASTER set SITUACAO = '2', CHAVE = '35261211222333000181550010000000011123456780', "
                       "PROTOCOLO = '135260000000001' where CODIGO = %1").arg(codigo));
    f.reset();
    TfrmCadNFe autorizada(*dados, codigo);
    autorizada.show();
    EXPECT_EQ(autorizada.lblSituacao->text(), "TRANSMITIDA");
    EXPECT_TRUE(autorizada.lblSituacao->styleSheet().contains("#198754")) << autorizada.lblSituacao->styleSheet().toStdString();
    EXPECT_EQ(autorizada.lblStatus->text(),
              QStringLiteral("Chave 35261211222333000181550010000000011123456780   ·   Protocolo 135260000000001"));
    for (QWidget* w : std::initializer_list<QWidget*>{autorizada.cbCliente, autorizada.cbNatureza, autorizada.edProduto,
                                                      autorizada.edParcelas, autorizada.btGravar, autorizada.btTransmitir})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(autorizada.btImprimir->isEnabled());
    QTest::keyClick(&autorizada, Qt::Key_F2);
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Nota já emitida / Esta NF-e já foi emitida e não pode ser alterada nem gravada de novo.")))
        << dialogos.join('\n').toStdString();
    autorizada.close();

    Sql(QStringLiteral("update NFE_MASTER set SITUACAO = '7', PROTOCOLO = null where CODIGO = %1").arg(codigo));
    TfrmCadNFe contingencia(*dados, codigo);
    contingencia.show();
    EXPECT_EQ(contingencia.windowTitle(), QStringLiteral("Emissão de NFe - EM CONTINGÊNCIA"));
    EXPECT_TRUE(contingencia.btTransmitir->isEnabled());
    EXPECT_FALSE(contingencia.cbCliente->isEnabled());
    EXPECT_EQ(contingencia.lblStatus->text(), QStringLiteral("Chave 35261211222333000181550010000000011123456780"));
    contingencia.close();
}

// F9 and F7 open the registers when the user may use them, and what was
// registered is offered at once; without the server they say why not.
TEST_F(TelaNFe, CadastrosRapidosDaNotaRelemAsListasESemServidorRecusam) {
    dados->vLiberaPessoa = true;
    dados->vLiberaProduto = false;
    auto f = Abrir();
    EXPECT_TRUE(f->btPessoas->isVisible());
    EXPECT_FALSE(f->btProdutos->isVisible());
    int abriu = 0;
    f->AbrirCadastroDePessoa = [&] {
        ++abriu;
        EXPECT_FALSE(f->btPessoas->isEnabled()) << "o botao fica desligado enquanto o cadastro esta aberto";
        Cliente(9, "SP");
        Sql("update PESSOA set RAZAO = 'NOVO CLIENTE' where CODIGO = 9");
    };
    f->AbrirCadastroDeProduto = [&] { ADD_FAILURE() << "F7 invisivel nao abre"; };
    QTest::keyClick(f.get(), Qt::Key_F9);
    QTest::keyClick(f.get(), Qt::Key_F7);
    EXPECT_EQ(abriu, 1);
    EXPECT_TRUE(f->btPessoas->isEnabled());
    EXPECT_GE(f->cbCliente->findData(9), 0) << "o cliente novo ja esta na lista";

    dados->ParametrosDoServidor = QStringLiteral("Server=outro");
    QTest::keyClick(f.get(), Qt::Key_F9);
    dados->ParametrosDoServidor.clear();
    EXPECT_EQ(abriu, 1);
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Sem o servidor / Sem o servidor não dá para cadastrar cliente: a NF-e sai para um "
                                                 "cliente que já está no cadastro.")))
        << dialogos.join('\n').toStdString();
}

// F5: the product chosen in the search window becomes a line of one unit at
// the chosen price.
TEST_F(TelaNFe, F5PesquisaOProdutoEOLanca) {
    auto f = Abrir();
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    f->PesquisarProdutoNaJanela = [] { return std::pair<int, Decimal>{2, Decimal(1250, 2)}; };
    QTest::keyClick(f.get(), Qt::Key_F5);
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    ASSERT_EQ(f->Nota().Linhas().size(), 1u);
    EXPECT_EQ(f->Nota().Linhas()[0].ID_PRODUTO, 2);
    EXPECT_EQ(f->Nota().Linhas()[0].QTD, Decimal(1000, 3));
    EXPECT_EQ(f->Nota().Linhas()[0].PRECO.ComEscala(2), Decimal(1250, 2));
    f->PesquisarProdutoNaJanela = [] { return std::pair<int, Decimal>{0, Decimal()}; };
    QTest::keyClick(f.get(), Qt::Key_F5);
    EXPECT_EQ(f->Nota().Linhas().size(), 1u) << "a pesquisa fechada sem escolha nao lanca nada";
}

// The "Pagamento" tab: the means of payment and the card group go with F2 and
// come back when the note opens again; the installments show their boleto
// mark and totals; "Boletos" without the boleto module says so, with it asks
// the module for the installments, and without the server refuses.
TEST_F(TelaNFe, PagamentoComCartaoEBoletosPeloModulo) {
    auto f = Abrir();
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    f->cbIndPag->setCurrentIndex(f->cbIndPag->findData(1));
    Digitar(*f, "1", "3");
    auto* aba = f->findChild<TAbaPagamentoNFe*>();
    ASSERT_NE(aba, nullptr);
    aba->cbTpPag->setCurrentIndex(aba->cbTpPag->findData(2));
    aba->cbCredenciadora->setCurrentIndex(aba->cbCredenciadora->findData(QStringLiteral("16501555000157")));
    aba->cbBandeira->setCurrentIndex(aba->cbBandeira->findData(5));
    aba->edAutorizacao->setText(QStringLiteral("NSU123"));
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    const int codigo = f->Nota().Cabecalho().CODIGO;
    EXPECT_EQ(Texto(QStringLiteral("select TPPAG || '|' || TPINTEGRA || '|' || CNPJ_CARTAO || '|' || TPBANDEIRA || '|' || "
                                   "NUMERO_AUTORIZACAO from NFE_MASTER where CODIGO = %1").arg(codigo)),
              "2|2|16501555000157|5|NSU123");
    EXPECT_FALSE(aba->lblVazia->isHidden());

    f->edParcelas->setValue(2);
    f->GerarParcelas();
    EXPECT_TRUE(aba->lblVazia->isHidden());
    EXPECT_EQ(aba->lblTotalParcelas->text(), QStringLiteral("Total das parcelas  R$ 30,00"));
    EXPECT_EQ(aba->lblTotalNota->text(), QStringLiteral("Total da nota  R$ 30,00"));
    ASSERT_EQ(f->gradeParcelas->model()->rowCount(), 2);
    EXPECT_EQ(f->gradeParcelas->model()->index(0, 3).data().toString(), QStringLiteral("NÃO"));

    dialogos.clear();
    aba->btBoletos->Click();
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Boleto / Este programa está sem o módulo de boletos: as parcelas ficam sem "
                                                   "boleto e a cobrança sai pelo banco.")});
    struct TModulo : IBoletosNFe {
        QList<int> pedidos;
        bool Existe() const override { return true; }
        void GerarBoletosDaFatura(TDados& d, int nota, int parcela) override {
            pedidos << parcela;
            TConsulta(d.Conexao, QStringLiteral("update NFE_FATURA set PATH_PDF_BOLETO = '/boletos/122026/Boleto_1.pdf' where "
                                                "FKNFE = %1").arg(nota)).Executar();
        }
    };
    auto modulo = std::make_shared<TModulo>();
    DefinirBoletosNFe(modulo);
    aba->btBoletos->Click();
    EXPECT_EQ(modulo->pedidos, QList<int>{0});
    EXPECT_EQ(f->gradeParcelas->model()->index(1, 3).data().toString(), QStringLiteral("SIM"));
    dados->ParametrosDoServidor = QStringLiteral("Server=outro");
    aba->btBoletos->Click();
    dados->ParametrosDoServidor.clear();
    DefinirBoletosNFe(nullptr);
    EXPECT_EQ(modulo->pedidos.size(), 1) << "sem o servidor o boleto nao se gera";
    f.reset();

    TfrmCadNFe de_novo(*dados, codigo);
    auto* outra = de_novo.findChild<TAbaPagamentoNFe*>();
    EXPECT_EQ(outra->cbTpPag->currentData().toInt(), 2);
    EXPECT_EQ(outra->cbBandeira->currentText(), QStringLiteral("Elo"));
    EXPECT_EQ(outra->edAutorizacao->text(), QStringLiteral("NSU123"));
}

// The card group's checks refuse before writing.
TEST_F(TelaNFe, PagamentoRecusadoNaoGravaNada) {
    Sql("update NFE_MASTER set TPPAG = 0 where CODIGO = 900");
    const struct {
        TPagamentoNFe p;
        const char* erro;
    } casos[] = {
        {{18, 2, -1, {}, {}, {}, {}}, "Meio de pagamento: escolha uma das opções da lista."},
        {{2, 3, -1, {}, {}, {}, {}}, "Tipo de integração: escolha uma das opções da lista."},
        {{2, 2, 10, {}, {}, {}, {}}, "Bandeira do cartão: escolha uma das opções da lista."},
        {{2, 2, 0, QStringLiteral("16501555000158"), {}, {}, {}}, "O CNPJ da credenciadora não é válido."},
        {{2, 2, 0, {}, QString(51, 'X'), {}, {}}, "A autorização (NSU) aceita no máximo 50 caracteres."},
        {{2, 2, 0, {}, {}, QString(21, '1'), {}}, "O identificador do terminal aceita no máximo 20 caracteres."},
        {{2, 2, 0, {}, {}, {}, QString(15, '1')}, "O CNPJ do pagamento aceita no máximo 14 caracteres."},
    };
    Sql("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO, TPPAG) values (900, 1, '1', '55', 1, '1', 0)");
    for (const auto& c : casos) {
        try {
            GravarPagamentoNFe(*dados, 900, c.p);
            ADD_FAILURE() << c.erro;
        } catch (const std::exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.erro));
        }
    }
    EXPECT_EQ(Texto("select TPPAG from NFE_MASTER where CODIGO = 900"), "0");
}

// "Impostos / Outros": the line chosen in the list edited (quantity, ICMS
// rate, ANP data), saved through the line rules (taxes and totals redone),
// and back to the list; what is not a number, a negative value or a code
// with letters is refused with nothing written.
TEST_F(TelaNFe, ImpostosDoItemEditadosESalvosPelasRegrasDaLinha) {
    auto f = Abrir();
    f->cbCliente->setCurrentIndex(f->cbCliente->findData(5));
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    Digitar(*f, "1", "2");
    Digitar(*f, "2", "1");
    ASSERT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    auto* aba = f->findChild<TAbaImpostosItemNFe*>();
    ASSERT_NE(aba, nullptr);
    auto* abas = f->findChild<QTabWidget*>(QStringLiteral("abasItens"));
    const int linha = f->Nota().Linhas()[0].ID_PRODUTO == 1 ? 0 : 1;
    const int codigo = f->Nota().Linhas()[linha].CODIGO;
    f->gradeItens->setCurrentIndex(f->gradeItens->model()->index(linha, 0));
    abas->setCurrentWidget(aba);
    EXPECT_EQ(aba->Campo("QTD")->text(), QStringLiteral("2,000"));
    EXPECT_EQ(aba->Campo("ALIQ_ICMS")->text(), QStringLiteral("18,00"));

    const struct {
        const char *campo, *valor, *erro;
    } recusas[] = {
        {"QTD", "abc", "A quantidade: \"abc\" não é um número."},
        {"PRECO", "-1", "O preço não pode ser negativo."},
        {"QTD", "1000000", "A quantidade vai até 999.999."},
        {"PRECO", "10000000", "O preço vai até 9.999.999."},
        {"ALIQ_ICMS", "120", "A alíquota do ICMS vai de 0 a 100%."},
        {"COD_PROD_ANP_COMB", "12A", "O código de produto da ANP tem até 9 dígitos."},
    };
    for (const auto& r : recusas) {
        aba->Mostrar(&f->Nota().Linhas()[linha]);
        aba->Campo(QLatin1String(r.campo))->setText(QString::fromUtf8(r.valor));
        dialogos.clear();
        EXPECT_FALSE(f->SalvarItemAtual()) << r.campo;
        EXPECT_TRUE(dialogos.join('\n').contains(QString::fromUtf8(r.erro))) << dialogos.join('\n').toStdString();
    }
    EXPECT_EQ(Texto(QStringLiteral("select QTD || '|' || ALIQ_ICMS from NFE_DETALHE where CODIGO = %1").arg(codigo)),
              "2.000|18.00") << "nada gravado nas recusas";

    aba->Mostrar(&f->Nota().Linhas()[linha]);
    aba->Campo("QTD")->setText(QStringLiteral("4"));
    aba->Campo("ALIQ_ICMS")->setText(QStringLiteral("12"));
    aba->Campo("COD_PROD_ANP_COMB")->setText(QStringLiteral("320102001"));
    aba->cbUFCombustivel->setCurrentText(QStringLiteral("SP"));
    dialogos.clear();
    ASSERT_TRUE(f->SalvarItemAtual()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(abas->currentIndex(), 0) << "de volta aos itens";
    EXPECT_EQ(Texto(QStringLiteral("select QTD || '|' || TOTAL || '|' || ALIQ_ICMS || '|' || VALOR_ICMS || '|' || COD_PROD_ANP_COMB || "
                                   "'|' || UF_CON_COMB from NFE_DETALHE where CODIGO = %1").arg(codigo)),
              "4.000|40.000|12.00|4.80|320102001|SP");
    EXPECT_EQ(Texto(QStringLiteral("select SUBTOTAL from NFE_MASTER where CODIGO = %1").arg(f->Nota().Cabecalho().CODIGO)), "50.00");
}

TEST(EdicaoItemNFe, ValorDoICMSAoSairDaAliquota) {
    EXPECT_EQ(ValorICMSDoItem(Decimal(12000, 2), Decimal(1800, 2)).ParaTexto(), "21.60");
    EXPECT_EQ(ValorICMSDoItem(Decimal(3333, 2), Decimal(1700, 2)).ParaTexto(), "5.67");
}

// F6 asks for the nature first when the products do not bring their CFOP.
TEST_F(TelaNFe, ImportarPedeANaturezaAntes) {
    int chamadas = 0;
    DefinirImportacaoNFe([&](TDados&, TNotaNFe&, QWidget*) {
        ++chamadas;
        return false;
    });
    Sql("update EMPRESA set PUXA_CFOP_PRODUTO = 'N' where CODIGO = 1");
    auto f = Abrir();
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(chamadas, 0);
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Falta preencher / Informe a natureza da operação."))) << dialogos.join('\n').toStdString();
    f->cbNatureza->setCurrentIndex(f->cbNatureza->findData(5102));
    QTest::keyClick(f.get(), Qt::Key_F6);
    DefinirImportacaoNFe({});
    EXPECT_EQ(chamadas, 1);
}

// The counter behind 11 notes written by other means: the editor warns under
// the title of that case, not as a plain NF-e error.
TEST_F(TelaNFe, NumeracaoAtrasadaAvisaComSeuTitulo) {
    Sql("update or insert into CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) values (1, '55', '1', 0) "
        "matching (FKEMPRESA, MODELO, SERIE)");
    for (int n = 1; n <= 11; ++n)
        Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, FKEMPRESA, SITUACAO) values (%1, %2, "
                           "'1', '55', 1, '2')").arg(1000 + n).arg(n));
    auto f = AbrirComItem("2");
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_TRUE(dialogos.first().startsWith(QString::fromUtf8("Numeração da série atrasada / A NF-e não foi gravada: os 11")))
        << dialogos.join('\n').toStdString();
}

// A refused note deleted at the close while the stock cannot be given back:
// the note, its number and the stock stay as they were; once the stock can
// move, note and stock go in one write.
TEST_F(TelaNFe, NotaExcluidaEEstoqueDevolvidoNumaGravacaoSo) {
    auto f = AbrirComItem("4");
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_EQ(RealD(1), 96) << dialogos.join('\n').toStdString();
    const int codigo = f->Nota().Cabecalho().CODIGO;
    f.reset();
    Sql("CREATE EXCEPTION EX_TESTE_ESTOQUE 'estoque travado'");
    Sql("CREATE TRIGGER TESTE_FALHA_ESTOQUE FOR PRODUTO BEFORE UPDATE AS BEGIN EXCEPTION EX_TESTE_ESTOQUE; END");
    TdmNFe dm(*dados);
    EXPECT_ANY_THROW(ExcluirNotaAbertaDevolvendoEstoque(*dados, dm, codigo));
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_MASTER where CODIGO = %1").arg(codigo)), "1");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_DETALHE where FKNFE = %1").arg(codigo)), "1");
    EXPECT_EQ(Texto("select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = '55'"), "1");
    EXPECT_EQ(RealD(1), 96);
    Sql("DROP TRIGGER TESTE_FALHA_ESTOQUE");
    EXPECT_EQ(ExcluirNotaAbertaDevolvendoEstoque(*dados, dm, codigo), enExcluida);
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from NFE_MASTER where CODIGO = %1").arg(codigo)), "0");
    EXPECT_EQ(Texto("select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = '55'"), "0");
    EXPECT_EQ(RealD(1), 100);
}

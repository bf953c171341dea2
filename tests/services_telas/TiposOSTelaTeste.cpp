// The order types window from its menu item: a new type typed and saved with
// F4 shows its seeded statuses and transitions; the section captions and the
// cIndOp saved and shown again; the Checklist tab edited in place and loaded
// by an order of the type.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "services/OSDeTeste.h"
#include "services/telas/FrmCadTipoOS.h"
#include "services/telas/FrmExecucaoOS.h"
#include "services/telas/RegistroServicos.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/shell/RegistroShell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Drives the order types window as a user would, with keys, clicks and cell edits, and checks the
// result in the widgets, in the dialogs raised and in the database rows. Dialogs go to a presenter
// function that a test or fixture installs; it answers with a button index, and where the messages
// matter it also records them. TelaTiposOS starts from plain test data, while TelaChecklistTipoOS
// starts from a shop with orders and GradesDoTipoOS adds grid rows to that. An installed presenter
// may refer to a test's locals or to its fixture, so each teardown empties it before the data is
// taken down.
class TelaTiposOS : public TesteComDados {
protected:
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
};

TEST_F(TelaTiposOS, TipoNovoGravadoComSeusStatus) {
    Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA', 'OFICINA')"));
    QStringList dialogos;
    // The presenter writes into the local list by reference. The list is declared before the
    // window, so it is destroyed after it, and a dialog raised while the window goes away still
    // has somewhere to be recorded.
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
        return TRespostaDialogo{1, {}};
    });
    TRegistroShell registro;
    RegistrarTelasServicos(registro);
    const TTelaRegistrada* t = registro.Achar(QStringLiteral("MnTiposOS"));
    ASSERT_NE(t, nullptr);
    // The screen is built through the registered factory, as the menu item would build it. The
    // cast checks that this key yields the order types window, and the unique_ptr deletes it at
    // the end.
    std::unique_ptr<TfrmCadTipoOS> f(
        qobject_cast<TfrmCadTipoOS*>(t->fabrica(TContextoTela{*dados, QStringLiteral("MnTiposOS"), nullptr})));
    f->show();
    // The window has to fit a display 768 pixels high.
    EXPECT_LE(f->height(), 768);
    QTest::keyClick(f.get(), Qt::Key_F2);
    // Whatever opening the window or pressing F2 raised is dropped here, so that entry 0 below is
    // the answer to F4.
    dialogos.clear();
    QTest::keyClicks(f->edtDescricao, QStringLiteral("bicicletas"));
    QTest::keyClick(f.get(), Qt::Key_F4);
    // value(0) gives an empty string when no dialog came up, so a silent save fails the comparison
    // instead of reading past the end of the list.
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Pronto / Configurações gravadas com sucesso!"));
    // Typed in small letters, shown in capitals.
    EXPECT_EQ(f->edtDescricao->text(), "BICICLETAS");
    // Nobody typed these rows: saving the new type creates its 5 statuses and 7 transitions, and
    // the grids must show them without the window being reopened.
    EXPECT_EQ(f->dgStatus->model()->rowCount(), 5);
    EXPECT_EQ(f->dgTrans->model()->rowCount(), 7);
}

// F2 on a type that differs from every default: the new type is stored with
// the new type's own defaults (equipment, active, stock, both notes, no quote,
// 30 days), not with what the panel showed, nor with the columns' defaults.
TEST_F(TelaTiposOS, TipoNovoNasceComOsPadroesDeTipoNovo) {
    Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA', 'OFICINA')"));
    // Type 1 is moved away from the values a new type gets, so a default wrongly copied from the
    // panel would show up in the stored row.
    Sql(QStringLiteral("update OS_TIPO set NATUREZA_OBJETO = 'V', MOVIMENTA_ESTOQUE = 'N', FATURA_NFE = 'N', FATURA_NFSE = 'N', "
                       "INICIA_ORCAMENTO = 'S', VALIDADE_ORCAMENTO_DIAS = 7 where CODIGO = 1"));
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{1, {}}; });
    TfrmCadTipoOS f(*dados);
    f.show();
    ASSERT_EQ(f.TipoAtual(), 1);
    // Button 2 stands for 'V'. Seeing it checked proves that the panel really holds the altered
    // type before F2 is pressed; without that the test could pass for the wrong reason.
    ASSERT_EQ(f.rgNatureza->checkedId(), 2);
    QTest::keyClick(&f, Qt::Key_F2);
    QTest::keyClicks(f.edtDescricao, QStringLiteral("bicicletas"));
    QTest::keyClick(&f, Qt::Key_F4);
    const int tipo = f.TipoAtual();
    // A code above 1 means that a row was inserted and type 1 was not overwritten.
    ASSERT_GT(tipo, 1);
    // One string covers seven columns in the order selected: E for equipment, S for active, S for
    // stock, S and S for the two notes, N for the quote, then 30 days after the bar.
    EXPECT_EQ(Texto(QStringLiteral("select NATUREZA_OBJETO || ATIVO || MOVIMENTA_ESTOQUE || FATURA_NFE || FATURA_NFSE || "
                                   "INICIA_ORCAMENTO || '|' || VALIDADE_ORCAMENTO_DIAS from OS_TIPO where CODIGO = %1")
                        .arg(tipo)),
              "ESSSSN|30");
    // Type 1 keeps its own 'V' and 'S': starting a new type must not write the defaults back to
    // the type shown before.
    EXPECT_EQ(Texto("select NATUREZA_OBJETO || INICIA_ORCAMENTO from OS_TIPO where CODIGO = 1"), "VS");
}

// "Objeto do serviço" shows the type's own choice and saves the one clicked.
TEST_F(TelaTiposOS, ObjetoDoServicoEscolhidoEGravado) {
    Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA', 'OFICINA')"));
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{1, {}}; });
    // Pairs the button's id in the group with the letter stored for it. A new type starts on
    // button 1, so 'E' comes last, when the stored letter is 'I' and choosing it is a real change.
    const struct {
        int botao;
        const char* letra;
    } casos[] = {{0, "N"}, {2, "V"}, {3, "I"}, {1, "E"}};
    // Zero means that no type has been made yet. The first round creates one; the later rounds
    // edit the type their window opens on, which is why the code is read again after each save.
    int tipo = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.letra);
        TfrmCadTipoOS f(*dados);
        f.show();
        if (tipo == 0) {
            QTest::keyClick(&f, Qt::Key_F2);
            QTest::keyClicks(f.edtDescricao, QStringLiteral("bicicletas"));
            EXPECT_EQ(f.rgNatureza->checkedId(), 1) << "a new type serves equipment";
        }
        QAbstractButton* opcao = f.rgNatureza->button(c.botao);
        QTest::mouseClick(opcao, Qt::LeftButton, {}, QPoint(8, opcao->height() / 2));   // on its circle
        QTest::keyClick(&f, Qt::Key_F4);
        tipo = f.TipoAtual();
        ASSERT_GT(tipo, 0);
        EXPECT_EQ(Texto(QStringLiteral("select NATUREZA_OBJETO from OS_TIPO where CODIGO = %1").arg(tipo)), QLatin1String(c.letra));
        // Read back by another window, once it moves to this type's row.
        TfrmCadTipoOS outra(*dados);
        // Column 0 holds the type's code. Making a cell of the matching row current is what loads
        // that type into the panel, and the assertion after the loop confirms that the row was
        // found.
        QAbstractItemModel* m = outra.dgTipos->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (outra.dgTipos->model()->index(i, 0).data().toInt() == tipo) outra.dgTipos->setCurrentIndex(m->index(i, 1));
        ASSERT_EQ(outra.TipoAtual(), tipo);
        EXPECT_EQ(outra.rgNatureza->checkedId(), c.botao);
    }
}
// Captions typed and a cIndOp chosen are saved with F4 and shown by the next
// window; the automatic entry stores nothing.
TEST_F(TelaTiposOS, RotulosECIndOpGravadosEMostrados) {
    Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA', 'OFICINA')"));
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{1, {}}; });
    TfrmCadTipoOS f(*dados);
    f.show();
    ASSERT_EQ(f.TipoAtual(), 1);
    // Entry 0 is the automatic choice and the codes follow it, so 27 entries are 26 codes plus
    // that one, and index 2 is the second code.
    const QStringList itens = f.edtCindOp->Itens();
    ASSERT_EQ(itens.size(), 27);
    EXPECT_EQ(itens[0], "(automatico - resolve pelo NBS do servico)");
    EXPECT_EQ(itens[2], "050102 - Servico fisico em bem movel - no endereco do cliente");
    EXPECT_EQ(f.edtCindOp->ItemIndex(), 0);
    EXPECT_EQ(f.edtCindOp->MaxLinhas(), 14);
    QTest::keyClicks(f.edtRotuloProblema, QStringLiteral("Sintoma relatado"));
    f.edtRotuloObjeto->setText(QString::fromUtf8("Veículo"));   // the test's keyboard types ASCII only
    // Choosing entry 2 must store just the code before the dash, 050102, and not the whole text of
    // the entry.
    f.edtCindOp->SetItemIndex(2);
    QTest::keyClick(&f, Qt::Key_F4);
    // The untouched ROTULO_LAUDO is expected to be null, not empty. The coalesce makes that
    // visible, and it is needed as well because joining a null with || would turn the whole result
    // into null.
    EXPECT_EQ(Texto("select ROTULO_PROBLEMA || '|' || coalesce(ROTULO_LAUDO, '<nulo>') || '|' || ROTULO_OBJETO || '|' || CIND_OP "
                    "from OS_TIPO where CODIGO = 1"),
              QString::fromUtf8("Sintoma relatado|<nulo>|Veículo|050102"));
    TfrmCadTipoOS outra(*dados);
    EXPECT_EQ(outra.edtRotuloProblema->text(), "Sintoma relatado");
    EXPECT_EQ(outra.edtRotuloObjeto->text(), QString::fromUtf8("Veículo"));
    EXPECT_EQ(outra.edtCindOp->ItemIndex(), 2);
    // This starts from a stored 050102, so it proves that going back to the automatic entry clears
    // the column to null, not merely that an untouched one stays null.
    outra.edtCindOp->SetItemIndex(0);
    QTest::keyClick(&outra, Qt::Key_F4);
    EXPECT_EQ(Texto("select coalesce(CIND_OP, '<nulo>') from OS_TIPO where CODIGO = 1"), "<nulo>");
}

// Fixture for tests that meet several dialogs in a row. Its presenter records each as "title /
// message" and answers without the test stepping in: text prompts take the next entry of
// respostas, other dialogs get "Sim" where they offer it.
class TelaChecklistTipoOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            // Answers are used up in the order queued. An exhausted queue gives an empty text,
            // because takeFirst must not be called on an empty list.
            if (p.forma == TPedidoDialogo::Forma::Texto) return TRespostaDialogo{1, respostas.isEmpty() ? QString() : respostas.takeFirst()};
            // The answer is a position among the dialog's buttons. With "Não" and "Sim" it is 1;
            // with a lone "OK" indexOf gives -1 and the first button, 0, is pressed.
            const qsizetype sim = p.botoes.indexOf(QStringLiteral("Sim"));
            return TRespostaDialogo{sim >= 0 ? int(sim) : 0, {}};
        });
    }
    void TearDown() override {
        // The presenter holds this fixture's address, so it has to go before the fixture does.
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    // The button is found by its object name at any depth below the widget; the name given must
    // belong to a QPushButton there.
    void Clicar(QWidget& f, const char* botao) { QTest::mouseClick(f.findChild<QPushButton*>(QLatin1String(botao)), Qt::LeftButton); }
    // Joins a column from top to bottom, so one comparison checks the values, their number and the
    // row order together. An empty grid gives an empty string.
    static QString Coluna(QAbstractItemModel* m, int coluna) {
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, coluna).data().toString();
        return r.join(QLatin1Char('|'));
    }
    QStringList dialogos, respostas;
};

// A checklist and its questions made on the tab, the order and the active
// flag edited in the cells (a bad value refused, nothing written), reach an
// order of the type through the execution screen's "Carregar"; once answered,
// the checklist is not deleted.
TEST_F(TelaChecklistTipoOS, FeitoNaAbaECarregadoNaOS) {
    OS(100, "A");
    TfrmCadTipoOS f(*dados);
    f.show();
    ASSERT_EQ(f.TipoAtual(), 1);
    f.abas->setCurrentIndex(3);
    EXPECT_EQ(f.abas->tabText(3), "Checklist");
    EXPECT_EQ(f.dgChkTpl->Coluna(0)->Titulo(), "Checklist do tipo");
    EXPECT_EQ(f.dgChkItens->Coluna(0)->Titulo(), "Item do checklist");
    // With no checklist yet there is nothing to hang an item on, so the button answers with a
    // message and asks for no text.
    Clicar(f, "btnNovoChkItem");
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Cadastre/selecione um checklist primeiro!"));
    // Four prompts follow: the first text names the checklist and the other three become its
    // questions, in this order.
    respostas = {QString::fromUtf8("Recepção"), QStringLiteral("Tela trincada?"), QStringLiteral("Liga?"), QStringLiteral("Com capa?")};
    Clicar(f, "btnNovoChk");
    for (int i = 0; i < 3; ++i) Clicar(f, "btnNovoChkItem");
    QAbstractItemModel* itens = f.dgChkItens->model();
    EXPECT_EQ(Coluna(f.dgChkTpl->model(), 0), QString::fromUtf8("Recepção"));
    EXPECT_EQ(Coluna(itens, 0), QStringLiteral("Tela trincada?|Liga?|Com capa?"));
    EXPECT_EQ(Coluna(itens, 1), QStringLiteral("1|2|3"));
    EXPECT_EQ(Coluna(itens, 2), QStringLiteral("Sim|Sim|Sim"));

    // Row 1 is "Liga?" with order 2. Set to 0 it sorts before 1 and 3, so it moves to the top; the
    // other numbers are not renumbered.
    itens->setData(itens->index(1, 1), QStringLiteral("0"));   // "Liga?" first
    // Work that the edit has queued must run before the rows are read again.
    QApplication::processEvents();
    EXPECT_EQ(Coluna(itens, 0), QStringLiteral("Liga?|Tela trincada?|Com capa?"));
    itens->setData(itens->index(2, 2), QString::fromUtf8("não"));
    QApplication::processEvents();
    EXPECT_EQ(Coluna(itens, 2), QString::fromUtf8("Sim|Sim|Não"));
    // Values the cells must refuse: an unknown flag text, a negative order, a word, a digit
    // outside ASCII (an Arabic-Indic three), and a description made of blanks.
    const struct {
        int coluna;
        const char* digitado;
        const char* erro;
    } recusados[] = {{2, "talvez", "Atenção / Valor inválido. Opções: Sim, Não"},
                     {1, "-3", "Atenção / A ordem do item vai de 0 a 99999."},
                     {1, "dez", "Atenção / A ordem do item vai de 0 a 99999."},
                     {1, "٣", "Atenção / A ordem do item vai de 0 a 99999."},
                     {0, "  ", "Atenção / Informe a descricao do item do checklist!"}};
    // Ordered by code and not by ORDEM, so the text depends on the stored values alone: "Tela
    // trincada?" with 1, "Liga?" with 0, "Com capa?" with 3.
    const QString antes = Texto("select list(DESCRICAO || ORDEM || ATIVO, '|') from (select * from OS_CHECKLIST_TEMPLATE_ITEM order by CODIGO)");
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.digitado);
        itens->setData(itens->index(0, r.coluna), QString::fromUtf8(r.digitado));
        QApplication::processEvents();
        // The list is not cleared between rounds, so the newest message is the last one.
        EXPECT_EQ(dialogos.last(), QString::fromUtf8(r.erro));
        // Besides the message, the grid has to drop the refused text and show the stored values
        // again, in the same order.
        EXPECT_EQ(Coluna(itens, 0), QStringLiteral("Liga?|Tela trincada?|Com capa?"));
        EXPECT_EQ(Coluna(itens, 1), QStringLiteral("0|1|3"));
        EXPECT_EQ(Coluna(itens, 2), QString::fromUtf8("Sim|Sim|Não"));
    }
    EXPECT_EQ(Texto("select list(DESCRICAO || ORDEM || ATIVO, '|') from (select * from OS_CHECKLIST_TEMPLATE_ITEM order by CODIGO)"),
              antes);

    TfrmExecucaoOS execucao(*dados, 100, false);
    execucao.show();
    execucao.findChild<TBotaoBS*>(QStringLiteral("btnCarregarChk"))->Click();
    // "Com capa?" was made inactive above, so the order receives two questions, in the order set
    // in the grid.
    EXPECT_EQ(Coluna(execucao.dgChecklist->model(), 0), QStringLiteral("Liga?|Tela trincada?"));

    dialogos.clear();
    Clicar(f, "btnExcluirChk");
    // The refusal is the second dialog; the presenter answered the first one to let the deletion
    // go ahead. Loading the checklist into order 100 is enough to block it, since this test fills
    // in no answer.
    EXPECT_EQ(dialogos.value(1), QString::fromUtf8("Atenção / Há OS com respostas a este checklist: desmarque o Ativo para aposentá-lo "
                                                   "(as respostas ficam)."));
    EXPECT_EQ(f.dgChkTpl->model()->rowCount(), 1);
    // The refused deletion must not have removed the items and kept the checklist: the 3 questions
    // remain, the inactive one included.
    EXPECT_EQ(Texto("select count(*) from OS_CHECKLIST_TEMPLATE_ITEM I join OS_CHECKLIST_TEMPLATE T on T.CODIGO = I.FK_TEMPLATE "
                    "where T.FK_OS_TIPO = 1"),
              "3");
}
}  // namespace

namespace {
// The fields, statuses and transitions grids: captions, coded columns shown as
// their texts, and each cell saved as it is left through the type's rules; a
// refused cell shows its message, writes nothing and shows the stored row again.
class GradesDoTipoOS : public TelaChecklistTipoOS {
protected:
    // Type 900 with its status 950 gives the tests a status that exists but belongs to another
    // type, and field 70 gives the fields grid a row. The transition from status 1 to 2 is looked
    // up because its code comes from the seeded data; if it is missing, toInt leaves 0.
    void SetUp() override {
        TelaChecklistTipoOS::SetUp();
        Sql("insert into OS_TIPO (CODIGO, DESCRICAO, ATIVO) values (900, 'OUTRO', 'S')");
        Sql("insert into OS_STATUS (CODIGO, FK_OS_TIPO, DESCRICAO, ORDEM, SITUACAO_ESPELHO, DE_SISTEMA, ATIVO) values (950, 900, "
            "'DO OUTRO', 1, 'A', 'N', 'S')");
        Sql("insert into OS_TIPO_CAMPO (CODIGO, FK_OS_TIPO, NOME, ROTULO, TIPO_DADO, OBRIGATORIO, ORDEM, ATIVO) values (70, 1, "
            "'SERIE', 'Serie', 'C', 'N', 1, 'S')");
        transicao = Texto("select CODIGO from OS_STATUS_TRANSICAO where FK_OS_TIPO = 1 and FK_STATUS_DE = 1 and FK_STATUS_PARA = 2")
                        .toInt();
    }
    // Types a cell of the row of `codigo`, as the grid's editor does.
    static void Digitar(TGradeBS* g, int codigo, const char* campo, const QString& texto) {
        auto* m = qobject_cast<QStandardItemModel*>(g->model());
        // ASSERT_NE and FAIL return from this helper, not from the calling test, and they compile
        // only in a function that returns void.
        ASSERT_NE(m, nullptr);
        // The row is found by the code kept under UserRole in its first item, not by position,
        // because a changed order number can move rows.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->item(r, 0)->data(Qt::UserRole).toInt() == codigo) {
                // The column is found by field name, so the tests do not depend on the order of
                // the columns. Setting the model's data triggers the same save as leaving an
                // edited cell.
                m->setData(m->index(r, g->ColunaDoCampo(QLatin1String(campo))->Indice()), texto);
                QApplication::processEvents();
                return;
            }
        FAIL() << "no row " << codigo;
    }
    // Reads the displayed text with the same lookup by code and field. A missing row yields a
    // marker text, which makes a failed comparison easy to understand.
    static QString Celula(TGradeBS* g, int codigo, const char* campo) {
        auto* m = qobject_cast<QStandardItemModel*>(g->model());
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->item(r, 0)->data(Qt::UserRole).toInt() == codigo)
                return m->item(r, g->ColunaDoCampo(QLatin1String(campo))->Indice())->text();
        return QStringLiteral("<sem linha>");
    }
    static QString Titulos(TGradeBS* g) {
        QStringList r;
        for (int c = 0; c < g->QtdColunas(); ++c) r << g->Coluna(c)->Titulo();
        return r.join(QLatin1Char('|'));
    }
    // Photographs statuses, transitions and fields as one string, so a refused edit can be shown
    // to have changed none of the listed columns. The nullable columns go through coalesce because
    // a null would blank the whole row's text, and list() skips nulls. Ordering by code keeps
    // equal data equal as text.
    QString Foto() {
        return Texto("select list(L, '|') from (select CODIGO || DESCRICAO || coalesce(ORDEM, '') || SITUACAO_ESPELHO || ATIVO L from "
                     "OS_STATUS order by CODIGO)") +
               Texto("select list(L, '|') from (select CODIGO || FK_STATUS_DE || FK_STATUS_PARA || EXIGE_SUPERVISOR || "
                     "coalesce(CAMPO_OBRIGATORIO, '') || EFEITO_ESTOQUE L from OS_STATUS_TRANSICAO order by CODIGO)") +
               Texto("select list(L, '|') from (select CODIGO || NOME || ROTULO || TIPO_DADO || OBRIGATORIO || coalesce(ORDEM, '') || "
                     "ATIVO L from OS_TIPO_CAMPO order by CODIGO)");
    }
    int transicao = 0;
};

TEST_F(GradesDoTipoOS, CelulasEditadasPelasRegras) {
    TfrmCadTipoOS f(*dados);
    f.show();
    ASSERT_EQ(f.TipoAtual(), 1);
    ASSERT_GT(transicao, 0);
    EXPECT_EQ(Titulos(f.dgTipos), QString::fromUtf8("Cód.|Descrição|Ativo"));
    EXPECT_EQ(Titulos(f.dgCampos), QString::fromUtf8("Nome (identificador)|Rótulo na tela|Tipo do campo|Obrigatório|Ordem|"
                                                     "Lista de valores (separar por ;)|Ativo"));
    EXPECT_EQ(Titulos(f.dgStatus), QString::fromUtf8("Cód.|Descrição|Ordem|Funciona como|Sistema|Ativo"));
    EXPECT_EQ(Titulos(f.dgTrans), QString::fromUtf8("Cód.|DE (cód)|Status DE|PARA (cód)|Status PARA|Exige supervisor?|"
                                                    "Campo obrigatório|Efeito no estoque"));
    // The table stores one-letter codes; the grids have to show their texts instead.
    EXPECT_EQ(Celula(f.dgStatus, 2, "SITUACAO_ESPELHO"), QString::fromUtf8("Concluída"));
    EXPECT_EQ(Celula(f.dgStatus, 2, "DE_SISTEMA"), "Sim");
    EXPECT_EQ(Celula(f.dgTrans, transicao, "EFEITO_ESTOQUE"), "Baixa estoque");
    EXPECT_EQ(Celula(f.dgCampos, 70, "TIPO_DADO"), "Texto");
    const QModelIndex codigo = f.dgStatus->model()->index(0, 0);
    EXPECT_FALSE(f.dgStatus->model()->flags(codigo) & Qt::ItemIsEditable) << "the code is not typed";

    // Each entry names the row by code, the field, the text typed and the message expected.
    // Several sit just past a limit: 100000 against a highest order of 99999, and 41 characters
    // against 40. Code 950 is a real status, but of type 900.
    const struct {
        TGradeBS* grade;
        int codigo;
        const char* campo;
        QString digitado;
        const char* erro;
    } recusados[] = {
        {f.dgStatus, 1, "SITUACAO_ESPELHO", QString::fromUtf8("Concluída"),
         "Status de sistema: o espelho de situacao nao pode ser alterado!"},
        {f.dgStatus, 1, "SITUACAO_ESPELHO", QStringLiteral("talvez"),
         "Funciona como inválido. Opções: Orçamento, Em aberto, Concluída, Cancelada, Faturada"},
        {f.dgStatus, 1, "ORDEM", QString::fromUtf8("٣"), "A ordem vai de 0 a 99999."},
        {f.dgStatus, 1, "ORDEM", QStringLiteral("100000"), "A ordem vai de 0 a 99999."},
        {f.dgStatus, 1, "DESCRICAO", QString(41, QLatin1Char('A')), "A descrição do status passa de 40 caracteres."},
        {f.dgStatus, 1, "ATIVO", QStringLiteral("talvez"), "Valor inválido. Opções: Sim, Não"},
        {f.dgTrans, transicao, "EFEITO_ESTOQUE", QStringLiteral("X"),
         "Efeito no estoque inválido. Opções: Não movimenta, Baixa estoque, Estorna (devolve)"},
        {f.dgTrans, transicao, "FK_STATUS_DE", QStringLiteral("950"), "Status DE nao pertence a este Tipo de OS!"},
        {f.dgTrans, transicao, "FK_STATUS_PARA", QStringLiteral("-2"), "Informe os codigos dos status DE e PARA (aba Status)!"},
        {f.dgTrans, transicao, "FK_STATUS_PARA", QStringLiteral("1"), "Status DE e PARA devem ser diferentes!"},
        {f.dgTrans, transicao, "CAMPO_OBRIGATORIO", QString(41, QLatin1Char('L')), "O campo obrigatório passa de 40 caracteres."},
        {f.dgCampos, 70, "TIPO_DADO", QStringLiteral("Z"), "Tipo do campo inválido. Opções: Texto, Número, Data, Lista de opções"},
        {f.dgCampos, 70, "NOME", QStringLiteral("  "), "Informe o nome do campo!"},
        {f.dgCampos, 70, "NOME", QString(41, QLatin1Char('N')), "O nome do campo passa de 40 caracteres."},
        {f.dgCampos, 70, "ORDEM", QStringLiteral("dez"), "A ordem vai de 0 a 99999."},
    };
    // Taken once before the loop, because no refused cell may change it; a write in one round
    // would also show in the rounds after it.
    const QString antes = Foto();
    for (const auto& r : recusados) {
        SCOPED_TRACE(std::string(r.campo) + " = " + r.digitado.toStdString());
        dialogos.clear();
        Digitar(r.grade, r.codigo, r.campo, r.digitado);
        EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / ") + QString::fromUtf8(r.erro));
        EXPECT_EQ(Foto(), antes);
        EXPECT_NE(Celula(r.grade, r.codigo, r.campo), r.digitado) << "the grid shows the stored row again";
    }

    // Three forms of each value are checked: as typed, as shown and as stored. "estorna (DEVOLVE)"
    // is shown as "Estorna (devolve)" and stored as E, so case does not matter; "numero de serie"
    // becomes NUMERO_DE_SERIE in the grid and in the table.
    const struct {
        TGradeBS* grade;
        int codigo;
        const char* campo;
        QString digitado, mostrado;
        QString consulta, gravado;
    } aceitos[] = {
        {f.dgTrans, transicao, "EFEITO_ESTOQUE", QStringLiteral("estorna (DEVOLVE)"), QStringLiteral("Estorna (devolve)"),
         QStringLiteral("select EFEITO_ESTOQUE from OS_STATUS_TRANSICAO where CODIGO = %1").arg(transicao), QStringLiteral("E")},
        {f.dgTrans, transicao, "EXIGE_SUPERVISOR", QStringLiteral("s"), QStringLiteral("Sim"),
         QStringLiteral("select EXIGE_SUPERVISOR from OS_STATUS_TRANSICAO where CODIGO = %1").arg(transicao), QStringLiteral("S")},
        {f.dgStatus, 1, "ORDEM", QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("select ORDEM from OS_STATUS where CODIGO = 1"),
         QStringLiteral("7")},
        {f.dgStatus, 1, "DESCRICAO", QStringLiteral("EM BANCADA"), QStringLiteral("EM BANCADA"),
         QStringLiteral("select DESCRICAO from OS_STATUS where CODIGO = 1"), QStringLiteral("EM BANCADA")},
        {f.dgCampos, 70, "NOME", QStringLiteral("numero de serie"), QStringLiteral("NUMERO_DE_SERIE"),
         QStringLiteral("select NOME from OS_TIPO_CAMPO where CODIGO = 70"), QStringLiteral("NUMERO_DE_SERIE")},
        {f.dgCampos, 70, "TIPO_DADO", QString::fromUtf8("lista de opções"), QString::fromUtf8("Lista de opções"),
         QStringLiteral("select TIPO_DADO from OS_TIPO_CAMPO where CODIGO = 70"), QStringLiteral("L")},
        {f.dgCampos, 70, "OBRIGATORIO", QStringLiteral("Sim"), QStringLiteral("Sim"),
         QStringLiteral("select OBRIGATORIO from OS_TIPO_CAMPO where CODIGO = 70"), QStringLiteral("S")},
    };
    for (const auto& a : aceitos) {
        SCOPED_TRACE(std::string(a.campo) + " = " + a.digitado.toStdString());
        dialogos.clear();
        Digitar(a.grade, a.codigo, a.campo, a.digitado);
        EXPECT_EQ(dialogos.join(QLatin1Char(';')), QString());
        EXPECT_EQ(Texto(a.consulta), a.gravado);
        EXPECT_EQ(Celula(a.grade, a.codigo, a.campo), a.mostrado);
    }
    // The transitions show the status under its new description.
    EXPECT_EQ(Celula(f.dgTrans, transicao, "DESC_DE"), "EM BANCADA");
}

// Esc with the type panel changed asks before closing; each answer does what it says.
TEST_F(GradesDoTipoOS, EscComAlteracoesPergunta) {
    const QString pergunta = QString::fromUtf8("Alterações não gravadas / Há alterações nesta tela que ainda não foram gravadas.");
    {
        // This window lives in its own block, so it is gone before the cases open theirs.
        TfrmCadTipoOS f(*dados);
        f.show();
        dialogos.clear();
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_TRUE(dialogos.isEmpty()) << "nothing changed: no question";
        EXPECT_FALSE(f.isVisible());
    }
    // "Gravar e sair" is the one answer that writes, so it comes last; the two before it can then
    // both expect the original GERAL.
    const struct {
        const char* botao;
        bool aberta;
        const char* gravado;
    } casos[] = {{"Continuar aqui", true, "GERAL"}, {"Sair sem gravar", false, "GERAL"}, {"Gravar e sair", false, "GERAL DE BANCADA"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        // Replaces the fixture's presenter for this round with one that presses the button named
        // by the case. It refers to the loop variable, and the next round or the teardown replaces
        // it.
        DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{int(p.botoes.indexOf(QLatin1String(c.botao))), {}};
        });
        TfrmCadTipoOS f(*dados);
        f.show();
        dialogos.clear();
        f.edtDescricao->setText(QStringLiteral("geral de bancada"));
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_EQ(dialogos.value(0), pergunta);
        EXPECT_EQ(f.isVisible(), c.aberta);
        EXPECT_EQ(Texto("select DESCRICAO from OS_TIPO where CODIGO = 1"), QLatin1String(c.gravado));
    }
}

// The default is set on the type as the panel shows it: one just made
// inactive is saved so and refused.
TEST_F(GradesDoTipoOS, PadraoDefinidoComOQueOPainelMostra) {
    TfrmCadTipoOS f(*dados);
    f.show();
    // Type 900 is expected in the last row; the assertion on TipoAtual stops the test if the
    // sorting ever puts another type there.
    const QModelIndex outro = f.dgTipos->model()->index(f.dgTipos->model()->rowCount() - 1, 1);
    f.dgTipos->setCurrentIndex(outro);
    ASSERT_EQ(f.TipoAtual(), 900);
    // The box is changed but not saved, so the button has to store the panel before it applies the
    // rule: the refusal and the stored 'N' below both depend on that.
    f.chkAtivo->setChecked(false);
    dialogos.clear();
    Clicar(f, "btnPadrao");
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Tipo INATIVO não pode ser o padrão da empresa!"));
    // A default that is null or 1 passes; what must not appear is 900.
    EXPECT_EQ(Texto("select coalesce(FK_OS_TIPO_PADRAO, 1) from EMPRESA where CODIGO = 1"), "1");
    EXPECT_EQ(Texto("select ATIVO from OS_TIPO where CODIGO = 900"), "N");
}

// The grids fit their text columns to the window when it is resized and when
// their page is shown.
TEST_F(GradesDoTipoOS, ColunasEsticadasNoTamanhoENaAba) {
    TfrmCadTipoOS f(*dados);
    f.resize(1000, 700);
    f.show();
    QApplication::processEvents();
    // Adds up the column widths, to be compared with the visible width of the grid.
    auto soma = [](TGradeBS* g) {
        int s = 0;
        for (int c = 0; c < g->QtdColunas(); ++c) s += g->columnWidth(c);
        return s;
    };
    const int campos = f.dgCampos->ColunaDoCampo(QStringLiteral("LISTA_VALORES"))->Largura();
    f.resize(1300, 700);
    // Two passes, so that layout work queued during the first is done before the widths are
    // measured.
    QApplication::processEvents();
    QApplication::processEvents();
    // The window grew by 300 pixels and this text column has to take more than 60 of them. The sum
    // may differ from the visible width by up to 24 pixels.
    EXPECT_GT(f.dgCampos->ColunaDoCampo(QStringLiteral("LISTA_VALORES"))->Largura(), campos + 60);
    EXPECT_NEAR(soma(f.dgCampos), f.dgCampos->viewport()->width(), 24);
    // The statuses are measured after their page is brought forward, which tests the fit made on
    // showing a page and not just the one made on resizing.
    f.abas->setCurrentIndex(1);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_NEAR(soma(f.dgStatus), f.dgStatus->viewport()->width(), 24);
}
}  // namespace

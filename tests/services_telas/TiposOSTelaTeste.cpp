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
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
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
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
        return TRespostaDialogo{1, {}};
    });
    TRegistroShell registro;
    RegistrarTelasServicos(registro);
    const TTelaRegistrada* t = registro.Achar(QStringLiteral("MnTiposOS"));
    ASSERT_NE(t, nullptr);
    std::unique_ptr<TfrmCadTipoOS> f(
        qobject_cast<TfrmCadTipoOS*>(t->fabrica(TContextoTela{*dados, QStringLiteral("MnTiposOS"), nullptr})));
    f->show();
    EXPECT_LE(f->height(), 768);
    QTest::keyClick(f.get(), Qt::Key_F2);
    dialogos.clear();
    QTest::keyClicks(f->edtDescricao, QStringLiteral("bicicletas"));
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Pronto / Configurações gravadas com sucesso!"));
    EXPECT_EQ(f->edtDescricao->text(), "BICICLETAS");
    EXPECT_EQ(f->dgStatus->model()->rowCount(), 5);
    EXPECT_EQ(f->dgTrans->model()->rowCount(), 7);
}

// "Objeto do serviço" shows the type's own choice and saves the one clicked.
TEST_F(TelaTiposOS, ObjetoDoServicoEscolhidoEGravado) {
    Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA', 'OFICINA')"));
    DefinirApresentadorDialogo([](const TPedidoDialogo&) { return TRespostaDialogo{1, {}}; });
    const struct {
        int botao;
        const char* letra;
    } casos[] = {{0, "N"}, {2, "V"}, {3, "I"}, {1, "E"}};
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
    const QStringList itens = f.edtCindOp->Itens();
    ASSERT_EQ(itens.size(), 27);
    EXPECT_EQ(itens[0], "(automatico - resolve pelo NBS do servico)");
    EXPECT_EQ(itens[2], "050102 - Servico fisico em bem movel - no endereco do cliente");
    EXPECT_EQ(f.edtCindOp->ItemIndex(), 0);
    EXPECT_EQ(f.edtCindOp->MaxLinhas(), 14);
    QTest::keyClicks(f.edtRotuloProblema, QStringLiteral("Sintoma relatado"));
    f.edtRotuloObjeto->setText(QString::fromUtf8("Veículo"));   // the test's keyboard types ASCII only
    f.edtCindOp->SetItemIndex(2);
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_EQ(Texto("select ROTULO_PROBLEMA || '|' || coalesce(ROTULO_LAUDO, '<nulo>') || '|' || ROTULO_OBJETO || '|' || CIND_OP "
                    "from OS_TIPO where CODIGO = 1"),
              QString::fromUtf8("Sintoma relatado|<nulo>|Veículo|050102"));
    TfrmCadTipoOS outra(*dados);
    EXPECT_EQ(outra.edtRotuloProblema->text(), "Sintoma relatado");
    EXPECT_EQ(outra.edtRotuloObjeto->text(), QString::fromUtf8("Veículo"));
    EXPECT_EQ(outra.edtCindOp->ItemIndex(), 2);
    outra.edtCindOp->SetItemIndex(0);
    QTest::keyClick(&outra, Qt::Key_F4);
    EXPECT_EQ(Texto("select coalesce(CIND_OP, '<nulo>') from OS_TIPO where CODIGO = 1"), "<nulo>");
}

class TelaChecklistTipoOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            if (p.forma == TPedidoDialogo::Forma::Texto) return TRespostaDialogo{1, respostas.isEmpty() ? QString() : respostas.takeFirst()};
            const qsizetype sim = p.botoes.indexOf(QStringLiteral("Sim"));
            return TRespostaDialogo{sim >= 0 ? int(sim) : 0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    void Clicar(QWidget& f, const char* botao) { QTest::mouseClick(f.findChild<QPushButton*>(QLatin1String(botao)), Qt::LeftButton); }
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
    Clicar(f, "btnNovoChkItem");
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Cadastre/selecione um checklist primeiro!"));
    respostas = {QString::fromUtf8("Recepção"), QStringLiteral("Tela trincada?"), QStringLiteral("Liga?"), QStringLiteral("Com capa?")};
    Clicar(f, "btnNovoChk");
    for (int i = 0; i < 3; ++i) Clicar(f, "btnNovoChkItem");
    QAbstractItemModel* itens = f.dgChkItens->model();
    EXPECT_EQ(Coluna(f.dgChkTpl->model(), 0), QString::fromUtf8("Recepção"));
    EXPECT_EQ(Coluna(itens, 0), QStringLiteral("Tela trincada?|Liga?|Com capa?"));
    EXPECT_EQ(Coluna(itens, 1), QStringLiteral("1|2|3"));
    EXPECT_EQ(Coluna(itens, 2), QStringLiteral("Sim|Sim|Sim"));

    itens->setData(itens->index(1, 1), QStringLiteral("0"));   // "Liga?" first
    QApplication::processEvents();
    EXPECT_EQ(Coluna(itens, 0), QStringLiteral("Liga?|Tela trincada?|Com capa?"));
    itens->setData(itens->index(2, 2), QString::fromUtf8("não"));
    QApplication::processEvents();
    EXPECT_EQ(Coluna(itens, 2), QString::fromUtf8("Sim|Sim|Não"));
    const struct {
        int coluna;
        const char* digitado;
        const char* erro;
    } recusados[] = {{2, "talvez", "Atenção / Valor inválido. Opções: Sim, Não"},
                     {1, "-3", "Atenção / A ordem do item vai de 0 a 99999."},
                     {1, "dez", "Atenção / A ordem do item vai de 0 a 99999."},
                     {1, "٣", "Atenção / A ordem do item vai de 0 a 99999."},
                     {0, "  ", "Atenção / Informe a descricao do item do checklist!"}};
    const QString antes = Texto("select list(DESCRICAO || ORDEM || ATIVO, '|') from (select * from OS_CHECKLIST_TEMPLATE_ITEM order by CODIGO)");
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.digitado);
        itens->setData(itens->index(0, r.coluna), QString::fromUtf8(r.digitado));
        QApplication::processEvents();
        EXPECT_EQ(dialogos.last(), QString::fromUtf8(r.erro));
        EXPECT_EQ(Coluna(itens, 0), QStringLiteral("Liga?|Tela trincada?|Com capa?"));
        EXPECT_EQ(Coluna(itens, 1), QStringLiteral("0|1|3"));
        EXPECT_EQ(Coluna(itens, 2), QString::fromUtf8("Sim|Sim|Não"));
    }
    EXPECT_EQ(Texto("select list(DESCRICAO || ORDEM || ATIVO, '|') from (select * from OS_CHECKLIST_TEMPLATE_ITEM order by CODIGO)"),
              antes);

    TfrmExecucaoOS execucao(*dados, 100, false);
    execucao.show();
    execucao.findChild<TBotaoBS*>(QStringLiteral("btnCarregarChk"))->Click();
    EXPECT_EQ(Coluna(execucao.dgChecklist->model(), 0), QStringLiteral("Liga?|Tela trincada?"));

    dialogos.clear();
    Clicar(f, "btnExcluirChk");
    EXPECT_EQ(dialogos.value(1), QString::fromUtf8("Atenção / Há OS com respostas a este checklist: desmarque o Ativo para aposentá-lo "
                                                   "(as respostas ficam)."));
    EXPECT_EQ(f.dgChkTpl->model()->rowCount(), 1);
    EXPECT_EQ(Texto("select count(*) from OS_CHECKLIST_TEMPLATE_ITEM I join OS_CHECKLIST_TEMPLATE T on T.CODIGO = I.FK_TEMPLATE "
                    "where T.FK_OS_TIPO = 1"),
              "3");
}
}  // namespace

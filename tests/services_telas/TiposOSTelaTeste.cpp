// The order types window from its menu item: a new type typed and saved with
// F4 shows its seeded statuses and transitions.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "services/telas/FrmCadTipoOS.h"
#include "services/telas/RegistroServicos.h"
#include "ui/grid/Grade.h"
#include "ui/shell/RegistroShell.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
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
}  // namespace

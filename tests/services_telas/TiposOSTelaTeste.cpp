// The order types window from its menu item: a new type typed and saved with
// F4 shows its seeded statuses and transitions.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "services/telas/FrmCadTipoOS.h"
#include "services/telas/RegistroServicos.h"
#include "ui/grid/Grade.h"
#include "ui/shell/RegistroShell.h"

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
}  // namespace

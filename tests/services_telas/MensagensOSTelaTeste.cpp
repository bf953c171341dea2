// The message templates window from its menu item, and the WhatsApp window
// filling the order's text and refusing a number without area code.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "registers/PessoaDeTeste.h"
#include "services/telas/FrmCadMsgOS.h"
#include "services/telas/FrmWhatsOS.h"
#include "services/telas/RegistroServicos.h"
#include "ui/shell/RegistroShell.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
class TelaMensagensOS : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA LTDA', 'OFICINA')");
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME, TOTAL_GERAL) values (3, 1, 1, 'F', "
            "50, 'MARIA', 80)");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{1, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    QStringList dialogos;
};

TEST_F(TelaMensagensOS, ModeloEditadoEUsadoNaJanelaDoWhatsApp) {
    TRegistroShell registro;
    RegistrarTelasServicos(registro);
    const TTelaRegistrada* t = registro.Achar(QStringLiteral("MnMsgOS"));
    ASSERT_NE(t, nullptr);
    std::unique_ptr<TfrmCadMsgOS> f(qobject_cast<TfrmCadMsgOS*>(t->fabrica(TContextoTela{*dados, QStringLiteral("MnMsgOS"), nullptr})));
    f->show();
    f->dgTpl->setCurrentRow(2);
    f->memoTexto->setPlainText(QStringLiteral("Pronta a OS {os}, {Cliente}: R$ {TOTAL}"));
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.value(0), "Pronto / Modelo gravado!");
    EXPECT_EQ(Texto("select TEXTO from OS_MSG_TEMPLATE where EVENTO = 'CONCLUSAO'"), "Pronta a OS {os}, {Cliente}: R$ {TOTAL}");

    TfrmWhatsOS w(*dados, 3, {});
    w.show();
    EXPECT_EQ(w.memoMsg->toPlainText(), "Pronta a OS 3, MARIA: R$ 80,00");
    w.edtNumero->setText(QStringLiteral("1234"));
    EXPECT_FALSE(w.Enviar());
    EXPECT_EQ(dialogos.value(1), QString::fromUtf8("Falta preencher / Número inválido! Informe DDD + número (ex.: 48999998888)."));
    EXPECT_EQ(Texto("select count(*) from OS_EVENTO where TIPO = 'WHATSAPP'"), "0");
}
}  // namespace

// The contracts window opened from its menu item: a contract typed and saved,
// the model's refusals, the generation on request and leaving with changes.
#include "core/DadosDeTeste.h"
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "services/telas/FrmRecorrenciaOS.h"
#include "services/telas/RegistroServicos.h"
#include "ui/shell/RegistroShell.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

bool TestesPrecisamDeTela() { return true; }

namespace {
class TelaRecorrencia : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 4, 25), QTime(9, 0)));
        Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA', 'OFICINA')");
        Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO, NOME, TOTAL_GERAL) values (1, 1, 'A', 'MARIA', 1234.5)");
        Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO, NOME) values (2, 1, 'C', 'JOAO')");
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{resposta, {}};
        });
        RegistrarTelasServicos(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    std::unique_ptr<TfrmRecorrenciaOS> Abrir() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnRecorrenciaOS);
        EXPECT_NE(t, nullptr);
        std::unique_ptr<TfrmRecorrenciaOS> f(
            qobject_cast<TfrmRecorrenciaOS*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnRecorrenciaOS, nullptr})));
        f->show();
        return f;
    }
    void Digitar(QLineEdit* e, const QString& texto) {
        e->clear();
        QTest::keyClicks(e, texto);
    }
    TRegistroShell registro;
    QStringList dialogos;
    int resposta = 0;
};

TEST_F(TelaRecorrencia, ContratoDigitadoGravadoEGeradoPeloF6) {
    auto f = Abrir();
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 768);
    // Every button of the footer lies wholly inside the window.
    for (const char* nome : {"btnGerar"}) {
        const QWidget* b = f->findChild<QWidget*>(QLatin1String(nome));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(f->rect().contains(QRect(b->mapTo(f.get(), QPoint(0, 0)), b->size()))) << nome;
        EXPECT_FALSE(b->visibleRegion().isEmpty()) << nome;
        EXPECT_GE(b->mapTo(f.get(), QPoint(0, 0)).y(), f->edtObs->mapTo(f.get(), QPoint(0, 0)).y() + f->edtObs->height());
    }
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(f->edtPeriodicidade->text(), "30");
    EXPECT_EQ(f->edtProxima->text(), "25/05/2026");
    Digitar(f->edtDescricao, QStringLiteral("preventiva"));
    EXPECT_EQ(f->edtDescricao->text(), "PREVENTIVA");
    Digitar(f->edtModelo, QStringLiteral("2"));
    EXPECT_EQ(f->lblModeloInfo->text(), QString::fromUtf8("OS modelo está CANCELADA!"));
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / OS modelo 2 está CANCELADA - escolha outra."));
    EXPECT_EQ(Texto("select count(*) from OS_RECORRENCIA"), "0");
    Digitar(f->edtModelo, QStringLiteral("1"));
    EXPECT_EQ(f->lblModeloInfo->text(), QString::fromUtf8("Modelo: MARIA  ·  R$ 1.234,50"));
    Digitar(f->edtPeriodicidade, QStringLiteral("0"));
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.value(1), QString::fromUtf8("Atenção / Periodicidade mínima: 1 dia!"));
    Digitar(f->edtPeriodicidade, QStringLiteral("7"));
    Digitar(f->edtProxima, QStringLiteral("25/04/2026"));
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.value(2), QString::fromUtf8("Atenção / Contrato gravado!"));
    EXPECT_EQ(Texto("select DESCRICAO || '|' || FK_OS_MODELO || '|' || PERIODICIDADE_DIAS || '|' || PROXIMA_DATA || '|' || ATIVO "
                    "from OS_RECORRENCIA"),
              "PREVENTIVA|1|7|2026-04-25|S");
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogos.value(3), QString::fromUtf8("Recorrência / 1 OS gerada(s) pelos contratos vencidos.\r\nElas estão EM ABERTO "
                                                   "no browse de Ordens de Serviço."));
    EXPECT_EQ(Texto("select PROXIMA_DATA from OS_RECORRENCIA"), "02/05/2026");
    EXPECT_EQ(f->edtProxima->text(), "02/05/2026");
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogos.value(4), QString::fromUtf8("Recorrência / Nenhum contrato vencido para gerar."));
}

TEST_F(TelaRecorrencia, SairComAlteracoesPerguntaAntes) {
    auto f = Abrir();
    QTest::keyClick(f.get(), Qt::Key_F2);
    Digitar(f->edtDescricao, QStringLiteral("MENSAL"));
    resposta = 0;  // "Continuar aqui"
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Alterações não gravadas / Há alterações nesta tela que ainda não foram gravadas."));
    resposta = 1;  // "Sair sem gravar"
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Texto("select count(*) from OS_RECORRENCIA"), "0");
}
}  // namespace

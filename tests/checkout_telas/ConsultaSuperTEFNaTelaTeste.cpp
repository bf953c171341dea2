// The till's Ctrl+T on a company that takes cards through the card-payment
// service: the query window brings the period's payments from the simulated
// service into their payment lines, lists them and shows the service's detail
// of the current one; with the service down it says so once and lists what
// the lines hold.
#include "checkout/SuperTEF.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "core/data/ServicosDesktop.h"
#include "platform/base/Relogio.h"
#include "pos/ConsultasDoCaixa.h"
#include "pos/telas/FrmConsultaTransacoesSuperTEF.h"
#include "pos_telas/BaseTelaPDV.h"
#include "sim/supertef/SuperTEFSimulado.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {
class ConsultaSuperTEFNaTela : public TesteTelaPDV {
protected:
    void SetUp() override {
        TesteTelaPDV::SetUp();
        sim = std::make_unique<TSuperTEFSimulado>();
        Sql(sim->SqlDaEmpresa());
        DescartarDMSuperTEF();
        DMSuperTEF(*dados).DTUniSuperTEF.ArquivoCAs = sim->ArquivoCA();
        esperar = Desktop().Esperar;
        Desktop().Esperar = [](int ms) { Relogio::Avancar(ms); };
        Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        // A card payment the service approved; its line knows only the service's id.
        TClienteTEF cliente;
        DMSuperTEF(*dados).LoadClientTEF(cliente);
        id = DMSuperTEF(*dados).AddPagamento_RetornaID(7, 1, 1, 1, Decimal(2500, 2), QStringLiteral("V"), QStringLiteral("D"), true);
        ASSERT_GT(id, 0);
        sim->Decidir(id, 4);
        ASSERT_EQ(DMSuperTEF(*dados).GetPaymentStatus(id), 4);
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, TIPO, VALOR, CODIGOPAGAMENTO, FEZ_TEF, DT_TEF) values "
                           "(1, 90, 'C', 25, %1, 'S', '2026-12-18 10:20:00')")
                .arg(id));
        // The payment screens' registration, as the program's start-up does it.
        RegistrarTelasFechamento(registroFechamento);
    }
    void TearDown() override {
        DefinirConsultaSuperTEF({});
        Desktop().Esperar = esperar;
        Relogio::Soltar();
        DescartarDMSuperTEF();
        sim.reset();
        TesteTelaPDV::TearDown();
    }
    // Ctrl+T at the till; what the query window listed (NSU|brand) and its detail box.
    void Consultar() {
        linhas.clear();
        AoAparecer(QStringLiteral("frmConsultaTransacoesSuperTEF"), [this](QWidget* w) {
            auto* j = static_cast<TfrmConsultaTransacoesSuperTEF*>(w);
            const QStringList c = j->Modelo()->Campos();
            for (int i = 0; i < j->Modelo()->rowCount(); ++i)
                linhas << j->Modelo()->Valor(i, c.indexOf(QStringLiteral("NSU"))).toString() + QLatin1Char('|') +
                              j->Modelo()->Valor(i, c.indexOf(QStringLiteral("BANDEIRA"))).toString();
            detalhe = j->memoDetalhe->toPlainText();
            Sair(w);
        });
        Tecla(Qt::Key_T, Qt::ControlModifier);
    }
    TRegistroShell registroFechamento;
    std::unique_ptr<TSuperTEFSimulado> sim;
    std::function<void(int)> esperar;
    int id = 0;
    QStringList linhas;
    QString detalhe;
};
}

TEST_F(ConsultaSuperTEFNaTela, CtrlTSincronizaListaEDetalhaOPagamento) {
    Abrir();
    Consultar();
    EXPECT_EQ(linhas, QStringList{QStringLiteral("NSU%1|VISA").arg(id)}) << dialogos.join(" ; ").toStdString();
    EXPECT_EQ(Texto("select BANDEIRA || '|' || NSU from VENDAS_FPG where CODIGO = 1"), QStringLiteral("VISA|NSU%1").arg(id));
    EXPECT_TRUE(detalhe.contains(QStringLiteral("Detalhes sincronizados do SuperTEF"))) << detalhe.toStdString();
    EXPECT_TRUE(detalhe.contains(QStringLiteral("ID SuperTEF: %1").arg(id))) << detalhe.toStdString();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(" ; ").toStdString();
}

TEST_F(ConsultaSuperTEFNaTela, ServicoForaDoArAvisaUmaVezEListaOQueEstaGravado) {
    Sql("update VENDAS_FPG set BANDEIRA = 'MASTER', NSU = '777' where CODIGO = 1");
    sim.reset();
    Abrir();
    Consultar();
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_TRUE(dialogos.first().startsWith(QString::fromUtf8("Atenção / Nao foi possivel sincronizar com o SuperTEF agora.\n")))
        << dialogos.first().toStdString();
    EXPECT_EQ(linhas, QStringList{QStringLiteral("777|MASTER")});
    EXPECT_FALSE(detalhe.contains(QStringLiteral("Detalhes sincronizados")));
    EXPECT_TRUE(detalhe.contains(QStringLiteral("Resumo da transacao")));
}

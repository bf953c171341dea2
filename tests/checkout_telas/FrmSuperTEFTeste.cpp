// The SuperTEF payment window and the card charges of the close against the
// simulated service over HTTPS, with the clock driven by the waits: which
// terminal is used, what a time-out does, and that a card approved once is
// never charged twice, whatever was lost on the way.
#include "checkout/CobrancaCartoes.h"
#include "checkout/SuperTEF.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "checkout/telas/FrmSuperTEF.h"
#include "core/data/ServicosDesktop.h"
#include "platform/base/Relogio.h"
#include "registers/telas/TelaFinanceira.h"
#include "sim/supertef/SuperTEFSimulado.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <functional>

namespace {
class JanelaSuperTEF : public TelaFinanceira {
protected:
    void SetUp() override {
        TelaFinanceira::SetUp();
        sim = std::make_unique<TSuperTEFSimulado>();
        Sql(sim->SqlDaEmpresa());
        DescartarDMSuperTEF();
        DMSuperTEF(*dados).DTUniSuperTEF.ArquivoCAs = sim->ArquivoCA();
        esperar = Desktop().Esperar;
        Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        Desktop().Esperar = [this](int ms) {
            esperas += ms;
            Relogio::Avancar(ms);
        };
    }
    void TearDown() override {
        Desktop().Esperar = esperar;
        Relogio::Soltar();
        DefinirCartoesNoFechamento({});
        DefinirSuperTEFNoFechamento({});
        DescartarDMSuperTEF();
        sim.reset();
        TelaFinanceira::TearDown();
    }
    TTransacaoSuperTEF Transacao() {
        TTransacaoSuperTEF t;
        DMSuperTEF(*dados).LoadClientTEF(t.Cliente);
        t.LinhaCliente = QStringLiteral("MARIA - []");
        t.Valor = Decimal(2500, 2);
        t.Codigo = 2;
        t.Pedido = QStringLiteral("Venda Cod. [1]");
        t.Descricao = QStringLiteral("VENDA GERADA NO PDV-PDV");
        t.AoCriar = [this](int id) { criados << id; };
        return t;
    }
    int Executar(const TTransacaoSuperTEF& t, int& id, QString* desfecho = nullptr) {
        TfrmSuperTEF janela(DMSuperTEF(*dados));
        const int status = janela.ExecutarTransacao(t, id);
        if (desfecho) *desfecho = janela.rotMsgDesfecho->text();
        return status;
    }
    QStringList Log(const QString& evento) {
        QStringList r;
        for (const QString& l : LinhasDoLog(QStringLiteral("Fechamento")))
            if (l.contains(evento)) r << l;
        return r;
    }
    std::unique_ptr<TSuperTEFSimulado> sim;
    std::function<void(int)> esperar;
    qint64 esperas = 0;
    QList<int> criados;
};

TEST_F(JanelaSuperTEF, UmTerminalSoEUsadoSemPerguntarMesmoInativo) {
    sim->DefinirPOS({{9, QStringLiteral("UNICO"), 0}});
    int id = 0;
    QString desfecho;
    EXPECT_EQ(Executar(Transacao(), id, &desfecho), 4);
    EXPECT_EQ(desfecho, QStringLiteral("PAGAMENTO APROVADO"));
    ASSERT_EQ(sim->Pagamentos().size(), 1);
    EXPECT_EQ(sim->Pagamentos()[0].pedido.value(QStringLiteral("pos_id")).toInt(), 9);
    EXPECT_EQ(criados, QList<int>{id});
}

TEST_F(JanelaSuperTEF, SemTerminalTerminaSemPedirNada) {
    sim->DefinirPOS({});
    const TTransacaoSuperTEF t = Transacao();
    const int antes = static_cast<int>(sim->Pedidos().size());
    int id = 0;
    QString desfecho;
    EXPECT_EQ(Executar(t, id, &desfecho), 5);
    EXPECT_EQ(desfecho, QString::fromUtf8("NENHUM POS DISPONÍVEL"));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(sim->Pedidos().size(), antes);
}

// Past the ceiling the payment is cancelled at the service and ends as not
// paid, also when the service refuses the cancel; its id stays known.
TEST_F(JanelaSuperTEF, TempoEsgotadoCancelaNoServicoMesmoRecusado) {
    for (const bool recusar : {false, true}) {
        sim->RoteirizarPagamento({1});
        sim->RecusarCancelamentos(recusar);
        int id = 0;
        QString desfecho;
        EXPECT_EQ(Executar(Transacao(), id, &desfecho), 5);
        EXPECT_EQ(desfecho, QStringLiteral("TEMPO ESGOTADO"));
        EXPECT_GT(id, 0);
        EXPECT_EQ(criados.last(), id);
    }
    EXPECT_EQ(sim->Contar("PUT", QStringLiteral("/api/pagamentos/cancelar/")), 2);
    const QStringList l = Log(QStringLiteral("SuperTEF tempo esgotado"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].contains(QStringLiteral("cancelamento no servidor: aceito")));
    EXPECT_TRUE(l[1].contains(QStringLiteral("cancelamento no servidor: recusado")));
}

TEST_F(JanelaSuperTEF, VariosTerminaisOOperadorEscolhe) {
    sim->DefinirPOS({{7, QStringLiteral("BALCAO"), 1}, {8, QStringLiteral("ENTREGA"), 0}});
    bool viu = false;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = qobject_cast<TfrmSelecaoPOS*>(w); j && j->isVisible() && !viu) {
                viu = true;
                vigia.stop();
                EXPECT_EQ(j->lvPOS->count(), 2);
                EXPECT_FALSE(j->lvPOS->item(0)->icon().isNull());
                EXPECT_TRUE(j->lvPOS->item(1)->icon().isNull()) << "terminal inativo sem figura";
                EXPECT_EQ(j->lvPOS->currentRow(), -1) << "nenhum terminal escolhido ao abrir";
                j->Confirmar();  // nothing chosen: warned, stays open
                EXPECT_TRUE(j->isVisible());
                j->lvPOS->setCurrentRow(1);
                j->Confirmar();
            }
    });
    vigia.start();
    int id = 0;
    EXPECT_EQ(Executar(Transacao(), id), 4);
    EXPECT_TRUE(viu);
    EXPECT_TRUE(dialogos.contains(QStringLiteral("Falta preencher / Por favor, selecione um terminal (POS).")));
    EXPECT_EQ(sim->Pagamentos().value(0).pedido.value(QStringLiteral("pos_id")).toInt(), 8);
}

class CartoesNoSuperTEF : public JanelaSuperTEF {
protected:
    void SetUp() override {
        JanelaSuperTEF::SetUp();
        InstalarSuperTEFNoFechamento();
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO, USA_SUPERTEF, PARCELAS, TIPO_FINANCIAMENTOTEF) "
            "values (42, 'DEBITO POS', 'E', 'S', 'S', 1, 1)");
        Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, SUBTOTAL, TOTAL, NOME, TELA) values (80, 1, 'X', 100, 100, "
            "'MARIA', 'PDV')");
    }
    void Linha(int codigo, const char* valor) {
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, FEZ_TEF) values (%1, 80, 42, "
                           "'E', %2, 'N')")
                .arg(codigo)
                .arg(QLatin1String(valor)));
    }
    bool Concluir() { return TCobrancaCartoes().ProcessarTEF(*dados, 80, [] { return true; }); }
    QString Linhas() {
        return Valor("select list(CODIGO || ':' || coalesce(FEZ_TEF, 'N') || ':' || coalesce(CODIGOPAGAMENTO, 0), ' ') from "
                     "(select * from VENDAS_FPG where VENDAS_MASTER = 80 order by CODIGO)")
            .toString();
    }
};

TEST_F(CartoesNoSuperTEF, SegundoCartaoRecusadoSoEleECobradoDeNovo) {
    Linha(1, "40");
    Linha(2, "60");
    sim->RoteirizarPagamento({1, 4});
    sim->RoteirizarPagamento({5});
    EXPECT_FALSE(Concluir());
    const QList<TSuperTEFSimulado::TPagamentoSimulado> p = sim->Pagamentos();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(Linhas(), QStringLiteral("1:S:%1 2:N:%2").arg(p[0].id).arg(p[1].id));
    EXPECT_TRUE(Concluir());
    ASSERT_EQ(sim->Pagamentos().size(), 3);
    EXPECT_EQ(sim->Pagamentos()[2].pedido.value(QStringLiteral("amount")).toDouble(), 60.0);
    EXPECT_EQ(Linhas(), QStringLiteral("1:S:%1 2:S:%2").arg(p[0].id).arg(sim->Pagamentos()[2].id));
}

// Approved at the service, but the reading that saves it failed: the line
// keeps the payment's id, and the next conclusion saves that payment
// instead of charging the card again.
TEST_F(CartoesNoSuperTEF, AprovadoSemSalvarNaoECobradoDeNovo) {
    Linha(1, "100");
    sim->RoteirizarPagamento({1, 4});
    sim->FalharConsulta(3);  // the two polls answer; the saving's reading fails
    EXPECT_FALSE(Concluir());
    ASSERT_EQ(sim->Pagamentos().size(), 1);
    const int id = sim->Pagamentos()[0].id;
    EXPECT_TRUE(dialogos.contains(QString::fromUtf8("Falha / ATENÇÃO: O pagamento foi APROVADO, mas ocorreu um erro ao salvar os "
                                                    "dados na venda local. Anote o ID do pagamento: %1").arg(id)));
    EXPECT_EQ(Linhas(), QStringLiteral("1:N:%1").arg(id));
    EXPECT_TRUE(Concluir());
    EXPECT_EQ(sim->Pagamentos().size(), 1) << "o simulador viu um so pagamento";
    EXPECT_EQ(Linhas(), QStringLiteral("1:S:%1").arg(id));
}

// Out of time with the cancel refused: the customer paid at the last moment.
// The next conclusion asks the service and takes that payment.
TEST_F(CartoesNoSuperTEF, TempoEsgotadoComCancelamentoRecusadoEAcertadoDepois) {
    Linha(1, "100");
    sim->RoteirizarPagamento({1});
    sim->RecusarCancelamentos(true);
    EXPECT_FALSE(Concluir());
    ASSERT_EQ(sim->Pagamentos().size(), 1);
    const int id = sim->Pagamentos()[0].id;
    EXPECT_EQ(Linhas(), QStringLiteral("1:N:%1").arg(id));
    sim->Decidir(id, 4);
    EXPECT_TRUE(Concluir());
    EXPECT_EQ(sim->Pagamentos().size(), 1) << "nada cobrado de novo";
    EXPECT_EQ(Linhas(), QStringLiteral("1:S:%1").arg(id));
}
// The service created the payment but its answer was lost: the line only
// knows a payment may exist. The next conclusion finds it by the sale's order
// reference and takes it, paid at the terminal meanwhile.
TEST_F(CartoesNoSuperTEF, RespostaDaCriacaoPerdidaEAcertadaPeloPedido) {
    Linha(1, "100");
    sim->PerderProximaCriacao();
    EXPECT_FALSE(Concluir());
    ASSERT_EQ(sim->Pagamentos().size(), 1);
    const int id = sim->Pagamentos()[0].id;
    EXPECT_EQ(Linhas(), QStringLiteral("1:N:-1"));
    sim->Decidir(id, 4);
    EXPECT_TRUE(Concluir());
    EXPECT_EQ(sim->Pagamentos().size(), 1) << "nada cobrado de novo";
    EXPECT_EQ(Linhas(), QStringLiteral("1:S:%1").arg(id));
    // With nothing of the sale at the service, the line is charged anew.
    Linha(2, "50");
    sim->PerderProximaCriacao();
    EXPECT_FALSE(Concluir());
    sim->Decidir(sim->Pagamentos().last().id, 5);
    EXPECT_TRUE(Concluir());
    EXPECT_EQ(sim->Pagamentos().size(), 3);
}
}  // namespace

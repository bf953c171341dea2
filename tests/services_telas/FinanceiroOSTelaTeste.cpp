// The order editor's "Financeiro" page: the payments and the receivable
// parcels of the order, and a payment refunded from its action cell or the
// "Estornar" button — with the card and PIX notes, and the refusals that
// write nothing (already reversed, reversed meanwhile on another computer,
// no supervisor, "Não", an order only viewed).
#include "access/FrmSupervisor.h"
#include "core/dialogs/Dialogo.h"
#include "services/OSDeTeste.h"
#include "services/telas/FrmCadOS.h"
#include "ui/grid/Grade.h"
#include "ui/kit/Botao.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {
class TelaFinanceiroOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        Sql(QStringLiteral("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D') matching "
                           "(CODIGO)"));
        Sql(QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (7, 'CAIXA 01', 40, 1, 'A')"));
        dados->idCaixa = 7;
        dados->Lote = 40;
        dados->eSupervisor = true;
        OS(1, "A");
        Sql(QStringLiteral("update OS_MASTER set TOTAL_GERAL = 100 where CODIGO = 1"));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            const qsizetype i = p.botoes.indexOf(resposta);
            return TRespostaDialogo{i >= 0 ? int(i) : 0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    int Pagar(const char* valor, const QString& obs) {
        QString msg;
        int pagamento = 0;
        EXPECT_TRUE(TOSController::ReceberOS(*dados, 1, D(valor), 1, obs, 0, msg, &pagamento)) << msg.toStdString();
        return pagamento;
    }
    std::unique_ptr<TfrmCadOS> Abrir(TModoCadOS modo = TModoCadOS::Alteracao) {
        auto f = std::make_unique<TfrmCadOS>(*dados, 1, modo);
        f->show();
        EXPECT_EQ(f->PageControl1->tabText(f->PageControl1->currentIndex()), "Financeiro");
        return f;
    }
    // A click on the payment's action cell, and what it queued.
    static void ClicarNaAcao(TfrmCadOS& f, int linha) {
        const QRect r = f.dgPagtos->visualRect(f.dgPagtos->model()->index(linha, 0));
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(f.dgPagtos->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    static QString Celula(TGradeBS* g, int linha, int coluna) { return g->model()->index(linha, coluna).data().toString(); }
    QString Saidas() { return Texto(QStringLiteral("select count(*) || ';' || coalesce(sum(SAIDA), 0) from CAIXA where SAIDA > 0")); }
    QString Situacoes() { return Texto(QStringLiteral("select list(SITUACAO, '') from (select SITUACAO from OS_PAGAMENTO order by CODIGO)")); }
    QStringList dialogos;
    QString resposta = QStringLiteral("Sim");
};

TEST_F(TelaFinanceiroOS, CadaPagamentoEstornadoPelaCelulaDeAcaoComSeuAviso) {
    struct Caso {
        const char* observacao;
        const char* aviso;  // the note after the refund (empty: none)
    } casos[] = {
        {"DINHEIRO NO BALCAO", ""},
        {"TEF POS #4411 (DEBITO)",
         "Estorno TEF / O estorno foi registrado no SISTEMA. O cancelamento na ADQUIRENTE não é automático: se for devolver ao "
         "cliente, cancele também no portal da adquirente ou na maquininha."},
        {"PIX E00000000202612291200abc",
         "Estorno PIX / O estorno foi registrado no SISTEMA. Para DEVOLVER o valor ao cliente use Financeiro > PIX - Conciliação e "
         "Devolução."},
    };
    for (const Caso& c : casos) Pagar("30", QString::fromUtf8(c.observacao));
    Sql(QStringLiteral("update OS_PAGAMENTO set TIPO = 'R' where CODIGO = (select max(CODIGO) from OS_PAGAMENTO)"));
    auto f = Abrir();
    ASSERT_EQ(f->dgPagtos->model()->rowCount(), 3);
    EXPECT_EQ(Celula(f->dgPagtos, 0, 2), "SINAL");
    EXPECT_EQ(Celula(f->dgPagtos, 0, 3), "DINHEIRO");
    EXPECT_EQ(Celula(f->dgPagtos, 0, 4), "R$ 30,00");
    EXPECT_EQ(Celula(f->dgPagtos, 0, 6), "ATIVO");
    EXPECT_EQ(Celula(f->dgPagtos, 2, 2), "RECEBIMENTO");
    EXPECT_TRUE(f->lblFinanceiro->text().contains(QStringLiteral("Pendente: R$ 10,00"))) << f->lblFinanceiro->text().toStdString();
    for (int i = 0; i < 3; ++i) {
        dialogos.clear();
        ClicarNaAcao(*f, i);
        QStringList esperado{QString::fromUtf8("Confirmação / Estornar o pagamento de R$ 30,00 (saída de estorno no caixa)?"),
                             QString::fromUtf8("Atenção / Pagamento estornado.")};
        if (*casos[i].aviso) esperado << QString::fromUtf8(casos[i].aviso);
        EXPECT_EQ(dialogos, esperado) << casos[i].observacao;
        EXPECT_EQ(Celula(f->dgPagtos, i, 6), "ESTORNADO");
    }
    EXPECT_EQ(Situacoes(), "EEE");
    EXPECT_EQ(Saidas(), "3;90.00");
    EXPECT_TRUE(f->lblFinanceiro->text().contains(QStringLiteral("Pendente: R$ 100,00"))) << f->lblFinanceiro->text().toStdString();
}

TEST_F(TelaFinanceiroOS, EstornoRecusadoNaoGravaNada) {
    const int pagamento = Pagar("40", QStringLiteral("obs"));
    struct Caso {
        const char* nome;
        std::function<void(TfrmCadOS&)> antes;
        QStringList dialogos;
    } casos[] = {
        {"sem supervisor: a janela do supervisor fechada", [this](TfrmCadOS&) { dados->eSupervisor = false; }, {}},
        {"respondido Não", [this](TfrmCadOS&) { resposta = QString::fromUtf8("Não"); },
         {QString::fromUtf8("Confirmação / Estornar o pagamento de R$ 40,00 (saída de estorno no caixa)?")}},
        // The list still shows it active; the write finds it reversed.
        {"estornado em outro computador depois da lista lida",
         [&](TfrmCadOS&) {
             QString msg;
             ASSERT_TRUE(TOSController::EstornarPagamentoOS(*dados, pagamento, msg)) << msg.toStdString();
         },
         {QString::fromUtf8("Confirmação / Estornar o pagamento de R$ 40,00 (saída de estorno no caixa)?"),
          QString::fromUtf8("Atenção / Este pagamento ja esta estornado.")}},
        // Now listed as reversed: refused before any question.
        {"ja listado como estornado", [](TfrmCadOS&) {}, {QString::fromUtf8("Atenção / Este pagamento ja esta estornado.")}},
    };
    auto f = Abrir();
    bool pediuSupervisor = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* s = qobject_cast<TFrmSupervisor*>(QApplication::activeModalWidget())) {
            pediuSupervisor = true;
            s->reject();
        }
    });
    vigia.start(20);
    QString saidas = Saidas();
    for (const Caso& c : casos) {
        dados->eSupervisor = true;
        resposta = QStringLiteral("Sim");
        dialogos.clear();
        c.antes(*f);
        saidas = Saidas();
        f->dgPagtos->setCurrentIndex(f->dgPagtos->model()->index(0, 1));
        ASSERT_TRUE(f->btnEstornarPagto->isVisible() && f->btnEstornarPagto->isEnabled()) << f->btnEstornarPagto->width();
        QTest::mouseClick(f->btnEstornarPagto, Qt::LeftButton);
        EXPECT_EQ(dialogos, c.dialogos) << c.nome;
        EXPECT_EQ(Saidas(), saidas) << c.nome;
    }
    vigia.stop();
    EXPECT_TRUE(pediuSupervisor);
    // The other computer's refund is the only outflow.
    EXPECT_EQ(Saidas(), "1;40.00");
    EXPECT_EQ(Celula(f->dgPagtos, 0, 6), "ESTORNADO");
}

// The refund's event shows on the open editor's timeline at once, without
// reopening the order.
TEST_F(TelaFinanceiroOS, EstornoApareceNaLinhaDoTempoAberta) {
    Pagar("30", QStringLiteral("obs"));
    auto f = Abrir();
    TGradeBS* eventos = f->Execucao()->dgEventos;
    const int antes = eventos->model()->rowCount();
    f->dgPagtos->setCurrentIndex(f->dgPagtos->model()->index(0, 1));
    QTest::mouseClick(f->btnEstornarPagto, Qt::LeftButton);
    ASSERT_EQ(Situacoes(), "E");
    ASSERT_EQ(eventos->model()->rowCount(), antes + 1);
    EXPECT_EQ(QStringList({Celula(eventos, 0, 1), Celula(eventos, 0, 2)}),
              QStringList({"FINANCEIRO", "Pagamento estornado: R$ 30,00"}));
}

TEST_F(TelaFinanceiroOS, OrdemSoVistaNaoEstorna) {
    Pagar("40", QStringLiteral("obs"));
    auto f = Abrir(TModoCadOS::Visualizacao);
    ASSERT_EQ(f->dgPagtos->model()->rowCount(), 1);
    EXPECT_FALSE(f->btnEstornarPagto->isEnabled());
    ClicarNaAcao(*f, 0);
    f->dgPagtos->setCurrentIndex(f->dgPagtos->model()->index(0, 1));
    f->EstornarPagamento();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join('\n').toStdString();
    EXPECT_EQ(Situacoes(), "A");
    EXPECT_EQ(Saidas(), "0;0.00");
}

TEST_F(TelaFinanceiroOS, ParcelasDoContasAReceberComSuaSituacao) {
    QString msg;
    ASSERT_TRUE(TOSController::GerarParcelasOS(*dados, 1, 3, QDate(2027, 1, 10), 30, msg)) << msg.toStdString();
    Sql(QStringLiteral("update CRECEBER set SITUACAO = 'B', VRECEBIDO = VALOR where DOC = 'OS1/01'"));
    Sql(QStringLiteral("update CRECEBER set SITUACAO = 'C' where DOC = 'OS1/03'"));
    auto f = Abrir();
    ASSERT_EQ(f->dgParcelas->model()->rowCount(), 3);
    QStringList linhas;
    for (int i = 0; i < 3; ++i)
        linhas << QStringList{Celula(f->dgParcelas, i, 0), Celula(f->dgParcelas, i, 1), Celula(f->dgParcelas, i, 2),
                              Celula(f->dgParcelas, i, 3)}
                      .join(';');
    EXPECT_EQ(linhas.join(" / "), "OS1/01;10/01/2027;R$ 33,33;BAIXADA / OS1/02;09/02/2027;R$ 33,33;EM ABERTO / "
                                  "OS1/03;11/03/2027;R$ 33,34;CANCELADA");
    EXPECT_EQ(f->dgPagtos->model()->rowCount(), 0);
}
}  // namespace

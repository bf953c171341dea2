// An order's money taken on a POS terminal of the card service simulated on
// loopback over HTTPS, through the "Receber da OS" window: an approved card
// is recorded once with its reference, a refused one writes nothing, and a
// charge approved while the program was gone is recorded on the next
// receipt, once.
#include "catalog/telas/QuandoAbrir.h"
#include "checkout/SuperTEF.h"
#include "checkout/telas/FrmAguardarGeracaoPix.h"
#include "checkout/telas/FrmSuperTEF.h"
#include "core/DadosDeTeste.h"
#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "services/OSController.h"
#include "services/os/CartaoOS.h"
#include "services/os/ReceberOSFormas.h"
#include "services/telas/FrmReceberOS.h"
#include "sim/supertef/SuperTEFSimulado.h"
#include "ui/kit/Botao.h"

#include <QLabel>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {
class CartaoReceberOS : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        sim = std::make_unique<TSuperTEFSimulado>();
        sim->DefinirPOS({{9, QStringLiteral("BALCAO"), 1}});
        Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA', 'OFICINA')");
        Sql(sim->SqlDaEmpresa());
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql("delete from FORMA_PAGAMENTO");
        // By description: DEBITO POS 0, DINHEIRO 1, PINPAD 2, PIX 3.
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, USA_SUPERTEF, TIPO_FINANCIAMENTOTEF) values (4, 'DEBITO "
            "POS', 'E', 'S', 1)");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, USA_TEF) values (3, 'PINPAD', 'C', 'S')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (5, 'PIX', 'I')");
        Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME, TOTAL_GERAL) values (1, 1, 1, "
            "'F', 50, 'MARIA', 80)");
        Sql("insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (7, 'CAIXA 01', 40, 1, 'A')");
        DescartarDMSuperTEF();
        DMSuperTEF(*dados).DTUniSuperTEF.ArquivoCAs = sim->ArquivoCA();
        InstalarSuperTEFNoFechamento();
        esperar = Desktop().Esperar;
        Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        Desktop().Esperar = [this](int ms) {
            Relogio::Avancar(ms);
            if (aoEsperar) std::exchange(aoEsperar, {})();
        };
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{1, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        Desktop().Esperar = esperar;
        Relogio::Soltar();
        DefinirSuperTEFNoFechamento({});
        DescartarDMSuperTEF();
        sim.reset();
        TesteComDados::TearDown();
    }
    int Contar(const QString& tabela) { return Valor(QStringLiteral("select count(*) from ") + tabela).toInt(); }
    // A payment the terminal approved for the order, as a run that died right
    // after the approval leaves it: the charge kept, nothing recorded.
    int AprovadoSemRegistro(int os, bool idGuardado) {
        sim->RoteirizarPagamento({4});
        DMSuperTEF(*dados).LoadClientTEF(DMSuperTEF(*dados).ClienteTEF);
        const int id = DMSuperTEF(*dados).AddPagamento_RetornaID(9, 1, 1, 1, Decimal(8000, 2), PedidoDaOSNoCartao(os),
                                                                 QStringLiteral("RECEBIMENTO OS QUINTAVERA"), false);
        Sql(QStringLiteral("insert into OS_COBRANCA_PENDENTE (CODIGO, FK_OS, FK_FORMA, VALOR, ID_PAGAMENTO, FK_USUARIO, "
                           "FK_EMPRESA) values (%1, %1, 4, 80, %2, 1, 1)")
                .arg(os)
                .arg(idGuardado ? QString::number(id) : QStringLiteral("null")));
        return id;
    }

    std::unique_ptr<TSuperTEFSimulado> sim;
    std::function<void(int)> esperar;
    std::function<void()> aoEsperar;
    QStringList dialogos;
};

TEST_F(CartaoReceberOS, AprovadoGravaUmaVezRecusadoNadaGrava) {
    struct TCaso {
        int linha;
        std::deque<int> roteiro;
        int pagamentos, pedidosAoServico;
        QString aviso;
    } casos[] = {
        {0, {1, 4}, 1, 1, QString::fromUtf8("Atenção / Recebimento registrado no caixa.")},
        {0, {1, 5}, 0, 1, QString::fromUtf8("TEF POS / Pagamento CANCELADO na maquininha. As formas já registradas permanecem; "
                                            "ajuste e confirme o restante.")},
        {2, {}, 0, 0, QString::fromUtf8("TEF / Esta forma está marcada para TEF de PINPAD, que ainda não foi liberado no "
                                        "recebimento da OS (será habilitado após validação com o equipamento).\r\nUse uma "
                                        "forma POS (SuperTEF) ou registre por outra forma.")},
    };
    for (const TCaso& k : casos) {
        SCOPED_TRACE(k.aviso.toStdString());
        Sql("delete from OS_PAGAMENTO");
        Sql("delete from CAIXA");
        dialogos.clear();
        const int antes = int(sim->Pagamentos().size());
        if (!k.roteiro.empty()) sim->RoteirizarPagamento(k.roteiro);
        TfrmReceberOS f(*dados, 1);
        f.DefinirValor(k.linha, QStringLiteral("80"));
        f.Confirmar();
        ASSERT_FALSE(dialogos.isEmpty());
        EXPECT_EQ(dialogos.last(), k.aviso);
        EXPECT_EQ(int(sim->Pagamentos().size()) - antes, k.pedidosAoServico);
        EXPECT_EQ(Contar("OS_PAGAMENTO"), k.pagamentos);
        EXPECT_EQ(Contar("CAIXA where FK_OS = 1"), k.pagamentos);
        EXPECT_EQ(Contar("OS_COBRANCA_PENDENTE"), 0);
        EXPECT_EQ(f.Fez(), k.pagamentos == 1);
        if (k.pagamentos == 1) {
            const int id = sim->Pagamentos().last().id;
            EXPECT_TRUE(Texto("select OBSERVACAO from OS_PAGAMENTO").startsWith(QStringLiteral("TEF POS #%1").arg(id)));
            EXPECT_EQ(Texto("select VALOR || ';' || FK_FORMA from OS_PAGAMENTO"), "80.00;4");
        }
    }
}

// The shop's static PIX code: the cashier's confirmation records the row
// with its reference; "não recebido" records nothing and says so.
TEST_F(CartaoReceberOS, PixEstaticoSoGravaConfirmado) {
    Sql("update EMPRESA set API_PIX_BANCO = 5, CHAVE_PIX = '11222333000181', CIDADE = 'BELEM', CEP = '66010000' where CODIGO = 1");
    for (const bool recebido : {false, true}) {
        SCOPED_TRACE(recebido);
        dialogos.clear();
        bool abriu = false;
        QString valor;
        QuandoAbrir<TfrmAguardarGeracaoPix>(
            [&](TfrmAguardarGeracaoPix* j) {
                valor = j->lblValor->text();
                if (recebido) j->btnRecebido->Click();
                else QTest::keyClick(j, Qt::Key_Escape);
            },
            &abriu);
        TfrmReceberOS f(*dados, 1);
        f.DefinirValor(3, QStringLiteral("30"));
        f.Confirmar();
        EXPECT_TRUE(abriu);
        EXPECT_EQ(valor, "R$ 30,00");
        EXPECT_EQ(f.Fez(), recebido);
        ASSERT_FALSE(dialogos.isEmpty());
        EXPECT_EQ(dialogos.last(), recebido ? QString::fromUtf8("Atenção / Recebimento registrado no caixa.")
                                            : QString::fromUtf8("PIX / Pagamento PIX não confirmado. As formas já registradas "
                                                                "permanecem; ajuste e confirme o restante."));
        EXPECT_EQ(Texto("select list(VALOR || ';' || FK_FORMA || ';' || OBSERVACAO) from OS_PAGAMENTO"),
                  recebido ? "30.00;5;PIX ESTATICO" : "");
    }
}

// Whether the run that died kept the payment's id or only the charge, the
// next receipt of the order finds the approval and records it once.
TEST_F(CartaoReceberOS, AprovadoQuandoOProgramaCaiuERegistradoUmaVez) {
    for (const bool idGuardado : {true, false}) {
        SCOPED_TRACE(idGuardado);
        const int os = idGuardado ? 1 : 2;
        if (os == 2)
            Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, FK_CLIENTE, NOME, TOTAL_GERAL) values (2, 1, 1, "
                "'F', 50, 'MARIA', 80)");
        const int id = AprovadoSemRegistro(os, idGuardado);
        dialogos.clear();
        {
            TfrmReceberOS f(*dados, os);
            f.RetomarCobrancasPendentes();
            EXPECT_TRUE(f.Fez());
            EXPECT_EQ(f.lblPendente->text(), "Pendente: R$ 0,00");
        }
        EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("TEF POS / Cartão aprovado antes (TEF POS #%1) registrado agora na "
                                                          "OS: R$ 80,00.")
                                            .arg(id)});
        EXPECT_TRUE(RetomarCartoesPendentesOS(*dados, os).isEmpty());
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from OS_PAGAMENTO where FK_OS = %1").arg(os)).toInt(), 1);
        EXPECT_EQ(Contar("OS_COBRANCA_PENDENTE"), 0);
        EXPECT_TRUE(Texto(QStringLiteral("select OBSERVACAO from OS_PAGAMENTO where FK_OS = %1").arg(os))
                        .startsWith(QStringLiteral("TEF POS #%1").arg(id)));
    }
}

// Two cards of the same value for one order: the first approved while the
// program died before it learnt the payment's id, the second recorded
// afterwards. The order reference finds the first one, never the card
// already recorded (the service lists the newest first).
TEST_F(CartaoReceberOS, IdPerdidoNaoPegaOCartaoJaRegistrado) {
    Sql("update OS_MASTER set TOTAL_GERAL = 160 where CODIGO = 1");
    DMSuperTEF(*dados).LoadClientTEF(DMSuperTEF(*dados).ClienteTEF);
    QList<int> ids;
    for (int i = 0; i < 2; ++i) {
        sim->RoteirizarPagamento({4});
        ids << DMSuperTEF(*dados).AddPagamento_RetornaID(9, 1, 1, 1, Decimal(8000, 2), PedidoDaOSNoCartao(1),
                                                         QStringLiteral("RECEBIMENTO OS QUINTAVERA"), false);
    }
    QString msg;
    ConferirCaixaAbertoOS(*dados);
    ASSERT_TRUE(TOSController::ReceberOS(*dados, 1, Decimal(8000, 2), 4, QStringLiteral("TEF POS #%1 NSU 1").arg(ids[1]), 0, msg))
        << msg.toStdString();
    Sql("insert into OS_COBRANCA_PENDENTE (CODIGO, FK_OS, FK_FORMA, VALOR, FK_USUARIO, FK_EMPRESA) values (5, 1, 4, 80, 1, 1)");
    EXPECT_EQ(RetomarCartoesPendentesOS(*dados, 1),
              QStringList{QString::fromUtf8("Cartão aprovado antes (TEF POS #%1) registrado agora na OS: R$ 80,00.").arg(ids[0])});
    EXPECT_EQ(Valor("select count(*) || '|' || sum(VALOR) from OS_PAGAMENTO where FK_OS = 1"), "2|160.00");
    EXPECT_EQ(Contar("OS_COBRANCA_PENDENTE"), 0);
}

// Another computer took the money while the card was at the terminal: the
// approval is not recorded over the balance, its charge stays kept with its
// reference, and it is told again at the next receipt, not lost.
TEST_F(CartaoReceberOS, AprovadoSemSaldoFicaGuardado) {
    sim->RoteirizarPagamento({1, 4});
    aoEsperar = [this] {
        Sql("insert into OS_PAGAMENTO (CODIGO, FK_OS, TIPO, FK_FORMA, VALOR, FK_USUARIO, SITUACAO) values (90, 1, 'R', 1, 80, 2, "
            "'A')");
    };
    TCartaoOS c;
    c.OS = 1;
    c.Forma = 4;
    c.Valor = Decimal(8000, 2);
    c.Tipo = QStringLiteral("E");
    c.Pagador = QStringLiteral("MARIA");
    QString msg;
    EXPECT_FALSE(ReceberOSNoCartao(*dados, c, msg));
    const int id = sim->Pagamentos().last().id;
    EXPECT_TRUE(msg.startsWith(QString::fromUtf8("Pagamento APROVADO na maquininha (TEF POS #%1), mas não registrado na OS: "
                                                 "Valor maior que o saldo pendente da OS (")
                                   .arg(id)))
        << msg.toStdString();
    EXPECT_EQ(Contar("OS_PAGAMENTO"), 1);
    EXPECT_EQ(Valor("select ID_PAGAMENTO from OS_COBRANCA_PENDENTE").toInt(), id);
    const QStringList depois = RetomarCartoesPendentesOS(*dados, 1);
    ASSERT_EQ(depois.size(), 1);
    EXPECT_TRUE(depois[0].startsWith(QString::fromUtf8("Cartão APROVADO (TEF POS #%1) de R$ 80,00 ainda não registrado").arg(id)));
    EXPECT_EQ(Contar("OS_COBRANCA_PENDENTE"), 1);
}
}  // namespace

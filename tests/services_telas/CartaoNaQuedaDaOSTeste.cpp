// The computer taking an order's money on a card terminal is killed right
// after the terminal approved the card, on a shop database served on
// loopback, against the card service simulated on loopback: the next receipt
// of the order, on another computer, records that card once.
#include "checkout/SuperTEF.h"
#include "checkout/telas/FrmSuperTEF.h"
#include "core/data/ServicosDesktop.h"
#include "platform/base/Relogio.h"
#include "services/os/CartaoOS.h"
#include "sim/supertef/SuperTEFSimulado.h"
#include "support/OutroComputador.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
const char* const kLoja[] = {
    "insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA', 'OFICINA')",
    "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, USA_SUPERTEF, TIPO_FINANCIAMENTOTEF) values (4, 'DEBITO "
    "POS', 'E', 'S', 1) matching (CODIGO)",
    "insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (7, 'CAIXA 01', 40, 1, 'A')",
    "insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (8, 'CAIXA 02', 41, 2, 'A')",
    "insert into OS_MASTER (CODIGO, FK_EMPRESA, FK_OS_TIPO, SITUACAO, NOME, TOTAL_GERAL) values (1, 1, 1, 'F', 'MARIA', 80)",
};

// The card service's terminal window as start-up installs it, except that
// an approved card stops the program there: the power goes before anything
// else is written.
class TSuperTEFQueCai : public ISuperTEFNoFechamento {
public:
    QString MotivoFalhaConfig(TDados& d) override { return DMSuperTEF(d).MotivoFalhaConfig(); }
    TClienteTEF LoadClientTEF(TDados& d) override {
        TClienteTEF c;
        DMSuperTEF(d).LoadClientTEF(c);
        return c;
    }
    int ExecutarTransacao(TDados& d, const TTransacaoSuperTEF& t, int& id) override {
        TfrmSuperTEF janela(DMSuperTEF(d));
        const int status = janela.ExecutarTransacao(t, id);
        if (status == StatusSuperTEF::Pago) {
            std::printf("APROVADO %d\n", id);
            std::fflush(stdout);
            for (;;) QThread::sleep(60);
        }
        return status;
    }
    bool SalvarDadosTEF(TDados&, int, int, int) override { return false; }
    int ConsultarStatus(TDados& d, int id) override { return DMSuperTEF(d).GetPaymentStatus(id); }
    bool CancelarPagamentoSolicitado(TDados& d, int id) override { return DMSuperTEF(d).CancelarPagamentoSolicitado(id); }
    int PagamentoDoPedido(TDados& d, const QString& pedido, const Decimal& valor, int& status, const QSet<int>& jaUsados) override {
        return DMSuperTEF(d).PagamentoDoPedido(pedido, valor, status, jaUsados);
    }
};

void SemEsperaReal() {
    Relogio::Congelar(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    Desktop().Esperar = [](int ms) { Relogio::Avancar(ms); };
}

FILHO_DE_TESTE(CaixaDaOSCaiNoCartao) {
    TDados d;
    ConectarOutroComputador(d);
    d.idCaixa = 8;
    d.Lote = 41;
    SemEsperaReal();
    DMSuperTEF(d).DTUniSuperTEF.ArquivoCAs = qEnvironmentVariable("ARERAV_SUPERTEF_CA");
    DefinirSuperTEFNoFechamento(std::make_shared<TSuperTEFQueCai>());
    TCartaoOS c;
    c.OS = 1;
    c.Forma = 4;
    c.Valor = Decimal(8000, 2);
    c.Tipo = QStringLiteral("E");
    c.Pagador = QStringLiteral("MARIA");
    QString msg;
    ImprimirResultado(ReceberOSNoCartao(d, c, msg) ? QStringLiteral("GRAVADO") : msg);
    return 0;
}

TEST(CartaoNaQuedaDaOS, AprovadoNaQuedaEGravadoUmaVezNoProximoRecebimento) {
    TSuperTEFSimulado sim;
    sim.DefinirPOS({{9, QStringLiteral("BALCAO"), 1}});
    sim.RoteirizarPagamento({1, 4});
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const char* sql : kLoja) ExecutarNoServidor(p, QLatin1String(sql));
    ExecutarNoServidor(p, sim.SqlDaEmpresa());

    qputenv("ARERAV_SUPERTEF_CA", sim.ArquivoCA().toUtf8());
    QProcess outro;
    IniciarOutroComputador(outro, QStringLiteral("CaixaDaOSCaiNoCartao"), p);
    QString saida;
    for (QDeadlineTimer prazo(60000); !saida.contains(QStringLiteral("APROVADO")) && !prazo.hasExpired();) {
        outro.waitForReadyRead(500);
        saida += QString::fromUtf8(outro.readAllStandardOutput());
    }
    ASSERT_TRUE(saida.contains(QStringLiteral("APROVADO"))) << saida.toStdString();
    outro.kill();
    outro.waitForFinished(10000);
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from OS_PAGAMENTO")), "0");
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from OS_COBRANCA_PENDENTE")), "1");

    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    SemEsperaReal();
    DescartarDMSuperTEF();
    DMSuperTEF(d).DTUniSuperTEF.ArquivoCAs = sim.ArquivoCA();
    InstalarSuperTEFNoFechamento();
    const int id = sim.Pagamentos().last().id;
    EXPECT_EQ(RetomarCartoesPendentesOS(d, 1),
              QStringList{QString::fromUtf8("Cartão aprovado antes (TEF POS #%1) registrado agora na OS: R$ 80,00.").arg(id)});
    EXPECT_TRUE(RetomarCartoesPendentesOS(d, 1).isEmpty());
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '|' || sum(VALOR) || '|' || min(FK_CAIXA) from OS_PAGAMENTO")),
              Valor(p, QStringLiteral("select '1|80.00|' || min(CODIGO) from CAIXA")));
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from OS_COBRANCA_PENDENTE")), "0");
    EXPECT_EQ(sim.Pagamentos().size(), 1);
    DefinirSuperTEFNoFechamento({});
    DescartarDMSuperTEF();
    Relogio::Soltar();
}
}  // namespace

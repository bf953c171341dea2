// The card-terminal core against the card-network manager simulated on
// loopback: what each payment index asks, the value in ten-thousandths, the
// card data recorded on the payment line in a write of its own (and the
// transaction undone when that write fails), the terminal's questions
// answered, the receipts by the customer-copy rule, and the confirmation or
// undo of the sale's transactions.
#include "BaseCaixa.h"
#include "platform/base/Excecao.h"
#include "pos/DesfazimentoTef.h"
#include "core/log/Log.h"
#include "pos/TefDigital.h"
#include "sim/tef/TerminalTefSimulado.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {
class OperadorDeTeste : public IOperadorTef {
public:
    void Mensagem(const QString& texto, const QString& tela, int ms) override {
        if (!texto.isEmpty()) mensagens << QStringLiteral("%1|%2|%3").arg(texto, tela).arg(ms);
    }
    int Menu(const QString& titulo, const QStringList& opcoes, int) override {
        menus << titulo + QLatin1Char(':') + opcoes.join(',');
        return escolha;
    }
    bool Campo(const TCampoPedidoTef& c, QString& resposta) override {
        campos << c.Titulo;
        resposta = digitado;
        return true;
    }
    void QRCode(const QString& dados) override {
        if (!dados.isEmpty()) qrcodes << dados;
    }
    bool Perguntar(const QString& titulo, const QString& texto, const QString&, const QString&) override {
        perguntas << titulo + QStringLiteral(" / ") + texto;
        return sim;
    }
    void Imprimir(const QString& texto) override { impressos << texto; }
    QStringList mensagens, menus, campos, qrcodes, perguntas, impressos;
    int escolha = 1;
    bool sim = true;
    QString digitado = QStringLiteral("12.34");
};

class TefDigital : public TesteCaixa {
protected:
    void SetUp() override {
        TesteCaixa::SetUp();
        operador = std::make_shared<OperadorDeTeste>();
        tef = std::make_unique<TTefDigital>(*dados, CriarComponenteTefServico(NaPasta(QStringLiteral("tef/"))), operador);
        TConfiguracaoTef c;
        c.FTermServidor = terminal.Endereco();
        c.FAplicacaoNome = QStringLiteral("Quintavera");
        c.FAplicacaoVersao = QStringLiteral("1.0");
        c.FImprimeViaItemIndex = 2;
        tef->ConfigurarTEF(c);
        tef->AtivarTEF(1);
        Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, TIPO, VALOR) values (71, 1, 'C', 10.005)");
    }
    QString Linha() {
        return Texto("select coalesce(NSU, '') || '|' || coalesce(INDICE, '') || '|' || coalesce(TEF_MODALIDADE, '') || '|' || "
                     "coalesce(REDECNPJ, '') || '|' || coalesce(FEZ_TEF, '') from VENDAS_FPG where CODIGO = 71");
    }
    TTerminalTefSimulado terminal;
    std::shared_ptr<OperadorDeTeste> operador;
    std::unique_ptr<TTefDigital> tef;
};
}

TEST(PedidoTef, IndiceFinanciamentoEValor) {
    const TPedidoPagamentoTef credito = PedidoDoIndice(QStringLiteral("03"), 2, 3, *Decimal::Ler(QStringLiteral("10.005")));
    EXPECT_TRUE(credito.Credito && !credito.Debito);
    EXPECT_EQ(credito.Financiamento, 2);
    EXPECT_EQ(credito.Parcelas, 3);
    EXPECT_EQ(credito.ValorDezMilesimos, 100050);
    const TPedidoPagamentoTef debito = PedidoDoIndice(QStringLiteral("4"), 2, 3, Decimal::DeInteiro(1));
    EXPECT_TRUE(debito.Debito && !debito.Credito);
    EXPECT_EQ(debito.Financiamento, 1);
    EXPECT_TRUE(PedidoDoIndice(QStringLiteral("05"), 0, 0, Decimal()).Carteira);
    EXPECT_TRUE(PedidoDoIndice(QStringLiteral("06"), 0, 0, Decimal()).Voucher);
    try {
        PedidoDoIndice(QStringLiteral("07"), 1, 1, Decimal::DeInteiro(1));
        ADD_FAILURE() << "aceitou 07";
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Índice de pagamento TEF desconhecido: 07"));
    }
}

// Approved: the terminal's questions answered, the line's card data written
// (debit and credit both reported keep "C"), confirmed at the end of the
// sale with the establishment's copy only (customer copy rule 2).
TEST_F(TefDigital, PagamentoAprovadoGravadoConfirmadoEImpresso) {
    terminal.ProximaOperacao(
        TTerminalTefSimulado::TDesfecho::Aprovar,
        {QJsonObject{{"evento", "mensagem"}, {"texto", "INSIRA O CARTAO"}, {"tela", "todas"}, {"ms", -1}},
         QJsonObject{{"evento", "menu"}, {"titulo", "PARCELAMENTO"}, {"opcoes", QJsonArray{"1 - A VISTA", "2 - PARCELADO"}}},
         QJsonObject{{"evento", "campo"}, {"titulo", "VALOR DO SAQUE"}, {"mascara", "R$ @@@,@@"}},
         QJsonObject{{"evento", "qrcode"}, {"dados", "00020101021226"}}},
        QJsonObject{{"debito", true}, {"credito", true}});
    ASSERT_TRUE(tef->AdicionarPagamento(QStringLiteral("03"), 2, 3, *Decimal::Ler(QStringLiteral("10.005")), 71));
    EXPECT_EQ(terminal.Recebidos(), (QStringList{"iniciar", "pagar 100050 cartao credito 2 3", "resposta 1", "resposta 12.34"}));
    EXPECT_EQ(operador->menus, QStringList{"PARCELAMENTO:1 - A VISTA,2 - PARCELADO"});
    EXPECT_EQ(operador->qrcodes, QStringList{"00020101021226"});
    EXPECT_EQ(Linha(), "1001|03|C|01027058000191|S");
    EXPECT_EQ(terminal.Pendentes(), QStringList{"1001"});
    tef->FinalizarVenda();
    EXPECT_EQ(terminal.Recebidos().last(), "confirmar 1001 PWCNF_CNF_AUTO");
    EXPECT_TRUE(terminal.Pendentes().isEmpty());
    ASSERT_EQ(operador->impressos.size(), 1);
    EXPECT_TRUE(operador->impressos.first().contains(QStringLiteral("VIA ESTABELECIMENTO")));
    EXPECT_EQ(tef->StatusVenda(), TStatusVenda::stsFinalizada);
}

// Refused: nothing on the line. Approved for a line that does not exist: the
// transaction is undone at once and the payment refused with the reason.
TEST_F(TefDigital, RecusadoNaoGravaEAprovadoSemLinhaEDesfeito) {
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Recusar);
    EXPECT_FALSE(tef->AdicionarPagamento(QStringLiteral("04"), 1, 1, Decimal::DeInteiro(10), 71));
    EXPECT_EQ(Linha(), "|| ||");
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    EXPECT_THROW(tef->AdicionarPagamento(QStringLiteral("04"), 1, 1, Decimal::DeInteiro(10), 999), Excecao);
    EXPECT_EQ(terminal.Recebidos().last(), "desfazer 1001 PWCNF_REV_MANU_AUT");
    EXPECT_TRUE(terminal.Pendentes().isEmpty());
}

// Leaving the payment screen undoes what was approved.
TEST_F(TefDigital, CancelarVendaDesfazOsAprovados) {
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    ASSERT_TRUE(tef->AdicionarPagamento(QStringLiteral("04"), 1, 1, Decimal::DeInteiro(10), 71));
    tef->CancelarVenda();
    EXPECT_EQ(terminal.Recebidos().last(), "desfazer 1001 PWCNF_REV_MANU_AUT");
    EXPECT_EQ(tef->StatusVenda(), TStatusVenda::stsCancelada);
}

// Without a manager chosen, or without the manager's address, the terminal
// does not start, and says why.
TEST_F(TefDigital, SemGerenciadorOuSemEnderecoNaoInicia) {
    TTefDigital outro(*dados, CriarComponenteTefServico(NaPasta(QStringLiteral("tef2/"))), operador);
    outro.ConfigurarTEF(TConfiguracaoTef());
    try {
        outro.AtivarTEF(0);
        ADD_FAILURE();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), QString::fromUtf8("nenhum gerenciador de TEF foi escolhido para este computador."));
    }
    try {
        outro.AtivarTEF(1);
        ADD_FAILURE();
    } catch (const Excecao& e) {
        EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8("não foi informado"))) << e.Mensagem().toStdString();
    }
    EXPECT_FALSE(outro.Iniciado());
}

// A manager's address that is wrong or where nothing answers is told in
// Portuguese, never with the network layer's text.
TEST_F(TefDigital, EnderecoErradoOuSemGerenciadorDizPorqueEmPortugues) {
    TTefDigital outro(*dados, CriarComponenteTefServico(NaPasta(QStringLiteral("tef3/"))), operador);
    // Port 1 of the loopback: a privileged port nothing of ours listens on.
    const QString livre = QStringLiteral("127.0.0.1:1");
    const struct {
        QString servidor, mensagem;
    } casos[] = {{QStringLiteral("127.0.0.1:porta"), QString::fromUtf8("a porta do gerenciador do TEF (porta) não é um número de 1 a 65535.")},
                 {QStringLiteral("127.0.0.1:70000"), QString::fromUtf8("a porta do gerenciador do TEF (70000) não é um número de 1 a 65535.")},
                 {livre, QString::fromUtf8("o gerenciador do TEF não respondeu em ") + livre + QString::fromUtf8(" (nada atende nessa porta).")}};
    for (const auto& c : casos) {
        TConfiguracaoTef config;
        config.FTermServidor = c.servidor;
        outro.ConfigurarTEF(config);
        try {
            outro.AtivarTEF(1);
            ADD_FAILURE() << c.servidor.toStdString();
        } catch (const Excecao& e) {
            EXPECT_EQ(e.Mensagem(), c.mensagem);
        }
    }
}

// The program dies between the approval and the confirmation: the approval
// stays in the working folder, and the next start of the terminal undoes it
// as a power failure before anything else.
TEST_F(TefDigital, AprovadoSemConfirmacaoEDesfeitoNaProximaPartida) {
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    ASSERT_TRUE(tef->AdicionarPagamento(QStringLiteral("04"), 1, 1, Decimal::DeInteiro(10), 71));
    ASSERT_EQ(LerRespostasSalvas(tef->DiretorioPGWeb()).size(), 1);
    tef.reset();  // no confirmation, no undo: the process is gone
    TTefDigital depois(*dados, CriarComponenteTefServico(NaPasta(QStringLiteral("tef/"))), operador);
    TConfiguracaoTef c;
    c.FTermServidor = terminal.Endereco();
    depois.ConfigurarTEF(c);
    depois.AtivarTEF(1);
    EXPECT_EQ(terminal.Recebidos().last(), "desfazer 1001 PWCNF_REV_PWR_AUT");
    EXPECT_TRUE(terminal.Pendentes().isEmpty());
    EXPECT_TRUE(LerRespostasSalvas(depois.DiretorioPGWeb()).isEmpty());
}

// The till died after the approval and before the third leg. A sale already
// closed with the card keeps it: the next start confirms it. A sale still
// open has it undone, its line freed and the cashier told; a card no line
// holds is undone with nothing said.
TEST_F(TefDigital, PendenteDeVendaFechadaEConfirmadoEDeVendaAbertaDesfeitoELiberado) {
    struct Caso {
        const char* nome;
        const char* situacao;  // the sale's SITUACAO; null: no line holds the card
        const char* terceira;  // what the terminal received at the start
        const char* linha;
        bool avisou;
    } casos[] = {
        {"venda fechada", "F", "confirmar %1 PWCNF_CNF_AUTO", "%1|04| |01027058000191|S", false},
        {"venda aberta", "A", "desfazer %1 PWCNF_REV_PWR_AUT", "|| ||N", true},
        {"sem linha", nullptr, "desfazer %1 PWCNF_REV_PWR_AUT", "", false},
    };
    venda->VendaExiste();
    const int codigoVenda = venda->Codigo();
    ASSERT_GT(codigoVenda, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql(QStringLiteral("update VENDAS_FPG set VENDAS_MASTER = %1, NSU = null, FEZ_TEF = null, INDICE = null where CODIGO = 71")
                .arg(codigoVenda));
        if (!tef) {
            tef = std::make_unique<TTefDigital>(*dados, CriarComponenteTefServico(NaPasta(QStringLiteral("tef/"))), operador);
            TConfiguracaoTef cfg;
            cfg.FTermServidor = terminal.Endereco();
            tef->ConfigurarTEF(cfg);
            tef->AtivarTEF(1);
        }
        terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
        ASSERT_TRUE(tef->AdicionarPagamento(QStringLiteral("04"), 1, 1, Decimal::DeInteiro(10), 71));
        const QString nsu = Texto("select NSU from VENDAS_FPG where CODIGO = 71");
        ASSERT_FALSE(nsu.isEmpty());
        if (c.situacao)
            Sql(QStringLiteral("update VENDAS_MASTER set SITUACAO = '%1' where CODIGO = %2").arg(QLatin1String(c.situacao)).arg(codigoVenda));
        else
            Sql("update VENDAS_FPG set VENDAS_MASTER = -1 where CODIGO = 71");
        tef.reset();  // no confirmation, no undo: the process is gone
        dialogos.clear();
        QFile::remove(ArquivoDeLog("TEF"));
        tef = std::make_unique<TTefDigital>(*dados, CriarComponenteTefServico(NaPasta(QStringLiteral("tef/"))), operador);
        TConfiguracaoTef cfg;
        cfg.FTermServidor = terminal.Endereco();
        tef->ConfigurarTEF(cfg);
        tef->AtivarTEF(1);
        EXPECT_TRUE(terminal.Recebidos().contains(QString::fromLatin1(c.terceira).arg(nsu)))
            << terminal.Recebidos().join(", ").toStdString();
        EXPECT_EQ(terminal.Recebidos().filter(' ' + nsu + ' ').size(), 1) << terminal.Recebidos().join(", ").toStdString();
        EXPECT_TRUE(terminal.Pendentes().isEmpty());
        EXPECT_TRUE(LerRespostasSalvas(tef->DiretorioPGWeb()).isEmpty());
        if (c.situacao) EXPECT_EQ(Linha(), QString::fromLatin1(c.linha).arg(nsu));
        EXPECT_EQ(!LinhasDoLog("TEF").filter("linhas de cartao desfeito liberadas | NSU " + nsu).isEmpty(), c.avisou);
        EXPECT_EQ(dialogos.size(), c.avisou ? 1 : 0) << dialogos.join(" // ").toStdString();
        if (c.avisou)
            EXPECT_TRUE(dialogos.value(0).startsWith(QString::fromUtf8("Cartão desfeito / O pagamento no cartão (NSU %1)").arg(nsu)));
        Sql(QStringLiteral("update VENDAS_MASTER set SITUACAO = 'A' where CODIGO = %1").arg(codigoVenda));
    }
}

// With the start's treatment off nothing is undone: the open sale's
// conclusion takes the dead run's approval back and confirms it with the sale.
TEST_F(TefDigital, SemTratamentoNaPartidaOPendenteRetomadoEConfirmadoComAVenda) {
    terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar);
    ASSERT_TRUE(tef->AdicionarPagamento(QStringLiteral("04"), 1, 1, Decimal::DeInteiro(10), 71));
    const QString nsu = Texto("select NSU from VENDAS_FPG where CODIGO = 71");
    tef.reset();  // no confirmation, no undo: the process is gone
    TTefDigital depois(*dados, CriarComponenteTefServico(NaPasta(QStringLiteral("tef/"))), operador);
    TConfiguracaoTef c;
    c.FTermServidor = terminal.Endereco();
    c.FTratamentoInicializacaoItemIndex = 0;
    depois.ConfigurarTEF(c);
    depois.AtivarTEF(1);
    ASSERT_EQ(terminal.Pendentes(), QStringList{nsu});
    EXPECT_FALSE(depois.EmPagamento());
    depois.RetomarPendentes({nsu});
    depois.RetomarPendentes({nsu});  // once only
    EXPECT_TRUE(depois.EmPagamento());
    depois.FinalizarVenda();
    EXPECT_EQ(terminal.Recebidos().filter(' ' + nsu + ' '), QStringList{"confirmar " + nsu + " PWCNF_CNF_AUTO"});
    EXPECT_TRUE(terminal.Pendentes().isEmpty());
    EXPECT_TRUE(LerRespostasSalvas(depois.DiretorioPGWeb()).isEmpty());
}

// A transaction of an earlier sale the manager still holds without its third
// leg, told in the middle of a payment: the operator's yes confirms it, no
// undoes it, and the payment goes on.
TEST_F(TefDigital, PendenteNoMeioDoPagamentoOOperadorConfirmaOuDesfaz) {
    for (const bool confirmar : {true, false}) {
        SCOPED_TRACE(confirmar ? "confirma" : "desfaz");
        operador->sim = confirmar;
        operador->perguntas.clear();
        terminal.ProximaOperacao(TTerminalTefSimulado::TDesfecho::Aprovar,
                                 {QJsonObject{{"evento", "pendente"}, {"nsu", "0777"}, {"rede", "REDE ANTIGA"}}});
        ASSERT_TRUE(tef->AdicionarPagamento(QStringLiteral("04"), 1, 1, Decimal::DeInteiro(10), 71));
        EXPECT_EQ(operador->perguntas,
                  QStringList{QString::fromUtf8("TEF - Transação Pendente / Uma transação TEF está pendente.\r\n\r\nDeseja "
                                                "CONFIRMAR essa transação?\r\nResponda Não para DESFAZÊ-LA.")});
        EXPECT_TRUE(terminal.Recebidos().contains(confirmar ? QStringLiteral("resposta confirmar PWCNF_CNF_MANU_AUT")
                                                            : QStringLiteral("resposta desfazer PWCNF_REV_MANU_AUT")));
        tef->CancelarVenda();
    }
    EXPECT_EQ(LinhasDoLog("TEF").filter("transacao pendente detectada").filter("NSU 0777 rede REDE ANTIGA").size(), 2);
}

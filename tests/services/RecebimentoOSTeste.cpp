// Money taken for an order and given back: the rows each receipt leaves, the
// refusals that write nothing, installments, and reversals that mirror the
// receipts instead of deleting them.
#include "core/data/ModuloBoleto.h"
#include "services/OSDeTeste.h"

#include <stdexcept>

namespace {
class RecebimentoOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        Sql(QStringLiteral("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D') matching "
                           "(CODIGO)"));
        Sql(QStringLiteral("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (3, 'CARTAO CREDITO "
                           "PARCELADO LOJA', 'C') matching (CODIGO)"));
        Sql(QStringLiteral("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, USA_CREDITO_CLIENTE) values (4, "
                           "'CREDITO', 'H', 'S') matching (CODIGO)"));
        Sql(QStringLiteral("update EMPRESA set COD_FPG_DINHEIRO = 1 where CODIGO = 1"));
        Sql(QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (7, 'CAIXA 01', 40, 1, "
                           "'A')"));
        dados->idCaixa = 7;
        dados->Lote = 40;
        OSComTotal(1, "A", "100");
    }
    void TearDown() override {
        InstalarModuloBoleto(nullptr);
        LojaComOS::TearDown();
    }
    void OSComTotal(int os, const char* sit, const char* total) {
        OS(os, sit);
        Sql(QStringLiteral("update OS_MASTER set TOTAL_GERAL = %1 where CODIGO = %2").arg(QLatin1String(total)).arg(os));
    }
    bool Receber(int os, const char* valor, int forma, QString& msg, int credito = 0, int* pagamento = nullptr) {
        return TOSController::ReceberOS(*dados, os, D(valor), forma, QStringLiteral("obs"), credito, msg, pagamento);
    }
    void Receber(int os, const char* valor, int forma = 1) {
        QString msg;
        ASSERT_TRUE(Receber(os, valor, forma, msg)) << msg.toStdString();
    }
    QString Linhas(const QString& sql) { return Texto(QStringLiteral("select list(X, ' / ') from (") + sql + QStringLiteral(")")); }
    QString Contagens() {
        return Texto(QStringLiteral("select (select count(*) from CAIXA) || '|' || (select count(*) from CONTAS_MOVIMENTO) || '|' "
                                    "|| (select count(*) from OS_PAGAMENTO) || '|' || (select count(*) from CLIENTE_CREDITO) || "
                                    "'|' || (select count(*) from CRECEBER) from RDB$DATABASE"));
    }
    void CreditoDe(const char* valor) {
        Sql(QStringLiteral("insert into CLIENTE_CREDITO (CODIGO, FK_CLIENTE, FKEMPRESA, DATA, TIPO, VALOR) values (900, 50, 1, "
                           "current_date, 'G', %1)")
                .arg(QLatin1String(valor)));
    }
    QString SaldoCredito() {
        return Texto(QStringLiteral("select cast(sum(case when TIPO = 'G' then VALOR else -VALOR end) as numeric(15,2)) from "
                                    "CLIENTE_CREDITO where FK_CLIENTE = 50"));
    }
};

TEST_F(RecebimentoOS, SinalDeOrdemAbertaDeixaCaixaLoteEPagamento) {
    Receber(1, "30");
    OSComTotal(2, "F", "50");
    Receber(2, "50", 3);
    EXPECT_EQ(Linhas(QStringLiteral("select HISTORICO || ';' || ENTRADA || ';' || SAIDA || ';' || FK_OS || ';' || "
                                    "TIPO_MOVIMENTO || ';' || ID_SUBCAIXA || ';' || FPG as X from CAIXA order by CODIGO")),
              "SINAL OS No.1 - DINHEIRO;30.00;0.00;1;OS;40;1 / RECEBIMENTO OS No.2 - CARTAO CREDITO PARCELADO LOJ;50.00;0.00;"
              "2;OS;40;3");
    EXPECT_EQ(Linhas(QStringLiteral("select HISTORICO || ';' || ENTRADA || ';' || LOTE || ';' || ID_CONTA_CAIXA || ';' || FK_OS "
                                    "as X from CONTAS_MOVIMENTO order by CODIGO")),
              "RECEBIMENTO OS No.1 - DINHEIRO;30.00;40;7;1 / RECEBIMENTO OS No.2 - CARTAO CREDITO PARCELADO LOJ;50.00;40;7;2");
    EXPECT_EQ(Linhas(QStringLiteral("select P.TIPO || ';' || P.VALOR || ';' || P.SITUACAO || ';' || (select C.ENTRADA from CAIXA "
                                    "C where C.CODIGO = P.FK_CAIXA) as X from OS_PAGAMENTO P order by P.CODIGO")),
              "S;30.00;A;30.00 / R;50.00;A;50.00");
    EXPECT_EQ(TOSController::SaldoPendenteOS(*dados, 1), D("70"));
    EXPECT_EQ(Texto(QStringLiteral("select list(DESCRICAO, '|') from OS_EVENTO where TIPO = 'FINANCEIRO'")),
              "Sinal recebido: R$ 30,00|Recebimento: R$ 50,00");
}

TEST_F(RecebimentoOS, RecusasNaoGravamNada) {
    OSComTotal(2, "C", "10");
    OSComTotal(3, "O", "10");
    OSComTotal(4, "A", "10");
    Sql(QStringLiteral("update OS_MASTER set FK_EMPRESA = 2 where CODIGO = 4"));
    struct Caso {
        int os;
        const char* valor;
        int credito, lote;
        const char* mensagem;
    } casos[] = {
        {1, "0", 0, 40, "Informe um valor maior que zero."},
        {1, "-5", 0, 40, "Informe um valor maior que zero."},
        {1, "100.006", 0, 40, "Valor maior que o saldo pendente da OS (100,00)."},
        {1, "99999999999", 0, 40, "Valor maior que o saldo pendente da OS (100,00)."},
        {99, "1", 0, 40, "Valor maior que o saldo pendente da OS (0,00)."},
        {2, "5", 0, 40, "OS cancelada nao recebe pagamentos."},
        {3, "5", 0, 40, "Orcamento nao recebe pagamentos. Aprove o orcamento primeiro (F3 na tela da OS)."},
        {4, "5", 0, 40, "A OS pertence a outra empresa."},
        {1, "5", 0, 0, "Caixa do operador FECHADO. Abra o caixa para receber - o valor precisa entrar na gaveta do lote."},
        {1, "5", 50, 40, "Saldo de credito do cliente insuficiente."},
    };
    for (const Caso& c : casos) {
        dados->Lote = c.lote;
        QString msg;
        EXPECT_FALSE(Receber(c.os, c.valor, 1, msg, c.credito)) << c.valor;
        EXPECT_EQ(msg, QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(Contagens(), "0|0|0|0|0");
}

TEST_F(RecebimentoOS, MeioCentavoAcimaDoSaldoAindaEntra) {
    QString msg;
    EXPECT_TRUE(Receber(1, "100.004", 1, msg)) << msg.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select VALOR from OS_PAGAMENTO")), "100.00");
}

TEST_F(RecebimentoOS, CreditoUsadoVoltaPorLancamentoEspelhadoNoEstorno) {
    CreditoDe("100");
    QString msg;
    int pagamento = 0;
    ASSERT_TRUE(Receber(1, "60", 4, msg, 50, &pagamento)) << msg.toStdString();
    EXPECT_EQ(SaldoCredito(), "40.00");
    EXPECT_EQ(Texto(QStringLiteral("select HISTORICO || ';' || FK_OS_PAGAMENTO from CLIENTE_CREDITO where TIPO = 'U'")),
              QStringLiteral("CREDITO UTILIZADO NA OS No.1;%1").arg(pagamento));
    ASSERT_TRUE(TOSController::EstornarPagamentoOS(*dados, pagamento, msg)) << msg.toStdString();
    EXPECT_EQ(SaldoCredito(), "100.00");
    // The use stays in the ledger; a generated entry gives it back.
    EXPECT_EQ(Texto(QStringLiteral("select list(TIPO || VALOR, ' ') from (select TIPO, VALOR from CLIENTE_CREDITO order by "
                                   "CODIGO)")),
              "G100.00 U60.00 G60.00");
    EXPECT_EQ(Texto(QStringLiteral("select HISTORICO || ';' || SAIDA || ';' || ID_SUBCAIXA from CAIXA where SAIDA > 0")),
              "ESTORNO PAGTO OS No.1 - CREDITO;60.00;40");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from OS_PAGAMENTO")), "E");
    EXPECT_FALSE(TOSController::EstornarPagamentoOS(*dados, pagamento, msg));
    EXPECT_EQ(msg, "Este pagamento ja esta estornado.");
    EXPECT_FALSE(TOSController::EstornarPagamentoOS(*dados, 777, msg));
    EXPECT_EQ(msg, "Pagamento nao encontrado.");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA where SAIDA > 0")), "1");
}

TEST_F(RecebimentoOS, ParcelasDoSaldoComUltimaAjustada) {
    Receber(1, "0.01");
    QString msg;
    ASSERT_TRUE(TOSController::GerarParcelasOS(*dados, 1, 3, QDate(2027, 1, 10), 30, msg)) << msg.toStdString();
    EXPECT_EQ(Linhas(QStringLiteral("select DOC || ';' || VALOR || ';' || VL_RESTANTE || ';' || DTVENCIMENTO || ';' || "
                                    "HISTORICO || ';' || FKCLIENTE || ';' || SITUACAO as X from CRECEBER order by CODIGO")),
              "OS1/01;33.33;33.33;2027-01-10;REF. OS No.1;50;A / OS1/02;33.33;33.33;2027-02-09;REF. OS No.1;50;A / "
              "OS1/03;33.33;33.33;2027-03-11;REF. OS No.1;50;A");
    EXPECT_EQ(TOSController::SaldoPendenteOS(*dados, 1), D("0"));
    EXPECT_FALSE(TOSController::GerarParcelasOS(*dados, 1, 1, QDate(2027, 1, 10), 30, msg));
    EXPECT_EQ(msg, "A OS nao tem saldo pendente para parcelar.");
}

TEST_F(RecebimentoOS, CemEmTresParcelasFechaNoCentavo) {
    QString msg;
    ASSERT_TRUE(TOSController::GerarParcelasOS(*dados, 1, 3, QDate(2027, 1, 10), 0, msg)) << msg.toStdString();
    EXPECT_EQ(Linhas(QStringLiteral("select VALOR as X from CRECEBER order by CODIGO")), "33.33 / 33.33 / 33.34");
}

TEST_F(RecebimentoOS, ParcelasRecusadas) {
    Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 60) matching (EMPRESA)"));
    OSComTotal(2, "A", "10");
    Sql(QStringLiteral("update OS_MASTER set FK_CLIENTE = 60 where CODIGO = 2"));
    OSComTotal(3, "O", "10");
    struct Caso {
        int os, parcelas, intervalo;
        QDate venc;
        const char* mensagem;
    } casos[] = {
        {1, 0, 30, QDate(2027, 1, 1), "Informe pelo menos 1 parcela."},
        {1, 121, 30, QDate(2027, 1, 1), "Informe no máximo 120 parcelas."},
        {1, 2, -1, QDate(2027, 1, 1), "Informe um intervalo entre 0 e 366 dias."},
        {1, 2, 30, QDate(), "Informe uma data de 1º vencimento válida."},
        {1, 2, 30, QDate(9999, 1, 1), "Informe uma data de 1º vencimento válida."},
        {2, 2, 30, QDate(2027, 1, 1), "Parcelamento exige cliente identificado na OS."},
        {3, 2, 30, QDate(2027, 1, 1), "Orcamento nao gera parcelas. Aprove o orcamento primeiro."},
    };
    for (const Caso& c : casos) {
        QString msg;
        EXPECT_FALSE(TOSController::GerarParcelasOS(*dados, c.os, c.parcelas, c.venc, c.intervalo, msg));
        EXPECT_EQ(msg, QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(Contagens(), "0|0|0|0|0");
}

class BoletoRecusa : public IModuloBoleto {
public:
    explicit BoletoRecusa(bool lancar) : m_lancar(lancar) {}
    bool GanchoBaixarBoletosDaOS(int, QString& oMsg, QString&) override {
        ++chamadas;
        if (m_lancar) throw std::runtime_error("banco fora do ar");
        oMsg = QStringLiteral("Banco recusou a baixa.");
        return false;
    }
    inline static int chamadas = 0;

private:
    bool m_lancar;
};

class BoletoEmRemessa : public IModuloBoleto {
public:
    bool GanchoBaixarBoletosDaOS(int, QString&, QString& oEmRemessa) override {
        oEmRemessa = QStringLiteral("OS1/01");
        return true;
    }
};

// A single payment refunded leaves its line on the order's timeline, by the
// user who refunded it; a refused refund leaves none. The line goes after the
// money: a timeline that cannot be written does not undo the refund.
TEST_F(RecebimentoOS, EstornoDeUmPagamentoNaLinhaDoTempo) {
    OSComTotal(2, "A", "5000");
    // The timeline refuses only the second refund's line.
    Sql(QStringLiteral("create exception SEM_EVENTO 'linha do tempo fora do ar'"));
    Sql(QStringLiteral("create trigger OS_EVENTO_RECUSA for OS_EVENTO before insert as begin if (new.DESCRICAO = "
                       "'Pagamento estornado: R$ 10,00') then exception SEM_EVENTO; end"));
    QString msg;
    int pagamento = 0;
    ASSERT_TRUE(Receber(2, "1234.5", 1, msg, 0, &pagamento)) << msg.toStdString();
    const QString estornos = QStringLiteral(
        "select count(*) || ';' || coalesce(list(FK_OS || ';' || DESCRICAO || ';' || FK_USUARIO, '|'), '') from OS_EVENTO "
        "where TIPO = 'FINANCEIRO' and DESCRICAO starting with 'Pagamento estornado'");
    dados->idUsuario = 9;  // who refunds, not who received
    ASSERT_TRUE(TOSController::EstornarPagamentoOS(*dados, pagamento, msg)) << msg.toStdString();
    EXPECT_EQ(Texto(estornos), "1;2;Pagamento estornado: R$ 1.234,50;9");
    EXPECT_FALSE(TOSController::EstornarPagamentoOS(*dados, pagamento, msg));
    EXPECT_FALSE(TOSController::EstornarPagamentoOS(*dados, 777, msg));
    EXPECT_EQ(Texto(estornos).left(2), "1;");

    ASSERT_TRUE(Receber(2, "10", 1, msg, 0, &pagamento)) << msg.toStdString();
    EXPECT_TRUE(TOSController::EstornarPagamentoOS(*dados, pagamento, msg)) << msg.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from OS_PAGAMENTO where CODIGO = %1").arg(pagamento)), "E");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA where SAIDA = 10")), "1");
    EXPECT_EQ(Texto(estornos).left(2), "1;");
}

TEST_F(RecebimentoOS, EstornoTotalUmaSaidaPorFormaELoteECancelaParcelas) {
    CreditoDe("50");
    Receber(1, "10");
    Receber(1, "15");
    QString msg;
    ASSERT_TRUE(Receber(1, "20", 4, msg, 50)) << msg.toStdString();
    // Another batch of the same form: its own outflow, and closed, so the
    // reversal lands in the operator's batch.
    Sql(QStringLiteral("insert into CONTAS (CODIGO, DESCRICAO, LOTE, ID_USUARIO, SITUACAO) values (8, 'CAIXA 02', 41, 1, 'F')"));
    dados->Lote = 41;
    dados->idCaixa = 8;
    Receber(1, "5");
    dados->Lote = 40;
    dados->idCaixa = 7;
    ASSERT_TRUE(TOSController::GerarParcelasOS(*dados, 1, 2, QDate(2027, 1, 10), 30, msg)) << msg.toStdString();
    InstalarModuloBoleto(std::make_unique<BoletoEmRemessa>());
    ASSERT_TRUE(TOSController::EstornarRecebimentosOS(*dados, 1, msg)) << msg.toStdString();
    EXPECT_EQ(msg, QString::fromUtf8("As parcelas OS1/01 desta O.S. foram em remessa ao banco, e o sistema não pede baixa por "
                                     "remessa.\r\nPeça ao banco a baixa da cobrança delas."));
    EXPECT_EQ(Linhas(QStringLiteral("select HISTORICO || ';' || SAIDA || ';' || ID_SUBCAIXA as X from CAIXA where SAIDA > 0 "
                                    "order by SAIDA")),
              "ESTORNO RECEB. OS No.1 - DINHEIRO;5.00;40 / ESTORNO RECEB. OS No.1 - CREDITO;20.00;40 / "
              "ESTORNO RECEB. OS No.1 - DINHEIRO;25.00;40");
    EXPECT_EQ(Linhas(QStringLiteral("select SAIDA || ';' || LOTE || ';' || ID_CONTA_CAIXA as X from CONTAS_MOVIMENTO where "
                                    "SAIDA > 0 order by SAIDA")),
              "5.00;40;7 / 20.00;40;7 / 25.00;40;7");
    EXPECT_EQ(SaldoCredito(), "50.00");
    EXPECT_EQ(Texto(QStringLiteral("select list(distinct SITUACAO) from OS_PAGAMENTO")), "E");
    EXPECT_EQ(Linhas(QStringLiteral("select DOC || ';' || SITUACAO as X from CRECEBER order by CODIGO")), "OS1/01;C / OS1/02;C");
    EXPECT_EQ(TOSController::TotalRecebidoOS(*dados, 1), D("0"));
    EXPECT_EQ(TOSController::TotalParceladoOS(*dados, 1), D("0"));
    EXPECT_EQ(TOSController::SaldoPendenteOS(*dados, 1), D("100"));
}

TEST_F(RecebimentoOS, BancoQueRecusaOuFalhaNaoDeixaEstornar) {
    Receber(1, "10");
    for (bool lancar : {false, true}) {
        InstalarModuloBoleto(std::make_unique<BoletoRecusa>(lancar));
        QString msg;
        EXPECT_FALSE(TOSController::EstornarRecebimentosOS(*dados, 1, msg));
        EXPECT_EQ(msg, (lancar ? QString::fromUtf8("Não foi possível baixar a cobrança no banco: banco fora do ar")
                               : QStringLiteral("Banco recusou a baixa.")) +
                           QString::fromUtf8("\r\n\r\nA O.S. NÃO foi cancelada. Resolva a cobrança no banco (ou tente de novo)."));
    }
    EXPECT_EQ(Contagens(), "1|1|1|0|0");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from OS_PAGAMENTO")), "A");
}

TEST_F(RecebimentoOS, ParcelaJaRecebidaImpedeEstornoTotalMasNaoOAvulso) {
    int pagamento = 0;
    QString msg;
    ASSERT_TRUE(Receber(1, "10", 1, msg, 0, &pagamento));
    ASSERT_TRUE(TOSController::GerarParcelasOS(*dados, 1, 2, QDate(2027, 1, 10), 30, msg)) << msg.toStdString();
    Sql(QStringLiteral("update CRECEBER set VRECEBIDO = 1 where DOC = 'OS1/01'"));
    EXPECT_FALSE(TOSController::EstornarRecebimentosOS(*dados, 1, msg));
    EXPECT_EQ(msg, "Ha parcela(s) desta OS ja recebida(s) no contas a receber. Estorne a baixa antes de cancelar a OS.");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CAIXA where SAIDA > 0")), "0");
    EXPECT_TRUE(TOSController::EstornarPagamentoOS(*dados, pagamento, msg)) << msg.toStdString();
}

TEST_F(RecebimentoOS, EstornoSemFormaNemLoteAberto) {
    Receber(1, "10");
    Sql(QStringLiteral("update OS_PAGAMENTO set FK_FORMA = null"));
    Sql(QStringLiteral("update CONTAS set SITUACAO = 'F' where CODIGO = 7"));
    dados->Lote = 0;
    dados->idCaixa = 0;
    QString msg;
    ASSERT_TRUE(TOSController::EstornarRecebimentosOS(*dados, 1, msg)) << msg.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select HISTORICO || ';' || FPG || ';' || coalesce(ID_SUBCAIXA, 0) from CAIXA where SAIDA > "
                                   "0")),
              "ESTORNO RECEB. OS No.1;1;0");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CONTAS_MOVIMENTO where SAIDA > 0")), "0");
}

TEST_F(RecebimentoOS, CancelamentoRecusadoPeloStatusNaoTocaDinheiroNemBanco) {
    Receber(1, "10");
    Sql(QStringLiteral("update OS_STATUS_TRANSICAO T set EXIGE_SUPERVISOR = 'S' where T.FK_STATUS_PARA in (select S.CODIGO from "
                       "OS_STATUS S where S.SITUACAO_ESPELHO = 'C')"));
    InstalarModuloBoleto(std::make_unique<BoletoRecusa>(false));
    BoletoRecusa::chamadas = 0;
    QString aviso;
    TResultadoTransicaoOS r = TOSController::CancelarOS(*dados, 1, false, aviso);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_TRUE(r.FaltouSupervisor) << r.Mensagem.toStdString();
    EXPECT_EQ(BoletoRecusa::chamadas, 0);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from OS_PAGAMENTO")), "A");
    InstalarModuloBoleto(nullptr);
    r = TOSController::CancelarOS(*dados, 1, true, aviso);
    ASSERT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    EXPECT_EQ(Situacao(1), "C");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO from OS_PAGAMENTO")), "E");
    EXPECT_EQ(Texto(QStringLiteral("select sum(ENTRADA) - sum(SAIDA) from CAIXA")), "0.00");
}
}  // namespace

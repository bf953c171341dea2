// The checks before the money is posted: the consumer's document and the
// customer's credit, with the supervisor's override.
#include "VendaDeTeste.h"
#include "checkout/ConferenciasVenda.h"
#include "platform/db/PlanoDoComando.h"

#include <gtest/gtest.h>

namespace {
// Exercises the checks that let a sale go on (true), stop it (false) or raise when the document or
// customer is unacceptable. The `Credito` fixture sets up customer 33 with a limit of 1000, sale
// 60 in his name and four payment forms. Each test adds payment lines and debts, then calls a
// check, often with a callback that plays the supervisor. Messages shown land in `dialogos` and
// approval requests in `pedidos`, so a test can tell a silent pass from an approved one.
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

// Turns a raised exception into its text. An empty result means nothing was raised, which is how
// the document tests recognise an accepted number.
QString Motivo(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

class Credito : public TesteVenda {
protected:
    void SetUp() override {
        TesteVenda::SetUp();
        Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 1) matching (EMPRESA)");
        Sql("update EMPRESA set PRAZO_MAXIMO = 30, CHECA_LIMITE = 'S' where CODIGO = 1");
        // Customer 33 is separate from default consumer 1, because the credit limit is not applied
        // to the default consumer.
        Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
            "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, LIMITE) values (1, 33, 'FISICA', '', '', "
            "'CLIENTE 33', 'RUA', '1', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', 'S', 'N', 'N', "
            "'N', 'N', 'N', 'S', 1000)");
        // The forms are replaced so that codes 1 to 4 mean exactly these four in every test of the
        // fixture.
        Sql("delete from FORMA_PAGAMENTO");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO) values (1, 'CHEQUE', 'Q', 'R', 'S')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO) values (2, 'FICHA', 'N', 'C', 'S')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO) values (3, 'CREDIARIO', 'F', 'R', 'S')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, GERACR, ATIVO) values (4, 'CARTAO', 'C', 'R', 'S')");
        Venda(60, {"300.00"});
        Sql("update VENDAS_MASTER set ID_CLIENTE = 33 where CODIGO = 60");
        // With a supervisor logged in, the overdue check asks him directly instead of calling the
        // callback, so the tests start without one.
        dados->eSupervisor = false;
    }
    void Linha(int forma, const char* tipo, const char* valor) {
        // The form's code also serves as the line's CODIGO, so a test adds at most one line per
        // form.
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (%1, 60, %1, '%2', %3)")
                .arg(forma)
                .arg(QLatin1String(tipo), QLatin1String(valor)));
    }
    // The remaining amount equals the full value whatever the situation, so a title given "T" here
    // is told apart from an open one by SITUACAO alone.
    void Titulo(int codigo, const char* valor, const QString& vencimento, const char* situacao = "A") {
        Sql(QStringLiteral("insert into CRECEBER (CODIGO, FKCLIENTE, VALOR, VL_RESTANTE, DTVENCIMENTO, SITUACAO) values "
                           "(%1, 33, %2, %2, '%3', '%4')")
                .arg(codigo)
                .arg(QLatin1String(valor), vencimento, QLatin1String(situacao)));
    }
    // Dates are relative to today, so the overdue cases stay overdue whenever the tests run.
    QString Dia(int d) { return QDate::currentDate().addDays(d).toString(Qt::ISODate); }
    TAutorizarSupervisor Supervisor(bool resposta) { return TesteVenda::Supervisor(resposta, &pedidos); }
    QStringList pedidos;
};
}

TEST(CPFDaNota, TamanhoDigitosEIdentificacao) {
    // Thirteen digits fit neither a CPF (11) nor a CNPJ (14), so the length is refused before any
    // check digit matters.
    EXPECT_EQ(Motivo([] { ConferirCPFDaNota("1234567890123", "PA", D("10")); }), QString::fromUtf8("Tamanho do CPF/CNPJ Inválido!"));
    // Check digits are checked whatever the shop's own kind.
    EXPECT_EQ(Motivo([] { ConferirCPFDaNota("123.456.789-00", "PA", D("10")); }), QString::fromUtf8("CPF inválido: confira os dígitos."));
    EXPECT_EQ(Motivo([] { ConferirCPFDaNota("11.222.333/0001-00", "PA", D("10")); }),
              QString::fromUtf8("CNPJ inválido: confira os dígitos."));
    EXPECT_EQ(Motivo([] { ConferirCPFDaNota("529.982.247-25", "PA", D("10")); }), "");
    EXPECT_EQ(Motivo([] { ConferirCPFDaNota("11.222.333/0001-81", "PA", D("10")); }), "");
    EXPECT_EQ(Motivo([] { ConferirCPFDaNota("", "PA", D("10000.00")); }), "");
    // Eleven zeros count as no identification, so the message asks for a document instead of
    // calling the CPF invalid. Exactly 10,000.00 passes above; one cent more does not.
    EXPECT_EQ(Motivo([] { ConferirCPFDaNota("00000000000", "PA", D("10000.01")); }),
              QString::fromUtf8("Informe o CPF/CNPJ do consumidor: acima de R$ 10.000,00 o estado PA não autoriza a NFC-e "
                                "sem identificação."));
    // The threshold depends on the state: PE already refuses at 5,000.01, an amount PA accepts
    // without a document.
    EXPECT_NE(Motivo([] { ConferirCPFDaNota("", "PE", D("5000.01")); }), "");
}

TEST_F(Credito, ChequeDoConsumidorPadraoPedeOCliente) {
    Sql("update VENDAS_MASTER set ID_CLIENTE = 1 where CODIGO = 60");
    Linha(1, "Q", "50.00");
    // No supervisor can override this one: the check raises instead of returning false.
    EXPECT_EQ(Motivo([&] { ConferirParcelasAtraso(*dados, 60); }), "Selecione o CLIENTE!");
    EXPECT_TRUE(ConferirLimiteCredito(*dados, 60)) << "o consumidor padrao nao passa pelo limite";
}

TEST_F(Credito, ParcelaVencidaPedeSupervisorQuitadaOuDeHojeNao) {
    Linha(1, "Q", "50.00");
    Titulo(1, "20.00", Dia(0));
    Titulo(2, "20.00", Dia(-1), "T");
    // The callback would refuse, so true means nobody was asked: a title due today is not late,
    // and yesterday's is settled.
    EXPECT_TRUE(ConferirParcelasAtraso(*dados, 60, Supervisor(false)));
    Titulo(3, "20.00", Dia(-1));
    EXPECT_FALSE(ConferirParcelasAtraso(*dados, 60, Supervisor(false)));
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Atenção / ATENÇÃO! Existem parcelas em atraso!"));
    // A single request, since the earlier passing call made none. This must be compared before the
    // next call, which adds another.
    EXPECT_EQ(pedidos, QStringList({"Concluir a venda com parcelas em atraso no nome do cliente."}));
    EXPECT_TRUE(ConferirParcelasAtraso(*dados, 60, Supervisor(true)));
    EXPECT_FALSE(ConferirParcelasAtraso(*dados, 60)) << "sem quem autorize, nao";
    // A supervisor logged in answers the question instead.
    dados->eSupervisor = true;
    // Button 1 answers yes and 0 answers no.
    respostaDialogo.botao = 1;
    EXPECT_TRUE(ConferirParcelasAtraso(*dados, 60));
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Confirmação / Deseja continuar a venda?"));
    respostaDialogo.botao = 0;
    EXPECT_FALSE(ConferirParcelasAtraso(*dados, 60)) << "Nao";
}

// A customer of many years: the check reads the customer's overdue open titles
// through their own index, neither every title ever settled nor the open ones
// falling due later, and still counts a title of no situation as open.
TEST_F(Credito, AtrasoLeSoOsTitulosEmAbertoDoCliente) {
    Linha(1, "Q", "50.00");
    // Creates 3000 settled titles, codes 100 to 3099, with due dates 100 to 3099 days ago.
    Sql(QStringLiteral("execute block as declare i integer = 100; begin while (i < 3100) do begin "
                       "insert into CRECEBER (CODIGO, FKCLIENTE, VALOR, VL_RESTANTE, DTVENCIMENTO, SITUACAO) values "
                       "(:i, 33, 10, 0, dateadd(-:i day to current_date), 'T'); i = i + 1; end end"));
    EXPECT_TRUE(ConferirParcelasAtraso(*dados, 60, Supervisor(false))) << "so titulos quitados";
    // Adds 300 open titles due from tomorrow on, so none is late yet.
    Sql(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 300) do begin "
                       "insert into CRECEBER (CODIGO, FKCLIENTE, VALOR, VL_RESTANTE, DTVENCIMENTO, SITUACAO) values "
                       "(6000 + :i, 33, 10, 10, dateadd(:i day to cast('%1' as date)), 'A'); i = i + 1; end end")
            .arg(Dia(0)));
    Sql("insert into CRECEBER (CODIGO, FKCLIENTE, VALOR, VL_RESTANTE, SITUACAO) values (6500, 33, 10, 10, 'A')");
    Titulo(6501, "10.00", Dia(-1));
    // `Titulo` always writes customer 33, so the overdue title is moved to 34 afterwards; it must
    // not count against 33.
    Sql("update CRECEBER set FKCLIENTE = 34 where CODIGO = 6501");
    EXPECT_TRUE(ConferirParcelasAtraso(*dados, 60, Supervisor(false)))
        << "titulos a vencer, sem vencimento e vencidos de outro cliente nao sao atraso";
    // SITUACAO is left null. In SQL a null neither equals nor differs from 'T', so a plain
    // comparison would miss this title.
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, FKCLIENTE, VALOR, VL_RESTANTE, DTVENCIMENTO) values (5000, 33, 20, 20, "
                       "'%1')").arg(Dia(-3)));
    EXPECT_FALSE(ConferirParcelasAtraso(*dados, 60, Supervisor(false))) << "titulo sem situacao conta como aberto";
    // The plan is matched by index name, so renaming the index or changing the query so that it no
    // longer uses it fails here.
    const QString plano = PlanoDoComando(dados->Conexao, TextoDasParcelasEmAtraso());
    EXPECT_TRUE(plano.contains(QStringLiteral("IDX_CRECEBER_ATRASO_CLIENTE"))) << plano.toStdString();
}

TEST_F(Credito, DebitoAntigoNaFichaSemPagamentoRecente) {
    Linha(2, "N", "10.00");
    Sql(QStringLiteral("insert into PESSOA_CONTA (CODIGO, FKPESSOA, DATA_EMISSAO, ENTRADA, SAIDA) values (1, 33, '%1', 0, 210)")
            .arg(Dia(-60)));
    Sql(QStringLiteral("insert into PESSOA_CONTA (CODIGO, FKPESSOA, DATA_EMISSAO, ENTRADA, SAIDA) values (2, 33, '%1', 10, 0)")
            .arg(Dia(-5)));
    // The debt is 60 days old, but a payment 5 days ago falls within the 30 days of PRAZO_MAXIMO,
    // so the sale passes.
    EXPECT_TRUE(ConferirDebitosFicha(*dados, 60, Supervisor(false)));
    Sql(QStringLiteral("update PESSOA_CONTA set DATA_EMISSAO = '%1' where CODIGO = 2").arg(Dia(-40)));
    // Moved to 40 days ago, the payment no longer counts as recent, though it still reduces the
    // debt shown: 210 - 10 = 200.
    EXPECT_FALSE(ConferirDebitosFicha(*dados, 60, Supervisor(false)));
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Atenção / ATENÇÃO! EXISTEM DÉBITOS A MAIS DE 30 DIAS\rEM NOME DESTE "
                                                 "CLIENTE.\rTOTAL DO DÉBITO ....:200,00"));
    Sql("update EMPRESA set PRAZO_MAXIMO = null where CODIGO = 1");
    // Without PRAZO_MAXIMO the check cannot be made, and even an approving supervisor does not get
    // past it.
    EXPECT_FALSE(ConferirDebitosFicha(*dados, 60, Supervisor(true)));
    EXPECT_TRUE(dialogos.value(dialogos.size() - 1).startsWith("Falta preencher / "));
}

TEST_F(Credito, VendaAPrazoAcimaDoLimite) {
    Linha(3, "F", "300.00");
    Linha(4, "C", "500.00");
    Titulo(1, "500.00", Dia(30));
    Sql("insert into PESSOA_CONTA (CODIGO, FKPESSOA, ENTRADA, SAIDA) values (1, 33, 0, 250)");
    // Debts are 500 in titles, even though not yet due, plus 250 on the account. With the 300 on
    // credit that makes 1,050, over the limit of 1,000; the 500 on card is not counted.
    EXPECT_FALSE(ConferirLimiteCredito(*dados, 60, Supervisor(false)));
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Atenção / ATENÇÃO! VENDA À PRAZO ACIMA DO LIMITE PERMITIDO P/ O CLIENTE\r"
                                                 "LIMITE DO CLIENTE....:1.000,00\rTOTAL DE DÉBITOS ....:750,00\r"
                                                 "TOTAL DA VENDA ......:300,00\rTOTAL................:1.050,00"));
    EXPECT_EQ(pedidos, QStringList({QString::fromUtf8("Concluir a venda acima do limite de crédito do cliente.")}));
    Sql("delete from PESSOA_CONTA");
    // Without the account debt the total is 500 + 300 = 800, within the limit. Counting the card
    // line would give 1,300 and fail here.
    EXPECT_TRUE(ConferirLimiteCredito(*dados, 60, Supervisor(false)));
    // The debt returns so that the sale is over the limit again, and only CHECA_LIMITE = 'N' can
    // explain the pass.
    Sql("insert into PESSOA_CONTA (CODIGO, FKPESSOA, ENTRADA, SAIDA) values (1, 33, 0, 250)");
    Sql("update EMPRESA set CHECA_LIMITE = 'N' where CODIGO = 1");
    EXPECT_TRUE(ConferirLimiteCredito(*dados, 60, Supervisor(false)));
}

// The override is the supervisor's approval for this very check: one given
// for another action (or none) does not pass the limit; his own does, and the
// log names him.
TEST_F(Credito, LimiteSoComAAprovacaoDoSupervisorParaEle) {
    Linha(3, "F", "300.00");
    Titulo(1, "500.00", Dia(30));
    Sql("insert into PESSOA_CONTA (CODIGO, FKPESSOA, ENTRADA, SAIDA) values (1, 33, 0, 250)");
    // The callback ignores the action requested and returns an approval for `outra`, so the check
    // has to verify what the approval was given for.
    for (TAcaoSupervisionada outra : {TAcaoSupervisionada::ParcelasEmAtraso, TAcaoSupervisionada::Sangria})
        EXPECT_FALSE(ConferirLimiteCredito(*dados, 60, [&](TAcaoSupervisionada, const QString&) {
            return AutorizacaoDeTeste(dados->Conexao, [this](const QString& sql) { Sql(sql); }, 90, outra);
        }));
    EXPECT_TRUE(ConferirLimiteCredito(*dados, 60, Supervisor(true)));
    // The count is exactly one: the two rejected approvals must leave no release in the log.
    EXPECT_EQ(LinhasDoLog("PDV").filter("conferencia do cliente liberada").join('|').count("supervisor 90"), 1)
        << LinhasDoLog("PDV").join('\n').toStdString();
}

TEST_F(Credito, SaldoDeCreditoComMeioCentavoDeFolga) {
    // The flag is on form 3 while the line carries type T, unlike the form's own type F.
    Sql("update FORMA_PAGAMENTO set USA_CREDITO_CLIENTE = 'S' where CODIGO = 3");
    Linha(3, "T", "50.00");
    EXPECT_FALSE(ConferirSaldoCreditoCliente(*dados, 60)) << "sem o modulo de devolucoes nao ha credito";
    // A balance of 49.996 is 0.004 short of 50.00, inside the half-cent allowance; 49.99 below is
    // a full cent short and is refused.
    SaldoCreditoCliente() = [](TDados&, int) { return Decimal(49996, 3); };
    EXPECT_TRUE(ConferirSaldoCreditoCliente(*dados, 60));
    SaldoCreditoCliente() = [](TDados&, int) { return Decimal(4999, 2); };
    EXPECT_FALSE(ConferirSaldoCreditoCliente(*dados, 60));
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Atenção / Saldo de credito do cliente insuficiente!\r\nSaldo disponivel: "
                                                 "R$49,99\r\nValor informado..: R$50,00"));
    // The assigned function outlives this test, so it is set to a zero balance to keep 49.99 from
    // reaching later tests.
    SaldoCreditoCliente() = [](TDados&, int) { return Decimal(0, 2); };
}

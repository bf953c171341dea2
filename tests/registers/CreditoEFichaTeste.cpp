// The customer's credit ledger and tab, and the deletion rules of the person
// list, on a migrated database; two computers reversing one credit at once on
// a real server.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "registers/CreditoCliente.h"
#include "registers/FichaCliente.h"
#include "registers/ListaPessoas.h"
#include "support/Banco.h"
#include "support/OutroComputador.h"
#include "registers/PessoaDeTeste.h"

#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// Credit is kept as ledger rows: G adds to the customer's balance, U (used in a sale) and E
// (reversed) take from it, so a refusal must leave the row count unchanged. The Credito fixture
// gives each test company 1, customer 50 and a frozen clock, and covers the ledger, the customer's
// account entries and the deletion of people. The later tests run on a real server: the parent
// process starts a child, one of the FILHO_DE_TESTE bodies, in the middle of its own write. It
// reads the child's printed result only after that write has ended, because the child may be
// waiting for it.
Decimal D(const char* texto) { return *Decimal::Ler(QLatin1String(texto)); }

class Credito : public TesteComDados {
protected:
    // The base set-up goes first, as it supplies the database the inserts use. Account plan 8 on
    // the company is what new account entries later take as their default, and the fixed date is
    // what the saved rows are compared with.
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, ID_PLA_CONTA_FICHA_CLI) values (1, 'LOJA', 8)"));
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
    }
    void TearDown() override {
        // The frozen clock outlives a test object, so it is released here or later tests would run
        // on the same fixed date.
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    // The row belongs to customer 50 and codes are chosen by the caller. The value is given as a
    // positive number whatever the type; the type alone decides its sign in the balance.
    void Lancamento(int codigo, const char* tipo, const char* valor) {
        Sql(QStringLiteral("insert into CLIENTE_CREDITO (CODIGO, FK_CLIENTE, TIPO, VALOR) values (%1, 50, '%2', %3)")
                .arg(codigo)
                .arg(QLatin1String(tipo), QLatin1String(valor)));
    }
};

TEST_F(Credito, UsadoEmParteBarraOEstorno) {
    Lancamento(1, "G", "100.00");
    Lancamento(2, "U", "30.00");
    const TExtratoCredito e = LerExtratoCredito(*dados, 50);
    // 100.00 generated less 30.00 used gives 70.00.
    EXPECT_EQ(e.Saldo, D("70.00"));
    ASSERT_EQ(e.Lancamentos.size(), 2);
    EXPECT_EQ(e.Lancamentos[0].Codigo, 2);  // newest first
    EXPECT_EQ(MovimentoDoCredito(e.Lancamentos[0].Tipo), QStringLiteral("UTILIZADO"));
    const QString barrado = QStringLiteral("Saldo atual (R$70,00) menor que o valor deste credito (R$100,00); parte ja foi "
                                           "utilizada. Estorno bloqueado.");
    // Index 1 is the generated credit of 100.00, as the newest comes first. A reversal takes back
    // the entire credit, so a balance of 70.00 bars it, and the check made beforehand and the
    // reversal itself give the same text.
    EXPECT_EQ(ConferirEstornoCredito(*dados, e.Lancamentos[1], 50).Mensagem, barrado);
    EXPECT_EQ(EstornarCredito(*dados, 50, 1).Mensagem, barrado);
    // Entry 0 is a use, and only a generated credit can be reversed.
    EXPECT_EQ(ConferirEstornoCredito(*dados, e.Lancamentos[0], 50).Mensagem,
              QStringLiteral("Selecione no extrato um lancamento GERADO para estornar."));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CLIENTE_CREDITO")).toInt(), 2);
}

TEST_F(Credito, EstornoZeraOSaldoEDeixaOCartaoCinza) {
    Lancamento(1, "G", "50.00");
    ASSERT_TRUE(EstornarCredito(*dados, 50, 1).Vazia());
    // A reversal adds a row of type E with the credit's value, keeping the original G row. Joining
    // the columns checks them in one comparison, and a null in one of them would make the entire
    // text null.
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || '|' || VALOR || '|' || HISTORICO from CLIENTE_CREDITO where CODIGO = 2")),
              QStringLiteral("E|50.00|ESTORNO MANUAL DO CREDITO No.1"));
    EXPECT_TRUE(SaldoDoCreditoCliente(*dados, 50).EhZero());
    EXPECT_EQ(CorDoSaldoCredito(Decimal(4, 3)), QStringLiteral("#6C757D"));
    EXPECT_EQ(CorDoSaldoCredito(Decimal(6, 3)), QStringLiteral("#198754"));
    EXPECT_EQ(TextoContagemCredito(0), QString::fromUtf8("nenhum lançamento"));
    EXPECT_EQ(TextoContagemCredito(2), QString::fromUtf8("2 lançamentos"));
}

// A sale paid with store credit spends it: the second sale cannot spend it again.
TEST_F(Credito, VendaComCreditoGravaOUsoEBarraOSaldoGasto) {
    Lancamento(1, "G", "100.00");
    Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, USA_CREDITO_CLIENTE) values (90, 'CREDITO', 'O', 'S')"));
    for (int venda : {70, 71}) {
        // The single argument fills each %1, so the payment gets the same code as its sale. Each
        // sale asks for 60 of a credit of 100: one fits, two would need 120.
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (%1, 'X', 1, 50)").arg(venda));
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (%1, %1, 90, 'O', 60)").arg(venda));
    }
    // The use is recorded inside the caller's atomic write, so a refusal thrown from it undoes
    // that write as a whole.
    dados->GravarAtomico(QStringLiteral("teste"), [&] { UtilizarCreditoDaVenda(*dados, 70); });
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || '|' || VALOR || '|' || FK_VENDA || '|' || HISTORICO from CLIENTE_CREDITO "
                                   "where TIPO = 'U'")),
              QStringLiteral("U|60.00|70|CREDITO UTILIZADO NA VENDA No.70"));
    // 100.00 less 60.00 leaves 40.00, too little for the 60 of sale 71.
    EXPECT_EQ(SaldoDoCreditoCliente(*dados, 50), D("40.00"));
    try {
        dados->GravarAtomico(QStringLiteral("teste"), [&] { UtilizarCreditoDaVenda(*dados, 71); });
        FAIL() << "o mesmo saldo foi gasto duas vezes";
    } catch (const std::exception& e) {
        EXPECT_EQ(MensagemDaExcecao(e), QStringLiteral("Saldo de credito do cliente insuficiente."));
    }
    // The refused sale left no use behind.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CLIENTE_CREDITO where TIPO = 'U'")).toInt(), 1);
}

TEST_F(Credito, FichaSemClientePadraoERecebimentoComUmaLinhaNoCaixa) {
    // The plan comes from the company's ID_PLA_CONTA_FICHA_CLI, set to 8 in SetUp.
    TLancamentoFicha l = NovoLancamentoFicha(*dados);
    EXPECT_EQ(l.Cliente, 0);  // never the person whose code is the company's
    EXPECT_EQ(l.Plano, 8);
    l.Historico = QStringLiteral("pagou");
    l.Entrada = D("40.00");
    l.Conta = 3;
    l.Forma = 1;
    // The other fields are filled by now, so the missing customer is the one reason left to
    // refuse.
    EXPECT_EQ(GravarRecebimentoFicha(*dados, l).Mensagem, QStringLiteral("Selecione o Cliente!"));
    l.Cliente = 50;
    ASSERT_TRUE(GravarRecebimentoFicha(*dados, l).Vazia());
    // Moving the clock two days on lets the test tell whether saving an existing payment dates its
    // cash row anew.
    Relogio::Congelar(QDateTime(QDate(2026, 4, 22), QTime(9, 0)));
    // The first save left the new code in l, which is how the entry is read back for changing.
    TLancamentoFicha alterado = LerLancamentoFicha(*dados, l.Codigo);
    alterado.Entrada = D("45.00");
    ASSERT_TRUE(GravarRecebimentoFicha(*dados, alterado).Vazia());
    // list() joins the rows with commas, so a single item proves that the second save did not
    // leave two cash rows. That row has the new date, the value 45.00 and the entry's code in both
    // document and history.
    EXPECT_EQ(Texto(QStringLiteral("select list(EMISSAO || '|' || ENTRADA || '|' || DOC || '|' || HISTORICO || '|' || "
                                   "TIPO_MOVIMENTO) from CAIXA")),
              QString::fromUtf8("2026-04-22|45.00|NT.%1|NOTA Nº%1 MARIA|RE").arg(l.Codigo));
    // The history typed as "pagou" is stored in upper case, and the change updated the existing
    // account row.
    EXPECT_EQ(Texto(QStringLiteral("select HISTORICO || '|' || ENTRADA from PESSOA_CONTA")), QStringLiteral("PAGOU|45.00"));

    TLancamentoFicha zero = NovoLancamentoFicha(*dados);
    zero.Cliente = 50;
    zero.Historico = QStringLiteral("X");
    // A new entry starts with no outgoing value, and zero counts as not filled in; a negative
    // value is refused as well.
    EXPECT_EQ(GravarDebitoFicha(*dados, zero).Mensagem, QStringLiteral("Digite o Valor!"));
    zero.Saida = D("-3");
    EXPECT_FALSE(GravarDebitoFicha(*dados, zero).Vazia());
    // The one row is the payment saved earlier; neither debit was written.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PESSOA_CONTA")).toInt(), 1);
}

// A cash row that cannot be written takes the payment's row with it.
TEST_F(Credito, RecebimentoDaFichaEUmaGravacaoSo) {
    Sql(QStringLiteral("create exception E_TESTE_FICHA 'caixa travado'"));
    // The trigger makes the insert into CAIXA fail while the one into PESSOA_CONTA still works,
    // which is the case that would leave half a payment.
    Sql(QStringLiteral("create trigger T_TESTE_FICHA for CAIXA before insert as begin exception E_TESTE_FICHA; end"));
    TLancamentoFicha l = NovoLancamentoFicha(*dados);
    l.Cliente = 50;
    l.Historico = QStringLiteral("pagou");
    l.Entrada = D("40.00");
    l.Conta = 3;
    l.Forma = 1;
    EXPECT_ANY_THROW(GravarRecebimentoFicha(*dados, l));
    // The entry must not keep the code of a row that was rolled back, or a second attempt would
    // take it for an existing one.
    EXPECT_EQ(l.Codigo, 0);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PESSOA_CONTA")).toInt(), 0);
}

TEST_F(Credito, ExclusaoDePessoaNomeiaOQueAUsa) {
    Sql(SqlPessoa(60, QStringLiteral("FORNECEDOR"), false, true));
    Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, GERA_CP, GERA_ES, AJUSTA_PC, "
                       "AJUSTA_PV, EHFISCAL, LEUXML, STATUS) values (1, 1, '2026-04-01', '2026-04-01', 60, 'N', 'N', 'N', "
                       "'N', 'N', 'N', 'F')"));
    // Customer 50 is used in two places, so the refusal has to name both, sale before receivable.
    Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (1, 'F', 1, 50)"));
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKCLIENTE) values (1, 10, 50)"));
    Sql(SqlPessoa(70, QStringLiteral("SEM USO")));
    const QString fim = QString::fromUtf8(". O histórico da empresa depende dele, inclusive o que ainda está em aberto.\r\n\r\n"
                                          "Para tirá-lo de uso, abra o cadastro e desmarque Ativo.");
    EXPECT_EQ(ExcluirPessoa(*dados, 60).Mensagem,
              QString::fromUtf8("Este cadastro não pode ser excluído: ele aparece em compra") + fim);
    EXPECT_EQ(ExcluirPessoa(*dados, 50).Mensagem,
              QString::fromUtf8("Este cadastro não pode ser excluído: ele aparece em venda, contas a receber") + fim);
    // Person 1 is refused as the system's own customer, under a title of its own.
    EXPECT_EQ(ExcluirPessoa(*dados, 1).Titulo, QStringLiteral("Cliente do sistema"));
    EXPECT_TRUE(ExcluirPessoa(*dados, 70).Vazia());
    // People 50 and 60 remain and 70 is gone, which makes 2. Person 1 is added by a query because
    // the test does not insert it: the sum holds whether the migrated database has it or not.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PESSOA where CODIGO in (1, 50, 60, 70)")).toInt(), 2 +
              Valor(QStringLiteral("select count(*) from PESSOA where CODIGO = 1")).toInt());
}

// A check that cannot run is not taken as "no link"; a table the database
// does not have (the pre-sales of an older base) is skipped.
TEST_F(Credito, VinculoQueNaoPodeSerConferidoRecusa) {
    Sql(SqlPessoa(70, QStringLiteral("SEM USO")));
    Sql(QStringLiteral("create exception E_TESTE_VINCULO 'leitura recusada'"));
    // The procedure raises the exception as soon as it is read; suspend makes it one that a select
    // can use.
    Sql(QStringLiteral("create procedure P_TESTE_VINCULO returns (ID_CLIENTE integer) as begin "
                       "exception E_TESTE_VINCULO; suspend; end"));
    // The detail table goes before its master, so that a reference from it cannot block the second
    // drop.
    Sql(QStringLiteral("drop table PRE_VENDA_DETALHE"));
    Sql(QStringLiteral("drop table PRE_VENDA_MASTER"));
    // The view takes the table's name: the check finds something called PRE_VENDA_MASTER, but
    // reading it fails.
    Sql(QStringLiteral("create view PRE_VENDA_MASTER as select ID_CLIENTE from P_TESTE_VINCULO"));
    EXPECT_ANY_THROW(ExcluirPessoa(*dados, 70));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PESSOA where CODIGO = 70")).toInt(), 1);
    // With the view gone the name no longer exists, and the same deletion now goes through.
    Sql(QStringLiteral("drop view PRE_VENDA_MASTER"));
    EXPECT_TRUE(ExcluirPessoa(*dados, 70).Vazia());
}

TEST_F(Credito, ConsumidorFinalCriadoUmaVez) {
    // With everybody inactive there is no active final consumer, whatever the migrated database
    // brought, so the first call has to create one.
    Sql(QStringLiteral("update PESSOA set ATIVO = 'N'"));
    EXPECT_TRUE(GarantirConsumidorFinal(*dados));
    EXPECT_FALSE(GarantirConsumidorFinal(*dados));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from PESSOA where RAZAO = 'CONSUMIDOR FINAL' and ATIVO = 'S' and "
                                   "CLI = 'S'")).toInt(), 1);
}

// ---------------------------------------------------------------- two computers


FILHO_DE_TESTE(OutroComputadorEstornaCredito) {
    // This body runs in a process of its own, started by name from the test below, with its own
    // connection. What it prints is all the parent learns of it.
    TDados d;
    ConectarOutroComputador(d);
    const TRecusa r = EstornarCredito(d, 50, 1);
    ImprimirResultado(r.Vazia() ? QStringLiteral("ESTORNADO") : r.Mensagem);
    return 0;
}

TEST(DoisEstornos, AoMesmoTempoUmSo) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    // The rows are in place before either process begins, so both work on the same credit of 100.
    for (const QString& sql : {QStringLiteral("insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA')"),
                               SqlPessoa(50, QStringLiteral("MARIA")),
                               QStringLiteral("insert into CLIENTE_CREDITO (CODIGO, FK_CLIENTE, TIPO, VALOR) values (1, 50, 'G', 100)")})
        ExecutarNoServidor(p, sql);
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    // No login happens here, so company and user are set by hand.
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QProcess outro;
    // The callback runs during the reversal and starts the other process there, so the two
    // attempts overlap instead of following each other.
    const TRecusa r = EstornarCredito(d, 50, 1, [&] {
        IniciarOutroComputador(outro, QStringLiteral("OutroComputadorEstornaCredito"), p);
    });
    // The wait comes after the reversal has returned. Waiting inside the callback could hang, with
    // the child held up by this write and this write by the child.
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(r.Vazia()) << r.Mensagem.toStdString();
    // The child saw 100 less the 100 already reversed, a balance of 0,00, and was refused for that
    // reason, not by a lock error.
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO Saldo atual (R$0,00) menor que o valor deste credito (R$100,00)")))
        << saida.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from CLIENTE_CREDITO where TIPO = 'E'")), QStringLiteral("1"));
}

// Two tills spend one customer's credit at once: the second waits for the
// first's write and then finds the balance spent, instead of spending what
// the first had not committed yet.
FILHO_DE_TESTE(OutroCaixaUsaCredito) {
    TDados d;
    ConectarOutroComputador(d);
    try {
        d.GravarAtomico(QStringLiteral("credito da venda 71"), [&] { UtilizarCreditoDaVenda(d, 71); });
        ImprimirResultado(QStringLiteral("USADO"));
    } catch (const std::exception& e) {
        // The refusal is printed as the result, so the parent can tell it from a crash or another
        // failure.
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}

TEST(DoisCaixasComCredito, AoMesmoTempoNaoGastamMaisQueOSaldo) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    QStringList sqls = {QStringLiteral("insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA')"), SqlPessoa(50, QStringLiteral("MARIA")),
                        QStringLiteral("insert into CLIENTE_CREDITO (CODIGO, FK_CLIENTE, TIPO, VALOR) values (1, 50, 'G', 100)"),
                        QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, USA_CREDITO_CLIENTE) values (90, "
                                       "'CREDITO', 'O', 'S')")};
    // Sales 70 and 71 each ask for 60 of the 100, so either fits alone but not both.
    for (int venda : {70, 71}) {
        sqls << QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (%1, 'X', 1, 50)").arg(venda);
        sqls << QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (%1, %1, 90, 'O', 60)").arg(venda);
    }
    for (const QString& sql : sqls) ExecutarNoServidor(p, sql);
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QProcess outro;
    d.GravarAtomico(QStringLiteral("credito da venda 70"), [&] {
        // The use is written before the other process starts, so that process meets a write still
        // open.
        UtilizarCreditoDaVenda(d, 70);
        // The other till spends the same credit while this write is still open.
        IniciarOutroComputador(outro, QStringLiteral("OutroCaixaUsaCredito"), p);
    });
    // GravarAtomico has returned by now and its write is closed, which lets the child go on and
    // finish.
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO Saldo de credito do cliente insuficiente."))) << saida.toStdString();
    // Count and sum together: two accepted sales would give 2/120.00.
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) || '/' || sum(VALOR) from CLIENTE_CREDITO where TIPO = 'U'")),
              QStringLiteral("1/60.00"));
}

// The second computer opens the person list on the same empty shop.
FILHO_DE_TESTE(OutroComputadorAbreAsPessoas) {
    TDados d;
    ConectarOutroComputador(d);
    // True means that this call created the person, false that an active one was already there.
    ImprimirResultado(GarantirConsumidorFinal(d) ? QStringLiteral("CRIOU") : QStringLiteral("JA EXISTIA"));
    return 0;
}

TEST(DuasListasDePessoas, AoMesmoTempoUmConsumidorFinal) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    // The company row is needed because it is what the creation locks to make the second computer
    // wait.
    ExecutarNoServidor(p, QStringLiteral("insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA')"));
    ExecutarNoServidor(p, QStringLiteral("update PESSOA set ATIVO = 'N'"));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QProcess outro;
    // With the check made and the company locked, the other computer opens its list.
    const bool criou = GarantirConsumidorFinal(d, [&] {
        // Starting the child here puts it in the gap between check and insert, where two final
        // consumers could otherwise be created.
        IniciarOutroComputador(outro, QStringLiteral("OutroComputadorAbreAsPessoas"), p);
    });
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(criou);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO JA EXISTIA"))) << saida.toStdString();
    // The text results alone would not show a duplicate, so the active rows are counted too.
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from PESSOA where RAZAO = 'CONSUMIDOR FINAL' and ATIVO = 'S'")),
              QStringLiteral("1"));
}
}  // namespace

// Withdrawals and supplies of an open register: the checks, the balance, the
// supervisor, and the movement written with its cash-book row.
#include "VendaDeTeste.h"
#include "checkout/SangriaSuprimento.h"

#include <gtest/gtest.h>

namespace {
// Exercises the register's balance and the recording of withdrawals and supplies, on account 3,
// lot 41, user 1, with 145.00 in cash. GravarSangriaSuprimento returns the code of the movement,
// or 0 when a check, the balance or the supervisor refuses; failures of the database come out as
// exceptions. A success leaves one row in CONTAS_MOVIMENTO and one in CAIXA, tied by the code, and
// the tests compare both tables to see that neither is written alone.
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }

class Sangria : public TesteVenda {
protected:
    void SetUp() override {
        TesteVenda::SetUp();
        Sql("update EMPRESA set ID_CAIXA_GERAL = 9 where CODIGO = 1");
        Sql("update or insert into CONTAS (CODIGO, EMPRESA, DESCRICAO) values (3, 1, 'CAIXA 01') matching (CODIGO)");
        Sql("update or insert into CONTAS (CODIGO, EMPRESA, DESCRICAO) values (9, 1, 'CAIXA GERAL') matching (CODIGO)");
        Sql("update or insert into PLANO (CODIGO, DC, DESCRICAO) values (77, 'D', 'SANGRIAS') matching (CODIGO)");
        // Opening of 100,00 and a cash sale of 50,00 with 5,00 of change.
        Sql("insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, LOTE, FKVENDA, ENTRADA, SAIDA) "
            "values (-1, 3, 1, 41, 0, 100, 0)");
        Venda(40, {"45.00"});
        Sql("insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, LOTE, FKVENDA, ENTRADA, SAIDA) "
            "values (-2, 3, 1, 41, 40, 45, 0)");
        // The forms are replaced so that codes 1 and 2 surely carry the types the balance tells
        // apart, 'D' for cash and 'A' for card.
        Sql("delete from FORMA_PAGAMENTO");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (1, 'DINHEIRO', 'D', 'S')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (2, 'CARTAO', 'A', 'S')");
        Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, TROCO) values (1, 40, 1, 'D', 50, 5)");
        Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR, TROCO) values (2, 40, 2, 'A', 30, 0)");
        // The session must name the same account and lot as the rows above, or the balance would
        // be that of another register. As eSupervisor is true, tests that are not about approval
        // need none.
        dados->idCaixa = 3;
        dados->Lote = 41;
        dados->eSupervisor = true;
    }
    // Valid in every field, so a test can spoil one and know what was refused. The history is in
    // lower case on purpose: it is stored in capitals.
    TMovimentoCaixa Movimento(const char* valor, TTipoMovimentoCaixa tipo = TTipoMovimentoCaixa::Sangria,
                              TDestinoSangria destino = TDestinoSangria::CaixaGeral) {
        TMovimentoCaixa m;
        m.Tipo = tipo;
        m.Historico = QStringLiteral("deposito no banco");
        m.Valor = D(valor);
        m.Plano = 77;
        m.Destino = destino;
        return m;
    }
};
}

TEST_F(Sangria, SaldoContaAberturaDinheiroMenosTrocoERecebimentosMasNaoCartao) {
    // 100 of opening + 50 in cash - 5 of change = 145. The 30 by card are not in the drawer, and
    // the sale's movement of 45 is the same cash, which must not count twice.
    EXPECT_EQ(SaldoDoCaixa(*dados, 1, 41).ComEscala(2).ParaTexto(), "145.00");
    Sql("insert into CRRECEBIMENTO (CODIGO, FKUSUARIO, ID_SUBCAIXA, VALOR_RECEBIDO) values (1, 1, 41, 20)");
    EXPECT_EQ(SaldoDoCaixa(*dados, 1, 41).ComEscala(2).ParaTexto(), "165.00");
    // The lot is the same but the user is not, so none of that money counts.
    EXPECT_EQ(SaldoDoCaixa(*dados, 2, 41).ComEscala(2).ParaTexto(), "0.00");
}

TEST_F(Sangria, IgualAoSaldoPassaUmCentavoAMaisNao) {
    // One cent above the balance is refused with a message and a 0, before anything is written;
    // the exact balance passes below and empties the register.
    EXPECT_EQ(GravarSangriaSuprimento(*dados, Movimento("145.01")), 0);
    EXPECT_EQ(dialogos.value(dialogos.size() - 1), QString::fromUtf8("Atenção / Saldo do caixa insuficiente!\rSaldo:145.00"));
    EXPECT_EQ(Valor("select count(*) from CAIXA").toInt(), 0);
    const int codigo = GravarSangriaSuprimento(*dados, Movimento("145.00"));
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(Texto(QStringLiteral("select ID_CONTA_CAIXA || '/' || ID_USUARIO || '/' || LOTE || '/' || FKVENDA || '/' || "
                                   "HISTORICO || '/' || ENTRADA || '/' || SAIDA from CONTAS_MOVIMENTO where CODIGO = %1")
                        .arg(codigo)),
              "3/1/41/0/DEPOSITO NO BANCO/0.00/145.00");
    // The cash book shows the other side: what leaves the register as SAIDA enters account 9, the
    // company's ID_CAIXA_GERAL, as ENTRADA. DOC carries the movement's code, which links the two
    // rows.
    EXPECT_EQ(Texto("select DOC || '/' || FKCONTA || '/' || FKPLANO || '/' || ENTRADA || '/' || SAIDA || '/' || "
                    "TIPO_MOVIMENTO || '/' || FPG || '/' || HISTORICO from CAIXA"),
              QStringLiteral("RET.%1/9/77/145.00/0.00/VA/1/DEPOSITO NO BANCO").arg(codigo));
    EXPECT_EQ(SaldoDoCaixa(*dados, 1, 41).ComEscala(2).ParaTexto(), "0.00");
    EXPECT_EQ(LinhasDoLog("PDV").filter("sangria confirmada").size(), 1);
    EXPECT_EQ(Valor("select count(*) from AUDITORIA_PDV").toInt(), 1);
}

TEST_F(Sangria, LivroCaixaPeloTipoEDestino) {
    // The book follows the general cash: a supply takes money out of it, a withdrawal sent to it
    // brings money in, and a Retirada is recorded as money going out.
    const struct {
        TTipoMovimentoCaixa tipo;
        TDestinoSangria destino;
        const char* caixa;
    } casos[] = {{TTipoMovimentoCaixa::Suprimento, TDestinoSangria::CaixaGeral, "SUP./0.00/10.00"},
                 {TTipoMovimentoCaixa::Sangria, TDestinoSangria::CaixaGeral, "RET./10.00/0.00"},
                 {TTipoMovimentoCaixa::Sangria, TDestinoSangria::Retirada, "RET./0.00/10.00"}};
    for (const auto& c : casos) {
        // Emptied on each turn because the query below reads the table without a filter and
        // expects a single row.
        Sql("delete from CAIXA");
        const int codigo = GravarSangriaSuprimento(*dados, Movimento("10.00", c.tipo, c.destino));
        ASSERT_GT(codigo, 0);
        // The code is known only after the write, so it is inserted into the expected text: with
        // code 12, "RET./10.00/0.00" becomes "RET.12/10.00/0.00".
        EXPECT_EQ(Texto("select DOC || '/' || ENTRADA || '/' || SAIDA from CAIXA"),
                  QString::fromLatin1(c.caixa).replace(QStringLiteral("./"), QStringLiteral(".%1/").arg(codigo)));
    }
    EXPECT_EQ(LinhasDoLog("PDV").filter("suprimento confirmado").size(), 1);
}

TEST_F(Sangria, FaltasNaEntradaESupervisorQueRecusa) {
    TMovimentoCaixa m = Movimento("10.00");
    // Spaces count as an empty history. Each of the three attempts has one fault, so the list of
    // dialogs shows one message per attempt, in that order.
    m.Historico = QStringLiteral("  ");
    EXPECT_EQ(GravarSangriaSuprimento(*dados, m), 0);
    m = Movimento("10.00");
    m.Plano = 0;
    EXPECT_EQ(GravarSangriaSuprimento(*dados, m), 0);
    EXPECT_EQ(GravarSangriaSuprimento(*dados, Movimento("0")), 0);
    EXPECT_EQ(dialogos, QStringList({QString::fromUtf8("Falta preencher / Informe o HISTÓRICO!"),
                                     "Falta preencher / Selecione Tipo de Conta!", "Falta preencher / Informe o VALOR!"}));
    dados->eSupervisor = false;
    QStringList pedidos;
    // The supervisor is asked once and refuses. In the call after it there is nobody to ask, and
    // that counts as a refusal too.
    EXPECT_EQ(GravarSangriaSuprimento(*dados, Movimento("10.00"), Supervisor(false, &pedidos)), 0);
    EXPECT_EQ(pedidos, QStringList({"Confirmar a sangria do caixa."}));
    EXPECT_EQ(GravarSangriaSuprimento(*dados, Movimento("10.00")), 0) << "sem quem autorize, nao";
    EXPECT_EQ(Valor("select count(*) from CONTAS_MOVIMENTO where SAIDA > 0").toInt(), 0);
    // A supply needs no supervisor.
    EXPECT_GT(GravarSangriaSuprimento(*dados, Movimento("10.00", TTipoMovimentoCaixa::Suprimento)), 0);
    m = Movimento("10.00", TTipoMovimentoCaixa::Suprimento);
    // No account plan has this code. That is not a gap in the form to be pointed out in a dialog,
    // so it comes out as an exception.
    m.Plano = 4242;
    EXPECT_THROW(GravarSangriaSuprimento(*dados, m), std::runtime_error);
    // Without the two movements of the fixture, the movements must equal the cash-book rows: here
    // one of each, from the supply that passed.
    EXPECT_EQ(Valor("select count(*) from CONTAS_MOVIMENTO").toInt() - 2, Valor("select count(*) from CAIXA").toInt());
}

// The cash-book row fails: the movement does not stay behind alone.
TEST_F(Sangria, FalhaNoLivroCaixaDesfazOMovimento) {
    Sql("create exception TESTE_CAIXA_RECUSADO 'caixa recusado'");
    // Refuses every insert into CAIXA, so the failure strikes the second half of the recording,
    // and the movement has to be undone with it.
    Sql("create trigger TESTE_RECUSA_CAIXA for CAIXA before insert as begin exception TESTE_CAIXA_RECUSADO; end");
    EXPECT_ANY_THROW(GravarSangriaSuprimento(*dados, Movimento("10.00")));
    EXPECT_EQ(Valor("select count(*) from CONTAS_MOVIMENTO where SAIDA > 0").toInt(), 0);
}

// A withdrawal goes on only with a supervisor's approval given for it, and
// records who approved in the log and the audit; a bare yes or one given for
// another action writes nothing.
TEST_F(Sangria, AutorizacaoDoSupervisorGravadaNaSangria) {
    dados->eSupervisor = false;
    // A real approval by supervisor 90, but given for ExcluirItem. The action it was given for has
    // to match, so the withdrawal returns 0.
    const auto outraAcao = [this](TAcaoSupervisionada, const QString&) {
        return AutorizacaoDeTeste(dados->Conexao, [this](const QString& s) { Sql(s); }, 90, TAcaoSupervisionada::ExcluirItem);
    };
    EXPECT_EQ(GravarSangriaSuprimento(*dados, Movimento("10.00"), outraAcao), 0);
    EXPECT_EQ(Valor("select count(*) from CONTAS_MOVIMENTO where SAIDA > 0").toInt(), 0);
    EXPECT_GT(GravarSangriaSuprimento(*dados, Movimento("10.00"), Supervisor(true)), 0);
    EXPECT_EQ(Valor("select count(*) from CONTAS_MOVIMENTO where SAIDA > 0").toInt(), 1);
    // The approver stays in the session data, and the log must name the same supervisor once in
    // the line of the withdrawal.
    EXPECT_EQ(dados->idSupervisorAutorizou, 90);
    EXPECT_EQ(LinhasDoLog("PDV").filter("sangria confirmada").join('|').count("supervisor 90"), 1)
        << LinhasDoLog("PDV").join('\n').toStdString();
}

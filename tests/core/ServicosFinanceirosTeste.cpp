// Sale reversal, cash book, receivables and boleto numbering on a migrated database.
#include "core/DadosDeTeste.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/data/ServicosVizinhos.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/PlanoDoComando.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Runs the money services on a test database with the clock stopped and the neighbour hooks saved.
// The helpers write rows straight into the tables, so a test knows each amount before it calls the
// service and reads the tables again after it.
class ServicosFinanceiros : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        // Dates, times, days late and start dates in the checks below are worked out from this
        // moment, 5 April 2026 at 10:15.
        Relogio::Congelar(QDateTime(QDate(2026, 4, 5), QTime(10, 15)));
        salvo = ServicosVizinhos();
    }
    void TearDown() override {
        // Some tests install hooks that capture their own local variables, so the hooks must not
        // outlive the test.
        ServicosVizinhos() = salvo;
        // The stopped clock would otherwise carry over into tests that expect the real time.
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    // One cash-book entry of a sale.
    void Caixa(int codigo, int venda, const char* entrada, const char* saida = "0") {
        // Amounts are placed in the statement as text, so 30.10 reaches the column exactly,
        // without passing through a double.
        Sql(QStringLiteral("insert into CAIXA (CODIGO, EMPRESA, FKVENDA, ENTRADA, SAIDA) values (%1, 1, %2, %3, %4)")
                .arg(codigo).arg(venda).arg(QLatin1String(entrada), QLatin1String(saida)));
    }
    // Without arquivo and uuid the two remittance columns hold empty texts, not nulls: the
    // receivable belongs to no remittance.
    void Receber(int codigo, int venda, const char* valor, const QString& arquivo = {}, const QString& uuid = {}) {
        Sql(QStringLiteral("insert into CRECEBER (CODIGO, FK_VENDA, VALOR, FKEMPRESA, REMESSA_ARQUIVO, "
                           "ID_CBR_REMESSA_UUID) values (%1, %2, %3, 1, '%4', '%5')")
                .arg(codigo).arg(venda).arg(QLatin1String(valor), arquivo, uuid));
    }
    void Remessa(int id, const QString& uuid) {
        // CANCELADA is not given; a new remittance reads as N.
        Sql(QStringLiteral("insert into CBR_REMESSA (ID_EMPRESA, ID_CBR_REMESSA, ID_CBR_REMESSA_UUID) values (1, %1, '%2')")
                .arg(id).arg(uuid));
    }
    // A sale with money in every place a reversal undoes, beside another sale.
    void VendaComDinheiro() {
        arquivo1 = NaPasta(QStringLiteral("rem1.rem"));
        arquivo2 = NaPasta(QStringLiteral("rem2.rem"));
        GravarTexto(arquivo1, QStringLiteral("remessa 1"));
        GravarTexto(arquivo2, QStringLiteral("remessa 2"));
        Remessa(1, QStringLiteral("UUID-1"));
        Remessa(2, QStringLiteral("UUID-2"));
        // Sale 50 brings in 30.10 + 19.90 = 50.00, while sale 51 nets 12.34 - 0.01 = 12.33. Odd
        // cents make a rounded sum or a row taken from the wrong sale show up.
        Caixa(1, 50, "30.10");
        Caixa(2, 50, "19.90");
        Caixa(3, 51, "12.34");
        Caixa(4, 51, "0", "0.01");
        // The two receivables lie in different remittances, each with its own file, so a reversal
        // that handled only the first would leave the second behind.
        Receber(1, 50, "100.01", arquivo1, QStringLiteral("UUID-1"));
        Receber(2, 50, "100.02", arquivo2, QStringLiteral("UUID-2"));
        Receber(3, 51, "7.77");
        Sql(QStringLiteral("insert into PESSOA_CONTA (CODIGO, FKVENDA, ENTRADA) values (1, 50, 5.55)"));
        Sql(QStringLiteral("insert into PESSOA_CONTA (CODIGO, FKVENDA, ENTRADA) values (2, 51, 6.66)"));
        Sql(QStringLiteral("insert into CONTAS_MOVIMENTO (CODIGO, FKVENDA) values (1, 50)"));
        // The credit the sale used, 'U', is undone by a reversal; the credit it gave, 'C', stays.
        Sql(QStringLiteral("insert into CLIENTE_CREDITO (CODIGO, FK_VENDA, TIPO) values (1, 50, 'U')"));
        Sql(QStringLiteral("insert into CLIENTE_CREDITO (CODIGO, FK_VENDA, TIPO) values (2, 50, 'C')"));
    }
    int Conta(const QString& sql) { return Valor(sql).toInt(); }
    // Rows of the sale left in the tables a reversal undoes.
    int RestosDaVenda(int venda) {
        // RDB$DATABASE is Firebird's table of a single row, so the five counts come back as one
        // sum. One arg() call fills every %1. Credits of another type than 'U' are not counted, as
        // the reversal leaves them.
        return Conta(QStringLiteral("select (select count(*) from CAIXA where FKVENDA = %1) + "
                                    "(select count(*) from CRECEBER where FK_VENDA = %1) + "
                                    "(select count(*) from PESSOA_CONTA where FKVENDA = %1) + "
                                    "(select count(*) from CONTAS_MOVIMENTO where FKVENDA = %1) + "
                                    "(select count(*) from CLIENTE_CREDITO where FK_VENDA = %1 and TIPO = 'U') "
                                    "from RDB$DATABASE")
                         .arg(venda));
    }
    QString Cancelada(int id) {
        return Texto(QStringLiteral("select CANCELADA from CBR_REMESSA where ID_CBR_REMESSA = %1").arg(id));
    }

    TServicosVizinhos salvo;
    QString arquivo1, arquivo2;
};

TEST_F(ServicosFinanceiros, EstornoDesfazODinheiroDaVendaEDeixaOResto) {
    VendaComDinheiro();
    QList<QVariantList> auditado;
    // The audit hook records what it is given; its 9 stands in for the number of the audit entry
    // and isn't checked.
    ServicosVizinhos().RegistrarEstornoFinanceiro = [&](int venda, int operador, const QString& forma) {
        auditado.append({venda, operador, forma});
        return 9;
    };
    EstornaFinanceiro(*dados, 50);

    EXPECT_EQ(RestosDaVenda(50), 0);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from CLIENTE_CREDITO where FK_VENDA = 50 and TIPO = 'C'")), 1);
    // The other sale's money is untouched, to the cent.
    EXPECT_EQ(Texto(QStringLiteral("select sum(ENTRADA) - sum(SAIDA) from CAIXA where FKVENDA = 51")), QStringLiteral("12.33"));
    // No sale is named here: of the whole table only the 7.77 of sale 51 may be left.
    EXPECT_EQ(Texto(QStringLiteral("select sum(VALOR) from CRECEBER")), QStringLiteral("7.77"));
    EXPECT_EQ(Texto(QStringLiteral("select sum(ENTRADA) from PESSOA_CONTA")), QStringLiteral("6.66"));
    // Every remittance that held one of the sale's receivables is cancelled, and its file goes.
    EXPECT_EQ(Cancelada(1), QStringLiteral("S"));
    EXPECT_EQ(Cancelada(2), QStringLiteral("S"));
    EXPECT_FALSE(QFile::exists(arquivo1));
    EXPECT_FALSE(QFile::exists(arquivo2));
    ASSERT_EQ(auditado.size(), 1);
    // The call names only the sale. Operator 1 and the empty payment form are filled in on the way
    // to the audit hook, which runs once for the whole reversal and not once for each row.
    EXPECT_EQ(auditado[0], (QVariantList{50, 1, QString()}));
}

TEST_F(ServicosFinanceiros, BancoRecusaENadaEDesfeito) {
    VendaComDinheiro();
    bool auditou = false;
    // This hook is asked before anything is deleted. False vetoes the reversal, and the text it
    // leaves in mensagem becomes the start of the exception's message.
    ServicosVizinhos().GanchoEstornoFinanceiro = [](int venda, QString& mensagem) {
        mensagem = QStringLiteral("Boleto da venda %1 sem baixa").arg(venda);
        return false;
    };
    ServicosVizinhos().RegistrarEstornoFinanceiro = [&](int, int, const QString&) { auditou = true; return 1; };
    try {
        EstornaFinanceiro(*dados, 50);
        // Without this line a reversal that went through would skip the catch block, and the
        // message would never be checked.
        FAIL() << "a recusa do banco devia impedir o estorno";
    } catch (const Excecao& e) {
        // The hook's own text comes first, then an empty line and the fixed advice, so the user
        // reads both the bank's reason and what to do next.
        EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Boleto da venda 50 sem baixa\r\n\r\nA venda NAO foi cancelada. Resolva "
                                                  "a cobrança no banco (ou tente de novo) antes de cancelar."));
    }
    // The audit may speak only of reversals that took place, so a refused one doesn't reach it.
    EXPECT_FALSE(auditou);
    // All seven rows are still there: two in CAIXA, two in CRECEBER, and one each in PESSOA_CONTA,
    // CONTAS_MOVIMENTO and CLIENTE_CREDITO.
    EXPECT_EQ(RestosDaVenda(50), 7);
    EXPECT_EQ(Cancelada(1), QStringLiteral("N"));
    EXPECT_TRUE(QFile::exists(arquivo1));
}

// A delete that fails half-way leaves the sale's money whole: cash book and
// receivables come back, the remittance stays, its file too.
TEST_F(ServicosFinanceiros, FalhaNoMeioDoEstornoNaoDeixaMeioDinheiro) {
    VendaComDinheiro();
    Sql(QStringLiteral("create exception E_TESTE_BLOQUEIO 'movimento bloqueado'"));
    // Only deletes in CONTAS_MOVIMENTO are blocked, so the other tables accept theirs and the
    // failure strikes inside the reversal, not at its door.
    Sql(QStringLiteral("create trigger T_TESTE_BLOQUEIO for CONTAS_MOVIMENTO before delete as begin "
                       "exception E_TESTE_BLOQUEIO; end"));
    EXPECT_ANY_THROW(EstornaFinanceiro(*dados, 50));
    EXPECT_EQ(RestosDaVenda(50), 7);
    // Counting rows is not enough, since a row could come back with another amount: 30.10 + 19.90
    // = 50.00 here and 100.01 + 100.02 = 200.03 below.
    EXPECT_EQ(Texto(QStringLiteral("select sum(ENTRADA) from CAIXA where FKVENDA = 50")), QStringLiteral("50.00"));
    EXPECT_EQ(Texto(QStringLiteral("select sum(VALOR) from CRECEBER where FK_VENDA = 50")), QStringLiteral("200.03"));
    EXPECT_EQ(Cancelada(1), QStringLiteral("N"));
    EXPECT_EQ(Cancelada(2), QStringLiteral("N"));
    // A deleted file can't be rolled back, so files may go only once the database part is certain.
    EXPECT_TRUE(QFile::exists(arquivo1));
    EXPECT_TRUE(QFile::exists(arquivo2));
}

// With no boleto service in the program, a sale whose boleto is registered at
// the bank is not reversed: the customer would stay charged.
TEST_F(ServicosFinanceiros, BoletoRegistradoSemServicoDeBoletosRecusaOEstorno) {
    VendaComDinheiro();
    // TIPO 'B' marks a boleto and REGISTRO_STATUS 'R' one registered at the bank. Only receivable
    // 2 is changed, which is why the message names título 2.
    Sql(QStringLiteral("update CRECEBER set TIPO = 'B', REGISTRO_STATUS = 'R' where CODIGO = 2"));
    // A null hook means that no boleto service is there to ask, so the reversal looks at the
    // receivables itself.
    ServicosVizinhos().GanchoEstornoFinanceiro = nullptr;
    try {
        EstornaFinanceiro(*dados, 50);
        FAIL() << "boleto registrado sem quem o baixe devia impedir o estorno";
    } catch (const Excecao& e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QString::fromUtf8("A venda tem boleto registrado no banco (título 2)")))
            << e.Mensagem().toStdString();
        EXPECT_TRUE(e.Mensagem().endsWith(QStringLiteral("antes de cancelar.")));
    }
    EXPECT_EQ(RestosDaVenda(50), 7);
    EXPECT_EQ(Cancelada(2), QStringLiteral("N"));
    // Written off at the bank ('B') or never registered: the reversal goes on.
    Sql(QStringLiteral("update CRECEBER set REGISTRO_STATUS = 'B' where CODIGO = 2"));
    // The hook is still null: it was the registered boleto that stopped the reversal, not the lack
    // of the service.
    EstornaFinanceiro(*dados, 50);
    EXPECT_EQ(RestosDaVenda(50), 0);
}

// The remittance is cancelled in the database before its file goes: a write
// that fails keeps the file.
TEST_F(ServicosFinanceiros, RemessaSoPerdeOArquivoDepoisDeCanceladaNoBanco) {
    const QString arquivo = NaPasta(QStringLiteral("rem9.rem"));
    GravarTexto(arquivo, QStringLiteral("remessa 9"));
    Remessa(9, QStringLiteral("UUID-9"));
    Sql(QStringLiteral("create exception E_TESTE_REMESSA 'remessa travada'"));
    // The trigger makes the update that cancels the remittance fail, which is the step before the
    // file is removed.
    Sql(QStringLiteral("create trigger T_TESTE_REMESSA for CBR_REMESSA before update as begin "
                       "exception E_TESTE_REMESSA; end"));
    EXPECT_ANY_THROW(DeletaRemessa(*dados, arquivo, QStringLiteral("UUID-9")));
    // The failed call may leave its transaction open. It is rolled back here, so the checks and
    // the drop of the trigger below don't run inside it.
    if (dados->Transacao.Ativa()) dados->Transacao.Rollback();
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(Cancelada(9), QStringLiteral("N"));
    Sql(QStringLiteral("drop trigger T_TESTE_REMESSA"));
    // The same call with the trigger gone does both steps, so it was the failed update alone that
    // kept the file.
    DeletaRemessa(*dados, arquivo, QStringLiteral("UUID-9"));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(Cancelada(9), QStringLiteral("S"));
}

TEST_F(ServicosFinanceiros, TransferenciaGeraAContrapartidaNaContaDestino) {
    // The two transfer plans differ, so the check below shows which one the counter-entry takes:
    // 33, the _C plan.
    Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, ID_PLANO_TRANSFERENCIA_C, ID_PLANO_TRANSFERENCIA_D) "
                       "values (1, 'LOJA', 33, 44)"));
    TConsultaCompartilhada& caixa = c->Q(QStringLiteral("qryCaixa"));
    // The parameters have to be set before Abrir. The period covers all of 2026, so a row dated by
    // the stopped clock falls within it.
    caixa.Param(QStringLiteral("ID")) = 1;
    caixa.Param(QStringLiteral("DATA1")) = QDate(2026, 1, 1);
    caixa.Param(QStringLiteral("DATA2")) = QDate(2026, 12, 31);
    caixa.Abrir();
    caixa.Inserir();
    // A new row gets its entry date from the clock on Inserir, before any column is set.
    EXPECT_EQ(caixa.Campo(QStringLiteral("DT_CADASTRO")).ComoData(), QDate(2026, 4, 5));
    caixa.Definir(QStringLiteral("EMPRESA"), 1);
    caixa.Definir(QStringLiteral("EMISSAO"), QDate(2026, 4, 5));
    // Money leaves account 3, held in FKCONTA, for account 5, held in FK_CONTA1; with
    // TRANSFERENCIA at 1, posting the row also writes the entry in account 5.
    caixa.Definir(QStringLiteral("FKCONTA"), 3);
    caixa.Definir(QStringLiteral("FK_CONTA1"), 5);
    caixa.Definir(QStringLiteral("ENTRADA"), QVariant::fromValue(Decimal(0, 2)));
    // Decimal takes the digits and the number of places: 10000 with 2 is 100.00.
    caixa.Definir(QStringLiteral("SAIDA"), QVariant::fromValue(Decimal(10000, 2)));
    caixa.Definir(QStringLiteral("TRANSFERENCIA"), 1);
    caixa.Postar();
    // Read after Postar, since the row's number is needed for the DOC of the counter-entry.
    const int origem = caixa.Campo(QStringLiteral("CODIGO")).ComoInteiro();

    // The SAIDA of 100.00 in account 3 turns into an ENTRADA of 100.00 in account 5. FK_PAI holds
    // the source account, 3, and DOC holds TRF. and the CODIGO of the source row. In SQL a null in
    // any joined column makes the whole text null, so this also shows that none of the ten is
    // null.
    EXPECT_EQ(Texto(QStringLiteral("select ENTRADA || '|' || SAIDA || '|' || SALDO || '|' || HISTORICO || '|' || FKPLANO "
                                   "|| '|' || BLOQUEADO || '|' || FK_PAI || '|' || DOC || '|' || TRANSFERENCIA || '|' || "
                                   "EMPRESA from CAIXA where FKCONTA = 5")),
              QString::fromUtf8("100.00|0.00|0.00|TRANSFERENCIA P/ CAIXA Nº3|33|S|3|TRF.%1|1|1").arg(origem));
    // A transfer moves money and creates none, so over both accounts the sum is zero.
    EXPECT_EQ(Texto(QStringLiteral("select sum(ENTRADA) - sum(SAIDA) from CAIXA")), QStringLiteral("0.00"));

    // Editing the transfer does not post its money into account 5 again.
    caixa.Editar();
    caixa.Definir(QStringLiteral("HISTORICO"), QStringLiteral("AJUSTE"));
    caixa.Postar();
    // The edit finds the counter-entry already there, so account 5 keeps a single row.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CAIXA where FKCONTA = 5")).toInt(), 1);
}

// A transfer posted through the cash-book query: the row, its counter-entry,
// their edit and their deletion are each one write.
class TransferenciaDoCaixa : public ServicosFinanceiros {
protected:
    void SetUp() override {
        ServicosFinanceiros::SetUp();
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, ID_PLANO_TRANSFERENCIA_C, ID_PLANO_TRANSFERENCIA_D) "
                           "values (1, 'LOJA', 33, 44)"));
        // The query belongs to c; the fixture only keeps a pointer to it, set anew for each test.
        caixa = &c->Q(QStringLiteral("qryCaixa"));
        caixa->Param(QStringLiteral("ID")) = 1;
        caixa->Param(QStringLiteral("DATA1")) = QDate(2026, 1, 1);
        caixa->Param(QStringLiteral("DATA2")) = QDate(2026, 12, 31);
        caixa->Abrir();
    }
    // Posts a transfer of valor from account 3 to account 5. The text must be a well-formed
    // decimal with a point, such as "80.00", because the result of Ler is used at once.
    void Transferir(const char* valor) {
        caixa->Inserir();
        caixa->Definir(QStringLiteral("EMPRESA"), 1);
        caixa->Definir(QStringLiteral("EMISSAO"), QDate(2026, 4, 5));
        caixa->Definir(QStringLiteral("FKCONTA"), 3);
        caixa->Definir(QStringLiteral("FK_CONTA1"), 5);
        caixa->Definir(QStringLiteral("ENTRADA"), QVariant::fromValue(Decimal(0, 2)));
        caixa->Definir(QStringLiteral("SAIDA"), QVariant::fromValue(*Decimal::Ler(QLatin1String(valor))));
        caixa->Definir(QStringLiteral("TRANSFERENCIA"), 1);
        caixa->Postar();
    }
    // Balance of each account, "3:x|5:y".
    QString Saldos() {
        // An account without rows sums to null, which would turn the whole text null, hence the
        // coalesce to 0. After a transfer of 100.00 the result is -100.00|100.00.
        return Texto(QStringLiteral("select coalesce((select sum(ENTRADA - SAIDA) from CAIXA where FKCONTA = 3), 0) || '|' "
                                    "|| coalesce((select sum(ENTRADA - SAIDA) from CAIXA where FKCONTA = 5), 0) "
                                    "from RDB$DATABASE"));
    }
    TConsultaCompartilhada* caixa = nullptr;
};

TEST_F(TransferenciaDoCaixa, ContrapartidaQueFalhaDeixaAsDuasContasComoEstavam) {
    Sql(QStringLiteral("create exception E_TESTE_DESTINO 'conta destino travada'"));
    // Only inserts into account 5 are blocked, so the source row in account 3 is accepted and the
    // failure comes at its counter-entry.
    Sql(QStringLiteral("create trigger T_TESTE_DESTINO for CAIXA before insert as begin "
                       "if (new.FKCONTA = 5) then exception E_TESTE_DESTINO; end"));
    EXPECT_ANY_THROW(Transferir("100.00"));
    EXPECT_EQ(Saldos(), QStringLiteral("0.00|0.00"));
    // Equal balances could also come from two rows that cancel out; the count shows that the
    // source row was taken back too.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CAIXA")).toInt(), 0);
}

TEST_F(TransferenciaDoCaixa, AlterarEApagarMantemAsDuasLinhasJuntas) {
    Transferir("100.00");
    EXPECT_EQ(Saldos(), QStringLiteral("-100.00|100.00"));
    caixa->Editar();
    // Amount and destination change in a single edit, so the counter-entry must follow in both:
    // 150.00 in account 7 and nothing left in account 5.
    caixa->Definir(QStringLiteral("SAIDA"), QVariant::fromValue(Decimal(15000, 2)));
    caixa->Definir(QStringLiteral("FK_CONTA1"), 7);
    caixa->Postar();
    EXPECT_EQ(Saldos(), QStringLiteral("-150.00|0.00"));
    EXPECT_EQ(Texto(QStringLiteral("select sum(ENTRADA) from CAIXA where FKCONTA = 7")), QStringLiteral("150.00"));
    // Still two rows: the counter-entry moved to account 7, and no old one stayed behind in
    // account 5.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CAIXA")).toInt(), 2);

    // The query still stands on the source row, so this deletes from the outgoing side; the next
    // test starts from the incoming one.
    caixa->Excluir();
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CAIXA")).toInt(), 0);
}

TEST_F(TransferenciaDoCaixa, ApagarAContrapartidaLevaASaida) {
    Transferir("80.00");
    Transferir("20.00");
    // Opening the query again loads the counter-entries beside the rows posted through it: two
    // transfers, four rows.
    caixa->Fechar();
    caixa->Abrir();
    ASSERT_EQ(caixa->Linhas(), 4);
    // Looks for the incoming 80.00 in account 5. The break leaves the query standing on that row,
    // which is the one Excluir deletes; reaching the end means it wasn't found.
    for (caixa->Primeiro(); !caixa->Eof(); caixa->Proximo())
        if (caixa->Campo(QStringLiteral("FKCONTA")).ComoInteiro() == 5 &&
            caixa->Campo(QStringLiteral("ENTRADA")).ComoDecimal() == Decimal(8000, 2))
            break;
    ASSERT_FALSE(caixa->Eof());
    caixa->Excluir();
    // Both transfers join the same two accounts, so the partner has to be found by the transfer
    // itself. Only the pair of 80.00 goes and the pair of 20.00 stays.
    EXPECT_EQ(Saldos(), QStringLiteral("-20.00|20.00"));
}

TEST_F(ServicosFinanceiros, ReservadasVaziasSaemSoAsDoCaixaSemMesaESemItens) {
    // Each row gives the sale, its situation, the cash register and the table, 0 for none. Only 61
    // meets every condition: 60 is the sale named in the call, 62 has a table, 63 gets an item
    // below, 64 belongs to register 2 and 65 has situation F.
    const QList<std::tuple<int, const char*, int, int>> vendas = {
        {60, "X", 1, 0}, {61, "X", 1, 0}, {62, "X", 1, 4}, {63, "X", 1, 0}, {64, "X", 2, 0}, {65, "F", 1, 0}};
    for (const auto& [codigo, situacao, caixa, mesa] : vendas)
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, FK_CAIXA, FK_MESA) values "
                           "(%1, '%2', 1, %3, %4)")
                .arg(codigo).arg(QLatin1String(situacao)).arg(caixa).arg(mesa ? QString::number(mesa) : QStringLiteral("null")));
    Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO) values (1, 1, 'P', 1, current_date)"));
    Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD) values (1, 63, 1, 1)"));

    // Register 0 stands for no register, and nothing is removed, although 61 would otherwise
    // qualify.
    LimpaReservadasVazias(*dados, 0, 60);
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from VENDAS_MASTER")), 6);
    LimpaReservadasVazias(*dados, 1, 60);
    // The inner select orders the codes before list joins them, which gives the text a fixed order
    // to compare with.
    EXPECT_EQ(Texto(QStringLiteral("select list(CODIGO, ',') from (select CODIGO from VENDAS_MASTER order by CODIGO)")),
              QStringLiteral("60,62,63,64,65"));
}

TEST_F(ServicosFinanceiros, LancamentoDoCaixaGuardaOValorExato) {
    TLancamentoCaixa l;
    l.Empresa = 1;
    l.IDCR = 77;
    l.FKPLANO = 8;
    l.FKCONTA = 2;
    l.ID_USUARIO = 4;
    l.TIPO_MOVIMENTO = QStringLiteral("RC");
    l.FPG = QStringLiteral("3");
    l.DOC = QStringLiteral("CR 77");
    l.HISTORICO = QStringLiteral("RECEBIMENTO");
    l.TRANSFERENCIA = QStringLiteral("0");
    l.ECARTAO = QStringLiteral("N");
    // 123456789 with two places is 1234567.89, long enough for a value passed through single
    // precision to lose its cents.
    l.ENTRADA = Decimal(123456789, 2);
    // With entry 10 already in the table, the new one comes out as 11.
    Caixa(10, 0, "1");
    InsereCaixa(*dados, l);
    // InsereCaixa may leave its transaction open for the caller; it is committed only when there
    // is one.
    dados->Transacao.Ativa() ? dados->Transacao.Commit() : void();
    // IDCR lands in FKRECEBER, SAIDA was never set and comes out as 0.00, and the dates and the
    // hour are those of the stopped clock.
    EXPECT_EQ(Texto(QStringLiteral("select CODIGO || '|' || ENTRADA || '|' || SAIDA || '|' || FKRECEBER || '|' || "
                                   "EMISSAO || '|' || HORA_EMISSAO || '|' || DT_CADASTRO || '|' || TIPO_MOVIMENTO || '|' "
                                   "|| FPG || '|' || ID_USUARIO from CAIXA where FKRECEBER = 77")),
              QStringLiteral("11|1234567.89|0.00|77|2026-04-05|10:15:00.0000|2026-04-05|RC|3|4"));
}

TEST_F(ServicosFinanceiros, DiasDeAtrasoContamACarencia) {
    const QDate venc(2026, 3, 1);
    // Each row gives today, the days of grace and the days expected, for a title due on 1 March.
    // With 3 days of grace, 4 March is 3 days late and counts 0, while 5 March counts all 4, not
    // just the one past the grace. A day before the due date gives 0, never a negative number.
    const QList<std::tuple<QDate, int, int>> casos = {
        {QDate(2026, 3, 4), 3, 0}, {QDate(2026, 3, 5), 3, 4}, {QDate(2026, 3, 1), 0, 0},
        {QDate(2026, 3, 2), 0, 1}, {QDate(2026, 2, 20), 0, 0}, {QDate(2026, 4, 1), 10, 31}};
    for (const auto& [atual, carencia, dias] : casos)
        EXPECT_EQ(DiasAtraso(venc, atual, carencia), Decimal::DeInteiro(dias)) << atual.toString().toStdString();
}

TEST_F(ServicosFinanceiros, JurosDoTituloCorrente) {
    // Due on 31 March and seen on 5 April, the title is 5 days late. That is past the grace of 2,
    // and all 5 days are charged. JUROS_DIA acts as money per day and not as a percentage of the
    // 10.
    Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, CARENCIA_JUROS, JUROS_DIA) values (1, 'LOJA', 2, 0.37)"));
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, DTVENCIMENTO) values (1, 10, 1, '2026-03-31')"));
    // CalculaJuros is given no title: it works on the row where this query stands, so the query
    // has to be open first.
    TConsultaCompartilhada& cr = c->Q(QStringLiteral("qryCR"));
    cr.Param(QStringLiteral("ID")) = 1;
    cr.Abrir();
    EXPECT_EQ(CalculaJuros(*dados), Decimal(185, 2));  // 5 days late x 0.37
}

TEST_F(ServicosFinanceiros, NumeroDoBoleto) {
    // With no boleto issued yet, the configured 500 is itself the first number handed out.
    Sql(QStringLiteral("insert into CBR_CONFIG (ID_EMPRESA, NUMERO_BOLETO) values (1, 500)"));
    EXPECT_EQ(RetornoNumeroBoleto(*dados), 500);
    // The number handed out is reserved: asking again gives the next one.
    EXPECT_EQ(RetornoNumeroBoleto(*dados), 501);
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA) values (1, 10, 1)"));
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, TIPO, NBOLETO, REGISTRO_STATUS, REMESSA, "
                       "ID_CBR_REMESSA_UUID) values (2, 10, 1, 'B', 7, 'B', 'S', 'U2')"));
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, TIPO, NBOLETO, REGISTRO_STATUS) "
                       "values (3, 10, 1, 'B', 9, 'R')"));
    // A number already on a receivable wins over the counter when it is higher: the counter had
    // reached 501, yet after 600 the next is 601.
    Sql(QStringLiteral("update CRECEBER set NBOLETO = 600 where CODIGO = 3"));
    EXPECT_EQ(RetornoNumeroBoleto(*dados), 601);

    // A receivable with no type yet becomes a boleto and takes the next number, 602.
    UpdateTipoBoleto(*dados, 1);
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || NBOLETO from CRECEBER where CODIGO = 1")), QStringLiteral("B602"));
    UpdateTipoBoleto(*dados, 2);
    // Title 2 was written off at the bank and had been sent in a remittance. It is issued anew as
    // 603, its registration and remittance id are cleared (the two dashes), REMESSA goes to N and
    // REMESSA_REENVIAR to S.
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || NBOLETO || coalesce(REGISTRO_STATUS, '-') || REMESSA || "
                                   "REMESSA_REENVIAR || coalesce(ID_CBR_REMESSA_UUID, '-') from CRECEBER where CODIGO = 2")),
              QStringLiteral("B603-NS-"));
    EXPECT_TRUE(LinhasDoLog(QStringLiteral("Financeiro")).join('\n').contains(QStringLiteral("titulo 2")));
    // Title 3 is registered at the bank under its number, so a new one would part it from the
    // boleto the bank knows; it stays 600R. A title that doesn't exist, 99, is passed over without
    // an exception.
    UpdateTipoBoleto(*dados, 3);
    UpdateTipoBoleto(*dados, 99);
    EXPECT_EQ(Texto(QStringLiteral("select NBOLETO || REGISTRO_STATUS from CRECEBER where CODIGO = 3")), QStringLiteral("600R"));
}

// Two computers asking for a boleto number before either writes it get two numbers.
TEST_F(ServicosFinanceiros, DoisComputadoresNaoRecebemOMesmoNumeroDeBoleto) {
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, TIPO, NBOLETO) values (1, 10, 1, 'B', 41)"));
    // A second TDados with its own connection plays the other computer, as nothing is shared with
    // the first but the database.
    TDados outro;
    outro.Conexao.Params = banco->Parametros();
    outro.Conexao.Conectar();
    // Neither number is written to a receivable between the two calls, so looking up the highest
    // one in CRECEBER, 41, would give 42 twice. The first call has to leave its reservation where
    // the other connection sees it.
    const int a = RetornoNumeroBoleto(*dados);
    const int b = RetornoNumeroBoleto(outro);
    EXPECT_EQ(a, 42);
    EXPECT_EQ(b, 43);
}

TEST_F(ServicosFinanceiros, PagamentoComTefSoQuandoOTerminalUsaCartao) {
    // Payment forms already in the database would take part in the search by type below, so only
    // the two inserted here may remain.
    Sql(QStringLiteral("delete from FORMA_PAGAMENTO"));
    Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, USA_TEF, USA_SUPERTEF) values (1, 'DINHEIRO', 'D', 'N', null)"));
    Sql(QStringLiteral("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, USA_TEF, USA_SUPERTEF) values (2, 'CARTAO', 'C', 'S', 'N')"));
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (1, 70, 1, 'D', 10)"));
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (2, 71, 1, 'C', 10)"));
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (3, 71, 2, 'C', 20.05)"));
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (4, 71, 2, 'C', -1)"));
    // The last argument tells whether the terminal uses cards. Sale 70 was paid in cash and is
    // false even with S; sale 71 has a card form with USA_TEF at S, and is true with S but false
    // with N.
    EXPECT_FALSE(VendaPagaComTEF(*dados, 70, 0, QStringLiteral("S")));
    EXPECT_TRUE(VendaPagaComTEF(*dados, 71, 0, QStringLiteral("S")));
    EXPECT_FALSE(VendaPagaComTEF(*dados, 71, 0, QStringLiteral("N")));
    // 10 + 20.05 = 30.05: the row of -1 is left out, or the sum would be 29.05.
    EXPECT_EQ(BuscaValor(*dados, 71, QStringLiteral("C")), Decimal(3005, 2));
    // A sale without payments gives zero, not an error.
    EXPECT_EQ(BuscaValor(*dados, 72, QStringLiteral("C")), Decimal());
    // The code of the form with that type, or 0 when no form has it.
    EXPECT_EQ(buscafpg(*dados, QStringLiteral("C")), 2);
    EXPECT_EQ(buscafpg(*dados, QStringLiteral("Z")), 0);
}

TEST_F(ServicosFinanceiros, ParcelasDaVenda) {
    EXPECT_EQ(GetParcelas(*dados, 80), QString());
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, FK_VENDA, DTVENCIMENTO) values (1, 10, 1, 80, '2026-05-05')"));
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, FK_VENDA, DTVENCIMENTO) values (2, 1234.5, 1, 80, '2026-06-05')"));
    // Every instalment starts with a blank, the first one too. Amounts take a decimal comma,
    // always two places and no thousands separator, so 1234.5 reads 1234,50.
    EXPECT_EQ(GetParcelas(*dados, 80), QStringLiteral(" 05/05/2026 10,00 05/06/2026 1234,50"));
}

TEST_F(ServicosFinanceiros, VinculacaoDePagamentoDoCeara) {
    Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA')"));
    // The columns are state, tax regime, obligation flag, start date and expected answer. Each
    // false row differs from the first in a single column, so each condition is seen to matter
    // alone. A start date equal to today, 5 April, already counts; the day after doesn't.
    const QList<std::tuple<const char*, const char*, const char*, const char*, bool>> casos = {
        {"CE", "1", "S", "null", true},          {"CE", "1", "S", "'2026-04-05'", true},
        {"CE", "1", "S", "'2026-04-06'", false}, {"CE", "4", "S", "null", false},
        {"CE", "1", "N", "null", false},         {"PA", "1", "S", "null", false}};
    for (const auto& [uf, crt, obrig, data, esperado] : casos) {
        // The date arrives either as null or with its own quotes, so %4 stands in the statement
        // without any.
        Sql(QStringLiteral("update EMPRESA set UF = '%1', CRT = %2, OBRIG_VINC_PAG = '%3', DT_VIGENCIA_VINC_PAG = %4")
                .arg(QLatin1String(uf), QLatin1String(crt), QLatin1String(obrig), QLatin1String(data)));
        EXPECT_EQ(VinculacaoPagObrigatoriaCE(*dados), esperado) << uf << crt << obrig << data;
    }
    // Without a date of its own the company gets one by its regime: blanks around the code are
    // ignored, and an unknown code gets the date used for "x", 1 July 2026.
    EXPECT_EQ(DataVigenciaGrupoVincPag(QStringLiteral(" 1 "), QDate()), QDate(2026, 1, 5));
    EXPECT_EQ(DataVigenciaGrupoVincPag(QStringLiteral("2"), QDate()), QDate(2026, 3, 2));
    EXPECT_EQ(DataVigenciaGrupoVincPag(QStringLiteral("x"), QDate()), QDate(2026, 7, 1));
    // A date set for the company wins over the one of its regime.
    EXPECT_EQ(DataVigenciaGrupoVincPag(QStringLiteral("1"), QDate(2027, 2, 2)), QDate(2027, 2, 2));
}

TEST_F(ServicosFinanceiros, ResumoDoCaixaSemLinhasOuComErro) {
    TConsulta q(dados->Conexao);
    QString mensagem;
    // No rows is reported as false with a message for the user, not as an exception, so the caller
    // has to look at the result before it reads q.
    EXPECT_FALSE(PrepararConsultaResumoCaixa(*dados, 1, 3, 1, q, mensagem));
    EXPECT_EQ(mensagem, QString::fromUtf8("Não exite dados Para Exibir!!"));
    Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO) values (1, 1, 'P', 1, current_date)"));
    Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, LOTE, FK_USUARIO) values (1, 'F', 1, 3, 1)"));
    Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, LOTE, FK_USUARIO) values (2, 'F', 1, 3, 1)"));
    Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL) values (1, 1, 1, 1.5, 3.33)"));
    Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, TOTAL) values (2, 2, 1, 2, 4.44)"));
    ASSERT_TRUE(PrepararConsultaResumoCaixa(*dados, 1, 3, 1, q, mensagem)) << mensagem.toStdString();
    // The same product sold in two sales of lot 3 comes out as one total: 3.33 + 4.44 = 7.77.
    EXPECT_EQ(q.Campo(QStringLiteral("TOTAL")).ComoDecimal(), Decimal(777, 2));
}

TEST_F(ServicosFinanceiros, SituacaoDaNFCeQueTravaAVenda) {
    const QList<std::pair<QString, QString>> casos = {
        {"T", "autorizada"}, {"C", "cancelada"}, {"I", "inutilizada"}, {"X", "denegada"},
        {"D", "em duplicidade na Sefaz"}, {"E", QString::fromUtf8("na situação E")}};
    // Letters with a name of their own get it; E has none and falls back to a text that shows the
    // letter itself.
    for (const auto& [letra, texto] : casos) EXPECT_EQ(DescricaoSituacaoNFCe(letra), texto);

    // The sale has two notes: number 15 in situation T holds it, while 16 in situation G doesn't.
    // The series is stored with a trailing blank and has to come back trimmed, as the joined "1T"
    // shows.
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, FK_VENDA, NUMERO, SERIE, SITUACAO) values (1, 90, 15, '1 ', 'T')"));
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, FK_VENDA, NUMERO, SERIE, SITUACAO) values (2, 90, 16, '1', 'G')"));
    int numero = -1;
    QString serie, situacao;
    ASSERT_TRUE(NFCeQueTravaVenda(*dados, 90, numero, serie, situacao));
    EXPECT_EQ(numero, 15);
    EXPECT_EQ(serie + situacao, QStringLiteral("1T"));
    EXPECT_TRUE(checanfce(*dados, 90));
    EXPECT_FALSE(NFCeQueTravaVenda(*dados, 91, numero, serie, situacao));
    // When no note holds the sale the number is set back to 0, so the 15 of the earlier call can't
    // be taken for this sale's.
    EXPECT_EQ(numero, 0);
}
TEST_F(ServicosFinanceiros, LimpezasPontuais) {
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, TIPO, VALOR, NSU, INDICE, REDE, REDECNPJ, FEZ_TEF) "
                       "values (1, 70, 'C', 10, '123', '1', 'REDE', '1', 'S')"));
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, TIPO, VALOR, NSU, INDICE, REDE, REDECNPJ, FEZ_TEF) "
                       "values (2, 70, 'C', 10, '456', '2', 'REDE', '1', 'S')"));
    LimpaTEF(*dados, QStringLiteral("123"));
    // Row 1 lost its four card fields, shown as four dashes, and FEZ_TEF went to N. Row 2 belongs
    // to the same sale but has another NSU, and keeps everything.
    EXPECT_EQ(Texto(QStringLiteral("select list(CODIGO || ':' || coalesce(NSU, '-') || coalesce(INDICE, '-') || "
                                   "coalesce(REDE, '-') || coalesce(REDECNPJ, '-') || FEZ_TEF, ',') from "
                                   "(select * from VENDAS_FPG order by CODIGO)")),
              QStringLiteral("1:----N,2:4562REDE1S"));

    Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, E_MEDIO) "
                       "values (1, 1, 'P', 1, current_date, 1, 1)"));
    // The last argument decides whether stock is given back: 1 changes nothing and 0 adds both
    // quantities. Of these two calls only the second counts, so 1 + 2.5 = 3.5 and 1 + 1.25 = 2.25.
    EstornaEstoque(*dados, 1, Decimal(25, 1), Decimal(125, 2), 1);
    EstornaEstoque(*dados, 1, Decimal(25, 1), Decimal(125, 2), 0);
    EXPECT_EQ(Texto(QStringLiteral("select QTD_ATUAL || '|' || E_MEDIO from PRODUTO")), QStringLiteral("3.500000|2.250"));
    Sql(QStringLiteral("update PRODUTO set E_MEDIO = null"));
    // Adding to null gives null in SQL, so the empty E_MEDIO has to be taken as zero to reach
    // 1.25.
    EstornaEstoque(*dados, 1, Decimal(1, 0), Decimal(125, 2), 0);
    EXPECT_EQ(Texto(QStringLiteral("select QTD_ATUAL || '|' || coalesce(E_MEDIO, 'nulo') from PRODUTO")),
              QStringLiteral("4.500000|1.250"))
        << "a quantidade fiscal nula conta de zero";

    Caixa(1, 0, "5");
    Caixa(2, 0, "6");
    // Only entry 1 is tied to receivable 9; entry 2 has none and must survive the clean-up.
    Sql(QStringLiteral("update CAIXA set FKRECEBER = 9 where CODIGO = 1"));
    LimpaCaixa(*dados, 9);
    EXPECT_EQ(Texto(QStringLiteral("select list(CODIGO) from CAIXA")), QStringLiteral("2"));
}
}  // namespace

// A sale has money to undo when any one place the reversal undoes holds a row
// of it; a credit it was given (not used), or another sale's rows, are none.
TEST_F(ServicosFinanceiros, VendaTemFinanceiroEmQualquerLugarQueOEstornoDesfaz) {
    // Each case is a single row to insert and the answer expected for sale 50; a null linha
    // inserts nothing.
    const struct {
        const char* linha;
        bool tem;
    } casos[] = {
        {nullptr, false},
        {"insert into CAIXA (CODIGO, EMPRESA, FKVENDA, ENTRADA, SAIDA) values (1, 1, 50, 1, 0)", true},
        {"insert into CRECEBER (CODIGO, FK_VENDA, VALOR, FKEMPRESA) values (1, 50, 1, 1)", true},
        {"insert into PESSOA_CONTA (CODIGO, FKVENDA, ENTRADA) values (1, 50, 1)", true},
        {"insert into CONTAS_MOVIMENTO (CODIGO, FKVENDA) values (1, 50)", true},
        {"insert into CLIENTE_CREDITO (CODIGO, FK_VENDA, TIPO) values (1, 50, 'U')", true},
        {"insert into CLIENTE_CREDITO (CODIGO, FK_VENDA, TIPO) values (1, 50, 'C')", false},
        {"insert into CAIXA (CODIGO, EMPRESA, FKVENDA, ENTRADA, SAIDA) values (1, 1, 51, 1, 0)", false},
    };
    for (const auto& c : casos) {
        // All five tables are emptied before each case, so the answer rests on the one row of that
        // case and not on those before it.
        for (const char* t : {"CAIXA", "CRECEBER", "PESSOA_CONTA", "CONTAS_MOVIMENTO", "CLIENTE_CREDITO"})
            Sql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        if (c.linha) Sql(QLatin1String(c.linha));
        EXPECT_EQ(VendaTemFinanceiro(*dados, 50), c.tem) << (c.linha ? c.linha : "nada");
    }
    // Asked at every conclusion: none of the five places, each growing with
    // the shop's history, is read whole.
    const QString plano = PlanoDoComando(dados->Conexao, QStringLiteral("select 1 from RDB$DATABASE where ") +
                                                             CondicaoVendaTemFinanceiro(QStringLiteral(":VD")));
    // In a Firebird plan, NATURAL after a table's name means that it is read from end to end; an
    // indexed read names the index instead.
    for (const char* t : {"CAIXA", "CRECEBER", "PESSOA_CONTA", "CONTAS_MOVIMENTO", "CLIENTE_CREDITO"})
        EXPECT_FALSE(plano.contains(QLatin1String(t) + QStringLiteral(" NATURAL"))) << plano.toStdString();
}

// The income statement's data audit over a real database: what each subject
// counts and what each correction writes (and refuses to write).
#include "reports/dre/AuditorDRE.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "reports/Json.h"
#include "reports/LojaDeRelatorios.h"

#include <gtest/gtest.h>

namespace {
// The clock is frozen because a correction writes the current date. The base class opens the
// database before the auditor member is built on its connection, and the auditor works for company
// 1, with company 2 there to show what must stay untouched.
class AuditorDRE : public ::testing::Test, public TLojaDeRelatorios {
protected:
    AuditorDRE() {
        Relogio::Congelar(QDateTime(QDate(2026, 11, 20), QTime(15, 30)));
        Empresa(1, 3);
        Empresa(2, 3, QStringLiteral("OUTRA"));
    }
    // The clock is shared by the process, so the next test would otherwise run on the frozen date.
    ~AuditorDRE() override { Relogio::Soltar(); }
    QString Valor(const QString& sql) { return ValorConfirmado(*c, sql); }
    TAuditorDRE auditor{*c, 1};
};

TEST_F(AuditorDRE, DevolucoesSoMudamDeContaQuandoHaContaDeDevolucao) {
    Plano(901, "ENERGIA", "DOP", "GERAIS");
    // Of the three rows, this is the one to be found, in mixed case and with more text after the
    // word. The next belongs to company 2 and the third is an ordinary expense.
    Sql("INSERT INTO CAIXA (CODIGO, EMISSAO, FKPLANO, HISTORICO, SAIDA, EMPRESA) VALUES (1, '2026-08-10', 901, 'Devolucao venda 5', 30, 1)");
    Sql("INSERT INTO CAIXA (CODIGO, EMISSAO, FKPLANO, HISTORICO, SAIDA, EMPRESA) VALUES (2, '2026-08-10', 901, 'DEVOLUCAO', 20, 2)");
    Sql("INSERT INTO CAIXA (CODIGO, EMISSAO, FKPLANO, HISTORICO, SAIDA, EMPRESA) VALUES (3, '2026-08-10', 901, 'LUZ', 99, 1)");
    // Removes the return accounts the chart may already have, so the correction has nowhere to
    // move the row.
    Sql("DELETE FROM PLANO WHERE UPPER(DESCRICAO) STARTING WITH 'DEVOLU'");
    EXPECT_EQ(auditor.ContarDevolucoes().Qtd, 1);
    EXPECT_EQ(JsonNumero(auditor.ContarDevolucoes().Valor), "30");
    try {
        auditor.CorrigirDevolucoes();
        FAIL() << "corrigiu sem conta de devolucao";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Nao existe conta de DEVOLUCAO no plano de contas. Cadastre uma antes de corrigir.");
    }
    // The refusal came before any write.
    EXPECT_EQ(Valor("SELECT LIST(FKPLANO) FROM CAIXA"), "901,901,901");
    Plano(950, "DEVOLUCAO DE MERCADORIA", "NAO", "");
    EXPECT_EQ(auditor.CorrigirDevolucoes(), 1);
    // The rows are ordered in the inner query because LIST promises no order of its own. Row 1
    // moved to account 950 with its value unchanged.
    EXPECT_EQ(Valor("SELECT LIST(FKPLANO || ':' || SAIDA) FROM (SELECT * FROM CAIXA ORDER BY CODIGO)"), "950:30.00,901:20.00,901:99.00");
    // A return that sits in a return account is no longer a finding, so running the correction
    // twice is harmless.
    EXPECT_EQ(auditor.ContarDevolucoes().Qtd, 0);
}

TEST_F(AuditorDRE, TituloComContaNoPagamentoNaoEstaSemContaENaoMuda) {
    Plano(901, "ENERGIA", "DOP", "GERAIS");
    Pagar(1, 1, "2026-11-03", "100", 0);
    Pagamento(1, 1, 1, "2026-11-20", 901, "0");
    Pagar(2, 1, "2026-11-03", "40", 0);
    Pagar(3, 1, "2026-11-03", "60", 0);
    Sql("UPDATE CPAGAR SET FKFORNECE = 8 WHERE CODIGO IN (2, 3)");
    // Bill 1 has no account of its own but its payment has one, so it is left out. Bills 2 and 3
    // remain, 40 + 60 = 100.
    EXPECT_EQ(auditor.ContarTitulos().Qtd, 2);
    EXPECT_EQ(JsonNumero(auditor.ContarTitulos().Valor), "100");
    // A zero bill or a zero account is refused with false, not with an exception.
    EXPECT_FALSE(auditor.ClassificarTitulo(0, 901));
    EXPECT_FALSE(auditor.ClassificarTitulo(2, 0));
    EXPECT_TRUE(auditor.ClassificarTitulo(2, 901));
    EXPECT_FALSE(auditor.ClassificarTitulo(2, 902));  // already classified: kept
    // Supplier 8 has bills 2 and 3, but 2 was classified just above, so one bill changes.
    EXPECT_EQ(auditor.ClassificarPorFornecedor(8, 901), 1);
    // Bill 1 still has no account, shown as 0.
    EXPECT_EQ(Valor("SELECT LIST(COALESCE(FK_PLANO, 0)) FROM (SELECT * FROM CPAGAR ORDER BY CODIGO)"), "0,901,901");
}

TEST_F(AuditorDRE, CustoIrrealDivididoPorCemGuardaOAnterior) {
    Produto(1, "CAFE", "1480", "1", 1, 0, "0", "15");
    EXPECT_EQ(auditor.ContarCustoIrreal().Qtd, 1);
    // 148000 with two decimal places is 1480.00, and divided by 100 it gives 14.80. The old cost
    // is kept in PR_CUSTO_ANTERIOR.
    EXPECT_TRUE(auditor.CorrigirCustoProduto(1, Decimal(148000, 2).Dividido(Decimal::DeInteiro(100), 2)));
    EXPECT_EQ(Valor("SELECT PR_CUSTO || '/' || PR_CUSTO_ANTERIOR FROM PRODUTO"), "14.80/1480.00");
    EXPECT_EQ(auditor.ContarCustoIrreal().Qtd, 0);
    // A zero cost is not accepted as a correction.
    EXPECT_FALSE(auditor.CorrigirCustoProduto(1, Decimal()));
    EXPECT_FALSE(auditor.GravarCustoProduto(1, Decimal::DeInteiro(3)));  // has a cost already
}

TEST_F(AuditorDRE, CustosSugeridosSoNosProdutosDaEmpresa) {
    Produto(1, "DA EMPRESA", "0");
    Sql("INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, UNIDADE, DT_CADASTRO, PR_CUSTO, ATIVO) "
        "VALUES (2, 2, 'DA OUTRA', 1, 'UN', '2020-01-01', 0, 'S')");
    // Writes a purchase of company 1 with a single item. The same id serves both rows, and the
    // date goes into both the entry and the issue columns.
    auto compra = [&](int id, const char* data, int produto, const char* valor) {
        Sql(QStringLiteral("INSERT INTO COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, "
                           "EHFISCAL, LEUXML, STATUS) VALUES (%1, 1, '%2', '%2', 1, 'N', 'S', 'N', 'N', 'S', 'N', 'F')").arg(id).arg(data));
        Sql(QStringLiteral("INSERT INTO COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, CFOP, FK_PRODUTO, CST_ICM, VL_UNITARIO) "
                           "VALUES (%1, %1, 1, 1, '1102', %2, '00', %3)").arg(id).arg(produto).arg(valor));
    };
    compra(1, "2026-01-10", 1, "7");
    // The later purchase decides: 9.5 from May is used, not 7 from January.
    compra(2, "2026-05-10", 1, "9.5");
    // Company 1 bought this product too, but the product is registered to company 2, so its cost
    // stays at zero.
    compra(3, "2026-05-10", 2, "4");
    EXPECT_EQ(auditor.AplicarCustosSugeridos(), 1);
    EXPECT_EQ(Valor("SELECT LIST(PR_CUSTO) FROM (SELECT * FROM PRODUTO ORDER BY CODIGO)"), "9.50,0.00");
}

TEST_F(AuditorDRE, VendaVaziaComFormaDePagamentoNaoECancelada) {
    Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (1, '2026-11-01', 0, 'F', 1)");
    Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (2, '2026-11-01', 0, 'F', 1)");
    // Sale 2 has no items either, but this payment row, even with value 0, keeps it from being
    // cancelled. Sale 3 is spared because it is of company 2.
    Sql("INSERT INTO VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, SITUACAO) VALUES (1, 2, 1, 0, 'F')");
    Sql("INSERT INTO VENDAS_MASTER (CODIGO, DATA_SAIDA, TOTAL, SITUACAO, FKEMPRESA) VALUES (3, '2026-11-01', 0, 'F', 2)");
    EXPECT_EQ(auditor.CancelarVendasVazias(), 1);
    EXPECT_EQ(Valor("SELECT LIST(SITUACAO) FROM (SELECT * FROM VENDAS_MASTER ORDER BY CODIGO)"), "C,F,F");
    // The cancellation date is the frozen day, and the reason is written with it.
    EXPECT_EQ(Valor("SELECT DATA_CANCELAMENTO || ' ' || MOTIVO_CANCELAMENTO FROM VENDAS_MASTER WHERE CODIGO = 1"),
              "2026-11-20 AUDITORIA DA DRE: venda finalizada sem item nenhum");
}

TEST_F(AuditorDRE, ContaSemGrupoGanhaOGrupoUmaVez) {
    Plano(907, "SEM GRUPO", "", "");
    Pagar(1, 1, "2026-11-03", "25", 907);
    const TContagemAuditoria antes = auditor.ContarContas();
    // At least one, as the chart may hold other accounts without a group. The value is exact
    // because the bill of 25 is the sole movement.
    EXPECT_GE(antes.Qtd, 1);
    EXPECT_EQ(JsonNumero(antes.Valor), "25");
    // A group made of spaces is refused, so the account is still free for the next call.
    EXPECT_FALSE(auditor.ClassificarConta(907, "  ", ""));
    EXPECT_TRUE(auditor.ClassificarConta(907, "DOP", "ADMINISTRATIVAS"));
    // The first group stays: a second classification returns false and writes nothing.
    EXPECT_FALSE(auditor.ClassificarConta(907, "DFI", ""));
    EXPECT_EQ(Valor("SELECT GRUPO_DRE || '/' || SUBGRUPO_DRE FROM PLANO WHERE CODIGO = 907"), "DOP/ADMINISTRATIVAS");
}
}  // namespace

// Cancelling the open sale at the till: the money, the stock, the audit copy,
// the imported quote and the 'C' commit together or not at all; the PIX
// refund is offered only once the sale really is cancelled. Removing a line
// keeps the discount of the quote the sale came from.
#include "BaseCaixa.h"
#include "core/data/ServicosVizinhos.h"
#include "platform/base/Excecao.h"
#include "pos/CancelamentoPDV.h"
#include "pos/ServicosPDV.h"

#include <gtest/gtest.h>

namespace {
class CancelamentoPDV : public TesteCaixa {
protected:
    void SetUp() override {
        TesteCaixa::SetUp();
        Produto(10, "5.00", "100");
        venda->VendaExiste();
        ASSERT_EQ(Passar("10", QStringLiteral("2")).Desfecho, TItemPDV::TDesfecho::Lancado);
        codigo = venda->Codigo();
        // The sale's money as the payment screen leaves it, and the quote it came from.
        Sql(QStringLiteral("insert into CAIXA (CODIGO, EMPRESA, FKCONTA, EMISSAO, ENTRADA, SAIDA, FKVENDA) values (901, 1, 3, "
                           "current_date, 10, 0, %1)").arg(codigo));
        Sql(QStringLiteral("insert into CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, LOTE, FKVENDA, ENTRADA, SAIDA) "
                           "values (902, 3, 1, 41, %1, 10, 0)").arg(codigo));
        Sql(QStringLiteral("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, FK_VENDA) values (903, 10, 1, %1)").arg(codigo));
        Sql("insert into ORCAMENTO (CODIGO, DATA, SITUACAO, TOTAL) values (57, current_date, 'I', 10)");
        Sql(QStringLiteral("update VENDAS_MASTER set FKORCAMENTO = 57 where CODIGO = %1").arg(codigo));
        Sql("create exception TESTE_FALHA 'gravacao recusada no teste'");
        // The audit of the money undone, as the program's start-up installs it.
        InstalarServicosPDV(*dados);
        ServicosVizinhos().OferecerDevolucaoPix = [this](int v) {
            ofertas << QStringLiteral("%1 %2 %3").arg(v).arg(Situacao()).arg(dados->Transacao.Ativa() ? "aberta" : "fechada");
        };
    }
    void TearDown() override {
        ServicosVizinhos().OferecerDevolucaoPix = [](int) {};
        ServicosVizinhos().RegistrarEstornoFinanceiro = [](int, int, const QString&) { return 0; };
        ServicosVizinhos().DesfazerTEFSemTerceiraPerna = [](const QString&) { return 0; };
        TesteCaixa::TearDown();
    }
    QString Situacao() { return Texto(QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = %1").arg(codigo)); }
    // Situation | stock | cash book, drawer and receivable rows | audit rows | quote.
    QString Estado() {
        return Texto(QStringLiteral(
                         "select V.SITUACAO || '|' || cast(P.QTD_ATUAL as integer) || '|' || (select count(*) from CAIXA where "
                         "FKVENDA = V.CODIGO) || (select count(*) from CONTAS_MOVIMENTO where FKVENDA = V.CODIGO) || (select "
                         "count(*) from CRECEBER where FK_VENDA = V.CODIGO) || '|' || (select count(*) from AUDITORIA_PDV) || "
                         "(select count(*) from AUDITORIA_PDV_ITEM) || '|' || (select SITUACAO from ORCAMENTO where CODIGO = 57) "
                         "from VENDAS_MASTER V, PRODUTO P where V.CODIGO = %1 and P.CODIGO = 10")
                         .arg(codigo));
    }
    int codigo = 0;
    QStringList ofertas;
};
}

// Everything goes in one write; the reason is kept to 200 characters; the
// refund is offered after the commit, on a sale already cancelled.
TEST_F(CancelamentoPDV, TudoNumaGravacaoEADevolucaoPixDepoisDoCommit) {
    ASSERT_EQ(Estado(), "X|98|111|00|I");
    const QString motivo = QString(250, QLatin1Char('m'));
    CancelarVendaPDV(*venda, TAutorizacao(), motivo);
    EXPECT_EQ(Estado(), "C|100|000|21|F");
    EXPECT_EQ(Texto(QStringLiteral("select char_length(MOTIVO_CANCELAMENTO) || '|' || TOTAL from VENDAS_MASTER where CODIGO = %1")
                        .arg(codigo)),
              "200|10.00");
    EXPECT_EQ(Texto("select list(EVENTO, ',') from (select EVENTO from AUDITORIA_PDV order by CODIGO)"), "CANCELA_CUPOM,ESTORNO_FINANC");
    EXPECT_EQ(ofertas, QStringList{QStringLiteral("%1 C fechada").arg(codigo)});
}

// A boleto the bank still holds refuses before anything is written; a write
// that fails half-way leaves the money, the stock, the audit and the quote as
// they were, and no refund is offered for a sale still open.
struct TFalhaDoCancelamento {
    const char* nome;
    const char* preparo;
    const char* mensagem;
};

class CancelamentoQueFalha : public CancelamentoPDV, public ::testing::WithParamInterface<TFalhaDoCancelamento> {};

TEST_P(CancelamentoQueFalha, NadaMudaENadaSeOferece) {
    const TFalhaDoCancelamento& caso = GetParam();
    Sql(QString::fromUtf8(caso.preparo).arg(codigo));
    const QString antes = Estado();
    try {
        CancelarVendaPDV(*venda, TAutorizacao(), QStringLiteral("desistiu"));
        ADD_FAILURE() << "cancelou";
    } catch (const std::exception& e) {
        EXPECT_TRUE(MensagemDaExcecao(e).contains(QString::fromUtf8(caso.mensagem))) << MensagemDaExcecao(e).toStdString();
    }
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Situacao(), "X");
    EXPECT_TRUE(ofertas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CancelamentoQueFalha,
    ::testing::Values(
        TFalhaDoCancelamento{"BoletoNoBanco",
                             "insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, FK_VENDA, TIPO, REGISTRO_STATUS) values (904, 10, 1, "
                             "%1, 'B', 'R')",
                             "A venda NAO foi cancelada"},
        TFalhaDoCancelamento{"GravacaoRecusada",
                             "create trigger TESTE_SEM_CANCELAR for VENDAS_MASTER before update as begin if (new.SITUACAO = 'C' "
                             "and new.CODIGO = %1) then exception TESTE_FALHA; end",
                             ""}),
    [](const auto& info) { return std::string(info.param.nome); });

// Removing a line: the discount of the quote the sale came from stays (never
// above what is left); a counter sale's lines decide its discount.
struct TDescontoNaExclusao {
    const char* nome;
    int orcamento;
    const char* desconto;
    const char* esperado;  // DESCONTO|TOTAL after the line left
};

class DescontoNaExclusao : public TesteCaixa, public ::testing::WithParamInterface<TDescontoNaExclusao> {};

TEST_P(DescontoNaExclusao, DescontoDaVendaDepoisDaExclusao) {
    const TDescontoNaExclusao& caso = GetParam();
    Produto(10, "5.00", "100");
    Produto(11, "7.00", "100");
    venda->VendaExiste();
    ASSERT_EQ(Passar("10").Desfecho, TItemPDV::TDesfecho::Lancado);
    ASSERT_EQ(Passar("11").Desfecho, TItemPDV::TDesfecho::Lancado);
    Sql(QStringLiteral("update VENDAS_MASTER set FKORCAMENTO = %1, DESCONTO = %2, TOTAL = SUBTOTAL - %2 where CODIGO = %3")
            .arg(caso.orcamento)
            .arg(QString::fromLatin1(caso.desconto))
            .arg(venda->Codigo()));
    const int linha = Valor(QStringLiteral("select CODIGO from VENDAS_DETALHE where FKVENDA = %1 and ID_PRODUTO = 11").arg(venda->Codigo())).toInt();
    ASSERT_TRUE(item->ExcluirItem(linha, TAutorizacao(), QStringLiteral("errou")));
    EXPECT_EQ(Texto(QStringLiteral("select DESCONTO || '|' || TOTAL from VENDAS_MASTER where CODIGO = %1").arg(venda->Codigo())),
              QString::fromLatin1(caso.esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, DescontoNaExclusao,
                         ::testing::Values(TDescontoNaExclusao{"DoOrcamentoFica", 57, "3.00", "3.00|2.00"},
                                           TDescontoNaExclusao{"DoOrcamentoNuncaPassaDoQueSobra", 57, "8.00", "5.00|0.00"},
                                           TDescontoNaExclusao{"DeBalcaoSaiComALinha", 0, "3.00", "0.00|5.00"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A sale whose pre-sale link is only in its notes (the text the import
// writes) gives that pre-sale back to the import list when cancelled.
TEST_F(CancelamentoPDV, PreVendaDasObservacoesVoltaParaAImportacao) {
    Sql("insert into PRE_VENDA_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, TOTAL) values (58, current_date, 'I', 10)");
    Sql(QStringLiteral("update VENDAS_MASTER set FKORCAMENTO = null, FK_PRE_VENDA = null, OBSERVACOES = '%1' where CODIGO = %2")
            .arg(QString::fromUtf8("Pré-venda: 58"))
            .arg(codigo));
    CancelarVendaPDV(*venda, TAutorizacao(), QStringLiteral("desistiu"));
    EXPECT_EQ(Texto("select SITUACAO from PRE_VENDA_MASTER where CODIGO = 58"), "F");
    EXPECT_EQ(Texto("select SITUACAO from ORCAMENTO where CODIGO = 57"), "I");
}

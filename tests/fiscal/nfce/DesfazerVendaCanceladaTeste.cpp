// The sale behind a cancelled NFC-e: its live items back to stock once, a
// returned item or a missing sale moving nothing.
#include "catalog/BaseEstoque.h"
#include "core/data/ServicosVizinhos.h"
#include "fiscal/nfce/DesfazerVendaCancelada.h"

#include <gtest/gtest.h>

// Runs DesfazerVendaCancelada against a test database and watches the stock balance it leaves. The
// fixture seeds products and sale 50, each test adds item lines with Linha, reads RealD, runs the
// reversal through Erro and reads RealD again. Both outcomes matter in each case: the text of the
// refusal and whether the goods moved.
class DesfazerVendaCanceladaTeste : public TesteEstoque {
protected:
    void SetUp() override {
        TesteEstoque::SetUp();
        for (int p : {1, 2, 3}) Produto(p, "10");
        Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, DATA_EMISSAO, SITUACAO) values (50, 1, '2026-06-15', 'F')");
    }
    // A line of sale 50; `mais` as "COLUNA=valor" pairs.
    void Linha(int codigo, int item, int produto, const char* qtd, const QStringList& mais = {}) {
        // Each pair is cut at its first '=': "SITUACAO='C'" adds ", SITUACAO" to the columns and
        // ", 'C'" to the values. With no pairs both strings stay empty and the insert keeps its
        // five fixed columns.
        QString colunas, valores;
        for (const QString& par : mais) {
            colunas += ", " + par.section('=', 0, 0);
            valores += ", " + par.section('=', 1);
        }
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD%1) values (%2, 50, %3, %4, %5%6)")
                .arg(colunas)
                .arg(codigo)
                .arg(item)
                .arg(produto)
                .arg(QLatin1String(qtd), valores));
    }
    // An empty result means that nothing was thrown, so one comparison covers both success and the
    // wording of a refusal.
    QString Erro(int venda) {
        try {
            DesfazerVendaCancelada(*dados, venda, QStringLiteral("NFC-e 12"));
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
};

TEST_F(DesfazerVendaCanceladaTeste, ItensVivosVoltamUmaVez) {
    Linha(1, 1, 1, "2");
    Linha(2, 2, 2, "3", {"SITUACAO='C'"});   // taken off during the sale: never left stock
    Linha(3, 3, 3, "4", {"OS='S'"});         // the service order's stock
    // Read after the lines are inserted, so the differences below come from the reversal alone.
    const double antes1 = RealD(1), antes2 = RealD(2), antes3 = RealD(3);
    EXPECT_EQ(Erro(50), QString());
    EXPECT_DOUBLE_EQ(RealD(1), antes1 + 2);
    EXPECT_DOUBLE_EQ(RealD(2), antes2);
    EXPECT_DOUBLE_EQ(RealD(3), antes3);
}

TEST_F(DesfazerVendaCanceladaTeste, RecusasNaoMexemEmNada) {
    Linha(1, 1, 1, "2");
    Linha(2, 2, 2, "1", {"QTD_DEVOLVIDA=1"});   // the last item was returned
    const double antes1 = RealD(1);
    EXPECT_EQ(Erro(50), "A mercadoria não voltou ao estoque: a venda 50 já tem item devolvido, e devolver de novo "
                        "dobraria o estoque. Confira o estoque dos itens dela à mão.");
    EXPECT_DOUBLE_EQ(RealD(1), antes1);
    // 0 stands for a document with no sale; 51 is a number that the fixture never inserted.
    for (int venda : {0, 51})
        EXPECT_EQ(Erro(venda), "O documento não está ligado a uma venda: estoque e financeiro ficaram como estavam. "
                               "Confira os dois à mão.");
}

TEST_F(DesfazerVendaCanceladaTeste, DinheiroRecusadoDeixaAMercadoriaNoEstoqueEDiz) {
    Linha(1, 1, 1, "2");
    // The hook makes the financial step fail after the goods are back. Its message has a second
    // paragraph with the bank's detail.
    ServicosVizinhos().GanchoEstornoFinanceiro = [](int, QString& mensagem) {
        mensagem = QStringLiteral("Boleto já registrado no banco.\n\nDetalhe do banco: 409");
        return false;
    };
    const double antes = RealD(1);
    const QString erro = Erro(50);
    // Cleared so that the hook does not reach later tests. Erro catches the exception, so this
    // line runs even when the reversal throws.
    ServicosVizinhos().GanchoEstornoFinanceiro = {};
    EXPECT_TRUE(erro.startsWith("A mercadoria voltou ao estoque, mas o financeiro da venda 50 ficou: ")) << erro.toStdString();
    // "409" appears just in the detail paragraph, so its absence shows that the paragraph was
    // dropped from the text.
    EXPECT_FALSE(erro.contains("409"));
    EXPECT_TRUE(erro.endsWith("Resolva a cobrança no banco e confira o caixa e as contas a receber dessa venda."));
    // The 2 units stay returned although the money part failed.
    EXPECT_DOUBLE_EQ(RealD(1), antes + 2);
}

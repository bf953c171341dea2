// The final update of a closed sale and its one register movement.
#include "VendaDeTeste.h"
#include "checkout/DesfechosVenda.h"
#include "checkout/FechamentoVenda.h"

#include <gtest/gtest.h>

namespace {
class FechamentoVenda : public TesteVenda {
protected:
    void SetUp() override {
        TesteVenda::SetUp();
        // Two items of 100,00 with item discounts of 4,00 and 6,00 and a
        // surcharge of 5,00 on the sale; the header's totals are stale.
        Venda(40, {"100.00", "100.00"}, "0", "5.00");
        Sql("update VENDAS_DETALHE set VDESCONTO = 4, TOTAL = 96 where FKVENDA = 40 and ITEM = 1");
        Sql("update VENDAS_DETALHE set VDESCONTO = 6, TOTAL = 94 where FKVENDA = 40 and ITEM = 2");
        Sql("update VENDAS_MASTER set TOTAL = 1, SUBTOTAL = 1, TOTAL_TROCA = 7 where CODIGO = 40");
        dados->idCaixa = 3;
        dados->Lote = 41;
    }
    QString Movimentos() {
        return Coluna("select ID_CONTA_CAIXA || '/' || ID_USUARIO || '/' || LOTE || '/' || HISTORICO || '/' || ENTRADA "
                      "|| '/' || TROCA || '/' || SAIDA from CONTAS_MOVIMENTO where FKVENDA = 40")
            .join(';');
    }
};
}

TEST_F(FechamentoVenda, TotaisSaemDosItensComAcrescimoEUmMovimento) {
    FecharVendaMaster(*dados, 40, QStringLiteral("N"));
    EXPECT_EQ(Texto("select SITUACAO || '/' || FLAG_NFCE || '/' || TIPO || '/' || LOTE || '/' || SUBTOTAL || '/' || "
                    "DESCONTO || '/' || TOTAL || '/' || PERCENTUAL || '/' || coalesce(NECF, -1) from VENDAS_MASTER "
                    "where CODIGO = 40"),
              "F/N/V/41/200.00/10.00/195.00/5.00/-1");
    EXPECT_EQ(Movimentos(), QString::fromUtf8("3/1/41/REF.VENDA Nº40/195.00/7.00/0.00"));
}

TEST_F(FechamentoVenda, FecharDeNovoAtualizaOMovimentoSemDobrar) {
    FecharVendaMaster(*dados, 40, QStringLiteral("N"));
    // Another outcome after the first: an NFC-e now exists and an item changed.
    Sql("insert into NFCE_MASTER (CODIGO, NUMERO, FK_VENDA) values (7, 123, 40)");
    Sql("update VENDAS_DETALHE set TOTAL = 90 where FKVENDA = 40 and ITEM = 2");
    FecharVendaMaster(*dados, 40, QStringLiteral("S"));
    EXPECT_EQ(Texto("select FLAG_NFCE || '/' || NECF || '/' || TOTAL from VENDAS_MASTER where CODIGO = 40"), "S/123/191.00");
    EXPECT_EQ(Movimentos(), QString::fromUtf8("3/1/41/REF.VENDA Nº40/191.00/7.00/0.00"));
}

TEST_F(FechamentoVenda, VendaAbertaNaoLancaMovimento) {
    LancarMovimentoDaVenda(*dados, 40);
    EXPECT_EQ(Movimentos(), "");
    Sql("update VENDAS_MASTER set SITUACAO = 'F', TOTAL = 50 where CODIGO = 40");
    LancarMovimentoDaVenda(*dados, 40);
    EXPECT_EQ(Movimentos(), QString::fromUtf8("3/1/41/REF.VENDA Nº40/50.00/7.00/0.00"));
}

// Where the receipt goes: a terminal that does not ask prints it; otherwise
// the operator's button, and Esc abandons the outcome.
TEST_F(FechamentoVenda, DestinoDoCupomPelaResposta) {
    Sql("insert into VENDAS_TERMINAIS (NOME, IMPRIME) values ('CAIXA-01', 'N')");
    TDestinoDocumento destino = TDestinoDocumento::ddCancelar;
    EXPECT_TRUE(PerguntarDestinoCupom(*dados, 40, "NFC-e", "Emitir?", destino));
    EXPECT_EQ(destino, TDestinoDocumento::ddImprimir);
    EXPECT_TRUE(dialogos.isEmpty());
    Sql("update VENDAS_TERMINAIS set IMPRIME = 'S'");
    const struct {
        int botao;
        bool segue;
        TDestinoDocumento destino;
    } casos[] = {{0, true, TDestinoDocumento::ddImprimir},
                 {1, true, TDestinoDocumento::ddWhatsApp},
                 {2, true, TDestinoDocumento::ddCancelar},
                 {-1, false, TDestinoDocumento::ddImprimir}};
    for (const auto& c : casos) {
        respostaDialogo.botao = c.botao;
        destino = TDestinoDocumento::ddCancelar;
        EXPECT_EQ(PerguntarDestinoCupom(*dados, 40, "Pedido", "O que fazer?", destino), c.segue) << c.botao;
        EXPECT_EQ(destino, c.destino) << c.botao;
    }
    EXPECT_EQ(dialogos.size(), 4);
}

// A note's fiscal kits become their recipe's items before the document is
// built: all of them, or none when one component cannot go in.
#include "fiscal/nfe/LojaNFe.h"
#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/rules/RegrasFiscais.h"

#include <gtest/gtest.h>

namespace {
class KitFiscalNFe : public TesteLojaNFe {
protected:
    void SetUp() override {
        TesteLojaNFe::SetUp();
        Produto(3, "100");
        Sql("update PRODUTO set DESCRICAO = 'CESTA', NCM = '22021000', PR_VENDA = 50, CSTICMS = '000', ALIQ_ICM = 18, "
            "EXPLODIR_NF = 'S', COMPOSICAO = 'S' where CODIGO = 3");
        Sql("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO) values (3, 1, 1, 30)");
        Sql("insert into PRODUTO_COMPOSICAO (FK_PRODUTO, ID_PRODUTO, QUANTIDADE, PRECO) values (3, 2, 1, 20)");
    }
    TNotaNFe NotaComKit() {
        TNotaNFe nota = TNotaNFe::Nova(*dados, 1);
        nota.Cabecalho().ID_CLIENTE = 5;
        nota.Cabecalho().CFOP = 5102;
        for (int produto : {2, 3}) {
            TLinhaNFe l = nota.NovaLinha();
            nota.TrocarProduto(l, produto);
            l.QTD = produto == 3 ? Dec("2") : Dec("1");
            l.TOTAL = l.QTD * l.PRECO;
            nota.GravarLinha(l, TEdicaoLinhaNFe{});
        }
        return nota;
    }
    QString Linhas(int nota) {
        return Texto(QStringLiteral("select list(ITEM || ':' || ID_PRODUTO || 'x' || QTD || '=' || TOTAL, ' ') from "
                                    "(select * from NFE_DETALHE where FKNFE = %1 order by ITEM)")
                         .arg(nota));
    }
};
} // namespace

TEST_F(KitFiscalNFe, KitViraOsItensDaReceitaComOValorDaReceita) {
    TNotaNFe nota = NotaComKit();
    const int codigo = nota.Cabecalho().CODIGO;
    EXPECT_EQ(Linhas(codigo), "1:2x1.000=10.000 2:3x2.000=100.000");
    EXPECT_EQ(nota.ExplodirKitsFiscais(), 1);
    EXPECT_EQ(Linhas(codigo), "1:2x1.000=10.000 2:1x2.000=60.000 3:2x2.000=40.000");
    EXPECT_EQ(Texto(QStringLiteral("select TOTAL from NFE_MASTER where CODIGO = %1").arg(codigo)), "110.00");
    EXPECT_EQ(nota.ExplodirKitsFiscais(), 0) << "depois de explodido o kit sao itens comuns";
}

TEST_F(KitFiscalNFe, ComponenteComSerieDesfazTudoEANotaFicaComOKit) {
    TNotaNFe nota = NotaComKit();
    const int codigo = nota.Cabecalho().CODIGO;
    Sql("update PRODUTO set SERIAL = 'S' where CODIGO = 2");
    EXPECT_THROW(nota.ExplodirKitsFiscais(), std::exception);
    EXPECT_EQ(Linhas(codigo), "1:2x1.000=10.000 2:3x2.000=100.000");
    ASSERT_EQ(nota.Linhas().size(), 2u);
    EXPECT_EQ(nota.Linhas()[1].ID_PRODUTO, 3);
    EXPECT_EQ(Texto(QStringLiteral("select TOTAL from NFE_MASTER where CODIGO = %1").arg(codigo)), "110.00");
}

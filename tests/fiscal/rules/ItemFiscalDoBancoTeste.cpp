/*
 * Follows stored rows into the records the item builder works from: an NFC-e line through the data
 * module's query into the entry record, and a stock lot into its tracing record. The first test
 * also watches the read-only transaction, which must be idle before the product look-up and active
 * after it.
 */
#include "core/DadosDeTeste.h"
#include "core/data/ConsultaCompartilhada.h"
#include "fiscal/rules/GrupoIBSCBS.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/rules/RegrasItemFiscal.h"

#include <gtest/gtest.h>

// The entry record of an NFC-e item comes from the data module's item query,
// and the builder's look-ups run in the module's read-only transaction.
class ItemFiscalDoBanco : public TesteComDados {};

TEST_F(ItemFiscalDoBanco, EntradaDaLinhaDaNFCe) {
    Sql("UPDATE OR INSERT INTO PRODUTO (EMPRESA, CODIGO, DESCRICAO, GRUPO, DT_CADASTRO) "
        "VALUES (1, 40, 'CAFE 500G', 1, CURRENT_DATE)");
    Sql("INSERT INTO NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, COD_BARRA, NCM, CFOP, UNIDADE, QTD, PRECO, "
        "VALOR_ITEM, VDESCONTO, TOTAL, CST, CSOSN, CST_PIS, CST_COFINS, VBCSTRET, VICMSSTRET, VALOR_FCP_ST_RET, "
        "NUMERO_SERIE, FK_LOTE) VALUES (1, 9, 3, 40, '789123', '09012100', '5405', 'UN', 2, 12.5, 25, 1.5, 23.5, "
        "'060', '500', '04', '06', 20, 3.6, 0.4, 'S-1', NULL)");
    auto& q = c->Q("QRYNFCE_D");
    // Matches FKVENDA in the row above, not the line's own CODIGO, which is 1.
    q.Param("NFE") = 9;
    q.Abrir();
    ASSERT_FALSE(q.Eof());
    TItemFiscalEntrada e;
    // A leftover value set on purpose, to show that filling the record overwrites it.
    e.Frete = Dec("9");
    ItemFiscalDaNFCe(e);
    EXPECT_EQ(e.Item, 3);
    EXPECT_EQ(e.IdProduto, 40);
    EXPECT_EQ(e.Descricao, "CAFE 500G");
    EXPECT_EQ(e.FkLote, 0);
    EXPECT_EQ(e.CFOP, "5405");
    EXPECT_EQ(e.Desconto.ParaTexto(), "1.50");
    EXPECT_EQ(e.TotalItem.ParaTexto(), "23.50");
    EXPECT_EQ(e.BaseICMSST.ParaTexto(), "20.00");
    EXPECT_EQ(e.ValorICMSST.ParaTexto(), "3.60");
    EXPECT_EQ(e.VFCPSTRet.ParaTexto(), "0.40");
    EXPECT_EQ(e.NumeroSerie, "S-1");
    EXPECT_TRUE(e.Frete.EhZero());  // cleared: NFC-e items carry no freight
    // The inserted line names no such column; the value comes from the filling itself.
    EXPECT_EQ(e.ModBCST, 4);

    // Look-ups on the central connection run in its read-only transaction.
    EXPECT_FALSE(dados->TransacaoLeitura.Ativa());
    const TProdutoFiscalInfo p = LerProdutoFiscal(dados->Conexao, 40);
    EXPECT_TRUE(p.Achou);
    EXPECT_TRUE(dados->TransacaoLeitura.Ativa());

    // The description sold with the item comes before the product's.
    Sql("UPDATE NFCE_DETALHE SET DESCRICAO = 'CAFE PROMOCAO' WHERE CODIGO = 1");
    // Opened again so that the query sees the changed row; the same entry record is then filled
    // over.
    q.Abrir();
    ItemFiscalDaNFCe(e);
    EXPECT_EQ(e.Descricao, "CAFE PROMOCAO");
}

TEST_F(ItemFiscalDoBanco, RastroSoDoLoteDoProduto) {
    Sql("INSERT INTO ESTOQUE_LOTE (CODIGO, FK_PRODUTO, NUMERO_LOTE, DT_FABRICACAO, DT_VALIDADE) "
        "VALUES (5, 40, '  LOTE-ABCDEFGHIJKLMNOPQRSTUVWXYZ ', '2026-01-10', NULL)");
    TRastroLote r = LerRastroDoLote(dados->Conexao, 40, 5);
    EXPECT_TRUE(r.Presente);
    // The blanks around the number go first, then it is cut to 20 characters: LOTE- and the 15
    // letters A to O.
    EXPECT_EQ(r.nLote, "LOTE-ABCDEFGHIJKLMNO");
    EXPECT_EQ(r.dFab, QDate(2026, 1, 10));
    EXPECT_FALSE(r.dVal.isValid());
    // Lot 5 belongs to product 40, so asking for it with product 41 gives no tracing and leaves
    // one log line.
    r = LerRastroDoLote(dados->Conexao, 41, 5);
    EXPECT_FALSE(r.Presente);
    const QStringList log = LinhasDoLog("Fiscal");
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.front().contains("rastro nao emitido: o lote nao e deste produto"));
    EXPECT_TRUE(log.front().contains("produto 41, lote 5"));
}

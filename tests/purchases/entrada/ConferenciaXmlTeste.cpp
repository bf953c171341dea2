// Staging a supplier's note: the supplier found or registered, the header
// and items with the entry CFOP, CST, package factor, automatic links, and
// the cost and price of each line.
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/CustoDaLinha.h"
#include "purchases/entrada/FinalizacaoXml.h"
#include "purchases/entrada/NotaDeFornecedor.h"

#include <gtest/gtest.h>

namespace {
Decimal D(const char* t) { return *Decimal::Ler(QLatin1String(t)); }

class ConferenciaXml_ : public CompraDeTeste {};

TEST_F(ConferenciaXml_, CabecalhoFornecedorECfopPelaUFDoFornecedor) {
    TNotaDeTeste t;
    t.serie = QStringLiteral("890");
    t.ufEmitente = QStringLiteral("RJ");
    Importar(NotaAssinada(t, QStringLiteral("fornecedor-rj.xml")));
    EXPECT_EQ(Texto("select CNPJ || '|' || FORN || '|' || TIPO || '|' || UF from PESSOA where RAZAO = 'ATACADO FORNECEDOR LTDA'"),
              QString::fromUtf8("11.222.333/0001-81|S|JURÍDICA|RJ"));
    EXPECT_EQ(Texto("select CFOP || '|' || SERIE || '|' || NOTA_FISCAL || '|' || char_length(CHAVE) from XML_MASTER where CODIGO = 1"),
              QStringLiteral("2102|890|101|44"));
    // The same supplier is found the next time.
    t.numero = 102;
    Importar(NotaAssinada(t));
    EXPECT_EQ(Valor("select count(*) from PESSOA where CNPJ = '11.222.333/0001-81'").toInt(), 1);
    EXPECT_EQ(Texto("select CFOP from XML_MASTER where CODIGO = 1"), QStringLiteral("2102"));
}

TEST_F(ConferenciaXml_, ItensComCfopCstEFatorDeEmbalagem) {
    TNotaDeTeste t;
    t.crt = QStringLiteral("1");
    TItemDeTeste cx;
    cx.cProd = "CX1";
    cx.xProd = "AGUA MINERAL 500ML";
    cx.uCom = "CX";
    cx.uTrib = "UN";
    cx.qCom = "2";
    cx.qTrib = "24";
    cx.vProd = "48.00";
    cx.CFOP = "5403";
    cx.icms = TItemDeTeste::Icms::Simples;
    TItemDeTeste fora = TItemDeTeste();
    fora.cProd = "F1";
    fora.CFOP = "6108";
    fora.icms = TItemDeTeste::Icms::Simples;
    t.itens = {cx, fora};
    Importar(NotaAssinada(t, QStringLiteral("simples-com-caixa.xml")));
    EXPECT_EQ(Col("XML_DETAIL", "CFOP || '|' || CST_E || '|' || CST_ICMS || '|' || UND_S || '|' || QUANT_S || '|' || QTD_TOTAL || '|' || PRECO_S",
                  QStringLiteral("CODIGO = %1").arg(Linha(0))),
              QStringLiteral("1403|0102|041|UN|12.0000|24.00|2.00"));
    EXPECT_EQ(Col("XML_DETAIL", "coalesce(CFOP, '') || '|' || CST_ICMS", QStringLiteral("CODIGO = %1").arg(Linha(1))), QStringLiteral("|041"));
}

TEST_F(ConferenciaXml_, VinculoPeloCodigoDeBarrasMasNuncaPorSemGtin) {
    Produto(20, "ARROZ DA CASA", "7891234567895", "12.00");
    Produto(21, "FEIJAO PRETO 1KG", "SEM GTIN", "9.00");
    TItemDeTeste arroz;
    arroz.cEAN = "7891234567895";
    TItemDeTeste feijao;
    feijao.cProd = "B2";
    feijao.xProd = "FEIJAO PRETO 1KG";
    TNotaDeTeste t;
    t.itens = {arroz, feijao};
    Importar(NotaAssinada(t, QStringLiteral("vinculo-por-barras.xml")));
    EXPECT_EQ(Col("XML_DETAIL", "ID_PRODUTO_LOC || '|' || DESCRICAO_LOCAL || '|' || PR_VENDA", QStringLiteral("CODIGO = %1").arg(Linha(0))),
              QStringLiteral("20|ARROZ DA CASA|12.00"));
    EXPECT_EQ(Col("XML_DETAIL", "coalesce(ID_PRODUTO_LOC, 0)", QStringLiteral("CODIGO = %1").arg(Linha(1))), QStringLiteral("0"));
}

TEST_F(ConferenciaXml_, ProximaNotaDoFornecedorChegaVinculadaComOFator) {
    Produto(30, "AGUA 500ML", "", "2.50");
    TItemDeTeste cx;
    cx.cProd = "AG500";
    cx.xProd = "AGUA 500ML CX";
    cx.uCom = "CX";
    cx.uTrib = "CX";
    cx.qCom = "3";
    cx.qTrib = "3";
    cx.vProd = "36.00";
    TNotaDeTeste t;
    t.itens = {cx};
    Importar(NotaAssinada(t));
    const int linha = Linha(0);
    ASSERT_TRUE(ConferenciaXml::VincularLinhaAoProduto(*dados, linha, 30).Vazia());
    ASSERT_TRUE(ConferenciaXml::AlterarLinha(*dados, linha, "QUANT_S", QStringLiteral("12")).Vazia());
    EXPECT_EQ(Col("XML_DETAIL", "QTD_TOTAL || '|' || PRECO_S || '|' || UND_S", QStringLiteral("CODIGO = %1").arg(linha)),
              QStringLiteral("36.00|1.00|UN"));
    ASSERT_TRUE(FinalizacaoXml::Finalizar(*dados).Recusa.Vazia());
    t.numero = 202;
    Importar(NotaAssinada(t, QStringLiteral("segunda-nota-vinculada.xml")));
    EXPECT_EQ(Col("XML_DETAIL", "ID_PRODUTO_LOC || '|' || QUANT_S || '|' || QTD_TOTAL", QStringLiteral("CODIGO = %1").arg(Linha(0))),
              QStringLiteral("30|12.0000|36.00"));
}

TEST_F(ConferenciaXml_, FreteDaNotaRateadoEMargemDigitada) {
    TItemDeTeste a;
    a.vProd = "60.00";
    a.qCom = a.qTrib = "1";
    TItemDeTeste b = a;
    b.cProd = "B";
    b.vProd = "40.00";
    TNotaDeTeste t;
    t.vFreteNota = QStringLiteral("10.00");
    t.itens = {a, b};
    Sql("update EMPRESA set NT_COMPRA_IMP_CUSTO = 'S', LUCRO_PADRAO = 0 where CODIGO = 1");
    Importar(NotaAssinada(t, QStringLiteral("frete-da-nota.xml")));
    EXPECT_EQ(Col("XML_DETAIL", "PRECO_CUSTO", QStringLiteral("CODIGO = %1").arg(Linha(0))), QStringLiteral("66.00"));
    EXPECT_EQ(Col("XML_DETAIL", "PRECO_CUSTO", QStringLiteral("CODIGO = %1").arg(Linha(1))), QStringLiteral("44.00"));

    // A surcharge typed by hand wins over the taxes: 10% on 5.00.
    TLinha l{{"VL_ITEM", QVariant::fromValue(D("5.00"))}, {"QTD_TOTAL", QVariant::fromValue(D("1"))},
             {"PR_MARGEM", QVariant::fromValue(D("10"))}, {"VL_IPI", QVariant::fromValue(D("3.00"))}};
    TContextoCusto c;
    c.ImpostosNoCusto = true;
    RecalcularLinha(l, c, kModoProduto);
    EXPECT_EQ(LinhaDoBanco::Dec(l, "PRECO_CUSTO").ParaTexto(), QStringLiteral("5.50"));
}

TEST_F(ConferenciaXml_, PrecoPelaMargemEMargemPeloPreco) {
    TContextoCusto c;
    c.LucroPadrao = D("30");
    TLinha l{{"VL_ITEM", QVariant::fromValue(D("10.00"))}, {"QTD_TOTAL", QVariant::fromValue(D("1"))}};
    RecalcularLinha(l, c, kModoProduto);
    EXPECT_EQ(LinhaDoBanco::Dec(l, "PR_VENDA").ParaTexto() + "|" + LinhaDoBanco::Dec(l, "PR_SUGESTAO").ParaTexto(), QStringLiteral("13.00|30.00"));
    l.insert("PR_VENDA", QVariant::fromValue(D("15.00")));
    RecalcularLinha(l, c, kModoPreco);
    EXPECT_EQ(LinhaDoBanco::Dec(l, "PR_SUGESTAO").ParaTexto(), QStringLiteral("50.00"));
}

TEST_F(ConferenciaXml_, EdicaoRuimERecusadaSemGravar) {
    Importar(NotaAssinada(TNotaDeTeste()));
    const int linha = Linha(0);
    for (const char* v : {"-1", "abc", "99999999999", "١٢"}) {
        EXPECT_FALSE(ConferenciaXml::AlterarLinha(*dados, linha, "PR_VENDA", QString::fromUtf8(v)).Vazia()) << v;
    }
    EXPECT_FALSE(ConferenciaXml::AlterarLinha(*dados, linha, "QUANT_S", QStringLiteral("0")).Vazia());
    EXPECT_FALSE(ConferenciaXml::AlterarLinha(*dados, linha, "CFOP", QStringLiteral("12345")).Vazia());
    EXPECT_EQ(Col("XML_DETAIL", "QUANT_S || '|' || CFOP", QStringLiteral("CODIGO = %1").arg(linha)), QStringLiteral("1.0000|1102"));
}
}  // namespace

// A folder of suppliers' NF-e recorded as finished purchases, one
// transaction per file.
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/LeitorNFeCompra.h"
#include "purchases/entrada/NotaDeFornecedor.h"
#include "purchases/lote/ImportacaoLoteCompra.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class LoteDeCompras : public CompraDeTeste {
protected:
    void Gravar(const QString& nome, const QByteArray& xml) {
        QFile f(pasta.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(xml);
    }
    TResultadoLote Processar() {
        return ImportacaoLoteCompra::Processar(*dados, pasta.path(), ImportacaoLoteCompra::ArquivosDaPasta(pasta.path()),
                                               ConferenciaXml::RegrasDaEmpresa(*dados));
    }
    int Contar(const char* tabela) { return Valor(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).toInt(); }
    QTemporaryDir pasta;
};

TEST_F(LoteDeCompras, UmaPastaDeNotasViraComprasFechadasSemMexerNoEstoque) {
    Produto(70, "ARROZ TIPO 1 5KG", "SEM GTIN");
    TNotaDeTeste sp;
    sp.numero = 601;
    Gravar("601-nfe.xml", NotaAssinada(sp, "lote-601.xml"));
    TNotaDeTeste rj;
    rj.numero = 602;
    rj.cnpjEmitente = "33444555000172";
    rj.ufEmitente = "RJ";
    rj.crt = "1";
    TItemDeTeste feijao;
    feijao.xProd = QString::fromUtf8("feijão preto 1kg");
    feijao.cEAN = "7891234567895";
    feijao.icms = TItemDeTeste::Icms::Simples;
    rj.itens = {feijao};
    Gravar("602-nfe.xml", NotaAssinada(rj, "lote-602.xml"));
    QByteArray nfce = NotaAssinada([] { TNotaDeTeste t; t.numero = 603; return t; }());
    nfce.replace("<mod>55</mod>", "<mod>65</mod>");
    Gravar("603-nfce.xml", nfce);
    TNotaDeTeste credito;
    credito.numero = 604;
    credito.finNFe = "5";
    Gravar("604-nfe.xml", NotaAssinada(credito));
    Gravar("605-nfe.xml", "isto nao e xml");
    Gravar("leiame.txt", "fora da lista");
    const int estoque = Valor("select coalesce(sum(QTD_ATUAL), 0) from PRODUTO").toInt();

    const TResultadoLote r = Processar();
    EXPECT_EQ(r.listados, 5);
    ASSERT_EQ(r.erros.size(), 2) << r.erros.join('\n').toStdString();
    EXPECT_TRUE(r.erros[0].startsWith(QStringLiteral("604-nfe.xml|")));
    EXPECT_FALSE(r.erros[0].contains('\n'));
    EXPECT_FALSE(r.erros[0].contains('\r'));
    EXPECT_TRUE(r.erros[1].startsWith(QString::fromUtf8("605-nfe.xml|O arquivo não é um XML de nota fiscal")));
    EXPECT_TRUE(ImportacaoLoteCompra::Mensagem(r).startsWith(QStringLiteral("3 arquivo(s) importado(s) e 2 com falha.")));
    EXPECT_EQ(Contar("COMPRA"), 2);
    EXPECT_EQ(Valor("select count(*) from COMPRA where STATUS = 'F' and GERA_ES = 'N' and GERA_CP = 'N' and LEUXML = 'S'").toInt(), 2);
    // Same state: 1102 and the product found by description; another state and Simples: 2102, 041, a new product.
    EXPECT_EQ(Valor("select I.CFOP from COMPRA_ITENS I join COMPRA C on C.ID = I.FK_COMPRA where C.NR_NOTA = '601'").toString(), "1102");
    EXPECT_EQ(Valor("select I.FK_PRODUTO from COMPRA_ITENS I join COMPRA C on C.ID = I.FK_COMPRA where C.NR_NOTA = '601'").toInt(), 70);
    EXPECT_EQ(Valor("select I.CFOP || ' ' || I.CST_ICM from COMPRA_ITENS I join COMPRA C on C.ID = I.FK_COMPRA where C.NR_NOTA = '602'").toString(),
              "2102 041");
    EXPECT_EQ(Valor("select DESCRICAO from PRODUTO where CODBARRA = '7891234567895'").toString(), QString::fromUtf8("FEIJAO PRETO 1KG"));
    EXPECT_EQ(Valor("select TIPO from PESSOA where CNPJ = '33.444.555/0001-72'").toString(), QString::fromUtf8("JURÍDICA"));
    EXPECT_EQ(Valor("select coalesce(sum(QTD_ATUAL), 0) from PRODUTO").toInt(), estoque);

    // A second run writes nothing and counts every recorded file as imported.
    const int pessoas = Contar("PESSOA"), produtos = Contar("PRODUTO"), itens = Contar("COMPRA_ITENS");
    const TResultadoLote outra = Processar();
    EXPECT_EQ(outra.erros.size(), 2);
    EXPECT_EQ(Contar("COMPRA"), 2);
    EXPECT_EQ(Contar("PESSOA"), pessoas);
    EXPECT_EQ(Contar("PRODUTO"), produtos);
    EXPECT_EQ(Contar("COMPRA_ITENS"), itens);
}

TEST_F(LoteDeCompras, UmArquivoQueFalhaNoMeioNaoDeixaNadaEUmaNovaRodadaOImporta) {
    TNotaDeTeste n;
    n.numero = 701;
    n.cnpjEmitente = "33444555000172";
    TItemDeTeste novo;
    novo.xProd = "PRODUTO NOVO DO LOTE";
    n.itens = {novo};
    Gravar("701-nfe.xml", NotaAssinada(n));
    // The product register refuses the new product half-way through the file.
    Sql("create exception E_LOTE_TESTE 'cadastro de produto recusado'");
    Sql("create trigger T_LOTE_TESTE for PRODUTO before insert as begin exception E_LOTE_TESTE; end");
    const TResultadoLote r = Processar();
    ASSERT_EQ(r.erros.size(), 1);
    EXPECT_EQ(Contar("COMPRA"), 0);
    EXPECT_EQ(Valor("select count(*) from PESSOA where CNPJ = '33.444.555/0001-72'").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from PRODUTO where DESCRICAO = 'PRODUTO NOVO DO LOTE'").toInt(), 0);

    Sql("drop trigger T_LOTE_TESTE");
    EXPECT_TRUE(Processar().erros.isEmpty());
    EXPECT_EQ(Contar("COMPRA"), 1);
    EXPECT_EQ(Contar("COMPRA_ITENS"), 1);
}

TEST(LoteDeComprasTexto, RemoverAcentos) {
    EXPECT_EQ(ImportacaoLoteCompra::RemoverAcentos(QString::fromUtf8("açúcar CRISTAL ÇÃO ü")), QString::fromUtf8("aÇUcar CRISTAL ÇAO U"));
    EXPECT_EQ(ImportacaoLoteCompra::RemoverAcentos(QString::fromUtf8("ñ è")), QString::fromUtf8("ñ è"));
}

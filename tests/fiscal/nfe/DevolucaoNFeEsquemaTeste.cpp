// The NF-e of return drafted by the returns controller, built into the
// fiscal document as the NF-e editor transmits it: return finality, the
// source's key referenced, and valid against the official schema. The XML is
// kept under the artefacts folder for outside checking.
#include "fiscal/nfe/LojaEmissoraNFe.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/XmlNFe.h"
#include "sales/devolucao/DevolucaoController.h"

#include <QFile>

namespace {
class DevolucaoNoEsquema : public LojaEmissora {};

TEST_F(DevolucaoNoEsquema, RascunhoDaDevolucaoDeVendaValidaComFinalidade4) {
    const QString chave = QStringLiteral("35260111222333000181650010000000071000000070");
    Sql("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (1202, 'DEVOLUCAO DE VENDA', 'E', 'D', 'S') "
        "matching (CODIGO)");
    Sql("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (70, 'F', 1, 5)");
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, QTD_DEVOLVIDA) values (170, 70, 1, 1, 3, 10, "
        "30, 0)");
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, FK_VENDA, SITUACAO, CHAVE) values (70, 70, 'T', '%1')").arg(chave));
    Sql("insert into NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, VDESCONTO, CFOP, CST, BASE_ICMS, ALIQ_ICMS, "
        "VALOR_ICMS, CST_PIS, BASE_PIS_ICMS, ALIQ_PIS_ICMS, VALOR_PIS_ICMS, CST_COFINS, BASE_COFINS_ICMS, ALIQ_COFINS_ICMS, "
        "VALOR_COFINS_ICMS, NCM, UNIDADE) values (700, 70, 1, 1, 3, 10, 30, 0, '5102', '000', 30, 18, 5.40, '01', 30, 1.65, 0.50, '01', "
        "30, 7.6, 2.28, '22021000', 'UN')");
    Sql("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, DATA, SITUACAO, FKEMPRESA, FK_VENDEDOR) values (3, 70, 5, "
        "CURRENT_DATE, 'A', 1, 1)");
    Sql("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, PRECO, TOTAL) "
        "values (30, 3, 1, 1, 170, 3, 2, 10, 20)");
    const TResultadoDevolucao r =
        TDevolucaoController(*dados).FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfGeraCredito, true);
    ASSERT_GT(r.CodigoNFe, 0);
    TMontagemXMLNFe m(*dados);
    TNFe n = m.MontarXMLNFe(r.CodigoNFe, QString::number(r.NumeroNFe));
    ChaveAcesso::Preencher(n);
    EXPECT_EQ(n.infNFe.ide.finNFe, QStringLiteral("4"));
    const QByteArray xml = XmlNFe(n);
    // Each line refers to its item of the source NFC-e.
    EXPECT_TRUE(xml.contains(("<DFeReferenciado><chaveAcesso>" + chave + "</chaveAcesso><nItem>1</nItem>").toUtf8())) << xml.constData();
    QFile f(NotasDeTeste::Artefato(QStringLiteral("devolucao-de-venda-nfe.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    const QStringList erros = EsquemaFiscal::ValidarTexto(xml, EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas()), false);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}
}  // namespace

// The A4 order of a sale: the customer's address and the payment text only
// when asked, each item with its size and colour or its measures, the totals
// (no discount line when there is none) and the receipt line; a sale that is
// gone or has no items is told and nothing opens.
#include "checkout/telas/PedidoDoTitulo.h"
#include "platform/base/Relogio.h"
#include "pos_telas/BaseTelaPDV.h"
#include "ui/reports/RelatorioHtml.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
class PedidoA4 : public TesteTelaPDV {
protected:
    void SetUp() override {
        TesteTelaPDV::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        Sql("update EMPRESA set CIDADE = 'CAMPINAS', UF = 'SP' where CODIGO = 1");
        Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, "
            "CODMUN, MUNICIPIO, UF, CEP, FONE1, CELULAR1, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 50, "
            "'FISICA', '123.456.789-09', '', 'MARIA DAS DORES', 'MARIA', 'RUA DAS FLORES', '120', 'FUNDOS', 'CENTRO', 3509502, "
            "'CAMPINAS', 'SP', '13000000', '(19) 3232-1000', '19998765432', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', "
            "'S')");
        Sql("insert into VENDEDORES (CODIGO, NOME) values (7, 'JOAO BALCAO')");
        Sql("update PRODUTO set MEDIDAS = ' 200G POTE ' where CODIGO = 11");
        Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR) values (31, 10, 'G', 'AZUL')");
        Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, TELA, DATA_EMISSAO, HORA, ID_CLIENTE, FK_VENDEDOR, "
            "SUBTOTAL, DESCONTO, TOTAL, FORMA_PAGAMENTO, OBSERVACOES) values (57, 1, 'F', 'PDV', '2026-04-18', '15:42:10', 50, "
            "7, 22.90, 1.50, 21.40, 'A PRAZO 30 DIAS', 'ENTREGAR NA PORTARIA')");
        Sql("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, UNIDADE, PRECO, VALOR_ITEM, TOTAL, FK_GRADE, SITUACAO) "
            "values (57, 10, 1, 2, 'UN', 5, 10, 10, 31, 'F')");
        Sql("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, UNIDADE, PRECO, VALOR_ITEM, TOTAL, SITUACAO) values "
            "(57, 11, 2, 1, 'UN', 12.90, 12.90, 12.90, 'F')");
        GanchosRelatorio().Exibir = [this](const QString& caminho, const QString& titulo, const std::function<void()>&,
                                           const QString&, const QString&) {
            QFile f(caminho);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
            abertos << titulo;
            html = QString::fromUtf8(f.readAll());
        };
    }
    void TearDown() override {
        GanchosRelatorio().Exibir = nullptr;
        Relogio::Soltar();
        TesteTelaPDV::TearDown();
    }
    QStringList abertos;
    QString html;
};
}

TEST_F(PedidoA4, ComESemOEnderecoDoCliente) {
    ImprimirPedidoA4(*dados, 57, true);
    ASSERT_EQ(abertos, QStringList{QString::fromUtf8("Pedido de Venda nº 0057")}) << dialogos.join(" ; ").toStdString();
    for (const char* esperado :
         {"Data 18/04/2026 às 15:42  |  Vendedor: JOAO BALCAO", "Cliente: MARIA DAS DORES", "CPF/CNPJ: 123.456.789-09",
          "Endereço: RUA DAS FLORES, 120 - FUNDOS", "Bairro/Cidade: CENTRO - CAMPINAS/SP   CEP: 13000000",
          "Fone: (19) 3232-1000 / 19998765432", "Forma de pagamento: A PRAZO 30 DIAS",
          "Observações: ENTREGAR NA PORTARIA", "CAFE TORRADO 500G - G AZUL", "CAFE SOLUVEL 200G - 200G POTE", "<span>Desconto</span>",
          "Declaro que recebi os itens descritos acima. CAMPINAS-SP, 20/04/2026"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_EQ(LinhasDoLog("Vendas").filter("2 item(ns)").size(), 1);

    ImprimirPedidoA4(*dados, 57, false);
    ASSERT_EQ(abertos.size(), 2);
    EXPECT_FALSE(html.contains(QString::fromUtf8("Endereço:")));
    EXPECT_FALSE(html.contains(QStringLiteral("Forma de pagamento:")));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Observações: ENTREGAR NA PORTARIA")));
}

TEST_F(PedidoA4, VendaQueNaoExisteOuSemItensNaoAbreEDizPorque) {
    Sql("update VENDAS_MASTER set DESCONTO = 0 where CODIGO = 57");
    ImprimirPedidoA4(*dados, 57, false);
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_FALSE(html.contains(QStringLiteral("<span>Desconto</span>")));
    Sql("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, TELA, DATA_EMISSAO, TOTAL) values (58, 1, 'F', 'PDV', "
        "current_date, 0)");
    dialogos.clear();
    ImprimirPedidoA4(*dados, 999, true);
    ImprimirPedidoA4(*dados, 58, true);
    EXPECT_EQ(dialogos, (QStringList{QString::fromUtf8("Imprimir o pedido / O pedido 999 não foi encontrado."),
                                     QString::fromUtf8("Imprimir o pedido / O pedido 58 não tem itens para imprimir.")}));
    EXPECT_EQ(abertos.size(), 1);
}

// The order outcome's texts without a window: the copies of the DAV, the
// product tickets, the payment summary kept with the sale and the WhatsApp
// contact and message.
#include "checkout/PedidoNoFechamento.h"
#include "platform/base/PastaDoPrograma.h"
#include "VendaDeTeste.h"

#include <QFile>

namespace {
class PedidoNoFechamento : public TesteVenda {
protected:
    void SetUp() override {
        TesteVenda::SetUp();
        Sql("update EMPRESA set FANTASIA = 'LOJA TESTE', SEGUNDA_VIA_NFCE = 'S' where CODIGO = 1");
        Sql("insert into VENDAS_TERMINAIS (NOME, NVIAS) values ('CAIXA-01', 1)");
    }
};
}  // namespace

TEST_F(PedidoNoFechamento, ViasDoTerminal) {
    const struct {
        int vias;
        const char* segunda;
        int esperadas;
        bool pergunta;
    } casos[] = {{2, "S", 2, false}, {1, "S", 1, true}, {1, "N", 1, false}, {0, "S", 0, false}};
    for (const auto& c : casos) {
        Sql(QStringLiteral("update VENDAS_TERMINAIS set NVIAS = %1").arg(c.vias));
        Sql(QStringLiteral("update EMPRESA set SEGUNDA_VIA_NFCE = '%1'").arg(QLatin1String(c.segunda)));
        const TViasDoPedido v = ViasDoPedido(*dados);
        EXPECT_EQ(v.Vias, c.esperadas) << c.vias << c.segunda;
        EXPECT_EQ(v.OferecerSegunda, c.pergunta) << c.vias << c.segunda;
    }
}

// An item of 3 whose product prints tickets: three tickets with the item row's code.
TEST_F(PedidoNoFechamento, UmTicketPorUnidade) {
    Venda(57, {"30"});
    Sql("update PRODUTO set IMPRIME_TICKET = 'S' where CODIGO = 1");
    Sql("update VENDAS_DETALHE set QTD = 3, CODIGO = 812 where FKVENDA = 57");
    const QList<QStringList> tickets = TicketsDaVenda(*dados, 57, 40, QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    ASSERT_EQ(tickets.size(), 3);
    for (const QStringList& t : tickets) {
        EXPECT_TRUE(t.at(2).contains("TICKET No. 0812")) << t.at(2).toStdString();
        EXPECT_EQ(t.at(2).size(), QStringLiteral("<n></n>").size() + 40);
        EXPECT_EQ(t.last(), "</corte>");
    }
    Sql("update PRODUTO set IMPRIME_TICKET = 'N' where CODIGO = 1");
    EXPECT_TRUE(TicketsDaVenda(*dados, 57, 40, QDateTime::currentDateTime()).isEmpty());
}

// The summary of many lines is cut to the column's 250 characters instead of failing the write.
TEST_F(PedidoNoFechamento, ResumoDosPagamentosCabeNaColuna) {
    Venda(58, {"10"});
    Sql("update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO) values (1, 'DINHEIRO', 'D') matching (CODIGO)");
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (581, 58, 1, 'D', 12.5)");
    EXPECT_EQ(TextoDasFormasDePagamento(*dados, 58), "|DINHEIRO:12,50|");
    for (int i = 2; i <= 25; ++i)
        Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, TIPO, VALOR) values (%1, 58, 1, 'D', 1)").arg(580 + i));
    ASSERT_GT(TextoDasFormasDePagamento(*dados, 58).size(), 250);
    GravarFormasDePagamento(*dados, 58);
    const QString gravado = Texto("select FORMA_PAGAMENTO from VENDAS_MASTER where CODIGO = 58");
    EXPECT_EQ(gravado.size(), 250);
    EXPECT_TRUE(gravado.startsWith("|DINHEIRO:12,50|DINHEIRO:1,00|"));
}

// The text printed last is kept beside the program.
TEST_F(PedidoNoFechamento, TextoImpressoGuardado) {
    GuardarTextoImpresso("caixa.txt", {"<n>****DAV No. 0057****</n>", "</corte>"});
    QFile f(PastaDoPrograma::Arquivo("caixa.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "<n>****DAV No. 0057****</n>\n</corte>\n");
}

// WhatsApp goes to the mobile, or to the phone when there is no mobile.
TEST_F(PedidoNoFechamento, ContatoDoWhatsApp) {
    Venda(59, {"10"});
    Sql("update or insert into PESSOA (EMPRESA, CODIGO, TIPO, RAZAO, FANTASIA, CNPJ, IE, ENDERECO, NUMERO, BAIRRO, CEP, MUNICIPIO, UF, "
        "CODMUN, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, FONE1, CELULAR1) values (1, 9, 'FISICA', 'MARIA', 'MARIA', '', '', "
        "'R', '1', 'C', '01001000', 'SP', 'SP', 1, '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S', '1133334444', '  ') "
        "matching (CODIGO)");
    Sql("update VENDAS_MASTER set ID_CLIENTE = 9 where CODIGO = 59");
    EXPECT_EQ(ContatoDaVenda(*dados, 59).Fone, "1133334444");
    Sql("update PESSOA set CELULAR1 = '11988887777' where CODIGO = 9");
    EXPECT_EQ(ContatoDaVenda(*dados, 59).Fone, "11988887777");
    EXPECT_TRUE(TextoDaVendaParaWhatsApp(*dados, 59).startsWith(QString::fromUtf8("Sua compra foi registrada com o número 0059.")));
}

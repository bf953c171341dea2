// The till's kitchen, bar, conference, delivery and line tickets, printed to
// file devices standing for the terminal's printer, the bar's and the
// kitchen's, and read back.
#include "BaseCaixa.h"
#include "platform/base/PastaDoPrograma.h"
#include "pos/PedidosPDV.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Longer than the description column of the tickets, so each layout must cut it: 36 characters for
// kitchen and single item, 26 for the conference and 24 for delivery. The tests compare with
// left() of those lengths.
const QString kDescricao40 = QStringLiteral("PORCAO DE BATATA FRITA COM CHEDDAR BACON");  // 40 characters

class Pedidos : public TesteCaixa {
protected:
    void SetUp() override {
        TesteCaixa::SetUp();
        Sql("update EMPRESA set FANTASIA = 'BAR DO ZE', ENDERECO = 'RUA A', NUMERO = '10', BAIRRO = 'CENTRO', CIDADE = "
            "'SANTOS', UF = 'SP', FONE = '1332221111' where CODIGO = 1");
        // Null flags mean different things: with IMPCOZ null the product goes to the kitchen, but
        // with IMPBAR null it does not go to the bar. Product 11 is the opposite case, with 'N'
        // for the kitchen and 'S' for the bar.
        Produto(10, "20", "100", {"IMPCOZ=null", "IMPBAR=null"});
        Sql("update PRODUTO set DESCRICAO = '" + kDescricao40 + "' where CODIGO = 10");
        Produto(11, "8", "100", {"IMPCOZ='N'", "IMPBAR='S'"});
        // CELULAR1 is empty and FONE1 filled, which is what makes the delivery ticket fall back to
        // the second number.
        Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, "
            "CELULAR1, FONE1, CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 40, "
            "'FISICA', '', '', 'MARIA DA SILVA', 'MARIA', 'RUA DAS FLORES', '77', 'CASA 2', 'JARDIM', '', '1333334444', 3550308, "
            "'SANTOS', 'SP', '11010000', '2020-01-01', 'S', 'N', 'N', 'N', 'N', 'N', 'S')");
        // Each device is a file in the program's folder, so what was sent to it can be read back
        // by name.
        Terminal(Porta("caixa.prn"), Porta("bar.prn"), Porta("cozinha.prn"));
        pedidos = std::make_unique<TPedidosPDV>(*dados);
        // A fixed moment keeps the clock out of the tickets' text.
        pedidos->Agora = QDateTime(QDate(2026, 12, 18), QTime(20, 15, 0));
    }
    QString Porta(const QString& nome) { return PastaDoPrograma::Arquivo(nome); }
    // Deletes before inserting, so a test can call it again after SetUp to change the ports and
    // still leave a single terminal row.
    void Terminal(const QString& porta, const QString& bar, const QString& cozinha) {
        Sql("delete from VENDAS_TERMINAIS");
        Sql(QStringLiteral("insert into VENDAS_TERMINAIS (NOME, TIPOIMPRESSORA, MODELO, PORTA, COLUNAS, CAMINHO_BAR, "
                           "CAMINHO_COZINHA) values ('CAIXA-01', '2', 'TEXTO', '%1', 40, '%2', '%3')")
                .arg(porta, bar, cozinha));
    }
    // The code is always 57, the number the tickets show as "0057". The header says 5.5 while the
    // lines add up to 40 + 12 = 52, so a ticket showing 05,50 took it from the header and not from
    // the lines.
    int Venda(int mesa, int cliente = 1) {
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, ID_CLIENTE, SUBTOTAL, DESCONTO, TOTAL, SITUACAO, "
                           "FKEMPRESA, TIPO, TELA, FK_MESA, OBSERVACOES) values (57, '2026-12-18', %1, 5.5, 0, 5.5, 'X', 1, 'R', "
                           "'RESTAURANTE', %2, null)")
                .arg(cliente)
                .arg(mesa));
        Sql("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO, OBSERVACAO) values "
            "(57, 10, 1, 2, 20, 40, 40, 'X', 'SEM CEBOLA')");
        Sql("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, PRECO, VALOR_ITEM, TOTAL, SITUACAO) values "
            "(57, 11, 2, 1.5, 8, 12, 12, 'X')");
        return 57;
    }
    // A file that was never created reads as empty text. A check that something is absent would
    // pass on it, so it needs a positive check on the same file beside it.
    QString Lido(const QString& nome) {
        QFile f(PastaDoPrograma::Arquivo(nome));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll());
    }
    std::unique_ptr<TPedidosPDV> pedidos;
};
}

TEST(TextoDosPedidos, ColunasECentro) {
    // The title has 15 characters, leaving 25 asterisks for 40 columns: 12 go to the left and the
    // odd one joins the right, making 13.
    const QString titulo = CentralizarCom(QStringLiteral("Pedido No. 0057"), 40, QLatin1Char('*'));
    EXPECT_EQ(titulo, "************Pedido No. 0057*************");
    EXPECT_EQ(titulo.size(), 40);
    EXPECT_EQ(PadDireita("ABC", 5), "ABC  ");
    // Padding also cuts: a text longer than the column loses its end, which keeps the next columns
    // in place.
    EXPECT_EQ(PadDireita("ABCDEFG", 5), "ABCDE");
    EXPECT_EQ(PadEsquerda("12", 5), "   12");
    struct Caso {
        Decimal valor;
        bool milhar;
        const char* esperado;
    };
    // Decimal takes the digits and the number of decimal places, so 550 with 2 is 5.50 and 12345
    // with 1 is 1234.5. The whole part has at least two digits, hence "05,50" and "00,00".
    const Caso casos[] = {{Decimal(550, 2), true, "05,50"}, {Decimal(12345, 1), true, "1.234,50"}, {Decimal(), false, "00,00"},
                          {Decimal(1250, 2), false, "12,50"}};
    for (const Caso& c : casos) EXPECT_EQ(MoedaConferencia(c.valor, c.milhar), c.esperado) << c.esperado;
}

TEST_F(Pedidos, MesaComBarECozinhaEmPortasDiferentesCadaUmComSuasLinhas) {
    const int venda = Venda(3);
    // An empty list means that no ticket failed; problems on a device come back as entries in it.
    EXPECT_TRUE(pedidos->ImprimirPedidoMesa(venda).isEmpty());
    const QString bar = Lido("bar.prn"), cozinha = Lido("cozinha.prn"), conferencia = Lido("caixa.prn");
    EXPECT_TRUE(cozinha.contains("************Pedido No. 0057*************\n")) << cozinha.toStdString();
    // The quantity 2 follows straight after the 36th character, and the check below makes sure
    // that the 37th did not get through.
    EXPECT_TRUE(cozinha.contains(kDescricao40.left(36) + "2")) << cozinha.toStdString();
    EXPECT_FALSE(cozinha.contains(kDescricao40.left(37)));
    EXPECT_TRUE(cozinha.contains("SEM CEBOLA"));
    EXPECT_FALSE(cozinha.contains("PRODUTO 11")) << "IMPCOZ N fica fora da cozinha";
    EXPECT_TRUE(bar.contains("PRODUTO 11")) << bar.toStdString();
    EXPECT_FALSE(bar.contains(kDescricao40.left(20))) << "IMPBAR vazio nao vai ao bar";
    // The code takes five columns and the description 26, followed by quantity, unit price and
    // line total.
    EXPECT_TRUE(conferencia.contains("10   " + kDescricao40.left(26) + "2        20,00     40,00")) << conferencia.toStdString();
    EXPECT_TRUE(conferencia.contains("SubtTotal..: 05,50"));
    EXPECT_TRUE(cozinha.contains("Mesa...: 3"));
    // Besides the bytes sent to the devices, each ticket's text stays in a file in the program's
    // folder.
    EXPECT_TRUE(QFile::exists(PastaDoPrograma::Arquivo("caixa.txt")));
    EXPECT_TRUE(QFile::exists(PastaDoPrograma::Arquivo("Restaurante.txt")));
}

TEST_F(Pedidos, BarECozinhaNaMesmaPortaImprimemUmPedidoSo) {
    // Bar and kitchen now share one device, and separate tickets would come out of the same
    // printer twice.
    Terminal(Porta("caixa.prn"), Porta("cozinha.prn"), Porta("cozinha.prn"));
    EXPECT_TRUE(pedidos->ImprimirPedidoMesa(Venda(3)).isEmpty());
    const QString cozinha = Lido("cozinha.prn");
    EXPECT_EQ(cozinha.count("Pedido No. 0057"), 1) << cozinha.toStdString();
    // Product 11 is marked 'N' for the kitchen, yet it must be on the shared ticket, since that is
    // the bar's ticket as well.
    EXPECT_TRUE(cozinha.contains("PRODUTO 11"));
    EXPECT_TRUE(cozinha.contains(kDescricao40.left(36)));
    EXPECT_FALSE(QFile::exists(Porta("bar.prn")));
}

TEST_F(Pedidos, BarQueFalhaNaoImpedeACozinha) {
    // The bar's path goes through a folder that is not created, so its device cannot be opened.
    Terminal(Porta("caixa.prn"), Porta("sem-pasta/bar.prn"), Porta("cozinha.prn"));
    const QList<TFalhaImpressao> falhas = pedidos->ImprimirPedidoMesa(Venda(3));
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_EQ(falhas[0].Impresso, "Pedido do bar");
    EXPECT_TRUE(falhas[0].Motivo.startsWith("Erro ao imprimir!")) << falhas[0].Motivo.toStdString();
    // The failure is kept in the list instead of stopping the run, so the kitchen still gets its
    // ticket.
    EXPECT_TRUE(Lido("cozinha.prn").contains("Pedido No. 0057"));
    EXPECT_TRUE(TextoDasFalhas(falhas).startsWith("Pedido do bar: Erro ao imprimir!"));
}

// A kitchen printer that takes no byte (a full device): the kitchen ticket
// is a failure the operator reads and the log keeps, the bar's still prints,
// and the ticket's text file stays to be printed again.
TEST_F(Pedidos, CozinhaQueNaoRecebeOPedidoEFalhaEOArquivoFica) {
    // On Linux this device opens normally but refuses each write for lack of space, so the failure
    // shows when data is sent, unlike the bar's path above, which fails on opening.
    Terminal(Porta("caixa.prn"), Porta("bar.prn"), QStringLiteral("/dev/full"));
    const QList<TFalhaImpressao> falhas = pedidos->ImprimirPedidoMesa(Venda(3));
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_EQ(falhas[0].Impresso, "Pedido da cozinha");
    EXPECT_TRUE(falhas[0].Motivo.startsWith("Erro ao imprimir!")) << falhas[0].Motivo.toStdString();
    EXPECT_TRUE(Lido("bar.prn").contains("PRODUTO 11"));
    EXPECT_FALSE(LinhasDoLog("PDV").filter("pedido nao impresso").isEmpty()) << LinhasDoLog("PDV").join("\n").toStdString();
    // The log must not claim a print on this device as well: the success line may be written only
    // once the bytes were accepted.
    EXPECT_TRUE(LinhasDoLog("PDV").filter(QRegularExpression("pedido impresso.*/dev/full")).isEmpty());
    QFile arquivo(PastaDoPrograma::Arquivo("Restaurante.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(arquivo.readAll()).contains("Pedido No. 0057"));
}

TEST_F(Pedidos, DeliveryComEnderecoECorteEm24) {
    Venda(0, 40);
    // Turns the restaurant sale into a delivery: the table goes away, and the note is the text
    // expected on the ticket.
    Sql("update VENDAS_MASTER set TELA = 'DELIVERY', TIPO = 'D', FK_MESA = null, OBSERVACOES = 'TROCO PARA 50' where CODIGO = 57");
    pedidos->ImprimirPedidoDelivery(57);
    const QString t = Lido("caixa.prn");
    EXPECT_TRUE(t.contains("Cliente..:MARIA DA SILVA")) << t.toStdString();
    EXPECT_TRUE(t.contains("Endereco.: RUA DAS FLORES,77"));
    EXPECT_TRUE(t.contains("Comp.....:CASA 2"));
    EXPECT_TRUE(t.contains("Fone.....: 1333334444")) << "sem celular vale o fone";
    // Delivery cuts the description at 24 characters, two fewer than the conference.
    EXPECT_TRUE(t.contains("10   " + kDescricao40.left(24) + "     2   20,00     40,00"));
    EXPECT_TRUE(t.contains("TROCO PARA 50"));
    EXPECT_TRUE(QFile::exists(PastaDoPrograma::Arquivo("delivery.txt")));
}

TEST_F(Pedidos, TicketDoItemNaPortaDoTerminalEConferenciaForaDoCaixa) {
    const int venda = Venda(8);
    // The line's code is not given in the insert, so it is looked up by product before asking for
    // its ticket.
    const int linha = Valor("select CODIGO from VENDAS_DETALHE where ID_PRODUTO = 10").toInt();
    pedidos->ImprimirItemMesa(venda, linha);
    const QString t = Lido("caixa.prn");
    EXPECT_TRUE(t.contains("Mesa...: 8"));
    EXPECT_TRUE(t.contains(kDescricao40.left(36) + "2")) << t.toStdString();
    EXPECT_TRUE(t.contains("SEM CEBOLA"));
    // The ticket of a single item carries table, product and note, but not the order's title.
    EXPECT_FALSE(t.contains("Pedido No."));
    // Away from the cashier's terminal the conference leaves out the subtotal line and keeps the
    // total. The text is built directly here, without a device.
    dados->TerminalCaixa = false;
    const QStringList c = TextoConferenciaMesa(LerEmpresaPedido(*dados), LerVendaPedido(*dados, venda), 40, false,
                                               pedidos->Agora);
    EXPECT_TRUE(c.filter("SubtTotal").isEmpty());
    EXPECT_EQ(c.filter("Total......: 05,50").size(), 1);
}

TEST_F(Pedidos, SemImpressoraConfiguradaFalhaMasGravaOArquivo) {
    // With this printer type the terminal counts as having no printer, although its port is still
    // filled in.
    Sql("update VENDAS_TERMINAIS set TIPOIMPRESSORA = '1'");
    const int venda = Venda(2);
    try {
        // Delivery reports a failure by throwing, while the table's order returns a list of
        // failures.
        pedidos->ImprimirPedidoDelivery(venda);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_TRUE(MensagemDaExcecao(e).startsWith("Erro ao imprimir!"));
    }
    // The file exists despite the exception, so it is written before printing is tried and the
    // order is not lost.
    EXPECT_TRUE(QFile::exists(PastaDoPrograma::Arquivo("delivery.txt")));
}

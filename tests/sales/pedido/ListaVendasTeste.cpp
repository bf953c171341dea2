// The sales list without its window: what it lists and counts, and
// cancelling a sale with its money and stock in one write.
#include "sales/pedido/LojaDoPedido.h"
#include "sales/pedido/ListaVendas.h"
#include "sales/pedido/PedidoVenda.h"
#include "sales/impressao/BobinaPedido.h"
#include "sales/impressao/PdfDocumentos.h"
#include "ui/reports/RelatorioFr3.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QRegularExpression>

#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"

#include <gtest/gtest.h>

namespace {
// Fixture of the list tests. Over the base shop it adds a grade to product 1 and a serial-numbered
// product 2, so that one sale touches every balance a cancellation has to give back. The tests
// make sales with Venda, act through ListaVendas and compare the texts of Estado or Codigos.
class Lista : public TesteLojaDoPedido {
protected:
    void SetUp() override {
        TesteLojaDoPedido::SetUp();
        // Grade 4 starts at 10 while product 1 holds 100, so the two balances can't be taken for
        // each other: one sale leaves 98 and 8.
        Sql("update PRODUTO set GRADE = 'S' where CODIGO = 1");
        Sql("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, TAMANHO, COR, QTD) values (4, 1, 'M', 'AZUL', 10)");
        // Product 2 also starts at 10. Its balance is not part of Estado, so a test that cares
        // about it reads RealD(2).
        Produto(2, "10", "null", {"PR_VENDA=50", "ATIVO='S'", "SERIAL='S'"});
    }
    // A finished sale of 2 units of grade 4 of product 1 and a serial of its own of
    // product 2, stock already out, with one receivable of 70.00.
    int Venda(const char* situacao = "F", const char* data = "2026-06-10") {
        const int v = ++m_venda;
        // The serial goes in as 'D' and no statement of this method changes it. Estado still reads
        // 'V' once the sale is complete, so the database itself makes that change as the later
        // rows go in.
        Sql(QStringLiteral("insert into PRODUTO_SERIAL (CODIGO, ID_PRODUTO, NUMERO_SERIE, SITUACAO) values (%1, 2, 'SN-%1', "
                           "'D')").arg(100 + v));
        // The two texts fill the lowest markers left, %2 with the situation and %3 with the date,
        // although the date stands first in the statement. The total of 70 is the sum of the two
        // lines below, 20 and 50.
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, FKEMPRESA, TELA, ID_CLIENTE, "
                           "FK_VENDEDOR, TOTAL) values (%1, '%3', '%2', 1, 'PVENDA', 5, 2, 70)")
                .arg(v).arg(QLatin1String(situacao), QLatin1String(data)));
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, FK_GRADE) values "
                           "(%1, %2, 1, 1, 2, 10, 20, 4)").arg(v * 10).arg(v));
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, ID_SERIAL) "
                           "values (%1, %2, 2, 2, 1, 50, 50, %3)").arg(v * 10 + 1).arg(v).arg(100 + v));
        // The receivable shares the sale's code and has nothing received yet, as any amount in
        // VRECEBIDO would make the cancellation refuse.
        Sql(QStringLiteral("insert into CRECEBER (CODIGO, FK_VENDA, VALOR, VRECEBIDO, FKEMPRESA, SITUACAO) values "
                           "(%1, %1, 70, 0, 1, 'A')").arg(v));
        // The stock is taken out by hand here, for the product, its grade and product 2. Without
        // these three updates a cancellation would give back units that never left.
        Sql("update PRODUTO set QTD_ATUAL = QTD_ATUAL - 2 where CODIGO = 1");
        Sql("update PRODUTO_GRADE set QTD = QTD - 2 where CODIGO = 4");
        Sql("update PRODUTO set QTD_ATUAL = QTD_ATUAL - 1 where CODIGO = 2");
        return v;
    }
    // Joins five values into one text, so a single comparison covers them: situation of the sale,
    // stock of product 1, quantity of grade 4, situation of the serial, number of receivables. The
    // first sale reads "F|98|8|V|1". Both stock values are shared by all sales of the test, so a
    // second sale moves them too.
    QString Estado(int v) {
        return Texto(QStringLiteral("select (select SITUACAO from VENDAS_MASTER where CODIGO = %1) || '|' || "
                                    "(select cast(QTD_ATUAL as integer) from PRODUTO where CODIGO = 1) || '|' || (select cast(QTD "
                                    "as integer) from PRODUTO_GRADE where CODIGO = 4) || '|' || (select SITUACAO from "
                                    "PRODUTO_SERIAL where CODIGO = %2) || '|' || (select count(*) from CRECEBER where "
                                    "FK_VENDA = %1) from RDB$DATABASE").arg(v).arg(100 + v));
    }
    // June 2026 in company 1, a range that holds the default date of Venda. The other fields keep
    // their defaults, and each test sets just the one it is about.
    ListaVendas::TFiltro Filtro() {
        ListaVendas::TFiltro f;
        f.Empresa = 1;
        f.Inicio = QDate(2026, 6, 1);
        f.Fim = QDate(2026, 6, 30);
        return f;
    }
    // Codes in the order the list gives them, joined by commas; an empty list gives an empty text.
    QString Codigos(const ListaVendas::TFiltro& f) {
        auto q = ListaVendas::AbrirLista(*dados, f);
        QStringList r;
        for (q->Primeiro(); !q->Eof(); q->Proximo()) r << q->Campo("CODIGO").ComoTexto();
        return r.join(',');
    }
    // Raised before use, so the first sale is 1. GoogleTest builds a new fixture for each test,
    // which restarts the count.
    int m_venda = 0;
};
}  // namespace

// Follows one finished sale through its cancellation: 98 + 2 = 100 in stock, 8 + 2 = 10 in the
// grade, the serial back to 'D' and the receivable row gone.
TEST_F(Lista, CancelarDevolveEstoqueGradeSerieEDinheiro) {
    const int v = Venda();
    EXPECT_EQ(Estado(v), "F|98|8|V|1");
    EXPECT_TRUE(ListaVendas::CancelamentoPedeSupervisor(*dados, v));
    ASSERT_EQ(ListaVendas::RecusaDoCancelamento(*dados, v), "");
    ListaVendas::CancelarVenda(*dados, v);
    EXPECT_EQ(Estado(v), "C|100|10|D|0");
    // The unit of product 2, taken from 10 to 9 by the sale, is back as well.
    EXPECT_EQ(RealD(2), 10);
    // A cancelled sale is refused by name, which keeps its stock from being given back twice.
    EXPECT_EQ(ListaVendas::RecusaDoCancelamento(*dados, v), QString::fromUtf8("Pedido de Venda já está CANCELADO!"));
}

// Each case makes its own sale and puts one obstacle on it, so the reason of an earlier case can't
// answer for a later one.
TEST_F(Lista, RecusasDoCancelamento) {
    const QString nao = QString::fromUtf8("Venda não pode ser cancelada!\r\n");
    struct Caso {
        const char* preparo;
        const char* esperado;
    };
    for (const Caso& c : {
             // In each preparation %1 is the sale's number, used both as the link to the sale and
             // as the new row's code. The return needs a header and a detail row, and the block
             // lets both go in as one statement.
             Caso{"update CRECEBER set VRECEBIDO = 10 where FK_VENDA = %1", "Existem parcelas recebidas desta venda!"},
             Caso{"insert into NFCE_MASTER (CODIGO, NUMERO, SITUACAO, FK_VENDA) values (%1, 5, 'T', %1)",
                  "Existe NFC-e emitida para esta venda!"},
             Caso{"insert into NFE_MASTER (CODIGO, NUMERO, SITUACAO, FKVENDA) values (%1, 5, '2', %1)",
                  "Existe NF-e autorizada para esta venda!"},
             Caso{"execute block as begin insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, SITUACAO) values (%1, %1, 'C'); "
                  "insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, QTD) values (%1, %1, 1); end",
                  "Existe Devolução para esta venda!"},
         }) {
        // These sales are 'A', not finished: the obstacles hold before the sale is finished too.
        const int v = Venda("A");
        Sql(QString::fromLatin1(c.preparo).arg(v));
        EXPECT_EQ(ListaVendas::RecusaDoCancelamento(*dados, v), nao + QString::fromUtf8(c.esperado));
        const QString antes = Estado(v);
        // CancelarVenda refuses by itself, even when the caller ignores what RecusaDoCancelamento
        // answered.
        EXPECT_THROW(ListaVendas::CancelarVenda(*dados, v), Excecao) << c.esperado;
        EXPECT_EQ(Estado(v), antes) << "recusada, nada muda";
    }
    // The situation of the document decides, not its mere existence: 'T' refused above, while 'C'
    // lets the cancellation go on.
    const int cancelada = Venda("A");
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SITUACAO, FK_VENDA) values (99, 6, 'C', %1)").arg(cancelada));
    EXPECT_EQ(ListaVendas::RecusaDoCancelamento(*dados, cancelada), "") << "NFC-e cancelada nao impede";
}

// Makes the grade update fail inside the cancellation, to prove that sale, receivable, stock and
// serial are written in one transaction and come back together.
TEST_F(Lista, FalhaNoMeioDoCancelamentoDeixaTudoComoEstava) {
    const int v = Venda();
    Sql("create exception EX_TESTE_GRADE 'grade fora do ar'");
    // Has to be created after Venda, which updates PRODUTO_GRADE itself and would hit the trigger.
    Sql("create trigger TRG_TESTE_GRADE for PRODUTO_GRADE before update as begin exception EX_TESTE_GRADE; end");
    const QString antes = Estado(v);
    EXPECT_THROW(ListaVendas::CancelarVenda(*dados, v), std::exception);
    EXPECT_EQ(Estado(v), antes) << "venda, dinheiro, estoque e serie como estavam";
}

// Goes through the filters one after the other over the same two sales, 'F' and 'G', and then
// checks that the counters agree with the list.
TEST_F(Lista, OQueAListaMostraEConta) {
    const int f = Venda("F");
    const int g = Venda("G");
    Sql("insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, FKEMPRESA, TOTAL) values (50, '2026-06-10', 'X', 1, 0)");
    ListaVendas::TFiltro filtro = Filtro();
    EXPECT_EQ(Codigos(filtro), QStringLiteral("%1,%2").arg(f).arg(g)) << "X sem item nunca aparece";
    filtro.Texto = QString::fromUtf8("１");  // a full-width digit is no code
    EXPECT_EQ(Codigos(filtro), "");
    // In the default field, the code, a text that is not a plain number matches nothing. The TOTAL
    // field below behaves differently: there such a text is ignored and the list comes back whole.
    filtro.Texto = QStringLiteral("1a");
    EXPECT_EQ(Codigos(filtro), "");
    filtro.Texto = QString::number(g);
    EXPECT_EQ(Codigos(filtro), QString::number(g));
    filtro.Texto.clear();
    filtro.Campo = QStringLiteral("TOTAL");
    // Typed with a decimal comma. Both sales total 70.00, one cent below it, so neither is listed.
    filtro.Texto = QStringLiteral("70,01");
    EXPECT_EQ(Codigos(filtro), "");
    filtro.Texto = QStringLiteral("' or 1=1 --");
    EXPECT_EQ(Codigos(filtro), QStringLiteral("%1,%2").arg(f).arg(g)) << "texto que nao e numero nao filtra";

    // Documents are looked for only from the start date on.
    Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SITUACAO, FK_VENDA, DATA_EMISSAO) values (1, 1, 'T', %1, "
                       "'2026-06-02')").arg(f));
    // Documento 2 lists sales that have a document and 1 those without. The NFC-e is dated 2 June:
    // from 1 June on it is seen and sale f has one; with the start moved to 5 June it is out of
    // reach, and f is listed as having none.
    filtro = Filtro();
    filtro.Documento = 2;
    EXPECT_EQ(Codigos(filtro), QString::number(f));
    filtro.Inicio = QDate(2026, 6, 5);
    filtro.Documento = 1;
    EXPECT_EQ(Codigos(filtro), QStringLiteral("%1,%2").arg(f).arg(g));

    // The counters ignore the situation chosen in the filter: with 2 selected, index 0 still
    // counts both sales and indexes 2 and 3 one each. The total is 70 + 70 = 140, and sale 50,
    // without items, is not counted.
    filtro = Filtro();
    filtro.Situacao = 2;
    const ListaVendas::TContadores c = ListaVendas::Contar(*dados, filtro);
    EXPECT_EQ(c.Quantidade[0], 2);
    EXPECT_EQ(c.Quantidade[2], 1);
    EXPECT_EQ(c.Quantidade[3], 1);
    EXPECT_DOUBLE_EQ(c.Total[0], 140.0);
    // One sale takes the singular, and thousands are split by a point.
    EXPECT_EQ(ListaVendas::TextoDaContagem(2, 1), "1 venda gravada");
    EXPECT_EQ(ListaVendas::TextoDaContagem(0, 1137), "1.137 vendas");
    EXPECT_EQ(ListaVendas::RecusaDaAlteracao("F"), QString::fromUtf8("Não é possível Alterar."));
    EXPECT_EQ(ListaVendas::RecusaDaAlteracao("G"), "");
}

// Prints a sale outside the till and checks the width of the title, the lines left out and the
// layout of the instalments.
TEST_F(Lista, BobinaDoPedidoCom42ColunasSemCaixa) {
    // No COLUNAS on the terminal: 42 columns, the titles as wide.
    Sql("update or insert into VENDAS_TERMINAIS (NOME, COLUNAS) values ('CAIXA-01', null) matching (NOME)");
    const int v = Venda("F");
    // With the receivable made by Venda the sale now has three, enough to fill one line of
    // instalments and start another.
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, FK_VENDA, VALOR, VRECEBIDO, FKEMPRESA, SITUACAO, DTVENCIMENTO) values "
                       "(%1, %2, 10, 0, 1, 'A', '2026-07-10')").arg(v + 200).arg(v));
    Sql(QStringLiteral("insert into CRECEBER (CODIGO, FK_VENDA, VALOR, VRECEBIDO, FKEMPRESA, SITUACAO, DTVENCIMENTO) values "
                       "(%1, %2, 10, 0, 1, 'A', '2026-08-10')").arg(v + 300).arg(v));
    // Venda leaves the due date empty; this one puts its receivable of 70.00 first among the
    // instalments.
    Sql(QStringLiteral("update CRECEBER set DTVENCIMENTO = '2026-06-10' where CODIGO = %1").arg(v));
    dados->TerminalCaixa = false;
    const QStringList l = BobinaPedido::Texto(*dados, v, false);
    // 15 stars, 13 characters of text and 14 stars make the 42 columns, the tags coming on top.
    // Only the length and the text are compared, not how the stars are split.
    const QString titulo = QStringLiteral("<n>") + QString(15, '*') + QStringLiteral("NOTA No. 0001") + QString(14, '*') +
                           QStringLiteral("</n>");
    EXPECT_EQ(l[5].size(), titulo.size()) << l[5].toStdString();
    EXPECT_TRUE(l[5].contains("NOTA No. 0001")) << l[5].toStdString();
    // The total is that of the sale, 70.00, although the receivables now add up to 90.00.
    EXPECT_TRUE(l.contains("Total......: 70.00"));
    for (const QString& x : l) {
        EXPECT_FALSE(x.contains("SubtTotal") || x.contains("Valor Pago") || x.contains("Forma de pagamento"))
            << "fora do caixa, so o total: " << x.toStdString();
        EXPECT_FALSE(x.startsWith("CNPJ/CPF")) << "sem endereco pedido";
    }
    // QStringList matches the expression against the whole line, hence the ".*" at both ends. The
    // assertion stops the test when nothing is found, since the next lines index from this
    // position.
    const int parcelas = l.indexOf(QRegularExpression(".*Parcelas.*"));
    ASSERT_GT(parcelas, 0);
    // Two instalments to a line, in order of due date; the third stands alone on the next.
    EXPECT_EQ(l[parcelas + 1], "10/06/2026 70.00 10/07/2026 10.00");
    EXPECT_EQ(l[parcelas + 2], "10/08/2026 10.00");
    QFile f(BobinaPedido::Gravar(l));
    EXPECT_TRUE(f.fileName().endsWith("caixa.txt"));
    EXPECT_TRUE(f.exists());
}

// Makes the order, delivery and quote PDFs, first without a layout and then with empty ones
// registered for the test.
TEST_F(Lista, PdfsPelosLayoutsDoPrograma) {
    const int v = Venda("F");
    // The process number in the name keeps test programs running at the same time from writing the
    // same file.
    const QString arquivo = QDir::temp().filePath(QStringLiteral("PDV-%1.PDF").arg(QCoreApplication::applicationPid()));
    EXPECT_THROW(PdfDocumentos::PdfPedido(*dados, v, false, arquivo), Excecao) << "sem layout, recusado";
    for (const QString& m : {PdfDocumentos::kRelPedidoVenda, PdfDocumentos::kRelPedidoVendaEntrega, PdfDocumentos::kRelOrcamento})
        RegistrarLayout(m, [] { return TDefinicaoLayout{}; });
    // Both rounds write the same path. The QFile goes out of scope at the end of each round and
    // closes the file before the next PDF replaces it.
    for (bool entrega : {false, true}) {
        PdfDocumentos::PdfPedido(*dados, v, entrega, arquivo);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    }
    Sql("insert into ORCAMENTO (CODIGO, SITUACAO, DATA, CLIENTE, TOTAL, FKEMPRESA) values (3, 'A', '2026-06-10', 'MARIA', 0, 1)");
    PdfDocumentos::PdfOrcamento(*dados, 3, arquivo);
    EXPECT_GT(QFileInfo(arquivo).size(), 500);
    // A payment with no form, ID_FORMA being null: the first text then holds just the total, and
    // the second still shows the amount.
    Sql(QStringLiteral("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR) values (1, %1, null, 70)").arg(v));
    EXPECT_EQ(PdfDocumentos::VariavelFPG(*dados, v), " TOTAL:70.00");
    EXPECT_TRUE(PdfDocumentos::VariavelFFPG(*dados, v).contains(":70.00")) << PdfDocumentos::VariavelFFPG(*dados, v).toStdString();
    // Registered layouts belong to the program, not to this fixture. Left in place, they would
    // make the refusal without a layout fail when the test is repeated.
    for (const QString& m : {PdfDocumentos::kRelPedidoVenda, PdfDocumentos::kRelPedidoVendaEntrega, PdfDocumentos::kRelOrcamento})
        RemoverLayout(m);
    QFile::remove(arquivo);
}

// The searches by the beginning of a name take the text as typed: a "%" or
// "_" is a character of the name, never a wildcard that lists everyone.
TEST_F(Lista, BuscaPeloComecoDoNomeSemCuringa) {
    const int v = Venda("F");
    // A name with a real "_" in it, so that "MARIA_" has to find it as typed while "MARIAX" finds
    // nobody.
    Pessoa(6, "MARIA_SILVA");
    Sql("insert into VENDAS_MASTER (CODIGO, DATA_EMISSAO, SITUACAO, FKEMPRESA, TELA, ID_CLIENTE, FK_VENDEDOR, TOTAL) values "
        "(60, '2026-06-10', 'G', 1, 'PVENDA', 6, 2, 10)");
    Sql("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL) values (600, 60, 1, 1, 1, 10, 10)");
    struct Caso {
        const char *campo, *texto;
        QString codigos;   // in code order
    };
    // Both sales have seller 2, JOAO, so "jo" finds the two of them. Read as a wildcard, "%O"
    // would find them as well, and it must not.
    const QString consumidor = QString::number(v), ambas = QStringLiteral("%1,60").arg(v);
    const Caso casos[] = {
        {"RAZAO", "consu", consumidor},
        {"RAZAO", "%", ""},
        {"RAZAO", "_", ""},
        {"RAZAO", "MARIA_", "60"},
        {"RAZAO", "MARIAX", ""},
        {"VIRTUAL_VENDEDOR", "jo", ambas},
        {"VIRTUAL_VENDEDOR", "%O", ""},
    };
    for (const Caso& c : casos) {
        ListaVendas::TFiltro f = Filtro();
        f.Campo = QLatin1String(c.campo);
        f.Texto = QLatin1String(c.texto);
        // Without SkipEmptyParts an empty list would split into one empty piece, and the
        // comparison with the counters would see 1 instead of 0.
        QStringList achados = Codigos(f).split(',', Qt::SkipEmptyParts);
        // Compared in numeric order, since the order of the list is not what this test is about.
        std::sort(achados.begin(), achados.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ(achados.join(','), c.codigos) << c.campo << " " << c.texto;
        // The counters count what the list lists, under the same search.
        EXPECT_EQ(ListaVendas::Contar(*dados, f).Quantidade[0], achados.size()) << c.campo << " " << c.texto;
    }
    // The editors' customer list the same way, by the beginning or anywhere.
    for (const auto& [porParte, texto, achados] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"N", "MARIA_", "MARIA_SILVA"}, {"N", "%", ""}, {"N", "SILVA", ""}, {"S", "_SIL", "MARIA_SILVA"}, {"S", "%", ""}}) {
        // 'N' searches from the beginning, so "SILVA" finds nobody; 'S' searches anywhere, so
        // "_SIL" finds MARIA_SILVA with its "_" taken literally. "%" finds nobody either way.
        Sql(QStringLiteral("update EMPRESA set PESQUISA_POR_PARTE = '%1' where CODIGO = 1").arg(QLatin1String(porParte)));
        QStringList nomes;
        for (const auto& c : PedidoVenda::ClientesDoNome(*dados, QLatin1String(texto))) nomes << c.Razao;
        EXPECT_EQ(nomes.join(','), QLatin1String(achados)) << porParte << " " << texto;
    }
}

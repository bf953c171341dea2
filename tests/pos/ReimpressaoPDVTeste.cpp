// The reprints of the till: the text rules of the order's roll receipt, the
// receipt of a sale built again, and the lists the reprint windows show.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "pos/RegrasCupomPedido.h"
#include "pos/ReimpressaoPDV.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <ostream>

// Compares receipts as lists of text lines, tags included, so one changed blank fails a test. The
// pure layout rules are checked first; then a fixture seeds a shop, a customer, a seller, a
// product and two payment forms, and each test adds its own sales before asking for a receipt or a
// list. Dialogs are captured into a list, which lets the tests tell a silent refusal from an
// explained one. PrintTo makes GoogleTest show a QString as readable text; it sits in the global
// namespace, beside QString, where argument-dependent lookup finds it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
// Dereferences the result of Ler without a check, so pass only literals that parse as a number.
Decimal D(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }
}

TEST(RegrasCupomPedido, LarguraLinhasDoItemSerieEObservacao) {
    // Text that is empty or no number falls back to 42 columns, and a number below 32 is raised to
    // 32: "20" and "31" both give 32.
    for (const auto& [texto, colunas] : std::initializer_list<std::pair<const char*, int>>{
             {"", 42}, {"abc", 42}, {"20", 32}, {"31", 32}, {"32", 32}, {" 56 ", 56}})
        EXPECT_EQ(ColunasDaBobina(QString::fromLatin1(texto)), colunas) << texto;

    // A long code keeps all its characters.
    EXPECT_EQ(LinhaItemCupom("12345678", "CAFE", 48), QStringList{"12345678 CAFE"});
    // 60 characters are cut to 45, then wrapped at the last blank within the
    // 25 characters left after the prefix of a 32-column roll.
    EXPECT_EQ(LinhaItemCupom("10", "ARROZ PARBOILIZADO TIPO 1 PACOTE COM CINCO QUILOS MARCA BOA", 32),
              (QStringList{"10     ARROZ PARBOILIZADO TIPO 1", "       PACOTE COM CINCO QU"}));

    // The second line fills the roll exactly: 15 blanks plus 33 characters of headings make 48.
    EXPECT_EQ(CabecalhoItensCupom(48, false),
              (QStringList{"COD    DESCRICAO", QString(15, ' ') + "     QTD  UND     VL.UN     TOTAL"}));
    // The values take 32 characters, so 16 blanks push them to the right edge of 48 columns.
    EXPECT_EQ(LinhasDoItem("1.000", "UN", 48, D("5"), D("0.5"), D("4.5"), true),
              QString(16, ' ') + " 1.000 UN     5.00  0.50    4.50");
    // Columns wider than the roll: the bare values joined by single blanks.
    EXPECT_EQ(LinhasDoItem("1.000", "UN", 20, D("5"), D("0.5"), D("4.5"), true), "1.000 UN 5.00 0.50 4.50");
    // With the last argument false the discount is left out. The joined values take 14 characters,
    // and 6 blanks still align them to the right of a 20-column roll; the 23 characters of the
    // case above do not fit and get no padding.
    EXPECT_EQ(LinhasDoItem("1", "UN", 20, D("5"), D("0"), D("5"), false), "      1 UN 5.00 5.00");

    const QString nota50 = "SEM CEBOLA E COM BASTANTE MOLHO DE TOMATE FRESCO";
    // A note made only of blanks gives no line at all, not an empty one.
    EXPECT_EQ(LinhaObsDoItem("  ", 48), QStringList{});
    // The note is 50 characters long with the "XX" and only 44 are kept, even though an 80-column
    // roll has room for more after the 12-character prefix.
    EXPECT_EQ(LinhaObsDoItem(nota50 + "XX", 80), QStringList{"       obs: " + (nota50 + "XX").left(44)});
    // The prefix takes 12 of the 20 columns and leaves 8, enough for one serial of 7 characters.
    // The next one goes to a line indented by the same 12 blanks.
    EXPECT_EQ(LinhaSerieDoItem("SN-0001 SN-0002", 20), (QStringList{"     serie: SN-0001", "            SN-0002"}));
    // 12 characters in 20 columns leave 8 asterisks, 4 on each side.
    EXPECT_EQ(CentralizarEntreAsteriscos("DAV No. 0060", 20), "****DAV No. 0060****");
    // A title wider than the roll comes back unchanged, neither cut nor decorated.
    EXPECT_EQ(CentralizarEntreAsteriscos("Parcelas", 5), "Parcelas");
}

namespace {
// Shared base of the receipt and list tests. The helpers write rows straight into the tables, so
// each test controls exactly which sales, items and payments exist beyond the seeded records.
class Reimpressao : public TesteComDados {
protected:
    void SetUp() override {
        // The base class runs first because the statements below need its connection and data.
        TesteComDados::SetUp();
        // Updates the company if code 1 is already there and inserts it otherwise. CabecaDaLoja
        // repeats these values as printed lines, so the two must change together.
        Sql("update or insert into EMPRESA (CODIGO, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, FONE) values (1, "
            "'MERCADINHO', 'MERCADINHO BOA VISTA', 'RUA A', '10', 'CENTRO', 'PARAUAPEBAS', 'PA', '9433334444') matching (CODIGO)");
        // Zero columns stands for no width set: ColunasDaReimpressao then answers 48, as the first
        // receipt test checks.
        Sql("update or insert into VENDAS_TERMINAIS (NOME, EH_CAIXA, COLUNAS) values ('CAIXA-01', 'S', 0) matching (NOME)");
        Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, "
            "MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, FONE1, CELULAR1) values (1, 33, 'FISICA', "
            "'', '', 'MARIA SOUZA', 'MARIA', 'RUA B', '2', 'CENTRO', 1505502, 'PARAUAPEBAS', 'PA', '68515000', '2020-01-01', "
            "'S', 'N', 'N', 'N', 'N', 'N', 'S', '9430001111', '94999990000')");
        Sql("insert into VENDEDORES (CODIGO, NOME, ATIVO) values (4, 'JOANA', 'S')");
        Sql("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, PR_VENDA) values (10, 1, "
            "'CAFE TORRADO 500G', 1, '2020-01-01', 100, 10)");
        // Emptied so that codes 1 and 3 can be inserted whatever the base class may have left
        // there.
        Sql("delete from FORMA_PAGAMENTO");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (1, 'DINHEIRO', 'D', 'S')");
        Sql("insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, TIPO, ATIVO) values (3, 'CREDIARIO', 'P', 'S')");
        dados->TerminalCaixa = true;
        // Replaces the dialog on screen with a recorder, so no test waits for a click. Each
        // request becomes "title / message", and the caller gets a default reply.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + " / " + p.mensagem;
            return TRespostaDialogo{};
        });
    }
    void TearDown() override {
        // The recorder holds a pointer to this fixture, so it is taken out before the fixture goes
        // away.
        DefinirApresentadorDialogo({});
        TesteComDados::TearDown();
    }
    // Writes only the head of the sale, with the same amounts every time: subtotal 31, discount 1,
    // total 30, change 5. The receipts print these head amounts, not a sum of the items, so the
    // items of a test need not add up to them.
    void Venda(int codigo, const char* situacao, int empresa = 1, const char* data = "2026-12-10") {
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, FKEMPRESA, SITUACAO, TELA, DATA_EMISSAO, HORA, SUBTOTAL, "
                           "DESCONTO, TOTAL, TROCO, ID_CLIENTE, FK_VENDEDOR, OBSERVACOES) values (%1, %2, '%3', 'PDV', '%4', "
                           "'14:30:05', 31, 1, 30, 5, 33, 4, 'ENTREGAR NA PORTA')")
                .arg(codigo)
                .arg(empresa)
                .arg(QLatin1String(situacao), QLatin1String(data)));
    }
    // Price and product are constant; the database works out the totals from the quantity and
    // discount pasted into the SQL. Quantity 2 with discount 1 stores 2 * 10 = 20 as item value
    // and 20 - 1 = 19 as total.
    void Item(int venda, int item, const char* qtd, const char* desconto) {
        Sql(QStringLiteral("insert into VENDAS_DETALHE (FKVENDA, ID_PRODUTO, ITEM, QTD, UNIDADE, PRECO, VALOR_ITEM, VDESCONTO, "
                           "TOTAL, SITUACAO) values (%1, 10, %2, %3, 'UN', 10, %3 * 10, %4, %3 * 10 - %4, 'F')")
                .arg(venda)
                .arg(item)
                .arg(QLatin1String(qtd), QLatin1String(desconto)));
    }
    // Takes the function that prepares the query, so both lists run through the same steps over
    // December 2026. Rows come back in query order, reduced to their first two columns as
    // "first|second", which lets a test check content and sorting at once.
    QStringList Lista(void (*preparar)(TDados&, const QDate&, const QDate&, TConsulta&)) {
        TConsulta q(dados->Conexao);
        preparar(*dados, QDate(2026, 12, 1), QDate(2026, 12, 31), q);
        q.Abrir();
        QStringList r;
        for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoTexto() + "|" + q.Campo(1).ComoTexto();
        return r;
    }
    // The shop's lines at the top of every order.
    static QStringList CabecaDaLoja() {
        return {"</ce><n>MERCADINHO BOA VISTA</n>", "RUA A,10", "CENTRO - PARAUAPEBAS-PA", "Fone: 9433334444", "</linha_simples>"};
    }
    // One entry per dialog requested since the test began or last cleared the list.
    QStringList dialogos;
};
}

// A sale paid partly in cash and on three installments: the head, the
// customer, the items with their discount, the totals, the payment lines,
// two installments per line and the foot.
TEST_F(Reimpressao, CupomDoPedidoComItensPagamentosEParcelas) {
    Venda(60, "F");
    Item(60, 1, "1", "0");
    Item(60, 2, "2", "1");
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, TIPO) values (1, 60, 1, 15, 'D')");
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, TIPO) values (2, 60, 3, 15, 'P')");
    // A payment of zero: it must not show up, so the expected receipt has two payment lines and a
    // paid value of 15 + 15 = 30.
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, TIPO) values (3, 60, 1, 0, 'D')");
    // The replace slips sale 60 and company 1 in before the date: "1, '2027-01-10', 5" becomes "1,
    // 60, 1, '2027-01-10', 5". The pattern comma, blank, quote occurs once in each text, so
    // nothing else is touched.
    for (const char* p : {"1, '2027-01-10', 5", "2, '2027-02-10', 5", "3, '2027-03-10', 5"})
        Sql(QStringLiteral("insert into CRECEBER (CODIGO, FK_VENDA, FKEMPRESA, DTVENCIMENTO, VALOR) values (%1)")
                .arg(QString::fromLatin1(p).replace(", '", ", 60, 1, '")));
    const int colunas = ColunasDaReimpressao(*dados);
    EXPECT_EQ(colunas, 48);
    // The moment of printing is passed in, which keeps the reprint stamp constant. The "Hora" line
    // still shows 14:30:05, the time stored with the sale.
    const QStringList l = TextoReimpressaoPedido(*dados, 60, colunas, QDateTime(QDate(2026, 12, 17), QTime(18, 5)));
    // Stops here on an empty receipt and prints the recorded dialogs, which say why it was
    // refused.
    ASSERT_FALSE(l.isEmpty()) << dialogos.join(" ; ").toStdString();
    // The second item has a discount, so the DESC column appears and the first item prints 0.00 in
    // it. Amounts in items, payments and installments use a decimal point, while the totals use a
    // comma. Three installments at two per line leave the last one alone on its own line.
    const QStringList esperado = CabecaDaLoja() + QStringList{
        "<n>******************DAV No. 0060******************</n>",
        "* REIMPRESSAO 17/12/2026 18:05 *",
        "</linha_dupla>",
        "</ae>Cliente...: 0033=>MARIA SOUZA",
        "Telefone..: 9430001111 94999990000",
        "Emitido em:10/12/2026",
        "Hora......:14:30:05",
        "Vendedor..:JOANA",
        "</linha_simples>",
        "<c><n>COD    DESCRICAO</c></n>",
        "<c><n>" + QString(15, ' ') + "   QTD  UND   VL.UN  DESC   TOTAL</c></n>",
        "</linha_simples>",
        "<c>10     CAFE TORRADO 500G</c>",
        "<c>" + QString(16, ' ') + " 1.000 UN    10.00  0.00   10.00</c>",
        "<c>10     CAFE TORRADO 500G</c>",
        "<c>" + QString(16, ' ') + " 2.000 UN    10.00  1.00   19.00</c>",
        "</linha_simples>",
        "<ae><n>SubtTotal..: 30,00",
        "Desconto...: 01,00",
        "Total......: 30,00",
        "Valor Pago.: 30,00",
        "Troco......: 5,00",
        "<mp_espaco>",
        "<n>***************Forma de pagamento***************</n>",
        "DINHEIRO............: 15.00",
        "CREDIARIO...........: 15.00",
        "<n>********************Parcelas********************</n>",
        "10/01/2027 5.00 10/02/2027 5.00",
        "10/03/2027 5.00",
        "</linha_simples>",
        "ENTREGAR NA PORTA",
        "</linha_simples>",
        "</linha_simples>",
        "<ce><n>DOCUMENTO NAO FISCAL</n></ce>",
        "<ce>!!DAV DEVE SER FINALIZADO!!</ce>",
        QString::fromUtf8("<ce>**Obrigado Pela Preferência**</ce>"),
        "</linha_dupla>",
        "</corte>"};
    EXPECT_EQ(l, esperado) << l.join("\n").toStdString();
    EXPECT_TRUE(dialogos.isEmpty());
}

// The order of a receivable title's sale: "NOTA No.", the customer's address
// only when asked, no discount column, the serial sold in the item, and the
// customer's signature with the moment of printing; a sale of another
// company (or none) gives nothing, without a dialog of its own.
TEST_F(Reimpressao, PedidoDoTituloComEnderecoSerieEAssinatura) {
    Venda(60, "F");
    Item(60, 1, "1", "0");
    Sql("insert into PRODUTO_SERIAL (CODIGO, ID_PRODUTO, NUMERO_SERIE, SITUACAO) values (5, 10, 'SN-778', 'V')");
    // Ties the item to the serial inserted above; the "serie: SN-778" line of the receipt comes
    // from this link.
    Sql("update VENDAS_DETALHE set ID_SERIAL = 5 where FKVENDA = 60");
    Sql("insert into VENDAS_FPG (CODIGO, VENDAS_MASTER, ID_FORMA, VALOR, TIPO) values (1, 60, 3, 30, 'P')");
    Sql("insert into CRECEBER (CODIGO, FK_VENDA, FKEMPRESA, DTVENCIMENTO, VALOR) values (1, 60, 1, '2027-01-10', 30)");
    // Seconds are set because this receipt prints them, both in its "Hora" line and in the closing
    // line; here "Hora" is the moment of printing, not the 14:30:05 of the sale.
    const QDateTime agora(QDate(2026, 12, 17), QTime(18, 5, 9));
    const QStringList l = TextoPedidoDoTitulo(*dados, 60, 48, true, agora);
    // The title has 13 characters, so 35 asterisks remain and the odd one goes to the right: 17
    // before and 18 after. The column headings and the item line are built with the same layout
    // functions the receipt rules are tested on, so a change in that layout moves both sides.
    const QStringList esperado = CabecaDaLoja() + QStringList{
        "<n>*****************NOTA No. 0060******************</n>",
        "</linha_simples>",
        "</ae>Cliente...: 0033=>MARIA SOUZA",
        "CNPJ/CPF..:",
        "Endereco..: RUA B,2",
        "Comp......:",
        "Bairro....: CENTRO",
        "Cidade....: PARAUAPEBAS-PA",
        "CEP.......: 68515000",
        "Telefone..: 9430001111 94999990000",
        "Emitido em:10/12/2026",
        "Hora......:18:05:09",
        "Vendedor..:JOANA",
        "</linha_simples>",
        "<c><n>COD    DESCRICAO</c></n>",
        "<c><n>" + CabecalhoItensCupom(48, false).at(1) + "</c></n>",
        "<c>10     CAFE TORRADO 500G</c>",
        "<c>" + LinhasDoItem("1.000", "UN", 48, D("10"), D("0"), D("10"), false) + "</c>",
        "<c>     serie: SN-778</c>",
        "</linha_simples>",
        "</ae>SubtTotal..: 31,00",
        "Desconto...: 01,00",
        "Total......: 30,00",
        "Valor Pago.: 30,00",
        "Troco......: 5,00",
        "<n>***************Forma de pagamento***************</n>",
        "CREDIARIO...........: 30.00",
        "<n>********************Parcelas********************</n>",
        "10/01/2027 30.00",
        "</linha_simples>",
        "ENTREGAR NA PORTA",
        "</linha_simples>",
        "</ae>Declaro ter recebido a mercadoria, ",
        "Assinatura:",
        "</linha_simples>",
        "<ce><n>DOCUMENTO NAO FISCAL</n></ce>",
        QString::fromUtf8("<ce>**Obrigado Pela Preferência**</ce>"),
        "</linha_dupla>",
        QString::fromUtf8("Relatório emitido em 17/12/2026 18:05:09"),
        "</corte>"};
    // Joined into one text so that a failure shows the two receipts line by line.
    EXPECT_EQ(l.join("\n"), esperado.join("\n"));
    // Without the box the address stays out.
    EXPECT_FALSE(TextoPedidoDoTitulo(*dados, 60, 48, false, agora).join('|').contains("Endereco..:"));
    // Sale 61 has an item, so its company is the one reason left for the empty result; 99 does not
    // exist. Both are silent here, whereas the till's reprint explains the same two situations in
    // a dialog.
    Venda(61, "F", 2);
    Item(61, 1, "1", "0");
    EXPECT_TRUE(TextoPedidoDoTitulo(*dados, 61, 48, true, agora).isEmpty());
    EXPECT_TRUE(TextoPedidoDoTitulo(*dados, 99, 48, true, agora).isEmpty());
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(" ; ").toStdString();
}

TEST_F(Reimpressao, VendaDeOutraEmpresaCanceladaOuSemItensNaoSaiEDizPorQue) {
    Venda(61, "F", 2);
    Item(61, 1, "1", "0");
    Venda(62, "C");
    Item(62, 1, "1", "0");
    Venda(63, "F");
    // Each sale differs from a printable one in a single respect: 61 and 62 have an item, so
    // company and cancellation are what stop them, and 63 is valid but has no items. Another
    // company's sale gets the same text as one that does not exist.
    const struct {
        int venda;
        const char* dialogo;
    } casos[] = {{61, "Nada encontrado / Venda 61 não encontrada nesta empresa."},
                 {62, "Atenção / A venda 62 está CANCELADA. Reimpressão não permitida."},
                 {63, "Atenção / A venda 63 não possui itens."},
                 {99, "Nada encontrado / Venda 99 não encontrada nesta empresa."}};
    for (const auto& c : casos) {
        // Without this the dialogs of earlier cases would pile up and the comparison with a single
        // entry would fail.
        dialogos.clear();
        EXPECT_TRUE(TextoReimpressaoPedido(*dados, c.venda, 48, QDateTime::currentDateTime()).isEmpty()) << c.venda;
        // Comparing the whole list also proves that exactly one dialog was shown.
        EXPECT_EQ(dialogos, QStringList{QString::fromUtf8(c.dialogo)});
    }
}

// The order list keeps to the company and the period and leaves cancelled
// sales out; the NFC-e list takes every company's transmitted and offline
// notes, never the cancelled or rejected ones.
TEST_F(Reimpressao, ListasDoPeriodo) {
    Venda(70, "F");
    Venda(71, "C");
    Venda(72, "G");
    Venda(73, "F", 2);
    Venda(74, "F", 1, "2026-11-30");
    // Of five sales two remain: 71 is cancelled, 73 belongs to company 2 and 74 is dated one day
    // before the period. The two left share date and hour, and the higher code comes first.
    EXPECT_EQ(Lista(PrepararVendasParaReimprimir), (QStringList{"72|10/12/2026", "70|10/12/2026"}));
    // Code 5 has the lowest number, 100, so sorting by code and sorting by number give different
    // orders.
    const char* notas[] = {"1, 101, 'T', 1", "2, 102, 'O', 2", "3, 103, 'C', 1", "4, 104, 'R', 1", "5, 100, 'T', 1"};
    for (const char* n : notas)
        Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, NUMERO, SITUACAO, FKEMPRESA, DATA_EMISSAO, TOTAL) values (%1, "
                           "'2026-12-10', 10)")
                .arg(QLatin1String(n)));
    // Transmitted and of company 1, so only its date, after the end of December, keeps it out.
    Sql("insert into NFCE_MASTER (CODIGO, NUMERO, SITUACAO, FKEMPRESA, DATA_EMISSAO, TOTAL) values (6, 106, 'T', 1, "
        "'2027-01-02', 10)");
    // Sorted by note number from the highest down: 102, 101, 100. Note 102 belongs to company 2
    // and is still listed.
    EXPECT_EQ(Lista(PrepararNFCeParaReimprimir), (QStringList{"2|102", "1|101", "5|100"}));
}

// The editor's writes: lines by barcode with their guards, discounts and
// totals recomputed from the lines, a header save that writes only what the
// editor edits, and the list's search with bound parameters.
#include "services/OSDeTeste.h"
#include "services/os/EdicaoOS.h"
#include "platform/db/Consulta.h"

namespace {
// Tests in this file use these codes and prices as literals: part 10 at 30, service 20 at 100,
// serial-controlled part 30, and order 1, which accepts lines. Changing a price here moves the
// expected totals in the tests below.
class EdicaoOS : public LojaComOS {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it is called by hand, and before the rows
        // below are added.
        LojaComOS::SetUp();
        Produto(10, "5");
        Sql(QStringLiteral("update PRODUTO set CODBARRA = '789', PR_VENDA = 30 where CODIGO = 10"));
        Produto(20, "0");
        // SERVICO = 'S' is what puts this product on the services side of the tab check. The
        // description matters too: a line switched to product 20 is later expected to read
        // REVISAO.
        Sql(QStringLiteral("update PRODUTO set CODBARRA = '555', PR_VENDA = 100, SERVICO = 'S', DESCRICAO = 'REVISAO' where "
                           "CODIGO = 20"));
        Produto(30, "2");
        // No price is set for product 30, because each use of it expects a refusal over the serial
        // number.
        Sql(QStringLiteral("update PRODUTO set CODBARRA = '333', SERIAL = 'S' where CODIGO = 30"));
        OS(1);
    }
    // The ordering sits in the inner select because list() joins rows in the order they reach it.
    // A null in one of the four columns would turn that row's text into null and drop it from the
    // result, so this suits lines that have a product.
    QString Linhas() {
        return Texto(QStringLiteral("select list(X, ' / ') from (select TIPO || ';' || FK_PRODUTO || ';' || QTD || ';' || TOTAL "
                                    "X from OS_DETALHE order by CODIGO)"));
    }
    // Reads the stored column and does not add up the lines, so a write that forgets to recompute
    // the order shows up here.
    QString Total(int os = 1) { return Texto(QStringLiteral("select TOTAL_GERAL from OS_MASTER where CODIGO = %1").arg(os)); }
};

TEST_F(EdicaoOS, QuantidadeAntesDoAsterisco) {
    // What stands before the asterisk counts as the quantity only when it reads as a positive
    // number, with a comma for decimals: "2,5*789" gives 2.5. Missing, non-numeric, zero and
    // negative quantities fall back to 1 and the code is still used. Spaces around the code are
    // dropped.
    const struct {
        const char* texto;
        const char* qtd;
        const char* codigo;
    } casos[] = {{"3*789", "3", "789"}, {"2,5*789", "2.5", "789"}, {"*789", "1", "789"}, {"x*789", "1", "789"},
                 {" 789 ", "1", "789"}, {"-2*789", "1", "789"}, {"0*789", "1", "789"}};
    // The rows share the same assertion lines, so the typed text is streamed to tell which one
    // failed.
    for (const auto& c : casos) {
        const TCodigoDigitadoOS r = LerCodigoDeBarrasOS(QLatin1String(c.texto));
        EXPECT_EQ(r.Qtd, D(c.qtd)) << c.texto;
        EXPECT_EQ(r.Codigo, QLatin1String(c.codigo)) << c.texto;
    }
}

TEST_F(EdicaoOS, CodigoDeBarrasNaAbaCertaEntraETotaliza) {
    // Quantity times sale price: 2.5 x 30 = 75.00. The service below has no asterisk, so it goes
    // in as 1 x 100 = 100.00, and the order totals 175.00.
    EXPECT_TRUE(LancarPorCodigoDeBarrasOS(*dados, 1, QStringLiteral("P"), QStringLiteral("2,5*789")).Vazia());
    EXPECT_TRUE(LancarPorCodigoDeBarrasOS(*dados, 1, QStringLiteral("S"), QStringLiteral("555")).Vazia());
    EXPECT_EQ(Linhas(), "P;10;2.500;75.00 / S;20;1.000;100.00");
    EXPECT_EQ(Total(), "175.00");
    // One row for each way a typed code is turned away. Code 333 is tried on the parts tab, where
    // it belongs, so that the serial check is the one that answers. In the last row the quantity
    // is a readable number but too large: that is refused, unlike zero or a negative one, which
    // the parser turns into 1.
    const struct {
        const char* aba;
        const char* texto;
        const char* titulo;
        const char* inicio;
    } recusas[] = {
        {"P", "555", "Item x aba", "Este código é um SERVIÇO - não entra nas abas Peças/Material."},
        {"S", "789", "Item x aba", "Este código é um PRODUTO/PEÇA - não entra na aba Serviços."},
        {"P", "333", "Atenção", "Este produto controla número de série, e a série de cada unidade é informada no caixa"},
        {"P", "000", "Atenção", "Produto não encontrado!"},
        {"P", "99999999*789", "Atenção", "Informe uma quantidade entre 0,001 e 999.999."},
    };
    for (const auto& r : recusas) {
        // The tab letters are plain ASCII, so QLatin1String is enough; titles and messages carry
        // accents and have to be decoded as UTF-8.
        const TRecusaLinhaOS x = LancarPorCodigoDeBarrasOS(*dados, 1, QLatin1String(r.aba), QString::fromUtf8(r.texto));
        EXPECT_EQ(x.Titulo, QString::fromUtf8(r.titulo)) << r.texto;
        EXPECT_TRUE(x.Mensagem.startsWith(QString::fromUtf8(r.inicio))) << x.Mensagem.toStdString();
    }
    // Still the two lines entered at the top: none of the five refusals left a row behind.
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_DETALHE")), "2");
}

// The percentage is turned into money when it is applied: 10% of 100 is kept as 10.00. A second
// service then brings the subtotal to 200 and the total to 190.00; had the percentage itself been
// kept, it would be 180.00.
TEST_F(EdicaoOS, DescontoPercentualFicaComoValorDepoisDeOutraLinha) {
    ASSERT_TRUE(IncluirLinhaOS(*dados, 1, QStringLiteral("S"), 20, D("1")).Vazia());
    EXPECT_EQ(AplicarDescontoOS(*dados, 1, QStringLiteral("S"), D("10"), true), QString());
    EXPECT_EQ(Total(), "90.00");
    ASSERT_TRUE(IncluirLinhaOS(*dados, 1, QStringLiteral("S"), 20, D("1")).Vazia());
    EXPECT_EQ(Total(), "190.00");
    // One cent above the subtotal of 200.00, the smallest amount that must fail. The last argument
    // says how the number is read: true for a percentage, false for an amount.
    EXPECT_EQ(AplicarDescontoOS(*dados, 1, QStringLiteral("S"), D("200.01"), false), "O desconto passa do subtotal (R$ 200,00).");
    EXPECT_EQ(AplicarDescontoOS(*dados, 1, QStringLiteral("S"), D("-1"), false), QString::fromUtf8("O desconto não pode ser negativo."));
    // As an amount, 101 would fit under the subtotal of 200; as a percentage it goes past its own
    // limit of 100.
    EXPECT_EQ(AplicarDescontoOS(*dados, 1, QStringLiteral("S"), D("101"), true), QString::fromUtf8("O desconto não pode passar de 100%."));
    // The three refusals left the earlier discount of 10.00 in place, so the total is still 200 -
    // 10.
    EXPECT_EQ(Total(), "190.00");
    // Deleting a line never leaves the discount above what is left.
    EXPECT_EQ(AplicarDescontoOS(*dados, 1, QStringLiteral("S"), D("150"), false), QString());
    // Both lines are worth 100, so which one goes makes no difference. With 150 off, removing one
    // leaves a subtotal of 100, and the total has to stop at 0.00 and not fall to -50.00.
    const int linha = Texto(QStringLiteral("select max(CODIGO) from OS_DETALHE")).toInt();
    ASSERT_TRUE(ExcluirLinhaOS(*dados, 1, linha).Vazia());
    EXPECT_EQ(Total(), "0.00");
}

// The order's situation is checked before a line goes in, with a different message for each closed
// state: 'F' answers as concluded and 'I' as invoiced.
TEST_F(EdicaoOS, OrdemConcluidaNaoRecebeLinha) {
    OS(2, "F");
    OS(3, "I");
    EXPECT_TRUE(IncluirLinhaOS(*dados, 2, QStringLiteral("S"), 20, D("1")).Mensagem.startsWith(
        QString::fromUtf8("Esta O.S já está CONCLUÍDA")));
    EXPECT_TRUE(IncluirLinhaOS(*dados, 3, QStringLiteral("S"), 20, D("1")).Mensagem.startsWith(
        QString::fromUtf8("Esta O.S já está FATURADA")));
    // Back on order 1, so that the situation guard does not answer first. A material line may come
    // without a product (0), which leaves its text as the only thing that says what it is; two
    // spaces count as empty.
    EXPECT_EQ(IncluirLinhaOS(*dados, 1, QStringLiteral("M"), 0, D("1"), QStringLiteral("  ")).Mensagem,
              QString::fromUtf8("Informe a Descrição do Produto"));
}

TEST_F(EdicaoOS, CabecalhoGravaSoOQueOEditorEdita) {
    ASSERT_TRUE(IncluirLinhaOS(*dados, 1, QStringLiteral("S"), 20, D("1")).Vazia());
    // This copy is taken before the update below, so by the time it is saved its view of the order
    // is out of date. That is the case under test: an editor left open while the order changes
    // elsewhere.
    TCabecalhoOS c = LerCabecalhoOS(*dados, 1);
    // Another computer bills the order and changes its totals meanwhile.
    Sql(QStringLiteral("update OS_MASTER set SITUACAO = 'F', FK_NFE = 77, TOTAL_GERAL = 1 where CODIGO = 1"));
    c.Nome = QStringLiteral("joana de passagem");
    c.Descricao = QStringLiteral("NOTEBOOK");
    EXPECT_EQ(GravarCabecalhoOS(*dados, c), QString());
    // Situation F and invoice 77 survive although c was read before they were set. The planted
    // total of 1 does not: the save recomputes it from the one line, giving 100.00. The name typed
    // in lower case is stored in capitals.
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || ';' || FK_NFE || ';' || TOTAL_GERAL || ';' || NOME || ';' || DESCRICAO "
                                   "from OS_MASTER where CODIGO = 1")),
              "F;77;100.00;JOANA DE PASSAGEM;NOTEBOOK");
    // Choosing another customer takes its name; keeping it keeps the typed one.
    c.Cliente = 60;
    EXPECT_EQ(GravarCabecalhoOS(*dados, c), QString());
    // c.Nome still holds the typed name at this point, so changing the customer has to replace a
    // filled name, not just complete an empty one.
    EXPECT_EQ(Texto(QStringLiteral("select NOME from OS_MASTER where CODIGO = 1")), "TECNICO X");
    c.Cliente = 999;
    EXPECT_EQ(GravarCabecalhoOS(*dados, c), "Cliente nao encontrado.");
    // Back to a customer that exists; with 999 still there, the refusal below could come from the
    // customer and say nothing about the description.
    c.Cliente = 60;
    // The column holds 60: one more is refused before the engine sees it.
    c.Descricao = QString(61, QLatin1Char('A'));
    EXPECT_EQ(GravarCabecalhoOS(*dados, c), QString::fromUtf8("A descrição passa de 60 caracteres."));
}

TEST_F(EdicaoOS, NovaOSGravadaNaHora) {
    const int n = NovaOS(*dados);
    // The fixture already holds order 1, so a new code has to be above it. The row is then read
    // from the database with no save in between, which shows that NovaOS wrote it.
    EXPECT_GT(n, 1);
    // The total has to be 0.00 and not null: a null in the concatenation would make the whole text
    // null.
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || ';' || TOTAL_GERAL || ';' || FK_EMPRESA from OS_MASTER where CODIGO = %1")
                        .arg(n)),
              "A;0.00;1");
}

TEST_F(EdicaoOS, BuscaDaListaComParametros) {
    // The two orders are built to be told apart by little: totals of 1234.50 and 1234.49, and
    // names that both contain SILVA while just one starts with it.
    Sql(QStringLiteral("update OS_MASTER set DATA_EMISSAO = '2026-05-10', TOTAL_GERAL = 1234.5, NOME = 'ANA SILVA' where "
                       "CODIGO = 1"));
    // The doubled quote is SQL's escape, so the stored name is SILVA'S. Situation 'C' is what the
    // situation filter and the cancelled count look for further down.
    Sql(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO, NOME, DATA_EMISSAO, TOTAL_GERAL) values (2, 1, 'C', "
                       "'SILVA''S', '2026-05-11', 1234.49)"));
    // Runs one search over May 2026 and returns the order codes joined by commas, so a single
    // comparison checks which orders came, how many and in what order. Coluna picks the column
    // searched: in the calls below 0 is the code, 5 the name and 7 the total.
    auto achados = [&](int coluna, const char* texto, bool parte = false, const char* sit = "") {
        TFiltroListaOS f;
        f.Empresa = 1;
        f.De = QDate(2026, 5, 1);
        f.Ate = QDate(2026, 5, 31);
        f.Coluna = coluna;
        f.Texto = QString::fromUtf8(texto);
        f.PorParte = parte;
        f.Situacao = QLatin1String(sit);
        auto q = ConsultarListaOS(*dados, f);
        QStringList r;
        for (; !q->Eof(); q->Proximo()) r << q->Campo(0).ComoTexto();
        return r.join(QLatin1Char(','));
    };
    // With decimals typed the amount must match exactly, so 1234.49 stays out. Without them, as in
    // the next search, the whole part is enough and both orders come back, the higher code first.
    EXPECT_EQ(achados(7, "1234,5"), "1");
    EXPECT_EQ(achados(7, "1234"), "2,1");
    EXPECT_EQ(achados(0, "1"), "1");
    // The text is compared as one value, and no order has it as its code. It must not be read as
    // part of the condition, which would bring both orders.
    EXPECT_EQ(achados(0, "1 or 1=1"), "");
    // Without PorParte the text must match from the start of the name: SILVA finds SILVA'S but not
    // ANA SILVA. With it, in the next search, a match anywhere in the name counts.
    EXPECT_EQ(achados(5, "SILVA"), "2");
    EXPECT_EQ(achados(5, "SILVA", true), "2,1");
    // The caller passes the apostrophe as typed, without doubling it.
    EXPECT_EQ(achados(5, "SILVA'S"), "2");
    // An empty text switches the text search off, and the situation alone selects order 2.
    EXPECT_EQ(achados(5, "", false, "C"), "2");
    // No situation, column or text is set here: the counters split the period's orders by
    // situation themselves, with order 1 counted as open and order 2 as cancelled.
    TFiltroListaOS f;
    f.Empresa = 1;
    f.De = QDate(2026, 5, 1);
    f.Ate = QDate(2026, 5, 31);
    const TContadoresOS c = ContarOS(*dados, f);
    EXPECT_EQ(c.Abertas, 1);
    EXPECT_EQ(c.Canceladas, 1);
}
}  // namespace

// The agenda's date and time typed as digits, and the appointment saved with the header.
TEST(AgendaDaOS, DataEHoraDigitadas) {
    // A fixed day late in the year, so that the parts left out have a known source. "9" takes
    // December and 2026 from it, and "2307" takes 2026 even though 23 July has already passed: a
    // short date does not roll over to next year.
    const QDate hoje(2026, 12, 20);
    // The number of digits decides the reading: one or two are the day, four add the month, six a
    // two-digit year (27 becomes 2027) and eight the full year. Separators are skipped, so
    // 23/07/2026 reads like its digits. Text without digits clears the date as an empty field
    // does, while digits that form no real day, such as 31 February, are refused.
    const struct {
        const char* texto;
        const char* data;   // nullptr: refused; "": cleared
    } datas[] = {{"2307", "2026-07-23"}, {"9", "2026-12-09"}, {"230727", "2027-07-23"}, {"23072031", "2031-07-23"},
                 {"3102", nullptr},      {"", ""},           {"abc", ""},           {"23/07/2026", "2026-07-23"},
                 {"99", nullptr}};
    for (const auto& c : datas) {
        // Declared inside the loop so that a date or message from the previous row cannot satisfy
        // this one.
        QDate d;
        QString erro;
        const bool ok = LerDataAgendaOS(QLatin1String(c.texto), hoje, d, erro);
        EXPECT_EQ(ok, c.data != nullptr) << c.texto;
        // Cleared and refused are different results: a cleared field returns true with an invalid
        // date, shown here as an empty text, while a refusal returns false with a message.
        if (c.data) EXPECT_EQ(d.isValid() ? d.toString(Qt::ISODate) : QString(), QLatin1String(c.data)) << c.texto;
        else EXPECT_EQ(erro, QString::fromUtf8("Data inválida. Digite só os números (ex.: 2307 = 23/07 deste ano)."));
    }
    // One or two digits are the hour alone; with three or four the last two are minutes, so 830 is
    // 08:30. Hour 24 and minute 60 are both out of range, which refuses "24", "860" and "2460".
    const struct {
        const char* texto;
        const char* hora;
    } horas[] = {{"830", "08:30"}, {"8", "08:00"}, {"24", nullptr}, {"860", nullptr}, {"2460", nullptr}, {"", ""}, {"12:45", "12:45"}};
    for (const auto& c : horas) {
        QTime h;
        QString erro;
        const bool ok = LerHoraAgendaOS(QLatin1String(c.texto), h, erro);
        EXPECT_EQ(ok, c.hora != nullptr) << c.texto;
        if (c.hora) EXPECT_EQ(h.isValid() ? h.toString(QStringLiteral("HH:mm")) : QString(), QLatin1String(c.hora)) << c.texto;
        else EXPECT_EQ(erro, QString::fromUtf8("Hora inválida. Digite só os números (ex.: 830 = 08:30)."));
    }
}

TEST_F(EdicaoOS, AgendaGravadaComOCabecalho) {
    TCabecalhoOS c = LerCabecalhoOS(*dados, 1);
    c.TecnicoAgenda = 60;
    c.DataAgendada = QDate(2026, 7, 23);
    c.HoraAgendada = QTime(8, 30);
    EXPECT_EQ(GravarCabecalhoOS(*dados, c), QString());
    // Read again from the database, so the checks below concern what was stored and not the values
    // still held in c.
    const TCabecalhoOS lido = LerCabecalhoOS(*dados, 1);
    EXPECT_EQ(lido.TecnicoAgenda, 60);
    EXPECT_EQ(lido.DataAgendada, QDate(2026, 7, 23));
    EXPECT_EQ(lido.HoraAgendada, QTime(8, 30));
    // Date and time stay valid; the unknown technician is the one thing wrong with this save.
    c.TecnicoAgenda = 999;
    EXPECT_EQ(GravarCabecalhoOS(*dados, c), QString::fromUtf8("Técnico da agenda não encontrado."));
}

// Title clicks order the list: another column ascending, the same one again
// descending, then ascending; ties of the dates by code in the list's
// direction, of the other columns by code descending. The summary counts
// and sums every order the filter lists.
TEST_F(EdicaoOS, OrdemDaListaEResumo) {
    // Another company's orders, so the fixture's own stay out of the list.
    const char* linhas[] = {"901, 'BETO', '2026-05-03', 10", "902, 'ANA', '2026-05-03', 20", "903, 'ANA', '2026-05-02', 30",
                            "904, 'CAIO', '2026-05-01', 40"};
    // The text supplies the first four columns. Company, situation and issue date are the same for
    // all four orders, so the sequences expected below come from code, name or start date. 901 and
    // 902 share a start date, and 902 and 903 a name, to force ties.
    for (const char* l : linhas)
        Sql(QStringLiteral("insert into OS_MASTER (CODIGO, NOME, DATA_INICIO, TOTAL_GERAL, FK_EMPRESA, SITUACAO, DATA_EMISSAO) "
                           "values (%1, 2, 'A', '2026-05-04')")
                .arg(QLatin1String(l)));
    TFiltroListaOS f;
    f.Empresa = 2;
    f.De = QDate(2026, 5, 1);
    f.Ate = QDate(2026, 5, 31);
    // Captures f by reference, so each call queries with the ordering left by the latest click.
    auto codigos = [&] {
        auto q = ConsultarListaOS(*dados, f);
        QStringList r;
        for (; !q->Eof(); q->Proximo()) r << q->Campo(0).ComoTexto();
        return r.join(QLatin1Char(','));
    };
    EXPECT_EQ(codigos(), "904,903,902,901");   // the opening order: code descending
    // The clicks run one after another on the same filter, so each expectation depends on the row
    // before it and the rows cannot be shuffled. The last one follows a descending column 3 and
    // still comes out ascending: changing column resets the direction.
    const struct {
        int coluna;
        bool descendente;
        const char* codigos;
    } cliques[] = {
        {5, false, "903,902,901,904"},   // Cliente ascending, ties by code descending
        {5, true, "904,901,903,902"},    // again: descending, ties still by code descending
        {5, false, "903,902,901,904"},   // a third time: ascending
        {3, false, "904,903,901,902"},   // Início ascending, ties by code ascending
        {3, true, "902,901,903,904"},    // descending, ties by code descending
        {0, false, "901,902,903,904"},
    };
    for (const auto& c : cliques) {
        SCOPED_TRACE(c.coluna);
        // The click changes just the filter; the new order is seen when codigos() queries again.
        // For column 3 descending, 902 and 901 share 3 May and come first, then 903 on the 2nd and
        // 904 on the 1st.
        ClicarTituloListaOS(f, c.coluna);
        EXPECT_EQ(f.Ordem, c.coluna);
        EXPECT_EQ(f.Descendente, c.descendente);
        EXPECT_EQ(codigos(), c.codigos);
    }
    // Coluna is the column searched and is separate from Ordem, the column sorted by, which the
    // last click left at 0. ANA matches orders 902 and 903, whose totals give 20 + 30 = 50.
    f.Coluna = 5;
    f.Texto = QStringLiteral("ANA");
    const TResumoListaOS r = ResumirListaOS(*dados, f);
    EXPECT_EQ(r.Quantidade, 2);
    EXPECT_EQ(r.Total, D("50"));
}

// A posted line's cells typed in the grid, each through the guards the line
// meets before anything is written; a refusal leaves the line and the
// order's total as they were.
class LinhaAlteradaOS : public EdicaoOS {
protected:
    void SetUp() override {
        EdicaoOS::SetUp();
        Produto(40, "9");
        Sql(QStringLiteral("update PRODUTO set PR_VENDA = 12 where CODIGO = 40"));
        Item(101, 1, "P", 10, "2", "30");
        Sql(QStringLiteral("update OS_DETALHE set ESTOQUE_BAIXADO = 'S' where CODIGO = 101"));
        Item(102, 1, "P", 10, "1", "30");
        Item(103, 1, "M", 0, "1", "5");
        OS(3, "I");
        Item(105, 3, "S", 20, "1", "50");
        // A discount of zero takes nothing off; it is applied for the recomputation it brings: 2 x
        // 30 + 30 + 5 = 95.00, the total from which the tests start.
        ASSERT_EQ(AplicarDescontoOS(*dados, 1, QStringLiteral("S"), D("0"), false), QString());  // totals from the lines above
        // The invoiced order gets its total written directly, equal to its one line of 50.
        Sql(QStringLiteral("update OS_MASTER set TOTAL_GERAL = 50 where CODIGO = 3"));
    }
    // Product and warranty go through coalesce because either may be null, and one null would make
    // the whole text null. The number of decimals is part of the comparison: three for the
    // quantity, four for the price, two for the total.
    QString Linha(int item) {
        return Texto(QStringLiteral("select TIPO || ';' || coalesce(FK_PRODUTO, 0) || ';' || QTD || ';' || PRECO || ';' || TOTAL || ';' "
                                    "|| DISCRIMINACAO || ';' || coalesce(GARANTIA_DIAS, 0) from OS_DETALHE where CODIGO = %1")
                         .arg(item));
    }
};

TEST_F(LinhaAlteradaOS, GuardasNaOrdemEDepoisOsTotais) {
    const char* estoque = "Item com estoque já baixado: reabra a O.S antes de alterar a quantidade ou trocar o produto.";
    // One message for several kinds of bad quantity: zero, negative, letters, exponent form,
    // digits from another script and a fourth decimal place. 1,0005 is refused, not rounded, and
    // 1000000 lies just past the upper limit.
    const char* qtd = "Informe uma quantidade entre 0,001 e 999.999.";
    // Covers a price that cannot be read. A negative price and one that is too high are readable
    // numbers and have messages of their own.
    const char* preco = "Informe o preço só com números (ex.: 12,50).";
    const char* garantia = "Informe a garantia em dias, de 0 a 9999.";
    const struct {
        int os, item;
        const char* campo;
        const char* texto;
        const char* recusa;  // "" passes
        const char* linha;   // the line afterwards
        const char* total;   // the order's TOTAL_GERAL afterwards
    } casos[] = {
        // Stock moved: quantity and product are held, the price is not.
        {1, 101, "QTD", "3", estoque, "P;10;2.000;30.0000;60.00;ITEM 101;0", "95.00"},
        {1, 101, "FK_PRODUTO", "40", estoque, "P;10;2.000;30.0000;60.00;ITEM 101;0", "95.00"},
        // The stock refusal comes before the serial one.
        {1, 101, "FK_PRODUTO", "30", estoque, "P;10;2.000;30.0000;60.00;ITEM 101;0", "95.00"},
        {1, 101, "PRECO", "35,5", "", "P;10;2.000;35.5000;71.00;ITEM 101;0", "106.00"},
        {1, 102, "FK_PRODUTO", "30", "Este produto controla número de série", "P;10;1.000;30.0000;30.00;ITEM 102;0", "106.00"},
        {1, 102, "FK_PRODUTO", "999", "Produto não encontrado!", "P;10;1.000;30.0000;30.00;ITEM 102;0", "106.00"},
        // A service typed on a part line makes it a service line, priced and named by its product.
        {1, 102, "FK_PRODUTO", "20", "", "S;20;1.000;100.0000;100.00;REVISAO;0", "176.00"},
        {1, 102, "QTD", "2,5", "", "S;20;2.500;100.0000;250.00;REVISAO;0", "326.00"},
        {1, 102, "GARANTIA_DIAS", "90", "", "S;20;2.500;100.0000;250.00;REVISAO;90", "326.00"},
        {1, 103, "DISCRIMINACAO", "   ", "Informe a Descrição do Produto", "M;0;1.000;5.0000;5.00;ITEM 103;0", "326.00"},
        {1, 103, "DISCRIMINACAO", "FITA ISOLANTE", "", "M;0;1.000;5.0000;5.00;FITA ISOLANTE;0", "326.00"},
        // A material keeps its own text when a product is typed in.
        {1, 103, "FK_PRODUTO", "40", "", "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        // Typed numbers: only ASCII digits, in range.
        {1, 103, "QTD", "-1", qtd, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "QTD", "0", qtd, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "QTD", "1000000", qtd, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "QTD", "abc", qtd, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "QTD", "1e3", qtd, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "QTD", "\u0663", qtd, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "QTD", "1,0005", qtd, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "PRECO", "-5", "O preço não pode ser negativo.", "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "PRECO", "99999999999", "Preço acima do permitido.", "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "PRECO", "doze", preco, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "PRECO", "\uFF11\uFF12", preco, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "GARANTIA_DIAS", "-3", garantia, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "GARANTIA_DIAS", "10000", garantia, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "GARANTIA_DIAS", "\u0669", garantia, "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        {1, 103, "TOTAL", "1", "Esta coluna não se altera.", "M;40;1.000;12.0000;12.00;FITA ISOLANTE;0", "333.00"},
        // An invoiced order's line is not lowered; the total keeps what was billed.
        {3, 105, "PRECO", "40", "Esta O.S já está FATURADA: os itens originaram documento fiscal", "S;20;1.000;50.0000;50.00;ITEM 105;0",
         "50.00"},
        // A line is changed only through its own order.
        {1, 105, "PRECO", "60", "Item não encontrado nesta O.S.", "S;20;1.000;50.0000;50.00;ITEM 105;0", "333.00"},
    };
    for (const auto& c : casos) {
        // The typed text is decoded as UTF-8 because some rows hold digits from other scripts;
        // read as Latin-1 they would arrive as different characters and test something else.
        const TRecusaLinhaOS r = AlterarCelulaDaLinhaOS(*dados, c.os, c.item, QLatin1String(c.campo), QString::fromUtf8(c.texto));
        // The passing case needs its own branch: startsWith("") is true for whatever message
        // comes, so an unexpected refusal would otherwise go unnoticed.
        EXPECT_TRUE(*c.recusa ? r.Mensagem.startsWith(QString::fromUtf8(c.recusa)) : r.Vazia())
            << c.item << " " << c.campo << " " << c.texto << ": " << r.Mensagem.toStdString();
        // Checked after refusals as well, which catches a value written before the guard spoke.
        EXPECT_EQ(Linha(c.item), QString::fromUtf8(c.linha)) << c.item << " " << c.campo << " " << c.texto;
        EXPECT_EQ(Total(c.os == 3 ? 3 : 1), QLatin1String(c.total)) << c.item << " " << c.campo << " " << c.texto;
    }
}

// The description is checked before the paid-or-billed guard is asked, and
// a paid order refuses a total below what was received.
TEST_F(LinhaAlteradaOS, DescricaoAntesDoValorPagoEPagoSegura) {
    std::optional<TLinhaOS> l = LinhaDaOS(*dados, 3, 105);
    ASSERT_TRUE(l);
    // Two things are wrong at once on an invoiced order: no description, and a price lowered from
    // 50 to 40. The message that comes back shows which check runs first.
    l->Descricao.clear();
    l->Preco = D("40");
    EXPECT_EQ(AlterarLinhaOS(*dados, 3, *l).Mensagem, QString::fromUtf8("Informe a Descrição do Produto"));
    Sql(QStringLiteral("insert into OS_PAGAMENTO (CODIGO, FK_OS, VALOR, SITUACAO) values (1, 1, 90, 'A')"));
    const TRecusaLinhaOS r = AlterarCelulaDaLinhaOS(*dados, 1, 102, QStringLiteral("PRECO"), QStringLiteral("1"));
    EXPECT_TRUE(r.Mensagem.startsWith(QStringLiteral("Esta O.S já tem R$ 90,00 recebido ou parcelado."))) << r.Mensagem.toStdString();
    EXPECT_EQ(Linha(102), "P;10;1.000;30.0000;30.00;ITEM 102;0");
    // A new line typed by its code, and a material by its text.
    EXPECT_TRUE(IncluirLinhaDigitadaOS(*dados, 1, QStringLiteral("P"), QStringLiteral("FK_PRODUTO"), QStringLiteral("40")).Vazia());
    // The payment does not stop new lines: they do not bring the total below the 90 received.
    EXPECT_TRUE(IncluirLinhaDigitadaOS(*dados, 1, QStringLiteral("M"), QStringLiteral("DISCRIMINACAO"), QStringLiteral("COLA")).Vazia());
    // Unreadable, negative and zero codes get the same answer as a product that does not exist.
    // The third is 40 written in Arabic-Indic digits: product 40 exists, but the code is not
    // accepted in that form.
    for (const char* ruim : {"abc", "-40", "\u0664\u0660", "0"})
        EXPECT_EQ(IncluirLinhaDigitadaOS(*dados, 1, QStringLiteral("P"), QStringLiteral("FK_PRODUTO"), QString::fromUtf8(ruim)).Mensagem,
                  QString::fromUtf8("Produto não encontrado!"))
            << ruim;
    // Leaves out the fixture's three lines, so what remains is what was typed here: one part,
    // named by its product, and one material. The four bad codes added nothing.
    EXPECT_EQ(Texto(QStringLiteral("select list(TIPO || ':' || DISCRIMINACAO, ' / ') from (select TIPO, DISCRIMINACAO from OS_DETALHE "
                                   "where FK_OS_MASTER = 1 and CODIGO not in (101, 102, 103) order by CODIGO)")),
              "P:PRODUTO 40 / M:COLA");
}

// A grade chosen for a line brings its price into the line's total; only a
// grade of the line's own product, of a product that has grades, is taken,
// and an invoiced order's line is not lowered by one.
TEST_F(LinhaAlteradaOS, GradeDaLinhaComSeuPreco) {
    Produto(50, "3");
    Sql(QStringLiteral("update PRODUTO set GRADE = 'S', PR_VENDA = 40 where CODIGO = 50"));
    Sql(QStringLiteral("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, QTD, PRECO) values (7, 50, 'P', 1, 35)"));
    Sql(QStringLiteral("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, QTD, PRECO) values (8, 50, 'G', 2, 42)"));
    // Grade 9 serves two checks. Its product 40 lacks the GRADE mark, so its list must come back
    // empty, and it is a foreign grade for the lines of product 50.
    Sql(QStringLiteral("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, DESCRICAO, QTD, PRECO) values (9, 40, 'UNICA', 2, 1)"));
    Item(110, 1, "P", 50, "2", "40");
    Item(111, 3, "P", 50, "1", "40");
    QStringList nomes;
    // Grade G comes before P although its code is the higher one, so the list does not follow the
    // codes.
    for (const TGradeDaLinhaOS& g : GradesDaLinhaOS(*dados, 50)) nomes << g.Descricao + QLatin1Char('=') + g.Preco.ParaTexto();
    EXPECT_EQ(nomes.join(','), "G=42.00,P=35.00");
    EXPECT_TRUE(GradesDaLinhaOS(*dados, 40).isEmpty()) << "produto sem GRADE = 'S' nao mostra a escolha";
    const auto grade = [&](int item) {
        return Texto(QStringLiteral("select coalesce(FK_GRADE, 0) || ';' || PRECO || ';' || TOTAL from OS_DETALHE where CODIGO = %1")
                         .arg(item));
    };
    const struct {
        int os, item, grade;
        const char* recusa;
        const char* depois;
    } casos[] = {
        {1, 110, 9, "Escolha uma das grades do produto.", "0;40.0000;80.00"},
        {1, 110, 8, "", "8;42.0000;84.00"},
        {1, 110, 7, "", "7;35.0000;70.00"},
        {3, 111, 7, "Esta O.S já está FATURADA", "0;40.0000;40.00"},
    };
    for (const auto& c : casos) {
        const TRecusaLinhaOS r = AplicarGradeNaLinhaOS(*dados, c.os, c.item, c.grade);
        EXPECT_TRUE(*c.recusa ? r.Mensagem.startsWith(QString::fromUtf8(c.recusa)) : r.Vazia()) << c.grade << r.Mensagem.toStdString();
        EXPECT_EQ(grade(c.item), QLatin1String(c.depois)) << c.grade;
    }
    EXPECT_EQ(UltimaLinhaOS(*dados, 1), 110);
}

// The editor's writes: lines by barcode with their guards, discounts and
// totals recomputed from the lines, a header save that writes only what the
// editor edits, and the list's search with bound parameters.
#include "services/OSDeTeste.h"
#include "services/os/EdicaoOS.h"
#include "platform/db/Consulta.h"

namespace {
class EdicaoOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        Produto(10, "5");
        Sql(QStringLiteral("update PRODUTO set CODBARRA = '789', PR_VENDA = 30 where CODIGO = 10"));
        Produto(20, "0");
        Sql(QStringLiteral("update PRODUTO set CODBARRA = '555', PR_VENDA = 100, SERVICO = 'S', DESCRICAO = 'REVISAO' where "
                           "CODIGO = 20"));
        Produto(30, "2");
        Sql(QStringLiteral("update PRODUTO set CODBARRA = '333', SERIAL = 'S' where CODIGO = 30"));
        OS(1);
    }
    QString Linhas() {
        return Texto(QStringLiteral("select list(X, ' / ') from (select TIPO || ';' || FK_PRODUTO || ';' || QTD || ';' || TOTAL "
                                    "X from OS_DETALHE order by CODIGO)"));
    }
    QString Total(int os = 1) { return Texto(QStringLiteral("select TOTAL_GERAL from OS_MASTER where CODIGO = %1").arg(os)); }
};

TEST_F(EdicaoOS, QuantidadeAntesDoAsterisco) {
    const struct {
        const char* texto;
        const char* qtd;
        const char* codigo;
    } casos[] = {{"3*789", "3", "789"}, {"2,5*789", "2.5", "789"}, {"*789", "1", "789"}, {"x*789", "1", "789"},
                 {" 789 ", "1", "789"}, {"-2*789", "1", "789"}, {"0*789", "1", "789"}};
    for (const auto& c : casos) {
        const TCodigoDigitadoOS r = LerCodigoDeBarrasOS(QLatin1String(c.texto));
        EXPECT_EQ(r.Qtd, D(c.qtd)) << c.texto;
        EXPECT_EQ(r.Codigo, QLatin1String(c.codigo)) << c.texto;
    }
}

TEST_F(EdicaoOS, CodigoDeBarrasNaAbaCertaEntraETotaliza) {
    EXPECT_TRUE(LancarPorCodigoDeBarrasOS(*dados, 1, QStringLiteral("P"), QStringLiteral("2,5*789")).Vazia());
    EXPECT_TRUE(LancarPorCodigoDeBarrasOS(*dados, 1, QStringLiteral("S"), QStringLiteral("555")).Vazia());
    EXPECT_EQ(Linhas(), "P;10;2.500;75.00 / S;20;1.000;100.00");
    EXPECT_EQ(Total(), "175.00");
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
        const TRecusaLinhaOS x = LancarPorCodigoDeBarrasOS(*dados, 1, QLatin1String(r.aba), QString::fromUtf8(r.texto));
        EXPECT_EQ(x.Titulo, QString::fromUtf8(r.titulo)) << r.texto;
        EXPECT_TRUE(x.Mensagem.startsWith(QString::fromUtf8(r.inicio))) << x.Mensagem.toStdString();
    }
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_DETALHE")), "2");
}

TEST_F(EdicaoOS, DescontoPercentualFicaComoValorDepoisDeOutraLinha) {
    ASSERT_TRUE(IncluirLinhaOS(*dados, 1, QStringLiteral("S"), 20, D("1")).Vazia());
    EXPECT_EQ(AplicarDescontoOS(*dados, 1, QStringLiteral("S"), D("10"), true), QString());
    EXPECT_EQ(Total(), "90.00");
    ASSERT_TRUE(IncluirLinhaOS(*dados, 1, QStringLiteral("S"), 20, D("1")).Vazia());
    EXPECT_EQ(Total(), "190.00");
    EXPECT_EQ(AplicarDescontoOS(*dados, 1, QStringLiteral("S"), D("200.01"), false), "O desconto passa do subtotal (R$ 200,00).");
    EXPECT_EQ(AplicarDescontoOS(*dados, 1, QStringLiteral("S"), D("-1"), false), QString::fromUtf8("O desconto não pode ser negativo."));
    EXPECT_EQ(AplicarDescontoOS(*dados, 1, QStringLiteral("S"), D("101"), true), QString::fromUtf8("O desconto não pode passar de 100%."));
    EXPECT_EQ(Total(), "190.00");
    // Deleting a line never leaves the discount above what is left.
    EXPECT_EQ(AplicarDescontoOS(*dados, 1, QStringLiteral("S"), D("150"), false), QString());
    const int linha = Texto(QStringLiteral("select max(CODIGO) from OS_DETALHE")).toInt();
    ASSERT_TRUE(ExcluirLinhaOS(*dados, 1, linha).Vazia());
    EXPECT_EQ(Total(), "0.00");
}

TEST_F(EdicaoOS, OrdemConcluidaNaoRecebeLinha) {
    OS(2, "F");
    OS(3, "I");
    EXPECT_TRUE(IncluirLinhaOS(*dados, 2, QStringLiteral("S"), 20, D("1")).Mensagem.startsWith(
        QString::fromUtf8("Esta O.S já está CONCLUÍDA")));
    EXPECT_TRUE(IncluirLinhaOS(*dados, 3, QStringLiteral("S"), 20, D("1")).Mensagem.startsWith(
        QString::fromUtf8("Esta O.S já está FATURADA")));
    EXPECT_EQ(IncluirLinhaOS(*dados, 1, QStringLiteral("M"), 0, D("1"), QStringLiteral("  ")).Mensagem,
              QString::fromUtf8("Informe a Descrição do Produto"));
}

TEST_F(EdicaoOS, CabecalhoGravaSoOQueOEditorEdita) {
    ASSERT_TRUE(IncluirLinhaOS(*dados, 1, QStringLiteral("S"), 20, D("1")).Vazia());
    TCabecalhoOS c = LerCabecalhoOS(*dados, 1);
    // Another computer bills the order and changes its totals meanwhile.
    Sql(QStringLiteral("update OS_MASTER set SITUACAO = 'F', FK_NFE = 77, TOTAL_GERAL = 1 where CODIGO = 1"));
    c.Nome = QStringLiteral("joana de passagem");
    c.Descricao = QStringLiteral("NOTEBOOK");
    EXPECT_EQ(GravarCabecalhoOS(*dados, c), QString());
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || ';' || FK_NFE || ';' || TOTAL_GERAL || ';' || NOME || ';' || DESCRICAO "
                                   "from OS_MASTER where CODIGO = 1")),
              "F;77;100.00;JOANA DE PASSAGEM;NOTEBOOK");
    // Choosing another customer takes its name; keeping it keeps the typed one.
    c.Cliente = 60;
    EXPECT_EQ(GravarCabecalhoOS(*dados, c), QString());
    EXPECT_EQ(Texto(QStringLiteral("select NOME from OS_MASTER where CODIGO = 1")), "TECNICO X");
    c.Cliente = 999;
    EXPECT_EQ(GravarCabecalhoOS(*dados, c), "Cliente nao encontrado.");
    c.Cliente = 60;
    // The column holds 60: one more is refused before the engine sees it.
    c.Descricao = QString(61, QLatin1Char('A'));
    EXPECT_EQ(GravarCabecalhoOS(*dados, c), QString::fromUtf8("A descrição passa de 60 caracteres."));
}

TEST_F(EdicaoOS, NovaOSGravadaNaHora) {
    const int n = NovaOS(*dados);
    EXPECT_GT(n, 1);
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || ';' || TOTAL_GERAL || ';' || FK_EMPRESA from OS_MASTER where CODIGO = %1")
                        .arg(n)),
              "A;0.00;1");
}

TEST_F(EdicaoOS, BuscaDaListaComParametros) {
    Sql(QStringLiteral("update OS_MASTER set DATA_EMISSAO = '2026-05-10', TOTAL_GERAL = 1234.5, NOME = 'ANA SILVA' where "
                       "CODIGO = 1"));
    Sql(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO, NOME, DATA_EMISSAO, TOTAL_GERAL) values (2, 1, 'C', "
                       "'SILVA''S', '2026-05-11', 1234.49)"));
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
    EXPECT_EQ(achados(7, "1234,5"), "1");
    EXPECT_EQ(achados(7, "1234"), "2,1");
    EXPECT_EQ(achados(0, "1"), "1");
    EXPECT_EQ(achados(0, "1 or 1=1"), "");
    EXPECT_EQ(achados(5, "SILVA"), "2");
    EXPECT_EQ(achados(5, "SILVA", true), "2,1");
    EXPECT_EQ(achados(5, "SILVA'S"), "2");
    EXPECT_EQ(achados(5, "", false, "C"), "2");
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
    const QDate hoje(2026, 12, 20);
    const struct {
        const char* texto;
        const char* data;   // nullptr: refused; "": cleared
    } datas[] = {{"2307", "2026-07-23"}, {"9", "2026-12-09"}, {"230727", "2027-07-23"}, {"23072031", "2031-07-23"},
                 {"3102", nullptr},      {"", ""},           {"abc", ""},           {"23/07/2026", "2026-07-23"},
                 {"99", nullptr}};
    for (const auto& c : datas) {
        QDate d;
        QString erro;
        const bool ok = LerDataAgendaOS(QLatin1String(c.texto), hoje, d, erro);
        EXPECT_EQ(ok, c.data != nullptr) << c.texto;
        if (c.data) EXPECT_EQ(d.isValid() ? d.toString(Qt::ISODate) : QString(), QLatin1String(c.data)) << c.texto;
        else EXPECT_EQ(erro, QString::fromUtf8("Data inválida. Digite só os números (ex.: 2307 = 23/07 deste ano)."));
    }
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
    const TCabecalhoOS lido = LerCabecalhoOS(*dados, 1);
    EXPECT_EQ(lido.TecnicoAgenda, 60);
    EXPECT_EQ(lido.DataAgendada, QDate(2026, 7, 23));
    EXPECT_EQ(lido.HoraAgendada, QTime(8, 30));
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
    for (const char* l : linhas)
        Sql(QStringLiteral("insert into OS_MASTER (CODIGO, NOME, DATA_INICIO, TOTAL_GERAL, FK_EMPRESA, SITUACAO, DATA_EMISSAO) "
                           "values (%1, 2, 'A', '2026-05-04')")
                .arg(QLatin1String(l)));
    TFiltroListaOS f;
    f.Empresa = 2;
    f.De = QDate(2026, 5, 1);
    f.Ate = QDate(2026, 5, 31);
    auto codigos = [&] {
        auto q = ConsultarListaOS(*dados, f);
        QStringList r;
        for (; !q->Eof(); q->Proximo()) r << q->Campo(0).ComoTexto();
        return r.join(QLatin1Char(','));
    };
    EXPECT_EQ(codigos(), "904,903,902,901");   // the opening order: code descending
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
        ClicarTituloListaOS(f, c.coluna);
        EXPECT_EQ(f.Ordem, c.coluna);
        EXPECT_EQ(f.Descendente, c.descendente);
        EXPECT_EQ(codigos(), c.codigos);
    }
    f.Coluna = 5;
    f.Texto = QStringLiteral("ANA");
    const TResumoListaOS r = ResumirListaOS(*dados, f);
    EXPECT_EQ(r.Quantidade, 2);
    EXPECT_EQ(r.Total, D("50"));
}

// How the work of an order is recorded: hours typed in every accepted form,
// a row of hours between two moments, the commission preview after the
// services' discount, services started and finished with the technician's
// one open hours row, and the order type's extra fields (a required one
// left empty, a list whose stored value left the list, a protected one).
#include "services/OSDeTeste.h"
#include "services/os/ExecucaoOS.h"

#include <vector>

using namespace ExecucaoOS;

namespace {
// Each test begins with order 100 in situation 'A' and adds the lines it needs, so expected counts
// start from what the test itself inserts.
class ExecucaoOSTeste : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        OS(100, "A");
    }
    int Contar(const QString& sql) { return static_cast<int>(TCampo::ComoInt64(Valor(sql))); }
    // Trimmed so that the padding of fixed-width columns cannot break a comparison.
    QString Texto(const QString& sql) { return TCampo::ComoTexto(Valor(sql)).trimmed(); }
};
}  // namespace

TEST(HorasDaOS, FormasDigitadas) {
    // Three digits without a separator are hours and minutes, so 130 is 1h30 or 1.5, while a comma
    // or point marks decimal hours. Empty and unreadable are kept apart: blanks give no value at
    // all, whereas letters, a negative, digits from another script or a number too large give 0.
    const struct {
        const char* texto;
        const char* horas;   // nullptr: cleared
    } casos[] = {{"130", "1.5"}, {"1:30", "1.5"}, {"1,5", "1.5"}, {"1.5", "1.5"}, {"2", "2"}, {"abc", "0"}, {"", nullptr},
                 {"  ", nullptr}, {"-3", "0"}, {"\xd9\xa3\xd9\xa0", "0"}, {"99999999999", "0"}, {"0:45", "0.75"}};
    for (const auto& c : casos) {
        const std::optional<Decimal> h = LerHoras(QString::fromUtf8(c.texto));
        if (!c.horas) {
            EXPECT_FALSE(h.has_value()) << c.texto;
            continue;
        }
        // ASSERT and not EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(h.has_value()) << c.texto;
        // Both sides are rounded to two places, so a difference in scale alone does not count.
        EXPECT_EQ(h->Arredondado(2), D(c.horas).Arredondado(2)) << c.texto;
    }
    EXPECT_EQ(MostrarHoras(D("1.5")), "01:30");
    EXPECT_EQ(MostrarHoras(std::nullopt), "");
}

// A row of the hours grid as typed: dates and times in the agenda's short
// forms, the hours in every accepted form, refusals with nothing read.
TEST(HorasDaOS, LinhaDigitadaNaGrade) {
    // Fixed so that short dates resolve predictably: "22" becomes 22 July 2026.
    const QDate hoje(2026, 7, 23);
    // The first row has both moments and still yields no hours: reading does not work them out,
    // saving does. A date without a time means midnight, but a time without a date is refused.
    // Unreadable hours pass as 0, while an unreadable technician is refused like an empty one.
    // Errors in a moment are prefixed with the end they belong to.
    const struct {
        THorasDigitadas t;
        const char* inicio;   // "yyyy-MM-dd HH:mm", "" none
        const char* fim;
        const char* horas;    // nullptr: none
        const char* recusa;   // nullptr: read
    } casos[] = {
        {{"60", "2307", "800", "23/07/2026", "09:20", "", ""}, "2026-07-23 08:00", "2026-07-23 09:20", nullptr, nullptr},
        {{" 60 ", "", "", "", "", "130", "troca"}, "", "", "1.5", nullptr},
        {{"60", "22", "", "", "", "1:30", ""}, "2026-07-22 00:00", "", "1.5", nullptr},
        {{"60", "", "", "", "", "abc", ""}, "", "", "0", nullptr},
        {{"", "", "", "", "", "2", ""}, "", "", nullptr, "Informe o codigo do tecnico (cadastro de Pessoas com a flag Tecnico)!"},
        {{"6x", "", "", "", "", "2", ""}, "", "", nullptr, "Informe o codigo do tecnico (cadastro de Pessoas com a flag Tecnico)!"},
        {{"\xd9\xa6\xd9\xa0", "", "", "", "", "2", ""}, "", "", nullptr,
         "Informe o codigo do tecnico (cadastro de Pessoas com a flag Tecnico)!"},
        {{"60", "3202", "", "", "", "", ""}, "", "", nullptr, "Início: Data inválida"},
        {{"60", "", "", "2307", "2460", "", ""}, "", "", nullptr, "Fim: "},
        {{"60", "", "830", "", "", "", ""}, "", "", nullptr, "Informe a data de início antes da hora."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.t.tecnico.toStdString() + "|" + c.t.dataInicio.toStdString() + "|" + c.t.horaInicio.toStdString());
        TApontamentoOS a;
        // Set before reading to show that the code survives it, so an edited row stays the same
        // row.
        a.codigo = 7;
        QString msg;
        const bool ok = LerHorasDigitadas(c.t, hoje, a, msg);
        if (c.recusa) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(msg.startsWith(QString::fromUtf8(c.recusa))) << msg.toStdString();
            continue;
        }
        ASSERT_TRUE(ok) << msg.toStdString();
        EXPECT_EQ(a.codigo, 7);
        EXPECT_EQ(a.tecnico, 60);
        // An empty expectation becomes a null QDateTime, which equals a moment that was never set.
        const auto momento = [](const char* t) {
            return *t ? QDateTime::fromString(QLatin1String(t), QStringLiteral("yyyy-MM-dd HH:mm")) : QDateTime();
        };
        EXPECT_EQ(a.inicio, momento(c.inicio));
        EXPECT_EQ(a.fim, momento(c.fim));
        // Presence is compared on its own, because the next check is skipped when either side has
        // no hours.
        EXPECT_EQ(a.horas.has_value(), c.horas != nullptr);
        if (c.horas && a.horas) EXPECT_EQ(a.horas->Arredondado(2), D(c.horas).Arredondado(2));
    }
}

TEST_F(ExecucaoOSTeste, ApontamentoEntreDoisMomentosECamposRecusados) {
    // No hours are given, so saving derives them from the two moments: 08:00 to 09:20 is 80
    // minutes, or 1.33 hours.
    TApontamentoOS a;
    a.os = 100;
    a.tecnico = 60;
    a.inicio = QDateTime(QDate(2026, 12, 20), QTime(8, 0));
    a.fim = QDateTime(QDate(2026, 12, 20), QTime(9, 20));
    QString msg;
    ASSERT_TRUE(GravarApontamento(*dados, a, msg)) << msg.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select HORAS from OS_TECNICO")), "1.33");
    TApontamentoOS semTecnico;
    semTecnico.os = 100;
    // Hours are filled in so that the missing technician is the one reason to refuse.
    semTecnico.horas = D("2");
    EXPECT_FALSE(GravarApontamento(*dados, semTecnico, msg));
    EXPECT_EQ(msg, "Informe o codigo do tecnico (cadastro de Pessoas com a flag Tecnico)!");
    semTecnico.tecnico = 999;
    EXPECT_FALSE(GravarApontamento(*dados, semTecnico, msg));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from OS_TECNICO")), 1);
    // value(0) and value_or turn an empty list or missing hours into a failed comparison instead
    // of an invalid access.
    EXPECT_EQ(Apontamentos(*dados, 100).value(0).horas.value_or(Decimal()), D("1.33"));
}

TEST_F(ExecucaoOSTeste, ComissaoPrevistaDepoisDoDescontoDosServicos) {
    EXPECT_EQ(TextoComissaoPrevista(*dados, 100), QStringLiteral("Comissão prevista: (nenhum serviço com técnico atribuído)"));
    Item(1, 100, "S", 0, "1", "150", 60);
    // The services are discounted from 150 to 135. The expected 13,50 is a tenth of 135; taken
    // before the discount it would be 15,00.
    Sql(QStringLiteral("update OS_MASTER set SUBTOTAL_SERVICOS = 150, TOTAL_SERVICOS = 135 where CODIGO = 100"));
    EXPECT_TRUE(TextoComissaoPrevista(*dados, 100).startsWith(QStringLiteral("Comissão prevista na conclusão: R$ 13,50   |   ")))
        << TextoComissaoPrevista(*dados, 100).toStdString();
}

// What concluding would leave behind, one order's lines at a time: only
// services count, a service without price pays no commission to miss, a
// technician is named once however many lines he has, and lines of another
// order never count.
TEST_F(ExecucaoOSTeste, PendenciasAntesDeConcluir) {
    Sql(SqlPessoa(62, QStringLiteral("TECNICO Z"), false));
    Sql(SqlPessoa(63, QStringLiteral("TECNICO W"), false));
    // One technician has a rate of zero and the next a null one; both must count as having no
    // commission.
    Sql(QStringLiteral("update PESSOA set COMISSAO_PADRAO = 0 where CODIGO = 62"));
    Sql(QStringLiteral("update PESSOA set COMISSAO_PADRAO = null where CODIGO = 63"));
    OS(101);
    // Order 101 holds running services, one by a technician without commission and one with no
    // technician. If its lines leaked into order 100, all three results would change.
    Item(90, 101, "S", 0, "1", "100", 62);
    Item(91, 101, "S", 0, "1", "100", 0);
    Sql(QStringLiteral("update OS_DETALHE set SITUACAO = 'A' where CODIGO in (90, 91)"));
    struct TLinha {
        const char* tipo;
        const char* qtd;
        const char* preco;
        int tecnico;
        const char* situacao;   // "" never started
    };
    // A line without a technician counts only if it has value, so a price of 0 or a quantity of 0
    // keeps it out. Whether it has started does not matter: the third case counts a finished line
    // and one never started. In the last case the second line is both running and without a
    // technician, and enters both counts.
    const struct {
        const char* caso;
        std::vector<TLinha> linhas;
        int emExecucao, semTecnico;
        const char* nomes;
    } casos[] = {
        {"servico em execucao", {{"S", "1", "100", 60, "A"}, {"S", "1", "80", 60, "F"}}, 1, 0, ""},
        {"sem preco e sem tecnico", {{"S", "1", "0", 0, ""}, {"S", "0", "90", 0, "F"}}, 0, 0, ""},
        {"com preco e sem tecnico", {{"S", "2", "50", 0, "F"}, {"S", "1", "10", 0, ""}}, 0, 2, ""},
        {"tecnico com 0 %", {{"S", "1", "80", 62, "F"}, {"S", "1", "20", 62, ""}}, 0, 0, "TECNICO Z"},
        {"tecnico com %", {{"S", "1", "80", 60, "F"}, {"S", "1", "80", 61, "F"}}, 0, 0, ""},
        {"tecnico sem % so em linha sem preco", {{"S", "1", "0", 62, "F"}}, 0, 0, ""},
        {"pecas nao contam", {{"P", "1", "30", 0, "A"}, {"P", "1", "30", 62, ""}, {"M", "1", "5", 63, "A"}}, 0, 0, ""},
        {"tudo junto", {{"S", "1", "10", 60, "A"}, {"S", "1", "10", 0, "A"}, {"S", "1", "10", 63, "F"}}, 2, 1, "TECNICO W"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears order 100 alone; the lines of order 101 stay through all the cases.
        Sql(QStringLiteral("delete from OS_DETALHE where FK_OS_MASTER = 100"));
        int codigo = 1;
        for (const TLinha& l : c.linhas) {
            Item(codigo, 100, l.tipo, 0, l.qtd, l.preco, l.tecnico);
            if (*l.situacao)
                Sql(QStringLiteral("update OS_DETALHE set SITUACAO = '%1' where CODIGO = %2").arg(QLatin1String(l.situacao)).arg(codigo));
            ++codigo;
        }
        const TPendenciasConclusaoOS p = PendenciasDaConclusao(*dados, 100);
        EXPECT_EQ(p.emExecucao, c.emExecucao);
        EXPECT_EQ(p.semTecnico, c.semTecnico);
        EXPECT_EQ(p.tecnicosSemComissao, QString::fromUtf8(c.nomes));
    }
    // Two technicians without a rate are both named, once each.
    Sql(QStringLiteral("delete from OS_DETALHE where FK_OS_MASTER = 100"));
    Item(1, 100, "S", 0, "1", "10", 62);
    Item(2, 100, "S", 0, "1", "10", 63);
    Item(3, 100, "S", 0, "1", "10", 62);
    // Sorted before comparing, so the test does not depend on the order in which the names are
    // listed.
    QStringList nomes = PendenciasDaConclusao(*dados, 100).tecnicosSemComissao.split(QStringLiteral(", "));
    nomes.sort();
    EXPECT_EQ(nomes, QStringList({QStringLiteral("TECNICO W"), QStringLiteral("TECNICO Z")}));
}

TEST_F(ExecucaoOSTeste, ServicosDoMesmoTecnicoAbremUmaSoLinhaDeHoras) {
    // The clock is frozen and moved by hand, in milliseconds, so the hours come out exact.
    Relogio::Congelar(QDateTime(QDate(2026, 12, 20), QTime(8, 0)));
    Item(1, 100, "S", 0, "1", "100", 60);
    Item(2, 100, "S", 0, "1", "50", 60);
    Item(3, 100, "S", 0, "1", "50", 0);
    QString msg;
    EXPECT_FALSE(IniciarServico(*dados, 3, msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Escolha o TÉCNICO da linha antes de iniciar o serviço.")));
    // The refused start left the line as never started.
    EXPECT_EQ(SituacaoDoServico(*dados, 3), "");
    ASSERT_TRUE(IniciarServico(*dados, 1, msg)) << msg.toStdString();
    EXPECT_EQ(msg, "Serviço Iniciado com Sucesso!");
    ASSERT_TRUE(IniciarServico(*dados, 2, msg)) << msg.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from OS_TECNICO where DATA_FIM is null")), 1);
    Relogio::Avancar(90 * 60 * 1000);
    // Finishing the first service at 09:30 closes the technician's row at 1.50 hours, although his
    // second service is still running.
    ASSERT_TRUE(FinalizarServico(*dados, 1, msg)) << msg.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select HORAS from OS_TECNICO")), "1.50");
    Relogio::Avancar(60 * 60 * 1000);
    ASSERT_TRUE(FinalizarServico(*dados, 2, msg));
    // An hour later there is no open row left to close, so the hours stay at 1.50 and do not grow
    // to 2.50.
    EXPECT_EQ(Texto(QStringLiteral("select HORAS from OS_TECNICO")), "1.50");
    EXPECT_EQ(SituacaoDoServico(*dados, 1), "F");
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from OS_EVENTO where FK_OS = 100 and TIPO = 'SERVICO'")), 4);
    // Restarting keeps the first start and opens a new hours row.
    ASSERT_TRUE(IniciarServico(*dados, 1, msg));
    EXPECT_EQ(msg, "Serviço Reiniciado com Sucesso!");
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from OS_TECNICO")), 2);
    // The clock stands at 10:30 by now, so 08:00 can only be the first start. left(5) drops the
    // seconds.
    EXPECT_EQ(Texto(QStringLiteral("select HORA_INICIO from OS_DETALHE where CODIGO = 1")).left(5), "08:00");
}

TEST_F(ExecucaoOSTeste, CamposExtrasObrigatorioListaESenha) {
    Sql("insert into OS_TIPO_CAMPO (CODIGO, FK_OS_TIPO, NOME, ROTULO, TIPO_DADO, OBRIGATORIO, ORDEM) values (901, 1, 'PLACA', 'Placa', 'C', 'S', 1)");
    Sql("insert into OS_TIPO_CAMPO (CODIGO, FK_OS_TIPO, NOME, TIPO_DADO, LISTA_VALORES, ORDEM) values (902, 1, 'COR', 'L', 'Azul; ;Preto', 2)");
    // Nothing in this row but its name sets the field apart as a protected one.
    Sql("insert into OS_TIPO_CAMPO (CODIGO, FK_OS_TIPO, NOME, TIPO_DADO, ORDEM) values (903, 1, 'SENHA_CELULAR', 'C', 3)");
    Sql("insert into OS_CAMPO_VALOR (CODIGO, FK_OS, FK_TIPO_OS_CAMPO, VALOR) values (1, 100, 902, 'Verde')");
    QList<TCampoExtraOS> campos = CamposExtras(*dados, 100);
    ASSERT_EQ(campos.size(), 3);
    // An empty choice comes first, the blank entry between the semicolons is dropped, and the
    // stored Verde is added at the end, so a value no longer in the list can still be shown.
    EXPECT_EQ(campos[1].opcoes, (QStringList{QString(), QStringLiteral("Azul"), QStringLiteral("Preto"), QStringLiteral("Verde")}));
    // The message names the field by its label, Placa, and not by its internal name.
    EXPECT_EQ(CampoObrigatorioVazio(campos), "Preencha o campo \"Placa\" (aba Campos Extras) antes de finalizar!");
    campos[0].valor = QStringLiteral("ABC1D23");
    campos[2].valor = QStringLiteral("1234");
    EXPECT_TRUE(CampoObrigatorioVazio(campos).isEmpty());
    QString msg;
    ASSERT_TRUE(GravarCamposExtras(*dados, 100, campos, msg)) << msg.toStdString();
    // The column must not hold the text as typed, yet reading through CamposExtras, as below, has
    // to give it back unchanged.
    EXPECT_NE(Texto(QStringLiteral("select VALOR from OS_CAMPO_VALOR where FK_TIPO_OS_CAMPO = 903")), "1234");
    EXPECT_EQ(CamposExtras(*dados, 100)[2].valor, "1234");
    EXPECT_EQ(CamposExtras(*dados, 100)[0].valor, "ABC1D23");
    campos[0].valor = QString(201, QLatin1Char('x'));
    EXPECT_FALSE(GravarCamposExtras(*dados, 100, campos, msg));
    // The refused save left the earlier value in the database; the long text exists only in the
    // local list.
    EXPECT_EQ(CamposExtras(*dados, 100)[0].valor, "ABC1D23");
}
